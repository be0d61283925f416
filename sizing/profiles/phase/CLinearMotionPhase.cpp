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
#include "profiles/internal/PhaseKindForms.h"

namespace {

// Describes one stretch of a linear axis's movement as named values in the block m_data and
// answers questions about it, mostly through helpers that the rotative phase calls too. The
// constructor fills the block, Calculate completes the open values from the start speed, and the
// getters, the page and the trace read the result. The chart points are worked out here:
// SplitLinearJerkPhase turns the stored time and acceleration plus a jerk into three stretches,
// and the two point methods sample them. Those methods move the caller's start values on, so
// phases have to be charted in their order of travel.
constexpr PhasePageKeys kLinearPageKeys = {"DLGDATA.DLGVARS.IDD_MOTION_PROFILE.",
                                           "FEED_FORCE",
                                           "ADDITIONAL_MASS",
                                           "DISTANCE",
                                           "PHASE_DISTANCE_CHECKED",
                                           "ACCELERATION",
                                           "PHASE_ACCELERATION_CHECKED"};

// The labels are matched by position alone, and their order differs from the page keys above,
// which start with the two loads. Swapped entries would still compile and print a value under the
// wrong label.
constexpr PhaseTraceLabels kLinearTraceLabels = {
    "\tDistance: ", "\tAcceleration: ", "\tFeed Force: ", "\tAdditional Mass: "};

}  // namespace

// Time and distance start as the given pair, so a new phase leaves end speed and acceleration to
// be completed by Calculate. The names used here have to match those in the getters below, because
// a misspelt name shows up only as a null or empty value at run time.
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

// Both results outlive the call: the static lasts as long as the program, the held value as long
// as it stays in this phase's block. Callers therefore get a reference and need no null check.
const CQNTechvalue& CLinearMotionPhase::GetJerk() const {
  static const CQNTechvalue noJerk("61", 0);
  const CQNTechvalue* jerk = m_data.GetTechvalue("ID_JERK");
  return jerk != nullptr ? *jerk : noJerk;
}

CQNTechvalue CLinearMotionPhase::GetEndSpeed() const { return GetHeldValueOrEmpty(*this, "ID_END_SPEED"); }

// Hands out a copy, so a change to the result does not reach the phase. A missing name gives a
// default-constructed value, not a 0 in "81" as GetJerk does for its own unit.
CQNTechvalue CLinearMotionPhase::GetAcceleration() const {
  const CQNTechvalue* acceleration = GetAccelerationValue();
  return acceleration != nullptr ? *acceleration : CQNTechvalue();
}

void CLinearMotionPhase::GetKinematics(PhaseKinematics& kinematics) const {
  ReadKindKinematics(*this, kinematics);
}

CQNTechvalue CLinearMotionPhase::GetLawAcceleration(const CQNTechvalue* startTime,
                                                    const CQNTechvalue* startPosition,
                                                    const CQNTechvalue* startSpeed, bool slowEnd) const {
  return GetKindLawAcceleration(*this, startTime, startPosition, startSpeed, slowEnd);
}

CQNTechvalue CLinearMotionPhase::GetEffectiveAcceleration(const CQNTechvalue* startSpeed) const {
  return GetKindEffectiveAcceleration(*this, startSpeed);
}

// This method and the four after it differ only in the ESampledPhaseValue they pass. A wrong
// selector would compile and return a plausible number, so check the selector first when one of
// them is copied or changed.
CQNTechvalue CLinearMotionPhase::GetAverageSpeed(const CQNTechvalue* startTime,
                                                 const CQNTechvalue* startPosition,
                                                 const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::AverageSpeed, startTime, startPosition, startSpeed);
}

CQNTechvalue CLinearMotionPhase::GetSpeedForTMax(const CQNTechvalue* startTime,
                                                 const CQNTechvalue* startPosition,
                                                 const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::SpeedAtMaxTorque, startTime, startPosition,
                             startSpeed);
}

CQNTechvalue CLinearMotionPhase::GetSpeedForPMax(const CQNTechvalue* startTime,
                                                 const CQNTechvalue* startPosition,
                                                 const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::SpeedAtMaxPower, startTime, startPosition,
                             startSpeed);
}

