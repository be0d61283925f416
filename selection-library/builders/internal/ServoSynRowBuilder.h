// ServoSynRowBuilder.h - the working state of one call of the servo-list row builder of the
// synchronous motors, shared by its value phases and its row layouts.
//
// One builder lives for one call of ErzeugeZeileServoSyn: it reads the selection's loaded motor,
// controller and supply data and its settings, computes the value sets of the combination into
// plain members, and lays out the rows from them. It keeps no reference beyond the call and
// changes the selection only through the rows it adds and the working-point text.
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"
#include "selection-library/formulas/Funktionen.h"
#include "selection-library/interface/Auswahlliste.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CResumeNextSection;
class CSafeArrayPtr;

// The field-weakening law of one result row beyond its corner speed:
// M(n) = corner torque + c1 x (n - corner speed) + c2 x (n - corner speed)^p.
struct SFieldWeakeningLaw {
  double c1 = 0.0;
  double c2 = 0.0;
  // The torque the law passes at the first field-weakening speed.
  double m1 = 0.0;
};

// How far the combination uses the motor's peak current: 0.5 at twice the standstill current,
// 1 at the motor's maximum current, linear between and beyond.
double FieldWeakeningExponent(double peakCurrent, double standstillCurrent, double maxCurrent);

// The law through the catalogue's field-weakening points: it passes (nF1, M1) and reaches 0 at
// nF2, where the catalogue speeds nFw1 and nFw2 refer to a DC bus of 566 V and are scaled to
// udcAct, and M1 is mFw1 reduced by the distance of the corner from nFw1 and by how little of
// the motor's maximum torque the corner uses (exponent e). A zero denominator or a corner above
// nF1 with a fractional p raises the run-time error.
SFieldWeakeningLaw FitFieldWeakeningLaw(double cornerTorque, double cornerSpeed, double motorMaxTorque,
                                        double exponent, double udcAct, double nFw1, double nFw2, double mFw1,
                                        double p);

// The values that differ between the first and the second row of a combination.
struct SServoRowValues {
  double mkb = 0.0;
  double mmax = 0.0;
  double nMmax = 0.0;
  double mnmax = 0.0;
  double nmax = 0.0;
  double tacc = 0.0;
  double pdc = 0.0;
  double prs = 0.0;
  double dMdn = 0.0;
  // I_max_comb of the first row, I_peak2 of the second.
  double peakCurrent = 0.0;
};

// What the value phases of one combination work out (ReadVirtualOvertemperature, ReadDataItems
// and ComputeValues), and what the rows and the curve then work out of it. Plain values only, so
// that a request can keep the outcome of a combination it worked out before and hand it to a
// later builder of the same combination (see CServoSynRowBuilder::TakeKeptValues).
struct SServoSynComputedValues {
  // Motor items and their derated values. m_smallSeries holds from ReadDataItems on.
  bool m_smallSeries = false;
  // The speed limit (n_max, or nmaxtyp for the small series), the inertia and the winding
  // resistance, once read.
  std::optional<double> m_speedLimit;
  std::optional<double> m_inertia;
  std::optional<double> m_resistance;
  double m_dtVirt = 0.0;
  double m_polpaarzahl = 0.0;
  double m_nUDCminMmax = 0.0;
  double m_nUDCminM0 = 0.0;
  double m_udcMin = 0.0;
  double m_nUDCmaxMmax = 0.0;
  double m_nUDCmaxM0 = 0.0;
  double m_udcMax = 0.0;
  double m_kISaett = 0.0;
  double m_mStillstand60 = 0.0;
  double m_mStillstand100 = 0.0;
  double m_mMax = 0.0;
  double m_iStillstand60 = 0.0;
  double m_iStillstand100 = 0.0;
  double m_iStillstandS = 0.0;
  double m_iStillstandL = 0.0;
  double m_iMax = 0.0;
  double m_m0Amb60 = 0.0;
  double m_m0Amb100 = 0.0;
  double m_m0AmbFan = 0.0;
  double m_m0AmbLiquid = 0.0;
  double m_i0Amb60 = 0.0;
  double m_i0Amb100 = 0.0;
  double m_i0AmbFan = 0.0;
  double m_i0AmbLiquid = 0.0;
  double m_iMkbAmb = 0.0;
  double m_i0 = 0.0;
  double m_pdcSupply = 0.0;
  double m_pkb03Supply = 0.0;
  // Controller items.
  double m_iPeak1 = 0.0;
  double m_icont2Derated = 0.0;
  double m_icontAcc = 0.0;

  // Value sets.
  SServoRowValues m_first;
  SServoRowValues m_second;
  double m_iKb = 0.0;
  double m_iKb2 = 0.0;
  double m_mkb3 = 0.0;
  double m_mmax3 = 0.0;
  double m_m0Cool = 0.0;
  double m_m0Iact = 0.0;
  double m_b60 = 0.0;
  double m_a60 = 0.0;
  double m_bDT = 0.0;
  double m_aDT = 0.0;
  double m_nMd060 = 0.0;
  double m_nMd0DT = 0.0;
  std::u16string m_dTRef;
  int32_t m_digitOffset = 0;
  double m_n0 = 0.0;
  double m_md0 = 0.0;
  double m_mkb0 = 0.0;
  double m_nN = 0.0;
};

