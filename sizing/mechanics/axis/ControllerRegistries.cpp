// ControllerRegistries.cpp - the process-wide controller registries.
#include "mechanics/axis/ControllerRegistries.h"

#include "platform/framework/CArchive.h"

// Keeps each class map as a function-local static, so it exists even when registration runs during
// another unit's static initialisation.
ControllerRegistry& GetMechanicsControllerRegistry() {
  static ControllerRegistry registry;
  return registry;
}

ControllerRegistry& GetMotionProfileControllerRegistry() {
  static ControllerRegistry registry;
  return registry;
}

ControllerRegistry& GetMotorSelectionControllerRegistry() {
  static ControllerRegistry registry;
  return registry;
}

// Stores the address, not a copy, so the run-time class must outlive its entry.
void RegisterControllerClass(ControllerRegistry& registry, const CRuntimeClass& runtimeClass) {
  registry[CLunexString(runtimeClass.name)] = &runtimeClass;
}
