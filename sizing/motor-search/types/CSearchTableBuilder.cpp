// CSearchTableBuilder.cpp - the head row and the drive rows of a motor-search result table.
#include "motor-search/types/CSearchTableBuilder.h"

#include <cstddef>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/BigStringBuffers.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/web/GuiText.h"
#include "foundation/web/IXMLBuilderExtension.h"
#include "host/page/TableSupport.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/MotorSearchLimits.h"

namespace {

// The whole table is collected in one buffer of this initial size and copied out once.
constexpr size_t kSearchTableReservation = 262144;

// The head row opens with kSearchHeadRowOpening, the id prefix and kSearchHeadRowOpeningEnd.
constexpr const char* kSearchHeadRowOpening = "\t\t<TR id=\"";
constexpr const char* kSearchHeadRowOpeningEnd = "_COLDESC\" >\r\n";
constexpr const char* kSearchHeadRowClosing = "\t\t</TR>\r\n";
// A column head with a tooltip: id prefix, column, two attribute texts, text, tooltip, style.
constexpr const char* kSearchHeadCellWithTooltipTemplate =
    "\t\t\t<TD id=\"%sCOL%d\" %s %s text=\"%s\" tooltip=\"%s\" style=\"%s\"/>\r\n";
constexpr const char* kSearchDataRowClosing = "\t</TR>\r\n";
constexpr const char* kSearchSortableAttribute = "sortable=\"true\"";
constexpr const char* kSearchStoreHeadStyle = "textTableHeader";
constexpr const char* kSearchDefaultRowStyle = "tabBorder";

// The text at the path, empty when the path does not exist.
CLunexString SearchTableText(const CLunexString& path) {
  CLunexString text;
  // An absent value shows as an empty text.
  (void)CQNSStore::GetString(path, text);
  return text;
}

// The text escaped as GUI text, for an attribute of the description.
CLunexString SearchTableEscaped(CLunexString text) {
  EscapeGuiText(kGuiTextEscapeXml, text);
  return text;
}

}  // namespace

CSearchTableBuilder::~CSearchTableBuilder() = default;

bool CSearchTableBuilder::BuildTable(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output) {
  output.clear();
  CBigLunexStringBuffer buffer(kSearchTableReservation);
  const CLunexString tableId = TableIdOfKey(key);
  const CLunexString node = JoinStorePath(m_sessionPath, row.context, row.variable);
  const CLunexString headerKey = JoinStoreKey(node, "HEADER");
  const CLunexString drivesKey = JoinStoreKey(node, "DRIVES");
  const int columnCount = CQNSStore::Exists(node) ? CQNSStore::GetCount(headerKey) : 0;

  buffer.GetString() += kSearchHeadRowOpening + tableId + kSearchHeadRowOpeningEnd;
  if (columnCount <= 0) {
    // No search result yet: the heads of the table's column description, without rows.
    const CLunexString descriptionId = row.descriptionId.empty() ? row.variable : row.descriptionId;
    CDBRecSet descriptions;
    // A statement that ran leaves its record set, also when it found no rows.
    (void)SelectTableDescription(descriptionId, m_sessionPath, descriptions);
    if (!descriptions.HasRecSet()) return false;
    const auto resolve = [this](const CLunexString& text) {
      CLunexString resolved = ResolveTableReference(text, m_sessionPath, "", false);
      if (!resolved.empty() && resolved.size() < kMaxSearchTextKeyLength)
        resolved = TranslateTableText(resolved, "");
      return resolved;
    };
    const std::vector<CTableColumn> columns = ReadTableColumns(descriptions, 0, descriptionId);
    for (size_t number = 0; number < columns.size(); ++number) {
      const CLunexString text = SearchTableEscaped(resolve(columns[number].header));
      const CLunexString tooltip = SearchTableEscaped(resolve(columns[number].headerTooltip));
      const CLunexString style = resolve(columns[number].headerStyle);
      const int column = static_cast<int>(number);
      CLunexString cell;
      if (tooltip.empty()) {
        cell.Format(HeaderCellTemplate().c_str(), tableId.c_str(), column, "", kSearchSortableAttribute,
                    text.c_str(), style.c_str());
      } else {
        cell.Format(kSearchHeadCellWithTooltipTemplate, tableId.c_str(), column, "", kSearchSortableAttribute,
                    text.c_str(), tooltip.c_str(), style.c_str());
      }
      buffer.GetString() += cell;
    }
    buffer.GetString() += kSearchHeadRowClosing;
    buffer.Swap(output);
    MarkOutputAsData();
    return true;
  }

  for (int column = 0; column < columnCount; ++column) {
    const CLunexString head = MakeIndexedKey(headerKey, column);
    const CLunexString title = SearchTableEscaped(SearchTableText(JoinStoreKey(head, "TITLE")));
    CLunexString tooltip;
    if (!CQNSStore::GetString(JoinStoreKey(head, "TOOLTIP"), tooltip)) tooltip = GetAppText("CLICK_TO_SORT");
    tooltip = SearchTableEscaped(tooltip);
    CLunexString cell;
    cell.Format(kSearchHeadCellWithTooltipTemplate, tableId.c_str(), column, "", kSearchSortableAttribute,
                title.c_str(), tooltip.c_str(), kSearchStoreHeadStyle);
    buffer.GetString() += cell;
  }
  buffer.GetString() += kSearchHeadRowClosing;

  const int rowCount = CQNSStore::GetCount(drivesKey);
  for (int rowNumber = 0; rowNumber < rowCount; ++rowNumber) {
    const CLunexString drive = MakeIndexedKey(drivesKey, rowNumber);
    const CLunexString userData = SearchTableEscaped(SearchTableText(JoinStoreKey(drive, "userdata")));
    CLunexString opening;
    if (userData.empty()) {
      opening.Format(RowTemplate().c_str(), tableId.c_str(), rowNumber);
    } else {
      opening.Format(RowUserdataTemplate().c_str(), tableId.c_str(), rowNumber, userData.c_str());
    }
    buffer.GetString() += opening;
    CLunexString style = SearchTableText(JoinStoreKey(drive, "style"));
    if (style.empty()) style = kSearchDefaultRowStyle;
    style = SearchTableEscaped(ResolveTableReference(style, m_sessionPath, "", false));
    const CLunexString attributes = JoinStoreKey(drive, "ATTRIBUTE");
    for (int column = 0; column < columnCount; ++column) {
      const CLunexString text = SearchTableEscaped(SearchTableText(MakeIndexedKey(attributes, column)));
      CLunexString cell;
      cell.Format(TdTextTemplate().c_str(), tableId.c_str(), rowNumber, column, text.c_str(), style.c_str(),
                  "");
      buffer.GetString() += cell;
    }
    buffer.GetString() += kSearchDataRowClosing;
  }
  buffer.Swap(output);
  MarkOutputAsData();
  return true;
}
