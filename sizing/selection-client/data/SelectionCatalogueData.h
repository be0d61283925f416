// SelectionCatalogueData.h - the catalogue's product codes that the drive-selection client needs
// by role: the preselection table's type-code layouts and the family that stands in for the
// torque motors, the motor and controller pairs without a holding brake, the brake character of
// the second family of the filter queries, the motor series whose frame sizes depend on the
// controller family, the filters' default choices and the codes that steer the filter controls.
//
// They are rows of the application database's table "SELECTION_CATALOG_DATA" (ENTRY, CODE,
// VALUE, VALUE2), read once at start-up before the worker starts (SelectionCatalogueLoader.h).
// Without the table every rule that needs a code stays inactive.
#pragma once

#include <string>
#include <vector>

#include "foundation/text/CLunexString.h"

// One drive family of the motor series whose frame sizes depend on the controller family, and the
// controller code the size query sends with it.
struct CSizeControllerEntry {
  std::string driveFamily;
  std::string controller;
};

// A filter's default motor family, drive family and controller type.
struct CFilterDefaults {
  CLunexString motorFamily;
  CLunexString driveFamily;
  CLunexString controllerType;
};

struct CSelectionCatalogueData {
  CFilterDefaults rotaryDefaults;
  CFilterDefaults linearDefaults;  // its motor family is the linear family's fixed code
  // The small-servo family whose drive-family change also renews the motor types.
  CLunexString smallServoFamily;
  // A controller-type answer of exactly two entries starting with the first code takes the
  // replacement code.
  CLunexString controllerTypeFirst;
  CLunexString controllerTypeReplacement;
  // Supply codes for which no additional component is offered.
  std::vector<std::string> suppliesWithoutAdditional;
  // Controller types whose additional component is fixed, and that component.
  std::vector<std::string> fixedAdditionalControllers;
  CLunexString fixedAdditionalComponent;
  // The motor series whose frame sizes the library gives per controller family.
  CLunexString sizeControllerFamily;
  std::vector<CSizeControllerEntry> sizeControllers;
};

// The process's record; empty until LoadSelectionCatalogueData (SelectionCatalogueLoader.h).
//
// The record depends on none of the modules that read it, so the filters, the worker and the
// wrapper can all include it; the loader, which also fills those modules' own tables, lives apart.
CSelectionCatalogueData& GetSelectionCatalogueData();
