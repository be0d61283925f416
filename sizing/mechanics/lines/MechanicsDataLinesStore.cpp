// MechanicsDataLinesStore.cpp - a line collection written to the store as a page's data array.
#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

// Kept as an object: the posted page sets the unit and the number through "ATTRIBUTE.UNIT" and
// "ATTRIBUTE.VALUE", which a plain technical-value node of the store does not answer.
void SetTechvalueField(const CLunexString& element, const CLunexString& unit, const CLunexString& value) {
  CQNTechvalue techvalue(unit, CVariant(value).ToDouble());
  // The store keeps a copy; a path that leads nowhere leaves the field out, as a text would be.
  (void)CQNSStore::SetObject(JoinStoreKey(element, "ATTRIBUTE"), &techvalue, true);
}

// Items i of a multi-valued field as "i=item", joined by "|".
CLunexString MakeComboItems(const MechanicsDataLine& line, MechanicsLineField field, int count) {
  CLunexString items;
  for (int i = 0; i < count; ++i) {
    if (i > 0) items += "|";
    items += CLunexString(std::to_string(i)) + "=" + line.GetElement(field, i);
  }
  return items;
}

void WriteLine(const CLunexString& element, const MechanicsDataLine& line) {
  const auto set = [&element](const char* field, const CLunexString& text) {
    SetStoreText(JoinStoreKey(element, field), text);
  };
  const auto setButton = [&set, &line]() {
    set("ACTIVITY", line.m_handler.m_imagePath);
    set("ACTIVITY_TOOLTIP", line.m_handler.m_tooltip);
  };
  set("userdata", "");
  set("style", line.m_selected ? "ElementSelected" : "");
  switch (line.m_kind) {
    case kLineTitle:
      set("style", "MD_TitleLine");
      set("ID", line.m_id);
      set("INPUT_QUANTITY", line.m_text);
      set("ACTIVITY", kLineEmptyPicture);
      break;
    case kLineEmpty:
      set("style", "MD_EmptyLine");
      set("ID", "");
      set("INPUT_QUANTITY", "");
      set("ACTIVITY", kLineEmptyPicture);
      break;
    case kLineSimpleStringEdit:
      set("ID", "SIMPLE_STRING_EDIT" + line.m_id);
      set("INPUT_QUANTITY", line.m_text);
      set("TOOLTIP", line.m_tooltip);
      setButton();
      set("ATTRIBUTE.VALUE", line.m_value);
      break;
    case kLinePlainValue:
    case kLineValueWithUnit:
      set("ID", line.m_id);
      set("INPUT_QUANTITY", line.m_text);
      set("TOOLTIP", line.m_tooltip);
      setButton();
      set("ITEM_HANDLER", line.m_itemHandler);
      // A plain value is a number of the dimensionless ratio unit.
      SetTechvalueField(element, line.m_kind == kLinePlainValue ? CLunexString("93") : line.m_displayUnit,
                        line.m_value);
      break;
    case kLineDerived:
      set("style", "MD_Derived");
      set("ID", "DERIVED" + line.m_id);
      set("INPUT_QUANTITY", line.m_text);
      set("TOOLTIP", line.m_tooltip);
      setButton();
      SetTechvalueField(element, line.m_displayUnit, line.m_value);
      break;
    case kLineSimpleDerived:
      set("style", line.m_handler.m_imagePath.IsEmpty() ? "MD_Derived" : "MD_Derived_Image");
      set("ID", "SIMPLE_DERIVED" + line.m_id);
      set("INPUT_QUANTITY", line.m_text);
      set("TOOLTIP", line.m_tooltip);
      setButton();
      set("VALUE", line.m_value);
      break;
    case kLineComboBox:
      set("ID", line.m_id);
      set("INPUT_QUANTITY", line.m_text);
      setButton();
      set("TOOLTIP", line.m_tooltip);
      set("VALUE", line.m_value);
      set("COMBOBOX_ITEMS",
          MakeComboItems(line, MechanicsLineField::Symbol, line.GetElementCount(MechanicsLineField::Symbol)));
      break;
    case kLineChoiceOfQuantity:
      set("ID", "MID_CHOICE_" + line.m_id);
      set("INPUT_QUANTITY", line.GetSelectedElement(MechanicsLineField::Id));
      set("TOOLTIP", line.m_tooltip);
      // The element's other fields were set just above, so its path takes values.
      (void)CQNSStore::SetInt(JoinStoreKey(element, "VALUE"), line.m_selectedIndex);
      (void)CQNSStore::SetInt(JoinStoreKey(element, "ACTIVITY"), line.m_selectedIndex);
      set("COMBOBOX_ITEMS", MakeComboItems(line, MechanicsLineField::Text, line.m_alternativeCount));
      SetTechvalueField(element, line.GetSelectedElement(MechanicsLineField::DisplayUnit),
                        line.GetSelectedElement(MechanicsLineField::Value));
      break;
    default:
      // Multi-line texts and unknown kinds keep their place in the array and show nothing.
      break;
  }
}

}  // namespace

bool MechanicsDataLines::WriteDataLines(const CLunexString& page, const CLunexString& arrayName,
                                        const CLunexString& countName) const {
  const CLunexString variables = JoinStoreKey(page, kMechanicsVariables);
  const CLunexString array = JoinStoreKey(variables, arrayName);
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(array)) (void)CQNSStore::Remove(array);
  std::vector<std::pair<CLunexString, MechanicsDataLine>> lines;
  Collect(lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    WriteLine(MakeIndexedKey(array, static_cast<int>(i)), lines[i].second);
  }
  SetStoreText(JoinStoreKey(variables, countName), CLunexString(std::to_string(lines.size())));
  return true;
}
