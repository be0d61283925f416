// HSPSynRowBuilder.h - the working state of one call of the main-spindle row builder of the
// synchronous motors, shared by its motor model and its row layout.
//
// One builder lives for one call of ErzeugeZeileHSPSyn: it reads the selection's loaded motor,
// controller and supply data and its settings, forms the motor model on that controller and
// supply, sweeps the speed range twice (KennlinieHSPSyn) and reads the row's characteristic
// points from the first table. Its curve table, 201 speed points by 25 quantities, starts all
// zero and holds the first sweep's 20 quantities once that sweep has run; the builder hands it
// to the caller on success and on failure alike.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class CResumeNextSection;

// The figures the builder derives for its speed sweep.
struct SHSPSynSweep {
  // The temperature-rise law dT = a x n^b of the selected temperature class, and the speed at
  // which it alone uses up the permitted rise.
  double aT = 0.0;
  double bT = 0.0;
  double nMd0T = 0.0;
  // The torque caps of natural convection, surface cooling with fan and liquid cooling; only
  // the current cooling type's is set.
  double capNatural = 0.0;
  double capFan = 0.0;
  double capLiquid = 0.0;
  // The no-load speed limit: the smaller of "n_max" and the zero-torque speed at U_DC_act.
  double speedLimit = 0.0;
  // The motor's torque at the controller's continuous, short-time and peak current limits.
  double continuousTorque = 0.0;
  double shortTimeTorque = 0.0;
  double peakTorque = 0.0;
};

// The quantities of the sweep's table (its second index; the first is the speed point).
enum EHSPSynCurveColumn : int16_t {
  kHSPSynSpeed = 0,
  kHSPSynThermalNatural = 3,
  kHSPSynThermalFan = 4,
  kHSPSynThermalLiquid = 5,
  kHSPSynThermalShortTime = 6,
  kHSPSynMaxAtUdcMin = 7,
  kHSPSynMaxAtUdcMax = 8,
  kHSPSynMaxAtUdcAct = 9,
  kHSPSynContinuousPower = 13,
  kHSPSynContinuousTorque = 14,
  kHSPSynShortTimeTorque = 15,
  kHSPSynShortTimePower = 16,
  kHSPSynMaxTorque = 17,
  kHSPSynMotorThermalPower = 18,
  kHSPSynMaxPower = 19,
};
// The last speed point of a table, and the quantities of the sweep's and the builder's tables.
inline constexpr int32_t kHSPSynLastPoint = 200;
inline constexpr int32_t kHSPSynSweepColumns = 20;
inline constexpr int32_t kHSPSynCurveColumns = 25;

// The characteristic points the builder reads from its tables, and what it derives from them
// before the row.
struct SHSPSynPoints {
  // The continuous DC-bus power of the supply at U_DC_act.
  double pdcUAct = 0.0;
  // Where the continuous power first stops rising (the rated speed), and the upper end of the
  // last stretch where it still rises.
  double nNenn = 0.0;
  double nmxPd = 0.0;
  // The same for the short-time power, with the short-time torque at the first and the
  // continuous torque at the second point.
  double mkb = 0.0;
  double nPkb = 0.0;
  double nmxPkb = 0.0;
  double mdAtNPkb = 0.0;
  double mkbAtNmxPkb = 0.0;
  // The DC-bus power of the short-time point at NmxPkb.
  double pdc = 0.0;
  // The thermal continuous torque at the rated speed for the current cooling.
  double md = 0.0;
  // The speed up to which the peak torque is available, and the no-load speed limit.
  double nMmax = 0.0;
  double nmax = 0.0;
};

class CHSPSynRowBuilder {
public:
  explicit CHSPSynRowBuilder(CAuswahlliste& selection);

  // ---- motor model (HSPSynValues.cpp) ----

  // The six DC-bus items, read before the builder's own error handling applies.
  void ReadVoltageItems();
  // The supply power, the motor model, both sweeps and the characteristic points.
  void ComputeValues();

  // In working-point mode: whether the combination has no short-time torque at the working
  // point, as above the motor's speed limit, where the sweeps leave every torque 0.
  bool WorkingPointWithoutTorque() const;

  const SHSPSynSweep& Sweep() const { return m_sweep; }
  const SHSPSynPoints& Points() const { return m_points; }

  // ---- row (HSPSynRows.cpp) ----

  CInterfacePtr<_Zeile> BuildRow();
  // The curve table as far as it is filled; the builder keeps none afterwards.
  CSafeArrayPtr TakeCurve() { return std::move(m_curve); }

private:
  double MotorNumber(std::u16string_view key) const;
  std::u16string MotorText(std::u16string_view key) const;
  double ControllerNumber(std::u16string_view key) const;
  double TorqueAtCurrent(double current) const;
  // Mmax_n and nUDCact_Mmax1 with the motor's six DC-bus items.
  double MaxTorqueAtSpeed(double speed) const;
  double SpeedAtTorque(double torque) const;
  void AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  CSafeArrayPtr m_curve;

  // "60", or "100" with dT_100K.
  std::u16string m_temperatureClass;
  double m_nUDCminMmax = 0.0;
  double m_nUDCminM0 = 0.0;
  double m_udcMin = 0.0;
  double m_nUDCmaxMmax = 0.0;
  double m_nUDCmaxM0 = 0.0;
  double m_udcMax = 0.0;
  double m_kISaett = 0.0;
  double m_m0 = 0.0;
  double m_mMax = 0.0;
  double m_i0 = 0.0;
  double m_iMax = 0.0;

  SHSPSynSweep m_sweep;
  SHSPSynPoints m_points;
};
