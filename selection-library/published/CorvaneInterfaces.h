// CorvaneInterfaces.h - what a client of libcorvane.so compiles against: ids and interfaces.
//
// The selection object (_Auswahlliste) and the technical-data object (_TechData) with their
// enumerations, class ids and ProgIDs. A client creates the objects by class id from the library it
// loaded and calls them through these interfaces only; it never links the library.
#pragma once

// Through the library's own prefix, which this target's include folder also carries: a path
// climbing out of the linked folder ("../") names a file that does not exist where the build
// looks for it, so every build would take the header as changed and compile its clients again.
#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/techdata/TechDataInterface.h"
