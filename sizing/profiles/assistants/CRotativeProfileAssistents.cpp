// CRotativeProfileAssistents.cpp - the rotative trapeze, triangle and one-third trapeze: their
// pages, checks and phases.
#include "profiles/assistants/CRotativeProfileAssistents.h"

#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/assistants/RangeMessage.h"
#include "profiles/calculators/CTrapezeTechnicalCalculator.h"
#include "profiles/calculators/CTriangleTechnicalCalculator.h"
#include "profiles/internal/LinearAssistentPage.h"

namespace {

// Checks the values of three rotative tabs and turns them into phases. Each assistant follows the
// same path: ReadFromDialog fills the values and their given flags, CreatePhases runs its own
// Validate, GetKinematics puts the values into a PhaseKinematics record, and a calculator or
// shared helper derives the phases from that record. The trapeze needs three given values and
// solves for the fourth, the triangle needs two, and the one-third trapeze works from time and
// angle alone. The phase list is not touched before validation has succeeded.
constexpr const char* kRotativeTrapezeSuffix = "_TRAPEZE";
constexpr const char* kRotativeTrapezeName = "CRotativeTrapezeAssistent";
constexpr const char* kRotativeTriangleSuffix = "_TRIANGLE";
constexpr const char* kRotativeTriangleName = "CRotativeTriangleAssistent";
constexpr const char* kRotativeOnethirdSuffix = "_ONETHIRD_TRAPEZE";
constexpr const char* kRotativeOnethirdName = "CRotativeOnethirdTrapezeAssistent";

// Holds one message id per value, in the order CheckRotativeGivenValues tests them. The tables
// below are filled by position and all members have the same type, so reordering the members
// without the tables would silently attach a message to the wrong value.
struct PositiveChecks {
  const char* angle;
  const char* time;
  const char* acceleration;
  const char* speed;
};
// The trapeze and the triangle name a missing acceleration and speed differently.
constexpr PositiveChecks kTrapezeChecks = {"MSG_NO_ANGLE", "MSG_NO_TIME", "MSG_NO_AngularAcceleration",
                                           "MSG_NO_ROTATIVE_VELOCITY"};
constexpr PositiveChecks kTriangleChecks = {"MSG_NO_ANGLE", "MSG_NO_TIME", "MSG_NO_ANGULAR_ACCELERATION",
                                            "MSG_NO_VELOCITY"};

// Tests only the values marked as given, so a leftover 0 in the value to be solved for does not
// refuse the move. The first failure wins: with angle 90, time 0 and acceleration -5 all given,
// the answer is the time's id. The record's distance is the angle here.
CLunexString CheckRotativeGivenValues(const PhaseKinematics& record, const PositiveChecks& ids) {
  if (record.distanceChecked && record.distance <= 0) return ids.angle;
  if (record.timeChecked && record.time <= 0) return ids.time;
  if (record.accelerationChecked && record.acceleration <= 0) return ids.acceleration;
  if (record.speedChecked && record.speed <= 0) return ids.speed;
  return "";
}

}  // namespace

// Reads angle and time straight from the assistant's data, not through a PhaseKinematics record,
// so the given flags cannot switch a test off. When both are 0 the angle's message is the one
// returned.
CLunexString CheckRotativeTimeAndAngle(const ARotativeMotionProfileAssistent& assistent) {
  const CLunexString torque = CheckTorque(assistent);
  if (!torque.IsEmpty()) return torque;
  if (assistent.GetData().GetDouble("ID_ANGLE", "70") <= 0) return "MSG_NO_ANGLE";
  if (assistent.GetData().GetDouble("ID_TIME", "16") <= 0) return "MSG_NO_TIME";
  return "";
}

// ---- Trapeze ----

void CRotativeTrapezeAssistent::ReadFromDialog(const CLunexString& root) {
  ReadRotativeAssistentCommon(*this, root, kRotativeTrapezeSuffix);
  ReadRotativeAssistentGivenValues(*this, root, kRotativeTrapezeSuffix);
}

void CRotativeTrapezeAssistent::WriteToDialog(const CLunexString& root) const {
  WriteRotativeAssistentGivenValues(*this, root, kRotativeTrapezeSuffix);
  WriteRotativeAssistentCommon(*this, root, kRotativeTrapezeSuffix);
}

