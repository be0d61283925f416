// POTRegistration.cpp - the power-on-time classes the axis creates by name.
#include "motor-search/pot/POTRegistration.h"

#include "mechanics/axis/ControllerRegistries.h"
#include "motor-search/pot/CPOTLinearDriveController.h"
#include "motor-search/pot/CPOTRotaryDriveController.h"
#include "motor-search/pot/CRelativePowerOnTimeController.h"
#include "motor-search/pot/POTLinearLoadControllers.h"

// Fills the two controller registries the axis creates its power-on-time classes from: a loop
// enters seven runtime classes for motor selection, and a separate call enters the profile page.
void RegisterPOTControllers() {
  ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  for (const CRuntimeClass* runtimeClass :
       {&CPOTLinearDriveController::kRuntimeClass, &CPOTBeltAndPulleyController::kRuntimeClass,
        &CPOTRackAndPinionController::kRuntimeClass, &CPOTRollFeedController::kRuntimeClass,
        &CPOTRotatingNutController::kRuntimeClass, &CPOTRotatingSpindleController::kRuntimeClass,
        &CPOTRotaryDriveController::kRuntimeClass}) {
    RegisterControllerClass(registry, *runtimeClass);
  }
  // The page belongs to the motion-profile registry, so it cannot join the list above, which goes
  // to the motor-selection registry.
  RegisterRelativePowerOnTimeController();
}
