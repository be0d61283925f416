// JerkLimitedPhase.h - a phase of mean acceleration aMean split into jerk-limited sub-phases.
//
// The acceleration ramps from 0 to a peak A in tRamp, holds A for tConst and ramps back to 0 in
// tRamp, so that A·(T − A/j) = |aMean|·T. A jerk of at most 4·|aMean|/T leaves no such motion:
// the peak is 0. The sign of aMean gives the direction of the speed change.
#pragma once

struct PhaseKinematics;

// 4·|a|/t: the jerk of a phase whose acceleration ramps up over its first half and down over its
// second; 0 when |a| < 1e-5 or t is not positive.
double GetDefaultJerk(const PhaseKinematics& record);
// The signed peak A; 0 when the jerk is too small for the phase.
double GetJerkLimitedPeakAcceleration(double T, double aMean, double jerk);
// tRamp = |A/j|, tConst = T − 2·tRamp; false, outputs untouched, when the jerk is not positive.
[[nodiscard]] bool SplitJerkLimitedPhase(double T, double aMean, double jerk, double& tConst, double& tRamp1,
                                         double& tRamp2);
// Distances at tRamp, T − tRamp and T from distance 0; untouched when the split fails.
void GetJerkLimitedDistances(double& sUp, double& sHold, double& sEnd, double vS, double T, double aMean,
                             double jerk);
// Speeds at the same instants; a negative end speed becomes 0.
void GetJerkLimitedSpeeds(double& vUp, double& vHold, double& vEnd, double vS, double T, double aMean,
                          double jerk);
// (A, A, 0) with A signed.
void GetJerkLimitedAccelerations(double& aUp, double& aHold, double& aEnd, double T, double aMean,
                                 double jerk);
