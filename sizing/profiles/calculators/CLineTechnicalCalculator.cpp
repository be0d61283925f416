// CLineTechnicalCalculator.cpp - closed forms of the constant-acceleration laws and the sampled
// values of the shaped laws.
#include "profiles/calculators/CLineTechnicalCalculator.h"

#include <cmath>

#include "motion/curves/APhasePointsCalculator.h"
#include "motion/laws/MotionLaws.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/internal/FiniteRatio.h"

namespace {

// Answers what speed or acceleration a phase has on average, at its greatest torque or power, and
// at its ends. Most queries take the record's own value for closed-form laws and phases that are
// no ramp; otherwise they set up a points calculator from the record and the start values and
// sample it at a computed instant. A null calculator means falling back to the record, except for
// the average speed, which becomes 0. The type text decides whether the curve is read as
// accelerating or braking.
bool IsAccelerating(const CLunexString& type) { return type == "ACCELERATE"; }
bool IsBraking(const CLunexString& type) { return type == "BRAKE"; }
bool IsRamp(const CLunexString& type) { return IsAccelerating(type) || IsBraking(type); }

MotionLawFactors LineLawFactors(const CLunexString& law) {
  return GetMotionLawFactors(GetMotionLawFactorCache(), law);
}

// The instant of peak acceleration: after T·CX_AT/CX_VT of an accelerating phase, as long before
// the end of a braking one.
double LineTimeOfMaxTorque(const PhaseKinematics& record, double startTime, const CLunexString& type) {
  const MotionLawFactors factors = LineLawFactors(record.law);
  // With start 10, time 2 and a ratio of 0.25 the offset is 0.5: the peak lies at 10.5 when
  // accelerating and at 11.5 when braking.
  const double offset = record.time * FiniteRatio(factors.CX_AT, factors.CX_VT);
  return IsBraking(type) ? startTime + record.time - offset : startTime + offset;
}

}  // namespace

// The result may be null, which callers test before use; they do not delete it.
const APhasePointsCalculator* CLineTechnicalCalculator::PointsCalculator(const PhaseKinematics& record,
                                                                         double startTime,
                                                                         double startPosition,
                                                                         double startSpeed) const {
  PhasePointsInput input;
  input.kinematics = record;
  input.startDistance = startPosition;
  input.startSpeed = startSpeed;
  input.startTime = startTime;
  input.pointCount = m_pointCount;
  input.linear = m_linear;
  return GetPhasePointsCalculator(input);
}

const APhasePointsCalculator* CLineTechnicalCalculator::RampPointsCalculator(const PhaseKinematics& record,
                                                                             double startTime,
                                                                             double startPosition,
                                                                             double startSpeed,
                                                                             const CLunexString& type) const {
  // Null tells the caller to answer from the record. It stands for a closed-form law, a phase that
  // is no ramp, or a law without a points calculator, and callers treat these alike.
  if (IsClosedFormLaw(record.law) || !IsRamp(type)) return nullptr;
  return PointsCalculator(record, startTime, startPosition, startSpeed);
}

double CLineTechnicalCalculator::GetAverageSpeed(const PhaseKinematics& record, double startTime,
                                                 double startPosition, double startSpeed,
                                                 const CLunexString& type) const {
  // Under constant acceleration the mean of both end speeds is exact: from 10 to 30 it is 20.
  if (IsClosedFormLaw(record.law)) return (record.speed + startSpeed) / 2;
  const APhasePointsCalculator* calculator = PointsCalculator(record, startTime, startPosition, startSpeed);
  if (calculator == nullptr) return 0;
  CurvePoints points;
  if (IsRamp(type)) {
    calculator->GetSpeedPoints(points, IsAccelerating(type));
  } else {
    calculator->GetConstantSpeedPoints(points);
  }
  // Without this test an empty curve would lead to a division by zero below.
  if (points.empty()) return 0;
  double sum = 0;
  // Magnitudes are averaged, each point with equal weight whatever its spacing, so this path gives
  // no negative result, while the closed form above keeps the sign.
  for (const auto& point : points) sum += std::fabs(point.second);
  return sum / static_cast<double>(points.size());
}

