// TechDataMaintenance.cpp - the members that change the technical database: values, definition columns,
// numbers.
//
// StoreValueForItem stores a value of a data item under the stored pattern of its type code
// (the one rule of BuildStoredPattern, so readers find it), with its crest value and one
// protocol row per change. All its checks run before the transaction begins; the writes of one
// call are committed together or, when any of them fails, rolled back, so a value never changes
// without its protocol row. The right to store belongs to the logon user: the caller's name must
// be that user's and be registered for the product group. StoreXForItem writes one column of a
// definition row; the column name is taken from the table's own schema and quoted, never from
// the caller's text. Every value is a bound parameter.
#include "selection-library/techdata/CTechData.h"

#include "platform/process/Process.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CSQLiteConnection.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <locale.h>
#include <time.h>

#include <set>

namespace {

constexpr const char* kSourceStoreValue = "TechData.StoreValueForItem";
constexpr const char* kSourceNextFreeNumber = "TechData.getnextfreelfdnr";
constexpr const char* kSourceNameExists = "TechData.CheckTDIDNameExists";

// The result of a store the user has no right to; no other result code reads like it.
constexpr std::u16string_view kStoreRefused = u"Keine Berechtigung";

std::u16string LowerAsciiText(std::u16string_view text) {
  std::u16string lowered(text);
  for (char16_t& ch : lowered) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  return lowered;
}

CSqlParameter SqlWhole(int64_t value) { return CSqlParameter(value); }

// Rolls back the open transaction; a failure of the rollback itself leaves the first error to
// be reported.
void RollBackQuietly(CSQLiteConnection& connection) {
  CResumeNextSection undo;
  undo.Run([&] { connection.RollbackTransaction(); });
}

// Runs the writes in one transaction: committed when they all succeed, else rolled back and
// the failure raised again.
template <class Writes>
void RunInTransaction(CSQLiteConnection& connection, Writes&& writes) {
  connection.BeginTransaction();
  try {
    writes();
    connection.CommitTransaction();
  } catch (...) {
    RollBackQuietly(connection);
    throw;
  }
}

void InsertProtocolRow(CSQLiteConnection& connection, std::u16string_view pattern, int32_t tdid,
                       int32_t lfdnr, std::u16string_view text, std::u16string_view dateText,
                       std::u16string_view userName) {
  connection.Execute(
      "INSERT INTO TECHDATPROTOKOLL (TYPENSCHLUESSEL, TDID, LFDNR, TEXT, DATUM, NAME) VALUES (?, ?, ?, ?, ?, "
      "?)",
      {SqlText(pattern), SqlWhole(tdid), SqlWhole(lfdnr), SqlText(text), SqlText(dateText),
       SqlText(userName)});
}

// The canonical name of a column of TECHDATDETAILDATEN, matched without regard to case, as a
// quoted identifier; a name that is no column raises.
std::string QuotedDetailColumn(CSQLiteConnection& connection, std::u16string_view fieldName) {
  std::unique_ptr<CSQLiteRecordSet> columns =
      connection.OpenRecordSet("SELECT name FROM pragma_table_info('TECHDATDETAILDATEN')");
  const std::u16string wanted = LowerAsciiText(fieldName);
  for (; !columns->IsEOF(); columns->MoveNext()) {
    std::u16string name = TechDataFieldText(*columns, "name");
    if (LowerAsciiText(name) != wanted) continue;
    std::string quoted = "\"";
    for (char ch : Utf16ToUtf8(name)) {
      quoted += ch;
      if (ch == '"') quoted += '"';
    }
    return quoted + "\"";
  }
  RaiseError(kErrorTechDataCaught, kSourceStoreValue,
             "Keine Spalte von TECHDATDETAILDATEN: " + Utf16ToUtf8(fieldName));
}

}  // namespace

std::u16string TechDataChangeDateText() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // The user's date and time conventions, asked for explicitly; the process locale stays as it is.
  locale_t userTime = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
  if (userTime == static_cast<locale_t>(nullptr))
    userTime = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  char text[128] = {};
  size_t length = userTime != static_cast<locale_t>(nullptr)
                      ? strftime_l(text, sizeof text, "%x %X", &local, userTime)
                      : strftime(text, sizeof text, "%x %X", &local);
  if (userTime != static_cast<locale_t>(nullptr)) freelocale(userTime);
  return Utf8ToUtf16(std::string(text, length));
}

// ---- storing a value ----

