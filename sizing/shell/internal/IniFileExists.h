// IniFileExists.h - whether a settings file is there to load.
#pragma once

#include "foundation/text/CLunexString.h"
#include "platform/files/FileSystem.h"

// Anything readable at the path (links followed).
inline bool IniFileExists(const CLunexString& filePath) {
  CPathStatus status;
  return StatPath(filePath, status);
}
