// CorvaneInterfaces.h - what a client of libcorvane.so compiles against: ids and interfaces.
//
// The selection object (_Auswahlliste) and the technical-data object (_TechData) with their
// enumerations and ProgIDs. A client creates the objects by ProgID and calls them through these
// interfaces only; it never links the library.
#pragma once

#include "../interface/CorvaneTypeLibrary.h"
#include "../techdata/TechDataInterface.h"