CQNTechvalue CLinearMotionPhase::GetAccelerationForPMax(const CQNTechvalue* startTime,
                                                        const CQNTechvalue* startPosition,
                                                        const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::AccelerationAtMaxPower, startTime, startPosition,
                             startSpeed);
}

CQNTechvalue CLinearMotionPhase::GetAccelerationForTMax(const CQNTechvalue* startTime,
                                                        const CQNTechvalue* startPosition,
                                                        const CQNTechvalue* startSpeed) const {
  return GetSampledKindValue(*this, ESampledPhaseValue::AccelerationAtMaxTorque, startTime, startPosition,
                             startSpeed);
}

// The null test has to stay ahead of the call, because CompletePhaseValues receives the speed by
// dereferencing the pointer. The text handed over last names this method, as the trace line above
// it does.
bool CLinearMotionPhase::Calculate(const CQNTechvalue* startSpeed) {
  if (startSpeed == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "CLinearMotionPhase::Calculate(): no start speed\n";
    return false;
  }
  return CompletePhaseValues(*this, *startSpeed, "", "CLinearMotionPhase::Calculate()");
}

void CLinearMotionPhase::WriteToDialog(const CLunexString& root) const {
  WritePhaseToPage(*this, kLinearPageKeys, root);
}

void CLinearMotionPhase::Trace(CLunexStringList& report) const {
  TracePhaseValues(*this, kLinearTraceLabels, GetJerk(), report);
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

  // Adds up the speed gained in the stretches before tau, then the part gained inside the current
  // one. With peak 2, ramps of 1, a constant stretch of 2 and start speed 0, the speed is 1 after
  // the first ramp, 1 + 2 * 2 = 5 after the constant stretch and 5 + 2 - 1 = 6 at the end. A tau
  // past the end is not clamped.
  double SpeedAt(double tau) const {
    if (tau <= firstRamp) return startSpeed + FirstRampSpeedChange(tau);
    const double v1 = startSpeed + FirstRampSpeedChange(firstRamp);
    if (tau <= firstRamp + constant) return v1 + peak * (tau - firstRamp);
    const double v2 = v1 + peak * constant;
    // From here on t counts from the start of the second ramp. The speed is taken as if the peak
    // still held, and the shortfall is then subtracted.
    const double t = tau - firstRamp - constant;
    return v2 + peak * t - SecondRampShortfall(t, 2);
  }
  // The integral of SpeedAt over the same three stretches, so a change to one needs the matching
  // change to the other. With the numbers given there, the position is 2 / 6 = 0.333 after the
  // first ramp, 0.333 + 2 + 4 = 6.333 after the constant stretch and 6.333 + 5 + 1 - 0.333 = 12 at
  // the end, which is the mean speed 3 times the duration 4.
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
  // A ramp of length 0 would divide by zero here, so it contributes nothing. At t = firstRamp the
  // result is peak * firstRamp / 2, half of what the full peak would give.
  double FirstRampSpeedChange(double t) const { return firstRamp > 0 ? peak * t * t / (2 * firstRamp) : 0; }
  double FirstRampPosition(double t) const { return firstRamp > 0 ? peak * t * t * t / (6 * firstRamp) : 0; }
  // What the falling acceleration of the second ramp takes off the speed (order 2) or the
  // position (order 3) against holding the peak.
  double SecondRampShortfall(double t, int order) const {
    // Written as a negated comparison so that a NaN length also ends here, as well as 0 and
    // negative lengths.
    if (!(secondRamp > 0)) return 0;
    return order == 2 ? peak * t * t / (2 * secondRamp) : peak * t * t * t / (6 * secondRamp);
  }
};

