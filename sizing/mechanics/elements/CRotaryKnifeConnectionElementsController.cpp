// CRotaryKnifeConnectionElementsController.cpp - the rotary knife's couplings and gear.
#include "mechanics/elements/CRotaryKnifeConnectionElementsController.h"

#include "mechanics/rotaryknife/RotaryKnifeArrangement.h"

int CRotaryKnifeConnectionElementsController::GetSelectedElementIndex() const {
  const int position = GetSelectedPosition();
  const int count = GetElementCount();
  return count > 0 && position >= count ? 2 * count - position - 1 : position;
}

bool CRotaryKnifeConnectionElementsController::OnArrangementEvent(const CLunexString& dialog,
                                                                  const RotaryKnifeArrangement& arrangement,
                                                                  const CLunexString& event) {
  if (dialog != "IDD_MECHANICS_ROTARY_KNIFE") return false;
  int index = 0;
  bool present = false;
  int kind = kElementCoupling;
  int number = 1;
  if (event == "IDC_G1_CHECK") {
    index = arrangement.GetGearIndex();
    present = arrangement.HasGear();
    kind = kElementGear;
  } else if (event == "IDC_K1_CHECK") {
    index = arrangement.GetCouplingIndex(1);
    present = arrangement.HasCoupling(1);
  } else if (event == "IDC_K2_CHECK") {
    index = arrangement.GetCouplingIndex(2);
    present = arrangement.HasCoupling(2);
    number = 2;
  } else {
    return false;
  }
  CConnectionElementChain& chain = GetConnectionElements();
  if (!present) return chain.RemoveAt(index);
  CConnectionElement* element = CreateElement(kind);
  if (element == nullptr) return false;
  NumberElement(*element, number);
  chain.InsertAt(index, element);  // past the end appends
  return true;
}
