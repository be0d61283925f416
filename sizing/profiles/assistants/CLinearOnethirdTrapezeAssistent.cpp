// CLinearOnethirdTrapezeAssistent.cpp - the one-third trapeze's page, checks and three phases.
#include "profiles/assistants/CLinearOnethirdTrapezeAssistent.h"

#include "catalogue/objects/CVariant.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

// Builds a trapeze whose shape is fixed by time and distance alone. The page values go into the
// assistant's data, Validate checks them, and CreatePhases copies them into a kinematics record
// from which a shared routine works out the three phases. That routine knows nothing of this
// class; it creates each phase through a callback.
constexpr const char* kOnethirdSuffix = "_ONETHIRD_TRAPEZE";
constexpr const char* kOnethirdName = "CLinearOnethirdTrapezeAssistent";

}  // namespace

void CLinearOnethirdTrapezeAssistent::ReadFromDialog(const CLunexString& root) {
  ReadLinearAssistentCommon(*this, root, kOnethirdSuffix);
  // A key the page did not post leaves its value as it was.
  (void)m_data.ReadTechvalueFromStore(root, LinearAssistentKey("TIME", kOnethirdSuffix), "ID_TIME");
  (void)m_data.ReadTechvalueFromStore(root, LinearAssistentKey("DISTANCE", kOnethirdSuffix), "ID_DISTANCE");
  // The marks are constant because the user has no choice of given values here; the speed stays
  // open and follows from the other two.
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
  // Distance and time must both be above 0, since speed and acceleration are derived from them.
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
  // Runs before anything is appended, so a refusal leaves the caller's list as it was.
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  GetKinematics(record);
  // With straight ramps from rest, distance 4 in time 3 gives a top speed of 2: the ramps cover 1
  // each and the constant third covers 2, at an acceleration of 2.
  AppendOneThirdTrapezePhases(
      record, startSpeed,
      [this](const char* type, double time, double distance, double acceleration, double endSpeed,
             GeneratedPhaseFlags flags) {
        // The callback passes this assistant along with each phase's values; it captures this and
        // is meant for the duration of the call.
        return MakeGeneratedPhase(*this, type, time, distance, acceleration, endSpeed, flags);
      },
      phases);
  return true;
}
