// CServoRotativeDCBusCalculator.h - the five DC-bus values of a drive with a rotary servo motor.
//
// One calculator serves every search of rotary servo motors and the direct selection of its
// list. The direct selection takes the motor's catalogue values; a search decides by the class
// of its search data: a detailed motion profile goes through the phase lists of the application
// (ServoRotativeDCBusPhases.h), a quick profile of relative on-times through the data object of
// the axis's profile page. A calculation that gives up leaves all five values at -1; no value it
// stores is ever infinite or not a number.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "selection-client/search/ABaseDCBusCalculator.h"

class APOTData;
class CLinearLoadTechnicalSearchData;
class CLinearLoadTechnicalSearchDataCache;
class CRollerFeedTechnicalSearchData;
class CRollerFeedTechnicalSearchDataCache;
class CRotativeTechnicalSearchData;
class CRotativeTechnicalSearchDataCache;
class CRotaryKnifeTechnicalSearchData;
class CRotaryKnifeTechnicalSearchDataCache;

class CServoRotativeDCBusCalculator : public ABaseDCBusCalculator {
public:
  using ABaseDCBusCalculator::ABaseDCBusCalculator;

  // The record reset, then: for the direct selection (flag true) PCont from the motor's "PDC"
  // and PZWKRMax from its "PRS" (kW), true; else by the search data's class. False, all -1,
  // without the drive's cache, for a class without DC-bus values, and for a quick profile whose
  // data cannot give its five points.
  [[nodiscard]] bool Calculate(CDCBusValues& values, bool flag) override;

  // The quick profile's six (power, on-time) pairs: acceleration and braking with the given
  // torques (N m), the other phases with the data's own points, standstill without power at 0.
  // Peaks as the largest magnitudes, continuous values as the on-time-weighted means (0 when
  // the on-times sum to 0). False, nothing stored, when the data give fewer than five points.
  [[nodiscard]] bool CalculateFromPOTData(CDCBusValues& values, const APOTData& data,
                                          const CQNTechvalue& accelerationTorque,
                                          const CQNTechvalue& brakingTorque);
  // The DC-bus power in kW ("49") of a signed torque (N m) at a speed (1/min): divided by both
  // efficiencies when the torque is above 0, multiplied by them otherwise; 0 for a faulty step.
  static CQNTechvalue GetDCBusPower(double torque, double speed, double motorEfficiency,
                                    double inverterEfficiency);

  // The detailed-profile calculations of the applications; always true.
  [[nodiscard]] bool CalculateLinearLoad(CDCBusValues& values, const CLinearLoadTechnicalSearchData& data,
                                         const CLinearLoadTechnicalSearchDataCache& cache);
  [[nodiscard]] bool CalculateRotative(CDCBusValues& values, const CRotativeTechnicalSearchData& data,
                                       const CRotativeTechnicalSearchDataCache& cache);
  // The minimal format length only.
  [[nodiscard]] bool CalculateRotaryKnife(CDCBusValues& values, const CRotaryKnifeTechnicalSearchData& data,
                                          const CRotaryKnifeTechnicalSearchDataCache& cache);
  // The phases of the current profile record, the cycle time of the longest record.
  [[nodiscard]] bool CalculateRollerFeed(CDCBusValues& values, CRollerFeedTechnicalSearchData& data,
                                         CRollerFeedTechnicalSearchDataCache& cache);

private:
  // The quick profile of the axis's profile page, when that page keeps one.
  APOTData* FindPOTData() const;
};
