// ServoRotativeFactories.cpp - the family's creation functions.
#include "motor-search/types/servo-rotative/ServoRotativeFactories.h"

#include "motor-search/types/servo-rotative/CServoRotativeDCBusCalculator.h"
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

// The calculator gets only the drive and the filter; the second and fourth constructor arguments
// stay null. It is returned as a raw pointer from new.
ABaseDCBusCalculator* CreateServoRotativeDirectDCBusCalculator(CDrive* drive, ABaseFilter* filter) {
  return new CServoRotativeDCBusCalculator(drive, nullptr, filter, nullptr);
}

// Each call creates a new assistant.
CDetailsAssistent* CreateServoRotativeDetailsAssistant() { return new CServoRotativeDetailsAssistent(); }
