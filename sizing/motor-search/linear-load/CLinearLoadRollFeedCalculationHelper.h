// CLinearLoadRollFeedCalculationHelper.h - the load helper of the roll feed: a driven roll of
// diameter D ("MID_ROLL_FEED_DIAMETER") moves the load with its circumference, so its formulas
// are those of a wheel with the lever arm D / 2 and the roll's own inertia
// ("MID_MOMENT_OF_INERTIA_ROLL_FEED").
#pragma once

#include "motor-search/linear-load/ALinearLoadCalculationHelper.h"

class CLinearLoadRollFeedCalculationHelper : public ALinearLoadCalculationHelper {
public:
  using ALinearLoadCalculationHelper::ALinearLoadCalculationHelper;

  // n = v / (π · D).
  CQNTechvalue ConvertSpeed(const CQNTechvalue& speed) override;
  // α = 2 · a / D.
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) override;
  // F · D / (2 · η).
  CQNTechvalue GetFeedForceTorque(const CPhaseTechnicalValues* phase) override;
  // The moved mass's weight less the counterbalance.
  CQNTechvalue GetWeightTorque(const CPhaseTechnicalValues* phase) override;
  // M_R + (F_R + μ · m · g · cos φ) · D / (2 · η).
  CQNTechvalue GetFrictionTorque(const CPhaseTechnicalValues* phase) override;
  // (D / 2)² · m + J_roll + the counterweight reduced.
  CQNTechvalue GetLoadInertia(const CPhaseTechnicalValues* phase) override;
  // (D / 2)² · m.
  CQNTechvalue GetMassInertia(const CQNTechvalue& mass) override;
  // "MShifted: ", "OD_Mech: ", "J_Mech: ", "Eta: ", "Alpha: ", "Mu: ", "FReib: ", "MReib: ".
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;

private:
  // D / 2 in metre; 0 without controller.
  CPQCalc GetLever() const;
};
