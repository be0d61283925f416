// StandInRotaryKnifeControllers.cpp - the rotary knife's stand-in controllers.
#include "motion/controller/StandInRotaryKnifeControllers.h"

#include <cmath>
#include <memory>

#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/MotionClassTable.h"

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

std::unique_ptr<CObject> CreateRotaryKnifeMotorSelection() {
  return std::make_unique<CMPRotaryKnifeRotaryKnifeController>();
}

// One format at constant speed: the profile a try of the search hands to the profile controller.
CMotionProfile MakeFormatProfile(double formatLength, double speed) {
  std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
  phase->SetPhaseType("CONSTANT");
  phase->SetMotionLaw(kLawLinear);
  phase->SetDirectionUp(true);
  const CQNTechvalue distance("3", formatLength);
  const CQNTechvalue endSpeed("20", speed);
  const CQNTechvalue time("16", speed > 0 ? formatLength / speed : 0);
  phase->SetDistance(&distance);
  phase->SetEndSpeed(&endSpeed);
  phase->SetTime(&time);
  CMotionProfile profile;
  profile.InsertPhase(std::move(phase), -1);
  return profile;
}

}  // namespace

const CRuntimeClass CRotaryKnifeProfileBase::kRuntimeClass = {"CMPRotaryKnifeController", 1,
                                                              &CreateRotaryKnifeProfileController};
const CRuntimeClass CMPRotaryKnifeRotaryKnifeController::kRuntimeClass = {
    "CMPRotaryKnifeRotaryKnifeController", 1, &CreateRotaryKnifeMotorSelection};

void CRotaryKnifeProfileBase::SetProcessValues(const CQNTechvalue& cuttingAngle,
                                               const CQNTechvalue& minFormatLength,
                                               const CQNTechvalue& maxFormatLength,
                                               const CQNTechvalue& materialSpeed) {
  m_cuttingAngle = cuttingAngle;
  m_minFormatLength = minFormatLength;
  m_maxFormatLength = maxFormatLength;
  m_materialSpeed = materialSpeed;
}

void CMPRotaryKnifeRotaryKnifeController::SetDrive(bool selected, bool valid, RotaryKnifeDriveLimit limit) {
  m_driveSelected = selected;
  m_driveValid = valid;
  m_limit = std::move(limit);
}

double CMPRotaryKnifeRotaryKnifeController::GetMaxMaterialSpeed(
    bool minimalFormat, double formatLength, double startSpeed,
    CRotaryKnifeProfileBase* profileController) const {
  if (profileController == nullptr || !m_driveSelected || !m_driveValid || !m_limit) return -1;
  double speed = startSpeed;
  while (true) {
    profileController->CopyMotionProfile(MakeFormatProfile(formatLength, speed), minimalFormat);
    if (speed <= m_limit(minimalFormat, formatLength)) return speed;
    speed *= 0.95;
    // Also ends a search from a start speed that is no number.
    if (!(std::fabs(speed) >= 1e-4)) return 0;
  }
}
