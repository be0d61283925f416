// CGUIUnitTableBuilder.cpp - the unit table builder.
#include "host/page/CGUIUnitTableBuilder.h"

#include <string>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IContainerItems.h"
#include "catalogue/objects/IQNObject.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/IRecSet.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/TableSupport.h"

namespace {

// Shows the object entries of one container in the store as table rows and puts submitted edit
// texts back into those objects. BuildBody and Submit each collect the elements afresh through
// Elements, which runs this visitor, and an edit is matched by table id, element position and
// value name. Positions count only entries that hold an object, so the container has to yield the
// same order at both times. The list holds plain pointers and releases nothing. Submit also needs
// the variables that Init keeps.
class CUnitTableElements : public IContainerItemVisitor {
public:
  void VisitItem(const CLunexString&, const CVariant& value) override {
    if (IQNObject* object = value.GetObject()) elements.push_back(object);
  }
  std::vector<IQNObject*> elements;
};

// The id uses the value name, not the column number, so hidden columns or another column order do
// not disturb it: table "T", element 2 and "PRICE" give "T_2_PRICE_EDIT".
CLunexString UnitTableEditId(const CLunexString& tableId, int element, const CLunexString& valueName) {
  CLunexString id;
  id.Format("%s_%s_%s_EDIT", tableId.c_str(), std::to_string(element).c_str(), valueName.c_str());
  return id;
}

}  // namespace

std::vector<IQNObject*> CGUIUnitTableBuilder::Elements(const CDlgInVarRow& row) const {
  IQNObject* object = nullptr;
  // No object at the path, a null object and an object that is no container all end in an empty
  // list: the body has no rows and Submit changes nothing.
  if (!CQNSStore::GetObject(DataPath(row), object) || object == nullptr) return {};
  auto* items = dynamic_cast<IContainerItems*>(object);
  if (items == nullptr) return {};
  CUnitTableElements visitor;
  items->VisitItems(visitor);
  return visitor.elements;
}

bool CGUIUnitTableBuilder::BuildBody(const CDlgInVarRow& row, const CLunexString& key,
                                     const std::vector<CTableColumn>& columns, CLunexString& output) {
  const CLunexString tableId = TableId(key);
  int number = 0;
  for (IQNObject* element : Elements(row)) {
    output += TableRowOpening(tableId, number, nullptr, nullptr);
    int columnNumber = 0;
    for (const CTableColumn& column : columns) {
      // A hidden column takes no number, so cell ids stay dense: with the second of three columns
      // hidden, the third gets number 1.
      if (!IsColumnVisible(column)) continue;
      const CLunexString text = AttributeText(
          FormatValue(column, element->GetValueText(column.value, &CFormatStd::Instance(), nullptr)));
      const CLunexString style = RowStyle(column, number);
      if (CatalogEqualsNoCase(column.controlType, "edit")) {
        output += CLunexString().Format("\t\t\t<TD id=\"%s_%d_%d\" style=\"%s\">\r\n", tableId.c_str(),
                                        number, columnNumber, style.c_str());
        output += CLunexString().Format("\t\t\t<edit id=\"%s\" text=\"%s\" style=\"%s\" %s %s/>\r\n",
                                        UnitTableEditId(tableId, number, column.value).c_str(), text.c_str(),
                                        style.c_str(), TableWidthAttribute(column.width).c_str(),
                                        column.handler.c_str());
        output += "\t\t\t</TD>\r\n";
      } else {
        output += TextCell(tableId, number, columnNumber, text, style, column);
      }
      ++columnNumber;
    }
    output += "\t\t</TR>\r\n";
    ++number;
  }
  return true;
}

bool CGUIUnitTableBuilder::Submit(const CDlgInVarRow& row) {
  if (m_variables == nullptr) return false;
  CDBRecSet records;
  if (!SelectSubmitDescription(row, records)) return true;
  const CLunexString tableId = TableId(row.valueControlId);
  // Collected once before the records are walked, so the positions stay fixed while values are
  // being set.
  const std::vector<IQNObject*> elements = Elements(row);
  for (records.GoTop(); !records.IsEof(); records.MoveNext()) {
    // Other columns were written as plain text cells, so no control can send a text back for them.
    if (!CatalogEqualsNoCase(DialogField(records, "control_type"), "edit")) continue;
    const CLunexString valueName = DialogField(records, "value");
    for (size_t element = 0; element < elements.size(); ++element) {
      const auto submitted =
          m_variables->find(UnitTableEditId(tableId, static_cast<int>(element), valueName));
      // An edit missing from the variables leaves its element alone, while one submitted empty is
      // found and passes on its empty text.
      if (submitted == m_variables->end()) continue;
      // A value the element refuses keeps its old text.
      (void)elements[element]->SetValueText(valueName, submitted->second, nullptr);
    }
  }
  return true;
}
