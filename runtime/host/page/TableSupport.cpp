// TableSupport.cpp - column descriptions, cell-value formatting and text resolution of tables.
#include "host/page/TableSupport.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSWebValueStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "foundation/text/NumberText.h"
#include "foundation/web/GuiText.h"
#include "foundation/web/IXMLBuilderExtension.h"
#include "foundation/web/WebUtils.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"

namespace {

// Gives TranslateTableText the plain function form that ResolveTableReference passes on as its
// translator.
CLunexString TableGuiTranslator(const CLunexString& text, const CLunexString& language) {
  return TranslateTableText(text, language);
}

// Text without a leading number gives 0, as does an empty field, so a column without a width ends
// up with 0 and TableWidthAttribute then writes nothing for it.
int TableFieldInt(CDBRecSet& records, const char* name) {
  return std::atoi(DialogField(records, name).c_str());
}

}  // namespace

CLunexString TranslateTableText(const CLunexString& text, const CLunexString& language) {
  return language.empty() ? QNB::TranslateTextId(text) : QNB::TranslateTextIdFor(text, language);
}

// Without a database server the result is 0 and the record set stays untouched.
int32_t SelectTableDescription(const CStatementVariableMap& inputs, const CLunexString& sessionPath,
                               CDBRecSet& records) {
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return 0;
  return server->SelectStatement("TABELLEN_BESCHREIBUNG", records, sessionPath, inputs, false);
}

int32_t SelectTableDescription(const CLunexString& descriptionId, const CLunexString& sessionPath,
                               CDBRecSet& records) {
  return SelectTableDescription(CStatementVariableMap{{"table_id", descriptionId}}, sessionPath, records);
}

// The row's context chooses the source. For "ST" the row's variable is a store path under the
// session whose value is the SQL text, and the statement variables are not used; for any other
// context it names a stored statement that receives them.
int32_t SelectTableRecords(const CDlgInVarRow& row, const CLunexString& sessionPath,
                           const CStatementVariableMap& variables, CDBRecSet& records) {
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return 0;
  if (row.context != "ST") return server->SelectStatement(row.variable, records, variables);
  CLunexString path;
  (void)CQNSStore::BuildPath(sessionPath, "", row.variable, path);  // always true
  CLunexString sql;
  // A store path without a value ends here with 0, before any query is sent.
  if (!CQNSStore::GetString(path, sql)) return 0;
  return server->SelectReadOnly(server->GetStandardDB(), sql, records);
}

// Columns come back in record order. The set is rewound first, so it may already have been walked;
// a maximum of 0 means no limit.
std::vector<CTableColumn> ReadTableColumns(CDBRecSet& records, size_t maxColumns,
                                           const CLunexString& descriptionId) {
  std::vector<CTableColumn> columns;
  for (records.GoTop(); !records.IsEof(); records.MoveNext()) {
    // The test stands before the record is read, so the log line appears only when a surplus
    // record exists: with a maximum of 3, three records pass silently and a fourth ends the loop.
    if (maxColumns > 0 && columns.size() == maxColumns) {
      QNLogTrace::GetInstance().GetStream()
          << "[APP: table description " << descriptionId << " has more than " << maxColumns
          << " columns; the rest are ignored]\n";
      break;
    }
    CTableColumn column;
    column.visible = DialogField(records, "visible");
    column.value = DialogField(records, "value");
    column.format = DialogField(records, "format");
    column.colStyle = DialogField(records, "col_style");
    column.alternateColStyle = DialogField(records, "alternate_col_style");
    column.controlType = DialogField(records, "control_type");
    column.handler = DialogField(records, "handler");
    column.header = DialogField(records, "header");
    column.sortValue = DialogField(records, "sort_value");
    column.filterValue = DialogField(records, "filter_value");
    column.headerStyle = DialogField(records, "header_style");
    column.headerTooltip = DialogField(records, "HEADER_TOOLTIP");
    column.width = TableFieldInt(records, "width");
    column.colIndex = TableFieldInt(records, "col_index");
    column.useAsDefault = TableFieldInt(records, "USE_ASDEF");
    columns.push_back(std::move(column));
  }
  return columns;
}

// The format is tried in a fixed order: "%s" first, then any other "%" as a number, then the word
// "zahl", and otherwise the value is shown as text. The raw flag switches off translation and so
// matters only for the text cases.
CLunexString FormatTableValue(const CLunexString& format, const CLunexString& value, bool raw) {
  CLunexString result;
  if (format.find("%s") != CLunexString::npos) {
    const CLunexString text = raw ? value : QNB::TranslateTextId(value);
    // The format is known only at run time, so it is checked against the single argument that
    // Format will get. If it is refused, the text is shown without it; the number cases below
    // return the value unchanged in the same way.
    if (!IsSafeFormat(format.c_str(), {EFormatArgKind::String})) return text;
    result.Format(format.c_str(), text.c_str());
  } else if (format.find('%') != CLunexString::npos) {
    if (format.find_first_of("fg") != CLunexString::npos) {
      if (!IsSafeFormat(format.c_str(), {EFormatArgKind::Double})) return value;
      result.Format(format.c_str(), StrToDouble(value.c_str()));
    } else {
      if (!IsSafeFormat(format.c_str(), {EFormatArgKind::Int})) return value;
      // Only the leading digits count: "%05d" with "42" gives "00042", and a value without a
      // leading number is formatted as 0.
      result.Format(format.c_str(), static_cast<int>(std::atol(value.c_str())));
    }
  } else if (CatalogEqualsNoCase(format, "zahl")) {
    // "%g" drops trailing zeros and keeps six significant digits, so 2.50 shows as 2.5 and 1234567
    // as 1.23457e+06.
    result.Format("%g", StrToDouble(value.c_str()));
  } else {
    result = raw ? value : QNB::TranslateTextId(value);
  }
  return result;
}