// Everything the value phases of a combination read besides the items of the loaded
// collections: the collections themselves (a request's collection of a code stays as it is, and
// the kept entry holds it, so no other collection can take its address), the codes the product
// code table is asked about, and every setting, as bits. The supply enters through the powers
// it gives, which only the supply's powers read; they are read again for every builder.
struct SServoSynValuesKey {
  const _Daten* motor = nullptr;
  const _Daten* controller = nullptr;
  std::u16string motorCode;
  std::u16string controllerCode;
  std::u16string accelerationTime;
  uint64_t ambient = 0, controllerAmbient = 0, accelerationReserve = 0, udcAct = 0, udcNenn = 0,
           peakFactor = 0;
  int16_t pwm = 0;
  int32_t cooling = 0;
  bool dT100K = false;
  bool mekasto = false;
  char decimalSeparator = '.';

  bool operator==(const SServoSynValuesKey&) const = default;
};

class CServoSynRowBuilder : private SServoSynComputedValues {
public:
  explicit CServoSynRowBuilder(CAuswahlliste& selection)
      : m_selection(selection), m_frame(selection, "ErzeugeZeileServoSyn") {}

  // ---- value phases (ServoSynValues.cpp) ----

  // "dt_virt", read before the builder's error handler is armed.
  void ReadVirtualOvertemperature();
  // The motor and controller items with their derated values, and the supply powers.
  void ReadDataItems();
  // The first and second value sets, the acceleration-capability set, the thermal law, the
  // digit offset, the standstill values and the torque slopes.
  void ComputeValues();
  // Within a request, the values of ReadDataItems and ComputeValues of a combination worked out
  // before under the same data and settings: true when they were taken, false (nothing changed)
  // when the value phases must run. KeepValues keeps what they worked out for later builders.
  bool TakeKeptValues();
  void KeepValues();

  // ---- curve (ServoSynCurve.cpp) ----

  // The curve table of the combination for the value set stufe (1, 2, 3; any other none),
  // with the field-weakening law for motors that carry its data. kennlinie receives the table
  // only when the whole table was made; a table of the same shape there is filled in place.
  // With curveRead false, nobody reads kennlinie: a sweep may then leave it as it was where it
  // can tell that its points raise nothing (the same error is raised as with curveRead).
  void BuildCurve(CSafeArrayPtr& kennlinie, double stufe, bool curveRead = true);

  // ---- rows (ServoSynRows.cpp) ----

  // Builds the first row, or the second with second set; never adds it.
  CInterfacePtr<_Zeile> BuildRow(bool second);

  const SServoRowValues& FirstRow() const { return m_first; }
  const SServoRowValues& SecondRow() const { return m_second; }
  double Mkb0() const { return m_mkb0; }
  double Md0() const { return m_md0; }
  double N0() const { return m_n0; }

private:
  // ---- data ----
  double MotorNumber(std::u16string_view key) const;
  std::u16string MotorText(std::u16string_view key) const;
  double ControllerNumber(std::u16string_view key) const;
  std::u16string SupplyText(std::u16string_view key) const;
  // The standard key or, for a motor of the small series, its own.
  std::u16string_view MotorKey(std::u16string_view standard, std::u16string_view small) const {
    return m_smallSeries ? small : standard;
  }
  bool MotorInSmallSeries() const;
  bool MotorInSmallFamily() const;
  bool MotorInThermalSeries() const;
  // Whether the acceleration-time class caps the peak current ("1,5", "1500", "3000").
  bool CapsPeakCurrent() const;
  // M_Iact on the motor's torque-current line at current I.
  double TorqueAtCurrent(double current) const;
  // An item both value sets and the curve read: read once, then kept for the call.
  double KeptMotorNumber(std::optional<double>& kept, std::u16string_view key) const;
  // The speeds, torque, time and powers of a value set from its maximum and short-time torque.
  void ComputeSpeedsAndPowers(SServoRowValues& values);
  double StandstillTorqueForCooling() const;
  // The corner speed of a value set for the fit: the smallest of the motor's speed limit, the
  // speed up to which the voltage allows the torque, and the supply's peak-power speed.
  double FieldWeakeningCornerSpeed(double torque) const;
  // The curve table of a value set: the speed range, the motor's curves and the combination's at
  // each point (ServoSynCurve.cpp).
  class CSpeedSweep;
  void SweepSpeeds(CSafeArrayPtr& table, double stufe, const SFieldWeakeningLaw* first,
                   const SFieldWeakeningLaw* second, bool curveRead);

  // The key of the selection's current combination; false when a setting the value phases read
  // cannot be read as they read it (they then run and raise as they do).
  bool KeyOfCombination(SServoSynValuesKey& key) const;
  // The supply's DC-bus powers (m_pdcSupply, m_pkb03Supply) of ReadDataItems.
  void ReadSupplyPowers();

  // ---- rows ----
  void AddSizingColumns(_Zeile& row, const SServoRowValues& values, bool second,
                        CResumeNextSection& tolerant);

  CAuswahlliste& m_selection;
  CRowBuilderFrame m_frame;
  Funktionen m_formulas;
  // The key TakeKeptValues found no values under, for KeepValues.
  std::optional<SServoSynValuesKey> m_valuesKey;
};
