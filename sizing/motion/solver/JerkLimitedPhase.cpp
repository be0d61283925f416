// JerkLimitedPhase.cpp - peak acceleration, split, speeds and distances of a jerk-limited phase.
#include "motion/solver/JerkLimitedPhase.h"

#include <cmath>

#include "motion/solver/PhaseKinematics.h"

// With acceleration 2 and time 0.5 the result is 4·2/0.5 = 16. The negated comparison also turns
// away a NaN time.
double GetDefaultJerk(const PhaseKinematics& record) {
  const double magnitude = std::fabs(record.acceleration);
  if (magnitude < 1e-5 || !(record.time > 0)) return 0;
  return 4 * magnitude / record.time;
}

// A solves A² − jT·A + jT·aMean = 0, and the smaller root is taken because its two ramps fit into
// T. For T 1, aMean 1.5, jerk 8: h 4, D 4, A 2; the other root, 6, would need ramps of 0.75 each.
double GetJerkLimitedPeakAcceleration(double T, double aMean, double jerk) {
  const double signedJerk = aMean < 0 ? -jerk : jerk;
  const double h = signedJerk * T / 2;
  const double D = h * h - signedJerk * T * aMean;
  if (!(D > 0)) return 0;
  const double peak = aMean < 0 ? h + std::sqrt(D) : h - std::sqrt(D);
  return std::isfinite(peak) ? peak : 0;
}

// For T 1, aMean 1.5, jerk 8 the ramps are 2/8 = 0.25 and tConst is 0.5.
bool SplitJerkLimitedPhase(double T, double aMean, double jerk, double& tConst, double& tRamp1,
                           double& tRamp2) {
  if (!(jerk > 0)) return false;
  const double tRamp = std::fabs(GetJerkLimitedPeakAcceleration(T, aMean, jerk) / jerk);
  tConst = T - 2 * tRamp;
  tRamp1 = tRamp;
  tRamp2 = tRamp;
  return true;
}

namespace {

// The split and the positive peak with the sign of the speed change; false when the split fails.
struct CJerkLimitedMotion {
  double tRamp = 0;
  double tConst = 0;
  double peak = 0;
  double sign = 1;

  // Keeps magnitude and direction apart, so the callers' formulas work with a positive jerk and
  // peak and multiply by sign.
  bool Split(double T, double aMean, double j) {
    double tRamp2 = 0;
    if (!SplitJerkLimitedPhase(T, aMean, j, tConst, tRamp, tRamp2)) return false;
    peak = std::fabs(GetJerkLimitedPeakAcceleration(T, aMean, j));
    sign = aMean < 0 ? -1 : 1;
    return true;
  }
};

}  // namespace

void GetJerkLimitedDistances(double& sUp, double& sHold, double& sEnd, double vS, double T, double aMean,
                             double jerk) {
  CJerkLimitedMotion motion;
  if (!motion.Split(T, aMean, jerk)) return;
  const double tR = motion.tRamp;
  const double tC = motion.tConst;
  const double A = motion.peak;
  const double vUp = vS + motion.sign * jerk * tR * tR / 2;
  const double vHold = vUp + motion.sign * A * tC;
  sUp = vS * tR + motion.sign * jerk * tR * tR * tR / 6;
  sHold = sUp + vUp * tC + motion.sign * A * tC * tC / 2;
  // The last ramp starts at the full peak and loses jerk·t of it, hence the subtracted cubic term.
  sEnd = sHold + vHold * tR + motion.sign * (A * tR * tR / 2 - jerk * tR * tR * tR / 6);
}

void GetJerkLimitedSpeeds(double& vUp, double& vHold, double& vEnd, double vS, double T, double aMean,
                          double jerk) {
  CJerkLimitedMotion motion;
  if (!motion.Split(T, aMean, jerk)) return;
  const double tR = motion.tRamp;
  const double A = motion.peak;
  vUp = vS + motion.sign * jerk * tR * tR / 2;
  vHold = vUp + motion.sign * A * motion.tConst;
  // From vS 0 with T 1, aMean 1.5, jerk 8 the speeds are 0.25, 1.25 and 1.5, which is vS +
  // aMean·T.
  vEnd = vHold + motion.sign * (A * tR - jerk * tR * tR / 2);
  if (vEnd < 0) vEnd = 0;
}

// Writes its outputs in every case, unlike the two functions above.
void GetJerkLimitedAccelerations(double& aUp, double& aHold, double& aEnd, double T, double aMean,
                                 double jerk) {
  const double peak = GetJerkLimitedPeakAcceleration(T, aMean, jerk);
  aUp = peak;
  aHold = peak;
  aEnd = 0;
}
