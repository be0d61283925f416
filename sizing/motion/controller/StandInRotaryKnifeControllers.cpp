// StandInRotaryKnifeControllers.cpp - the rotary knife's stand-in profile controller.
#include "motion/controller/StandInRotaryKnifeControllers.h"

#include <memory>

// Stores a profile controller's named values and motion profile under one node, and gives the
// rotary knife's controller its process values and a runtime class whose factory builds an empty
// one. Loading and saving both run their two halves even if the first fails, and report success
// only when both succeed.
bool AStandInProfileController::Load(const CLunexString& node) {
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

namespace {

std::unique_ptr<CObject> CreateRotaryKnifeProfileController() {
  return std::make_unique<CRotaryKnifeProfileBase>();
}

}  // namespace

const CRuntimeClass CRotaryKnifeProfileBase::kRuntimeClass = {"CMPRotaryKnifeController", 1,
                                                              &CreateRotaryKnifeProfileController};

// Takes the four values unchecked and leaves both format profiles as they are, so new lengths or
// speeds do not rebuild a profile.
void CRotaryKnifeProfileBase::SetProcessValues(const CQNTechvalue& cuttingAngle,
                                               const CQNTechvalue& minFormatLength,
                                               const CQNTechvalue& maxFormatLength,
                                               const CQNTechvalue& materialSpeed) {
  m_cuttingAngle = cuttingAngle;
  m_minFormatLength = minFormatLength;
  m_maxFormatLength = maxFormatLength;
  m_materialSpeed = materialSpeed;
}
