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
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CQNConfPreCondition.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/ServerMessages.h"
#include "host/HostLimits.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/CGUIDBTableBuilder.h"
#include "host/page/TableSupport.h"
#include "host/services/IQNHostServices.h"

// One record of a table: a store item or the current row of a record set.
class CDialogTableRecord {
public:
  // Keeps only the address of the record set, so the set must outlive the record. Get reads
  // whichever row the set stands on at that moment, and moving the set changes what this record
  // yields.
  explicit CDialogTableRecord(CDBRecSet& records) : m_records(&records) {}
  explicit CDialogTableRecord(CLunexString itemPath) : m_itemPath(std::move(itemPath)) {}

  // The null record set pointer is the only mark that tells the two kinds apart. Callers ask this
  // to choose key, user data, style and default rules.
  bool IsStoreItem() const { return m_records == nullptr; }
  // Empty for a record that wraps a record set.
  const CLunexString& GetItemPath() const { return m_itemPath; }
  // The named value; false when the record has none.
  bool Get(const CLunexString& name, CLunexString& value) const {
    // The field number is checked first, so a column the query did not return counts as having no
    // value and GetVal is not asked for it.
    if (m_records != nullptr) return m_records->GetFieldNr(name) >= 0 && m_records->GetVal(name, value);
    // A store value is addressed as item path, dot and name: item "S.LIST.3" and name "row_index"
    // read "S.LIST.3.row_index".
    return CQNSStore::GetString(m_itemPath + "." + name, value);
  }

private:
  // Not owned. Null means the record is the store item at m_itemPath.
  CDBRecSet* m_records = nullptr;
  CLunexString m_itemPath;
};

namespace {

// Initial reservations: a store or database table, a transposed record.
constexpr size_t kDialogTableReservation = 262144;
constexpr size_t kDialogTransposedReservation = 1048576;
constexpr size_t kDialogObjectTableReservation = 1048576;

// The cell value formatted by the column (untranslated with USE_ASDEF bit 2).
CLunexString DialogFormatCell(const CTableColumn& column, const CLunexString& value, bool escape,
                              bool blankWhenEmpty) {
  return FormatTableCellText(column.format, value, (column.useAsDefault & kUseNoTranslation) != 0, escape,
                             blankWhenEmpty);
}

// The value of the record that fills the column's cell, before formatting.
CLunexString DialogRawCellText(const CTableColumn& column, const CLunexString& controlType,
                               const CDialogTableRecord& record) {
  // With this flag set, the column's value text serves two purposes: it is the name to look up and
  // also the literal text shown when the lookup fails.
  const bool useValue = (column.useAsDefault & kUseValueAsDefault) != 0;
  CLunexString text;
  if (record.IsStoreItem()) {
    CLunexString name = column.value;
    // A store item keeps the unit under the singular name, so the last letter is dropped for the
    // lookup: "LENGTH.UNITS" reads "LENGTH.UNIT". The default below still uses the unshortened
    // column value. Record sets are asked for the name as it stands.
    if (name.size() >= 6 && name.compare(name.size() - 6, 6, ".UNITS") == 0) name.erase(name.size() - 1);
    // For a store item, an image column with the flag takes its value as the literal image and
    // does not consult the store. A database record tries the field first, even for images.
    if (CatalogEqualsNoCase(controlType, "image") && useValue) {
      text = column.value;
    } else if (!record.Get(name, text) && useValue) {
      // Only a failed lookup brings in the default. A value that is found but empty stays empty.
      text = column.value;
    }
  } else if (!record.Get(column.value, text) && useValue) {
    text = column.value;
  }
  return text;
}

}  // namespace

