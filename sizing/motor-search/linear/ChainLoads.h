// ChainLoads.h - a load's speeds, accelerations and torques carried through the connection
// elements to the motor shaft, as the linear-load and roller-feed controllers compute them.
#pragma once

#include <initializer_list>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/elements/CDataArray.h"

class CPhaseTechnicalValues;

// The largest of the checked numbers (an invalid one makes the result invalid).
CPQCalc LargestChecked(std::initializer_list<CPQCalc> values);
// a + b in the unit, as a new value in that unit.
CQNTechvalue SumInUnit(const CQNTechvalue& a, const CQNTechvalue& b, const char* unit);
// The rotational speed ("64") and acceleration ("85") carried through the chain.
CQNTechvalue ChainMotorSpeed(const CConnectionElementChain& chain, const CQNTechvalue& speed);
CQNTechvalue ChainMotorAcceleration(const CConnectionElementChain& chain, const CQNTechvalue& acceleration);
// The chain's own acceleration (deceleration, when generating) torque plus the load's torque
// carried through it to the motors, in "37".
CQNTechvalue ChainMotorTorque(const CConnectionElementChain& chain, const CQNTechvalue& acceleration,
                              const CQNTechvalue& loadTorque, int motors, bool generating);
// The largest of the named fields over the phase records, in the unit (0 without records).
CQNTechvalue LargestOfPhaseFields(const std::vector<CPhaseTechnicalValues>& phases, const char* unit,
                                  std::initializer_list<CQNTechvalue CPhaseTechnicalValues::*> fields);
