// CTriangleTechnicalCalculator.cpp - the pair formulas of the triangle move.
#include "profiles/calculators/CTriangleTechnicalCalculator.h"

#include <cmath>

#include "foundation/text/NumberText.h"
#include "motion/laws/MotionLaws.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/internal/FiniteRatio.h"

namespace {

// A row of CV 2 and CA 4 turns every factor form below into its linear counterpart, which is a
// handy check after changing one of them.
MotionLawFactors TriangleLawFactors(const CLunexString& law) {
  return GetMotionLawFactors(GetMotionLawFactorCache(), law);
}

bool IsTriangleLinearLaw(const CLunexString& law) { return law == kLawLinear; }

}  // namespace

bool CTriangleTechnicalCalculator::Calculate(double& halfTime, double& halfDistance, double u,
                                             PhaseKinematics& record) const {
  const CLunexString& law = record.law;
  // These references write straight into the record, so a completed value replaces whatever stood
  // there.
  double& T = record.time;
  double& S = record.distance;
  double& v = record.speed;
  double& a = record.acceleration;
  // The order of the branches is a precedence: when more than two values are given, the first
  // matching pair wins and the others are overwritten. With distance, speed and acceleration
  // given, the speed is computed anew. The flags are not changed, so a repeated call takes the
  // same branch.
  if (record.distanceChecked && record.accelerationChecked) {
    const double time = TimeFromDistanceAcceleration(law, u, S, a);
    v = SpeedFromDistanceAcceleration(law, u, S, a);
    T = time;
  } else if (record.distanceChecked && record.speedChecked) {
    const double time = TimeFromDistanceSpeeds(law, S, u, v);
    a = AccelerationFromDistanceSpeeds(law, S, u, v);
    T = time;
  } else if (record.timeChecked && record.accelerationChecked) {
    const double distance = DistanceFromTimeAcceleration(law, u, T, a);
    v = SpeedFromTimeAcceleration(law, u, T, a);
    S = distance;
  } else if (record.timeChecked && record.speedChecked) {
    const double distance = DistanceFromTimeSpeeds(law, T, u, v);
    a = AccelerationFromTimeSpeeds(law, T, u, v);
    S = distance;
  } else if (record.timeChecked && record.distanceChecked) {
    const double speed = SpeedFromTimeDistance(law, u, T, S);
    a = AccelerationFromTimeDistance(law, u, T, S);
    v = speed;
  } else if (record.speedChecked && record.accelerationChecked) {
    const double distance = DistanceFromSpeedsAcceleration(law, u, v, a);
    T = TimeFromSpeedsAcceleration(law, u, v, a);
    S = distance;
  } else {
    // Leaves before the halves are written, so the caller must not use them after false.
    return false;
  }
  halfTime = T / 2;
  halfDistance = S / 2;
  return true;
}

double CTriangleTechnicalCalculator::TimeFromDistanceAcceleration(const CLunexString& law, double u, double S,
                                                                  double a) const {
  if (IsTriangleLinearLaw(law)) {
    const double f = std::fabs(a) * S + u * u;
    // Both tests come before the root and the division are used: a acts as divisor, and f falls
    // below 0 when S is negative enough.
    if (CompareWithTolerance(kProfileCompareDigits, a, 0) == 0 || f < 0) return 0;
    // Each half covers S / 2, so the top speed is √(a·S + u²) and each ramp lasts (top − u) / a.
    // For u 1, a 2 and S 12 the root is 5 and T = 2 · (5 − 1) / 2 = 4.
    return 2 * std::fabs(FiniteRatio(std::sqrt(f) - u, a));
  }
  const MotionLawFactors factors = TriangleLawFactors(law);
  // Solves S = a·T² / CA + u·T for T. With u 1, a 2, S 12 and CA 4, g is 25 and l is 1, so the
  // roots are 4 and −6 and the answer is 4.
  const double g = FiniteRatio(4 * S * a, factors.CA) + u * u;
  const double l = FiniteRatio(2 * a, factors.CA);
  if (!(g > 0)) return 0;
  const double first = FiniteRatio(std::sqrt(g) - u, l);
  const double second = FiniteRatio(-u - std::sqrt(g), l);
  // A negative a with a positive u can make both roots positive; the earlier instant is the one
  // wanted.
  if (first > 0 && second > 0) return std::fmin(first, second);
  if (first > 0) return first;
  if (second > 0) return second;
  return 0;
}

double CTriangleTechnicalCalculator::SpeedFromDistanceAcceleration(const CLunexString& law, double u,
                                                                   double S, double a) const {
  if (IsTriangleLinearLaw(law)) {
    const double radicand = std::fabs(a) * S + u * u;
    return radicand < 0 ? 0 : FiniteOrZero(std::sqrt(radicand));
  }
  // The shaped laws go through the time. If no time exists it is 0, and SpeedFromTimeDistance then
  // answers u, whereas the linear form answers 0 for a negative radicand.
  return SpeedFromTimeDistance(law, u, TimeFromDistanceAcceleration(law, u, S, a), S);
}

