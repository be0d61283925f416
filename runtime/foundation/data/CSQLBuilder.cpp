// CSQLBuilder.cpp - filling stored statements: stripping, value literals, the one-pass fill.
#include "foundation/data/CSQLBuilder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "foundation/data/CDBServer.h"
#include "foundation/data/IDBValueStore.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The context form of the SQL_IN_VARS query; the id goes in as a string literal.
constexpr const char* kInVarsQueryHead = "SELECT * FROM SQL_IN_VARS WHERE SQL_ID=";

// A plain range test, unlike the C library's isdigit, does not depend on the locale and is defined
// for negative char values too, so bytes above 127 are simply not digits.
bool StatementIsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads one SQL_IN_VARS row through the field numbers found once for the result.
struct CInVarFieldNumbers {
  // -1 is also what GetFieldNr gives for an absent column, so an unset number and a missing column
  // read alike.
  int placeholder = -1;
  int variable = -1;
  int format = -1;
  int context = -1;
};

// The format is the only member that gets normalised; placeholder, variable and context keep the
// spelling of the row.
CStatementInVar ReadInVarRow(CDBRecSet& handle, const CInVarFieldNumbers& fields) {
  CStatementInVar inVar;
  // A missing column gives the empty text GetVal leaves.
  (void)handle.GetVal(fields.placeholder, inVar.placeholder);
  (void)handle.GetVal(fields.variable, inVar.variable);
  (void)handle.GetVal(fields.format, inVar.format);
  (void)handle.GetVal(fields.context, inVar.context);
  // FormatValue and the look-ups compare the format exactly with lower-case words. Without this
  // step a row with "TEXT" would be treated as a number and most of its values would become "0".
  inVar.format.MakeLower();
  return inVar;
}

// The store part of Build and BuildFromSearch: the value at base.context.variable.
bool LookupStoreValue(CDBServer& server, const CLunexString& basePath, const CStatementInVar& inVar,
                      CLunexString& value) {
  // A server without a value store counts as "not found"; each caller decides whether that keeps,
  // empties or stops.
  IDBValueStore* store = server.GetValueStore();
  return store != nullptr &&
         store->GetText(CSQLBuilder::JoinStorePath(basePath, inVar.context, inVar.variable), value);
}

}  // namespace

// Copies the stretches between comments into a new text and swaps it in at the end. "SELECT 1
// --x", line feed, "FROM T" becomes "SELECT 1 FROM T": the blank before the marker stays, the line
// feed does not.
void CSQLBuilder::StripStatementText(CLunexString& text) {
  // Tabs go first, so a "-" tab "-" is a comment marker like "--".
  text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
  CLunexString stripped;
  stripped.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t comment = text.find("--", at);
    if (comment == std::string::npos) {
      stripped.append(text, at, std::string::npos);
      break;
    }
    stripped.append(text, at, comment - at);
    // The comment goes with its line feed; an unterminated one runs to the end of the text.
    const size_t lineFeed = text.find('\n', comment + 2);
    at = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
  }
  text = std::move(stripped);
}

// BuildWithLookup does not call this, so a statement holding the two-character form must be
// decoded before it is passed in. Otherwise stripping finds no real line feed, and the first "--"
// removes everything to the end.
void CSQLBuilder::DecodeLineFeeds(CLunexString& text) { text.Replace("\\n", "\n"); }

CLunexString CSQLBuilder::DoubleQuotes(const CLunexString& value) {
  CLunexString doubled;
  // The 4 spare characters only save a reallocation for a few quotes; the text grows by itself
  // beyond that.
  doubled.reserve(value.size() + 4);
  for (char ch : value) {
    if (ch == '\'') doubled.push_back('\'');
    doubled.push_back(ch);
  }
  return doubled;
}

CLunexString CSQLBuilder::QuoteText(const CLunexString& value) { return "'" + DoubleQuotes(value) + "'"; }

