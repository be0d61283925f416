// DialogTables.cpp - the table kinds of the dialog-template expander: store and database tables,
// the page-number bar of a paged table and the transposed record.
//
// A table's columns are the rows of "TABELLEN_BESCHREIBUNG"; at most kMaxDialogTableColumns of
// them are used. The SQL text of a "dbtable" with PROG_CONTEXT "ST" comes from the value store,
// which submitted values can write: it runs only as one read-only statement. Everything written
// comes from the store or the databases and is marked as data (see the header's safety
// invariants).
#include "host/page/CXMLDialogVarsTransformer.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/ServerMessages.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/CGUIDBTableBuilder.h"
#include "host/page/TableSupport.h"

// One record of a table: a store item or the current row of a record set.
class CDialogTableRecord {
public:
  explicit CDialogTableRecord(CDBRecSet& records) : m_records(&records) {}
  explicit CDialogTableRecord(CLunexString itemPath) : m_itemPath(std::move(itemPath)) {}

  bool IsStoreItem() const { return m_records == nullptr; }
  const CLunexString& GetItemPath() const { return m_itemPath; }
  // The named value; false when the record has none.
  bool Get(const CLunexString& name, CLunexString& value) const {
    if (m_records != nullptr) return m_records->GetFieldNr(name) >= 0 && m_records->GetVal(name, value);
    return CQNSStore::GetString(m_itemPath + "." + name, value);
  }

private:
  CDBRecSet* m_records = nullptr;
  CLunexString m_itemPath;
};

