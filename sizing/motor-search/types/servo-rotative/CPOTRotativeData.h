// CPOTRotativeData.h - power-on-time data of a rotary servo motor behind a linear mechanism, and
// of a rotary drive, with the motor speeds of their speed-gear and work phases.
//
// The linear mechanism's data name their speeds "ID_SPEED_GEAR_VELOCITY" and "ID_WORK_VELOCITY",
// the rotary drive's "ID_SPEED_GEAR_SPEED" and "ID_WORK_SPEED"; both are motor speeds in 1/min
// ("64"), 0 until set. These data hold the loads and speeds the motor tests read; no page table,
// working-point list or acceleration value of their own (empty and 0).
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "motion/pot/APOTData.h"

// The speeds of one power-on-time data block under its two names.
class APOTSpeedData : public APOTServoRotativeData {
public:
  APOTSpeedData(const CQNTechvalue& movedMass, const char* speedGearName, const char* workName)
      : APOTServoRotativeData(movedMass), m_speedGearName(speedGearName), m_workName(workName) {
    AddTechvalue(m_speedGearName, new CQNTechvalue("64", 0));
    AddTechvalue(m_workName, new CQNTechvalue("64", 0));
  }
  APOTSpeedData(const APOTSpeedData& other) = default;

  void GetTableRows(std::vector<CLunexStringList>& rows) const override { rows.clear(); }
  void GetTableTitles(CLunexStringList& titles) const override { titles.Clear(); }
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override { points.clear(); }
  double GetAccelerationValue() const override { return 0; }
  double GetDecelerationValue() const override { return 0; }
  double GetSpeedGearSpeed() const override { return GetDouble(m_speedGearName, "64"); }
  double GetWorkSpeed() const override { return GetDouble(m_workName, "64"); }
  void SetSpeeds(double speedGear, double work) {
    SetDouble(m_speedGearName, speedGear, "64");
    SetDouble(m_workName, work, "64");
  }

private:
  const char* m_speedGearName;
  const char* m_workName;
};

class CPOTRotativeData : public APOTSpeedData {
public:
  explicit CPOTRotativeData(const CQNTechvalue& movedMass)
      : APOTSpeedData(movedMass, "ID_SPEED_GEAR_VELOCITY", "ID_WORK_VELOCITY") {}
  CBaseData* Clone() const override { return new CPOTRotativeData(*this); }
};

class CPOTRotaryDriveData : public APOTSpeedData {
public:
  explicit CPOTRotaryDriveData(const CQNTechvalue& movedMass)
      : APOTSpeedData(movedMass, "ID_SPEED_GEAR_SPEED", "ID_WORK_SPEED") {}
  CBaseData* Clone() const override { return new CPOTRotaryDriveData(*this); }
};