// Escaping follows formatting, so literal characters of the format are escaped along with the
// value. The blank filler returns before that step because it is already in escaped form; a second
// pass would escape its ampersand again.
CLunexString FormatTableCellText(const CLunexString& format, const CLunexString& value, bool raw, bool escape,
                                 bool blank) {
  CLunexString text = FormatTableValue(format, value, raw);
  if (text.empty()) return blank ? CLunexString("&amp;nbsp;") : text;
  if (escape) EscapeGuiText(kGuiTextEscapeXml, text);
  return text;
}

CLunexString ResolveTableReference(const CLunexString& text, const CLunexString& sessionPath,
                                   const CLunexString& language, bool translate) {
  CLunexString resolved = text;
  CQNSWebValueStore store;
  // The reference is resolved in place, which is why a copy is handed over. A null translator
  // leaves the resolved text untranslated.
  ResolveStoreReference(resolved, sessionPath, language, store, translate ? TableGuiTranslator : nullptr);
  return resolved;
}

// Text that starts with "$" is cut at each "$" into pieces alternately outside and inside a pair.
// "$*.name$: $total$" gives the session's store value "name", then ": " as it stands, then the
// text id "total", translated if asked. Text with another first character is taken whole as one
// text id.
CLunexString ResolveTableTextPieces(const CLunexString& text, const CLunexString& sessionPath, bool translate,
                                    bool translateStoreValues, const CLunexString& language) {
  if (text.empty()) return text;
  // Only text shorter than 256 characters is looked up as a text id; longer text comes back
  // unchanged.
  if (text[0] != '$') return translate && text.size() < 256 ? TranslateTableText(text, language) : text;
  CLunexString result;
  size_t start = 0;
  bool inside = false;
  // The loop also runs with start equal to the size, which yields one last empty piece after a
  // closing "$". The step to end + 1 then passes the size and ends it.
  while (start <= text.size()) {
    size_t end = text.find('$', start);
    if (end == CLunexString::npos) end = text.size();
    const CLunexString piece = text.substr(start, end - start);
    // A piece is a reference only if another "$" follows it. After an unpaired "$" the rest is
    // copied literally without the sign, so "$abc" gives "abc".
    const bool closed = end < text.size();
    if (inside && closed) {
      if (piece.rfind("*.", 0) == 0) {
        CLunexString path;
        (void)CQNSStore::BuildPath(sessionPath, "", piece.substr(2), path);  // always true
        CLunexString value = CatalogText(path);
        // Store values follow their own translation flag, independent of the one for text ids.
        result += translateStoreValues ? TranslateTableText(value, language) : value;
      } else {
        result += translate ? TranslateTableText(piece, language) : piece;
      }
    } else {
      result += piece;
    }
    inside = !inside;
    start = end + 1;
  }
  return result;
}

// A width of 0 or less gives empty text, so the caller can insert the result without a test of its
// own.
CLunexString TableWidthAttribute(int width) {
  CLunexString attribute;
  if (width > 0) attribute.Format("width=\"%d\"", width);
  return attribute;
}

// Collects the numbered children of a node as paths in numeric order: the keys "10", "name" and
// "2" give nodePath[2] and nodePath[10].
std::vector<CLunexString> StoreTableItems(const CLunexString& nodePath) {
  std::vector<long> indexes;
  const int childCount = CQNSStore::GetCount(nodePath);
  for (int child = 0; child < childCount; ++child) {
    CLunexString key;
    if (!CQNSStore::GetKeyAt(nodePath, child, key) || key.empty() ||
        key.find_first_not_of("0123456789") != CLunexString::npos) {
      continue;
    }
    indexes.push_back(std::atol(key.c_str()));
  }
  // Sorting the numbers rather than the key texts puts 10 after 9, not before 2.
  std::sort(indexes.begin(), indexes.end());
  std::vector<CLunexString> items;
  items.reserve(indexes.size());
  for (const long index : indexes)
    items.push_back(nodePath + "[" + CLunexString(std::to_string(index)) + "]");
  return items;
}

// The row id joins the table id and the row key, with the row number standing in for a null key:
// table "T" and row 3 give "T_3". Null user data leaves the attribute out, while an empty string
// still writes it.
CLunexString TableRowOpening(const CLunexString& tableId, int rowNumber, const CLunexString* rowKey,
                             const CLunexString* userData) {
  const CLunexString key = rowKey != nullptr ? *rowKey : CLunexString(std::to_string(rowNumber));
  CLunexString opening;
  if (userData != nullptr) {
    opening.Format("\t\t<TR id=\"%s_%s\" userdata=\"%s\" >\r\n", tableId.c_str(), key.c_str(),
                   userData->c_str());
  } else {
    opening.Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), key.c_str());
  }
  return opening;
}

// "ORDERS_CONTENT" gives "ORDERS"; a key without that part comes back unchanged.
CLunexString TableIdOfKey(const CLunexString& key) {
  CLunexString tableId = key;
  (void)tableId.Replace("_CONTENT", "");  // the number of removals is not needed
  return tableId;
}