namespace {

// The columns a table placeholder uses: descriptions are hand-written catalogue rows, real
// tables stay far below; the bound keeps a runaway description from growing every row.
constexpr size_t kMaxDialogTableColumns = 80;
// Initial reservations: a store or database table, a transposed record.
constexpr size_t kDialogTableReservation = 262144;
constexpr size_t kDialogTransposedReservation = 1048576;

// The cell text of the record, formatted: "FormatCellText" with escaping unless the control
// type is "xml" and the blank for an empty text only in text cells.
CLunexString DialogCellText(const CTableColumn& column, const CLunexString& controlType,
                            const CDialogTableRecord& record) {
  const bool useValue = (column.useAsDefault & kUseValueAsDefault) != 0;
  CLunexString text;
  if (record.IsStoreItem()) {
    CLunexString name = column.value;
    if (name.size() >= 6 && name.compare(name.size() - 6, 6, ".UNITS") == 0) name.erase(name.size() - 1);
    if (CatalogEqualsNoCase(controlType, "image") && useValue) {
      text = column.value;
    } else if (!record.Get(name, text) && useValue) {
      text = column.value;
    }
  } else if (!record.Get(column.value, text) && useValue) {
    text = column.value;
  }
  return FormatTableCellText(column.format, text, (column.useAsDefault & kUseNoTranslation) != 0,
                             !CatalogEqualsNoCase(controlType, "xml"), controlType.empty());
}

// A text that starts with "$" has its pieces between "$" pairs replaced: "*." pieces by the store
// value at the session path, others by their translation when translate is set. Other texts
// shorter than 256 characters are translated whole when translate is set.
CLunexString DialogResolveTextPieces(const CLunexString& text, const CLunexString& sessionPath,
                                     bool translate, bool translateStoreValues,
                                     const CLunexString& language) {
  if (text.empty()) return text;
  if (text[0] != '$') return translate && text.size() < 256 ? TranslateTableText(text, language) : text;
  CLunexString result;
  size_t start = 0;
  bool inside = false;
  while (start <= text.size()) {
    size_t end = text.find('$', start);
    if (end == CLunexString::npos) end = text.size();
    const CLunexString piece = text.substr(start, end - start);
    const bool closed = end < text.size();
    if (inside && closed) {
      if (piece.rfind("*.", 0) == 0) {
        CLunexString path;
        (void)CQNSStore::BuildPath(sessionPath, "", piece.substr(2), path);  // always true
        CLunexString value = CatalogText(path);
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

}  // namespace

bool CXMLDialogVarsTransformer::BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                           CLunexString& output) {
  if (CatalogEqualsNoCase(row.usage, "ztable")) return BuildZTable(row, key, output);
  if (CatalogEqualsNoCase(row.usage, "attrtable")) return BuildAttributeTable(row, key, output);
  const bool database = CatalogEqualsNoCase(row.usage, "dbtable");
  output.clear();
  CStatementVariableMap inputs = m_variables;
  if (!GetTableDescriptionId(row, inputs)) return false;
  CDBRecSet descriptions;
  if (SelectTableDescription(inputs, m_sessionPath, descriptions) <= 0) {
    if (!database) return false;
    // The description is known to be empty: the builder shows every field.
    CGUIDBTableBuilder builder;
    builder.Init(m_sessionPath, m_dialogName, m_variables);
    MarkOutputAsData();
    const std::vector<CTableColumn> noColumns;
    return builder.BuildTable(row, key, &noColumns, output);
  }
  const CLunexString tableId = TableIdOfKey(key);
  const std::vector<CTableColumn> columns =
      ReadTableColumns(descriptions, kMaxDialogTableColumns, inputs["table_id"]);
  CLunexString buffer;
  buffer.reserve(kDialogTableReservation);
  AppendColumnDescriptionRow(tableId, columns, false, buffer);

  CDBRecSet records;
  std::vector<CLunexString> items;
  int skipRows = 0;
  int pageSize = 0;
  bool storeRowKeys = false;
  if (database) {
    if (SelectTableRecords(row, m_sessionPath, m_variables, records) <= 0) return false;
  } else {
    const CLunexString node = JoinStorePath(m_sessionPath, row.context, row.variable);
    if (!CQNSStore::Exists(node)) return false;
    items = StoreTableItems(node);
    storeRowKeys = !items.empty() && CQNSStore::Exists(items.front() + ".row_index");
    const CLunexString paging = JoinStorePath(m_sessionPath, "PANTRATRANSFORM.NODE_ATTR", tableId);
    (void)CQNSStore::GetInt(paging + ".PAGETOPROW", skipRows);  // absent: from the first row
    (void)CQNSStore::GetInt(paging + ".PAGESIZE", pageSize);    // absent: unlimited
  }

  int rowNumber = 0;
  int written = 0;
  const auto writeRecord = [&](const CDialogTableRecord& record) {
    CLunexString rowKey;
    CLunexString userData;
    const bool hasKey = record.IsStoreItem() ? storeRowKeys && record.Get("row_index", rowKey)
                                             : record.Get("row_index", rowKey);
    const bool hasUserData = record.IsStoreItem()
                                 ? record.Get("userdata", userData)
                                 : !row.unitControlId.empty() && record.Get(row.unitControlId, userData);
    if (!hasKey) rowKey = std::to_string(rowNumber);
    buffer += TableRowOpening(tableId, rowNumber, &rowKey, hasUserData ? &userData : nullptr);
    AppendRecordCells(tableId, rowNumber, rowKey, columns, record, buffer);
    buffer += "\t</TR>\r\n";
  };
  if (database) {
    for (records.GoTop(); !records.IsEof(); records.MoveNext(), ++rowNumber)
      writeRecord(CDialogTableRecord(records));
  } else {
    for (const CLunexString& item : items) {
      if (rowNumber >= skipRows && (pageSize <= 0 || written < pageSize)) {
        // Store references in the column texts can address the current record as "IT".
        (void)CQNSStore::SetAlias(item, JoinStorePath(m_sessionPath, "", "IT"), !m_sessionPath.empty());
        writeRecord(CDialogTableRecord(item));
        ++written;
      }
      ++rowNumber;
    }
  }
  output = std::move(buffer);
  MarkOutputAsData();
  return true;
}

bool CXMLDialogVarsTransformer::GetTableDescriptionId(const CDlgInVarRow& row,
                                                      CStatementVariableMap& inputs) {
  if (row.descriptionId.empty()) {
    inputs["table_id"] = row.variable;
    return true;
  }
  if (row.descriptionId[0] != '$') {
    inputs["table_id"] = row.descriptionId;
    return true;
  }
  CLunexString name = row.descriptionId;
  name.Trim('$');
  const CLunexString path = JoinStorePath(m_sessionPath, "", name);
  CLunexString id;
  const bool found = CQNSStore::GetString(path, id);
  inputs["table_id"] = id;
  if (found || !CatalogBool("CATALOG.DEBUG")) return true;
  ServerMessage("XML", "#Error - Path (%s) for table description not found!", path.c_str());
  return false;
}

void CXMLDialogVarsTransformer::AppendColumnDescriptionRow(const CLunexString& tableId,
                                                           const std::vector<CTableColumn>& columns,
                                                           bool allVisible, CLunexString& output) const {
  output += CLunexString().Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), "COLDESC");
  int counter = 0;
  for (const CTableColumn& column : columns) {
    const int number = counter++;
    if (!allVisible && ResolveTableReference(column.visible, m_sessionPath, m_guiLanguage, false) == "false")
      continue;
    output += HeadingCell(tableId, number, column, false);
  }
  output += "\t\t</TR>\r\n";
}

void CXMLDialogVarsTransformer::AppendRecordCells(const CLunexString& tableId, int rowNumber,
                                                  const CLunexString& rowKey,
                                                  const std::vector<CTableColumn>& columns,
                                                  const CDialogTableRecord& record,
                                                  CLunexString& output) const {
  int counter = 0;
  for (const CTableColumn& column : columns) {
    const int number = counter++;
    if (ResolveTableReference(column.visible, m_sessionPath, m_guiLanguage, false) == "false") continue;
    const CLunexString controlType =
        ResolveTableReference(column.controlType, m_sessionPath, m_guiLanguage, false);
    const CLunexString text = DialogCellText(column, controlType, record);
    CLunexString style;
    if (!record.IsStoreItem() || !record.Get("style", style)) {
      style = rowNumber % 2 == 1 && !column.alternateColStyle.empty() ? column.alternateColStyle
                                                                      : column.colStyle;
    }
    style = ResolveTableReference(style, m_sessionPath, m_guiLanguage, false);
    const CLunexString width = TableWidthAttribute(column.width);
    const auto is = [&controlType](const char* kind) { return CatalogEqualsNoCase(controlType, kind); };
    CLunexString cell;
    if (is("image") || is("xml")) {
      if (column.width > 0) {
        cell.Format(TdOpenWidthTemplate().c_str(), tableId.c_str(), rowNumber, number, style.c_str(),
                    width.c_str());
      } else {
        cell.Format(TdOpenTemplate().c_str(), tableId.c_str(), rowNumber, number, style.c_str());
      }
      if (is("xml")) {
        cell += text;
      } else if (column.alternateColStyle.empty()) {
        cell += CLunexString().Format(ImageTemplate().c_str(), tableId.c_str(), rowKey.c_str(), number,
                                      text.c_str(), column.handler.c_str());
      } else {
        cell += CLunexString().Format("\t\t\t<image id=\"%s_%s_%d_IMAGE\" style=\"%s\" image=\"%s\" %s/>\r\n",
                                      tableId.c_str(), rowKey.c_str(), number,
                                      column.alternateColStyle.c_str(), text.c_str(), column.handler.c_str());
      }
      cell += TdCloseTemplate();
    } else if (is("edit") || is("checkbox")) {
      // Every row's cell of the column opens with the same id: column counter and 1.
      cell.Format(TdOpenTemplate().c_str(), tableId.c_str(), number, 1, style.c_str());
      CLunexString id;
      if (is("edit")) {
        id.Format("%s_%s_%d_EDIT", tableId.c_str(), rowKey.c_str(), column.colIndex);
        cell += CLunexString().Format(EditTemplate().c_str(), id.c_str(), text.c_str(),
                                      column.colStyle.c_str(), width.c_str(), column.handler.c_str());
      } else {
        id.Format("%s_%s_%d_CHB", tableId.c_str(), rowKey.c_str(), column.colIndex);
        cell += CLunexString().Format(CheckBoxTemplate().c_str(), id.c_str(), id.c_str(), text.c_str(),
                                      column.handler.c_str());
      }
      cell += TdCloseTemplate();
    } else if (is("combobox")) {
      CLunexString id;
      id.Format("%s_%s_%d%s", tableId.c_str(), rowKey.c_str(), column.colIndex, "");
      cell.Format("\t\t\t<TD id=\"%s\" style=\"%s\" text=\"%s\" %s>", id.c_str(), style.c_str(), "", "");
      CLunexString items;
      if (!record.Get("COMBOBOX_ITEMS", items) && !record.Get(column.value + "_COMBOBOX_ITEMS", items))
        (void)record.Get(column.value, items);  // none: no items
      items = ResolveTableReference(items, m_sessionPath, m_guiLanguage, false);
      cell += CLunexString().Format(ComboBoxTemplate().c_str(), id.c_str(), id.c_str(), text.c_str(),
                                    style.c_str(), width.c_str(), column.handler.c_str(), items.c_str());
      cell += TdCloseTemplate();
    } else if (column.width > 0) {
      cell.Format(TdTextWidthTemplate().c_str(), tableId.c_str(), rowNumber, number, text.c_str(),
                  style.c_str(), width.c_str(), column.handler.c_str());
    } else {
      cell.Format(TdTextTemplate().c_str(), tableId.c_str(), rowNumber, number, text.c_str(), style.c_str(),
                  column.handler.c_str());
    }
    output += cell;
  }
}

CLunexString CXMLDialogVarsTransformer::HeadingCell(const CLunexString& tableId, int number,
                                                    const CTableColumn& column, bool translate) const {
  CLunexString heading = ResolveTableReference(column.header, m_sessionPath, m_guiLanguage, translate);
  EscapeGuiText(kGuiTextEscapeXml, heading);
  CLunexString sort;
  if (column.sortValue == "1" || CatalogEqualsNoCase(column.sortValue, "true")) {
    sort = "sortable=\"true\"";
  } else {
    sort = DialogResolveTextPieces(column.sortValue, m_sessionPath, true, false, m_guiLanguage);
  }
  if (column.width > 0) sort += (sort.empty() ? "" : " ") + TableWidthAttribute(column.width);
  const char* filter = column.filterValue.empty() ? "" : "filtrable=\"true\"";
  const CLunexString style = ResolveTableReference(column.headerStyle, m_sessionPath, m_guiLanguage, false);
  CLunexString cell;
  cell.Format(HeaderCellTemplate().c_str(), tableId.c_str(), number, filter, sort.c_str(), heading.c_str(),
              style.c_str());
  return cell;
}

bool CXMLDialogVarsTransformer::BuildPageNavigation(const CDlgInVarRow& row, const CLunexString&,
                                                    CLunexString& output) {
  if (!row.context.empty() && row.context != "ST") return false;
  output.clear();
  MarkOutputAsData();
  CLunexString id = row.valueControlId;
  if (id.size() >= 8 && id.compare(id.size() - 8, 8, "_CONTENT") == 0) id.erase(id.size() - 8);
  const CLunexString node = m_sessionPath + "." + row.variable;
  int start = 0;
  int end = 0;
  int selected = 0;
  int maxPages = 0;
  // An absent number reads as 0.
  (void)CQNSStore::GetInt(node + ".START", start);
  (void)CQNSStore::GetInt(node + ".END", end);
  (void)CQNSStore::GetInt(node + ".SEL", selected);
  (void)CQNSStore::GetInt(node + ".MAXPAGES", maxPages);
  if (maxPages < 2) return true;
  if (start < 0) start = 0;
  if (end > maxPages) end = maxPages;
  const auto click = [&id](const CLunexString& element) {
    return "onclicked=\"" + CLunexString().Format("MyQNSubmit('%s', '%s');", id.c_str(), element.c_str()) +
           "\"";
  };
  const auto button = [&](const char* suffix, const char* tooltip, const char* image) {
    const CLunexString buttonId = id + suffix;
    output +=
        CLunexString().Format("\t\t<TD id=\"%s\" style=\"%s\" tooltip=\"%s\">\r\n", buttonId.c_str(),
                              "TAB_STYLE_RPN_NORMAL", TranslateTableText(tooltip, m_guiLanguage).c_str());
    output += CLunexString().Format("\t\t\t<image id=\"%s_IMAGE\" style=\"%s\" image=\"%s\" %s/>\r\n",
                                    buttonId.c_str(), "TAB_STYLE_RPN_NORMAL", image, click(buttonId).c_str());
    output += "\t\t\t</TD>\r\n";
  };
  output += "\t<TR id=\"gaga\">\r\n";
  button("_FIRST", "IDC_TOOLTIP_FIRST_PAGE", "/QNImage/nav_first.gif");
  if (selected > 0) button("_PREVIOUS", "IDC_TOOLTIP_PREVIOUS_PAGE", "/QNImage/nav_previous.gif");
  for (int page = start; page < end; ++page) {
    const CLunexString pageId = id + "_" + CLunexString(std::to_string(page));
    output += CLunexString().Format(
        "\t\t<TD id=\"%s\" text=\"%ld\" style=\"%s\" %s/>\r\n", pageId.c_str(), static_cast<long>(page) + 1,
        page == selected ? "TAB_STYLE_RPN_SELECTED" : "TAB_STYLE_RPN_NORMAL", click(pageId).c_str());
  }
  if (selected < maxPages - 1) button("_NEXT", "IDC_TOOLTIP_NEXT_PAGE", "/QNImage/nav_next.gif");
  button("_LAST", "IDC_TOOLTIP_LAST_PAGE", "/QNImage/nav_last.gif");
  output += "\t</TR>\r\n";
  return true;
}

bool CXMLDialogVarsTransformer::BuildTransposedTable(const CDlgInVarRow& row, const CLunexString& key,
                                                     CLunexString& output) {
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return false;
  CStatementVariableMap inputs = m_variables;
  inputs["table_id"] = !row.descriptionId.empty() ? row.descriptionId
                       : !row.variable.empty()    ? row.variable
                                                  : row.context;
  CDBRecSet descriptions;
  if (SelectTableDescription(inputs, m_sessionPath, descriptions) <= 0) return false;
  const std::vector<CTableColumn> columns =
      ReadTableColumns(descriptions, kMaxDialogTableColumns, inputs["table_id"]);
  const bool fromStore = CatalogEqualsNoCase(row.usage, "table_transposed");
  CDBRecSet records;
  if (!fromStore) (void)server->SelectStatement(row.variable, records, m_variables);  // none: empty values
  records.GoTop();
  const CDialogTableRecord record =
      fromStore ? CDialogTableRecord(JoinStorePath(m_sessionPath, row.context, row.variable))
                : CDialogTableRecord(records);
  const CLunexString tableId = TableIdOfKey(key);
  output.clear();
  output.reserve(kDialogTransposedReservation);
  int number = 0;
  for (const CTableColumn& column : columns) {
    output += CLunexString().Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), column.value.c_str());
    output += HeadingCell(tableId, number, column, true);
    CLunexString text;
    if (fromStore || !records.IsEof()) (void)record.Get(column.value, text);  // none: empty
    text = FormatTableValue(column.format, text, (column.useAsDefault & kUseNoTranslation) != 0);
    if (text.empty()) {
      text = "&amp;nbsp;";
    } else {
      EscapeGuiText(kGuiTextEscapeXml, text);
    }
    const CLunexString style = ResolveTableReference(column.colStyle, m_sessionPath, m_guiLanguage, false);
    const CLunexString width = TableWidthAttribute(column.width);
    if (CatalogEqualsNoCase(column.controlType, "image")) {
      output += CLunexString().Format(TdOpenTemplate().c_str(), tableId.c_str(), number, 1, style.c_str());
      output +=
          CLunexString().Format(ImageTemplate().c_str(), tableId.c_str(), std::to_string(number).c_str(), 1,
                                text.c_str(), column.handler.c_str());
      output += TdCloseTemplate();
    } else if (CatalogEqualsNoCase(column.controlType, "edit")) {
      CLunexString id;
      id.Format("%s_%d_%d_EDIT", tableId.c_str(), number, 1);
      output += CLunexString().Format(TdOpenTemplate().c_str(), tableId.c_str(), number, 1, style.c_str());
      output += CLunexString().Format(EditTemplate().c_str(), id.c_str(), text.c_str(), style.c_str(),
                                      width.c_str(), column.handler.c_str());
      output += TdCloseTemplate();
    } else if (column.width > 0) {
      output += CLunexString().Format(TdTextWidthTemplate().c_str(), tableId.c_str(), number, 1, text.c_str(),
                                      style.c_str(), width.c_str(), column.handler.c_str());
    } else {
      output += CLunexString().Format(TdTextTemplate().c_str(), tableId.c_str(), number, 1, text.c_str(),
                                      style.c_str(), column.handler.c_str());
    }
    output += "\t\t</TR>\r\n";
    ++number;
  }
  MarkOutputAsData();
  return true;
}
