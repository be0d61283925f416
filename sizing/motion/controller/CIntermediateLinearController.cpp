// CIntermediateLinearController.cpp - the stand-in linear profile controller's storage.
#include "motion/controller/CIntermediateLinearController.h"

// Loads and saves the controller's named values and its motion profile under the same node, and
// declines dialog events.
const CRuntimeClass CIntermediateLinearController::kRuntimeClass = {"CIntermediateLinearController", 1,
                                                                    nullptr};

bool CIntermediateLinearController::Load(const CLunexString& node) {
  const bool values = ReadData(node);
  // The profile is loaded first in the expression so that failed values do not skip it; with the
  // operands swapped, && would.
  return m_profile.Load(node) && values;
}

bool CIntermediateLinearController::Save(const CLunexString& node) {
  const bool values = WriteData(node);
  return m_profile.Save(node) && values;
}

bool CIntermediateLinearController::OnDialogEvent(bool& handled, const CLunexString&, const CLunexString&,
                                                  const CLunexString&) {
  handled = false;
  return false;
}
