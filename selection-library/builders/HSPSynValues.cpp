// HSPSynValues.cpp - the motor model of the main-spindle row builder of the synchronous motors:
// its data items, the current limits and the torques at them, the two sweeps and the
// characteristic points of the first table.
//
// Every item is read by key from the loaded data and every formula runs on the checked
// arithmetic of the basic-runtime kit, so a missing item, a text that is no number or a
// floating-point fault raises and ends the row. The standstill torque and current of the model
// are the 60 K items as stored, whatever the temperature class and the ambient derating.
#include "selection-library/builders/internal/HSPSynRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Maxwert_tabelle that stops at the last point: a quantity that still rises there gives the
// last point's value instead of running past the table.
double SpindleRisingEnd(const SAFEARRAY* table, int16_t tested, int16_t read) {
  const int32_t last = DoubleTableLastRow(table);
  for (int32_t point = 1; point <= last; ++point) {
    if (DoubleTableCell(table, point, tested) <= DoubleTableCell(table, point - 1, tested))
      return DoubleTableCell(table, point - 1, read);
  }
  return DoubleTableCell(table, last, read);
}

}  // namespace

CHSPSynRowBuilder::CHSPSynRowBuilder(CAuswahlliste& selection)
    : m_selection(selection), m_frame(selection, "ErzeugeZeileHSPSyn") {
  SAFEARRAYBOUND bounds[2] = {{kHSPSynLastPoint + 1, 0}, {kHSPSynCurveColumns, 0}};
  m_curve.Reset(SafeArrayCreate(VT_R8, 2, bounds));
  if (!m_curve) throw std::bad_alloc();
}

// ---- data ----

double CHSPSynRowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
std::u16string CHSPSynRowBuilder::MotorText(std::u16string_view key) const {
  return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CHSPSynRowBuilder::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}

double CHSPSynRowBuilder::TorqueAtCurrent(double current) const {
  return m_formulas.M_Iact(m_m0, m_mMax, m_i0, m_iMax, m_kISaett, current);
}
double CHSPSynRowBuilder::MaxTorqueAtSpeed(double speed) const {
  return m_formulas.Mmax_n(m_mMax, m_selection.m_udcAct, speed, m_nUDCminMmax, m_nUDCminM0, m_udcMin,
                           m_nUDCmaxMmax, m_nUDCmaxM0, m_udcMax);
}
double CHSPSynRowBuilder::SpeedAtTorque(double torque) const {
  return m_formulas.nUDCact_Mmax1(m_mMax, m_selection.m_udcAct, torque, m_nUDCminMmax, m_nUDCminM0, m_udcMin,
                                  m_nUDCmaxMmax, m_nUDCmaxM0, m_udcMax);
}

// ---- the model ----

void CHSPSynRowBuilder::ReadVoltageItems() {
  m_nUDCminMmax = MotorNumber(u"n_UDCmin_Mmax");
  m_nUDCminM0 = MotorNumber(u"n_UDCmin_M0");
  m_udcMin = MotorNumber(u"UDCmin");
  m_nUDCmaxMmax = MotorNumber(u"n_UDCmax_Mmax");
  m_nUDCmaxM0 = MotorNumber(u"n_UDCmax_M0");
  m_udcMax = MotorNumber(u"UDCmax");
}

void CHSPSynRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  double shortTime30 = 0.0, shortTime3 = 0.0, shortTime03 = 0.0;
  s.BerechneVersorgungsleistung(m_points.pdcUAct, shortTime30, shortTime3, shortTime03, alHSPSyn);

  const double dTvirt = MotorNumber(u"dT_virt");
  m_kISaett = MotorNumber(u"K_I_saett");
  m_temperatureClass = s.m_dT100K ? u"100" : u"60";
  const std::u16string& classT = m_temperatureClass;

  // The temperature-rise law of 60 K and of the selected class (the same items again at 60 K).
  const double dT1of60 = MotorNumber(u"Delta_T1_60");
  const double nL1of60 = MotorNumber(u"n_L1_60");
  const double b60 = m_formulas.Exp_b(dT1of60, nL1of60, MotorNumber(u"Delta_T2_60"), MotorNumber(u"n_L2_60"));
  const double dT1ofT = MotorNumber(u"Delta_T1_" + classT);
  const double nL1ofT = MotorNumber(u"n_L1_" + classT);
  m_sweep.bT =
      m_formulas.Exp_b(dT1ofT, nL1ofT, MotorNumber(u"Delta_T2_" + classT), MotorNumber(u"n_L2_" + classT));
  const double a60 = m_formulas.Faktor_a(dT1of60, nL1of60, b60);
  m_sweep.aT = s.m_dT100K ? m_formulas.Faktor_a(dT1ofT, nL1ofT, m_sweep.bT) : a60;
  m_sweep.nMd0T = m_formulas.Nmd0_2(m_sweep.aT, m_sweep.bT, MotorNumber(u"Delta_Tmax_" + classT), dTvirt);

  // Torques and currents; the items of the class and the cooling are required here although
  // only the sweep uses their values.
  m_m0 = MotorNumber(u"M_Stillstand_60");
  if (s.m_dT100K) static_cast<void>(MotorNumber(u"M_Stillstand_100"));
  if (s.m_coolingType == ctsurface) static_cast<void>(MotorNumber(u"K_F_Luefter"));
  if (s.m_coolingType == ctliquid) static_cast<void>(MotorNumber(u"K_F_liquid"));
  m_mMax = MotorNumber(u"M_max");
  m_i0 = MotorNumber(u"I_Stillstand_60");
  const double i0Hundred = s.m_dT100K ? MotorNumber(u"I_Stillstand_100") : 0.0;
  const double i0Fan = s.m_coolingType == ctsurface ? MotorNumber(u"I_Stillstand_S") : 0.0;
  const double i0Liquid = s.m_coolingType == ctliquid ? MotorNumber(u"I_Stillstand_L") : 0.0;
  m_iMax = MotorNumber(u"I_max");

  // The controller's currents at the PWM frequency and the torques at the current limits; the
  // motor allows Faktor_P_KB and twice (derated) its standstill current.
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double iPeak = ControllerNumber(u"Ipeak1_" + pwm + u"kHz");
  const double iKb = m_formulas.Icont(ControllerNumber(u"Ikb44%_" + pwm + u"KHz"), s.m_fUmgebRegler);
  static_cast<void>(ControllerNumber(u"Icont1_" + pwm + u"KHz"));
  const double motorFactorLimit = (CBasicDouble(m_i0) * s.m_faktorPKB).Value();
  const double motorAmbientLimit = (CBasicDouble(2.0) * m_i0 * s.m_fUmgeb / 100.0).Value();
  m_sweep.shortTimeTorque = TorqueAtCurrent(CAuswahlliste::Min3(motorFactorLimit, motorAmbientLimit, iKb));
  const double iCont = m_formulas.Icont(ControllerNumber(u"Icont2_" + pwm + u"KHz"), s.m_fUmgebRegler);
  m_sweep.continuousTorque = TorqueAtCurrent(CAuswahlliste::Min3(motorFactorLimit, motorAmbientLimit, iCont));
  // The peak current enters as stored.
  m_sweep.peakTorque = TorqueAtCurrent(CAuswahlliste::Min3(m_iMax, iPeak, kNoLimit));

  const double nMax = MotorNumber(u"n_max");
  m_points.nMmax = CAuswahlliste::Min3(nMax, SpeedAtTorque(m_sweep.peakTorque), kNoLimit);
  m_points.nmax = CAuswahlliste::Min3(nMax, SpeedAtTorque(0.0), kNoLimit);
  m_sweep.speedLimit = m_points.nmax;

  // The motor's own torque at its standstill current for the cooling.
  switch (s.m_coolingType) {
    case ctnone:
      m_sweep.capNatural = TorqueAtCurrent(s.m_dT100K ? i0Hundred : m_i0);
      break;
    case ctsurface:
      m_sweep.capFan = TorqueAtCurrent(i0Fan);
      break;
    case ctliquid:
      m_sweep.capLiquid = TorqueAtCurrent(i0Liquid);
      break;
    default:
      break;
  }

  // The whole speed range; its 20 quantities become the builder's curve table.
  const CSafeArrayPtr first = s.KennlinieHSPSyn(m_sweep, 0);
  {
    // Both tables hold their cells point by point within each quantity, so the first 20
    // quantities are one block.
    void* from = nullptr;
    void* to = nullptr;
    RaiseIfAutomationFailed(SafeArrayAccessData(first.Get(), &from));
    const HRESULT accessed = SafeArrayAccessData(m_curve.Get(), &to);
    if (SUCCEEDED(accessed))
      std::memcpy(to, from, sizeof(double) * (kHSPSynLastPoint + 1) * kHSPSynSweepColumns);
    RaiseIfAutomationFailed(SafeArrayUnaccessData(first.Get()));
    RaiseIfAutomationFailed(accessed);
    RaiseIfAutomationFailed(SafeArrayUnaccessData(m_curve.Get()));
  }

  // The characteristic points: where the continuous and the short-time power stop rising.
  m_points.nNenn = SpindleRisingEnd(first.Get(), kHSPSynContinuousPower, kHSPSynSpeed);
  m_points.mkb = SpindleRisingEnd(first.Get(), kHSPSynShortTimePower, kHSPSynShortTimeTorque);
  m_points.nmxPd = m_formulas.Maxwert_tabelle_ab(kHSPSynContinuousPower, kHSPSynSpeed, first.Get());
  m_points.nPkb = SpindleRisingEnd(first.Get(), kHSPSynShortTimePower, kHSPSynSpeed);
  m_points.nmxPkb = m_formulas.Maxwert_tabelle_ab(kHSPSynShortTimePower, kHSPSynSpeed, first.Get());
  m_points.mdAtNPkb = SpindleRisingEnd(first.Get(), kHSPSynShortTimePower, kHSPSynContinuousTorque);
  m_points.mkbAtNmxPkb =
      m_formulas.Maxwert_tabelle_ab(kHSPSynShortTimePower, kHSPSynShortTimeTorque, first.Get());

  // The DC-bus power the short-time point at NmxPkb asks for.
  m_points.pdc = m_formulas.P_DC_hs(m_points.mkbAtNmxPkb, m_points.nmxPkb, m_m0, m_i0, MotorNumber(u"R_12"));

  // The motor's thermal continuous torque at the rated speed, a whole number of min-1 (halves
  // to even) in the range of a Long.
  const CSafeArrayPtr rated = s.KennlinieHSPSyn(m_sweep, ToLong(m_points.nNenn));
  m_points.md = 0.0;
  if (s.m_coolingType == ctnone || s.m_coolingType == ctsurface || s.m_coolingType == ctliquid)
    m_points.md =
        DoubleTableCell(rated.Get(), 0, kHSPSynThermalNatural + static_cast<int32_t>(s.m_coolingType));
}

bool CHSPSynRowBuilder::WorkingPointWithoutTorque() const {
  return m_selection.m_arbeitspunktmodus && m_points.mkb == 0.0;
}
