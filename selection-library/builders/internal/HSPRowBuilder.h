// HSPRowBuilder.h - the working state of one call of the main-spindle row builder of the
// asynchronous motors, shared by its power chains and its row layout.
//
// One builder lives for one call of ErzeugeZeileHSP: it reads the selection's loaded motor,
// controller and supply data and its settings, works out the five power chains of the
// combination, sweeps the speed range once (KennlinieHSP) and reads the row's points from the
// table. Its curve table, 201 speed points by 12 rows, starts all zero and holds the sweep's
// table once the sweep has run; the builder hands it to the caller on success, in working-point
// mode and on failure alike. Two motors in parallel halve the controller's currents for each.
#pragma once

#include "selection-library/builders/internal/AsyncSweep.h"
#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <string>
#include <string_view>
#include <utility>

// What the builder derives besides the sweep's chains, for its row.
struct SHSPValues {
  // The supply's continuous DC-bus power at U_DC_act.
  double P_sup = 0.0;
  // The maximum chain's torque, and its power at the motor's maximum speed (one motor).
  double M_max = 0.0;
  double P_nmax = 0.0;
  // The sweep's end speed.
  double n_end = 0.0;
};

class CHSPRowBuilder {
public:
  explicit CHSPRowBuilder(CAuswahlliste& selection);

  // ---- power chains (HSPValues.cpp) ----

  // The controller currents, the motor data, the supply power, the five chains and the sweep,
  // whose table becomes the builder's curve table.
  void ComputeValues();

  const SHSPSweepChains& Chains() const { return m_chains; }
  const SHSPValues& Values() const { return m_values; }

  // ---- row (HSPRows.cpp) ----

  // Writes the row column by column into the row the builder holds; a failure leaves the
  // columns written so far.
  void BuildRow();
  // The row as far as it is written (null before BuildRow); the builder keeps none afterwards.
  CInterfacePtr<_Zeile> TakeRow() { return std::move(m_row); }
  // The curve table as far as it is filled; the builder keeps none afterwards.
  CSafeArrayPtr TakeCurve() { return std::move(m_curve); }

private:
  double MotorNumber(std::u16string_view key) const;
  std::u16string MotorText(std::u16string_view key) const;
  double ControllerNumber(std::u16string_view key) const;
  // The controller's item, halved for each of two motors in parallel.
  double ControllerShare(std::u16string_view key) const;
  void AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  CSafeArrayPtr m_curve;
  CInterfacePtr<_Zeile> m_row;
  bool m_parallel = false;

  SHSPSweepChains m_chains;
  SHSPValues m_values;
};
