// StandInProfileControllers.cpp - storage of the stand-in profile controllers.
#include "motion/controller/StandInProfileControllers.h"

// Loads and saves a profile controller as two parts, its named values and its motion profile, and
// defines a runtime class that carries no creating function.
const CRuntimeClass CIntermediateLinearController::kRuntimeClass = {"CIntermediateLinearController", 1,
                                                                    nullptr};

bool AStandInProfileController::Load(const CLunexString& node) {
  // Kept in a local so that a failed read still lets the profile load; both must succeed for true.
  const bool values = ReadData(node);
  return m_profile.Load(node) && values;
}

bool AStandInProfileController::Save(const CLunexString& node) {
  const bool values = WriteData(node);
  return m_profile.Save(node) && values;
}

bool AStandInProfileController::OnDialogEvent(bool& handled, const CLunexString&, const CLunexString&,
                                              const CLunexString&) {
  handled = false;
  return false;
}