// The checks build on each other: the count leaves one value open, the sign check makes the given
// ones positive, and only then is the calculator asked whether a trapeze fits.
bool CRotativeTrapezeAssistent::Validate(double startSpeed, bool showMessages) {
  const CLunexString torque = CheckTorque(*this);
  if (!torque.IsEmpty()) return RefuseRotativeAssistent(kRotativeTrapezeName, torque, showMessages);
  // The branches below look for the first value not given and take the others as given. With only
  // two given, a second open value would enter the calculation as if the user had entered it.
  if (CountGivenValues() != 3) {
    return RefuseRotativeAssistent(kRotativeTrapezeName, "MSG_AssistentTrapezeValuesChecked", showMessages);
  }
  PhaseKinematics record;
  GetKinematics(record);
  const CLunexString notPositive = CheckRotativeGivenValues(record, kTrapezeChecks);
  if (!notPositive.IsEmpty()) return RefuseRotativeAssistent(kRotativeTrapezeName, notPositive, showMessages);

  const CTrapezeTechnicalCalculator calculator(false);
  const double u = startSpeed;
  // These serve the range messages only; the checks themselves work on the record. The open value
  // is wrapped too, but its own branch leaves it out of the list.
  const CQNTechvalue angle("70", record.distance);
  const CQNTechvalue time("16", record.time);
  const CQNTechvalue speed("63", record.speed);
  const CQNTechvalue acceleration("85", record.acceleration);
  CLunexString messageId;
  std::vector<CQNTechvalue> values;
  // The open value selects the check, while the message gives the limit of a value that was
  // entered. Without a speed, for instance, the text shows angle, time and the bound for the
  // acceleration; without an acceleration it shows angle, time and both ends of the speed
  // interval.
  if (!record.speedChecked) {
    if (calculator.CheckSpeedMissing(record, u)) return true;
    messageId = "MSG_AssistentRangeAngularAcceleration";
    values = {angle, time, CQNTechvalue("85", calculator.GetAccelerationRange(record, u).first)};
  } else if (!record.accelerationChecked) {
    if (calculator.CheckAccelerationMissing(record, u)) return true;
    const ValueRange range = calculator.GetSpeedRange(record, u);
    messageId = "MSG_AssistentRangeRotativeVelocity";
    values = {angle, time, CQNTechvalue("63", range.first), CQNTechvalue("63", range.second)};
  } else if (!record.distanceChecked) {
    if (calculator.CheckDistanceMissing(record, u)) return true;
    messageId = "MSG_AssistentRangeTimeRotative";
    values = {speed, acceleration, CQNTechvalue("16", calculator.GetMinimumTime(record, u).first)};
  } else {
    // The time needs no test of its own: three values are given and the other three flags were
    // found set, so it is the open one.
    if (calculator.CheckTimeMissing(record, u)) return true;
    messageId = "MSG_AssistentRangeAngle";
    values = {CQNTechvalue("63", u), speed, acceleration,
              CQNTechvalue("70", calculator.GetMinimumDistance(record, u).first)};
  }
  // Reached only after a failed check, since each branch returns on success. The lists hold three
  // or four values, within what FormatRangeMessage can fill; their order and number have to match
  // the translated pattern.
  return RefuseRotativeAssistent(kRotativeTrapezeName, messageId, FormatRangeMessage(messageId, values),
                                 showMessages);
}

bool CRotativeTrapezeAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                             double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  GetKinematics(record);
  const GeneratedPhaseFlags flags = {true, true, true, false};
  const CTrapezeTechnicalCalculator calculator(false);
  const double u = startSpeed;
  // The speed v is handed through all three calculator calls and is the end speed of the first two
  // phases, so the calls stay in this order.
  double t1 = 0, s1 = 0, a = 0, v = 0;
  calculator.CalculateAccelerationPhase(record, u, t1, s1, a, v);
  auto accelerate = MakeGeneratedRotativePhase(*this, "ACCELERATE", t1, s1, a, v, flags);
  double tc = 0, sc = 0;
  calculator.CalculateConstantPhase(record, u, tc, sc, v);
  // Acceleration 0 and end speed v let this phase leave at the speed the first one reached.
  auto constant = MakeGeneratedRotativePhase(*this, "CONSTANT", tc, sc, 0, v, flags);
  double tb = 0, sb = 0, ab = 0;
  calculator.CalculateBrakePhase(record, u, tb, sb, ab, v);
  // The end speed is u, not v, which brings the axis back to where it started. The calculated ab
  // goes in as it is, without the sign change the triangle makes.
  auto brake = MakeGeneratedRotativePhase(*this, "BRAKE", tb, sb, ab, u, flags);
  // The list is extended only once all three phases exist, so an exception while making one cannot
  // leave a partial move behind.
  phases.push_back(std::move(accelerate));
  phases.push_back(std::move(constant));
  phases.push_back(std::move(brake));
  return true;
}

// ---- Triangle ----

void CRotativeTriangleAssistent::ReadFromDialog(const CLunexString& root) {
  ReadRotativeAssistentCommon(*this, root, kRotativeTriangleSuffix);
  ReadRotativeAssistentGivenValues(*this, root, kRotativeTriangleSuffix);
}

