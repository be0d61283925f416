// ABaseDCBusCalculator.h - the base of the motor families' DC-bus calculators.
//
// A calculator computes a drive's five DC-bus values (continuous and peak power drawn from the
// bus, continuous and peak regenerative power fed back, the largest regenerative energy) into a
// DC-bus record. It holds the drive, the owner's filter, the search data and the axis's
// motion-profile controller, which the families use when the search data carry no motion
// profile; it owns none of them. The drive can be replaced per call.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

class ABaseFilter;
class ABaseTechnicalSearchData;
class CBaseController;
class CDCBusValues;
class CDrive;

class ABaseDCBusCalculator {
public:
  ABaseDCBusCalculator(CDrive* drive, const CBaseController* profileController, ABaseFilter* filter,
                       ABaseTechnicalSearchData* searchData);
  ABaseDCBusCalculator(const ABaseDCBusCalculator&) = delete;
  ABaseDCBusCalculator& operator=(const ABaseDCBusCalculator&) = delete;
  virtual ~ABaseDCBusCalculator() = default;

  // The held drive's values into the record; false when they cannot be computed.
  [[nodiscard]] virtual bool Calculate(CDCBusValues& values, bool flag) = 0;
  // The drive's attribute of that name as a number (the variant's conversion); 0 without a drive.
  virtual double GetMotorValue(const CLunexString& name) const;

  // A linear motor's loss power in W ("47") at a force (N): the rated loss "PvNM" (W) at the
  // rated force "FdNM" (N), both through GetMotorValue, scaled by the square of the force ratio;
  // two motors side by side carry half the force each. 0 when a step fails (no rated force).
  CQNTechvalue GetLossPower(const CQNTechvalue& force) const;
  // The mechanical power force x speed (N, m/s) plus the loss power at the force, W ("47").
  CQNTechvalue GetElectricalPower(const CQNTechvalue& force, const CQNTechvalue& speed) const;

  // A given drive replaces the held one; then Calculate.
  [[nodiscard]] bool CalculateForDrive(CDrive* drive, CDCBusValues& values, bool flag);
  // The drive's attribute as the variant's default text; "" without a drive.
  CLunexString GetDriveAttribute(const CLunexString& name) const;

  CDrive* GetDrive() const { return m_drive; }

protected:
  CDrive* m_drive;
  ABaseFilter* m_filter;
  ABaseTechnicalSearchData* m_searchData;
  const CBaseController* m_profileController;
};
