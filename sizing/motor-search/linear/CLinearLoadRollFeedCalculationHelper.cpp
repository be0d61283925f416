// CLinearLoadRollFeedCalculationHelper.cpp - the roll's lever arm, inertia and inputs.
#include "motor-search/linear/CLinearLoadRollFeedCalculationHelper.h"

// Half the roll's diameter, asked for directly in "3": a roll of 0.1 in that unit gives an arm of
// 0.05.
CPQCalc CLinearLoadRollFeedCalculationHelper::GetLeverArm() {
  return ReadInput("MID_ROLL_FEED_DIAMETER", "4", "3") / 2.0;
}

CPQCalc CLinearLoadRollFeedCalculationHelper::GetOwnInertia() {
  return ReadInput("MID_MOMENT_OF_INERTIA_ROLL_FEED", "69", "69");
}

void CLinearLoadRollFeedCalculationHelper::TraceInputs(const CLunexString& prefix, CSearchReport& report) {
  // Without a controller there are no inputs to list, so nothing is written.
  if (GetController() == nullptr) return;
  // The diameter is traced in "4", not in the unit GetLeverArm calculates with, so the two figures
  // can differ in scale.
  const STracedInput lines[] = {{"MShifted: ", "MID_SHIFTED_MASS", "28"},
                                {"OD_Mech: ", "MID_ROLL_FEED_DIAMETER", "4"},
                                {"J_Mech: ", "MID_MOMENT_OF_INERTIA_ROLL_FEED", "69"},
                                {"Eta: ", "MID_EFFICIENCY", "1"},
                                {"Alpha: ", "MID_AXIS_SLOPE", "71"},
                                {"Mu: ", "MID_FRICTION_FACTOR", "1"},
                                {"FReib: ", "MID_FRICTION_FORCE", "33"},
                                {"MReib: ", "MID_FRICTION_MOMENT", "37"}};
  TraceInputLines(prefix, report, lines);
}

// The diameter is checked because one of 0 would make the lever arm 0. BuildTechnicalSearchData
// puts the name returned here into the report and fails.
CLunexString CLinearLoadRollFeedCalculationHelper::FindInvalidInput() const {
  return FindInvalidInputWith("MID_ROLL_FEED_DIAMETER");
}