// False when a value is missing or the jerk leaves no jerk-limited motion.
bool SplitLinearJerkPhase(const CLinearMotionPhase& phase, const CQNTechvalue* jerk, double startSpeed,
                          JerkStretches& stretches) {
  if (jerk == nullptr) return false;
  const double j = jerk->GetValue("61");
  // Time and acceleration come from the phase's own block, so they have to be completed before a
  // chart is drawn. The jerk is a parameter and may differ from the held ID_JERK.
  const double T = phase.GetData().GetDouble("ID_TIME", "16");
  const double a = phase.GetData().GetDouble("ID_ACCELERATION", "81");
  double constant = 0, firstRamp = 0, secondRamp = 0;
  // The split delivers the constant stretch first, while JerkStretches lists it between the ramps.
  // Keep the named variables when touching either order.
  if (!SplitJerkLimitedPhase(T, a, j, constant, firstRamp, secondRamp)) return false;
  const double peak = GetJerkLimitedPeakAcceleration(T, a, j);
  // Without a peak there is nothing to ramp, so a phase of steady speed is refused and the caller
  // gets no jerk-limited points for it.
  if (peak == 0) return false;
  // Positional aggregate initialisation: the order has to follow the fields of JerkStretches, and
  // a private data member added to that struct would stop this line from compiling. The output is
  // written only on success.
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
  // The stretches are computed without regard to direction. The sign is applied to the finished
  // speed, so a downward phase appears mirrored below the time axis.
  const double sign = IsDirectionUp() ? 1 : -1;
  const double r = stretches.firstRamp;
  const double c = stretches.constant;
  const double r2 = stretches.secondRamp;
  const auto add = [&](double tau) { points.emplace_back(t0 + tau, sign * stretches.SpeedAt(tau)); };
  // The loop stops before i = 5 because the end of the ramp is added separately below. For r = 1
  // it gives 0, 0.2, 0.4, 0.6 and 0.8.
  for (int i = 0; i < 5; ++i) add(i * r / 5);
  add(r);
  // Speed is a straight line while the acceleration is constant, so the two ends of that stretch
  // are enough. The curved ramps need the points in between.
  add(r + c);
  for (int i = 0; i <= 5; ++i) add(r + c + i * r2 / 5);
  // The new time is computed in "16" and converted to the unit the caller's value already has, so
  // that unit survives the call. The start speed is not moved on here; the caller has to supply
  // the next phase's own.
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
  // The sign turns only the distance covered, not s0: a downward phase from 100 that covers 12
  // ends at 88.
  const auto add = [&](double tau) { points.emplace_back(t0 + tau, s0 + sign * stretches.PositionAt(tau)); };
  for (int i = 0; i < 5; ++i) add(i * r / 5);
  // Unlike speed, position is curved in the constant stretch too, so it is sampled in fifths as
  // well. The whole phase yields 5 + 5 + 6 = 16 points.
  for (int i = 0; i < 5; ++i) add(r + i * c / 5);
  for (int i = 0; i <= 5; ++i) add(r + c + i * r2 / 5);
  const double duration = r + c + r2;
  startTime->SetValue(CQNTechvalue("16", t0 + duration).GetValue(startTime->GetUnit()));
  // The end is evaluated at the same duration as the last sampled point, so the next phase's curve
  // starts where this one stops.
  startPosition->SetValue(
      CQNTechvalue("3", s0 + sign * stretches.PositionAt(duration)).GetValue(startPosition->GetUnit()));
}

// Adds up the signed distances and remembers the extremes. Up 300, down 100 and down 300 reach
// 300, 200 and -100, so the travel is 300 - (-100) = 400, although the end lies only 100 from the
// start. Only positions at the ends of phases are looked at.
CQNTechvalue CLinearMotionPhase::GetEffectiveTravel(
    const std::vector<std::unique_ptr<AMotionPhase>>& phases) {
  double position = 0, lowest = 0, highest = 0;
  for (const auto& phase : phases) {
    const auto* linear = dynamic_cast<const CLinearMotionPhase*>(phase.get());
    // Phases of another kind and null entries fail the cast and are passed over, as are linear
    // phases without a distance. The position simply carries on past them.
    if (linear == nullptr || linear->GetDistance() == nullptr) continue;
    const double distance = linear->GetDistance()->GetValue("3");
    position += linear->IsDirectionUp() ? distance : -distance;
    lowest = std::fmin(lowest, position);
    highest = std::fmax(highest, position);
  }
  CQNTechvalue travel("3", highest - lowest);
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString unit = shell != nullptr ? shell->GetDefaultUnit("2") : CLunexString();
  // With no shell or no default unit, the travel keeps the unit "3" it was created with.
  if (!unit.IsEmpty()) travel.SetUnit(unit);
  return travel;
}
