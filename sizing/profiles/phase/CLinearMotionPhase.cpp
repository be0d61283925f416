// CLinearMotionPhase.cpp - the linear phase's values, its completion through the phase solver,
// its sampled values and its page, trace and chart forms.
#include "profiles/phase/CLinearMotionPhase.h"

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <utility>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/NumberText.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/laws/MotionLaws.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/JerkLimitedPhase.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/calculators/CLineTechnicalCalculator.h"
#include "profiles/internal/PhaseCompletion.h"

namespace {

constexpr const char* kLinearPageVariables = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";

void WriteLinearPageText(const CLunexString& key, const CLunexString& text) {
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(key, text);
}

void WriteLinearPageValue(const CLunexString& key, const CQNTechvalue* value) {
  // A value the block does not define writes nothing, as the page then has nothing to show.
  (void)WriteTechvalueToStore(value, key);
}

}  // namespace

CLinearMotionPhase::CLinearMotionPhase() {
  m_data.AddTechvalue("ID_DISTANCE", new CQNTechvalue("3", 0));
  m_data.AddTechvalue("ID_ACCELERATION", new CQNTechvalue("81", 0));
  m_data.AddTechvalue("ID_JERK", new CQNTechvalue("61", 0));
  m_data.AddTechvalue("ID_END_SPEED", new CQNTechvalue("20", 0));
  m_data.AddTechvalue("ID_FEED_FORCE", new CQNTechvalue("33", 0));
  m_data.AddTechvalue("ID_ADDITIONAL_MASS", new CQNTechvalue("28", 0));
  m_data.AddPlainValue("ID_TIME_CHECKED", CVariant(true));
  m_data.AddPlainValue("ID_DISTANCE_CHECKED", CVariant(true));
  m_data.AddPlainValue("ID_SPEED_CHECKED", CVariant(false));
  m_data.AddPlainValue("ID_ACCELERATION_CHECKED", CVariant(false));
}

const CQNTechvalue* CLinearMotionPhase::GetAccelerationValue(const CMotionPhaseData& data) {
  return data.GetTechvalue("ID_ACCELERATION");
}

const CQNTechvalue* CLinearMotionPhase::GetDistance(const CMotionPhaseData& data) {
  return data.GetTechvalue("ID_DISTANCE");
}

const CQNTechvalue* CLinearMotionPhase::GetAdditionalMass(const CMotionPhaseData& data) {
  return data.GetTechvalue("ID_ADDITIONAL_MASS");
}

const CQNTechvalue* CLinearMotionPhase::GetFeedForce(const CMotionPhaseData& data) {
  return data.GetTechvalue("ID_FEED_FORCE");
}

const CQNTechvalue& CLinearMotionPhase::GetJerk() const {
  static const CQNTechvalue noJerk("61", 0);
  const CQNTechvalue* jerk = m_data.GetTechvalue("ID_JERK");
  return jerk != nullptr ? *jerk : noJerk;
}

CQNTechvalue CLinearMotionPhase::GetEndSpeed() const {
  const CQNTechvalue* endSpeed = m_data.GetTechvalue("ID_END_SPEED");
  return endSpeed != nullptr ? *endSpeed : CQNTechvalue();
}

CQNTechvalue CLinearMotionPhase::GetAcceleration() const {
  const CQNTechvalue* acceleration = GetAccelerationValue();
  return acceleration != nullptr ? *acceleration : CQNTechvalue();
}

void CLinearMotionPhase::GetKinematics(PhaseKinematics& kinematics) const {
  kinematics.law = GetMotionLaw();
  kinematics.directionUp = IsDirectionUp();
  kinematics.timeChecked = m_data.GetFlag("ID_TIME_CHECKED");
  kinematics.distanceChecked = m_data.GetFlag("ID_DISTANCE_CHECKED");
  kinematics.speedChecked = m_data.GetFlag("ID_SPEED_CHECKED");
  kinematics.accelerationChecked = m_data.GetFlag("ID_ACCELERATION_CHECKED");
  kinematics.time = Number("ID_TIME", "16");
  kinematics.distance = Number("ID_DISTANCE", "3");
  kinematics.speed = Number("ID_END_SPEED", "20");
  kinematics.acceleration = Number("ID_ACCELERATION", "81");
  kinematics.jerk = Number("ID_JERK", "61");
}

