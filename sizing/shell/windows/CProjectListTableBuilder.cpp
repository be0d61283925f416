// CProjectListTableBuilder.cpp - the header, rows and cells of the project list's tables.
#include "shell/windows/CProjectListTableBuilder.h"

#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/web/GuiText.h"
#include "host/page/TableSupport.h"
#include "shell/ShellLimits.h"

namespace {

// The XML of one table is collected in one buffer of this initial size.
constexpr size_t kProjectListReservation = 262144;

// Table usages and control types are both compared through this, so their case does not matter.
bool IsTableKind(const CLunexString& kind, const char* name) { return kind.CompareNoCase(name) == 0; }

// A row of the table: a store element or the current record of a result.
struct ProjectListRecord {
  // When set, it takes precedence and itemPath is ignored; when null, fields are read as children
  // of itemPath.
  CDBRecSet* records = nullptr;
  CLunexString itemPath;
  bool Get(const CLunexString& name, CLunexString& value) const {
    // The field number is checked first, so a column the result does not have reads as missing
    // without a GetVal call.
    if (records != nullptr) return records->GetFieldNr(name) >= 0 && records->GetVal(name, value);
    return CQNSStore::GetString(itemPath + "." + name, value);
  }
};

}  // namespace

CLunexString CProjectListTableBuilder::ImageTemplate() const {
  // The six placeholders are table name, row key, column number, image, handler and tooltip, in
  // the order in which BuildTable passes them.
  return "\t\t\t<image id=\"%s_%s_%d_IMAGE\" image=\"%s\" %s tooltip=\"%s\" style=\"MD_Image\"/>\r\n";
}

