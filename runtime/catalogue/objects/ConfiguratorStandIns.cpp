// ConfiguratorStandIns.cpp - the configurator classes are plain containers; they define nothing
// out of line, and this file keeps their header compiled on its own.
#include "catalogue/objects/ConfiguratorStandIns.h"
