// S1SynRowBuilder.h - the working state of one call of the S1 row builder of the synchronous
// motors, shared by its motor model and its rows.
//
// One builder lives for one call of ErzeugeZeileS1Syn: it reads the selection's loaded motor,
// controller and supply data and its settings, works out the torques of the three duty classes
// (the controller's short-time classes 2.0 and 1.5 and its continuous current alone), sweeps
// the speed range (KennlinieS1Syn) and, in the list run, sweeps the operating speed once more
// and writes one candidate row per duty class.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/builders/internal/S1HandOver.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// What the builder hands its sweep, in the order the sweep takes it.
struct SS1SynSweep {
  double nUDCmaxM0 = 0.0;
  double mMax = 0.0;
  double udcMax = 0.0;
  double nUDCminMmax = 0.0;
  double nUDCminM0 = 0.0;
  double udcMin = 0.0;
  double nUDCmaxMmax = 0.0;
  // The temperature-rise law dT = a x n^b at 60 K.
  double a60 = 0.0;
  double b60 = 0.0;
  // The derated standstill torque of the 100 K class (0 at 60 K).
  double m0Hundred = 0.0;
  // The law of the selected temperature class, and the speed at which it alone uses up the
  // permitted rise.
  double aT = 0.0;
  double bT = 0.0;
  double nMd0T = 0.0;
  double dTvirt = 0.0;
  double nMd060 = 0.0;
  // The torque caps of natural convection, the derated 60 K standstill torque, and the caps of
  // surface cooling with fan and liquid cooling; only the current cooling type's cap is set.
  double capNatural = 0.0;
  double m0 = 0.0;
  double capFan = 0.0;
  double capLiquid = 0.0;
  // The supply's continuous DC-bus power at U_DC_act.
  double pdc = 0.0;
  // The continuous, 10 s and 60 s torques of the three duty classes.
  double continuous20 = 0.0;
  double continuous15 = 0.0;
  double continuousOnly = 0.0;
  double tenSeconds20 = 0.0;
  double tenSeconds15 = 0.0;
  double tenSecondsOnly = 0.0;
  double sixtySeconds20 = 0.0;
  double sixtySeconds15 = 0.0;
  double sixtySecondsOnly = 0.0;
  // The torque constant, standstill torque over standstill current as stored.
  double kt = 0.0;
};

// The quantities of the sweep's table (its second index; the first is the speed point).
enum ES1SynCurveColumn : int16_t {
  kS1SynSpeed = 0,
  kS1SynContinuous20 = 1,
  kS1SynPower20 = 2,
  kS1SynThermalNatural = 3,
  kS1SynThermalFan = 4,
  kS1SynThermalLiquid = 5,
  kS1SynPower15 = 6,
  kS1SynPowerOnly = 7,
  kS1SynMaxAtUdcMax = 8,
  kS1SynMaxAtUdcAct = 9,
  kS1SynTenSeconds20 = 10,
  kS1SynSixtySeconds20 = 11,
  kS1SynMotorThermalPower = 12,
  kS1SynContinuous15 = 13,
  kS1SynContinuousOnly = 14,
  kS1SynTenSeconds15 = 15,
  kS1SynTenSecondsOnly = 16,
  kS1SynSixtySeconds15 = 17,
  kS1SynSixtySecondsOnly = 18,
  kS1SynThermalGearbox = 19,
};
inline constexpr int32_t kS1SynLastPoint = 200;
inline constexpr int32_t kS1SynSweepColumns = 20;
// The builder's curve array in the list run: 201 speed points by 25 quantities, all 0.
inline constexpr int32_t kS1SynCurveColumns = 25;

// The motor's place in the catalogue, as the builder and its sweep test it.
struct SS1SynMotorKind {
  // The small synchronous servo family, and its three older models with the older key names.
  bool smallFamily = false;
  bool olderModel = false;
  // Torques and powers with one digit more.
  bool finerDigits = false;
};
SS1SynMotorKind S1SynMotorKindOf(std::u16string_view motor);

class CS1SynRowBuilder {
public:
  explicit CS1SynRowBuilder(CAuswahlliste& selection);

  // ---- motor model (S1SynValues.cpp) ----

  // The data items, the derived torques and the first sweep; in the check pass the sweep only
  // leaves the operating point's current.
  void ComputeValues();

  const SS1SynSweep& Sweep() const { return m_sweep; }
  double Md0() const { return m_md0; }
  double Mkb0() const { return m_mkb0; }
  double N0() const { return m_n0; }
  // The first sweep's table (null after the check pass).
  CSafeArrayPtr TakeFirstTable() { return std::move(m_first); }

  // ---- rows (S1SynRows.cpp) ----

  // The three candidates at the operating speed, in the builder's own collection under "1",
  // "2" and "3".
  void BuildCandidates(_Zeilen& candidates);

  // ---- sweep (S1SynSweep.cpp) ----

  // The steps of one speed point of KennlinieS1Syn.
  class CSweepPoints;

private:
  double MotorNumber(std::u16string_view key) const;
  std::u16string MotorText(std::u16string_view key) const;
  double ControllerNumber(std::u16string_view key) const;
  double TorqueAtCurrent(double current) const;
  // The motor key, or for the older models their older key.
  std::u16string_view Key(std::u16string_view key, std::u16string_view older) const {
    return m_kind.olderModel ? older : key;
  }
  CInterfacePtr<_Zeile> BuildCandidate(const SAFEARRAY* atSpeed, int32_t candidate);
  void AddSizingColumns(_Zeile& row, CResumeNextSection& tolerant);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  SS1SynMotorKind m_kind;

  // "60", or "100" with dT_100K.
  std::u16string m_temperatureClass;
  double m_kISaett = 0.0;
  double m_m0Stored = 0.0;
  double m_i0Stored = 0.0;
  double m_iMax = 0.0;
  // The controller's derated 10 s current of the short-time class 2.0.
  double m_tenSecondsCurrent20 = 0.0;
  double m_md0 = 0.0;
  double m_mkb0 = 0.0;
  double m_n0 = 0.0;

  SS1SynSweep m_sweep;
  CSafeArrayPtr m_first;
};
