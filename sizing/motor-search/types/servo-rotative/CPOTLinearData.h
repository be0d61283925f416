// CPOTLinearData.h - power-on-time data of an axis that a linear motor moves directly: the speeds
// of its speed-gear and work phases and the motor force of each phase kind.
//
// The speeds "ID_SPEED_GEAR_SPEED" (also the top speed of acceleration and brake) and
// "ID_WORK_SPEED" are linear speeds in m/s ("20"), the forces "ID_ACCELERATION_FORCE" to
// "ID_WAIT_WITHOUT_POWER_FORCE" in N ("33"), all 0 until set. These data hold only what the
// linear tests read; no page table of their own (empty).
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "motion/pot/APOTData.h"

class CPOTLinearData : public APOTData {
public:
  explicit CPOTLinearData(const CQNTechvalue& movedMass) : APOTData(movedMass) {
    for (const char* name : {"ID_SPEED_GEAR_SPEED", "ID_WORK_SPEED"})
      AddTechvalue(name, new CQNTechvalue("20", 0));
    for (const char* name : {"ID_ACCELERATION_FORCE", "ID_BRAKE_FORCE", "ID_SPEED_GEAR_FORCE",
                             "ID_WORK_FORCE", "ID_WAIT_WITH_POWER_FORCE", "ID_WAIT_WITHOUT_POWER_FORCE"})
      AddTechvalue(name, new CQNTechvalue("33", 0));
  }
  CPOTLinearData(const CPOTLinearData& other) = default;
  CBaseData* Clone() const override { return new CPOTLinearData(*this); }

  void GetTableRows(std::vector<CLunexStringList>& rows) const override { rows.clear(); }
  void GetTableTitles(CLunexStringList& titles) const override { titles.Clear(); }
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override {
    (void)GetLoadPoints(points);
  }
  double GetAccelerationLoadValue() const override { return GetDouble("ID_ACCELERATION_FORCE", "33"); }
  double GetBrakeLoadValue() const override { return GetDouble("ID_BRAKE_FORCE", "33"); }
  double GetWorkLoadValue() const override { return GetDouble("ID_WORK_FORCE", "33"); }
  double GetSpeedGearLoadValue() const override { return GetDouble("ID_SPEED_GEAR_FORCE", "33"); }
  double GetWaitWithPowerLoadValue() const override { return GetDouble("ID_WAIT_WITH_POWER_FORCE", "33"); }
  double GetWaitWithoutPowerLoadValue() const override {
    return GetDouble("ID_WAIT_WITHOUT_POWER_FORCE", "33");
  }

  // The speeds (null when not held).
  CQNTechvalue* GetSpeedGearSpeed() const { return GetTechvalue("ID_SPEED_GEAR_SPEED"); }
  CQNTechvalue* GetWorkSpeed() const { return GetTechvalue("ID_WORK_SPEED"); }
  void SetSpeeds(double speedGear, double work) {
    SetDouble("ID_SPEED_GEAR_SPEED", speedGear, "20");
    SetDouble("ID_WORK_SPEED", work, "20");
  }
  void SetForces(double acceleration, double brake, double speedGear, double work, double waitWithPower) {
    SetDouble("ID_ACCELERATION_FORCE", acceleration, "33");
    SetDouble("ID_BRAKE_FORCE", brake, "33");
    SetDouble("ID_SPEED_GEAR_FORCE", speedGear, "33");
    SetDouble("ID_WORK_FORCE", work, "33");
    SetDouble("ID_WAIT_WITH_POWER_FORCE", waitWithPower, "33");
  }

  // One (speed m/s, force N) point per phase kind: acceleration, brake and speed gear at the
  // speed-gear speed, work at the work speed, standstill with power at 0. False, the list empty,
  // when a speed is not held.
  [[nodiscard]] bool GetLoadPoints(std::vector<std::pair<double, double>>& points) const {
    points.clear();
    const CQNTechvalue* speedGear = GetSpeedGearSpeed();
    const CQNTechvalue* work = GetWorkSpeed();
    if (speedGear == nullptr || work == nullptr) return false;
    const double top = speedGear->GetValue("20");
    points = {{top, GetAccelerationLoadValue()},
              {top, GetBrakeLoadValue()},
              {top, GetSpeedGearLoadValue()},
              {work->GetValue("20"), GetWorkLoadValue()},
              {0.0, GetWaitWithPowerLoadValue()}};
    return true;
  }
};
