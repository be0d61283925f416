// MechanicsTableBuilder.cpp - the rows of the mechanics pages' data tables.
//
// Every text taken from a row of the store array is data: the user typed some of it. Each such
// text is escaped as GUI text exactly once before it goes into an attribute of the markup; the
// column descriptions' widths and handlers are catalogue markup and go in as they are.
#include "mechanics/tables/MechanicsTableBuilder.h"

#include <string>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSWebValueStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/BigStringBuffers.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/web/GuiText.h"
#include "foundation/web/WebUtils.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/page/TableSupport.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/TechvalueStore.h"
#include "script/builtins/IQNBuiltinHost.h"

namespace {

// The markup of a table rarely exceeds this; the buffer grows beyond it when it must.
constexpr size_t kInitialTableBuffer = 0x40000;

void Append(CBigLunexStringBuffer& buffer, const CLunexString& text) { buffer.GetString() += text; }

// Takes a copy, so the caller's text stays raw and can still be compared, searched or resolved as
// a store reference. Escaping therefore comes last, after Resolved and after tests on the content.
CLunexString Escaped(CLunexString text) {
  EscapeGuiText(kGuiTextEscapeXml, text);
  return text;
}

// Matches the part anywhere in the text, so line ids may carry a prefix or suffix around the kind
// they are sorted by.
bool ContainsText(const CLunexString& text, const char* part) { return text.Find(part) >= 0; }

bool EndsWith(const CLunexString& text, const char* end) {
  // The length is tested first because the subtraction is unsigned: for a text shorter than the
  // tail it would wrap to a huge position.
  const std::string tail(end);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A final ".UNITS" read as ".UNIT": a unit column shows the current unit.
CLunexString UnitField(const CLunexString& field) {
  // Only the last letter is cut: "ATTRIBUTE.UNITS" becomes "ATTRIBUTE.UNIT", while
  // "ATTRIBUTE.VALUE" is returned as it is.
  return EndsWith(field, ".UNITS") ? CLunexString(field.substr(0, field.size() - 1)) : field;
}

// The running application's database server, else the process's.
CDBServer* TableDatabaseServer() {
  // Two cases lead to the process's server: no host is running, or the host has no database
  // server. SelectDatabaseRows tests the result for null before using it.
  if (IQNBuiltinHost* host = QNB::GetBuiltinHost()) {
    if (CDBServer* server = host->GetDatabaseServer()) return server;
  }
  return GetApplicationDBServer();
}

// A field "VALUE", "UNIT" or "UNITS" of a technical value in the store: its number in its own
// unit, that unit, or its selectable units ("id=label" joined by "|"). False for anything else.
bool GetTechvalueFieldText(const CLunexString& path, CLunexString& text) {
  // The last dot separates the field from the technical value's own path. For a path ending in
  // "ATTRIBUTE.UNIT" the value is looked up at the path ending in "ATTRIBUTE" and the part is
  // "UNIT".
  const int dot = path.ReverseFind('.');
  if (dot < 0) return false;
  const CLunexString part = path.Mid(dot + 1);
  if (part != "VALUE" && part != "UNIT" && part != "UNITS") return false;
  CQNTechvalue techvalue;
  // A node that holds no technical value gives false here, which lets RowText go on to read an
  // ordinary text stored under a field that merely happens to be named "VALUE" or "UNIT".
  if (!GetTechvalueAt(path.Left(dot), techvalue)) return false;
  if (part == "VALUE") {
    // All the digits a double holds: the row formats the number with its unit's format.
    text = CVariant(techvalue.GetValue(techvalue.GetUnit())).ToString(-17);
  } else if (part == "UNIT") {
    text = techvalue.GetUnit();
  } else {
    text = MakeTechvalueUnitList(techvalue);
  }
  return true;
}

// Builds the markup of one table: a header from the column descriptions, then one row per store
// array element or database record. BuildTable drives it, AppendRow picks a layout by the line id,
// and the cell methods return or append markup. What changes from row to row lives in a Table on
// BuildTable's stack, which is why the helpers can be const and take it as an argument.
class CMechanicsTableBuilder : public CXMLDialogVarsTransformer {
public:
  using CXMLDialogVarsTransformer::CXMLDialogVarsTransformer;
  ~CMechanicsTableBuilder() override = default;

protected:
  // Returns false when the table's description or its rows can't be read. Up to the description
  // the output is left empty; after that it already holds the header, so a table without rows
  // still shows its column titles.
  bool BuildTable(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output) override;

private:
  // The state of one call.
  struct Table {
    CLunexString name;
    std::vector<CTableColumn> columns;
    CLunexString node;  // the row's store node; empty for a database row
    // Borrowed from BuildTable's local record set and null for a store array. RowText, RowHas and
    // AppendGeneralCells choose their source by this pointer, so it must be set before the first
    // row is read.
    CDBRecSet* records = nullptr;
    // Counts the rows written, not the store index: with elements at indexes 0 and 2 the second
    // row has number 1.
    int number = 0;      // n
    // The row's "row_index" when the rows are keyed, otherwise the number as text. CellId builds
    // ids from this one, while several templates take the number, so the two parts of a keyed
    // row's markup may carry different numbers.
    CLunexString rowId;  // r
    // The line id. It selects the row's layout in AppendRow and is also what a click on the row's
    // picture submits.
    CLunexString id;
    CLunexString tooltip;
    // Replaces the column's handler, but just in the edit cells of AppendGeneralCells; the other
    // layouts keep the handlers of the columns.
    CLunexString itemHandler;
  };

  bool ReadDescription(const CLunexString& tableId, std::vector<CTableColumn>& columns) const;
  bool SelectDatabaseRows(const CDlgInVarRow& row, CDBRecSet& records) const;
  CLunexString RowText(const Table& table, const CLunexString& field) const;
  bool RowHas(const Table& table, const CLunexString& field) const;
  CLunexString Resolved(const CLunexString& text) const;
  CLunexString FormatCellText(const CLunexString& format, const CLunexString& text, bool raw,
                              bool blank) const;
  CLunexString CellId(const Table& table, int number) const;
  CLunexString ColumnText(const Table& table, size_t column) const;
  CLunexString NumberInUnit(const Table& table, const CLunexString& valueField,
                            const CLunexString& unit) const;
  CLunexString ItemsOf(const Table& table, const CLunexString& field) const;

  void AppendHeader(const Table& table, CBigLunexStringBuffer& buffer) const;
  void AppendRow(Table& table, CBigLunexStringBuffer& buffer) const;
  CLunexString FirstCell(const Table& table, const CLunexString& text0, const CLunexString& style) const;
  CLunexString EmptyPictureCell(const Table& table, const CLunexString& style) const;
  CLunexString DerivedCells(const Table& table, const CLunexString& style) const;
  CLunexString MovedPartsCell(const Table& table, const CLunexString& style) const;
  CLunexString ChoiceCells(const Table& table, const CLunexString& style) const;
  void AppendGeneralCells(const Table& table, CBigLunexStringBuffer& buffer) const;
  const CTableColumn& Column(const Table& table, size_t index) const;
};

const CTableColumn& CMechanicsTableBuilder::Column(const Table& table, size_t index) const {
  // The special layouts ask for columns 0, 2 and 3 by fixed position. A description with fewer
  // columns gets this empty one, which yields empty widths, handlers and styles instead of an
  // access past the vector's end. It is static because a reference to it is returned.
  static const CTableColumn kNone;
  return index < table.columns.size() ? table.columns[index] : kNone;
}

bool CMechanicsTableBuilder::ReadDescription(const CLunexString& tableId,
                                             std::vector<CTableColumn>& columns) const {
  CDBRecSet records;
  // A result of 0 counts as a failure too: without columns there is nothing to lay the rows out
  // by, and BuildTable gives up before it writes the header.
  if (SelectTableDescription(tableId, m_sessionPath, records) <= 0) return false;
  // Every description is kept: the rows grow with it.
  columns = ReadTableColumns(records, 0, tableId);
  return true;
}

// The SQL text under the dialog's variables runs only when the request did not set it and it
// is one reading statement; a stored statement runs with the variables.
bool CMechanicsTableBuilder::SelectDatabaseRows(const CDlgInVarRow& row, CDBRecSet& records) const {
  CDBServer* server = TableDatabaseServer();
  if (server == nullptr) return false;
  // For any context but "ST" the variable names a stored statement. It gets a copy of the dialog's
  // variables as its inputs, so running it can't change the originals.
  if (row.context != "ST") {
    CStatementVariableMap inputs(m_variables.begin(), m_variables.end());
    return server->SelectStatement(row.variable, records, m_sessionPath, inputs, false) > 0;
  }
  // The names that arrived with the request are looked up before the text is even read from the
  // store, so a refused text is logged by its variable name and not by its content.
  if (m_requestNames != nullptr && m_requestNames->count(row.variable) != 0) {
    QNLogTrace::GetInstance().GetStream()
        << "CMechanicsTableBuilder: the SQL text " << row.variable << " came with the request; not run\n";
    return false;
  }
  // A row without a statement reads nothing; the table stays empty.
  CLunexString statement = CQNSStore::GetStringOr(JoinStorePath(m_sessionPath, "", row.variable), "");
  statement.Trim();
  // Final semicolons are dropped together with the blanks between them, so that "SELECT A FROM T;
  // ;" ends as "SELECT A FROM T". A semicolon still left after this loop therefore lies inside the
  // text.
  while (EndsWith(statement, ";")) {
    statement.erase(statement.size() - 1);
    statement.Trim();
  }
  // Compared in upper case, so "select" passes as well. An empty text fails this test and ends in
  // the logged refusal below.
  CLunexString head = statement.Left(6);
  head.MakeUpper();
  // The search for a semicolon knows nothing of quoting: a statement with one inside a string
  // literal is refused as well, not just one followed by a second statement.
  if (head != "SELECT" || statement.Find(';') >= 0) {
    QNLogTrace::GetInstance().GetStream() << "CMechanicsTableBuilder: the SQL text " << row.variable
                                          << " is not one reading statement; not run\n";
    return false;
  }
  // Zero rows also give false, which BuildTable passes on as a failed table with the header as its
  // output.
  return server->Select(server->GetStandardDB(), statement, records, true, false) > 0;
}

// Tells a field that is absent from one that is present but empty, which RowText can't do as it
// returns an empty text for both. The choice of combo box items and the default texts depend on
// this difference.
bool CMechanicsTableBuilder::RowHas(const Table& table, const CLunexString& field) const {
  if (table.records != nullptr) {
    CLunexString value;
    return table.records->GetVal(field, value);
  }
  const CLunexString path = JoinStorePath(table.node, "", field);
  CLunexString text;
  // The parts of a technical value are derived on request and need not exist as nodes of their
  // own, so the second test asks whether they can be derived. The text itself is not needed here.
  return CQNSStore::Exists(path) || GetTechvalueFieldText(path, text);
}

// Returns the raw text: callers escape it or pass it through FormatCellText before it goes into
// the markup. Technical value parts come first, a plain stored text second.
CLunexString CMechanicsTableBuilder::RowText(const Table& table, const CLunexString& field) const {
  CLunexString text;
  if (table.records != nullptr) {
    // A database row has no node: its line fields are its columns of those names.
    // A column the row lacks shows as an empty field.
    (void)table.records->GetVal(field, text);
  } else {
    const CLunexString path = JoinStorePath(table.node, "", field);
    // A field the node lacks shows as empty.
    if (!GetTechvalueFieldText(path, text)) text = CQNSStore::GetStringOr(path, "");
  }
  return text;
}

CLunexString CMechanicsTableBuilder::Resolved(const CLunexString& text) const {
  return ResolveTableReference(text, m_sessionPath, m_guiLanguage, false);
}

// Callers put the result into attributes without a further Escaped. With blank set, an empty cell
// is meant to come out as the blank that the picture cells compare with.
CLunexString CMechanicsTableBuilder::FormatCellText(const CLunexString& format, const CLunexString& text,
                                                    bool raw, bool blank) const {
  return FormatTableCellText(format, text, raw, true, blank);
}

// Joins table name, row id and cell number: table "T", row id "7" and number 2 give "T_7_2".
// Edits, check boxes, pictures and combo boxes add their own ending to ids of this form.
CLunexString CMechanicsTableBuilder::CellId(const Table& table, int number) const {
  return CLunexString().Format("%s_%s_%d%s", table.name.c_str(), table.rowId.c_str(), number, "");
}

// Formats only, without converting: the number must already be in the given unit.
// GetTechvalueFieldText gives a "VALUE" in the value's own unit, so the callers pass the "UNIT"
// read from the same value.
CLunexString CMechanicsTableBuilder::NumberInUnit(const Table& table, const CLunexString& valueField,
                                                  const CLunexString& unit) const {
  const double value = CVariant(RowText(table, valueField)).ToDouble();
  return FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, value);
}

// The items of a combo box, a store reference resolved.
CLunexString CMechanicsTableBuilder::ItemsOf(const Table& table, const CLunexString& field) const {
  return Resolved(RowText(table, field));
}

// The text of column 0 for the rows laid out by line kind.
CLunexString CMechanicsTableBuilder::ColumnText(const Table& table, size_t column) const {
  const CTableColumn& description = Column(table, column);
  // Bit 2 of useAsDefault asks for the raw form of the text. Bit 1, the column's own value as a
  // default, is not applied here, so a field the row lacks stays empty in these layouts.
  return FormatCellText(description.format, RowText(table, description.value),
                        (description.useAsDefault & 2) != 0, true);
}

void CMechanicsTableBuilder::AppendHeader(const Table& table, CBigLunexStringBuffer& buffer) const {
  Append(buffer, "\t\t<TR id=\"" + table.name + "_COLDESC\" >\r\n");
  for (size_t c = 0; c < table.columns.size(); ++c) {
    const CTableColumn& column = table.columns[c];
    // The two attributes appear only for columns that name a filter or sort value; otherwise an
    // empty text fills the template's place, since the number of arguments has to match its
    // placeholders.
    const CLunexString filter =
        column.filterValue.IsEmpty() ? CLunexString() : CLunexString("filtrable=\"true\"");
    const CLunexString sort = column.sortValue.IsEmpty() ? CLunexString() : CLunexString("sortable=\"true\"");
    // Resolved first, escaped second. The other way round the reference would be escaped before it
    // is looked up, and the text it leads to would go into the markup unescaped.
    const CLunexString header = Escaped(Resolved(column.header));
    const CLunexString tooltip = Escaped(Resolved(column.headerTooltip));
    const CLunexString style = Resolved(column.headerStyle);
    const int number = static_cast<int>(c);
    // A separate form without the attribute is used for an empty tooltip, so no empty tooltip is
    // written. The same pair of forms returns in the cells of the rows.
    if (tooltip.IsEmpty()) {
      Append(buffer, CLunexString().Format(HeaderCellTemplate().c_str(), table.name.c_str(), number,
                                           filter.c_str(), sort.c_str(), header.c_str(), style.c_str()));
    } else {
      Append(buffer, CLunexString().Format(
                         "\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" tooltip=\"%s\" style=\"%s\"/>\r\n",
                         table.name.c_str(), number, filter.c_str(), sort.c_str(), header.c_str(),
                         tooltip.c_str(), style.c_str()));
    }
  }
  Append(buffer, "\t\t</TR>\r\n");
}

// The text must come ready from ColumnText and is not escaped again here, unlike the tooltip,
// which is still raw in the table. The id uses the row number: row 2 with the row id "7" gets
// "T_2_0" here and "T_7_1" for the picture cell beside it.
CLunexString CMechanicsTableBuilder::FirstCell(const Table& table, const CLunexString& text0,
                                               const CLunexString& style) const {
  const CLunexString tooltip = Escaped(table.tooltip);
  if (tooltip.IsEmpty()) {
    return CLunexString().Format("\t\t\t<TD id=\"%s_%i_0\" text=\"%s\" style=\"%s\" />\r\n",
                                 table.name.c_str(), table.number, text0.c_str(), style.c_str());
  }
  return CLunexString().Format("\t\t\t<TD id=\"%s_%i_0\" text=\"%s\" tooltip=\"%s\" style=\"%s\" />\r\n",
                               table.name.c_str(), table.number, text0.c_str(), tooltip.c_str(),
                               style.c_str());
}

// Keeps column 1 occupied in lines without an activity, so that the value cell that follows stays
// under its own column.
CLunexString CMechanicsTableBuilder::EmptyPictureCell(const Table& table, const CLunexString& style) const {
  const CLunexString id1 = CellId(table, 1);
  return CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" >\r\n", id1.c_str(), style.c_str()) +
         CLunexString().Format("\t\t\t<image id=\"%s_IMAGE\" image=\"%s\" />\r\n", id1.c_str(),
                               kLineEmptyPicture) +
         TdCloseTemplate();
}