// Scans once from left to right and accepts only if the scan ends exactly at the end of the text.
// "-1.5e3", "5." and ".5" pass; "", ".", "1e" and "1.2.3" fail, the last because the second point
// ends the digit loop with ".3" left over.
bool CSQLBuilder::IsNumberText(const CLunexString& text) {
  size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t digits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (StatementIsDigit(text[at])) {
      ++digits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    size_t exponentDigits = 0;
    for (; at < text.size() && StatementIsDigit(text[at]); ++at) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return at == text.size();
}

// A number is returned exactly as written, sign and exponent included. An empty value has no
// digits and so gives "0", while as "text" it gives ''.
CLunexString CSQLBuilder::FormatValue(const CLunexString& value, const CLunexString& format) {
  if (format == "text") return QuoteText(value);
  return IsNumberText(value) ? value : CLunexString("0");
}

// At each position the longest matching placeholder wins, whatever the order of the fills. With
// "@ID" as 5 and "@ID2" as 7, "@ID2=@ID" gives "7=5": at position 0 both match and the longer is
// kept, at position 5 only "@ID" matches.
CLunexString CSQLBuilder::FillPlaceholders(const CLunexString& text,
                                           const std::vector<CStatementFill>& fills) {
  CLunexString filled;
  filled.reserve(text.size());
  const std::string_view source(text);
  size_t at = 0;
  while (at < source.size()) {
    const CStatementFill* best = nullptr;
    for (const CStatementFill& fill : fills) {
      // An empty placeholder would match everywhere and advance the position by 0, so the loop
      // would never end. Among equal lengths the earlier fill stays.
      if (fill.placeholder.empty() ||
          (best != nullptr && fill.placeholder.size() <= best->placeholder.size())) {
        continue;
      }
      // compare shortens the range at the end of the source, so a placeholder longer than the rest
      // is just unequal.
      if (source.compare(at, fill.placeholder.size(), fill.placeholder) == 0) best = &fill;
    }
    if (best == nullptr) {
      filled.push_back(source[at]);
      ++at;
    } else {
      filled += best->text;
      at += best->placeholder.size();
    }
  }
  return filled;
}

// Leaving out empty parts avoids leading, trailing and doubled dots: "A", "" and "C" give "A.C".
CLunexString CSQLBuilder::JoinStorePath(const CLunexString& basePath, const CLunexString& context,
                                        const CLunexString& variable) {
  CLunexString path;
  for (const CLunexString* part : {&basePath, &context, &variable}) {
    if (part->empty()) continue;
    if (!path.empty()) path.push_back('.');
    path += *part;
  }
  return path;
}

// The statement is stripped in place before the query runs, so it can come back changed even when
// the result is false. With no usable rows it comes back stripped, and the result is true.
bool CSQLBuilder::BuildWithLookup(CDBServer& server, CLunexString& statement, const CLunexString& id,
                                  CDBConnection* connection, const CStatementLookup& lookup) {
  if (connection == nullptr || statement.empty()) return false;
  StripStatementText(statement);

  CDBRecSet handle;
  // A failed query leaves the handle without a record set, which the next line tests.
  (void)server.Select(connection, CLunexString(kInVarsQueryHead) + QuoteText(id), handle, true, false);
  if (!handle.HasRecSet()) return false;

  CInVarFieldNumbers fields;
  fields.placeholder = handle.GetFieldNr("sql_in_var");
  fields.variable = handle.GetFieldNr("prog_var");
  fields.format = handle.GetFieldNr("format");
  fields.context = handle.GetFieldNr("prog_context");

  std::vector<CStatementFill> fills;
  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    const CStatementInVar inVar = ReadInVarRow(handle, fields);
    CLunexString value;
    // The look-up runs before the tests for an empty or repeated placeholder, so even a row that
    // adds no fill can log or stop the loop.
    const EStatementLookup found = lookup(inVar, value);
    // Rows from here on add no fill, so their placeholders stay in the text unless an earlier row
    // already supplied them.
    if (found == EStatementLookup::kStop) break;
    if (inVar.placeholder.empty()) continue;
    // The first row of a placeholder fills it; the text of a later one is no longer there.
    bool known = false;
    for (const CStatementFill& fill : fills) known = known || fill.placeholder == inVar.placeholder;
    if (known) continue;
    // A placeholder without a value stays as it is, and is still matched as a whole, so that a
    // shorter placeholder cannot take the front of it ("@ID" inside "@ID2").
    CLunexString text;
    // This has to be tested before the last branch, where FormatValue would treat "sql" like a
    // number format and put "0" or the number in place of the placeholder.
    if (found == EStatementLookup::kFound && inVar.format == kSqlFormat) {
      // Only the program's own SQL text fills this placeholder, never a looked-up value.
      QNLogTrace::GetInstance().GetStream() << "#Error - 'CSQLBuilder::Build': SQL text (" << inVar.variable
                                            << ") is filled only by the program\n";
      text = inVar.placeholder;
    } else if (found == EStatementLookup::kKeep) {
      text = inVar.placeholder;
    } else if (found == EStatementLookup::kFoundSql) {
      text = value;
    } else {
      text = FormatValue(value, inVar.format);
    }
    fills.push_back({inVar.placeholder, text});
  }
  if (!fills.empty()) statement = FillPlaceholders(statement, fills);
  return true;
}