CQNTechvalue CLinearMotionPhase::GetLawAcceleration(const CQNTechvalue* startTime,
                                                    const CQNTechvalue* startPosition,
                                                    const CQNTechvalue* startSpeed, bool slowEnd) const {
  if (IsClosedFormLaw(GetMotionLaw())) return GetAcceleration();
  const auto boundary = [slowEnd](const CLineTechnicalCalculator& calculator, const PhaseKinematics& record,
                                  double time, double position, double speed, const CLunexString& type) {
    return calculator.GetBoundaryAcceleration(record, time, position, speed, type, slowEnd);
  };
  return SampledPhaseValue(*this, "81", kPeakValuePointCount, startTime, startPosition, startSpeed, boundary);
}

CQNTechvalue CLinearMotionPhase::GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const {
  const CLunexString law = GetMotionLaw();
  if (IsClosedFormLaw(law)) return GetAcceleration();
  return CQNTechvalue("81",
                      GetLawEffectiveAccelerationFactor(Number("ID_TIME", "16"), Number("ID_DISTANCE", "3"),
                                                        NumberOrZero(startSpeed, "20"), law));
}

CQNTechvalue CLinearMotionPhase::GetAverageSpeed(const CQNTechvalue* startTime,
                                                 const CQNTechvalue* startPosition,
                                                 const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "20", kAverageSpeedPointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetAverageSpeed);
}

CQNTechvalue CLinearMotionPhase::GetSpeedForTMax(const CQNTechvalue* startTime,
                                                 const CQNTechvalue* startPosition,
                                                 const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "20", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetSpeedAtMaxTorque);
}

CQNTechvalue CLinearMotionPhase::GetSpeedForPMax(const CQNTechvalue* startTime,
                                                 const CQNTechvalue* startPosition,
                                                 const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "20", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetSpeedAtMaxPower);
}

CQNTechvalue CLinearMotionPhase::GetAccelerationForPMax(const CQNTechvalue* startTime,
                                                        const CQNTechvalue* startPosition,
                                                        const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "81", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetAccelerationAtMaxPower);
}

CQNTechvalue CLinearMotionPhase::GetAccelerationForTMax(const CQNTechvalue* startTime,
                                                        const CQNTechvalue* startPosition,
                                                        const CQNTechvalue* startSpeed) const {
  return SampledPhaseValue(*this, "81", kPeakValuePointCount, startTime, startPosition, startSpeed,
                           &CLineTechnicalCalculator::GetAccelerationAtMaxTorque);
}

bool CLinearMotionPhase::Calculate(const CQNTechvalue* startSpeed) {
  if (startSpeed == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "CLinearMotionPhase::Calculate(): no start speed\n";
    return false;
  }
  return CompletePhaseValues(*this, *startSpeed, "", "CLinearMotionPhase::Calculate()");
}

void CLinearMotionPhase::WriteToDialog(const CLunexString& root) const {
  const CLunexString base =
      root.IsEmpty() ? CLunexString(kLinearPageVariables) : root + "." + kLinearPageVariables;
  WriteLinearPageText(base + "DIRECTION", IsDirectionUp() ? "UP" : "DOWN");
  WriteLinearPageText(base + "NAME", GetName());
  WriteLinearPageText(base + "PHASETYPE", GetPhaseType());
  WriteLinearPageText(base + "MOTION_LAW", GetMotionLaw());
  WriteLinearPageValue(base + "FEED_FORCE", GetFeedForce());
  WriteLinearPageValue(base + "ADDITIONAL_MASS", GetAdditionalMass());

  const auto writeGiven = [&base](const char* key, const char* checkedKey, bool given,
                                  const CQNTechvalue* value) {
    if (given) {
      WriteLinearPageValue(base + key, value);
      WriteLinearPageText(base + checkedKey, "true");
    } else {
      WriteLinearPageText(base + key, "0");
      WriteLinearPageText(base + checkedKey, "false");
    }
  };
  writeGiven("TIME", "TIME_CHECKED", m_data.GetFlag("ID_TIME_CHECKED"), GetTime());
  writeGiven("DISTANCE", "PHASE_DISTANCE_CHECKED", m_data.GetFlag("ID_DISTANCE_CHECKED"), GetDistance());
  writeGiven("SPEED", "ENDSPEED_CHECKED", m_data.GetFlag("ID_SPEED_CHECKED"),
             m_data.GetTechvalue("ID_END_SPEED"));
  // The page shows a braking phase's acceleration as a magnitude.
  std::optional<CQNTechvalue> shownAcceleration;
  if (GetAccelerationValue() != nullptr) {
    shownAcceleration = *GetAccelerationValue();
    if (IsBrake()) shownAcceleration->SetValue(-shownAcceleration->GetValue(""));
  }
  writeGiven("ACCELERATION", "PHASE_ACCELERATION_CHECKED", m_data.GetFlag("ID_ACCELERATION_CHECKED"),
             shownAcceleration ? &*shownAcceleration : nullptr);
}

