// CGUIDBTableBuilder.cpp - the database table builder.
#include "host/page/CGUIDBTableBuilder.h"

#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/web/GuiText.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/TableSupport.h"

// Turns a record set into table rows: the records are selected first, then the columns decide
// between plain cells, which carry their text in an attribute, and described cells with content
// between the tags. Both row writers append to one output and share one helper for a row's
// opening. Init of the base has to run first, since session path and variables come from there.
// This overload passes null columns, so the row's own descriptions are read.
bool CGUIDBTableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output) {
  return BuildTable(row, key, nullptr, output);
}

bool CGUIDBTableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                    const std::vector<CTableColumn>* givenColumns, CLunexString& output) {
  output.clear();
  CDBRecSet records;
  const CStatementVariableMap noVariables;
  // Before Init there is no variable map, so an empty one stands in. A result of zero or less ends
  // here with output already cleared.
  if (SelectTableRecords(row, m_sessionPath, m_variables != nullptr ? *m_variables : noVariables, records) <=
      0)
    return false;
  const CLunexString tableId = TableId(key);
  const std::vector<CTableColumn> columns =
      givenColumns != nullptr ? *givenColumns : LoadColumnDescriptions(row);
  if (columns.empty()) {
    BuildPlainTable(tableId, row.unitControlId, records, output);
  } else {
    // BuildHeader chooses its cell form by the layout, so this has to come before the call.
    SetLayout(kLayoutHtml);
    (void)BuildHeader(row, key, columns, output);  // always true
    BuildDescribedRows(tableId, row.unitControlId, columns, records, output);
  }
  // Escaping runs once over the finished markup; doing it per cell as well would escape the same
  // text twice.
  EscapeJsText(output);
  (void)MakeValidUtf8(output);  // false only when something was repaired
  return true;
}

namespace {

// The row's opening by the "row_index" field when the records have it, with the user-data field.
CLunexString DBTableRowOpening(const CLunexString& tableId, int rowNumber, CDBRecSet& records,
                               const CLunexString& userDataField) {
  CLunexString rowKey;
  CLunexString userData;
  // The field number is checked first, so a record set without the field yields a null pointer
  // below, which keeps "no key" distinct from an empty key.
  const bool hasKey =
      records.GetFieldNr("row_index") >= 0 && records.GetVal(CLunexString("row_index"), rowKey);
  const bool hasUserData = !userDataField.empty() && records.GetFieldNr(userDataField) >= 0 &&
                           records.GetVal(userDataField, userData);
  return TableRowOpening(tableId, rowNumber, hasKey ? &rowKey : nullptr, hasUserData ? &userData : nullptr);
}

}  // namespace

void CGUIDBTableBuilder::BuildPlainTable(const CLunexString& tableId, const CLunexString& userDataField,
                                         CDBRecSet& records, CLunexString& output) const {
  const int fieldCount = records.GetNumFields();
  output += "<TR id=\"" + tableId + "_COLDESC\" >\r\n";
  for (int field = 0; field < fieldCount; ++field) {
    // Names are resolved without translation, and escaped last so that the resolved text is
    // covered too.
    CLunexString name = Resolve(CLunexString(records.GetFieldName(field)), false);
    EscapeGuiText(kGuiTextEscapeXml, name);
    output +=
        CLunexString().Format("<TD id=\"%sCOL%d\" text=\"%s\"/>\r\n", tableId.c_str(), field, name.c_str());
  }
  output += "</TR>\r\n";
  int rowNumber = 0;
  for (records.GoTop(); !records.IsEof(); records.MoveNext(), ++rowNumber) {
    output += DBTableRowOpening(tableId, rowNumber, records, userDataField);
    for (int field = 0; field < fieldCount; ++field) {
      CLunexString value;
      (void)records.GetVal(field, value);  // a missing field is the empty text
      output += CLunexString().Format("<TD id=\"%s_%d_%d\" text=\"%s\"/>\r\n", tableId.c_str(), rowNumber,
                                      field, AttributeText(value).c_str());
    }
    output += "\t</TR>\r\n";
  }
}

void CGUIDBTableBuilder::BuildDescribedRows(const CLunexString& tableId, const CLunexString& userDataField,
                                            const std::vector<CTableColumn>& columns, CDBRecSet& records,
                                            CLunexString& output) const {
  int rowNumber = 0;
  for (records.GoTop(); !records.IsEof(); records.MoveNext(), ++rowNumber) {
    output += DBTableRowOpening(tableId, rowNumber, records, userDataField);
    // Counts visible columns only, in step with BuildHeader. With table "T" and the second of
    // three columns hidden, row 0 gets T_0_0 and T_0_1 under TCOL0 and TCOL1.
    int number = 0;
    for (const CTableColumn& column : columns) {
      if (!IsColumnVisible(column)) continue;
      CLunexString value;
      if (records.GetFieldNr(column.value) < 0 || !records.GetVal(column.value, value)) {
        // Without a matching field, the column's value entry can itself serve as constant text.
        value = (column.useAsDefault & kUseValueAsDefault) != 0 ? column.value : CLunexString();
      }
      CLunexString content = ContentText(FormatValue(column, value));
      // Done after ContentText, which would otherwise escape the ampersand: " 12" becomes
      // "&nbsp;12". Only the first blank is replaced.
      if ((column.useAsDefault & kUseLeadingBlankAsSpace) != 0 && !content.empty() && content[0] == ' ')
        content.replace(0, 1, "&nbsp;");
      CLunexString style;
      if (column.width > 0) style.Format("width:%d;", column.width);
      output += CLunexString().Format(
          "<TD id=\"%s_%d_%d\" style=\"%s\" class=\"%s\" %s>%s</TD>\r\n", tableId.c_str(), rowNumber, number,
          style.c_str(), RowStyle(column, rowNumber).c_str(), column.handler.c_str(), content.c_str());
      ++number;
    }
    output += "\t</TR>\r\n";
  }
}
