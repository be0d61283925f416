// FetraElevation.cpp - the elevation state and the launcher look-up.
#include "updater/FetraElevation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

// Tells whether the process already has full rights and finds the program that can grant them.
// FindElevationLauncher accepts a path only when IsExecutableFile finds a regular file there; the
// type test matters because folders can carry execute permission too.
bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool IsProcessElevated() { return ::geteuid() == 0; }

std::string FindElevationLauncher() {
  const char* chosen = std::getenv(kElevationLauncherVariable);
  const std::string name = chosen != nullptr && *chosen != '\0' ? chosen : kDefaultElevationLauncher;
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // "/usr/bin:/bin" yields "/usr/bin" and leaves "/bin"; the next round finds no colon, takes
    // the rest and empties the view, which ends the loop.
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty entry (the current folder) names no launcher.
    if (folder.empty()) continue;
    const std::string candidate = std::string(folder) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::string();
}
