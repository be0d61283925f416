// CLinearLoadRPBPCalculationHelper.cpp - the wheels' lever arm and inertia.
#include "motor-search/linear/CLinearLoadRPBPCalculationHelper.h"

// GetDiameter is the mechanism's own, so this one formula serves pinion and pulley. The diameter
// comes in "4" and is taken in "3" before halving: 0.08 in "3" gives an arm of 0.04.
CPQCalc CLinearLoadRPBPCalculationHelper::GetLeverArm() { return ToChecked(GetDiameter(), "3") / 2.0; }

CPQCalc CLinearLoadRPBPCalculationHelper::GetOwnInertia() { return ToChecked(GetWheelInertia(), "69"); }

void CLinearLoadRPBPCalculationHelper::TraceInputs(const CLunexString& prefix, CSearchReport& report) {
  if (GetController() == nullptr) return;
  // The diameter is traced through the virtual method because its input key differs between the
  // two mechanisms; the inputs in the table have the same keys for both.
  TraceValueLine(prefix, report, "D0: ", GetDiameter());
  const STracedInput lines[] = {
      {"MShifted: ", "MID_SHIFTED_MASS", "28"}, {"Eta: ", "MID_EFFICIENCY", "1"},
      {"Alpha: ", "MID_AXIS_SLOPE", "71"},      {"Mu: ", "MID_FRICTION_FACTOR", "1"},
      {"FReib: ", "MID_FRICTION_FORCE", "33"},  {"MReib: ", "MID_FRICTION_MOMENT", "37"}};
  TraceInputLines(prefix, report, lines);
}

// ---- Rack and pinion, belt and pulley ----

CQNTechvalue CLinearLoadRackAndPinionCalculationHelper::GetDiameter() {
  // Without a controller there is no input to read, so the result is 0 in the right unit, and the
  // lever arm becomes 0 too.
  if (GetController() == nullptr) return CQNTechvalue("4", 0.0);
  // Read and returned in the same unit; the change to "3" is left to GetLeverArm.
  return MakeResult("4", ReadInput("MID_PINION_DIAMETER", "4", "4"));
}

CQNTechvalue CLinearLoadRackAndPinionCalculationHelper::GetWheelInertia() {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  return MakeResult("69", ReadInput("MID_MOMENT_OF_INERTIA_PINION", "69", "69"));
}

CQNTechvalue CLinearLoadBeltAndPulleyCalculationHelper::GetDiameter() {
  if (GetController() == nullptr) return CQNTechvalue("4", 0.0);
  return MakeResult("4", ReadInput("MID_PULLEY_DIAMETER", "4", "4"));
}

CQNTechvalue CLinearLoadBeltAndPulleyCalculationHelper::GetWheelInertia() {
  // As for the pinion, a missing controller gives an inertia of 0, so the wheel adds nothing to
  // the load's.
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  return MakeResult("69", ReadInput("MID_MOMENT_OF_INERTIA_PULLEY", "69", "69"));
}

// Names the key that GetDiameter reads; the two must stay the same, or the check would test an
// input the loads do not use.
CLunexString CLinearLoadRackAndPinionCalculationHelper::FindInvalidInput() const {
  return FindInvalidInputWith("MID_PINION_DIAMETER");
}

CLunexString CLinearLoadBeltAndPulleyCalculationHelper::FindInvalidInput() const {
  return FindInvalidInputWith("MID_PULLEY_DIAMETER");
}