// The lambda captures by reference, which holds because BuildWithLookup uses it only during the
// call. It never answers kFoundSql, so no value from here enters the statement unformatted.
bool CSQLBuilder::Build(CDBServer& server, CLunexString& statement, const CLunexString& id,
                        CDBConnection* connection, const CLunexString& basePath,
                        const CStatementVariableMap& mask) {
  return BuildWithLookup(
      server, statement, id, connection, [&](const CStatementInVar& inVar, CLunexString& value) {
        if (inVar.context == kMaskContext) {
          const auto found = mask.find(inVar.variable);
          if (found == mask.end()) {
            QNLogTrace::GetInstance().GetStream() << "#Warning - 'CSQLBuilder::Build': Repl. String ("
                                                  << inVar.variable << ") not found in 'MASKE'\n";
            return EStatementLookup::kKeep;
          }
          value = found->second;
          return EStatementLookup::kFound;
        }
        if (LookupStoreValue(server, basePath, inVar, value)) return EStatementLookup::kFound;
        if (inVar.format == "text") {
          // Clears whatever the failed look-up may have left, so that FormatValue gives ''.
          value.Empty();
          return EStatementLookup::kFound;
        }
        QNLogTrace::GetInstance().GetStream()
            << "#Error - 'CSQLBuilder::Build': Context-Obj (" << inVar.context << ") not found\n";
        return EStatementLookup::kStop;
      });
}

// The empty id is refused before anything else, so the statement is then still untouched.
bool CSQLBuilder::BuildFromSearch(CDBServer& server, CLunexString& statement, const CLunexString& id,
                                  CDBConnection* connection, IStatementValueSource& search,
                                  const CLunexString& basePath) {
  if (id.empty()) return false;
  return BuildWithLookup(
      server, statement, id, connection, [&](const CStatementInVar& inVar, CLunexString& value) {
        // The format is tested before the context, so a "sql" row goes to GetStatementSql whatever
        // its context says, and kFound is never answered for that format.
        if (inVar.format == kSqlFormat) {
          return search.GetStatementSql(inVar.variable, value) ? EStatementLookup::kFoundSql
                                                               : EStatementLookup::kKeep;
        }
        if (inVar.context == kMaskContext) {
          return search.GetStatementValue(inVar.variable, value) ? EStatementLookup::kFound
                                                                 : EStatementLookup::kKeep;
        }
        // Unlike in Build, a missing value stops the filling for the "text" format as well.
        return LookupStoreValue(server, basePath, inVar, value) ? EStatementLookup::kFound
                                                                : EStatementLookup::kStop;
      });
}
