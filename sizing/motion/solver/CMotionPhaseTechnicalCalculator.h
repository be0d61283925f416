// CMotionPhaseTechnicalCalculator.h - the phase solver and the per-law formulas behind it.
//
// A user gives some of a phase's time, distance, end speed and acceleration; the solver computes
// the others for the phase's law and its start speed vS. LAW_LINEAR and LAW_CAM_IMPORT use closed
// constant-acceleration forms; the shaped laws use the CV and CA factors of their row. With CV 2
// and CA 4 the shaped forms equal the linear ones.
//
// No formula answers a non-finite value: where a divisor is 0 or the result is not finite it
// answers 0, and a shaped law whose row lacks CV or CA answers 0 throughout. The solver then
// answers false and stores 0 instead, so no NaN or infinity reaches a phase, curve or search.
#pragma once

#include "motion/solver/ABaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"

class CMotionPhaseTechnicalCalculator : public ABaseTechnicalCalculator {
public:
  explicit CMotionPhaseTechnicalCalculator(bool linear) : ABaseTechnicalCalculator(linear) {}

  // Takes the first pair of given values (distance+acceleration, distance+speed, time+
  // acceleration, time+speed, time+distance, speed+acceleration) and computes the other two;
  // a braking phase stores a negative acceleration. Results below 1e-10 become 0. False when
  // t·vS·v·s is negative or a value could not be computed.
  [[nodiscard]] bool SolveAccelerationPhase(PhaseKinematics& record, double vS, bool braking) const;
  // The same for a phase without acceleration (acceleration 0).
  [[nodiscard]] bool SolveConstantPhase(PhaseKinematics& record) const;

  double TimeFromDistanceAcceleration(const CLunexString& law, bool braking, double vS, double s,
                                      double a) const;
  double TimeFromDistanceSpeeds(const CLunexString& law, bool braking, double s, double vS, double v) const;
  double TimeFromSpeedsAcceleration(const CLunexString& law, bool braking, double vS, double v,
                                    double a) const;
  double EndSpeedFromDistanceAcceleration(const CLunexString& law, bool braking, double vS, double s,
                                          double a) const;
  double EndSpeedFromTimeAcceleration(const CLunexString& law, bool braking, double vS, double t,
                                      double a) const;
  double EndSpeedFromTimeDistance(const CLunexString& law, bool braking, double vS, double t, double s) const;
  double AccelerationFromDistanceSpeeds(const CLunexString& law, bool braking, double s, double vS,
                                        double v) const;
  double AccelerationFromTimeSpeeds(const CLunexString& law, bool braking, double t, double vS,
                                    double v) const;
  double AccelerationFromTimeDistance(const CLunexString& law, bool braking, double vS, double t,
                                      double s) const;
  double DistanceFromTimeAcceleration(const CLunexString& law, bool braking, double vS, double t,
                                      double a) const;
  double DistanceFromTimeSpeeds(const CLunexString& law, bool braking, double t, double vS, double v) const;
  double DistanceFromSpeedsAcceleration(const CLunexString& law, bool braking, double vS, double v,
                                        double a) const;
};

// Splits a phase into three thirds of equal time: accelerate, constant speed, brake.
class COneThirdTrapezeTechnicalCalculator : public ABaseTechnicalCalculator {
public:
  COneThirdTrapezeTechnicalCalculator() : ABaseTechnicalCalculator(true) {}

  // From the record's law, time and distance and the start speed: the time of a third, the
  // distance of a ramp and of the constant third, the constant speed and the ramps' acceleration.
  // Values that cannot be computed (time 0, a shaped law without factors) come back as 0.
  void SplitPhase(const PhaseKinematics& record, double vS, double& tThird, double& sRamp, double& sConst,
                  double& vConst, double& a) const;
};
