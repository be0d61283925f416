// CS1DCBusCalculator.h - the continuous DC-bus power of a drive with an S1 motor.
//
// S1 motors drive winders at constant speed: only PCont is computed, from the winder's minimal
// roll diameter and always with the driving formula (a negative torque gives a negative power).
// In the direct selection PCont is the motor's catalogue value "PDC".
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ABaseDCBusCalculator.h"

class ABaseFilter;
class CDrive;

class CS1DCBusCalculator : public ABaseDCBusCalculator {
public:
  using ABaseDCBusCalculator::ABaseDCBusCalculator;

  // The record reset, then PCont: direct selection (flag true) "PDC", true; search data of
  // another kind than a winder's, true with all -1; a winder without the drive's cache, false.
  [[nodiscard]] bool Calculate(CDCBusValues& values, bool flag) override;
  // The power in kW ("49") of a torque (N m) at a speed (1/min) through both efficiencies of
  // the drive's motor type; 0 when a step fails (no efficiency row).
  void GetContinuousPower(CQNTechvalue& out, const CQNTechvalue& torque, const CQNTechvalue& speed) const;
};

// The calculator of the direct selection's list "S1", owned by the caller.
[[nodiscard]] ABaseDCBusCalculator* CreateS1DirectDCBusCalculator(CDrive* drive, ABaseFilter* filter);
