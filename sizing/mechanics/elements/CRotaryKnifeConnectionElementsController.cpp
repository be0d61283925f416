// CRotaryKnifeConnectionElementsController.cpp - the rotary knife's couplings and gear.
#include "mechanics/elements/CRotaryKnifeConnectionElementsController.h"

#include "mechanics/rotaryknife/RotaryKnifeArrangement.h"

namespace {

// Where the element of one check box sits in the chain and how its title is numbered.
struct RotaryKnifeElementSlot {
  int index = 0;
  bool present = false;
  int kind = kElementCoupling;
  int number = 1;
};

// The slot of the check box an event names; false for an event of no element's check box.
bool FindRotaryKnifeElementSlot(const RotaryKnifeArrangement& arrangement, const CLunexString& event,
                                RotaryKnifeElementSlot& slot) {
  if (event == "IDC_G1_CHECK") {
    slot = {arrangement.GetGearIndex(), arrangement.HasGear(), kElementGear, 1};
  } else if (event == "IDC_K1_CHECK") {
    slot = {arrangement.GetCouplingIndex(1), arrangement.HasCoupling(1), kElementCoupling, 1};
  } else if (event == "IDC_K2_CHECK") {
    slot = {arrangement.GetCouplingIndex(2), arrangement.HasCoupling(2), kElementCoupling, 2};
  } else {
    return false;
  }
  return true;
}

}  // namespace

int CRotaryKnifeConnectionElementsController::GetSelectedElementIndex() const {
  const int position = GetSelectedPosition();
  const int count = GetElementCount();
  return count > 0 && position >= count ? 2 * count - position - 1 : position;
}

bool CRotaryKnifeConnectionElementsController::OnArrangementEvent(const CLunexString& dialog,
                                                                  const RotaryKnifeArrangement& arrangement,
                                                                  const CLunexString& event) {
  if (dialog != "IDD_MECHANICS_ROTARY_KNIFE") return false;
  RotaryKnifeElementSlot slot;
  if (!FindRotaryKnifeElementSlot(arrangement, event, slot)) return false;
  CConnectionElementChain& chain = GetConnectionElements();
  if (!slot.present) return chain.RemoveAt(slot.index);
  CConnectionElement* element = CreateElement(slot.kind);
  if (element == nullptr) return false;
  NumberElement(*element, slot.number);
  chain.InsertAt(slot.index, element);  // past the end appends
  return true;
}

void CRotaryKnifeConnectionElementsController::NumberArrangedElements(
    const RotaryKnifeArrangement& arrangement) {
  CConnectionElementChain& chain = GetConnectionElements();
  for (const char* event : {"IDC_K2_CHECK", "IDC_G1_CHECK", "IDC_K1_CHECK"}) {
    RotaryKnifeElementSlot slot;
    // Only element check boxes are asked; a slot left empty is skipped below.
    (void)FindRotaryKnifeElementSlot(arrangement, event, slot);
    if (!slot.present || slot.index >= chain.GetSize()) continue;
    CConnectionElement* element = chain.GetAt(slot.index);
    if (element->GetKind() == slot.kind) NumberElement(*element, slot.number);
  }
}
