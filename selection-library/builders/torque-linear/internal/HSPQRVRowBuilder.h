// HSPQRVRowBuilder.h - the working state of one call of the main-list row builder of the
// built-in torque motors.
//
// One builder lives for one call of ErzeugeZeileHSPQRV: it reads the selection's loaded motor,
// controller and supply data and its settings, derives the continuous, short-time and maximum
// data of the combination, sweeps the speed range once (KennlinieHSPQRV) and searches that table
// for the speeds up to which the short-time and maximum powers hold. Its curve table, 201 speed
// points by 25 quantities, starts all zero and holds the sweep's 11 quantities once that sweep
// has run; the builder hands it to the caller on success and on failure alike.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string_view>

// The quantities of the combination, named as the row and the sweep use them.
struct SHSPQRVValues {
  // The supply's continuous and second short-time DC-bus power at U_DC_act.
  double pdc = 0.0;
  double pkb3 = 0.0;
  // Rated torque and current with the ambient derating, rated and maximum speed at U_DC_act,
  // the speed up to which the maximum torque is available and the smaller maximum speed.
  double MNf = 0.0;
  double IqNf = 0.0;
  double nNu = 0.0;
  double nMaxU = 0.0;
  double nMmax = 0.0;
  double n_lim = 0.0;
  // The overload current and its derated torque; the short-time current and its torque.
  double I_ue = 0.0;
  double MmaxF = 0.0;
  double I_kb = 0.0;
  double M_kbI = 0.0;
  // The row's torques and speeds.
  double Md = 0.0;
  double Mkb = 0.0;
  double Mmax = 0.0;
  double NMmax = 0.0;
  double Nnenn = 0.0;
  double NPkb = 0.0;
  double Nmax = 0.0;
  double PDC = 0.0;
  double PmxNmax = 0.0;
};

// What the torque motors' row builders share: their error source, the sentinels of a limit that
// does not bind, and the DC-bus voltage the data-sheet speeds hold for.
inline constexpr const char* kQRVSourceActiveList = "ActiveList";
inline constexpr double kQRVNoSpeedLimit = 9999999.0;
inline constexpr double kQRVDataSheetVolts = 540.0;
// The controller family of the torque motors' lists that comes with a fan.
inline constexpr std::u16string_view kQRVFanControllerFamily = u"JVX";

// The curve table's size: the sweep's 11 quantities and room for 14 more.
inline constexpr int32_t kHSPQRVCurveColumns = 25;

class CHSPQRVRowBuilder {
public:
  explicit CHSPQRVRowBuilder(CAuswahlliste& selection);

  // The supply powers, the motor and controller quantities and the sweep.
  void ComputeValues();
  const SHSPQRVValues& Values() const { return m_values; }

  CInterfacePtr<_Zeile> BuildRow();
  // The curve table as far as it is filled.
  CSafeArrayPtr Curve() const { return m_curve.ToArray(); }

private:
  double MotorNumber(std::u16string_view key) const;
  double ControllerNumber(std::u16string_view key) const;
  // The curve table's point from which on the column stays below the threshold (0: none
  // reaches it).
  int16_t PointWhereCurveFallsBelow(int32_t column, double threshold) const;

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  CSweepTable m_curve;
  SHSPQRVValues m_values;
};
