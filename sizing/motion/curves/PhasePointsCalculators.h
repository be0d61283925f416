// PhasePointsCalculators.h - the calculators of the shaped laws, the CAM-import segments and the
// linear law.
#pragma once

#include "motion/curves/APhasePointsCalculator.h"

// A shaped law given by p(τ) and its first three derivatives.
class AShapedLawPointsCalculator : public APhasePointsCalculator {
public:
  using APhasePointsCalculator::APhasePointsCalculator;

  double SpeedAt(double t, double B, double C, bool accelerate) const override;
  double AccelerationAt(double t, double B, double C, bool accelerate) const override;
  double DistanceAt(double t, double B, double C, bool accelerate) const override;
  double JerkAt(double t, double B, double C, bool accelerate) const override;

protected:
  // The derivative of the given order (0 to 3) of the shape at u/B.
  virtual double Shape(int order, double u, double B) const = 0;

private:
  double NormalisedTime(double t, bool accelerate) const;
  double SlowEndSpeed(bool accelerate) const;
};

class CPolynom3PointsCalculator : public AShapedLawPointsCalculator {
public:
  using AShapedLawPointsCalculator::AShapedLawPointsCalculator;

protected:
  double Shape(int order, double u, double B) const override;
};

class CPolynom4PointsCalculator : public AShapedLawPointsCalculator {
public:
  using AShapedLawPointsCalculator::AShapedLawPointsCalculator;

protected:
  bool UsesFirstHalfOnly() const override { return true; }
  double Shape(int order, double u, double B) const override;
};

class CPolynom5PointsCalculator : public AShapedLawPointsCalculator {
public:
  using AShapedLawPointsCalculator::AShapedLawPointsCalculator;

protected:
  double Shape(int order, double u, double B) const override;
};

class CPolynom8PointsCalculator : public AShapedLawPointsCalculator {
public:
  using AShapedLawPointsCalculator::AShapedLawPointsCalculator;

protected:
  bool UsesFirstHalfOnly() const override { return true; }
  double Shape(int order, double u, double B) const override;
};

class CBestehornSinePointsCalculator : public AShapedLawPointsCalculator {
public:
  using AShapedLawPointsCalculator::AShapedLawPointsCalculator;

protected:
  double Shape(int order, double u, double B) const override;
};

// p(τ) = (1 − cos πτ)/2.
class CSimpleSinePointsCalculator : public AShapedLawPointsCalculator {
public:
  using AShapedLawPointsCalculator::AShapedLawPointsCalculator;

protected:
  double Shape(int order, double u, double B) const override;
};

// One segment of an imported CAM table: one point per series at its end (middle for the
// acceleration and jerk); the caller supplies the first segment's start point.
class CCAMImportPointsCalculator : public APhasePointsCalculator {
public:
  using APhasePointsCalculator::APhasePointsCalculator;

  void GetDistancePoints(CurvePoints& points, bool accelerate) const override;
  void GetSpeedPoints(CurvePoints& points, bool accelerate) const override;
  void GetAccelerationPoints(CurvePoints& points, bool accelerate) const override;
  void GetJerkPoints(CurvePoints& points, bool accelerate) const override;
  // The straight line from (t0, vS) to (t0 + T, vE).
  double SpeedAt(double t, double B, double C, bool accelerate) const override;
  double AccelerationAt(double, double, double, bool) const override { return m_kinematics.acceleration; }
  double DistanceAt(double, double, double, bool) const override { return m_kinematics.distance; }
  double JerkAt(double, double, double, bool) const override { return m_kinematics.jerk; }
};

// Constant acceleration: the distance through the linear closed form, the acceleration as a
// step and the jerk as impulses at both ends.
class CLinearLawPointsCalculator : public CCAMImportPointsCalculator {
public:
  using CCAMImportPointsCalculator::CCAMImportPointsCalculator;

  void GetDistancePoints(CurvePoints& points, bool accelerate) const override;
  void GetAccelerationPoints(CurvePoints& points, bool accelerate) const override;
  void GetJerkPoints(CurvePoints& points, bool accelerate) const override;
  double DistanceAt(double, double, double, bool) const override { return 0; }
  double JerkAt(double, double, double, bool) const override { return 0; }
};
