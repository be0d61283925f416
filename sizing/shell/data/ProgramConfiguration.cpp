// ProgramConfiguration.cpp - the process's one record of versions and switches.
#include "shell/data/ProgramConfiguration.h"

ProgramConfiguration& GetProgramConfiguration() {
  static ProgramConfiguration configuration;
  return configuration;
}
