// ControllerFactories.h - fills the three controller registries an axis creates its page
// controllers from.
//
// The mechanics library registers the linear-axis kinds it implements; every other name of the
// three lists gets a stand-in controller that carries its class name and nothing else, so an
// axis that names it still builds and saves, until the library that implements the class
// registers its own run-time class under the same name (the later entry replaces the earlier).
#pragma once

#include <span>

#include "foundation/text/CLunexString.h"

// Registers the 41 controller classes: 24 motor-selection, then 10 mechanics, then 7
// motion-profile controllers. Registering again replaces the same entries; true.
bool RegisterControllerFactories();

// The class names of each kind, in registration order.
std::span<const char* const> GetMotorSelectionControllerNames();
std::span<const char* const> GetMechanicsControllerNames();
std::span<const char* const> GetMotionProfileControllerNames();