// Returns the cells after the first: the activity picture, then either one wide text or a
// read-only number with its unit. The caller adds the first cell and closes the row.
CLunexString CMechanicsTableBuilder::DerivedCells(const Table& table, const CLunexString& style) const {
  const CLunexString id1 = CellId(table, 1);
  const CLunexString id2 = CellId(table, 2);
  CLunexString cells =
      CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" >\r\n", id1.c_str(), style.c_str());
  const CLunexString activity = RowText(table, "ACTIVITY");
  // Without an activity the cell gets the empty picture, which has no click handler and so submits
  // nothing.
  if (activity.IsEmpty() || activity == "&amp;nbsp;") {
    cells += CLunexString().Format("\t\t\t<image id=\"%s_IMAGE\" image=\"%s\" />\r\n", id1.c_str(),
                                   kLineEmptyPicture);
  } else {
    // A click submits the line id as the event.
    const int at = table.id.Find("MID_");
    const CLunexString pictureId = Escaped(at >= 0 ? CLunexString(table.id.Mid(at)) : id1 + "_IMAGE");
    const CLunexString tooltip = Escaped(RowText(table, "ACTIVITY_TOOLTIP"));
    if (tooltip.IsEmpty()) {
      cells +=
          CLunexString().Format("\t\t\t<image id=\"%s\" image=\"%s\" OnClicked=\"qnSubmit(this);\" />\r\n",
                                pictureId.c_str(), Escaped(activity).c_str());
    } else {
      cells += CLunexString().Format(
          "\t\t\t<image id=\"%s\" image=\"%s\" OnClicked=\"qnSubmit(this);\" tooltip=\"%s\" />\r\n",
          pictureId.c_str(), Escaped(activity).c_str(), tooltip.c_str());
    }
  }
  cells += TdCloseTemplate();
  // A simple derived line has a text and no unit, so its one cell spans the value and unit columns
  // and the number formatting below is skipped.
  if (ContainsText(table.id, "SIMPLE")) {
    cells += CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" text=\" %s\" colspan=\"2\" >\r\n",
                                   id2.c_str(), style.c_str(), Escaped(RowText(table, "VALUE")).c_str());
    return cells + TdCloseTemplate();
  }
  const CTableColumn& value = Column(table, 2);
  const CTableColumn& units = Column(table, 3);
  // The unit column's field usually names the whole list; UnitField turns it into the current
  // unit, which the number is formatted with and which is preselected in the combo box.
  const CLunexString unit = RowText(table, UnitField(units.value));
  const CLunexString text = Escaped(NumberInUnit(table, "ATTRIBUTE.VALUE", unit));
  // The id takes the column's colIndex from its description, not its position in the vector. The
  // general rows build their edit ids in the same way, so a value keeps one id scheme across both
  // layouts.
  const CLunexString editId =
      CLunexString().Format("%s_%s_%d_EDIT", table.name.c_str(), table.rowId.c_str(), value.colIndex);
  cells += CLunexString().Format(
      "\t\t\t<TD id=\"%s\" style=\"%s\"> \t\t\t<edit id=\"%s\" text=\"%s\" style=\"%s\" %s %s "
      "readonly=\"true\" />\r\n \t\t\t</TD>\r\n",
      id2.c_str(), style.c_str(), editId.c_str(), text.c_str(), style.c_str(),
      TableWidthAttribute(value.width).c_str(), value.handler.c_str());
  const CLunexString id3 = CellId(table, units.colIndex);
  // Read with the field as described, so a field ending in ".UNITS" gives the selectable units
  // here. With no units to choose from, the unit is shown as plain text.
  const CLunexString items = Escaped(ItemsOf(table, units.value));
  if (items.IsEmpty()) {
    cells += CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" text=\"%s\" %s> \t\t\t</TD>\r\n",
                                   id3.c_str(), style.c_str(), Escaped(unit).c_str(), units.handler.c_str());
  } else {
    cells +=
        CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" text=\"\" > ", id3.c_str(), style.c_str()) +
        CLunexString().Format(ComboBoxTemplate().c_str(), id3.c_str(), id3.c_str(), Escaped(unit).c_str(),
                              style.c_str(), TableWidthAttribute(units.width).c_str(), units.handler.c_str(),
                              items.c_str()) +
        " \t\t\t</TD>\r\n";
  }
  return cells;
}

