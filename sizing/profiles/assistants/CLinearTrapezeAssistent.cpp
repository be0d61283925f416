// CLinearTrapezeAssistent.cpp - the trapeze's page, checks and three phases.
#include "profiles/assistants/CLinearTrapezeAssistent.h"

#include "motion/solver/PhaseKinematics.h"
#include "profiles/assistants/RangeMessage.h"
#include "profiles/calculators/CTrapezeTechnicalCalculator.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

// Checks and builds a trapeze from three given values out of time, distance, top speed and
// acceleration. Validate and CreatePhases each copy the data into a fresh kinematics record and
// let the trapeze calculator do the arithmetic, so they share no intermediate result. CreatePhases
// runs Validate first, through the virtual call, which lets a derived class put its own check in
// front of the same construction.
constexpr const char* kTrapezeSuffix = "_TRAPEZE";
constexpr const char* kTrapezeName = "CLinearTrapezeAssistent";

}  // namespace

void CLinearTrapezeAssistent::ReadFromDialog(const CLunexString& root) {
  ReadLinearAssistentCommon(*this, root, kTrapezeSuffix);
  ReadLinearAssistentGivenValues(*this, root, kTrapezeSuffix);
}

void CLinearTrapezeAssistent::WriteToDialog(const CLunexString& root) const {
  WriteLinearAssistentGivenValues(*this, root, kTrapezeSuffix);
  WriteLinearAssistentCommon(*this, root, kTrapezeSuffix);
}

bool CLinearTrapezeAssistent::Validate(double startSpeed, bool showMessages) {
  const CLunexString feedForce = CheckFeedForce(*this);
  if (!feedForce.IsEmpty()) return RefuseLinearAssistent(kTrapezeName, feedForce, showMessages);
  // Three values determine the fourth. The branches below rely on this count: exactly one mark is
  // then missing.
  if (CountGivenValues() != 3) {
    return RefuseLinearAssistent(kTrapezeName, "MSG_AssistentTrapezeValuesChecked", showMessages);
  }
  PhaseKinematics record;
  GetKinematics(record);
  // The signs are settled before the calculator sees the values, so its range checks work on
  // positive numbers only.
  const CLunexString notPositive = CheckGivenValuesPositive(record);
  if (!notPositive.IsEmpty()) return RefuseLinearAssistent(kTrapezeName, notPositive, showMessages);

  const CTrapezeTechnicalCalculator calculator(true);
  const double u = startSpeed;
  const CQNTechvalue distance("3", record.distance);
  const CQNTechvalue time("16", record.time);
  const CQNTechvalue speed("20", record.speed);
  const CQNTechvalue acceleration("81", record.acceleration);
  CLunexString messageId;
  std::vector<CQNTechvalue> values;
  // The missing value selects the check, and the refusal names a limit for one of the given
  // values. Without a speed, that is the least acceleration: distance 4 in time 4 from rest needs
  // at least 1 with straight ramps, where the trapeze shrinks to a triangle.
  if (!record.speedChecked) {
    if (calculator.CheckSpeedMissing(record, u)) return true;
    messageId = "MSG_AssistentRangeAcceleration";
    values = {distance, time, CQNTechvalue("81", calculator.GetAccelerationRange(record, u).first)};
  } else if (!record.accelerationChecked) {
    if (calculator.CheckAccelerationMissing(record, u)) return true;
    // The only case with two limits. With straight ramps from rest, distance 4 in time 4 allows
    // top speeds between 1, which would need no ramp time, and 2, which leaves no constant run.
    const ValueRange range = calculator.GetSpeedRange(record, u);
    messageId = "MSG_AssistentRangeVelocity";
    values = {distance, time, CQNTechvalue("20", range.first), CQNTechvalue("20", range.second)};
  } else if (!record.distanceChecked) {
    if (calculator.CheckDistanceMissing(record, u)) return true;
    messageId = "MSG_AssistentRangeTime";
    values = {speed, acceleration, CQNTechvalue("16", calculator.GetMinimumTime(record, u).first)};
  } else {
    // With the other three marks set, the time must be the open value. Speed 2 at acceleration 1
    // from rest needs a distance of at least 4; the message also carries the start speed, because
    // the limit depends on it.
    if (calculator.CheckTimeMissing(record, u)) return true;
    messageId = "MSG_AssistentRangeDistance";
    values = {CQNTechvalue("20", u), speed, acceleration,
              CQNTechvalue("3", calculator.GetMinimumDistance(record, u).first)};
  }
  // The id goes along with the finished text, whose values must be in the order that message
  // expects.
  return RefuseLinearAssistent(kTrapezeName, messageId, FormatRangeMessage(messageId, values), showMessages);
}

bool CLinearTrapezeAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                           double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  GetKinematics(record);
  // The phases carry the user's own choice of given values, in the order time, distance, speed,
  // acceleration.
  const GeneratedPhaseFlags flags = {record.timeChecked, record.distanceChecked, record.speedChecked,
                                     record.accelerationChecked};
  const CTrapezeTechnicalCalculator calculator(true);
  // The start speed is only read: the move ends at the speed it began with, so the caller's
  // variable is still right for whatever follows.
  const double u = startSpeed;
  double t1 = 0, s1 = 0, a = 0, v = 0;
  calculator.CalculateAccelerationPhase(record, u, t1, s1, a, v);
  auto accelerate = MakeGeneratedPhase(*this, "ACCELERATE", t1, s1, a, v, flags);
  double tc = 0, sc = 0;
  calculator.CalculateConstantPhase(record, u, tc, sc, v);
  // The constant phase has acceleration 0 and ends at the top speed v.
  auto constant = MakeGeneratedPhase(*this, "CONSTANT", tc, sc, 0, v, flags);
  double tb = 0, sb = 0, ab = 0;
  calculator.CalculateBrakePhase(record, u, tb, sb, ab, v);
  auto brake = MakeGeneratedPhase(*this, "BRAKE", t1, s1, -a, u, flags);
  // All three phases exist before the first is appended. The order of the appends is the order of
  // travel, and each move hands ownership to the list.
  phases.push_back(std::move(accelerate));
  phases.push_back(std::move(constant));
  phases.push_back(std::move(brake));
  return true;
}
