// S1RowBuilder.h - the working state of one call of the S1 row builder of the asynchronous
// motors, shared by its chains and standstill limits and its row layout.
//
// One builder lives for one call of ErzeugeZeileS1 and one overload class: the class picks the
// controller's base and short-time currents, the builder works out the three motor and three
// controller chains and the standstill limits, sweeps the speed range once for the curve table
// (KennlinieS1) and once more at the operating speed for the row's torques. The curve table is
// null until the first sweep has run. Two motors in parallel halve every controller current the
// builder reads.
#pragma once

#include "selection-library/builders/internal/AsyncSweep.h"
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// What the builder derives besides the sweep's chains, for its row.
struct SS1Values {
  // The supply's continuous DC-bus power at U_DC_act.
  double P_sup = 0.0;
  // The motor's rated torque.
  double M_n = 0.0;
  // The field-weakening coefficients "Fak_a_0" and "Fak_n_0".
  double a0 = 0.0;
  double n0 = 0.0;
  // The standstill current derated, the flux factor at standstill and the standstill continuous
  // and short-time torques (one motor).
  double I_0_r = 0.0;
  double I_q0red = 0.0;
  double k_fl = 0.0;
  double Md0 = 0.0;
  double Mkb0 = 0.0;
  // The short-time torque at 0.01 min-1.
  double M_0kb = 0.0;
  // The speed up to which the standstill limits apply.
  int16_t n_0 = 0;
};

class CS1RowBuilder {
public:
  // overloadClass: 1 (twice the current for 10 s), 2 (1.5 times) or 3 (continuous current); any
  // other value reads no class current.
  CS1RowBuilder(CAuswahlliste& selection, double overloadClass);

  // ---- chains and standstill limits (S1Values.cpp) ----

  // The class currents, the motor data, the supply power and the six chains; false, with
  // nothing swept, when the class's base current leaves no torque-producing current.
  [[nodiscard]] bool ComputeChains();
  // The standstill limits, the first sweep (the builder's curve table) and the standstill
  // speed.
  void ComputeStandstill();

  const SS1SweepChains& Chains() const { return m_chains; }
  const SS1Values& Values() const { return m_values; }

  // ---- row (S1Rows.cpp) ----

  // The working-point text: the standstill short-time and continuous torques and the
  // standstill speed.
  std::u16string WorkingPointText() const;
  // Writes the row column by column, with the second sweep at the operating speed.
  void BuildRow();
  CInterfacePtr<_Zeile> TakeRow() { return std::move(m_row); }
  // The first sweep's table; null before that sweep has run.
  CSafeArrayPtr TakeCurve() { return std::move(m_curve); }

private:
  double MotorNumber(std::u16string_view key) const;
  // The controller's item, halved for each of two motors in parallel.
  double ControllerShare(std::u16string_view key) const;
  // The parallel factor of the row's motor-side values.
  double Doubled(double value) const;

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  double m_overloadClass;
  CSafeArrayPtr m_curve;
  CInterfacePtr<_Zeile> m_row;
  bool m_parallel = false;
  double m_iMag = 0.0;
  double m_eta = 0.0;

  SS1SweepChains m_chains;
  SS1Values m_values;
};