// The moved parts' combo box spans the value and unit columns and takes their markup from the
// unit column, whose field also names the fallback items.
CLunexString CMechanicsTableBuilder::MovedPartsCell(const Table& table, const CLunexString& style) const {
  const CTableColumn& units = Column(table, 3);
  const CLunexString id2 = CellId(table, 2);
  CLunexString cells = CLunexString().Format(
      "\t\t\t<TD id=\"%s\" colspan=\"2\" style=\"%s\" text=\"\" >\r\n\t\t\t", id2.c_str(), style.c_str());
  const CLunexString selected = Escaped(RowText(table, "VALUE"));
  // Items stored with the row win over those the unit column's field names. RowHas decides, not
  // the content: a row whose COMBOBOX_ITEMS is present but empty gets no fallback and shows the
  // selected value as text.
  const CLunexString items = Escaped(RowHas(table, "COMBOBOX_ITEMS") ? ItemsOf(table, "COMBOBOX_ITEMS")
                                                                     : ItemsOf(table, units.value));
  const CLunexString tooltip = Escaped(table.tooltip);
  if (items.IsEmpty()) {
    cells += CLunexString().Format(TdTextTemplate().c_str(), table.name.c_str(), table.number, 2,
                                   selected.c_str(), style.c_str(), units.handler.c_str());
  } else if (tooltip.IsEmpty()) {
    cells += CLunexString().Format(ComboBoxTemplate().c_str(), id2.c_str(), id2.c_str(), selected.c_str(),
                                   style.c_str(), TableWidthAttribute(units.width).c_str(),
                                   units.handler.c_str(), items.c_str());
  } else {
    cells += CLunexString().Format(
        "<combobox id=\"%s_COBX\" name=\"%s_COBX\" tooltip=\"%s\" selected=\"%s\" style=\"%s\" %s %s "
        "items=\"%s\"/>",
        id2.c_str(), id2.c_str(), tooltip.c_str(), selected.c_str(), style.c_str(),
        TableWidthAttribute(units.width).c_str(), units.handler.c_str(), items.c_str());
  }
  return cells + TdCloseTemplate();
}

