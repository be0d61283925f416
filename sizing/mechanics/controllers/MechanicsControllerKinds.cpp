// MechanicsControllerKinds.cpp - the ten mechanics kinds entered into their registry.
#include "mechanics/controllers/MechanicsControllerKinds.h"

#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CRollerFeedController.h"
#include "mechanics/controllers/CRotaryDriveController.h"
#include "mechanics/controllers/CWinderMechanicsController.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"

// Enters the six straight-axis kinds through their own function and then adds the remaining four
// to the same registry, 6 + 4 = 10 in all. A further kind that is not a straight-axis one needs
// its header and an entry in this list.
void RegisterMechanicsControllers() {
  RegisterLinearAxisControllers();
  ControllerRegistry& registry = GetMechanicsControllerRegistry();
  for (const CRuntimeClass* runtimeClass :
       {&CRotaryDriveController::kRuntimeClass, &CRollerFeedController::kRuntimeClass,
        &CWinderMechanicsController::kRuntimeClass, &CRotaryKnifeController::kRuntimeClass}) {
    RegisterControllerClass(registry, *runtimeClass);
  }
}