// Builds the rows of one table. The usage first selects the builder; for store and database tables
// the column description is read next, then the heading row and one row per record are written.
// Rows collect in a local buffer that reaches output only at the end, so a failure on the way
// returns false with output empty.
bool CXMLDialogVarsTransformer::BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                           CLunexString& output) {
  // These two builders clear the output themselves, so they are called before anything is prepared
  // here.
  if (CatalogEqualsNoCase(row.usage, "ztable")) return BuildZTable(row, key, output);
  if (CatalogEqualsNoCase(row.usage, "attrtable")) return BuildAttributeTable(row, key, output);
  const bool database = CatalogEqualsNoCase(row.usage, "dbtable");
  output.clear();
  // A copy, because "table_id" is added for the description query. The record query further down
  // runs with the unchanged m_variables.
  CStatementVariableMap inputs = m_variables;
  if (!GetTableDescriptionId(row, inputs)) return false;
  CDBRecSet descriptions;
  // An empty or failed description ends a store table, while a "dbtable" goes on with the builder
  // that needs no description.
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
  // Filled in place of output, since the missing-record and missing-node checks below can still
  // return false after the heading has been written.
  CLunexString buffer;
  buffer.reserve(kDialogTableReservation);
  AppendColumnDescriptionRow(tableId, columns, false, buffer);

  CDBRecSet records;
  std::vector<CLunexString> items;
  int skipRows = 0;
  int pageSize = 0;
  bool storeRowKeys = false;
  if (database) {
    // A database table without records fails as a whole. A store node that exists but has no items
    // still gives a table with just its heading row.
    if (SelectTableRecords(row, m_sessionPath, m_variables, records) <= 0) return false;
  } else {
    const CLunexString node = JoinStorePath(m_sessionPath, row.context, row.variable);
    if (!CQNSStore::Exists(node)) return false;
    items = StoreTableItems(node);
    // Only the first item is probed. If it has no "row_index", the rows are keyed by their number
    // even when a later item has one, which spares a store lookup for each row.
    storeRowKeys = !items.empty() && CQNSStore::Exists(items.front() + ".row_index");
    const CLunexString paging = JoinStorePath(m_sessionPath, "PANTRATRANSFORM.NODE_ATTR", tableId);
    // Paging values are kept per table id. With PAGETOPROW 20 and PAGESIZE 10, the items numbered
    // 20 to 29 are written.
    skipRows = CQNSStore::GetIntOr(paging + ".PAGETOPROW", 0);  // absent: from the first row
    pageSize = CQNSStore::GetIntOr(paging + ".PAGESIZE", 0);    // absent: unlimited
  }

  // Counts the records passed over as well, so a row keeps the same number whichever page shows
  // it. The counter below covers only the rows written and limits the page.
  int rowNumber = 0;
  int written = 0;
  // Writes one complete table row for either kind of record. It captures by reference and uses the
  // current rowNumber, so the loops must advance the number only after the call.
  const auto writeRecord = [&](const CDialogTableRecord& record) {
    CLunexString rowKey;
    CLunexString userData;
    const bool hasKey = record.IsStoreItem() ? storeRowKeys && record.Get("row_index", rowKey)
                                             : record.Get("row_index", rowKey);
    // User data comes from a fixed name in a store item, but from the field named by unitControlId
    // in a database record. Without that name a database row has none.
    const bool hasUserData = record.IsStoreItem()
                                 ? record.Get("userdata", userData)
                                 : !row.unitControlId.empty() && record.Get(row.unitControlId, userData);
    // Guarantees that the cells have a key for their ids, for example "4" for the fifth record.
    if (!hasKey) rowKey = std::to_string(rowNumber);
    buffer += TableRowOpening(tableId, rowNumber, &rowKey, hasUserData ? &userData : nullptr);
    AppendRecordCells(tableId, rowNumber, rowKey, columns, record, buffer);
    buffer += "\t</TR>\r\n";
  };
  if (database) {
    // The temporary record refers to the live set, so it must be used before MoveNext changes the
    // row.
    for (records.GoTop(); !records.IsEof(); records.MoveNext(), ++rowNumber)
      writeRecord(CDialogTableRecord(records));
  } else {
    for (const CLunexString& item : items) {
      // A page size of zero or less sets no limit. Items outside the page are still counted but
      // not written.
      if (rowNumber >= skipRows && (pageSize <= 0 || written < pageSize)) {
        // Store references in the column texts can address the current record as "IT".
        (void)CQNSStore::SetAlias(item, JoinStorePath(m_sessionPath, "", "IT"), !m_sessionPath.empty());
        // Must follow the alias call: writing the cells resolves the visibility, control type and
        // style references, and these may go through "IT".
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

// Puts the id of the column description into inputs["table_id"]. An empty description id falls
// back to the row's variable, a plain one is used as it is, and one starting with "$" names a
// store path holding the id.
bool CXMLDialogVarsTransformer::GetTableDescriptionId(const CDlgInVarRow& row,
                                                      CStatementVariableMap& inputs) {
  if (row.descriptionId.empty()) {
    inputs["table_id"] = row.variable;
    return true;
  }
  // Reading the first character is valid here because the empty id has already returned.
  if (row.descriptionId[0] != '$') {
    inputs["table_id"] = row.descriptionId;
    return true;
  }
  CLunexString name = row.descriptionId;
  name.Trim('$');
  const CLunexString path = JoinStorePath(m_sessionPath, "", name);
  CLunexString id;
  const bool found = CQNSStore::GetString(path, id);
  // Set even when the path was not found; the id is then empty and the description query runs with
  // it.
  inputs["table_id"] = id;
  // A missing path counts as a failure only with CATALOG.DEBUG on. Otherwise the caller goes on
  // and finds out from the description query.
  if (found || !CatalogBool("CATALOG.DEBUG")) return true;
  ServerMessage("XML", "#Error - Path (%s) for table description not found!", path.c_str());
  return false;
}

// Writes the heading row, whose id is the table id followed by "_COLDESC". With allVisible set,
// the visibility of the columns is not evaluated; the attribute table uses this because its data
// rows write every column too.
void CXMLDialogVarsTransformer::AppendColumnDescriptionRow(const CLunexString& tableId,
                                                           const std::vector<CTableColumn>& columns,
                                                           bool allVisible, CLunexString& output) const {
  output += CLunexString().Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), "COLDESC");
  int counter = 0;
  for (const CTableColumn& column : columns) {
    // Advances before the visibility test, so a hidden column uses up its number and the heading
    // numbers match those of AppendRecordCells.
    const int number = counter++;
    // Only the exact resolved text "false" hides a column. Empty or any other text leaves it
    // visible.
    if (!allVisible && ResolveTableReference(column.visible, m_sessionPath, m_guiLanguage, false) == "false")
      continue;
    output += HeadingCell(tableId, number, column, false);
  }
  output += "\t\t</TR>\r\n";
}

// Writes the cells of one record, without the row's opening and closing tags. Each visible column
// is taken through control type, text and style in that order, because the text rules depend on
// the control type. A combobox is written here, and everything else goes to AppendCell.
void CXMLDialogVarsTransformer::AppendRecordCells(const CLunexString& tableId, int rowNumber,
                                                  const CLunexString& rowKey,
                                                  const std::vector<CTableColumn>& columns,
                                                  const CDialogTableRecord& record,
                                                  CLunexString& output) const {
  int counter = 0;
  for (const CTableColumn& column : columns) {
    const int number = counter++;
    // Hidden columns must be left out here exactly as in the heading row. With columns 0, 1, 2 and
    // column 1 hidden, both rows carry the numbers 0 and 2.
    if (ResolveTableReference(column.visible, m_sessionPath, m_guiLanguage, false) == "false") continue;
    // Resolved before the text, since it decides on the literal image, the escaping and the blank
    // for empty cells.
    const CLunexString controlType =
        ResolveTableReference(column.controlType, m_sessionPath, m_guiLanguage, false);
    // Escaped unless the control type is "xml"; the blank for an empty text only in text cells.
    const CLunexString text = DialogFormatCell(column, DialogRawCellText(column, controlType, record),
                                               !CatalogEqualsNoCase(controlType, "xml"), controlType.empty());
    CLunexString style;
    // A store item's own "style" value wins over the column styles. A database record does not get
    // this lookup, so a field called "style" has no effect on its cells.
    if (!record.IsStoreItem() || !record.Get("style", style)) {
      // Rows 1, 3, 5 and so on take the alternate style if the column has one. The number counts
      // skipped records, so the shading of a record does not depend on the page.
      style = rowNumber % 2 == 1 && !column.alternateColStyle.empty() ? column.alternateColStyle
                                                                      : column.colStyle;
    }
    // Resolved after the choice, so a style held in the record itself may also be a store
    // reference.
    style = ResolveTableReference(style, m_sessionPath, m_guiLanguage, false);
    if (CatalogEqualsNoCase(controlType, "combobox")) {
      CLunexString id;
      // Built from the row key and the column's own index, not from the running counter. The cell
      // and the box inside it share this id.
      id.Format("%s_%s_%d%s", tableId.c_str(), rowKey.c_str(), column.colIndex, "");
      output += CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" text=\"%s\" %s>", id.c_str(),
                                      style.c_str(), "", "");
      CLunexString items;
      // The item list is looked for in three places: a list for the whole record, then one for
      // this column such as "KIND_COMBOBOX_ITEMS", and last the column's own value.
      if (!record.Get("COMBOBOX_ITEMS", items) && !record.Get(column.value + "_COMBOBOX_ITEMS", items))
        (void)record.Get(column.value, items);  // none: no items
      items = ResolveTableReference(items, m_sessionPath, m_guiLanguage, false);
      // The template is used as a format string and takes its arguments by position, so their
      // number and order must match the template's placeholders. The same holds for the other
      // templates in this code.
      output += CLunexString().Format(ComboBoxTemplate().c_str(), id.c_str(), id.c_str(), text.c_str(),
                                      style.c_str(), TableWidthAttribute(column.width).c_str(),
                                      column.handler.c_str(), items.c_str());
      output += TdCloseTemplate();
      continue;
    }
    // The empty last member is the edit id; AppendCell then builds one from the table id, row key
    // and column index.
    AppendCell(tableId, CCellPlace{rowNumber, number, rowKey, CLunexString()}, column, controlType, text,
               style, output);
  }
}

// Writes one cell in the form its control type asks for: image or xml inside a cell, edit field or
// checkbox inside a cell, or otherwise a plain text cell. The caller must pass a resolved control
// type and a text already escaped, as nothing is escaped or resolved here.
void CXMLDialogVarsTransformer::AppendCell(const CLunexString& tableId, const CCellPlace& place,
                                           const CTableColumn& column, const CLunexString& controlType,
                                           const CLunexString& text, const CLunexString& style,
                                           CLunexString& output) const {
  const CLunexString width = TableWidthAttribute(column.width);
  const auto is = [&controlType](const char* kind) { return CatalogEqualsNoCase(controlType, kind); };
  CLunexString cell;
  if (is("image") || is("xml")) {
    // The width form has one more placeholder than the plain form, so the two calls cannot be
    // merged.
    if (column.width > 0) {
      cell.Format(TdOpenWidthTemplate().c_str(), tableId.c_str(), place.row, place.column, style.c_str(),
                  width.c_str());
    } else {
      cell.Format(TdOpenTemplate().c_str(), tableId.c_str(), place.row, place.column, style.c_str());
    }
    // The text becomes child markup of the cell, which is why AppendRecordCells leaves it
    // unescaped for this type.
    if (is("xml")) {
      cell += text;
    } else if (column.alternateColStyle.empty()) {
      // For image cells the alternate column style also selects the form: without one the template
      // is used, with one the image element gets that text as its style.
      cell += CLunexString().Format(ImageTemplate().c_str(), tableId.c_str(), place.rowKey.c_str(),
                                    place.column, text.c_str(), column.handler.c_str());
    } else {
      cell += CLunexString().Format("\t\t\t<image id=\"%s_%s_%d_IMAGE\" style=\"%s\" image=\"%s\" %s/>\r\n",
                                    tableId.c_str(), place.rowKey.c_str(), place.column,
                                    column.alternateColStyle.c_str(), text.c_str(), column.handler.c_str());
    }
    cell += TdCloseTemplate();
  } else if (is("edit") || is("checkbox")) {
    // Every row's cell of the column opens with the same id: column counter and 1.
    cell.Format(TdOpenTemplate().c_str(), tableId.c_str(), place.column, 1, style.c_str());
    // The caller may prescribe the id of an edit field. Only the edit branch keeps it.
    CLunexString id = place.editId;
    if (is("edit")) {
      // The default id joins table id, row key and column index: table "T", key "7" and index 2
      // give "T_7_2_EDIT".
      if (id.empty()) id.Format("%s_%s_%d_EDIT", tableId.c_str(), place.rowKey.c_str(), column.colIndex);
      // The field itself gets the column's style text. The style chosen for the row was already
      // used for the cell around it.
      cell += CLunexString().Format(EditTemplate().c_str(), id.c_str(), text.c_str(), column.colStyle.c_str(),
                                    width.c_str(), column.handler.c_str());
    } else {
      // Replaces any id given by the caller; a checkbox is always named by table, row key and
      // column index.
      id.Format("%s_%s_%d_CHB", tableId.c_str(), place.rowKey.c_str(), column.colIndex);
      cell += CLunexString().Format(CheckBoxTemplate().c_str(), id.c_str(), id.c_str(), text.c_str(),
                                    column.handler.c_str());
    }
    cell += TdCloseTemplate();
  } else if (column.width > 0) {
    // Text cells carry their text as an argument of the template, so no closing template is added
    // as in the branches above.
    cell.Format(TdTextWidthTemplate().c_str(), tableId.c_str(), place.row, place.column, text.c_str(),
                style.c_str(), width.c_str(), column.handler.c_str());
  } else {
    cell.Format(TdTextTemplate().c_str(), tableId.c_str(), place.row, place.column, text.c_str(),
                style.c_str(), column.handler.c_str());
  }
  output += cell;
}

// Resolves and escapes the heading before handing it on. Use it when the header is a plain
// reference; BuildZTable prepares its heading differently and calls HeadingCellWithText directly.
CLunexString CXMLDialogVarsTransformer::HeadingCell(const CLunexString& tableId, int number,
                                                    const CTableColumn& column, bool translate,
                                                    bool filtrable) const {
  CLunexString heading = ResolveTableReference(column.header, m_sessionPath, m_guiLanguage, translate);
  EscapeGuiText(kGuiTextEscapeXml, heading);
  return HeadingCellWithText(tableId, number, column, heading, filtrable);
}

// Builds the heading cell around a finished text. The heading must arrive escaped, because it is
// put into the cell unchanged.
CLunexString CXMLDialogVarsTransformer::HeadingCellWithText(const CLunexString& tableId, int number,
                                                            const CTableColumn& column,
                                                            const CLunexString& heading,
                                                            bool filtrable) const {
  CLunexString sort;
  // "1" and "true" in any case are short forms for the sortable attribute. Other text is resolved
  // and inserted as it results, so it has to be attribute text itself.
  if (column.sortValue == "1" || CatalogEqualsNoCase(column.sortValue, "true")) {
    sort = "sortable=\"true\"";
  } else {
    sort = ResolveTableTextPieces(column.sortValue, m_sessionPath, true, false, m_guiLanguage);
  }
  // The width shares the placeholder of the sort attribute. The separating space is added only
  // when there is sort text before it.
  if (column.width > 0) sort += (sort.empty() ? "" : " ") + TableWidthAttribute(column.width);
  // Both the caller's permission and a filter value on the column are needed for the attribute.
  const char* filter = !filtrable || column.filterValue.empty() ? "" : "filtrable=\"true\"";
  const CLunexString style = ResolveTableReference(column.headerStyle, m_sessionPath, m_guiLanguage, false);
  CLunexString cell;
  cell.Format(HeaderCellTemplate().c_str(), tableId.c_str(), number, filter, sort.c_str(), heading.c_str(),
              style.c_str());
  return cell;
}

// Writes a bar with first, previous, numbered, next and last entries from the START, END, SEL and
// MAXPAGES values below the row's store node. Pages count from 0 and END is exclusive. Each entry
// submits its own element id, from which the chosen page can be told.
bool CXMLDialogVarsTransformer::BuildPageNavigation(const CDlgInVarRow& row, const CLunexString&,
                                                    CLunexString& output) {
  // The numbers can come only from the store, so any other context is refused.
  if (!row.context.empty() && row.context != "ST") return false;
  output.clear();
  MarkOutputAsData();
  CLunexString id = row.valueControlId;
  // The suffix has 8 characters: "LIST_CONTENT" becomes "LIST", and the entries are then called
  // "LIST_FIRST", "LIST_0" and so on.
  if (id.size() >= 8 && id.compare(id.size() - 8, 8, "_CONTENT") == 0) id.erase(id.size() - 8);
  const CLunexString node = m_sessionPath + "." + row.variable;
  // An absent number reads as 0.
  int start = CQNSStore::GetIntOr(node + ".START", 0);
  int end = CQNSStore::GetIntOr(node + ".END", 0);
  const int selected = CQNSStore::GetIntOr(node + ".SEL", 0);
  const int maxPages = CQNSStore::GetIntOr(node + ".MAXPAGES", 0);
  // One page or none needs no bar. This is a success with empty output, and it also covers a node
  // that does not exist, as its numbers read as 0.
  if (maxPages < 2) return true;
  // Keeps the numbered entries within the existing pages: START -2 becomes 0, and END 12 with 9
  // pages becomes 9. If START is not below END, no numbers are written.
  if (start < 0) start = 0;
  if (end > maxPages) end = maxPages;
  // Builds the whole click attribute. For bar "LIST" and element "LIST_3" the call is
  // MyQNSubmit('LIST', 'LIST_3');
  const auto click = [&id](const CLunexString& element) {
    return "onclicked=\"" + CLunexString().Format("MyQNSubmit('%s', '%s');", id.c_str(), element.c_str()) +
           "\"";
  };
  // Writes an image button as a cell with an image in it. The click passes the id of the cell, not
  // the "_IMAGE" id.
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
  // Left out on the first page, as the next button is left out on the last. The first and last
  // buttons are written on every page.
  if (selected > 0) button("_PREVIOUS", "IDC_TOOLTIP_PREVIOUS_PAGE", "/QNImage/nav_previous.gif");
  for (int page = start; page < end; ++page) {
    const CLunexString pageId = id + "_" + CLunexString(std::to_string(page));
    // The id keeps the page number counted from 0 while the text counts from 1: page 3 has an id
    // ending in "_3" and shows "4". The cast makes the argument match %ld.
    output += CLunexString().Format(
        "\t\t<TD id=\"%s\" text=\"%ld\" style=\"%s\" %s/>\r\n", pageId.c_str(), static_cast<long>(page) + 1,
        page == selected ? "TAB_STYLE_RPN_SELECTED" : "TAB_STYLE_RPN_NORMAL", click(pageId).c_str());
  }
  if (selected < maxPages - 1) button("_NEXT", "IDC_TOOLTIP_NEXT_PAGE", "/QNImage/nav_next.gif");
  button("_LAST", "IDC_TOOLTIP_LAST_PAGE", "/QNImage/nav_last.gif");
  output += "\t</TR>\r\n";
  return true;
}

// Shows a single record turned on its side: each column of the description becomes a row with its
// heading and one value cell. The record is a store item for "table_transposed" and otherwise the
// first row of the statement in row.variable.
bool CXMLDialogVarsTransformer::BuildTransposedTable(const CDlgInVarRow& row, const CLunexString& key,
                                                     CLunexString& output) {
  // Required for both sources, so a store record also fails without a database server.
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return false;
  CStatementVariableMap inputs = m_variables;
  // The first non-empty one of description id, variable and context is used as it stands; a "$"
  // path is not looked up here.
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
  // Only this first row is read, since the loop below goes over columns and does not move the set.
  records.GoTop();
  // For a query the record points at the local set, which lives until the method returns.
  const CDialogTableRecord record =
      fromStore ? CDialogTableRecord(JoinStorePath(m_sessionPath, row.context, row.variable))
                : CDialogTableRecord(records);
  const CLunexString tableId = TableIdOfKey(key);
  output.clear();
  output.reserve(kDialogTransposedReservation);
  int number = 0;
  for (const CTableColumn& column : columns) {
    // The row id uses the column's value name, such as "T_NAME", while the cells below use the
    // running number.
    output += CLunexString().Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), column.value.c_str());
    // The running number stands for the row here, as each column fills one row. The column's
    // visibility is not evaluated in this table.
    output += HeadingCell(tableId, number, column, true);
    CLunexString text;
    // Without a current row the record set must not be read; the text then stays empty and the
    // column is still shown.
    if (fromStore || !records.IsEof()) (void)record.Get(column.value, text);  // none: empty
    // Always escaped and always given the blank for an empty text, whatever the control type.
    text = DialogFormatCell(column, text, true, true);
    const CLunexString style = ResolveTableReference(column.colStyle, m_sessionPath, m_guiLanguage, false);
    const CLunexString width = TableWidthAttribute(column.width);
    // The control type is compared as written in the description, without resolving references.
    // Types other than image and edit become text cells.
    if (CatalogEqualsNoCase(column.controlType, "image")) {
      // The value cell has the fixed column number 1, so the cells differ only in the row number.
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

// ---- Z-tables ----

namespace {

// The control type an object-table cell is written with: "image", "edit" and "checkbox" as they
// are, every other type ("xml" and "combobox" too) as a text cell.
CLunexString ObjectTableCellType(const CLunexString& controlType) {
  // The empty result leads AppendCell to its text branch, so an object table does not reach the
  // branch that inserts xml markup.
  return CatalogEqualsNoCase(controlType, "image") || CatalogEqualsNoCase(controlType, "edit") ||
                 CatalogEqualsNoCase(controlType, "checkbox")
             ? controlType
             : CLunexString();
}

// The table parameter a filter column sets: its value without the table prefix ("T.KIND" ->
// "KIND"); a value without a dot is the parameter name itself.
CLunexString ZTableFilterParameter(const CTableColumn& column) {
  // Without a dot, find returns npos and adding 1 wraps to 0, so the whole value is kept. Only the
  // first dot counts: "T.A.B" gives "A.B".
  return column.value.substr(column.value.find('.') + 1);
}

// The Z-table of a "ztable" row and the store key it is kept under (PROG_VAR with PROG_CONTEXT
// "ST", else PROG_CONTEXT); made is set when the table was made here. Null when there is none.
CQNZTable* DialogZTableOfRow(const CDlgInVarRow& row, const CLunexString& sessionPath, CLunexString& storeKey,
                             bool& made) {
  made = false;
  // This decides both the store key and what happens when no Z-table is found: convert a
  // container, or make a new table.
  const bool fromStore = row.context == "ST";
  storeKey = fromStore ? row.variable : row.context;
  CLunexString path;
  (void)CQNSStore::BuildPath(sessionPath, "", storeKey, path);  // always true
  IQNObject* object = nullptr;
  const bool found = CQNSStore::GetObject(path, object) && object != nullptr;
  // A table kept from an earlier call is returned unchanged, and made stays false.
  if (auto* table = found ? dynamic_cast<CQNZTable*>(object) : nullptr) return table;
  CQNZTable* table = nullptr;
  if (fromStore) {
    // A plain container there becomes a Z-table over its values.
    auto* container = found ? dynamic_cast<CQNContainer*>(object) : nullptr;
    // With the store as source there must already be a container to convert; an absent or
    // different object gives no table.
    if (container == nullptr) return nullptr;
    table = new CQNZTable(*container);
  } else {
    // An object of another type under this key is not replaced.
    if (found) return nullptr;
    CDataServer* dataServer = DialogDataServer();
    // The row's format names the container that serves as a pattern. Without a data server, a name
    // or such a container, the table starts empty.
    CQNContainer* prototype =
        dataServer != nullptr && !row.format.empty() ? dataServer->GetContainer(row.format) : nullptr;
    table = prototype != nullptr ? new CQNZTable(*prototype) : new CQNZTable();
    (void)table->SetValueText("SQLID", row.variable, nullptr);  // a container takes every name
  }
  // Once stored, the table belongs to the store and the caller only borrows the pointer. If
  // storing fails, it is still owned here and must be deleted.
  if (!CQNSStore::SetObject(path, table, false)) {
    delete table;
    return nullptr;
  }
  // Set only after the store has accepted the table, so the caller can rely on it to run the first
  // query.
  made = true;
  return table;
}

}  // namespace

// Finds or makes the Z-table, queries it, reads the description and then writes the heading row,
// the filter row if a column has a filter, and one row per record. The table stays in the store
// between calls, so its data and parameters can be used again.
bool CXMLDialogVarsTransformer::BuildZTable(const CDlgInVarRow& row, const CLunexString& key,
                                            CLunexString& output) {
  output.clear();
  output.reserve(kDialogObjectTableReservation);
  CLunexString storeKey;
  bool made = false;
  CQNZTable* table = DialogZTableOfRow(row, m_sessionPath, storeKey, made);
  if (table == nullptr) return false;
  // The context receives the addresses of the members, so it is used only within this call.
  CContextInfo context;
  context.SetSession(&m_sessionPath);
  context.SetParameters(&m_variables);
  // A failed query leaves no rows; the table still shows its description.
  (void)table->Query(&context, made || !table->IsCurrent(true));
  // A kept table still stands where the last run left it, which is its end after a complete
  // output. Without this step the row loop could write nothing.
  table->GoTop();

  CStatementVariableMap inputs = m_variables;
  // A missing "$" path is only reported; the description runs with an empty id.
  (void)GetTableDescriptionId(row, inputs);
  CDBRecSet descriptions;
  if (SelectTableDescription(inputs, m_sessionPath, descriptions) <= 0) return false;
  std::vector<CTableColumn> columns;
  // Hidden columns are dropped before numbering, so the cells count without gaps here, unlike in
  // AppendRecordCells, where a hidden column keeps its number.
  for (CTableColumn& column : ReadTableColumns(descriptions, kMaxDialogTableColumns, inputs["table_id"])) {
    if (ResolveTableReference(column.visible, m_sessionPath, m_guiLanguage, false) != "false")
      columns.push_back(std::move(column));
  }
  const CLunexString tableId = TableIdOfKey(key);
  // Must follow the removal of hidden columns, because the resolved texts are later read with the
  // same index as the columns.
  const CResolvedColumnTexts resolved = ResolveColumnTexts(columns);
  MarkOutputAsData();

  output += CLunexString().Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), "COLDESC");
  bool anyFilter = false;
  for (size_t number = 0; number < columns.size(); ++number) {
    const CTableColumn& column = columns[number];
    CLunexString heading = ResolveTableTextPieces(column.header, m_sessionPath, true, false, m_guiLanguage);
    EscapeGuiText(kGuiTextEscapeXml, heading);
    // The filter attribute is switched off, as these tables offer filters in a row of their own.
    output += HeadingCellWithText(tableId, static_cast<int>(number), column, heading, false);
    // The rest of the loop concerns filter columns only. Their parameters must exist before
    // AppendZTableFilterRow asks the table for the value lists.
    if (column.filterValue.empty()) continue;
    anyFilter = true;
    // A parameter that cannot be added shows no filter box.
    (void)table->AddParameter(ZTableFilterParameter(column), "");
  }
  output += "\t\t</TR>\r\n";
  if (anyFilter) AppendZTableFilterRow(tableId, storeKey, *table, columns, output);

  int rowNumber = 0;
  for (; !table->IsEof(); table->MoveNext(), ++rowNumber) {
    CLunexString rowIndex;
    CLunexString userData;
    // The field is checked first, as the query need not return a "row_index". The opening tag then
    // gets no key, while BuildTable would pass the row number.
    const bool hasIndex =
        table->GetFieldNr("row_index") >= 0 && table->GetVal(CLunexString("row_index"), rowIndex);
    const bool hasUserData = !row.unitControlId.empty() && table->GetFieldNr(row.unitControlId) >= 0 &&
                             table->GetVal(row.unitControlId, userData);
    output += TableRowOpening(tableId, rowNumber, hasIndex ? &rowIndex : nullptr,
                              hasUserData ? &userData : nullptr);
    // Cell ids use the row number even when the record has a "row_index".
    const CLunexString rowKey(std::to_string(rowNumber));
    for (size_t number = 0; number < columns.size(); ++number) {
      const CTableColumn& column = columns[number];
      const CLunexString& controlType = resolved.controlTypes[number];
      const CLunexString text = DialogFormatCell(column, table->GetValueText(column.value, nullptr, &context),
                                                 true, controlType.empty());
      const CLunexString& style = resolved.styles[number];
      // Handled before AppendCell, which has no button form and would receive the type as plain
      // text.
      if (CatalogEqualsNoCase(controlType, "button")) {
        CLunexString id;
        id.Format("BUTTON_%s_%d_%d", tableId.c_str(), rowNumber, column.colIndex);
        // An empty value, or one that is just the blank, would give a button without a caption, so
        // the column's value text is shown in its place.
        const CLunexString caption =
            text.empty() || text == "&amp;nbsp;" ? DialogFormatCell(column, column.value, true, false) : text;
        output += CLunexString().Format(TdOpenTemplate().c_str(), tableId.c_str(), static_cast<int>(number),
                                        1, style.c_str());
        output +=
            CLunexString().Format("\t\t\t<button id=\"%s\" name=\"%s\" text=\"%s\" disabled=\"false\" %s/>\n",
                                  id.c_str(), id.c_str(), caption.c_str(), column.handler.c_str());
        output += TdCloseTemplate();
        continue;
      }
      // The type is reduced to the forms allowed for object tables. The edit id is left empty, so
      // a field is named by table, row number and column index.
      AppendCell(tableId, CCellPlace{rowNumber, static_cast<int>(number), rowKey, CLunexString()}, column,
                 ObjectTableCellType(controlType), text, style, output);
    }
    output += "\t</TR>\r\n";
  }
  return true;
}