// Writes a header row from the column descriptions, then one row per store element or result
// record. Without a description it returns false with empty output; when the rows cannot be read
// it returns false with the header alone. A source that was read but has no rows still gives true.
bool CProjectListTableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                          CLunexString& output) {
  if (IsTableKind(row.usage, "ztable")) return BuildZTable(row, key, output);
  if (IsTableKind(row.usage, "attrtable")) return BuildAttributeTable(row, key, output);
  const bool storeKind = IsTableKind(row.usage, "table");
  output.clear();
  const CLunexString name = TableIdOfKey(key);
  // A row without a description of its own is described under its variable's name.
  const CLunexString descriptionId = row.descriptionId.empty() ? row.variable : row.descriptionId;
  CDBRecSet descriptions;
  if (SelectTableDescription(descriptionId, m_sessionPath, descriptions) <= 0) return false;
  const std::vector<CTableColumn> columns =
      ReadTableColumns(descriptions, kMaxProjectListColumns, descriptionId);
  const auto resolve = [this](const CLunexString& text) {
    return ResolveTableReference(text, m_sessionPath, m_guiLanguage, false);
  };

  CLunexString buffer;
  buffer.reserve(kProjectListReservation);
  buffer += "\t\t<TR id=\"" + name + "_COLDESC\" >\r\n";
  for (size_t number = 0; number < columns.size(); ++number) {
    const CTableColumn& column = columns[number];
    CLunexString caption = resolve(column.header);
    // Escaping follows resolving, so that markup characters brought in by the resolved text are
    // escaped too.
    EscapeGuiText(kGuiTextEscapeXml, caption);
    CLunexString tooltip = resolve(column.headerTooltip);
    EscapeGuiText(kGuiTextEscapeXml, tooltip);
    CLunexString style = resolve(column.headerStyle);
    EscapeGuiText(kGuiTextEscapeXml, style);
    const char* sortable = column.sortValue.empty() ? "" : "sortable=\"true\"";
    const char* filterable = column.filterValue.empty() ? "" : "filtrable=\"true\"";
    CLunexString cell;
    if (tooltip.empty()) {
      cell.Format("\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" style=\"%s\"/>\r\n", name.c_str(),
                  static_cast<int>(number), sortable, filterable, caption.c_str(), style.c_str());
    } else {
      cell.Format("\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" tooltip=\"%s\" style=\"%s\"/>\r\n",
                  name.c_str(), static_cast<int>(number), sortable, filterable, caption.c_str(),
                  tooltip.c_str(), style.c_str());
    }
    buffer += cell;
  }
  buffer += "\t\t</TR>\r\n";

  CDBRecSet records;
  std::vector<CLunexString> items;
  bool storeRowKeys = false;
  bool rowsRead = false;
  if (storeKind) {
    const CLunexString node = JoinStorePath(m_sessionPath, row.context, row.variable);
    rowsRead = CQNSStore::Exists(node);
    if (rowsRead) items = StoreTableItems(node);
    // The first item decides for the whole table: if it has no row_index, the rows are numbered
    // even where later items have one.
    storeRowKeys = !items.empty() && CQNSStore::Exists(items.front() + ".row_index");
  } else {
    // A statement that ran leaves its record set, also when it found no rows.
    (void)SelectTableRecords(row, m_sessionPath, m_variables, records);
    rowsRead = records.HasRecSet();
  }
  if (!rowsRead) {
    output = std::move(buffer);
    MarkOutputAsData();
    return false;
  }

  int rowNumber = 0;
  // Both sources share this writer, so the markup stays the same; the differences lie in how the
  // key, the user data and the cell values are found.
  const auto writeRow = [&](const ProjectListRecord& record) {
    CLunexString rowKey;
    CLunexString userData;
    const bool hasKey = (storeKind ? storeRowKeys : true) && record.Get("row_index", rowKey);
    const bool hasUserData = storeKind
                                 ? record.Get("userdata", userData)
                                 : !row.unitControlId.empty() && record.Get(row.unitControlId, userData);
    // The third row without a key gets "2". This key goes into the control ids below, while
    // TableRowOpening receives null and so can tell that the row had none.
    if (!hasKey) rowKey.Format("%d", rowNumber);
    buffer += TableRowOpening(name, rowNumber, hasKey ? &rowKey : nullptr, hasUserData ? &userData : nullptr);
    for (size_t number = 0; number < columns.size(); ++number) {
      const CTableColumn& column = columns[number];
      const int columnNumber = static_cast<int>(number);
      const bool useValue = (column.useAsDefault & kUseValueAsDefault) != 0;
      CLunexString value;
      if (storeKind) {
        // With the flag set, a store row shows the column's value as literal text without any
        // lookup. A result row first tries it as a field name and falls back to the literal only
        // when that fails.
        if (useValue) {
          value = column.value;
        } else {
          // A missing field shows as an empty cell.
          (void)record.Get(column.value, value);
        }
      } else if (!record.Get(column.value, value) && useValue) {
        value = column.value;
      }
      // Resolved again for every row, because a reference may point through "IT" at the current
      // element.
      const CLunexString controlType = resolve(column.controlType);
      const CLunexString text = FormatTableCellText(
          column.format, value, (column.useAsDefault & kUseNoTranslation) != 0, true, false);
      CLunexString style;
      // A style field in the record wins over the column's style, and whichever is chosen may
      // itself be a reference.
      if (!record.Get("style", style)) style = column.colStyle;
      style = resolve(style);
      const CLunexString width = TableWidthAttribute(column.width);
      CLunexString cell;
      // These four types put a control between an opening and a closing cell template; every other
      // type becomes a plain text cell.
      if (IsTableKind(controlType, "image") || IsTableKind(controlType, "edit") ||
          IsTableKind(controlType, "checkbox") || IsTableKind(controlType, "combobox")) {
        // The field names of the expander's store tables ("<table>_<row>_<column>_EDIT", "..._CHB"),
        // under which the page's submit writes a typed value back into the row.
        CLunexString id;
        const char* suffix = IsTableKind(controlType, "edit")       ? "_EDIT"
                             : IsTableKind(controlType, "checkbox") ? "_CHB"
                                                                    : "";
        // Table T, row key 7 and column 2 give "T_7_2_EDIT" for an edit field. The id carries the
        // row key, whereas the surrounding cell is given the running row number, so the two differ
        // when rows bring their own keys.
        id.Format("%s_%s_%d%s", name.c_str(), rowKey.c_str(), columnNumber, suffix);
        cell.Format(TdOpenTemplate().c_str(), name.c_str(), rowNumber, columnNumber, style.c_str());
        CLunexString control;
        if (IsTableKind(controlType, "image")) {
          // For an image the column's format doubles as the tooltip text, besides being passed to
          // FormatTableCellText above.
          CLunexString tooltip = TranslateTableText(column.format, m_guiLanguage);
          EscapeGuiText(kGuiTextEscapeXml, tooltip);
          control.Format(ImageTemplate().c_str(), name.c_str(), rowKey.c_str(), columnNumber, text.c_str(),
                         column.handler.c_str(), tooltip.c_str());
        } else if (IsTableKind(controlType, "edit")) {
          control.Format(EditTemplate().c_str(), id.c_str(), text.c_str(), style.c_str(), width.c_str(),
                         column.handler.c_str());
        } else if (IsTableKind(controlType, "checkbox")) {
          control.Format(CheckBoxTemplate().c_str(), id.c_str(), id.c_str(), text.c_str(),
                         column.handler.c_str());
        } else {
          CLunexString itemList;
          // COMBOBOX_ITEMS serves all combo boxes of the row. Only when it is missing is a list
          // for the single column read, such as STATUS_COMBOBOX_ITEMS for the value STATUS.
          if (!record.Get("COMBOBOX_ITEMS", itemList))
            // Without either field the combo box has no items.
            (void)record.Get(column.value + "_COMBOBOX_ITEMS", itemList);
          control.Format(ComboBoxTemplate().c_str(), id.c_str(), id.c_str(), text.c_str(), style.c_str(),
                         width.c_str(), column.handler.c_str(), resolve(itemList).c_str());
        }
        cell += control + TdCloseTemplate();
      } else if (column.width > 0) {
        cell.Format(TdTextWidthTemplate().c_str(), name.c_str(), rowNumber, columnNumber, text.c_str(),
                    style.c_str(), width.c_str(), column.handler.c_str());
      } else {
        cell.Format(TdTextTemplate().c_str(), name.c_str(), rowNumber, columnNumber, text.c_str(),
                    style.c_str(), column.handler.c_str());
      }
      buffer += cell;
    }
    buffer += "\t</TR>\r\n";
    // Counted after the row is written, so the numbers start at 0 and also advance for rows with a
    // key of their own.
    ++rowNumber;
  };
  if (storeKind) {
    for (const CLunexString& item : items) {
      // Store references of the row's texts address the current element as "IT".
      (void)CQNSStore::SetAlias(item, JoinStorePath(m_sessionPath, "", "IT"), !m_sessionPath.empty());
      writeRow(ProjectListRecord{nullptr, item});
    }
  } else {
    // The record only points at the result set, so its fields are those of the current position
    // and must be read before MoveNext.
    for (records.GoTop(); !records.IsEof(); records.MoveNext()) writeRow(ProjectListRecord{&records, {}});
  }
  output = std::move(buffer);
  MarkOutputAsData();
  return true;
}
