// ControllerFactories.h - the controller class names of the three registries and their
// stand-in run-time classes.
//
// The mechanics library registers the linear-axis kinds it implements; every other name of the
// three lists gets a stand-in controller that carries its class name and nothing else, so an
// axis that names it still builds and saves, until the library that implements the class
// registers its own run-time class under the same name (the later entry replaces the earlier).
#pragma once

#include <span>

#include "mechanics/axis/ControllerRegistries.h"

enum class EControllerKind { MotorSelection, Mechanics, MotionProfile };

// Enters a stand-in for every class name of the kind, in list order, replacing entries of the
// same names; the libraries that implement a class register theirs afterwards.
void RegisterStandInControllers(EControllerKind kind, ControllerRegistry& registry);

// The class names of each kind, in registration order.
std::span<const char* const> GetMotorSelectionControllerNames();
std::span<const char* const> GetMechanicsControllerNames();
std::span<const char* const> GetMotionProfileControllerNames();
