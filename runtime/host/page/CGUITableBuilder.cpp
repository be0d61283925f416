// CGUITableBuilder.cpp - the base of the GUI table builders.
#include "host/page/CGUITableBuilder.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/web/GuiText.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/TableSupport.h"

// Assembles a table from column descriptions as header, body and footer, with each step running
// only if the one before succeeded. Init supplies the session path, variables and GUI language
// that resolving texts and reading descriptions depend on, so it comes before any build. The
// layout chosen beforehand decides whether the header is a tab-separated line, sortable cells or
// HTML cells. The remaining helpers keep visibility, styles, escaping and cell ids uniform for the
// derived builders.
bool CGUITableBuilder::Build(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output, void*) {
  return BuildTable(row, key, output);
}

bool CGUITableBuilder::Submit(const CDlgInVarRow&) { return true; }

void CGUITableBuilder::Init(const CLunexString& sessionPath, const CLunexString&,
                            std::map<CLunexString, CLunexString>& variables) {
  m_sessionPath = sessionPath;
  // Only the address is kept, so the caller's map has to outlive the builder's use of it.
  m_variables = &variables;
  CLunexString path;
  (void)CQNSStore::BuildPath(sessionPath, "", "QNCURRENTGUILANGUAGE", path);  // always true
  m_guiLanguage = CatalogText(path);
}

// Without column descriptions the steps still run but the result is false, so a false return does
// not mean that output is empty.
bool CGUITableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output) {
  output.clear();
  const std::vector<CTableColumn> columns = LoadColumnDescriptions(row);
  const bool header = BuildHeader(row, key, columns, output);
  const bool body = header && BuildBody(row, key, columns, output);
  const bool footer = body && BuildFooter(row, key, output);
  return !columns.empty() && footer;
}

// An empty list stands for a description that could not be selected or has no records; callers
// test for that instead of an error code.
std::vector<CTableColumn> CGUITableBuilder::LoadColumnDescriptions(const CDlgInVarRow& row) {
  CDBRecSet records;
  const CLunexString descriptionId = DescriptionId(row);
  if (SelectTableDescription(descriptionId, m_sessionPath, records) <= 0) return {};
  return ReadTableColumns(records, 0, descriptionId);
}

bool CGUITableBuilder::BuildHeader(const CDlgInVarRow&, const CLunexString& key,
                                   const std::vector<CTableColumn>& columns, CLunexString& output) {
  const CLunexString tableId = TableId(key);
  if (m_layout == kLayoutText) {
    CLunexString line;
    for (const CTableColumn& column : columns) {
      if (IsColumnVisible(column)) line += "\t" + Resolve(column.header, true);
    }
    while (!line.empty() && line.back() == '\t') line.pop_back();
    output += line + "\n";
    return true;
  }
  output += "<TR id=\"" + tableId + "_COLDESC\" >\r\n";
  // Hidden columns do not use up a number, so header ids stay consecutive and body cells have to
  // count the same way.
  int number = 0;
  for (const CTableColumn& column : columns) {
    if (!IsColumnVisible(column)) continue;
    CLunexString cell;
    if (m_layout == kLayoutSortable) {
      CLunexString sort = column.sortValue.empty() ? CLunexString() : CLunexString("sortable=\"true\"");
      // The separating blank is added only after a sortable attribute, so a width can also stand
      // alone.
      if (column.width > 0) sort += (sort.empty() ? "" : " ") + TableWidthAttribute(column.width);
      const CLunexString filter =
          column.filterValue.empty() ? CLunexString() : CLunexString("filtrable=\"true\"");
      cell.Format("\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" style=\"%s\"/>\r\n", tableId.c_str(), number,
                  filter.c_str(), sort.c_str(), HeaderText(column).c_str(),
                  Resolve(column.headerStyle, false).c_str());
    } else {
      CLunexString style;
      if (column.width > 0) style.Format("width:%dpx;", column.width);
      cell.Format("<TD id=\"%sCOL%d\" style=\"%s\" class=\"%s\">%s</TD>\r\n", tableId.c_str(), number,
                  style.c_str(), Resolve(column.headerStyle, false).c_str(), HeaderText(column).c_str());
    }
    output += cell;
    ++number;
  }
  output += "</TR>\r\n";
  return true;
}

// Adds no rows and reports success, so the inherited BuildTable goes on to the footer.
bool CGUITableBuilder::BuildBody(const CDlgInVarRow&, const CLunexString&, const std::vector<CTableColumn>&,
                                 CLunexString&) {
  return true;
}