// The combo box takes the place of the label in column 0, so FirstCell is not used for these
// lines. The empty picture follows, and a number with its unit is added only when the row has an
// INPUT_QUANTITY.
CLunexString CMechanicsTableBuilder::ChoiceCells(const Table& table, const CLunexString& style) const {
  const CTableColumn& first = Column(table, 0);
  const CLunexString id2 = CellId(table, 2);
  const CLunexString tooltip = Escaped(table.tooltip);
  CLunexString cells =
      tooltip.IsEmpty()
          ? CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" >\r\n", id2.c_str(), style.c_str())
          : CLunexString().Format("\t\t\t<TD id=\"%s\" tooltip=\"%s\" style=\"%s\" >\r\n", id2.c_str(),
                                  tooltip.c_str(), style.c_str());
  const CLunexString selected = Escaped(RowText(table, "VALUE"));
  // Unlike the moved parts, the fallback comes from column 0, because that is the column this
  // combo box stands in.
  const CLunexString items = Escaped(RowHas(table, "COMBOBOX_ITEMS") ? ItemsOf(table, "COMBOBOX_ITEMS")
                                                                     : ItemsOf(table, first.value));
  // A description without a usable width gets a fixed one: 0 gives 220, while 180 is passed on
  // through TableWidthAttribute.
  const CLunexString width =
      first.width < 1 ? CLunexString("width=\"220\"") : TableWidthAttribute(first.width);
  // A new choice submits the page at once, which lets the controller rebuild the lines for it. The
  // column's own handler is used only when there are no items and the value is shown as text.
  const char* submit = kSubmitOnChange;
  if (items.IsEmpty()) {
    cells += CLunexString().Format(TdTextTemplate().c_str(), table.name.c_str(), table.number, 2,
                                   selected.c_str(), style.c_str(), first.handler.c_str());
  } else if (tooltip.IsEmpty()) {
    cells += CLunexString().Format(ComboBoxTemplate().c_str(), id2.c_str(), id2.c_str(), selected.c_str(),
                                   style.c_str(), width.c_str(), submit, items.c_str());
  } else {
    cells += CLunexString().Format(
        "<combobox id=\"%s_COBX\" tooltip=\"%s\" name=\"%s_COBX\" selected=\"%s\" style=\"%s\" %s %s "
        "items=\"%s\" />",
        id2.c_str(), tooltip.c_str(), id2.c_str(), selected.c_str(), style.c_str(), width.c_str(), submit,
        items.c_str());
  }
  cells += TdCloseTemplate();
  cells += EmptyPictureCell(table, style);
  // Tested by presence alone, the content of the field plays no part. A choice without a quantity
  // ends here with two cells.
  if (!RowHas(table, "INPUT_QUANTITY")) return cells;
  const CTableColumn& value = Column(table, 2);
  const CTableColumn& units = Column(table, 3);
  // This layout reads the technical value's fields by fixed names and takes only widths, handlers
  // and styles from columns 2 and 3.
  const CLunexString unit = RowText(table, "ATTRIBUTE.UNIT");
  const CLunexString text = Escaped(NumberInUnit(table, "ATTRIBUTE.VALUE", unit));
  const CLunexString editId =
      CLunexString().Format("%s_%s_%d_EDIT", table.name.c_str(), table.rowId.c_str(), value.colIndex);
  cells +=
      CLunexString().Format(TdOpenTemplate().c_str(), table.name.c_str(), table.number, 2, style.c_str());
  cells += CLunexString().Format(EditTemplate().c_str(), editId.c_str(), text.c_str(), value.colStyle.c_str(),
                                 TableWidthAttribute(value.width).c_str(), value.handler.c_str());
  cells += TdCloseTemplate();
  const CLunexString unitItems = Escaped(ItemsOf(table, "ATTRIBUTE.UNITS"));
  // The row's own style takes precedence over the column's. Resolving comes after the choice, so
  // either of them may be a store reference.
  CLunexString unitStyle = RowText(table, "style");
  if (unitStyle.IsEmpty()) unitStyle = units.colStyle;
  unitStyle = Resolved(unitStyle);
  const CLunexString id4 = CellId(table, 4);
  cells += CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" >\r\n", id4.c_str(), unitStyle.c_str());
  if (!unitItems.IsEmpty()) {
    cells += CLunexString().Format(
        ComboBoxTemplate().c_str(), id4.c_str(), id4.c_str(), Escaped(unit).c_str(), unitStyle.c_str(),
        TableWidthAttribute(units.width).c_str(), units.handler.c_str(), unitItems.c_str());
  } else {
    cells += CLunexString().Format(TdTextTemplate().c_str(), table.name.c_str(), table.number, 3,
                                   Escaped(unit).c_str(), unitStyle.c_str(), units.handler.c_str());
  }
  return cells + TdCloseTemplate();
}