double CLineTechnicalCalculator::GetSpeedAtMaxTorque(const PhaseKinematics& record, double startTime,
                                                     double startPosition, double startSpeed,
                                                     const CLunexString& type) const {
  const APhasePointsCalculator* calculator =
      RampPointsCalculator(record, startTime, startPosition, startSpeed, type);
  if (calculator == nullptr) return record.speed;
  const double tau = LineTimeOfMaxTorque(record, startTime, type);
  return std::fabs(calculator->GetSpeedAtTime(tau, IsAccelerating(type)));
}

double CLineTechnicalCalculator::GetSpeedAtMaxPower(const PhaseKinematics& record, double startTime,
                                                    double startPosition, double startSpeed,
                                                    const CLunexString& type) const {
  // Tested before a points calculator is requested, so this law is not sampled for its speed here.
  if (record.law == kLawCAMImport) return startSpeed;
  // PointsCalculator is used and not RampPointsCalculator, so closed-form laws and constant phases
  // are sampled here as well.
  const APhasePointsCalculator* calculator = PointsCalculator(record, startTime, startPosition, startSpeed);
  if (calculator == nullptr) return record.speed;
  // The span is twice the phase time, so a share of 0.5 marks the far end of the phase. With start
  // 10, time 2 and a share of 0.375 the offset is 1.5, giving 11.5 when accelerating and 10.5 when
  // braking.
  const double tau = GetTimeOfMaxPower(type, startTime, 2 * record.time, record);
  return calculator->GetSpeedAtTime(tau, IsAccelerating(type));
}

// The sampled value keeps its sign, unlike in GetAccelerationAtMaxTorque, which returns the
// magnitude.
double CLineTechnicalCalculator::GetAccelerationAtMaxPower(const PhaseKinematics& record, double startTime,
                                                           double startPosition, double startSpeed,
                                                           const CLunexString& type) const {
  const APhasePointsCalculator* calculator =
      RampPointsCalculator(record, startTime, startPosition, startSpeed, type);
  if (calculator == nullptr) return record.acceleration;
  const double tau = GetTimeOfMaxPower(type, startTime, 2 * record.time, record);
  return calculator->GetAccelerationAtTime(tau, IsAccelerating(type));
}

// Only the sampled value is made positive; the record's acceleration is returned with whatever
// sign it has.
double CLineTechnicalCalculator::GetAccelerationAtMaxTorque(const PhaseKinematics& record, double startTime,
                                                            double startPosition, double startSpeed,
                                                            const CLunexString& type) const {
  const APhasePointsCalculator* calculator =
      RampPointsCalculator(record, startTime, startPosition, startSpeed, type);
  if (calculator == nullptr) return record.acceleration;
  const double tau = LineTimeOfMaxTorque(record, startTime, type);
  return std::fabs(calculator->GetAccelerationAtTime(tau, IsAccelerating(type)));
}

double CLineTechnicalCalculator::GetBoundaryAcceleration(const PhaseKinematics& record, double startTime,
                                                         double startPosition, double startSpeed,
                                                         const CLunexString& type, bool slowEnd) const {
  const APhasePointsCalculator* calculator =
      RampPointsCalculator(record, startTime, startPosition, startSpeed, type);
  if (calculator == nullptr) return record.acceleration;
  // The slow end is the start of an accelerating phase and the end of a braking one. So
  // accelerating with slowEnd samples startTime, braking with slowEnd samples startTime plus the
  // phase time, and without slowEnd the two swap.
  const bool atEnd = (IsAccelerating(type) && !slowEnd) || (IsBraking(type) && slowEnd);
  const double tau = atEnd ? startTime + record.time : startTime;
  return std::fabs(calculator->GetAccelerationAtTime(tau, IsAccelerating(type)));
}

// The share applies to the span the caller passes, but braking counts back from the end of the
// phase itself, startTime plus record.time. A phase that is no ramp answers its start.
double CLineTechnicalCalculator::GetTimeOfMaxPower(const CLunexString& type, double startTime, double span,
                                                   const PhaseKinematics& record) const {
  if (record.law == kLawCAMImport) return startTime;
  const double share = LineLawFactors(record.law).CX_PT;
  if (IsAccelerating(type)) return startTime + span * share;
  if (IsBraking(type)) return startTime + record.time - span * share;
  return startTime;
}