double CTriangleTechnicalCalculator::TimeFromDistanceSpeeds(const CLunexString& law, double S, double u,
                                                            double v) const {
  if (IsTriangleLinearLaw(law)) return FiniteRatio(2 * S, u + v);
  // Distance divided by the mean speed, which both halves share. With CV 2, u 1 and v 5 the mean
  // is 3, so S 12 takes 4.
  return FiniteRatio(S, u + FiniteRatio(v - u, TriangleLawFactors(law).CV));
}

double CTriangleTechnicalCalculator::AccelerationFromDistanceSpeeds(const CLunexString& law, double S,
                                                                    double u, double v) const {
  if (IsTriangleLinearLaw(law)) return FiniteRatio(v * v - u * u, S);
  // The speeds fix the time first, and time and distance then give the acceleration through CA; CV
  // enters only in the first step.
  return AccelerationFromTimeDistance(law, u, TimeFromDistanceSpeeds(law, S, u, v), S);
}

double CTriangleTechnicalCalculator::DistanceFromTimeAcceleration(const CLunexString& law, double u, double T,
                                                                  double a) const {
  // The half ramps add a·(T / 2)² / 2 each, a·T² / 4 together, to the distance u·T: a 2, T 4 and u
  // 1 give 8 + 4 = 12.
  if (IsTriangleLinearLaw(law)) return FiniteOrZero(a * T * T / 4 + u * T);
  return FiniteRatio(a * T * T, TriangleLawFactors(law).CA) + u * T;
}

double CTriangleTechnicalCalculator::SpeedFromTimeAcceleration(const CLunexString& law, double u, double T,
                                                               double a) const {
  // Only half of T accelerates, hence a·T / 2: u 1, a 2 and T 4 reach 5.
  if (IsTriangleLinearLaw(law)) return FiniteOrZero(u + a * T / 2);
  return SpeedFromTimeDistance(law, u, T, DistanceFromTimeAcceleration(law, u, T, a));
}

double CTriangleTechnicalCalculator::DistanceFromTimeSpeeds(const CLunexString& law, double T, double u,
                                                            double v) const {
  if (IsTriangleLinearLaw(law)) return FiniteOrZero(T * (u + v) / 2);
  return FiniteOrZero(T * (u + FiniteRatio(v - u, TriangleLawFactors(law).CV)));
}

double CTriangleTechnicalCalculator::AccelerationFromTimeSpeeds(const CLunexString& law, double T, double u,
                                                                double v) const {
  if (IsTriangleLinearLaw(law)) return FiniteRatio(2 * (v - u), T);
  return AccelerationFromTimeDistance(law, u, T, DistanceFromTimeSpeeds(law, T, u, v));
}

double CTriangleTechnicalCalculator::SpeedFromTimeDistance(const CLunexString& law, double u, double T,
                                                           double S) const {
  if (IsTriangleLinearLaw(law)) return FiniteRatio(2 * S, T) - u;
  // Inverse of DistanceFromTimeSpeeds: the excess of the mean speed over u, times CV, is the top
  // speed's excess. A change to one needs the same change in the other.
  return u + FiniteRatio((S - u * T) * TriangleLawFactors(law).CV, T);
}

double CTriangleTechnicalCalculator::AccelerationFromTimeDistance(const CLunexString& law, double u, double T,
                                                                  double S) const {
  // Two separate ratios, so that T 0 answers 0. For S 12, T 4 and u 1 it is 4 · (0.75 − 0.25) = 2.
  if (IsTriangleLinearLaw(law)) return 4 * (FiniteRatio(S, T * T) - FiniteRatio(u, T));
  return FiniteRatio((S - u * T) * TriangleLawFactors(law).CA, T * T);
}

double CTriangleTechnicalCalculator::DistanceFromSpeedsAcceleration(const CLunexString& law, double u,
                                                                    double v, double a) const {
  if (IsTriangleLinearLaw(law)) return FiniteRatio(v * v - u * u, a);
  const MotionLawFactors factors = TriangleLawFactors(law);
  // T = (v − u)·CA / (CV·a) put into S = T·(u + (v − u) / CV). With u 1, v 5, a 2, CV 2 and CA 4
  // that is 4 · 6 · 4 / 8 = 12.
  return FiniteRatio((v - u) * (v - u + u * factors.CV) * factors.CA, a * factors.CV * factors.CV);
}

double CTriangleTechnicalCalculator::TimeFromSpeedsAcceleration(const CLunexString& law, double u, double v,
                                                                double a) const {
  if (IsTriangleLinearLaw(law)) return FiniteRatio(2 * (v - u), a);
  return TimeFromDistanceSpeeds(law, DistanceFromSpeedsAcceleration(law, u, v, a), u, v);
}