// Lays out a row strictly by the column descriptions: first each cell's text is found and
// formatted, then its control type decides the markup. It closes the row itself, so AppendRow
// returns right after it.
void CMechanicsTableBuilder::AppendGeneralCells(const Table& table, CBigLunexStringBuffer& buffer) const {
  const CLunexString rowStyle = RowText(table, "style");
  for (size_t c = 0; c < table.columns.size(); ++c) {
    const CTableColumn& column = table.columns[c];
    const int number = static_cast<int>(c);
    // 1. The text.
    const CLunexString field = UnitField(column.value);
    CLunexString text;
    bool found = false;
    // A database row is asked for the column under its exact name, without the change from
    // ".UNITS" to ".UNIT" and without number formatting by unit.
    if (table.records != nullptr) {
      found = table.records->GetVal(column.value, text);
    } else if (RowHas(table, field)) {
      found = true;
      // The matching unit field is made by replacing the last five characters: "ATTRIBUTE.VALUE"
      // is cut to "ATTRIBUTE." and becomes "ATTRIBUTE.UNIT". The number is then shown with that
      // unit's format.
      text = EndsWith(field, ".VALUE")
                 ? NumberInUnit(table, field,
                                RowText(table, CLunexString(field.substr(0, field.size() - 5)) + "UNIT"))
                 : RowText(table, field);
    }
    // The two bits of useAsDefault are independent. With 1 a missing field shows the column's
    // value as a literal text, with 2 the text is formatted raw, with 3 both hold, and with 0 a
    // missing field stays empty. A field that is present but empty does not get the default.
    if (!found) text = (column.useAsDefault & 1) != 0 ? column.value : CLunexString();
    text = FormatCellText(column.format, text, (column.useAsDefault & 2) != 0, true);
    // 2. Style, width and handler.
    const CLunexString style = Resolved(rowStyle.IsEmpty() ? column.colStyle : rowStyle);
    const CLunexString width = TableWidthAttribute(column.width);
    const char* name = table.name.c_str();
    CLunexString type = column.controlType;
    type.MakeLower();
    if (type == "image" || type == "image2") {
      Append(buffer,
             width.IsEmpty()
                 ? CLunexString().Format(TdOpenTemplate().c_str(), name, table.number, number, style.c_str())
                 : CLunexString().Format(TdOpenWidthTemplate().c_str(), name, table.number, number,
                                         style.c_str(), width.c_str()));
      // The comparison is with the formatted text, so it must come after FormatCellText. A blank
      // cell gets the empty picture with the column's handler and an id made from the cell.
      if (text == "&amp;nbsp;") {
        Append(buffer, CLunexString().Format(ImageTemplate().c_str(), name, table.rowId.c_str(), number,
                                             kLineEmptyPicture, column.handler.c_str()));
      } else {
        // A real picture carries the line id instead of a cell id, because the click submits the
        // picture's id as the event. Here the whole id is used, whereas DerivedCells cuts it down
        // to the part from "MID_" on.
        const CLunexString id = Escaped(table.id);
        const CLunexString tooltip = Escaped(RowText(table, "ACTIVITY_TOOLTIP"));
        Append(
            buffer,
            tooltip.IsEmpty()
                ? CLunexString().Format("\t\t\t<image id=\"%s\" image=\"%s\" OnClicked=\"qnSubmit(this);\" "
                                        "style=\"MD_Image\"/>\r\n",
                                        id.c_str(), text.c_str())
                : CLunexString().Format(
                      "\t\t\t<image id=\"%s\" image=\"%s\" OnClicked=\"qnSubmit(this);\" tooltip=\"%s\" "
                      "style=\"MD_Image\"/>\r\n",
                      id.c_str(), text.c_str(), tooltip.c_str()));
      }
      Append(buffer, TdCloseTemplate());
    } else if (type == "edit") {
      const CLunexString editId =
          CLunexString().Format("%s_%s_%d_EDIT", name, table.rowId.c_str(), column.colIndex);
      Append(buffer,
             CLunexString().Format(TdOpenTemplate().c_str(), name, table.number, number, style.c_str()));
      // The item handler is catalogue markup the controller chose for its line.
      const CLunexString& handler = table.itemHandler.IsEmpty() ? column.handler : table.itemHandler;
      Append(buffer, CLunexString().Format(EditTemplate().c_str(), editId.c_str(), text.c_str(),
                                           column.colStyle.c_str(), width.c_str(), handler.c_str()));
      Append(buffer, TdCloseTemplate());
    } else if (type == "checkbox") {
      const CLunexString boxId =
          CLunexString().Format("%s_%s_%d_CHB", name, table.rowId.c_str(), column.colIndex);
      Append(buffer,
             CLunexString().Format(TdOpenTemplate().c_str(), name, table.number, number, style.c_str()));
      Append(buffer, CLunexString().Format(CheckBoxTemplate().c_str(), boxId.c_str(), boxId.c_str(),
                                           text.c_str(), column.handler.c_str()));
      Append(buffer, TdCloseTemplate());
    } else if (type == "combobox") {
      const CLunexString cellId = CellId(table, column.colIndex);
      Append(buffer, CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" text=\"%s\" %s>", cellId.c_str(),
                                           style.c_str(), "", ""));
      CLunexString items;
      // From the most to the least specific source: a list for the row, a list for this column's
      // field, then the field itself. A row with several combo boxes needs the second form, as the
      // first would fill all of them alike.
      if (RowHas(table, "COMBOBOX_ITEMS")) {
        items = ItemsOf(table, "COMBOBOX_ITEMS");
      } else if (RowHas(table, column.value + "_COMBOBOX_ITEMS")) {
        items = ItemsOf(table, column.value + "_COMBOBOX_ITEMS");
      } else {
        // The field goes in unshortened, while the text above came from UnitField. For
        // "ATTRIBUTE.UNITS" the items are thus all selectable units and the selected text is the
        // current one.
        items = ItemsOf(table, column.value);
      }
      items = Escaped(items);
      if (items.IsEmpty()) {
        Append(buffer, CLunexString().Format(TdTextTemplate().c_str(), name, table.number, number,
                                             text.c_str(), style.c_str(), column.handler.c_str()));
      } else {
        Append(buffer,
               CLunexString().Format(ComboBoxTemplate().c_str(), cellId.c_str(), cellId.c_str(), text.c_str(),
                                     style.c_str(), width.c_str(), column.handler.c_str(), items.c_str()));
      }
      Append(buffer, TdCloseTemplate());
    } else {
      // Any other control type, an empty one included, becomes a text cell. The row's tooltip is
      // repeated on each of these cells; in this layout the edits, check boxes and combo boxes do
      // not show it.
      const CLunexString tooltip = Escaped(table.tooltip);
      if (tooltip.IsEmpty()) {
        Append(buffer, width.IsEmpty()
                           ? CLunexString().Format(TdTextTemplate().c_str(), name, table.number, number,
                                                   text.c_str(), style.c_str(), column.handler.c_str())
                           : CLunexString().Format(TdTextWidthTemplate().c_str(), name, table.number, number,
                                                   text.c_str(), style.c_str(), width.c_str(),
                                                   column.handler.c_str()));
      } else {
        Append(buffer,
               width.IsEmpty()
                   ? CLunexString().Format(
                         "\t\t\t<TD id=\"%s_%d_%d\" text=\"%s\" tooltip=\"%s\" style=\"%s\" %s/>\r\n", name,
                         table.number, number, text.c_str(), tooltip.c_str(), style.c_str(),
                         column.handler.c_str())
                   : CLunexString().Format(
                         "\t\t\t<TD id=\"%s_%d_%d\" text=\"%s\" tooltip=\"%s\" style=\"%s\" %s %s/>\r\n",
                         name, table.number, number, text.c_str(), tooltip.c_str(), style.c_str(),
                         width.c_str(), column.handler.c_str()));
      }
    }
  }
  Append(buffer, "\t</TR>\r\n");
}

