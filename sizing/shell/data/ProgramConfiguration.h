// ProgramConfiguration.h - the process-wide record of the program's versions and switches.
//
// Filled once from the application database's CONFIGURATION table while the application
// catalogue starts; read on any thread afterwards.
#pragma once

#include "foundation/text/CLunexString.h"

struct ProgramConfiguration {
  CLunexString programVersion;
  CLunexString driveBaseDatabaseVersion;
  CLunexString driveSelectionLibraryVersion;
  bool detailedPrintoutAllowed = true;
  bool usePreselection = false;
  bool exportCharacteristicLinesAllowed = false;
  bool freeInputForPumps = true;
};

// The one record of the process.
ProgramConfiguration& GetProgramConfiguration();
