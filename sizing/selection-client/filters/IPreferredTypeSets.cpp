// IPreferredTypeSets.cpp - the installed drive handler's preferred types.
#include "selection-client/filters/IPreferredTypeSets.h"

namespace {
IPreferredTypeSets* g_preferredTypeSets = nullptr;
}  // namespace

IPreferredTypeSets* GetPreferredTypeSets() { return g_preferredTypeSets; }

void SetPreferredTypeSets(IPreferredTypeSets* sets) { g_preferredTypeSets = sets; }