std::u16string CTechData::StoreValue(std::u16string_view code, std::u16string& name,
                                     std::u16string_view value, std::u16string_view userName,
                                     std::u16string_view group, std::u16string& zusatz,
                                     std::u16string_view status) {
  if (LowerAsciiText(value).find(u"found") != std::u16string::npos) return {};
  CSQLiteConnection& connection = Connection();

  // The right is decided for the logon user, whatever name the caller gives.
  const std::u16string logonName = Utf8ToUtf16(GetLogonUserName());
  if (logonName.empty() || userName != logonName) return std::u16string(kStoreRefused);
  bool registered = false;
  std::unique_ptr<CSQLiteRecordSet> users =
      connection.OpenRecordSet("SELECT Name FROM TECHDATANWENDER WHERE Prodgruppe = ?", {SqlText(group)});
  for (; !registered && !users->IsEOF(); users->MoveNext())
    registered = TechDataFieldText(*users, "Name") == logonName;
  if (!registered) return std::u16string(kStoreRefused);

  const std::u16string dateText = TechDataChangeDateText();

  std::u16string productGroup;
  std::unique_ptr<CSQLiteRecordSet> groups = connection.OpenRecordSet(
      "SELECT DISTINCT PRODUKTGRUPPE FROM TECHDATDEFINITIONMASTER WHERE substr(PRODUKTGRUPPE, 1, 1) = ?",
      {SqlText(code.substr(0, 1))});
  for (; !groups->IsEOF(); groups->MoveNext()) {
    std::u16string candidate = TechDataFieldText(*groups, "PRODUKTGRUPPE");
    if (code.starts_with(candidate)) {
      productGroup = candidate;
      break;
    }
  }

  std::string definitionStatement =
      "SELECT m.TDID, d.LFDNR, d.ABHAENGIGVONFELDNUMMER, m.ZUSATZKOMPONENTE, d.WERTEBEREICH, d.Auswahldaten "
      "FROM TECHDATDETAILDATEN d INNER JOIN TECHDATDEFINITIONMASTER m ON d.TDID = m.TDID "
      "WHERE m.PRODUKTGRUPPE = ? AND d.NAME = ?";
  std::vector<CSqlParameter> definitionParameters = {SqlText(productGroup), SqlText(name)};
  if (!TrimTechDataBlanks(zusatz).empty()) {
    definitionStatement += " AND m.ZUSATZKOMPONENTE = ?";
    definitionParameters.push_back(SqlText(zusatz));
  } else {
    // The high-speed kit variants keep their items in the second generation.
    std::unique_ptr<CSQLiteRecordSet> highSpeed = connection.OpenRecordSet(
        "SELECT Kurztype FROM TECHDATHS WHERE Kurztype = ?", {SqlText(code.substr(0, 6))});
    definitionStatement += highSpeed->IsEOF() ? " AND d.GENERATION IS NULL" : " AND d.GENERATION = '2'";
  }
  std::unique_ptr<CSQLiteRecordSet> definition =
      connection.OpenRecordSet(definitionStatement, definitionParameters);
  if (definition->IsEOF()) return u"100";
  const int32_t tdid = ToLong(definition->Field("TDID"));
  const int32_t lfdnr = ToLong(definition->Field("LFDNR"));
  std::u16string dependencies = TechDataFieldText(*definition, "ABHAENGIGVONFELDNUMMER") + u",";
  std::u16string selection = TechDataFieldText(*definition, "Auswahldaten");
  if (TrimTechDataBlanks(zusatz).empty()) zusatz = TechDataFieldText(*definition, "ZUSATZKOMPONENTE");
  const std::u16string range = TechDataFieldText(*definition, "WERTEBEREICH");
  if (!range.empty() && LowerAsciiText(range).find(LowerAsciiText(value)) == std::u16string::npos)
    return u"250";

  std::u16string shortType = productGroup;
  std::unique_ptr<CSQLiteRecordSet> lengths = connection.OpenRecordSet(
      "SELECT LaengeKurztype FROM TECHDATANWENDER WHERE Prodgruppe = ?", {SqlText(productGroup)});
  if (!lengths->IsEOF()) {
    const int32_t length = ToLong(lengths->Field("LaengeKurztype"));
    if (length < 0) RaiseRuntimeError(kErrorInvalidProcedureCall);
    std::u16string_view leading = code.substr(0, static_cast<size_t>(length));
    shortType = leading.find(u'_') != std::u16string_view::npos ? std::u16string() : std::u16string(leading);
  }

  std::u16string pattern = BuildStoredPattern(code, u"", shortType, dependencies, selection, name);
  if (pattern.find(u"Fehler") != std::u16string::npos) return pattern;
  pattern = TrimTechDataBlanks(pattern);
  std::u16string crest = CrestValueOf(value, pattern, tdid, lfdnr, pattern);
  if (crest == u"?") crest.clear();
  if (!crest.empty()) crest = Utf8ToUtf16(ToText(ToDouble(Utf16ToUtf8(crest))));

  std::u16string result;
  RunInTransaction(connection, [&] {
    const std::vector<CSqlParameter> key = {SqlText(pattern), SqlWhole(tdid), SqlWhole(lfdnr)};
    std::unique_ptr<CSQLiteRecordSet> stored = connection.OpenRecordSet(
        "SELECT WERT, SCHEITEL FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ? AND TDID = ? AND LFDNR = ?",
        key);
    if (stored->IsEOF()) {
      std::string columns =
          "TYPENSCHLUESSEL, TDID, LFDNR, WERT, \"DSÄ\", \"NSÄ\", ZUSATZKOMPONENTE, SCHEITEL";
      std::string placeholders = "?, ?, ?, ?, ?, ?, ?, ?";
      std::vector<CSqlParameter> values = key;
      for (std::u16string_view text : {value, std::u16string_view(dateText), userName,
                                       std::u16string_view(zusatz), std::u16string_view(crest)})
        values.push_back(SqlText(text));
      if (!status.empty()) {
        columns += ", Status";
        placeholders += ", ?";
        values.push_back(SqlText(status));
      }
      connection.Execute("INSERT INTO TECHNISCHEDATEN (" + columns + ") VALUES (" + placeholders + ")",
                         values);
      InsertProtocolRow(connection, pattern, tdid, lfdnr,
                        u"WERT " + std::u16string(value) + u" wurde neu eingegeben.", dateText, userName);
      result = u"0";
      return;
    }
    // A stored NULL never counts as a difference.
    const std::u16string storedValue = TechDataFieldText(*stored, "WERT");
    const std::u16string storedCrest = TechDataFieldText(*stored, "SCHEITEL");
    const bool valueDiffers = !TechDataFieldIsNull(*stored, "WERT") && storedValue != value;
    const bool crestDiffers = !TechDataFieldIsNull(*stored, "SCHEITEL") && storedCrest != crest;
    if (!valueDiffers && !crestDiffers) {
      result = u"350";
      return;
    }
    std::string assignments = "WERT = ?, SCHEITEL = ?";
    std::vector<CSqlParameter> values = {SqlText(value), SqlText(crest)};
    if (!status.empty()) {
      assignments += ", Status = ?";
      values.push_back(SqlText(status));
    }
    if (valueDiffers) {
      assignments += ", \"DSÄ\" = ?, \"NSÄ\" = ?";
      values.push_back(SqlText(dateText));
      values.push_back(SqlText(userName));
    }
    values.insert(values.end(), key.begin(), key.end());
    connection.Execute(
        "UPDATE TECHNISCHEDATEN SET " + assignments + " WHERE TYPENSCHLUESSEL = ? AND TDID = ? AND LFDNR = ?",
        values);
    if (crestDiffers)
      InsertProtocolRow(connection, pattern, tdid, lfdnr,
                        u"WERT von " + storedCrest + u" auf " + crest + u" geändert.", dateText, userName);
    if (valueDiffers)
      InsertProtocolRow(connection, pattern, tdid, lfdnr,
                        u"WERT von " + storedValue + u" auf " + std::u16string(value) + u" geändert.",
                        dateText, userName);
    result = u"400";
  });
  return result;
}

