// IDirectSelectionServices.cpp - the installed shell services of the direct selection.
#include "selection-client/IDirectSelectionServices.h"

namespace {
IDirectSelectionServices* g_directSelectionServices = nullptr;
}

IDirectSelectionServices* GetDirectSelectionServices() { return g_directSelectionServices; }

void SetDirectSelectionServices(IDirectSelectionServices* services) { g_directSelectionServices = services; }
