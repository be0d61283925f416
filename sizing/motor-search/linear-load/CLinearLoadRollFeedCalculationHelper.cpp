// CLinearLoadRollFeedCalculationHelper.cpp - the roll formulas by diameter.
#include "motor-search/linear-load/CLinearLoadRollFeedCalculationHelper.h"

// Supplies the roll's lever arm, half its diameter, to the shared lever formulas, which do the
// actual calculation. Each conversion reads the diameter afresh, so a changed input takes effect
// at the next call. Without a controller the lever is 0, and the results are 0 as well.
CPQCalc CLinearLoadRollFeedCalculationHelper::GetLever() const {
  if (GetController() == nullptr) return CPQCalc(0.0);
  return ReadInput("MID_ROLL_FEED_DIAMETER", "4", "3") / 2.0;
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::ConvertSpeed(const CQNTechvalue& speed) {
  // A lever of 0 from a missing controller is never divided by, as SpeedByLever tests the
  // controller first.
  return SpeedByLever(speed, GetLever());
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::ConvertAcceleration(const CQNTechvalue& acceleration) {
  return AccelerationByLever(acceleration, GetLever());
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::GetFeedForceTorque(const CPhaseTechnicalValues* phase) {
  return FeedForceTorqueByLever(phase, GetLever());
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::GetWeightTorque(const CPhaseTechnicalValues* phase) {
  // No extra mass: the roll turns in place, so only the moved mass has weight to hold.
  return WeightTorqueByLever(phase, GetLever(), CPQCalc(0.0));
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::GetFrictionTorque(const CPhaseTechnicalValues* phase) {
  return FrictionTorqueByLever(phase, GetLever());
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::GetLoadInertia(const CPhaseTechnicalValues* phase) {
  // Needed although LoadInertiaByLever tests the controller too: the roll's inertia is read as an
  // argument, before that test can run.
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  return LoadInertiaByLever(phase, GetLever(), ReadInput("MID_MOMENT_OF_INERTIA_ROLL_FEED", "69", "69"));
}

CQNTechvalue CLinearLoadRollFeedCalculationHelper::GetMassInertia(const CQNTechvalue& mass) {
  if (GetController() == nullptr) return CQNTechvalue("69", 0.0);
  return MassInertiaByLever(mass, GetLever());
}

void CLinearLoadRollFeedCalculationHelper::TraceInputs(const CLunexString& prefix, CSearchReport& report) {
  // The trace lines read through the controller without testing it.
  if (GetController() == nullptr) return;
  // The array order is the order in the report. The diameter is shown as entered, neither halved
  // nor in the metres that GetLever calculates with.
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
