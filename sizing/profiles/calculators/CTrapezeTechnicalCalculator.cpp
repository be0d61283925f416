// CTrapezeTechnicalCalculator.cpp - the closed forms of LAW_LINEAR and the factor forms of the
// shaped laws for the trapeze move.
#include "profiles/calculators/CTrapezeTechnicalCalculator.h"

#include <cmath>

#include "foundation/text/NumberText.h"
#include "motion/laws/MotionLaws.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/internal/FiniteRatio.h"

namespace {

// CV ties a ramp's mean speed to its top speed, mean = u + (v − u) / CV, so CV 2 describes a
// straight ramp.
MotionLawFactors TrapezeLawFactors(const CLunexString& law) {
  return GetMotionLawFactors(GetMotionLawFactorCache(), law);
}

bool IsTrapezeLinearLaw(const CLunexString& law) { return law == kLawLinear; }

// B of the top-speed quadratic A·v² + B·v + C = 0 of a shaped law, r = CV²/CA.
double TopSpeedB(const MotionLawFactors& factors, double u, double a, double T) {
  const double r = FiniteRatio(factors.CV * factors.CV, factors.CA);
  return 2 * u * (1 - factors.CV) - r * a * T;
}

// Whether the shaped formulas can work with the row: a row of zeros (a law the database has no
// row for) or CV 1 leaves them dividing by 0, so no trapeze of the law is admitted.
bool HasUsableTrapezeFactors(const MotionLawFactors& factors) {
  return factors.CV != 0 && factors.CV != 1 && factors.CA != 0;
}

}  // namespace

// Fills the gaps in a fixed order because each step feeds the next: top speed, acceleration, ramp
// distance, ramp time, then the move's time or distance. At most one of the four values may be
// missing, since its formula reads the other three from the record. The checked flags stay as they
// were, so another call on the completed record derives the same value again.
void CTrapezeTechnicalCalculator::CalculateAccelerationPhase(PhaseKinematics& record, double u, double& time,
                                                             double& distance, double& acceleration,
                                                             double& topSpeed) const {
  double v = record.speed;
  if (!record.speedChecked) {
    v = GetTopSpeed(record.law, u, record.acceleration, record.distance, record.time);
    record.speed = v;
  }
  double a = record.acceleration;
  if (!record.accelerationChecked) {
    a = GetRampAcceleration(record.law, u, v, record.distance, record.time);
    record.acceleration = a;
  }
  const double s1 = GetRampDistance(record.law, u, v, a);
  const double t1 = GetRampTime(record.law, s1, u, v);
  // With u 0, v 2, a 1 and S 8 a straight ramp takes 2 and covers 2, so T = (8 − 4) / 2 + 4 = 6;
  // the next line is the inverse, (6 − 4) · 2 + 4 = 8.
  if (!record.timeChecked) record.time = FiniteRatio(record.distance - 2 * s1, v) + 2 * t1;
  if (!record.distanceChecked) record.distance = (record.time - 2 * t1) * v + 2 * s1;
  time = t1;
  distance = s1;
  acceleration = a;
  topSpeed = v;
}

void CTrapezeTechnicalCalculator::CalculateConstantPhase(PhaseKinematics& record, double u, double& time,
                                                         double& distance, double& topSpeed) const {
  double t1 = 0, s1 = 0, a = 0;
  // Must run before the subtractions, as it writes a missing time or distance into the record.
  // Nothing clamps the results: ramps that need more than half the move give a negative phase.
  CalculateAccelerationPhase(record, u, t1, s1, a, topSpeed);
  time = record.time - 2 * t1;
  distance = record.distance - 2 * s1;
}

void CTrapezeTechnicalCalculator::CalculateBrakePhase(PhaseKinematics& record, double u, double& time,
                                                      double& distance, double& acceleration,
                                                      double& topSpeed) const {
  CalculateAccelerationPhase(record, u, time, distance, acceleration, topSpeed);
  // The move is symmetric, so only the sign of the output changes; the record keeps its own
  // acceleration.
  acceleration = -acceleration;
}

