// CApplicationSelectionData.cpp - the selection's questions forwarded to the data server.
#include "shell/data/CApplicationSelectionData.h"

#include "shell/data/TextRows.h"

// Passes a selection client's questions on to one application data server held by the object. Most
// answers go back unchanged, while the legend query copies text pairs into the caller's own row
// type.
int CApplicationSelectionData::GetBrakeDigitPosition(const CLunexString& motorFamily) {
  return m_data.GetBrakeDigit(motorFamily);
}

double CApplicationSelectionData::GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) {
  return m_data.GetDummyMotorValueAsDouble(kind, column);
}

bool CApplicationSelectionData::GetDCBusEfficiencies(double& motor, double& inverter,
                                                     const CLunexString& id) {
  return m_data.GetDCBusEfficiencies(motor, inverter, id);
}

bool CApplicationSelectionData::ReadDetailExportLegend(LegendRows& legend, const CLunexString& exportType) {
  CTextPairList rows;
  if (!m_data.ReadDetailExportLegend(rows, exportType)) return false;
  // Rows are appended, so entries already in legend stay in front of the new ones. A failed read
  // has returned before this point and leaves legend untouched.
  for (const CTextPair& row : rows) legend.emplace_back(row.first, row.second);
  return true;
}

void CApplicationSelectionData::GetLossFactorPoints(std::pair<double, double>& upper,
                                                    std::pair<double, double>& lower, double x) {
  // Always true: the bounds answer when no row does.
  (void)m_data.GetKPStructurePoints(upper, lower, x);
}
