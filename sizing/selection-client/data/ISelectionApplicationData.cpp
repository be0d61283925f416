// ISelectionApplicationData.cpp - the installed application answer and the brake questions on it.
#include "selection-client/data/ISelectionApplicationData.h"

namespace {
ISelectionApplicationData* g_selectionApplicationData = nullptr;
}  // namespace

ISelectionApplicationData* GetSelectionApplicationData() { return g_selectionApplicationData; }

void SetSelectionApplicationData(ISelectionApplicationData* data) { g_selectionApplicationData = data; }

int GetBrakeDigitPosition(const CLunexString& motorFamily) {
  ISelectionApplicationData* data = g_selectionApplicationData;
  return data != nullptr ? data->GetBrakeDigitPosition(motorFamily) : -1;
}

bool IsBrakeAllowed(const CLunexString& motorFamily) { return GetBrakeDigitPosition(motorFamily) >= 0; }