bool CGUITableBuilder::BuildFooter(const CDlgInVarRow&, const CLunexString&, CLunexString&) { return true; }

// Only "0", "false" and "hidden" hide a column, the two words in any letter case; any other
// resolved text, including an empty one, leaves it visible.
bool CGUITableBuilder::IsColumnVisible(const CTableColumn& column) const {
  const CLunexString visible = Resolve(column.visible, false);
  return !(visible == "0" || CatalogEqualsNoCase(visible, "false") || CatalogEqualsNoCase(visible, "hidden"));
}

CLunexString CGUITableBuilder::TableId(const CLunexString& key) { return TableIdOfKey(key); }

// A row without its own description id is described under its variable name.
CLunexString CGUITableBuilder::DescriptionId(const CDlgInVarRow& row) {
  return row.descriptionId.empty() ? row.variable : row.descriptionId;
}

CLunexString CGUITableBuilder::DataPath(const CDlgInVarRow& row) const {
  CLunexString path;
  (void)CQNSStore::BuildPath(m_sessionPath, row.context, row.variable, path);  // always true
  return path;
}

CLunexString CGUITableBuilder::FormatValue(const CTableColumn& column, const CLunexString& value) {
  return FormatTableValue(column.format, value, (column.useAsDefault & kUseNoTranslation) != 0);
}

// The text is escaped twice because it is decoded twice before display. The placeholder follows
// suit: "&amp;nbsp;" becomes "&nbsp;" after one decoding and a blank after the second, so an empty
// cell still has content.
CLunexString CGUITableBuilder::AttributeText(CLunexString text) {
  if (text.empty()) return "&amp;nbsp;";
  EscapeGuiTextDouble(text);
  return text;
}

// Counterpart of AttributeText for text between tags, where one level of escaping is enough.
CLunexString CGUITableBuilder::ContentText(CLunexString text) {
  if (text.empty()) return "&nbsp;";
  EscapeXmlText(text);
  return text;
}

// Rows count from 0, so rows 1, 3 and 5 take the alternate style; a column without one uses its
// normal style throughout.
CLunexString CGUITableBuilder::RowStyle(const CTableColumn& column, int rowNumber) const {
  const bool alternate = rowNumber % 2 == 1 && !column.alternateColStyle.empty();
  return Resolve(alternate ? column.alternateColStyle : column.colStyle, false);
}

CLunexString CGUITableBuilder::Resolve(const CLunexString& text, bool translate) const {
  return ResolveTableReference(text, m_sessionPath, m_guiLanguage, translate);
}

// Escaping follows translation, so special characters in the translated text cannot break the
// cell's markup.
CLunexString CGUITableBuilder::HeaderText(const CTableColumn& column) const {
  CLunexString text = Resolve(column.header, true);
  EscapeGuiText(kGuiTextEscapeXml, text);
  return text;
}

// A missing database server and a selection without records both give false, so records may be
// read only after true.
bool CGUITableBuilder::SelectSubmitDescription(const CDlgInVarRow& row, CDBRecSet& records) const {
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return false;
  const CStatementVariableMap inputs = {{"TABLEID", DescriptionId(row)}};
  return server->SelectStatement("TABLE_SUBMIT", records, m_sessionPath, inputs, false) > 0;
}

// The text and style are inserted as given, so the caller passes text already escaped for an
// attribute, as AttributeText returns it. Table "T", row 2, column 0 gives the id T_2_0. A width
// of zero or less leaves the width attribute out.
CLunexString CGUITableBuilder::TextCell(const CLunexString& tableId, int row, int column,
                                        const CLunexString& text, const CLunexString& style,
                                        const CTableColumn& description) {
  CLunexString cell;
  if (description.width > 0) {
    cell.Format("\t\t\t<TD id=\"%s_%d_%d\" text=\"%s\" style=\"%s\" %s %s/>\r\n", tableId.c_str(), row,
                column, text.c_str(), style.c_str(), TableWidthAttribute(description.width).c_str(),
                description.handler.c_str());
  } else {
    cell.Format("\t\t\t<TD id=\"%s_%d_%d\" text=\"%s\" style=\"%s\" %s/>\r\n", tableId.c_str(), row, column,
                text.c_str(), style.c_str(), description.handler.c_str());
  }
  return cell;
}
