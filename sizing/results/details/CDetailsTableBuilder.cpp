// CDetailsTableBuilder.cpp - the header row and the three kinds of rows of the details lines.
#include "results/details/CDetailsTableBuilder.h"

#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/IRecSet.h"
#include "foundation/web/GuiText.h"
#include "host/page/TableSupport.h"
#include "results/ResultsLimits.h"

namespace {

// The markup of one page's lines is collected in one buffer of this initial size.
constexpr size_t kDetailsTableReservation = 65536;

bool IsDetailsTableKind(const CLunexString& kind, const char* name) { return kind.CompareNoCase(name) == 0; }

// The marker may stand anywhere in the ID, so numbered spacers such as "EMPTY_LINE_2" count too.
bool IsSpacerId(const CLunexString& id) { return id.empty() || id.find("EMPTY_LINE") != CLunexString::npos; }

}  // namespace

bool IsDetailsDialog(const CLunexString& dialogId) {
  return dialogId == "IDD_DETAILS_ROTATIVE" || dialogId == "IDD_DETAILS_LINEAR" ||
         dialogId == "IDD_DETAILS_S1" || dialogId == "IDD_DETAILS_MAIN_SPINDLE";
}

// The table is built in two stages: the header row from the column description, then one row for
// each element of the store array. The markup grows in a local buffer and reaches output only at
// the two exits that have something to show.
bool CDetailsTableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                      CLunexString& output) {
  if (!IsDetailsTableKind(row.usage, "table")) return CXMLDialogVarsTransformer::BuildTable(row, key, output);
  // Output is emptied before the description is read, so both early failures below leave it empty.
  output.clear();
  const CLunexString name = TableIdOfKey(key);
  // A placeholder without a description of its own uses its variable name to find the columns.
  const CLunexString descriptionId = row.descriptionId.empty() ? row.variable : row.descriptionId;
  CDBRecSet descriptions;
  if (SelectTableDescription(descriptionId, m_sessionPath, descriptions) <= 0) return false;
  const std::vector<CTableColumn> columns =
      ReadTableColumns(descriptions, kMaxDetailsTableColumns, descriptionId);
  if (columns.empty()) return false;
  const auto resolve = [this](const CLunexString& text) {
    return ResolveTableReference(text, m_sessionPath, m_guiLanguage, false);
  };
  // References are resolved first and escaped afterwards, so that special characters in the
  // looked-up text are escaped as well. In the reverse order that text would enter the markup raw.
  const auto escaped = [&resolve](const CLunexString& text) {
    CLunexString result = resolve(text);
    EscapeGuiText(kGuiTextEscapeXml, result);
    return result;
  };

  CLunexString buffer;
  buffer.reserve(kDetailsTableReservation);
  buffer += "\t\t<TR id=\"" + name + "_COLDESC\" >\r\n";
  for (size_t number = 0; number < columns.size(); ++number) {
    const CTableColumn& column = columns[number];
    const CLunexString caption = escaped(column.header);
    const CLunexString tooltip = escaped(column.headerTooltip);
    const CLunexString style = escaped(column.headerStyle);
    const char* filterable = column.filterValue.empty() ? "" : "filtrable=\"true\"";
    const char* sortable = column.sortValue.empty() ? "" : "sortable=\"true\"";
    CLunexString cell;
    // A header with a tooltip needs its own format, whose arguments run caption, tooltip, style;
    // the shared template receives only caption and style. Arguments and placeholders must be kept
    // in step in both calls.
    if (tooltip.empty()) {
      cell.Format(HeaderCellTemplate().c_str(), name.c_str(), static_cast<int>(number), filterable, sortable,
                  caption.c_str(), style.c_str());
    } else {
      cell.Format("\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" tooltip=\"%s\" style=\"%s\"/>\r\n",
                  name.c_str(), static_cast<int>(number), filterable, sortable, caption.c_str(),
                  tooltip.c_str(), style.c_str());
    }
    buffer += cell;
  }
  buffer += "\t\t</TR>\r\n";

  const CLunexString node = JoinStorePath(m_sessionPath, row.context, row.variable);
  // A missing array is not the same as an empty one: here the header goes out with false, while an
  // existing array without elements skips the loop and returns true with the same header.
  if (!CQNSStore::Exists(node)) {
    output = std::move(buffer);
    MarkOutputAsData();
    return false;
  }
  const int columnCount = static_cast<int>(columns.size());
  const CTableColumn& first = columns.front();
  const auto cellText = [](const CTableColumn& column, const CLunexString& value) {
    // useAsDefault is a set of bits: this one turns translation off for the column, and
    // kUseValueAsDefault is tested separately when a field is missing.
    return FormatTableCellText(column.format, value, (column.useAsDefault & kUseNoTranslation) != 0, true,
                               false);
  };
  // Spacers and titles count as rows too, so the row number in the cell ids does not repeat within
  // a table. A spacer that is the third element gets the id name_2_0.
  int rowNumber = 0;
  for (const CLunexString& item : StoreTableItems(node)) {
    const auto field = [&item](const CLunexString& fieldName, CLunexString& value) {
      return CQNSStore::GetString(item + "." + fieldName, value);
    };
    CLunexString userData;
    const bool hasUserData = field("userdata", userData);
    buffer += TableRowOpening(name, rowNumber, nullptr, hasUserData ? &userData : nullptr);
    CLunexString ownStyle;
    // A line without a style field takes the column's style.
    (void)field("style", ownStyle);
    const auto styleOf = [&](const CTableColumn& column) {
      // An element's own style replaces the column's style in each cell of its row; the two are
      // not merged.
      return escaped(ownStyle.empty() ? column.colStyle : ownStyle);
    };
    CLunexString id;
    // Whether the ID exists matters apart from its text: an element without the field is an
    // ordinary row, while one with an empty ID is a spacer.
    const bool hasId = field("ID", id);
    CLunexString cell;
    // The spacer test comes first, so an ID holding both "EMPTY_LINE" and "_TITLE" becomes a
    // spacer.
    if (hasId && IsSpacerId(id)) {
      // The ampersand is escaped because the text is an attribute value: an XML reader turns it
      // into the entity for a non-breaking space, which keeps the empty cell from collapsing.
      cell.Format("\t\t\t<TD id=\"%s_%i_0\" colspan=\"%i\" text=\"&amp;nbsp;\" style=\"%s\" />\r\n",
                  name.c_str(), rowNumber, columnCount, styleOf(first).c_str());
      buffer += cell + "</TR>\r\n";
    } else if (hasId && id.find("_TITLE") != CLunexString::npos) {
      CLunexString value;
      // A title without the field shows an empty spanning cell.
      (void)field(first.value, value);
      cell.Format("\t\t\t<TD id=\"%s_%i_0\" colspan=\"%i\" text=\"%s\" style=\"%s\" />\r\n", name.c_str(),
                  rowNumber, columnCount, cellText(first, value).c_str(), styleOf(first).c_str());
      buffer += cell + "</TR>\r\n";
    } else {
      for (int number = 0; number < columnCount; ++number) {
        const CTableColumn& column = columns[static_cast<size_t>(number)];
        CLunexString value;
        // When the field cannot be read and the column allows it, the column's value entry,
        // otherwise used as the field name, becomes the cell's text. Without that bit the cell is
        // formatted from an empty value.
        if (!field(column.value, value) && (column.useAsDefault & kUseValueAsDefault) != 0)
          value = column.value;
        const CLunexString text = cellText(column, value);
        const CLunexString style = styleOf(column);
        // A width below 1 means that the column sets none, and the template without a width
        // attribute is used.
        if (column.width >= 1) {
          cell.Format(TdTextWidthTemplate().c_str(), name.c_str(), rowNumber, number, text.c_str(),
                      style.c_str(), TableWidthAttribute(column.width).c_str(), column.handler.c_str());
        } else {
          cell.Format(TdTextTemplate().c_str(), name.c_str(), rowNumber, number, text.c_str(), style.c_str(),
                      column.handler.c_str());
        }
        buffer += cell;
      }
      buffer += "\t</TR>\r\n";
    }
    ++rowNumber;
  }
  output = std::move(buffer);
  MarkOutputAsData();
  return true;
}
