// MotorSearchRegistration.h - what the motor-type families install into the drive-selection
// client, which cannot link them.
#pragma once

// Installs, per list of the direct selection, the families' creation functions of the DC-bus
// calculator and the details assistant. Called once at start-up, before any page is served; false
// (with a log line) when a list refused its functions.
[[nodiscard]] bool RegisterMotorSearchFamilies();
