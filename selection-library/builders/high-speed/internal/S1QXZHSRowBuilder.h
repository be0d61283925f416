// S1QXZHSRowBuilder.h - the working state of one call of the S1 row builder of the high-speed
// spindle motors: the motor model on the candidate's controller and supply for the controller's
// three duty classes (short-time classes 2.0 and 1.5, continuous current alone), the arguments
// of its limit curve and its three candidate rows.
//
// One builder lives for one call of ErzeugeZeileS1QXZHS. Every item is read by key in a fixed
// order, so the first one missing is the one reported, and every formula runs on the checked
// arithmetic of the basic-runtime kit.
#pragma once

#include "selection-library/builders/high-speed/internal/HighSpeedClosingColumns.h"
#include "selection-library/builders/high-speed/internal/HighSpeedMotorModel.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <string_view>

// The torques and corner speed of one duty class.
struct SS1QXZHSClass {
  double md = 0.0;
  double nKn = 0.0;
  double mkz10 = 0.0;
  double mkz60 = 0.0;
};

// What the limit curve takes besides its row number and speed.
struct SS1QXZHSCurveArguments {
  double nGrenz = 0.0;
  double mMax = 0.0;
  double nKnMax = 0.0;
  double mNennU = 0.0;
  double nKnNenn = 0.0;
  double pDcDauer = 0.0;
  double pKB30 = 0.0;
  // Classes 2.0, 1.5 and without overload, by row number 1 to 3.
  SS1QXZHSClass classes[3];
};

// The quantities of the three rows (torques in N·m, currents in A, speeds in min-1, kW).
struct SS1QXZHSQuantities {
  SS1QXZHSCurveArguments curve;
  double iqNennU = 0.0;
  double md0 = 0.0;
  // The standstill short-time torque of each class.
  double mkb0[3] = {0.0, 0.0, 0.0};
  double n0 = 0.0;
  // The controller's derated 10 s current of each class, for "SB".
  double shortTimeCurrent[3] = {0.0, 0.0, 0.0};
};

class CS1QXZHSRowBuilder : private CHighSpeedMotorModel {
public:
  explicit CS1QXZHSRowBuilder(CAuswahlliste& selection);

  // The supply powers and every quantity of the three classes.
  void ComputeValues();
  const SS1QXZHSQuantities& Quantities() const { return m_q; }

  // The working-point text of the duty class ZeilenNummer selects ("Mkb0;Md0;n0"), or none
  // (false) for any other value.
  bool WorkingPointText(std::u16string& text) const;

  // The three candidates at the operating speed, in the builder's own collection under "1",
  // "2" and "3".
  void BuildCandidates(_Zeilen& candidates);

private:
  CInterfacePtr<_Zeile> BuildCandidate(int32_t candidate);

  CHighSpeedClosingColumns m_closing;

  SS1QXZHSQuantities m_q;
};
