// CPOTLinearData.h - the quick profile of an axis that a linear motor moves directly: the six
// on-time shares of APOTData, the accelerations, speeds, working force and travel the user
// enters, and the force of each phase kind that the power-on-time controller computes.
//
// Inputs: "ID_ACCELERATION", "ID_BRAKE" (linear accelerations), "ID_SPEED_GEAR_SPEED",
// "ID_WORK_SPEED" (linear speeds), "ID_WORK_INPUT_FORCE" (force), "ID_EFFECTIVE_TRAVEL" (length).
// Results: "ID_ACCELERATION_FORCE" to "ID_WAIT_WITHOUT_POWER_FORCE"; nothing sets the last, it
// stays 0. Every value starts at 0 in the application's unit of its kind.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "motion/pot/APOTData.h"

class CPOTLinearData : public APOTData {
public:
  explicit CPOTLinearData(const CQNTechvalue& movedMass);
  CPOTLinearData(const CPOTLinearData& other) = default;

  CBaseData* Clone() const override { return new CPOTLinearData(*this); }
  // The shares, modes and times, then the six inputs. The computed forces stay off the page.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Appends the six phase rows (speed gear before work) of six texts each.
  void GetTableRows(std::vector<CLunexStringList>& rows) const override;
  void GetTableTitles(CLunexStringList& titles) const override;
  // Emptied, then (speed in unit "21", force) of acceleration, brake and speed gear at
  // the speed-gear speed, work at the work speed and the standstill with power at 0.
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override;
  // The phase forces in their own units.
  double GetAccelerationLoadValue() const override { return GetDouble("ID_ACCELERATION_FORCE", ""); }
  double GetBrakeLoadValue() const override { return GetDouble("ID_BRAKE_FORCE", ""); }
  double GetWorkLoadValue() const override { return GetDouble("ID_WORK_FORCE", ""); }
  double GetSpeedGearLoadValue() const override { return GetDouble("ID_SPEED_GEAR_FORCE", ""); }
  double GetWaitWithPowerLoadValue() const override { return GetDouble("ID_WAIT_WITH_POWER_FORCE", ""); }
  double GetWaitWithoutPowerLoadValue() const override {
    return GetDouble("ID_WAIT_WITHOUT_POWER_FORCE", "");
  }

  // Held values, not copies; null when not held.
  CQNTechvalue* GetSpeedGearSpeed() const { return GetTechvalue("ID_SPEED_GEAR_SPEED"); }
  CQNTechvalue* GetWorkSpeed() const { return GetTechvalue("ID_WORK_SPEED"); }
  // The acceleration of phase 1 and the deceleration of phase 2. Given as a time, the speed-gear
  // speed over that time in m/s² ("81"): one result per direction for all objects of the class,
  // overwritten by the next call, so use or copy it at once; a time of 0 gives 0. Otherwise the
  // held input.
  const CQNTechvalue* GetEffectiveAcceleration() const;
  const CQNTechvalue* GetEffectiveDeceleration() const;

  // Stored converted into the held value's unit; nothing for null.
  void SetAccelerationForce(const CQNTechvalue* force) { SetTechvalue("ID_ACCELERATION_FORCE", force); }
  void SetBrakeForce(const CQNTechvalue* force) { SetTechvalue("ID_BRAKE_FORCE", force); }
  void SetSpeedGearForce(const CQNTechvalue* force) { SetTechvalue("ID_SPEED_GEAR_FORCE", force); }
  void SetWorkForce(const CQNTechvalue* force) { SetTechvalue("ID_WORK_FORCE", force); }
  void SetWaitWithPowerForce(const CQNTechvalue* force) { SetTechvalue("ID_WAIT_WITH_POWER_FORCE", force); }
};