// Writes one cell for every column, filtered or not, so that the boxes stand under their headings.
// Expects the visible columns and the store key from BuildZTable, after the parameters have been
// added.
void CXMLDialogVarsTransformer::AppendZTableFilterRow(const CLunexString& tableId,
                                                      const CLunexString& storeKey, CQNZTable& table,
                                                      const std::vector<CTableColumn>& columns,
                                                      CLunexString& output) const {
  std::map<CLunexString, CLunexString> itemLists;
  (void)table.GetParameterValueLists(itemLists);  // false without parameters: no boxes
  output += CLunexString().Format("\t\t<TR id=\"%s_%s\" >\r\n", tableId.c_str(), "FILTER");
  // Starts with a space so that the results can be appended directly one after another.
  const auto attribute = [](const char* name, const CLunexString& value) {
    return CLunexString(" ") + name + "=\"" + value + "\"";
  };
  for (const CTableColumn& column : columns) {
    if (column.filterValue.empty()) {
      output += "\t\t\t<td text=\"&nbsp;\"/>\n";
      continue;
    }
    // The same derivation as when the parameter was added, so the name matches the key in the
    // value lists.
    const CLunexString parameter = ZTableFilterParameter(column);
    const auto items = itemLists.find(parameter);
    // No list exists for a parameter the table did not accept. An empty cell keeps the following
    // columns in place.
    if (items == itemLists.end()) {
      output += "\t\t\t<td/>\n";
      continue;
    }
    // The id is quoted like every other attribute, so the row stays well-formed.
    output += "\t\t\t<td><combobox id=\"*." + storeKey + ".__PARAM__." + parameter + "\"";
    output += attribute("items", "=|" + items->second);
    // Reads the current choice from the same "__PARAM__" name that the box carries in its id, so
    // the row shows the filter in force.
    output += attribute("selected", table.GetValueText("__PARAM__." + parameter, nullptr, nullptr));
    output +=
        attribute("style", ResolveTableReference(column.headerStyle, m_sessionPath, m_guiLanguage, false));
    output += attribute("onchanged", "onTableFilter(this,'" + parameter + "')");
    output += "/></td>\n";
  }
  output += "\t\t</TR>\r\n";
}