void CLinearMotionPhase::Trace(CLunexStringList& report) const {
  // Adding to a list always succeeds.
  (void)report.Add(CLunexString(" Phase Type: ") + GetPhaseType() +
                   (IsDirectionUp() ? " (direction up) " : " (direction down) "));
  (void)report.Add(TracePhaseValueLine("\tTime: ", GetTime()));
  (void)report.Add(TracePhaseValueLine("\tDistance: ", GetDistance()));
  (void)report.Add(TracePhaseValueLine("\tEnd Speed: ", m_data.GetTechvalue("ID_END_SPEED")));
  (void)report.Add(TracePhaseValueLine("\tAcceleration: ", GetAccelerationValue()));
  (void)report.Add(TracePhaseValueLine("\tJerk: ", &GetJerk()));
  (void)report.Add(TracePhaseValueLine("\tFeed Force: ", GetFeedForce()));
  (void)report.Add(TracePhaseValueLine("\tAdditional Mass: ", GetAdditionalMass()));
  (void)report.Add("");
}

namespace {

// The three stretches of a jerk-limited phase: a ramp of the acceleration from 0 to the peak, a
// stretch at the peak and a ramp back to 0. Speed and position relative to the phase's start.
struct JerkStretches {
  double peak = 0;
  double firstRamp = 0;
  double constant = 0;
  double secondRamp = 0;
  double startSpeed = 0;

  double SpeedAt(double tau) const {
    if (tau <= firstRamp) return startSpeed + FirstRampSpeedChange(tau);
    const double v1 = startSpeed + FirstRampSpeedChange(firstRamp);
    if (tau <= firstRamp + constant) return v1 + peak * (tau - firstRamp);
    const double v2 = v1 + peak * constant;
    const double t = tau - firstRamp - constant;
    return v2 + peak * t - SecondRampShortfall(t, 2);
  }
  double PositionAt(double tau) const {
    if (tau <= firstRamp) return startSpeed * tau + FirstRampPosition(tau);
    const double v1 = startSpeed + FirstRampSpeedChange(firstRamp);
    const double x1 = startSpeed * firstRamp + FirstRampPosition(firstRamp);
    if (tau <= firstRamp + constant) {
      const double t = tau - firstRamp;
      return x1 + v1 * t + peak * t * t / 2;
    }
    const double v2 = v1 + peak * constant;
    const double x2 = x1 + v1 * constant + peak * constant * constant / 2;
    const double t = tau - firstRamp - constant;
    return x2 + v2 * t + peak * t * t / 2 - SecondRampShortfall(t, 3);
  }

private:
  double FirstRampSpeedChange(double t) const { return firstRamp > 0 ? peak * t * t / (2 * firstRamp) : 0; }
  double FirstRampPosition(double t) const { return firstRamp > 0 ? peak * t * t * t / (6 * firstRamp) : 0; }
  // What the falling acceleration of the second ramp takes off the speed (order 2) or the
  // position (order 3) against holding the peak.
  double SecondRampShortfall(double t, int order) const {
    if (!(secondRamp > 0)) return 0;
    return order == 2 ? peak * t * t / (2 * secondRamp) : peak * t * t * t / (6 * secondRamp);
  }
};

// False when a value is missing or the jerk leaves no jerk-limited motion.
bool SplitLinearJerkPhase(const CLinearMotionPhase& phase, const CQNTechvalue* jerk, double startSpeed,
                          JerkStretches& stretches) {
  if (jerk == nullptr) return false;
  const double j = jerk->GetValue("61");
  const double T = phase.GetData().GetDouble("ID_TIME", "16");
  const double a = phase.GetData().GetDouble("ID_ACCELERATION", "81");
  double constant = 0, firstRamp = 0, secondRamp = 0;
  if (!SplitJerkLimitedPhase(T, a, j, constant, firstRamp, secondRamp)) return false;
  const double peak = GetJerkLimitedPeakAcceleration(T, a, j);
  if (peak == 0) return false;
  stretches = {peak, firstRamp, constant, secondRamp, startSpeed};
  return true;
}

}  // namespace