double CTrapezeTechnicalCalculator::GetTopSpeed(const CLunexString& law, double u, double a, double S,
                                                double T) const {
  if (IsTrapezeLinearLaw(law)) {
    const double m = a * T / 2;
    const double d = m * m - a * S;
    // The negated test also turns away NaN. d = 0 answers 0 too, in step with the strict
    // comparison for this law in CheckSpeedMissing.
    if (!(d > 0)) return 0;
    const double root = std::sqrt(d);
    // Of the two solutions the one nearer u is taken. For u 0, a 1, T 6 and S 8, m is 3 and d is
    // 1, which gives 2 and not 4: a ramp to 4 would outlast T / 2.
    return FiniteOrZero(root <= m ? u + (m - root) : u + (m + root));
  }
  const MotionLawFactors factors = TrapezeLawFactors(law);
  const double r = FiniteRatio(factors.CV * factors.CV, factors.CA);
  const double A = factors.CV - 1;
  const double B = TopSpeedB(factors, u, a, T);
  // The quadratic comes from S = v·T − (v − u)²·(CV − 1) / (r·a). CV 2, CA 4, u 0, a 1, T 6 and S
  // 8 give A = 1, B = −6, C = 8 and the roots 2 and 4, of which the smaller is returned.
  const double C = (factors.CV - 1) * u * u + r * a * S;
  const double D = B * B - 4 * A * C;
  if (!(D > 0)) return 0;
  const double first = FiniteRatio(-B - std::sqrt(D), 2 * A);
  const double second = FiniteRatio(std::sqrt(D) - B, 2 * A);
  if (first < 0 && second < 0) return 0;
  if (first < 0) return second;
  if (second < 0) return first;
  return std::fmin(first, second);
}

double CTrapezeTechnicalCalculator::GetRampTimeOfTrapeze(const CLunexString& law, double u, double v,
                                                         double S, double T) const {
  if (IsTrapezeLinearLaw(law)) return T - FiniteRatio(S, u + v);
  const MotionLawFactors factors = TrapezeLawFactors(law);
  // Half the distance lost against running at v for all of T, divided by the mean speed a ramp
  // loses. Both are negative for v above u and CV above 1: S 8, v 2, T 6, u 0 and CV 2 give −2 /
  // −1 = 2.
  return FiniteRatio((S - v * T) / 2, u + FiniteRatio(v - u, factors.CV) - v);
}

double CTrapezeTechnicalCalculator::GetRampAcceleration(const CLunexString& law, double u, double v, double S,
                                                        double T) const {
  const double tau = GetRampTimeOfTrapeze(law, u, v, S, T);
  if (!(tau > 0)) return 0;
  const CMotionPhaseTechnicalCalculator solver(m_linear);
  return FiniteOrZero(solver.AccelerationFromTimeSpeeds(law, false, tau, u, v));
}

double CTrapezeTechnicalCalculator::GetRampDistance(const CLunexString& law, double u, double v,
                                                    double a) const {
  const CMotionPhaseTechnicalCalculator solver(m_linear);
  return FiniteOrZero(solver.DistanceFromSpeedsAcceleration(law, false, u, v, a));
}

double CTrapezeTechnicalCalculator::GetRampTime(const CLunexString& law, double s, double u, double v) const {
  const CMotionPhaseTechnicalCalculator solver(m_linear);
  return FiniteOrZero(solver.TimeFromDistanceSpeeds(law, false, s, u, v));
}

bool CTrapezeTechnicalCalculator::CheckSpeedMissing(const PhaseKinematics& record, double u) const {
  const double a = record.acceleration;
  // The linear test below divides by a, so a value that equals 0 within the compare digits is
  // refused like 0 itself.
  if (record.speedChecked || a <= 0 || CompareWithTolerance(kProfileCompareDigits, a, 0) == 0) return false;
  const double S = record.distance;
  const double T = record.time;
  // This is d > 0 of GetTopSpeed divided by a²: with a 1 and T 6, S 8 passes and S 9 does not.
  if (IsTrapezeLinearLaw(record.law)) return S / a < T * T / 4;
  const MotionLawFactors factors = TrapezeLawFactors(record.law);
  // Without this guard CA 0 would make r 0, both sides of the comparison would shrink to 4·u²·(CV
  // − 1)², and a law without factors could pass.
  if (!HasUsableTrapezeFactors(factors)) return false;
  const double r = FiniteRatio(factors.CV * factors.CV, factors.CA);
  const double B = TopSpeedB(factors, u, a, T);
  return (r * S * a + (factors.CV - 1) * u * u) * 4 * (factors.CV - 1) <= B * B;
}

