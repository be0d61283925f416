// MechanicsControllerKinds.h - the registration of every mechanics kind this library builds.
#pragma once

// Enters the ten mechanics controller classes into the mechanics-controller registry.
void RegisterMechanicsControllers();