HRESULT CTechData::StoreValueForItem(BSTR Typecode, BSTR* NameofDataItem, BSTR* ValueofDataItem,
                                     BSTR* txtName, BSTR* pg, BSTR* Zusatz, BSTR* Status, BSTR* result) {
  return RunComMethodWithResults(
      kSourceStoreValue,
      [&] {
        RequireResultPointer(result);
        std::u16string name = TextOfReferenceArgument(NameofDataItem);
        std::u16string zusatz = TextOfReferenceArgument(Zusatz);
        std::u16string outcome;
        // Every failure is answered in the result, as the number of the error.
        try {
          outcome = StoreValue(BstrView(Typecode), name, TextOfReferenceArgument(ValueofDataItem),
                               TextOfReferenceArgument(txtName), TextOfReferenceArgument(pg), zusatz,
                               TextOfReferenceArgument(Status));
        } catch (const CBasicError& error) {
          outcome = Utf8ToUtf16(std::to_string(error.Number()));
        }
        StoreChangedTextIntoArgument(Zusatz, zusatz);
        StoreChangedTextIntoArgument(NameofDataItem, name);
        StoreTextResult(outcome, result);
      },
      result);
}

// ---- definition rows ----

HRESULT CTechData::StoreXForItem(int32_t* TDID, int32_t* LfdNr, BSTR* Value, BSTR* FieldName, BSTR* result) {
  return RunComMethodWithResults(
      kSourceStoreValue,
      [&] {
        RequireResultPointer(result);
        RunTechDataMemberRaisingAs(kErrorTechDataCaught, kSourceStoreValue, [&] {
          const int32_t tdid = *RequireResultPointer(TDID);
          const int32_t lfdnr = *RequireResultPointer(LfdNr);
          const std::u16string value = TextOfReferenceArgument(Value);
          const std::u16string fieldName = TextOfReferenceArgument(FieldName);
          CSQLiteConnection& connection = Connection();
          const std::string column = QuotedDetailColumn(connection, fieldName);
          RunInTransaction(connection, [&] {
            const std::vector<CSqlParameter> key = {SqlWhole(tdid), SqlWhole(lfdnr)};
            std::unique_ptr<CSQLiteRecordSet> existing = connection.OpenRecordSet(
                "SELECT TDID FROM TECHDATDETAILDATEN WHERE TDID = ? AND LFDNR = ?", key);
            if (existing->IsEOF()) {
              // The sub-order is a number column; every other column takes the text.
              CSqlParameter written =
                  fieldName == u"UFOLGE" ? SqlWhole(ToLong(Utf16ToUtf8(value))) : SqlText(value);
              connection.Execute(
                  "INSERT INTO TECHDATDETAILDATEN (TDID, LFDNR, " + column + ") VALUES (?, ?, ?)",
                  {key[0], key[1], written});
              return;
            }
            connection.Execute(
                "UPDATE TECHDATDETAILDATEN SET " + column + " = ? WHERE TDID = ? AND LFDNR = ?",
                {SqlText(value), key[0], key[1]});
            // A removed item's values move out of reach of the readers under codes beginning "X".
            if (LowerAsciiText(fieldName) == u"killed" && value == u"X") {
              connection.Execute(
                  "UPDATE TECHNISCHEDATEN SET TYPENSCHLUESSEL = 'X' || TYPENSCHLUESSEL WHERE TDID = ? AND "
                  "LFDNR = ?",
                  key);
            }
          });
        });
        StoreTextResult(u"", result);
      },
      result);
}

