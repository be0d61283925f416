// CLinearOnethirdTrapezeAssistent.cpp - the one-third trapeze's page, checks and three phases.
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"

#include "catalogue/objects/CVariant.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

constexpr const char* kOnethirdSuffix = "_ONETHIRD_TRAPEZE";
constexpr const char* kOnethirdName = "CLinearOnethirdTrapezeAssistent";

}  // namespace

void CLinearOnethirdTrapezeAssistent::ReadFromDialog(const CLunexString& root) {
  ReadLinearAssistentCommon(*this, root, kOnethirdSuffix);
  // A key the page did not post leaves its value as it was.
  (void)m_data.ReadTechvalueFromStore(root, LinearAssistentKey("TIME", kOnethirdSuffix), "ID_TIME");
  (void)m_data.ReadTechvalueFromStore(root, LinearAssistentKey("DISTANCE", kOnethirdSuffix), "ID_DISTANCE");
  SetTimeChecked(true);
  SetDistanceChecked(true);
  SetSpeedChecked(false);
  SetAccelerationChecked(true);
}

void CLinearOnethirdTrapezeAssistent::WriteToDialog(const CLunexString& root) const {
  m_data.WriteTechvalueToStore(root, LinearAssistentKey("TIME", kOnethirdSuffix), "ID_TIME");
  m_data.WriteTechvalueToStore(root, LinearAssistentKey("DISTANCE", kOnethirdSuffix), "ID_DISTANCE");
  WriteLinearAssistentCommon(*this, root, kOnethirdSuffix);
}

bool CLinearOnethirdTrapezeAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  if (m_data.GetDouble("ID_DISTANCE", "3") <= 0) {
    return RefuseLinearAssistent(kOnethirdName, "MSG_NO_DISTANCE", showMessages);
  }
  if (m_data.GetDouble("ID_TIME", "16") <= 0)
    return RefuseLinearAssistent(kOnethirdName, "MSG_NO_TIME", showMessages);
  const CLunexString feedForce = CheckFeedForce(*this);
  if (!feedForce.IsEmpty()) return RefuseLinearAssistent(kOnethirdName, feedForce, showMessages);
  return true;
}

bool CLinearOnethirdTrapezeAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                                   double /*startTime*/, double& startSpeed,
                                                   bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  GetKinematics(record);
  const COneThirdTrapezeTechnicalCalculator calculator;
  double third = 0, ramp = 0, constantDistance = 0, topSpeed = 0, acceleration = 0;
  calculator.SplitPhase(record, startSpeed, third, ramp, constantDistance, topSpeed, acceleration);
  const GeneratedPhaseFlags flags = {true, true, false, false};
  phases.push_back(MakeGeneratedPhase(*this, "ACCELERATE", third, ramp, acceleration, topSpeed, flags));
  phases.push_back(
      MakeGeneratedPhase(*this, "CONSTANT", third, record.distance - 2 * ramp, 0, topSpeed, flags));
  phases.push_back(MakeGeneratedPhase(*this, "BRAKE", third, ramp, -acceleration, startSpeed, flags));
  return true;
}
