// CLinearTriangleAssistent.cpp - the triangle's page, checks and two phases.
#include "profiles/assistants/CLinearTriangleAssistent.h"

#include "motion/solver/PhaseKinematics.h"
#include "profiles/calculators/CTriangleTechnicalCalculator.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

// Checks and builds a triangle from two given values out of time, distance, top speed and
// acceleration. Validate ensures the count and the signs, then the calculator completes a local
// kinematics record from which both phases are made. The assistant's own data is not the source of
// the derived values; they exist in that record and in the phases.
constexpr const char* kTriangleSuffix = "_TRIANGLE";
constexpr const char* kTriangleName = "CLinearTriangleAssistent";

}  // namespace

void CLinearTriangleAssistent::ReadFromDialog(const CLunexString& root) {
  ReadLinearAssistentCommon(*this, root, kTriangleSuffix);
  ReadLinearAssistentGivenValues(*this, root, kTriangleSuffix);
}

void CLinearTriangleAssistent::WriteToDialog(const CLunexString& root) const {
  WriteLinearAssistentGivenValues(*this, root, kTriangleSuffix);
  WriteLinearAssistentCommon(*this, root, kTriangleSuffix);
}

bool CLinearTriangleAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  const CLunexString feedForce = CheckFeedForce(*this);
  if (!feedForce.IsEmpty()) return RefuseLinearAssistent(kTriangleName, feedForce, showMessages);
  // Two values fix the whole triangle; a third could contradict them, and one alone would leave
  // the shape open.
  if (CountGivenValues() != 2) {
    return RefuseLinearAssistent(kTriangleName, "MSG_AssistentTriangleValuesChecked", showMessages);
  }
  PhaseKinematics record;
  GetKinematics(record);
  const CLunexString notPositive = CheckGivenValuesPositive(record);
  if (!notPositive.IsEmpty()) return RefuseLinearAssistent(kTriangleName, notPositive, showMessages);
  return true;
}

bool CLinearTriangleAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                            double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  // A fresh copy of the data, which the calculator may complete without changing what the user
  // entered.
  GetKinematics(record);
  const CTriangleTechnicalCalculator calculator(true);
  double halfTime = 0, halfDistance = 0;
  // Validate let exactly two given values through, which is always a pair the calculator takes.
  if (!calculator.Calculate(halfTime, halfDistance, startSpeed, record)) {
    // Still ahead of the first append, so the caller's list stays unchanged on this exit too.
    return RefuseLinearAssistent(kTriangleName, "MSG_AssistentTriangleValuesChecked", showMessages);
  }
  // Time and distance are marked as given in both phases, whichever pair the user entered, because
  // each phase receives its half of them.
  const GeneratedPhaseFlags flags = {true, true, false, false};
  // Speed and acceleration come from the completed record. With straight ramps from rest, distance
  // 4 in time 4 gives halves of 2 and 2, a top speed of 2 and an acceleration of 1.
  phases.push_back(MakeGeneratedPhase(*this, "ACCELERATE", halfTime, halfDistance, record.acceleration,
                                      record.speed, flags));
  // The mirror of the first phase: same time and distance, acceleration negated, ending at the
  // start speed.
  phases.push_back(
      MakeGeneratedPhase(*this, "BRAKE", halfTime, halfDistance, -record.acceleration, startSpeed, flags));
  return true;
}