// Expects the opening row tag to be in the buffer already; each path through here appends the
// cells and the closing tag. The three texts of the table are read anew for each row, so nothing
// is carried over from the one before.
void CMechanicsTableBuilder::AppendRow(Table& table, CBigLunexStringBuffer& buffer) const {
  table.id = RowText(table, "ID");
  table.tooltip = RowText(table, "TOOLTIP");
  table.itemHandler = RowText(table, "ITEM_HANDLER");
  const CLunexString& id = table.id;
  // These exclusions and the chain of branches below belong together. An id excluded here without
  // a branch of its own ends in the last one and is drawn as a choice, so a new kind of line has
  // to be added in both places.
  const bool general = !id.IsEmpty() && !ContainsText(id, "EMPTY_LINE") && !ContainsText(id, "MID_TITLE") &&
                       !ContainsText(id, "SIMPLE_STRING_EDIT") && !ContainsText(id, "DERIVED") &&
                       id != "MID_MOVED_PARTS" && !ContainsText(id, "MID_CHOICE_");
  if (general) {
    AppendGeneralCells(table, buffer);
    return;
  }
  CLunexString style = RowText(table, "style");
  if (style.IsEmpty()) style = Column(table, 0).colStyle;
  style = Resolved(style);
  const char* name = table.name.c_str();
  const int columns = static_cast<int>(table.columns.size());
  CLunexString cells;
  // The order of the branches decides for ids that match more than one kind: "MID_CHOICE_DERIVED"
  // is drawn as a derived line because that test comes before the choices. A row without an id
  // becomes a blank line across all columns.
  if (id.IsEmpty() || ContainsText(id, "EMPTY_LINE")) {
    cells = CLunexString().Format(
        "\t\t\t<TD id=\"%s_%i_0\" colspan=\"%i\" text=\"&amp;nbsp;\" style=\"%s\" />\r\n\t\t</TR>\r\n", name,
        table.number, columns, style.c_str());
  } else if (ContainsText(id, "MID_TITLE")) {
    cells = CLunexString().Format(
        "\t\t\t<TD id=\"%s_%i_0\" colspan=\"%i\" text=\"%s\" style=\"%s\" />\r\n\t\t</TR>\r\n", name,
        table.number, columns, ColumnText(table, 0).c_str(), style.c_str());
  } else if (ContainsText(id, "SIMPLE_STRING_EDIT")) {
    const CTableColumn& value = Column(table, 2);
    const CLunexString id2 = CellId(table, 2);
    const CLunexString editId =
        CLunexString().Format("%s_%s_%d_EDIT", name, table.rowId.c_str(), value.colIndex);
    // The edit spans the value and unit columns as a string has no unit. Its text is read as
    // stored and not formatted as a number, unless the attribute is a technical value.
    cells = FirstCell(table, ColumnText(table, 0), style) + EmptyPictureCell(table, style) +
            CLunexString().Format("\t\t\t<TD id=\"%s\" style=\"%s\" colspan=\"2\" >\r\n", id2.c_str(),
                                  style.c_str()) +
            CLunexString().Format("\t\t\t<edit id=\"%s\" style=\"%s\" text=\"%s\" %s />\r\n", editId.c_str(),
                                  style.c_str(), Escaped(RowText(table, "ATTRIBUTE.VALUE")).c_str(),
                                  value.handler.c_str()) +
            TdCloseTemplate() + "\t\t</TR>\r\n";
  } else if (ContainsText(id, "DERIVED")) {
    cells = FirstCell(table, ColumnText(table, 0), style) + DerivedCells(table, style) + "\t\t</TR>\r\n";
  } else if (id == "MID_MOVED_PARTS") {
    cells = FirstCell(table, ColumnText(table, 0), style) + EmptyPictureCell(table, style) +
            MovedPartsCell(table, style) + "\t\t</TR>\r\n";
  } else {
    cells = ChoiceCells(table, style) + "\t\t</TR>\r\n";
  }
  Append(buffer, cells);
}

