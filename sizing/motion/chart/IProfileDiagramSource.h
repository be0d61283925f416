// IProfileDiagramSource.h - what the profile diagram asks of the controller whose profile it
// draws: the four curves over time and the axis labels and unit texts that go with them.
//
// The phase-list editors stand above the motion core and answer in their own kind of motion
// (metres or radians); the diagram only reads what they answer.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/curves/APhasePointsCalculator.h"

class IProfileDiagramSource {
public:
  virtual ~IProfileDiagramSource() = default;

  // The (time, value) points of the whole profile; none for an empty profile.
  virtual void GetDistanceCurve(CurvePoints& points) const = 0;
  virtual void GetSpeedCurve(CurvePoints& points) const = 0;
  virtual void GetAccelerationCurve(CurvePoints& points) const = 0;
  virtual void GetJerkCurve(CurvePoints& points) const = 0;
  // The unit texts ("[m]") and the translated labels of the four curves.
  virtual CLunexString GetDistanceUnitText() const = 0;
  virtual CLunexString GetDistanceLabel() const = 0;
  virtual CLunexString GetSpeedUnitText() const = 0;
  virtual CLunexString GetSpeedLabel() const = 0;
  virtual CLunexString GetAccelerationUnitText() const = 0;
  virtual CLunexString GetAccelerationLabel() const = 0;
  virtual CLunexString GetJerkUnitText() const = 0;
  virtual CLunexString GetJerkLabel() const = 0;
};
