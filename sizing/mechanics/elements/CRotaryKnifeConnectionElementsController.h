// CRotaryKnifeConnectionElementsController.h - the connection elements of a rotary knife, which
// follow the arrangement's check boxes instead of the page's buttons.
//
// The chain holds, from the knife: coupling K2, gear G1, coupling K1, each only while its check
// box is set. The arrangement's picture shows the transmission on both sides of the knife, so
// picture positions count and above address the elements once more in mirrored order.
#pragma once

#include "mechanics/elements/CConnectionElementsController.h"

class RotaryKnifeArrangement;

class CRotaryKnifeConnectionElementsController : public CConnectionElementsController {
public:
  [[nodiscard]] CBaseController* Clone() const override {
    return new CRotaryKnifeConnectionElementsController(*this);
  }
  // The selected picture position p; with elements and p at or above their count, the mirrored
  // element 2 * count - p - 1.
  int GetSelectedElementIndex() const override;
  // For "IDD_MECHANICS_ROTARY_KNIFE" and the events "IDC_G1_CHECK", "IDC_K1_CHECK" and
  // "IDC_K2_CHECK": the element of the check box is inserted at its place when the arrangement
  // now holds it, else removed there. True when the chain changed; false for anything else.
  [[nodiscard]] bool OnArrangementEvent(const CLunexString& dialog, const RotaryKnifeArrangement& arrangement,
                                        const CLunexString& event);
  // Each element the arrangement holds titled with its check box's number (K2 " 2", G1 and
  // K1 " 1"), as the check-box events title them; loading numbers by kind in chain order, which
  // would call K2 " 1". An element that is not of the kind its place expects keeps its title.
  void NumberArrangedElements(const RotaryKnifeArrangement& arrangement);
};
