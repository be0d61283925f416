// CServoLinearDCBusCalculator.h - the five DC-bus values of a drive with a linear servo motor.
//
// Forces and linear speeds take the place of torques and rotary speeds. The motor's loss power
// adds to the power drawn and comes off the power fed back, and the copper losses of the windings
// reduce the energy a braking phase returns. A search from a detailed motion profile walks the
// drive's cached phase forces; a search from the quick profile of relative on-times takes the
// cache's quick-profile forces and the page's speeds and on-times. The cache is only read: the
// details page and the workbook read the same records later. No stored value is ever infinite or
// not a number.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ABaseDCBusCalculator.h"

class ABaseFilter;
class CDrive;
class CLinearDriveTechnicalSearchData;
class CLinearDriveTechnicalSearchDataCache;

class CServoLinearDCBusCalculator : public ABaseDCBusCalculator {
public:
  using ABaseDCBusCalculator::ABaseDCBusCalculator;

  // The record reset, then: true with all -1 for the direct selection (flag true), without a
  // drive and for the simulated drive; false, all -1, for search data other than a linear
  // drive's or a drive without its linear cache; else the values, true.
  [[nodiscard]] bool Calculate(CDCBusValues& values, bool flag) override;
  // "FdNM" the motor's rated force "F_Nenn" (N), "PvNM" its loss "P_V_H2O" at that force with
  // liquid cooling (W), 0 when the preselection table has no row for the motor or without a
  // drive; any other name the drive's attribute.
  double GetMotorValue(const CLunexString& name) const override;

  // The loss power in W ("47") at the drive cache's effective force; false, out untouched,
  // when the search data are not a linear drive's or the drive has no linear cache.
  [[nodiscard]] bool GetCachedLossPower(CQNTechvalue& out) const;
  // The loss power in W ("47") at the force from the loss characteristic: the drive's largest
  // loss "PVmax" (kW) times the loss factor at the force over the motor's "F_max" (twice it for
  // two motors side by side).
  CQNTechvalue GetKPLossPower(const CQNTechvalue& force, bool twoMotors) const;
  // The energy in W s ("118") the quick profile's braking phases return, less their copper
  // losses: 0 without a drive or when the axis's profile page keeps no linear quick profile.
  CQNTechvalue CalculatePOTRegenerativeEnergy(const CLinearDriveTechnicalSearchDataCache& cache,
                                              bool twoMotors) const;

private:
  // The motor's force constant "K_F_nenn" and winding resistance "R_12" (0 when the table has
  // none), read once per calculation.
  struct CWindings {
    double forceConstant = 0;
    double resistance = 0;
    bool twoMotors = false;
  };
  CWindings ReadWindings(bool twoMotors) const;
  // The copper losses in W s of the windings at a force (N) over a time (s); 0 for a faulty step.
  static double GetCopperLoss(const CWindings& windings, double force, double seconds);

  CLinearDriveTechnicalSearchDataCache* FindCache(const CLinearDriveTechnicalSearchData& data) const;
  // The detailed profile's peak, energy and regenerative values from the cache's phases.
  void CalculateFromPhases(CDCBusValues& values, const CLinearDriveTechnicalSearchData& data,
                           const CLinearDriveTechnicalSearchDataCache& cache, const CWindings& windings,
                           double peakLossKilowatts) const;
};

// The calculator of the direct selection's list "LINEAR", owned by the caller.
[[nodiscard]] ABaseDCBusCalculator* CreateServoLinearDirectDCBusCalculator(CDrive* drive,
                                                                           ABaseFilter* filter);
