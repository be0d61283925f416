// POTRegistration.h - the power-on-time controllers and their profile page in the controller
// registries.
#pragma once

// Enters the power-on-time controllers of linear motors, of the five linear mechanisms and of the
// rotary table into the motor-selection registry and the quick-profile page into the
// motion-profile registry, each replacing what was registered under its name.
void RegisterPOTControllers();