// Steps build on each other: description, header, then the rows from the store or the database.
// The types "ztable" and "attrtable" are left to methods that are not part of this class and use
// none of the line layouts here.
bool CMechanicsTableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                        CLunexString& output) {
  CLunexString type = row.usage;
  type.MakeLower();
  if (type == "ztable") return BuildZTable(row, key, output);
  if (type == "attrtable") return BuildAttributeTable(row, key, output);
  output.clear();
  CBigLunexStringBuffer buffer(kInitialTableBuffer);
  Table table;
  table.name = TableIdOfKey(key);
  std::map<CLunexString, CLunexString> inputs;
  if (!GetTableDescriptionId(row, inputs)) return false;
  if (!ReadDescription(inputs["table_id"], table.columns)) return false;
  AppendHeader(table, buffer);
  // The header is handed over before the rows are read, so that the early returns below leave it
  // in the output. The assignment at the end replaces it with the complete table.
  output = buffer.GetStringNoGrow();
  // Store references in the rows' texts name the current row through this alias.
  const CLunexString alias = JoinStorePath(m_sessionPath, "", "IT");
  if (type == "table") {
    CLunexString source;
    // Joining a path always succeeds.
    (void)CQNSStore::BuildPath(m_sessionPath, row.context, row.variable, source);
    // A missing array is a failure, while one that exists without elements passes through the loop
    // zero times and succeeds with the header alone.
    if (!CQNSStore::Exists(source)) return false;
    const int count = CQNSStore::GetCount(source);
    CLunexString firstKey;
    // An empty array has no first key; its count below is 0.
    (void)CQNSStore::GetKeyAt(source, 0, firstKey);
    // The first element decides for the whole array. In a keyed array each element therefore needs
    // its "row_index"; RowText gives an empty row id for one that lacks it.
    const bool keyed =
        !firstKey.IsEmpty() && CQNSStore::Exists(MakeIndexedKey(source, firstKey) + ".row_index");
    CLunexString lastText;
    // The next free index minus one is the last used one. With elements at 0, 2 and 3 it is 3,
    // although the count is also 3 and would suggest 2.
    const int lastIndex = CQNSStore::GetNextIndex(source, lastText) - 1;
    int index = 0;
    // The number and the index advance together, but only the index skips gaps. For elements at 0,
    // 2 and 3 the pairs are 0 and 0, 1 and 2, 2 and 3. The count limits the rows, the last index
    // limits the search.
    for (table.number = 0; table.number < count; ++table.number, ++index) {
      // Indexes may be missing; an array that also holds named children ends at its last index.
      while (index <= lastIndex && !CQNSStore::Exists(MakeIndexedKey(source, index))) ++index;
      // Reached when the count includes named children: with two indexed elements and one named
      // child the count is 3, and the third round finds no index left.
      if (index > lastIndex) break;
      // The node has to be set before the first RowText of the round, and the alias with it, since
      // both the row tag and the cells read through them.
      table.node = MakeIndexedKey(source, index);
      // The alias lies in the session node, which holds the table: setting it succeeds.
      (void)CQNSStore::SetAlias(table.node, alias, false);
      table.rowId = keyed ? RowText(table, "row_index") : CLunexString(std::to_string(table.number));
      const CLunexString userdata = Escaped(RowText(table, "userdata"));
      const CLunexString rowId = Escaped(table.rowId);
      if (keyed) {
        Append(buffer,
               userdata.IsEmpty()
                   ? CLunexString().Format(RowByKeyTemplate().c_str(), table.name.c_str(), rowId.c_str())
                   : CLunexString().Format(RowByKeyUserdataTemplate().c_str(), table.name.c_str(),
                                           rowId.c_str(), userdata.c_str()));
      } else {
        Append(buffer, userdata.IsEmpty()
                           ? CLunexString().Format(RowTemplate().c_str(), table.name.c_str(), table.number)
                           : CLunexString().Format(RowUserdataTemplate().c_str(), table.name.c_str(),
                                                   table.number, userdata.c_str()));
      }
      AppendRow(table, buffer);
    }
  } else {
    CDBRecSet records;
    // The record set lives only in this block. The table keeps a pointer to it, which is not used
    // once the loop has ended.
    if (!SelectDatabaseRows(row, records)) return false;
    table.records = &records;
    for (records.GoTop(); !records.IsEof(); records.MoveNext(), ++table.number) {
      CLunexString rowIndex;
      // Asked per record, unlike in the store branch, where the first element decides for all.
      const bool keyed = records.GetVal(CLunexString("row_index"), rowIndex);
      CLunexString userdata;
      // The row description's unitControlId names the column that holds the user data. Here the
      // column's presence counts, so an empty value still selects the template with user data; the
      // store branch goes by the text and drops an empty one.
      const bool hasUserdata = !row.unitControlId.IsEmpty() && records.GetVal(row.unitControlId, userdata);
      table.rowId = keyed ? rowIndex : CLunexString(std::to_string(table.number));
      const CLunexString rowId = Escaped(table.rowId);
      userdata = Escaped(userdata);
      if (keyed) {
        Append(buffer,
               hasUserdata
                   ? CLunexString().Format(RowByKeyUserdataTemplate().c_str(), table.name.c_str(),
                                           rowId.c_str(), userdata.c_str())
                   : CLunexString().Format(RowByKeyTemplate().c_str(), table.name.c_str(), rowId.c_str()));
      } else {
        Append(buffer, hasUserdata
                           ? CLunexString().Format(RowUserdataTemplate().c_str(), table.name.c_str(),
                                                   table.number, userdata.c_str())
                           : CLunexString().Format(RowTemplate().c_str(), table.name.c_str(), table.number));
      }
      AppendRow(table, buffer);
    }
  }
  output = buffer.GetStringNoGrow();
  return true;
}

}  // namespace

// Returns null for any dialog but the three mechanics pages, compared by their full names; a
// caller has to test for that. Otherwise the object is newly allocated and the caller must delete
// it.
CXMLDialogVarsTransformer* CreateMechanicsTableBuilder(const CLunexString& sessionPath,
                                                       std::map<CLunexString, CLunexString>& variables,
                                                       const CLunexString& dialogName,
                                                       bool markUnresolvedKeys) {
  if (dialogName != "IDD_MECHANICS" && dialogName != "IDD_MECHANICS_ROTARY_KNIFE" &&
      dialogName != "IDD_MECHANICS_ROLLER_FEED")
    return nullptr;
  return new CMechanicsTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
}
