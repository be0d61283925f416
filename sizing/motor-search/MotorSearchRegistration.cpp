// MotorSearchRegistration.cpp - the families' creation functions handed to the direct selection.
#include "motor-search/MotorSearchRegistration.h"

#include "motor-search/types/servo-rotative/ServoRotativeFactories.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"

bool RegisterMotorSearchFamilies() {
  return InstallDirectSelectionFactories(
      "ROTATIVE", {&CreateServoRotativeDirectDCBusCalculator, &CreateServoRotativeDetailsAssistant});
}
