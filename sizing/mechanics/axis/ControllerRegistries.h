// ControllerRegistries.h - the three registries from which an axis creates its controllers.
//
// Class name (ordered, case-sensitive) -> the framework's run-time class (name and create
// function), one registry each for mechanics, motion-profile and motor-selection controllers.
// Each is created empty on first use and lives until the program ends; every library registers
// its controller classes at start-up, before the first request, and the registries are only read
// afterwards. A direct selection is the motor-selection class "CDirectSelectionController".
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"

struct CRuntimeClass;

using ControllerRegistry = std::map<CLunexString, const CRuntimeClass*>;

ControllerRegistry& GetMechanicsControllerRegistry();
ControllerRegistry& GetMotionProfileControllerRegistry();
ControllerRegistry& GetMotorSelectionControllerRegistry();

// Enters the class under its own name, replacing a class of that name.
void RegisterControllerClass(ControllerRegistry& registry, const CRuntimeClass& runtimeClass);