void CLinearMotionPhase::AddJerkLimitedSpeedPoints(const CQNTechvalue* jerk, CurvePoints& points,
                                                   CQNTechvalue* startTime,
                                                   const CQNTechvalue* startSpeed) const {
  if (startTime == nullptr || startSpeed == nullptr) return;
  JerkStretches stretches;
  if (!SplitLinearJerkPhase(*this, jerk, startSpeed->GetValue("20"), stretches)) return;
  const double t0 = startTime->GetValue("16");
  const double sign = IsDirectionUp() ? 1 : -1;
  const double r = stretches.firstRamp;
  const double c = stretches.constant;
  const double r2 = stretches.secondRamp;
  const auto add = [&](double tau) { points.emplace_back(t0 + tau, sign * stretches.SpeedAt(tau)); };
  for (int i = 0; i < 5; ++i) add(i * r / 5);
  add(r);
  add(r + c);
  for (int i = 0; i <= 5; ++i) add(r + c + i * r2 / 5);
  startTime->SetValue(CQNTechvalue("16", t0 + r + c + r2).GetValue(startTime->GetUnit()));
}

void CLinearMotionPhase::AddJerkLimitedPositionPoints(const CQNTechvalue* jerk, CurvePoints& points,
                                                      CQNTechvalue* startTime, CQNTechvalue* startPosition,
                                                      const CQNTechvalue* startSpeed) const {
  if (startTime == nullptr || startPosition == nullptr || startSpeed == nullptr) return;
  JerkStretches stretches;
  if (!SplitLinearJerkPhase(*this, jerk, startSpeed->GetValue("20"), stretches)) return;
  const double t0 = startTime->GetValue("16");
  const double s0 = startPosition->GetValue("3");
  const double sign = IsDirectionUp() ? 1 : -1;
  const double r = stretches.firstRamp;
  const double c = stretches.constant;
  const double r2 = stretches.secondRamp;
  const auto add = [&](double tau) { points.emplace_back(t0 + tau, s0 + sign * stretches.PositionAt(tau)); };
  for (int i = 0; i < 5; ++i) add(i * r / 5);
  for (int i = 0; i < 5; ++i) add(r + i * c / 5);
  for (int i = 0; i <= 5; ++i) add(r + c + i * r2 / 5);
  const double duration = r + c + r2;
  startTime->SetValue(CQNTechvalue("16", t0 + duration).GetValue(startTime->GetUnit()));
  startPosition->SetValue(
      CQNTechvalue("3", s0 + sign * stretches.PositionAt(duration)).GetValue(startPosition->GetUnit()));
}

CQNTechvalue CLinearMotionPhase::GetEffectiveTravel(
    const std::vector<std::unique_ptr<AMotionPhase>>& phases) {
  double position = 0, lowest = 0, highest = 0;
  for (const auto& phase : phases) {
    const auto* linear = dynamic_cast<const CLinearMotionPhase*>(phase.get());
    if (linear == nullptr || linear->GetDistance() == nullptr) continue;
    const double distance = linear->GetDistance()->GetValue("3");
    position += linear->IsDirectionUp() ? distance : -distance;
    lowest = std::fmin(lowest, position);
    highest = std::fmax(highest, position);
  }
  CQNTechvalue travel("3", highest - lowest);
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString unit = shell != nullptr ? shell->GetDefaultUnit("2") : CLunexString();
  if (!unit.IsEmpty()) travel.SetUnit(unit);
  return travel;
}