bool CTrapezeTechnicalCalculator::CheckAccelerationMissing(const PhaseKinematics& record, double u) const {
  if (record.accelerationChecked || record.speed <= 0) return false;
  if (!IsTrapezeLinearLaw(record.law) && !HasUsableTrapezeFactors(TrapezeLawFactors(record.law)))
    return false;
  const double tau = GetRampTimeOfTrapeze(record.law, u, record.speed, record.distance, record.time);
  // A ramp of T / 2 is the triangle and still counts. For LAW_LINEAR with u 0, v 2 and T 6, S 6
  // gives a ramp of 3 and passes, while S 4 gives 4 and S 12 gives 0, and both fail.
  return tau > 0 && tau <= record.time / 2;
}

bool CTrapezeTechnicalCalculator::CheckDistanceMissing(const PhaseKinematics& record, double u) const {
  const double a = record.acceleration;
  if (record.distanceChecked || a <= 0) return false;
  if (!IsTrapezeLinearLaw(record.law) && !HasUsableTrapezeFactors(TrapezeLawFactors(record.law)))
    return false;
  const double v = record.speed;
  const double rampTime = IsTrapezeLinearLaw(record.law)
                              ? v / a
                              : GetRampTime(record.law, GetRampDistance(record.law, u, v, a), u, v);
  // The same bound as in GetMinimumTime, so the two have to change together.
  return rampTime <= record.time / 2;
}

bool CTrapezeTechnicalCalculator::CheckTimeMissing(const PhaseKinematics& record, double u) const {
  const double a = record.acceleration;
  if (record.timeChecked || a <= 0) return false;
  if (!IsTrapezeLinearLaw(record.law) && !HasUsableTrapezeFactors(TrapezeLawFactors(record.law)))
    return false;
  const double v = record.speed;
  const double rampDistance =
      IsTrapezeLinearLaw(record.law) ? (u + v) * v / (2 * a) : GetRampDistance(record.law, u, v, a);
  // Pairs with GetMinimumDistance: with u 0, v 2 and a 1 the ramp covers 2, so S must be at least
  // 4.
  return rampDistance <= record.distance / 2;
}

ValueRange CTrapezeTechnicalCalculator::GetSpeedRange(const PhaseKinematics& record, double u) const {
  const double S = record.distance;
  const double T = record.time;
  if (T < 0) return {0, 0};
  const double mean = FiniteRatio(S, T);
  if (IsTrapezeLinearLaw(record.law)) return {mean, 2 * mean};
  // The ends are the two extreme shapes: a run at the mean speed without ramps, and a triangle,
  // whose top lies CV times as far above u as the mean does.
  return {mean, u + TrapezeLawFactors(record.law).CV * (mean - u)};
}

ValueRange CTrapezeTechnicalCalculator::GetAccelerationRange(const PhaseKinematics& record, double u) const {
  // The triangle's top speed has the longest ramps and so the lowest acceleration. For LAW_LINEAR
  // with u 0, S 8 and T 6 the top speed is 2.67, the ramp lasts 3 and the limit is about 0.89.
  const double upperSpeed = GetSpeedRange(record, u).second;
  return {GetRampAcceleration(record.law, u, upperSpeed, record.distance, record.time), kNoUpperLimit};
}

ValueRange CTrapezeTechnicalCalculator::GetMinimumTime(const PhaseKinematics& record, double u) const {
  const double v = record.speed;
  const double a = record.acceleration;
  if (IsTrapezeLinearLaw(record.law)) return {FiniteRatio(2 * v, a), kNoUpperLimit};
  return {2 * GetRampTime(record.law, GetRampDistance(record.law, u, v, a), u, v), kNoUpperLimit};
}

ValueRange CTrapezeTechnicalCalculator::GetMinimumDistance(const PhaseKinematics& record, double u) const {
  const double v = record.speed;
  const double a = record.acceleration;
  if (IsTrapezeLinearLaw(record.law)) return {FiniteRatio(v * (u + v), a), kNoUpperLimit};
  return {2 * GetRampDistance(record.law, u, v, a), kNoUpperLimit};
}
