// CPOTRotativeData.h - the quick profiles of axes driven by a rotary servo motor: a linear
// mechanism (CPOTRotativeData: linear accelerations and speeds of the load, and the motor speeds
// the controller computes) and a rotary table (CPOTRotaryDriveData: angular acceleration and
// rotational speeds of the table). The phase moments and the work moment are APOTServoRotativeData's.
//
// Inputs start at 0 in the application's unit of their kind. Accelerations given as a time are
// the speed-gear speed over that time: one result per class and direction for all objects,
// overwritten by the next call.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "motion/pot/APOTData.h"

// A linear mechanism on a rotary motor.
class CPOTRotativeData : public APOTServoRotativeData {
public:
  explicit CPOTRotativeData(const CQNTechvalue& movedMass);
  CPOTRotativeData(const CPOTRotativeData& other) = default;

  CBaseData* Clone() const override { return new CPOTRotativeData(*this); }
  // The shares, modes, times and work moment, then the load's accelerations and speeds.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  void GetTableRows(std::vector<CLunexStringList>& rows) const override;
  void GetTableTitles(CLunexStringList& titles) const override;
  // Emptied, then (motor speed in 1/min, moment) of acceleration, brake and speed gear at the
  // speed-gear velocity, work at the work velocity, standstill with power at 0.
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override;
  // The load's acceleration and deceleration in m/s², its speeds in m/s.
  double GetAccelerationValue() const override;
  double GetDecelerationValue() const override;
  double GetSpeedGearSpeed() const override { return GetDouble("ID_SPEED_GEAR_SPEED", "20"); }
  double GetWorkSpeed() const override { return GetDouble("ID_WORK_SPEED", "20"); }

  // The motor speeds of the speed-gear and work phases, converted into the held unit.
  void SetSpeedGearVelocity(const CQNTechvalue* speed) { SetTechvalue("ID_SPEED_GEAR_VELOCITY", speed); }
  void SetWorkVelocity(const CQNTechvalue* speed) { SetTechvalue("ID_WORK_VELOCITY", speed); }
};

// A rotary table.
class CPOTRotaryDriveData : public APOTServoRotativeData {
public:
  explicit CPOTRotaryDriveData(const CQNTechvalue& movedMass);
  CPOTRotaryDriveData(const CPOTRotaryDriveData& other) = default;

  CBaseData* Clone() const override { return new CPOTRotaryDriveData(*this); }
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  void GetTableRows(std::vector<CLunexStringList>& rows) const override;
  void GetTableTitles(CLunexStringList& titles) const override;
  // Emptied, then (table speed in 1/min, moment) as CPOTRotativeData's points.
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override;
  // The table's angular acceleration and deceleration in rad/s², its speeds in 1/min.
  double GetAccelerationValue() const override;
  double GetDecelerationValue() const override;
  double GetSpeedGearSpeed() const override { return GetDouble("ID_SPEED_GEAR_SPEED", "64"); }
  double GetWorkSpeed() const override { return GetDouble("ID_WORK_SPEED", "64"); }
};
