// DefaultUnits.h - the unit in which the current unit system shows a dimension id.
#pragma once

#include "mechanics/axis/IApplicationShell.h"

// "" before a shell is installed.
inline CLunexString GetDefaultUnit(const char* dimension) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
}
