// ISelectionApplicationData.h - what the drive-selection client, the motor search and the
// motor-type families ask of the application's own database.
//
// The application shell answers from its tables ("BRAKE_DATA", "DUMMY_MOTOR_VALUES",
// "ZWK_WIRKUNGSGRAD", "DETAILEXPORT_LEGEND", "KP_Structure"); the program installs that answer
// at start-up. Until one is installed no family has a holding-brake digit and the other answers
// are those of an empty database.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

// (symbol, description) rows of a spreadsheet export's legend.
using LegendRows = std::vector<std::pair<CLunexString, CLunexString>>;

class ISelectionApplicationData {
public:
  virtual ~ISelectionApplicationData() = default;
  // The 1-based position of the holding-brake digit in the family's type codes; -1 when the
  // family has no entry or its entry allows no brake.
  virtual int GetBrakeDigitPosition(const CLunexString& motorFamily) = 0;
  // "VALUE" of "DUMMY_MOTOR_VALUES" for the kind ("_ALL_" for "") and the column as a number: a
  // value of the simulated drive's motor; 0 when there is none.
  virtual double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column);
  // The motor's and the inverter's efficiency of "ZWK_WIRKUNGSGRAD" for the id, else for
  // "COMMON"; false, outputs untouched, when neither has a row.
  [[nodiscard]] virtual bool GetDCBusEfficiencies(double& motor, double& inverter, const CLunexString& id);
  // The (SYMBOL, DESCRIPTION) rows of "DETAILEXPORT_LEGEND" of the export type, appended; false
  // when it has none.
  [[nodiscard]] virtual bool ReadDetailExportLegend(LegendRows& legend, const CLunexString& exportType);
  // The points of the loss-factor curve "KP_Structure" around x: upper (Fx, KP) the first row
  // with Fx >= x, lower the first with Fx <= x. They start as (0, 0) and (1, 1); x <= 0 makes
  // lower (0, 0), x >= 1 makes upper (1, 1), both without a row.
  virtual void GetLossFactorPoints(std::pair<double, double>& upper, std::pair<double, double>& lower,
                                   double x);
};

// The installed answer, null before start-up; not owned.
ISelectionApplicationData* GetSelectionApplicationData();
void SetSelectionApplicationData(ISelectionApplicationData* data);

// GetBrakeDigitPosition through the installed answer; -1 without one.
int GetBrakeDigitPosition(const CLunexString& motorFamily);
// GetBrakeDigitPosition >= 0.
bool IsBrakeAllowed(const CLunexString& motorFamily);
