// POTRegistration.h - the power-on-time controllers and their profile page in the controller
// registries.
#pragma once

// Enters the linear motors' and the five linear mechanisms' power-on-time controllers into the
// motor-selection registry and the quick-profile page into the motion-profile registry, each
// replacing what was registered under its name.
void RegisterPOTControllers();
