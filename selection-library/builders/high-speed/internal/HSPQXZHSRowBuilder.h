// HSPQXZHSRowBuilder.h - the working state of one call of the main-spindle row builder of the
// high-speed spindle motors: the motor model on the candidate's controller and supply, and the
// arguments of its curve array.
//
// One builder lives for one call of ErzeugeZeileHSPQXZHS. It reads the selection's loaded
// motor, controller and supply data and its settings; every item is read by key and every
// formula runs on the checked arithmetic of the basic-runtime kit, so a missing item, a text
// that is no number or a floating-point fault raises and ends the row.
#pragma once

#include "selection-library/builders/high-speed/internal/HighSpeedClosingColumns.h"
#include "selection-library/builders/high-speed/internal/HighSpeedMotorModel.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <string_view>

// The arguments of ErzeugeArrayHSPQXZHS, in its order.
struct SHSPQXZHSCurveArguments {
  double mpeakRgha = 0.0;
  double maximaldrehmoment = 0.0;
  double nGrenzUdc = 0.0;
  double mdN2 = 0.0;
  double n2Udc = 0.0;
  double nMaxHa = 0.0;
  double pKB3 = 0.0;
  double mkbHa = 0.0;
  double pKB30 = 0.0;
  double mdHa = 0.0;
  double nKnHaHilf = 0.0;
  double pDC = 0.0;
};

// The quantities of one row (torques in N·m, currents in A, speeds in min-1, powers in kW).
struct SHSPQXZHSQuantities {
  // The supply's continuous and short-time (30 s, 3 s) DC-bus powers at U_DC_act.
  double pDcDauer = 0.0;
  double pKB30 = 0.0;
  double pKB3 = 0.0;
  // The motor's own maximum torque and speed, as stored.
  double mMaxItem = 0.0;
  double nMaxItem = 0.0;
  double mNennU = 0.0;
  double mUeberU = 0.0;
  double iqNennU = 0.0;
  double iqMax = 0.0;
  double iqUeber = 0.0;
  double nKnMax = 0.0;
  double nKnNenn = 0.0;
  double iqKb = 0.0;
  double md = 0.0;
  double mkb = 0.0;
  double iqSpitze = 0.0;
  double nGrenz = 0.0;
  double mmax = 0.0;
  double nKnSpitze = 0.0;
  double nKnDauer = 0.0;
  double nKnKb = 0.0;
  double nNenn = 0.0;
  double nmxPd = 0.0;
  double nPkb = 0.0;
  double nmxPkb = 0.0;
  double nMmax = 0.0;
  double nmxPmx = 0.0;
  double pdc = 0.0;
  double pmxNmax = 0.0;
};

class CHSPQXZHSRowBuilder : private CHighSpeedMotorModel {
public:
  explicit CHSPQXZHSRowBuilder(CAuswahlliste& selection);

  // ---- motor model (HSPQXZHSValues.cpp) ----

  // The supply powers and every quantity of the row, in the order they build on each other.
  void ComputeValues();
  const SHSPQXZHSQuantities& Quantities() const { return m_q; }
  // The curve array's arguments for the computed quantities.
  SHSPQXZHSCurveArguments CurveArguments() const;

  // ---- row (HSPQXZHSRows.cpp) ----

  CInterfacePtr<_Zeile> BuildRow();

private:
  // The speed limit of a torque on a power: the corner speed when the torque fits below 80 %
  // of the power there, else the speed where it reaches them; and the speed of the largest
  // power up to that limit.
  double SpeedWithinPower(double torque, double cornerSpeed, double power) const;
  double SpeedOfMaximumPower(double torque, double cornerSpeed, double limitSpeed, double power) const;

  CHighSpeedClosingColumns m_closing;

  SHSPQXZHSQuantities m_q;
};
