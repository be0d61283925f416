// APOTData.h - an axis described by relative power-on times instead of a motion profile: the
// share of the cycle (percent) of each of six phase kinds and the load of each kind.
//
// The on-times are plain values: after a page read they hold the page's text and are converted
// when read. The loads are forces for the linear variants and moments for the rotative ones.
#pragma once

#include <utility>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/CBaseData.h"

class CLunexStringList;

class APOTData : public CBaseData {
public:
  // The moved mass is copied; it is what the motor search shows as moved.
  explicit APOTData(const CQNTechvalue& movedMass);
  APOTData(const APOTData& other) = default;

  virtual void ReadFromDialog(const CLunexString& root);
  virtual void WriteToDialog(const CLunexString& root) const;
  // Each on-time within 0 to 100 and their sum 100 (within 0.0001). The first failure shows its
  // translated message as the error of "IDD_RELATIVE_ONTIME" and answers false; changes no value.
  [[nodiscard]] virtual bool Validate();
  virtual void GetTableRows(std::vector<CLunexStringList>& rows) const = 0;
  virtual void GetTableTitles(CLunexStringList& titles) const = 0;
  // (speed, load) of the phase kinds.
  virtual void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const = 0;
  virtual double GetAccelerationLoadValue() const = 0;
  virtual double GetBrakeLoadValue() const = 0;
  virtual double GetWorkLoadValue() const = 0;
  virtual double GetSpeedGearLoadValue() const = 0;
  virtual double GetWaitWithPowerLoadValue() const = 0;
  virtual double GetWaitWithoutPowerLoadValue() const = 0;

  double GetAccelerationOnTime() const { return GetDouble("ID_ACCELERATION_ONTIME", ""); }
  double GetBrakeOnTime() const { return GetDouble("ID_BRAKE_ONTIME", ""); }
  double GetWorkOnTime() const { return GetDouble("ID_WORK_ONTIME", ""); }
  double GetSpeedGearOnTime() const { return GetDouble("ID_SPEED_GEAR_ONTIME", ""); }
  double GetWaitWithPowerOnTime() const { return GetDouble("ID_WAIT_WITH_POWER_ONTIME", ""); }
  double GetWaitWithoutPowerOnTime() const { return GetDouble("ID_WAIT_WITHOUT_POWER_ONTIME", ""); }
  void SetAccelerationOnTime(double percent) { SetOnTime("ID_ACCELERATION_ONTIME", percent); }
  void SetBrakeOnTime(double percent) { SetOnTime("ID_BRAKE_ONTIME", percent); }
  void SetWorkOnTime(double percent) { SetOnTime("ID_WORK_ONTIME", percent); }
  void SetSpeedGearOnTime(double percent) { SetOnTime("ID_SPEED_GEAR_ONTIME", percent); }
  void SetWaitWithPowerOnTime(double percent) { SetOnTime("ID_WAIT_WITH_POWER_ONTIME", percent); }
  void SetWaitWithoutPowerOnTime(double percent) { SetOnTime("ID_WAIT_WITHOUT_POWER_ONTIME", percent); }
  // The on-time and the load of one kind.
  void GetAccelerationLoad(double& onTime, double& load) const;
  void GetBrakeLoad(double& onTime, double& load) const;
  void GetWorkLoad(double& onTime, double& load) const;
  void GetSpeedGearLoad(double& onTime, double& load) const;
  void GetWaitWithPowerLoad(double& onTime, double& load) const;
  void GetWaitWithoutPowerLoad(double& onTime, double& load) const;

  // Null when not held.
  CQNTechvalue* GetAccelerateTime() const { return GetTechvalue("ID_ACCELERATE_TIME"); }
  CQNTechvalue* GetBrakeTime() const { return GetTechvalue("ID_BRAKE_TIME"); }
  void SetAccelerateTime(const CQNTechvalue* time) { SetTechvalue("ID_ACCELERATE_TIME", time); }
  void SetBrakeTime(const CQNTechvalue* time) { SetTechvalue("ID_BRAKE_TIME", time); }
  // Whether the page shows the time input ("ZEIT", "VZEIT", exactly) instead of the acceleration.
  bool IsAccelerateTimeGiven() const { return GetString("ID_ACCELERATE_TIME_VISIBLE") == "ZEIT"; }
  bool IsBrakeTimeGiven() const { return GetString("ID_BRAKE_TIME_VISIBLE") == "VZEIT"; }
  void SetAccelerateTimeGiven(bool given);
  void SetBrakeTimeGiven(bool given);
  void GetMovedMass(CQNTechvalue& mass) const { mass = m_movedMass; }
  void SetMovedMass(const CQNTechvalue& mass) { m_movedMass = mass; }

protected:
  void SetOnTime(const char* name, double percent);

private:
  CQNTechvalue m_movedMass;
};

// The rotative variants: the moments of the six kinds, and the work moment entered on the page.
class APOTServoRotativeData : public APOTData {
public:
  explicit APOTServoRotativeData(const CQNTechvalue& movedMass);
  APOTServoRotativeData(const APOTServoRotativeData& other) = default;

  // The data's page exchange and the entered work moment at "...WORK_MOMENT".
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // The moments in their own units.
  double GetAccelerationLoadValue() const override { return GetDouble("ID_ACCELERATION_MOMENT", ""); }
  double GetBrakeLoadValue() const override { return GetDouble("ID_BRAKE_MOMENT", ""); }
  double GetWorkLoadValue() const override { return GetDouble("ID_WORK_MOMENT", ""); }
  double GetSpeedGearLoadValue() const override { return GetDouble("ID_SPEED_GEAR_MOMENT", ""); }
  double GetWaitWithPowerLoadValue() const override { return GetDouble("ID_WAIT_WITH_POWER_MOMENT", ""); }
  double GetWaitWithoutPowerLoadValue() const override {
    return GetDouble("ID_WAIT_WITHOUT_POWER_MOMENT", "");
  }
  virtual double GetAccelerationValue() const = 0;
  virtual double GetDecelerationValue() const = 0;
  virtual double GetSpeedGearSpeed() const = 0;
  virtual double GetWorkSpeed() const = 0;

  void SetAccelerationMoment(const CQNTechvalue* moment) { SetTechvalue("ID_ACCELERATION_MOMENT", moment); }
  void SetBrakeMoment(const CQNTechvalue* moment) { SetTechvalue("ID_BRAKE_MOMENT", moment); }
  void SetSpeedGearMoment(const CQNTechvalue* moment) { SetTechvalue("ID_SPEED_GEAR_MOMENT", moment); }
  void SetWorkMoment(const CQNTechvalue* moment) { SetTechvalue("ID_WORK_MOMENT", moment); }
  void SetWaitWithPowerMoment(const CQNTechvalue* moment) {
    SetTechvalue("ID_WAIT_WITH_POWER_MOMENT", moment);
  }
};
