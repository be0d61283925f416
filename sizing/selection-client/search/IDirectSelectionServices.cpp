// IDirectSelectionServices.cpp - the installed shell services of the direct selection.
#include "selection-client/search/IDirectSelectionServices.h"

#include "foundation/text/CLunexStringList.h"

namespace {
// Holds the two process-wide pointers through which selection code reaches the shell, together
// with the interfaces' default behaviour. A setter only replaces the pointer and deletes nothing.
IDirectSelectionServices* g_directSelectionServices = nullptr;
IDirectSelectionProgress* g_directSelectionProgress = nullptr;
}  // namespace

bool IDirectSelectionServices::ReadSearchHeaders(CLunexStringList& headers,
                                                 const CLunexString& /*listName*/) {
  // Emptied despite the false answer, so a reused list keeps no headers of an earlier call.
  headers.Clear();
  return false;
}

void IDirectSelectionProgress::ShowStep(const CLunexString& text) {
  SetText(text);
  SetRange(1);
  SetPosition(0);
  // Shown last, when text, range and position already belong to the new step.
  Show();
}

IDirectSelectionServices* GetDirectSelectionServices() { return g_directSelectionServices; }

void SetDirectSelectionServices(IDirectSelectionServices* services) { g_directSelectionServices = services; }

IDirectSelectionProgress* GetDirectSelectionProgress() { return g_directSelectionProgress; }

void SetDirectSelectionProgress(IDirectSelectionProgress* progress) { g_directSelectionProgress = progress; }
