// CTriangleTechnicalCalculator.h - a symmetric triangle move: accelerate from the start speed u
// to a top speed, brake straight back to u.
//
// Any two of time T, distance S, top speed v and acceleration a determine the move; the pair
// formulas give the two others for LAW_LINEAR in closed form and for the shaped laws through the
// law's CV and CA factors. Both phases take half the time and half the distance. The calculator
// holds no state; a formula whose divisor is 0 or whose result is not finite answers 0.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/solver/ABaseTechnicalCalculator.h"

struct PhaseKinematics;

class CTriangleTechnicalCalculator : public ABaseTechnicalCalculator {
public:
  explicit CTriangleTechnicalCalculator(bool linear) : ABaseTechnicalCalculator(linear) {}

  // Completes the record from its first given pair (distance and acceleration, distance and
  // speed, time and acceleration, time and speed, time and distance, speed and acceleration) and
  // answers T/2 and S/2. False, record and outputs untouched, when no pair is given.
  [[nodiscard]] bool Calculate(double& halfTime, double& halfDistance, double u,
                               PhaseKinematics& record) const;

  double TimeFromDistanceAcceleration(const CLunexString& law, double u, double S, double a) const;
  double SpeedFromDistanceAcceleration(const CLunexString& law, double u, double S, double a) const;
  double TimeFromDistanceSpeeds(const CLunexString& law, double S, double u, double v) const;
  double AccelerationFromDistanceSpeeds(const CLunexString& law, double S, double u, double v) const;
  double DistanceFromTimeAcceleration(const CLunexString& law, double u, double T, double a) const;
  double SpeedFromTimeAcceleration(const CLunexString& law, double u, double T, double a) const;
  double DistanceFromTimeSpeeds(const CLunexString& law, double T, double u, double v) const;
  double AccelerationFromTimeSpeeds(const CLunexString& law, double T, double u, double v) const;
  double SpeedFromTimeDistance(const CLunexString& law, double u, double T, double S) const;
  double AccelerationFromTimeDistance(const CLunexString& law, double u, double T, double S) const;
  double DistanceFromSpeedsAcceleration(const CLunexString& law, double u, double v, double a) const;
  double TimeFromSpeedsAcceleration(const CLunexString& law, double u, double v, double a) const;
};
