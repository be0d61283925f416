// CHTMLBOMBuilder.cpp - the bill-of-materials builder.
#include "host/page/CHTMLBOMBuilder.h"

#include <string>
#include <utility>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IContainerItems.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGBom.h"
#include "configurator/model/CCFGObject.h"
#include "configurator/model/CQNConfiguration.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/GuiText.h"
#include "host/HostLimits.h"
#include "host/page/TableSupport.h"

namespace {

// The object a value holds, through proxies.
IQNObject* BomObjectOf(const CVariant& value) {
  IQNObject* object = value.GetObject();
  // The type tests and value reads that follow need the target, not the proxy standing in front of
  // it. A value without an object comes back as null.
  if (auto* proxy = dynamic_cast<IQNObjProxy*>(object)) object = proxy->GetTarget(true);
  return object;
}

// Copies the entries in visiting order, so that the recursion and the writing of "LEVEL" happen
// after VisitItems has returned and not in the middle of it.
class CBomEntries : public IContainerItemVisitor {
public:
  void VisitItem(const CLunexString& name, const CVariant& value) override {
    entries.emplace_back(name, value);
  }
  std::vector<std::pair<CLunexString, CVariant>> entries;
};

CLunexString BomLevel(int depth) {
  CLunexString level;
  for (int step = 0; step < depth; ++step) level += "..";
  return level + CLunexString(std::to_string(depth + 1));
}

}  // namespace

bool CHTMLBOMBuilder::BuildBomTable(const CLunexString& sessionPath, const CLunexString& programVariable,
                                    const CLunexString& descriptionId, int layout, CLunexString& output) {
  CHTMLBOMBuilder builder;
  CDlgInVarRow row;
  row.variable = programVariable;
  row.descriptionId = descriptionId;
  builder.SetLayout(layout);
  // Init keeps hold of the map it is given, so the map has to be a named local that lives until
  // BuildTable returns.
  std::map<CLunexString, CLunexString> noVariables;
  builder.Init(sessionPath, "", noVariables);
  return builder.BuildTable(row, "Gaga", output);
}

// Finds the bill in two steps. The text at the row's path names an entry below "CONFIGURATIONS" of
// the session; an empty or absent text leads to "CFG_THIS" directly below the session path
// instead. The root object of that configuration supplies the bill.
bool CHTMLBOMBuilder::BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                                const std::vector<CTableColumn>& columns, CLunexString& output) {
  CLunexString referencePath;
  (void)CQNSStore::BuildPath(m_sessionPath, row.context, row.variable, referencePath);  // always true
  // Absent: the session's current one.
  const CLunexString reference = CQNSStore::GetStringOr(referencePath, "");
  CLunexString configurationPath;
  // BuildPath always succeeds.
  (void)CQNSStore::BuildPath(m_sessionPath, reference.empty() ? "" : "CONFIGURATIONS",
                             reference.empty() ? CLunexString("CFG_THIS") : reference, configurationPath);
  IQNObject* object = nullptr;
  // A missing object, one of another type, a configuration without a root and a root without a
  // bill all give an empty body and true, so that the table is still completed.
  if (!CQNSStore::GetObject(configurationPath, object)) return true;
  auto* configuration = dynamic_cast<CQNConfiguration*>(object);
  CCFGObject* root = configuration != nullptr ? configuration->GetRootObject() : nullptr;
  CCFGBom* bill = root != nullptr ? root->GetBOM() : nullptr;
  if (bill != nullptr) BuildBillRows(*bill, TableId(key), columns, output);
  return true;
}

void CHTMLBOMBuilder::BuildBillRows(IQNCFGBom& bill, const CLunexString& tableId,
                                    const std::vector<CTableColumn>& columns, CLunexString& output) {
  CQNSeqContainer* items = bill.GetItems();
  if (items == nullptr) return;
  // The rows are gathered apart from the output so that the escaping below touches only them and
  // not the text already written.
  CLunexString rows;
  WalkPositions(*items, 0, tableId, columns, rows);
  if (GetLayout() != kLayoutText) EscapeJsText(rows);
  output += rows;
}