// ---- Attribute tables ----

bool CXMLDialogVarsTransformer::BuildAttributeTable(const CDlgInVarRow& row, const CLunexString& key,
                                                    CLunexString& output) {
  // The rows come from an object's attributes: the names are collected with fixed numbers first,
  // then each value is written as one row, or as one row per element if it is a range.
  output.clear();
  output.reserve(kDialogObjectTableReservation);
  const CLunexString tableId = TableIdOfKey(key);
  CStatementVariableMap inputs = m_variables;
  // The description id also names the precondition set below. The fallback to the variable applies
  // only to the description.
  inputs["table_id"] = row.descriptionId.empty() ? row.variable : row.descriptionId;
  CDBRecSet descriptions;
  if (SelectTableDescription(inputs, m_sessionPath, descriptions) <= 0) return false;
  const std::vector<CTableColumn> columns =
      ReadTableColumns(descriptions, kMaxDialogTableColumns, inputs["table_id"]);

  IQNObject* object = nullptr;
  if (row.context == "ST") {
    CLunexString path;
    (void)CQNSStore::BuildPath(m_sessionPath, "", row.variable, path);  // always true
    // Resets the pointer, so a failed read is treated like an absent object in the check below.
    if (!CQNSStore::GetObject(path, object)) object = nullptr;
  } else if (CDataServer* dataServer = DialogDataServer()) {
    object = dataServer->GetContainer(row.variable);
  }
  if (object == nullptr) return false;
  MarkOutputAsData();
  // All columns are written, because AppendAttributeRow does not hide any either and the numbers
  // must agree.
  AppendColumnDescriptionRow(tableId, columns, true, output);

  // The attribute names with their row numbers: the precondition set's names that pass (left
  // out names keep their number), else every value but "ID" in name order.
  std::vector<std::pair<CLunexString, int>> names;
  CQNConfPreCondition precondition(m_sessionPath);
  // The set is used only if it is named, loads and has entries. In every other case the values of
  // the object itself are listed.
  if (!row.descriptionId.empty() && precondition.Load(row.descriptionId) > 0 &&
      !precondition.GetAttributeEntries().empty()) {
    CContextInfo context;
    context.SetSession(&m_sessionPath);
    context.SetParameters(&m_variables);
    // Makes the object known to the conditions under the name OBJECT; it has to be set before the
    // first CheckEntry.
    context.ObjectRef("OBJECT") = object;
    int position = 0;
    for (const auto& [name, entry] : precondition.GetAttributeEntries()) {
      // An attribute must pass its condition and also have a value in the object. With entries A,
      // B, C and B failing, A gets 0 and C gets 2.
      if (precondition.CheckEntry(*entry, object, &context) && object->HasValue(name))
        names.emplace_back(name, position);
      ++position;
    }
  } else if (auto* container = dynamic_cast<CQNContainer*>(object)) {
    // An object that is not a container has no entries to list, so the table then consists of the
    // heading row alone.
    int position = 0;
    for (const auto& entry : container->GetEntries()) {
      // The number advances only for names taken, so leaving out "ID" makes no gap here.
      if (entry.first != "ID") names.emplace_back(entry.first, position++);
    }
  }

  // Resolved once for all rows, as the texts do not depend on the attribute.
  const CResolvedColumnTexts resolved = ResolveColumnTexts(columns);
  int written = 0;
  for (const auto& [name, number] : names) {
    CVariant value;
    // A name whose value cannot be read gets no row, and its number remains unused.
    if (!object->GetValue(name, value, nullptr)) continue;
    auto* range = dynamic_cast<CQNRange*>(value.GetObject());
    // An empty range gives no row at all, not even one with the attribute's name.
    const int rowCount = range != nullptr ? range->GetSize() : 1;
    for (int entry = 0; entry < rowCount; ++entry) {
      const CVariant& shown = range != nullptr ? *range->GetElement(entry) : value;
      // All elements of a range share the attribute's number, and only the first is marked to show
      // the name. The shading counts written rows instead: a single value followed by a range of
      // two gives rows 0, 1, 2, of which row 1 is alternate.
      AppendAttributeRow(tableId, row, name, number, entry == 0, range != nullptr, shown, written++ % 2 == 1,
                         columns, resolved, output);
    }
  }
  return true;
}

