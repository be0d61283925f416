// CLinearLoadBallscrewCalculationHelper.cpp - the screw's lever arm, rotating parts and nut.
#include "motor-search/linear/CLinearLoadBallscrewCalculationHelper.h"

#include <numbers>

// Supplies what the lever-arm formulas need for a ball screw: the radius from the pitch, the
// inertia of the turning part and, for a rotating nut, the nut's mass. The inherited formulas call
// these overrides, so no torque or speed is computed here.
CPQCalc CLinearLoadBallscrewCalculationHelper::GetLeverArm() {
  return ReadInput("MID_SPINDLE_SLOPE", "4", "3") / (2.0 * std::numbers::pi);
}

CPQCalc CLinearLoadBallscrewCalculationHelper::GetOwnInertia() {
  // The spindle or nut class decides which inertia input is read; the load inertia formula then
  // adds it unscaled by the lever.
  return ToChecked(GetRotatingPartInertia(), "69");
}

void CLinearLoadBallscrewCalculationHelper::TraceInputs(const CLunexString& prefix, CSearchReport& report) {
  if (GetController() == nullptr) return;
  const STracedInput lines[] = {
      {"HSp: ", "MID_SPINDLE_SLOPE", "4"},     {"MShifted: ", "MID_SHIFTED_MASS", "28"},
      {"Eta: ", "MID_EFFICIENCY", "1"},        {"Alpha: ", "MID_AXIS_SLOPE", "71"},
      {"Mu: ", "MID_FRICTION_FACTOR", "1"},    {"FReib: ", "MID_FRICTION_FORCE", "33"},
      {"MReib: ", "MID_FRICTION_MOMENT", "37"}};
  TraceInputLines(prefix, report, lines);
}

CLunexString CLinearLoadBallscrewCalculationHelper::FindInvalidInput() const {
  // The pitch is checked because the lever is proportional to it, and both conversions divide by
  // the lever.
  return FindInvalidInputWith("MID_SPINDLE_SLOPE");
}

// ---- Rotating nut ----

CPQCalc CLinearLoadRotatingNutCalculationHelper::GetTravellingMass() {
  return ReadInput("MID_NUT_MASS", "28", "28");
}

CQNTechvalue CLinearLoadRotatingNutCalculationHelper::GetCounterbalanceMass() {
  // The base version covers both cases: 0 without a controller, the entered weight in weight mode.
  if (GetController() == nullptr || IsCounterbalanceByWeight())
    return ALinearLoadCalculationHelper::GetCounterbalanceMass();
  const CPQCalc shifted = ReadInput("MID_SHIFTED_MASS", "28", "28");
  const CPQCalc nut = ReadInput("MID_NUT_MASS", "28", "28");
  const CPQCalc percentage = ReadInput("MID_COUNTERBALANCE_MECHANIC", "1", "2");
  // With shifted mass 200, nut 20 and 50 percent the counterweight is 220 · 50 / 100 = 110, where
  // the base formula would give 100.
  return MakeResult("28", (shifted + nut) * percentage / 100.0);
}

CQNTechvalue CLinearLoadRotatingNutCalculationHelper::GetRotatingPartInertia() {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  return MakeResult("69", ReadInput("MID_MOMENT_OF_INERTIA_NUT", "69", "69"));
}

// ---- Rotating spindle ----

CQNTechvalue CLinearLoadRotatingSpindleCalculationHelper::GetRotatingPartInertia() {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  return MakeResult("69", ReadInput("MID_MOMENT_OF_INERTIA_SPINDLE", "69", "69"));
}
