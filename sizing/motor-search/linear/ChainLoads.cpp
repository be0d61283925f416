// ChainLoads.cpp - the chain's scalings of a load toward the motor.
#include "motor-search/linear/ChainLoads.h"

#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motor-search/linear/LinearLoadValues.h"

// Carries a load's speed, acceleration and torque through the connection elements toward the
// motor, and finds the largest value over a set of phases. Sums and maxima run on checked numbers,
// so an invalid operand survives to the end of the calculation, where MakeResult turns it into a
// plain 0.
CPQCalc LargestChecked(std::initializer_list<CPQCalc> values) {
  // The first value is read before the loop, so the list must not be empty.
  CPQCalc largest = *values.begin();
  for (const CPQCalc& value : values) largest.Max(value);
  return largest;
}

CQNTechvalue SumInUnit(const CQNTechvalue& a, const CQNTechvalue& b, const char* unit) {
  return MakeResult(unit, ToChecked(a, unit) + ToChecked(b, unit));
}

CQNTechvalue ChainMotorSpeed(const CConnectionElementChain& chain, const CQNTechvalue& speed) {
  CQNTechvalue result("64", 0);
  chain.TransformSpeed(speed, result, false);
  return result;
}

CQNTechvalue ChainMotorAcceleration(const CConnectionElementChain& chain, const CQNTechvalue& acceleration) {
  CQNTechvalue result("85", 0);
  chain.TransformAcceleration(acceleration, result, false);
  return result;
}

CQNTechvalue ChainMotorTorque(const CConnectionElementChain& chain, const CQNTechvalue& acceleration,
                              const CQNTechvalue& loadTorque, int motors, bool generating) {
  // The same generating flag selects the chain's own torque here and the load's transformation
  // below, so both summands describe the same direction of power flow.
  const CQNTechvalue own = generating ? chain.GetAccelerationTorque2(acceleration, false)
                                      : chain.GetAccelerationTorque(acceleration, false);
  return SumInUnit(own, chain.TransformTorqueEx(loadTorque, motors, generating, false), "37");
}

CQNTechvalue LargestOfPhaseFields(const std::vector<CPhaseTechnicalValues>& phases, const char* unit,
                                  std::initializer_list<CQNTechvalue CPhaseTechnicalValues::*> fields) {
  // The 0 takes part in the comparison, so fields of -3 and -5 give 0.
  CPQCalc largest(0.0);
  for (const CPhaseTechnicalValues& phase : phases)
    for (const auto field : fields) largest.Max(ToChecked(phase.*field, unit));
  return MakeResult(unit, largest);
}
