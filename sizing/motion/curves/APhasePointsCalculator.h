// APhasePointsCalculator.h - the points of a phase's distance, speed, acceleration and jerk
// curves, one calculator class per motion law.
//
// The shaped laws are shape functions p(τ) on the span B = 2T with p(½) = ½: accelerating
// phases run through the first half, braking phases through the second (polynomials 4 and 8 use
// the first half for both, with a negative C when braking). Every point operation appends to
// the caller's vector and never clears it. A point count of 0 gives no points.
#pragma once

#include <utility>
#include <vector>

#include "motion/solver/ABaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"

class AMotionPhase;

using CurvePoints = std::vector<std::pair<double, double>>;

// The request for one phase's points.
struct PhasePointsInput {
  PhaseKinematics kinematics;
  // Distance reached, speed and time at the start of the phase.
  double startDistance = 0;
  double startSpeed = 0;
  double startTime = 0;
  // Intervals per shaped phase.
  int pointCount = 0;
  bool linear = true;
};

PhasePointsInput MakePhasePointsInput(const AMotionPhase& phase, double startDistance, double startSpeed,
                                      double startTime, int pointCount, bool linear);

class APhasePointsCalculator : public ABaseTechnicalCalculator {
public:
  explicit APhasePointsCalculator(const PhasePointsInput& input);
  void Reset(const PhasePointsInput& input);

  virtual void GetConstantDistancePoints(CurvePoints& points) const;
  virtual void GetDistancePoints(CurvePoints& points, bool accelerate) const;
  virtual void GetConstantSpeedPoints(CurvePoints& points) const;
  virtual void GetSpeedPoints(CurvePoints& points, bool accelerate) const;
  virtual void GetConstantAccelerationPoints(CurvePoints& points) const;
  virtual void GetAccelerationPoints(CurvePoints& points, bool accelerate) const;
  virtual void GetConstantJerkPoints(CurvePoints& points) const;
  virtual void GetJerkPoints(CurvePoints& points, bool accelerate) const;
  virtual double SpeedAt(double t, double B, double C, bool accelerate) const = 0;
  virtual double AccelerationAt(double t, double B, double C, bool accelerate) const = 0;
  virtual double DistanceAt(double t, double B, double C, bool accelerate) const = 0;
  virtual double JerkAt(double t, double B, double C, bool accelerate) const = 0;

  // The speed and acceleration at time t, without the direction's sign.
  double GetSpeedAtTime(double t, bool accelerate) const;
  double GetAccelerationAtTime(double t, bool accelerate) const;

protected:
  // +1 up, −1 down.
  double DirectionSign() const { return m_kinematics.directionUp ? 1 : -1; }
  // B = 2T and C = 2·(s − v·T) with v the speed at the law's slow end.
  void GetSpanAndScale(bool accelerate, double& B, double& C) const;
  // Whether the law runs braking phases through the first half of its shape too.
  virtual bool UsesFirstHalfOnly() const { return false; }
  // N+1 points of the value at t0 + i·T/N.
  template <typename Value>
  void AppendSeries(CurvePoints& points, Value value) const;

  double m_startDistance = 0;
  double m_startTime = 0;
  double m_startSpeed = 0;
  int m_pointCount = 0;
  PhaseKinematics m_kinematics;
};

// The calculator of the input's law, re-initialised from the input and owned by the process-wide
// cache; null for a law that has no calculator.
APhasePointsCalculator* GetPhasePointsCalculator(const PhasePointsInput& input);
