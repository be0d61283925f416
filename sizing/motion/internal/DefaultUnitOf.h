// DefaultUnitOf.h - the unit in which the application shows a dimension id.
#pragma once

#include "foundation/text/CLunexString.h"
#include "mechanics/axis/IApplicationShell.h"

// "" before a shell is installed, so a value created then keeps the unit it is given later.
inline CLunexString DefaultUnitOf(const char* dimension) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
}
