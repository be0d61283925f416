// CLineTechnicalCalculator.h - the values of one existing phase at the instants that size a
// drive: its mean speed and its speed and acceleration at peak acceleration and peak power.
//
// LAW_LINEAR and LAW_CAM_IMPORT answer in closed form where their constant acceleration allows
// it; the shaped laws sample the law's points calculator at the instant the law's factor row
// gives. A law without a points calculator answers the record's end speed, its acceleration or
// (mean speed) 0. The calculator holds no state besides its point count.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/solver/ABaseTechnicalCalculator.h"

class APhasePointsCalculator;
struct PhaseKinematics;

class CLineTechnicalCalculator : public APointsTechnicalCalculator {
public:
  CLineTechnicalCalculator(bool linear, int pointCount) : APointsTechnicalCalculator(linear, pointCount) {}

  // Each takes the completed record, the phase's start time, start position and start speed in
  // the record's units, and its phase type ("ACCELERATE", "BRAKE", ...).
  double GetAverageSpeed(const PhaseKinematics& record, double startTime, double startPosition,
                         double startSpeed, const CLunexString& type) const;
  double GetSpeedAtMaxTorque(const PhaseKinematics& record, double startTime, double startPosition,
                             double startSpeed, const CLunexString& type) const;
  double GetSpeedAtMaxPower(const PhaseKinematics& record, double startTime, double startPosition,
                            double startSpeed, const CLunexString& type) const;
  double GetAccelerationAtMaxPower(const PhaseKinematics& record, double startTime, double startPosition,
                                   double startSpeed, const CLunexString& type) const;
  // The magnitude of the peak acceleration (the record's acceleration for the closed-form laws).
  double GetAccelerationAtMaxTorque(const PhaseKinematics& record, double startTime, double startPosition,
                                    double startSpeed, const CLunexString& type) const;
  // The acceleration magnitude at the phase's end for an ACCELERATE phase and slowEnd false or a
  // BRAKE phase and slowEnd true, else at its start.
  double GetBoundaryAcceleration(const PhaseKinematics& record, double startTime, double startPosition,
                                 double startSpeed, const CLunexString& type, bool slowEnd) const;
  // The instant of peak power of a phase starting at startTime over the law's span (2T).
  double GetTimeOfMaxPower(const CLunexString& type, double startTime, double span,
                           const PhaseKinematics& record) const;

private:
  // The law's points calculator on the record and the start values; null when the law has none.
  const APhasePointsCalculator* PointsCalculator(const PhaseKinematics& record, double startTime,
                                                 double startPosition, double startSpeed) const;
  // The same for a value that only a shaped ramp samples; null too for a closed-form law or a
  // phase that is no ramp, where the caller answers from the record.
  const APhasePointsCalculator* RampPointsCalculator(const PhaseKinematics& record, double startTime,
                                                     double startPosition, double startSpeed,
                                                     const CLunexString& type) const;
};