void CRotativeTriangleAssistent::WriteToDialog(const CLunexString& root) const {
  WriteRotativeAssistentGivenValues(*this, root, kRotativeTriangleSuffix);
  WriteRotativeAssistentCommon(*this, root, kRotativeTriangleSuffix);
}

// Unlike the trapeze there is no range check, and the start speed plays no part: two positive
// given values go on to the calculator.
bool CRotativeTriangleAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  const CLunexString torque = CheckTorque(*this);
  if (!torque.IsEmpty()) return RefuseRotativeAssistent(kRotativeTriangleName, torque, showMessages);
  if (CountGivenValues() != 2) {
    return RefuseRotativeAssistent(kRotativeTriangleName, "MSG_AssistentTriangleValuesChecked", showMessages);
  }
  PhaseKinematics record;
  GetKinematics(record);
  const CLunexString notPositive = CheckRotativeGivenValues(record, kTriangleChecks);
  if (!notPositive.IsEmpty())
    return RefuseRotativeAssistent(kRotativeTriangleName, notPositive, showMessages);
  return true;
}

bool CRotativeTriangleAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                              double /*startTime*/, double& startSpeed, bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  GetKinematics(record);
  const CTriangleTechnicalCalculator calculator(false);
  // Calculate fills these two and completes the record, whose speed and acceleration the phases
  // use. From standstill at constant acceleration, angle 90 in time 2 means half time 1, half
  // angle 45, peak speed 90 and acceleration 90.
  double halfTime = 0, halfAngle = 0;
  // Validate let exactly two given values through, which is always a pair the calculator takes.
  if (!calculator.Calculate(halfTime, halfAngle, startSpeed, record)) {
    return RefuseRotativeAssistent(kRotativeTriangleName, "MSG_AssistentTriangleValuesChecked", showMessages);
  }
  const GeneratedPhaseFlags flags = {true, true, false, false};
  phases.push_back(MakeGeneratedRotativePhase(*this, "ACCELERATE", halfTime, halfAngle, record.acceleration,
                                              record.speed, flags));
  // Braking mirrors the first phase: same time and angle, the acceleration with its sign turned,
  // and the start speed as end speed.
  phases.push_back(MakeGeneratedRotativePhase(*this, "BRAKE", halfTime, halfAngle, -record.acceleration,
                                              startSpeed, flags));
  return true;
}

// ---- One-third trapeze ----

void CRotativeOnethirdTrapezeAssistent::ReadFromDialog(const CLunexString& root) {
  ReadRotativeAssistentCommon(*this, root, kRotativeOnethirdSuffix);
  // A key the page did not post leaves its value as it was.
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("TIME", kRotativeOnethirdSuffix), "ID_TIME");
  (void)m_data.ReadTechvalueFromStore(root, RotativeAssistentKey("ANGLE", kRotativeOnethirdSuffix),
                                      "ID_ANGLE");
  // The tab posts no flags, so they are set here; GetKinematics carries them into the record that
  // CreatePhases works with.
  SetTimeChecked(true);
  SetAngleChecked(true);
  SetSpeedChecked(false);
  SetAngularAccelerationChecked(true);
}

void CRotativeOnethirdTrapezeAssistent::WriteToDialog(const CLunexString& root) const {
  m_data.WriteTechvalueToStore(root, RotativeAssistentKey("TIME", kRotativeOnethirdSuffix), "ID_TIME");
  m_data.WriteTechvalueToStore(root, RotativeAssistentKey("ANGLE", kRotativeOnethirdSuffix), "ID_ANGLE");
  WriteRotativeAssistentCommon(*this, root, kRotativeOnethirdSuffix);
}

// The start speed is not examined; only torque, angle and time decide.
bool CRotativeOnethirdTrapezeAssistent::Validate(double /*startSpeed*/, bool showMessages) {
  const CLunexString failure = CheckRotativeTimeAndAngle(*this);
  if (!failure.IsEmpty()) return RefuseRotativeAssistent(kRotativeOnethirdName, failure, showMessages);
  return true;
}

bool CRotativeOnethirdTrapezeAssistent::CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                                     double /*startTime*/, double& startSpeed,
                                                     bool showMessages) {
  if (!Validate(startSpeed, showMessages)) return false;
  PhaseKinematics record;
  GetKinematics(record);
  // The helper works out the three parts and calls back for each one, so the rotative kind of
  // phase is chosen here and not in the helper. From standstill at constant acceleration, angle 90
  // in time 3 gives three phases of time 1, a top speed of 45 and angles of 22.5, 45 and 22.5.
  AppendOneThirdTrapezePhases(
      record, startSpeed,
      [this](const char* type, double time, double distance, double acceleration, double endSpeed,
             GeneratedPhaseFlags flags) {
        return MakeGeneratedRotativePhase(*this, type, time, distance, acceleration, endSpeed, flags);
      },
      phases);
  return true;
}
