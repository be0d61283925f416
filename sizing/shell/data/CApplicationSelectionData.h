// CApplicationSelectionData.h - the application database's answers to the drive-selection
// client, the motor search and the motor-type families, over the application data server.
#pragma once

#include "selection-client/data/ISelectionApplicationData.h"
#include "shell/data/CMekastoDataServer.h"

class CApplicationSelectionData : public ISelectionApplicationData {
public:
  int GetBrakeDigitPosition(const CLunexString& motorFamily) override;
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override;
  [[nodiscard]] bool GetDCBusEfficiencies(double& motor, double& inverter, const CLunexString& id) override;
  [[nodiscard]] bool ReadDetailExportLegend(LegendRows& legend, const CLunexString& exportType) override;
  void GetLossFactorPoints(std::pair<double, double>& upper, std::pair<double, double>& lower,
                           double x) override;

private:
  CMekastoDataServer m_data;
};
