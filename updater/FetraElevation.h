// FetraElevation.h - whether the updater runs with full rights, and the program that gives them.
//
// Full rights are an effective user id of 0. An elevation launcher is a program that starts
// another with full rights after asking for them (pkexec by default); where none can be found the
// system offers no elevation and the updater runs with the rights it has.
#pragma once

#include <string>

// The environment variable that names the launcher (a path, or a name looked up in PATH).
inline constexpr const char* kElevationLauncherVariable = "FETRA_ELEVATE_WITH";
inline constexpr const char* kDefaultElevationLauncher = "pkexec";

// True when the process runs with an effective user id of 0.
[[nodiscard]] bool IsProcessElevated();
// The launcher's path: FETRA_ELEVATE_WITH (or "pkexec" when it is unset or empty), as given when
// it holds a "/", else the first executable file of that name in PATH. Empty when there is none.
std::string FindElevationLauncher();
