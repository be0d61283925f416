// ISelectionApplicationData.cpp - the installed application answer and the brake questions on it.
#include "selection-client/data/ISelectionApplicationData.h"

namespace {
// A plain pointer without a lock or ownership: whoever installs the object keeps it alive for as
// long as it is installed.
ISelectionApplicationData* g_selectionApplicationData = nullptr;
}  // namespace

double ISelectionApplicationData::GetDummyMotorValue(const CLunexString& /*kind*/,
                                                     const CLunexString& /*column*/) {
  return 0.0;
}

bool ISelectionApplicationData::GetDCBusEfficiencies(double& /*motor*/, double& /*inverter*/,
                                                     const CLunexString& /*id*/) {
  return false;
}

bool ISelectionApplicationData::ReadDetailExportLegend(LegendRows& /*legend*/,
                                                       const CLunexString& /*exportType*/) {
  return false;
}

// Without curve rows only the end points can be set. x = 0.5 leaves upper (0, 0) and lower (1, 1),
// x = 0 gives (0, 0) for both and x = 1 gives (1, 1) for both.
void ISelectionApplicationData::GetLossFactorPoints(std::pair<double, double>& upper,
                                                    std::pair<double, double>& lower, double x) {
  upper = {0.0, 0.0};
  lower = {1.0, 1.0};
  if (x <= 0) lower = {0.0, 0.0};
  if (x >= 1) upper = {1.0, 1.0};
}

ISelectionApplicationData* GetSelectionApplicationData() { return g_selectionApplicationData; }

void SetSelectionApplicationData(ISelectionApplicationData* data) { g_selectionApplicationData = data; }

int GetBrakeDigitPosition(const CLunexString& motorFamily) {
  ISelectionApplicationData* data = g_selectionApplicationData;
  return data != nullptr ? data->GetBrakeDigitPosition(motorFamily) : -1;
}

// A missing answer and a family without an entry both arrive as -1, so until an answer is
// installed no family is allowed a brake.
bool IsBrakeAllowed(const CLunexString& motorFamily) { return GetBrakeDigitPosition(motorFamily) >= 0; }
