// CTrapezeTechnicalCalculator.h - a symmetric trapeze move: accelerate from the start speed u to
// a top speed, run at that speed, brake back to u.
//
// From three of time T, distance S, top speed v and acceleration a the calculator completes the
// fourth and splits the move into its three phases; the checks tell whether the three given
// values admit a trapeze at all, and the ranges in which interval one of them must lie when they
// do not. Every value is in the caller's calculation units. The calculator holds no state; a
// formula whose divisor is 0 or whose result is not finite answers 0.
#pragma once

#include <utility>

#include "foundation/text/CLunexString.h"
#include "motion/solver/ABaseTechnicalCalculator.h"

struct PhaseKinematics;

// An admissible interval (lower, upper).
using ValueRange = std::pair<double, double>;

class CTrapezeTechnicalCalculator : public ABaseTechnicalCalculator {
public:
  explicit CTrapezeTechnicalCalculator(bool linear) : ABaseTechnicalCalculator(linear) {}

  // The accelerating phase (time, distance, acceleration, end speed = topSpeed) of the move in the
  // record from u. A top speed or acceleration not given is computed and written into the record,
  // and so is a time or distance not given.
  void CalculateAccelerationPhase(PhaseKinematics& record, double u, double& time, double& distance,
                                  double& acceleration, double& topSpeed) const;
  // The phase at constant top speed: T − 2·t1 and S − 2·s1.
  void CalculateConstantPhase(PhaseKinematics& record, double u, double& time, double& distance,
                              double& topSpeed) const;
  // As CalculateAccelerationPhase, with the acceleration negated.
  void CalculateBrakePhase(PhaseKinematics& record, double u, double& time, double& distance,
                           double& acceleration, double& topSpeed) const;

  // The top speed of a trapeze of time T and distance S at acceleration a; 0 when none exists.
  double GetTopSpeed(const CLunexString& law, double u, double a, double S, double T) const;
  // The acceleration of a trapeze of time T and distance S at top speed v; 0 when none exists.
  double GetRampAcceleration(const CLunexString& law, double u, double v, double S, double T) const;
  // The time of the ramps of that trapeze; 0 or less when none exists.
  double GetRampTimeOfTrapeze(const CLunexString& law, double u, double v, double S, double T) const;
  // The motion core's ramp formulas: distance of a ramp from u to v at a, time of a ramp of s.
  double GetRampDistance(const CLunexString& law, double u, double v, double a) const;
  double GetRampTime(const CLunexString& law, double s, double u, double v) const;

  // Whether the record's three given values admit a trapeze with the fourth missing; false when
  // the fourth is given after all, and for a shaped law whose factor row is missing or has CV 1.
  bool CheckSpeedMissing(const PhaseKinematics& record, double u) const;
  bool CheckAccelerationMissing(const PhaseKinematics& record, double u) const;
  bool CheckDistanceMissing(const PhaseKinematics& record, double u) const;
  bool CheckTimeMissing(const PhaseKinematics& record, double u) const;

  // The interval of the acceleration (speed missing), the speed (acceleration missing), the time
  // (distance missing) and the distance (time missing); an open upper end is kNoUpperLimit.
  ValueRange GetAccelerationRange(const PhaseKinematics& record, double u) const;
  ValueRange GetSpeedRange(const PhaseKinematics& record, double u) const;
  ValueRange GetMinimumTime(const PhaseKinematics& record, double u) const;
  ValueRange GetMinimumDistance(const PhaseKinematics& record, double u) const;
};