void CHTMLBOMBuilder::WalkPositions(IQNObject& container, int depth, const CLunexString& tableId,
                                    const std::vector<CTableColumn>& columns, CLunexString& output) {
  // The check comes before anything is read, so a bill that contains itself ends here. Depth
  // counts from 0, and positions at depth kMaxBomDepth itself are still written.
  if (depth > kMaxBomDepth) {
    QNLogTrace::GetInstance().GetStream() << "[APP: bill of materials nested deeper than " << kMaxBomDepth
                                          << " levels; the rest is not shown]\n";
    return;
  }
  auto* items = dynamic_cast<IContainerItems*>(&container);
  if (items == nullptr) return;
  CBomEntries visitor;
  items->VisitItems(visitor);
  const bool sequence = dynamic_cast<CQNSeqContainer*>(&container) != nullptr;
  int rowNumber = 0;
  for (const auto& [name, value] : visitor.entries) {
    // Skipped before a row number is taken, so it leaves no gap.
    if (!sequence && name == "ID") continue;
    if (sequence) {
      // Only sequences expand bills; in a named container a bill is written as a position. An
      // expanded bill gets no row and no number itself, even when it has no list. For A, a bill of
      // B and C, then D, the rows are A 0, B 0, C 1, D 1.
      if (auto* nested = dynamic_cast<IQNCFGBom*>(BomObjectOf(value))) {
        if (CQNSeqContainer* nestedItems = nested->GetItems())
          WalkPositions(*nestedItems, depth + 1, tableId, columns, output);
        continue;
      }
    }
    WritePosition(name, value, depth, rowNumber++, tableId, columns, output);
  }
}

void CHTMLBOMBuilder::WritePosition(const CLunexString& name, const CVariant& value, int depth, int rowNumber,
                                    const CLunexString& tableId, const std::vector<CTableColumn>& columns,
                                    CLunexString& output) {
  // "LEVEL" has to be set before the cells are read, or a column showing it would print an older
  // text. An object used at several depths is overwritten each time, after its earlier row is
  // already written.
  IQNObject* object = BomObjectOf(value);
  // A position that does not take the text keeps no level.
  if (object != nullptr) (void)object->SetValueText("LEVEL", BomLevel(depth), nullptr);
  // Both layouts take their cell texts from here. A position without an object has no named
  // values, so each column shows the same plain value in its own format.
  const auto cellValue = [&](const CTableColumn& column) {
    const CLunexString raw = object != nullptr
                                 ? object->GetValueText(column.value, &CFormatStd::Instance(), nullptr)
                                 : value.ToString();
    return FormatValue(column, raw);
  };
  if (GetLayout() == kLayoutText) {
    CLunexString line;
    for (const CTableColumn& column : columns) {
      // The tab goes in front of each cell, so a line starts with one. Tabs left by empty cells at
      // the end are then cut: "A" and two empty cells give a tab and "A".
      if (IsColumnVisible(column)) line += "\t" + cellValue(column);
    }
    while (!line.empty() && line.back() == '\t') line.pop_back();
    output += line + "\n";
    return;
  }
  output += TableRowOpening(tableId, rowNumber, nullptr, &name);
  int columnNumber = 0;
  for (const CTableColumn& column : columns) {
    if (!IsColumnVisible(column)) continue;
    const CLunexString content = ContentText(cellValue(column));
    const CLunexString rowStyle = RowStyle(column, rowNumber);
    CLunexString style;
    // Only the width goes into the style attribute, so 80 gives "width:80px;" and 0 leaves it
    // empty. The row style is written as a class name below, and that attribute is left out when
    // it is empty.
    if (column.width > 0) style.Format("width:%dpx;", column.width);
    if (rowStyle.empty()) {
      output +=
          CLunexString().Format("<TD id=\"%s_%d_%d\" style=\"%s\" %s>%s</TD>\r\n", tableId.c_str(), rowNumber,
                                columnNumber, style.c_str(), column.handler.c_str(), content.c_str());
    } else {
      output += CLunexString().Format("<TD id=\"%s_%d_%d\" style=\"%s\" class=\"%s\" %s>%s</TD>\r\n",
                                      tableId.c_str(), rowNumber, columnNumber, style.c_str(),
                                      rowStyle.c_str(), column.handler.c_str(), content.c_str());
    }
    ++columnNumber;
  }
  output += "</TR>\r\n";
}