// Returns three lists parallel to the columns, so index i in each belongs to columns[i]. Callers
// must not add, drop or reorder columns afterwards.
CXMLDialogVarsTransformer::CResolvedColumnTexts CXMLDialogVarsTransformer::ResolveColumnTexts(
    const std::vector<CTableColumn>& columns) const {
  CResolvedColumnTexts resolved;
  for (const CTableColumn& column : columns) {
    resolved.controlTypes.push_back(
        ResolveTableReference(column.controlType, m_sessionPath, m_guiLanguage, false));
    resolved.styles.push_back(ResolveTableReference(column.colStyle, m_sessionPath, m_guiLanguage, false));
    // An empty entry is stored for a column without alternate style; leaving it out would shift
    // the entries of later columns.
    resolved.alternateStyles.push_back(
        column.alternateColStyle.empty()
            ? CLunexString()
            : ResolveTableReference(column.alternateColStyle, m_sessionPath, m_guiLanguage, false));
  }
  return resolved;
}

// Writes one attribute or one element of a range. The column's value selects the content: the
// name, its ident, a text asked of an object value, or the formatted plain value. A column
// matching none of these stays empty.
void CXMLDialogVarsTransformer::AppendAttributeRow(const CLunexString& tableId, const CDlgInVarRow& row,
                                                   const CLunexString& name, int rowNumber, bool firstRow,
                                                   bool rangeRow, const CVariant& value, bool alternate,
                                                   const std::vector<CTableColumn>& columns,
                                                   const CResolvedColumnTexts& resolved,
                                                   CLunexString& output) const {
  const CLunexString rowKey(std::to_string(rowNumber));
  output += CLunexString().Format("\t\t<TR id=\"%s_%d\" >\r\n", tableId.c_str(), rowNumber);
  // Attribute tables have no hidden columns.
  int counter = 0;
  for (const CTableColumn& column : columns) {
    const int number = counter++;
    const CLunexString& controlType = resolved.controlTypes[static_cast<size_t>(number)];
    CLunexString text;
    if (column.value == "ATTRIBUTE") {
      IQNHostServices* app = GetHostServices();
      // Only the first row of a range shows the name. Without host services the untranslated name
      // is used.
      if (firstRow) text = app != nullptr ? app->TranslateUnitText(name, false) : name;
    } else if (column.value == "ATTRIBUTE.IDENT") {
      CDataServer* dataServer = DialogDataServer();
      // Stays empty without a data server, and on the further rows of a range.
      if (firstRow && dataServer != nullptr) text = dataServer->GetAttributeIdent(name);
    } else if (IQNObject* valueObject = value.GetObject()) {
      // An object answers for every remaining column name itself, including those starting with
      // "VALUE" or "RAW", since this test comes before theirs.
      text = valueObject->GetValueText(column.value, &CFormatStd::Instance(), nullptr);
    } else if (column.value.rfind("VALUE", 0) == 0 || column.value.rfind("RAW", 0) == 0) {
      // The test above compares prefixes, so "VALUE.MAX" is shown like "VALUE". Escaping follows
      // the formatting, so characters added by the format are covered too.
      text = value.Format(column.format.c_str());
      EscapeGuiText(kGuiTextEscapeXml, text);
    }
    // Set after the escaping, as the blank is already in its final form. Only text cells get it;
    // an edit field stays empty.
    if (text.empty() && controlType.empty()) text = "&amp;nbsp;";
    // The column itself is asked whether it has an alternate style, and the usual style is kept on
    // shaded rows if not.
    const CLunexString& style = alternate && !column.alternateColStyle.empty()
                                    ? resolved.alternateStyles[static_cast<size_t>(number)]
                                    : resolved.styles[static_cast<size_t>(number)];
    // A single value's edit field writes back through the store path of the attribute.
    const CLunexString editId =
        rangeRow ? CLunexString() : "*." + row.variable + "." + name + "." + column.value;
    AppendCell(tableId, CCellPlace{rowNumber, number, rowKey, editId}, column,
               ObjectTableCellType(controlType), text, style, output);
  }
  output += "\t</TR>\r\n";
}
