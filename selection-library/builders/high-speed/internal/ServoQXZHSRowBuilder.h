// ServoQXZHSRowBuilder.h - the working state of one call of the servo row builder of the
// high-speed spindle motors: the motor model on the candidate's controller and supply for the
// controller's two current sets, the arguments of its limit curve and the row of one set.
//
// One builder lives for one call of ErzeugeZeileServoQXZHS. Both sets are computed on every
// call, whatever the row number, since the curve takes the quantities of both. Every item is read
// by key in a fixed order, so the first one missing is the one reported, and every formula runs
// on the checked arithmetic of the basic-runtime kit.
#pragma once

#include "selection-library/builders/high-speed/internal/HighSpeedClosingColumns.h"
#include "selection-library/builders/high-speed/internal/HighSpeedMotorModel.h"
#include "selection-library/builders/high-speed/internal/ServoQXZHSCurve.h"
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <utility>

// What one current set shows beside its curve quantities (N·m, min-1, ms, kW).
struct SServoQXZHSSet {
  double nMmax = 0.0;
  double nmax = 0.0;
  double mnmax = 0.0;
  double tacc = 0.0;
  double pdc = 0.0;
  double prs = 0.0;
  // The standstill short-time torque of the set's 10 s class.
  double mkb0 = 0.0;
};

struct SServoQXZHSQuantities {
  // The motor's characteristic points, the supply's continuous power and, by set, the standstill,
  // peak and continuous torques with their currents and the continuous current's corner speed.
  SServoQXZHSCurveArguments curve;
  SServoQXZHSSet sets[2];
  double iqNennU = 0.0;
  double iqMax = 0.0;
  double iqUeber = 0.0;
  double nGrenz = 0.0;
  double n0 = 0.0;
  double md0 = 0.0;
};

class CServoQXZHSRowBuilder : private CHighSpeedMotorModel {
public:
  explicit CServoQXZHSRowBuilder(CAuswahlliste& selection);

  // ---- motor model (ServoQXZHSValues.cpp) ----

  // The supply's continuous power, every quantity of both sets and, for row number zeile, the
  // limit curve; the standstill values last, once the curve is there.
  void ComputeValues(double zeile);
  const SServoQXZHSQuantities& Quantities() const { return m_q; }
  CSafeArrayPtr TakeCurve() { return std::move(m_curve); }

  // ---- row (ServoQXZHSRows.cpp) ----

  // The standstill values of set zeile (1 or 2) as the working-point query reads them
  // ("Mkb0;Md0;n0"), or none (false) for any other row number.
  bool WorkingPointText(double zeile, std::u16string& text) const;
  // The columns of set zeile (1 or 2) with the closing columns, then with Mekasto the sizing
  // program's values; any other row number gives only the latter.
  CInterfacePtr<_Zeile> BuildRow(double zeile);

private:
  void AddSetColumns(_Zeile& row, int32_t set);
  void AddSizingValues(_Zeile& row);
  bool ShortAcceleration() const;

  CRowBuilderFrame m_frame;
  CHighSpeedClosingColumns m_closing;

  SServoQXZHSQuantities m_q;
  CSafeArrayPtr m_curve;
};