// ---- helpers of a new data item ----

HRESULT CTechData::GetNextFreeLFDNR(int16_t* TDID, int16_t* result) {
  return RunComMethodWithResults(
      kSourceNextFreeNumber,
      [&] {
        RequireResultPointer(result);
        RunTechDataMemberRaisingAs(kErrorTechDataCaught, kSourceNextFreeNumber, [&] {
          std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
              "SELECT LFDNR FROM TECHDATDETAILDATEN WHERE TDID = ?", {SqlWhole(*RequireResultPointer(TDID))});
          std::set<double> taken;
          for (; !rows->IsEOF(); rows->MoveNext()) {
            if (!TechDataFieldIsNull(*rows, "LFDNR")) taken.insert(ToDouble(rows->Field("LFDNR")));
          }
          // A 16-bit number: past 32767 the next candidate overflows.
          CBasicInteger candidate(1);
          while (taken.contains(candidate.Value())) ++candidate;
          *result = candidate.Value();
        });
      },
      result);
}

HRESULT CTechData::CheckTDIDNameExists(BSTR* Name, int16_t* TDID, VARIANT_BOOL* result) {
  return RunComMethodWithResults(
      kSourceNameExists,
      [&] {
        RequireResultPointer(result);
        RunTechDataMemberRaisingAs(kErrorTechDataCaught, kSourceNameExists, [&] {
          std::unique_ptr<CSQLiteRecordSet> rows = Connection().OpenRecordSet(
              "SELECT TDID FROM TECHDATDETAILDATEN WHERE TDID = ? AND NAME = ? LIMIT 1",
              {SqlWhole(*RequireResultPointer(TDID)), SqlText(TextOfReferenceArgument(Name))});
          *result = ToVariantBool(!rows->IsEOF());
        });
      },
      result);
}
