// CLinearLoadRollFeedCalculationHelper.h - the load helper of the roll feed: a driven roll of
// diameter D ("MID_ROLL_FEED_DIAMETER") moves the load with its circumference, so its formulas
// are those of a wheel with the lever arm D / 2 and the roll's own inertia
// ("MID_MOMENT_OF_INERTIA_ROLL_FEED"), both read directly from the mechanics.
#pragma once

#include "motor-search/linear/ALinearLoadCalculationHelper.h"

class CLinearLoadRollFeedCalculationHelper : public ALeverArmCalculationHelper {
public:
  using ALeverArmCalculationHelper::ALeverArmCalculationHelper;

  // "MShifted: ", "OD_Mech: ", "J_Mech: ", "Eta: ", "Alpha: ", "Mu: ", "FReib: ", "MReib: ".
  void TraceInputs(const CLunexString& prefix, CSearchReport& report) override;
  // "MID_EFFICIENCY" or "MID_ROLL_FEED_DIAMETER" at 0 or below.
  CLunexString FindInvalidInput() const override;

protected:
  // D / 2.
  CPQCalc GetLeverArm() override;
  // J_roll.
  CPQCalc GetOwnInertia() override;
};
