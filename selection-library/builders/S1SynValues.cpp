// S1SynValues.cpp - the motor model of the S1 row builder of the synchronous motors: its data
// items (the older models of the small servo family under their older keys), the thermal model,
// the controller's currents of the three duty classes and the torques at them, and the first
// sweep.
//
// Every item is read by key from the loaded data and every formula runs on the checked
// arithmetic of the basic-runtime kit, so a missing item, a text that is no number or a
// floating-point fault raises and ends the builder. The items of a case that does not arise
// (the 100 K class, fan or liquid cooling, the small family's thermal model) are not read.
#include "selection-library/builders/internal/S1SynRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

namespace {

// n0 is the speed of an electrical frequency of 3 Hz: 3 x 60 / p.
constexpr double kS1StandstillFrequencyMinutes = 3.0 * 60.0;

}  // namespace

CS1SynRowBuilder::CS1SynRowBuilder(CAuswahlliste& selection)
    : m_selection(selection), m_frame(selection, "ErzeugeZeileS1Syn") {}

double CS1SynRowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
std::u16string CS1SynRowBuilder::MotorText(std::u16string_view key) const {
  return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CS1SynRowBuilder::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}
double CS1SynRowBuilder::TorqueAtCurrent(double current) const {
  return m_formulas.M_Iact(m_m0Stored, m_sweep.mMax, m_i0Stored, m_iMax, m_kISaett, current);
}

void CS1SynRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  SS1SynSweep& w = m_sweep;
  m_kind = S1SynMotorKindOf(s.m_motor);

  w.nUDCminMmax = MotorNumber(Key(u"n_UDCmin_Mmax", u"nUDCmin_Mmax"));
  w.nUDCminM0 = MotorNumber(Key(u"n_UDCmin_M0", u"nUDCmin_M0"));
  w.udcMin = MotorNumber(u"UDCmin");
  w.nUDCmaxMmax = MotorNumber(Key(u"n_UDCmax_Mmax", u"nUDCmax_Mmax"));
  w.nUDCmaxM0 = MotorNumber(Key(u"n_UDCmax_M0", u"nUDCmax_M0"));
  w.udcMax = MotorNumber(u"UDCmax");
  m_kISaett = MotorNumber(Key(u"K_I_saett", u"v_Km_lin"));
  m_m0Stored = MotorNumber(Key(u"M_Stillstand_60", u"Stand_Momt"));

  double shortTime30 = 0.0, shortTime3 = 0.0, shortTime03 = 0.0;
  s.BerechneVersorgungsleistung(w.pdc, shortTime30, shortTime3, shortTime03, alS1Syn);

  w.dTvirt = MotorNumber(u"dT_virt");
  m_temperatureClass = s.m_dT100K ? u"100" : u"60";
  const std::u16string& classT = m_temperatureClass;

  // The temperature-rise law of 60 K and of the selected class; the small family has none.
  if (!m_kind.smallFamily) {
    const double dT1of60 = MotorNumber(u"Delta_T1_60");
    const double nL1of60 = MotorNumber(u"n_L1_60");
    w.b60 = m_formulas.Exp_b(dT1of60, nL1of60, MotorNumber(u"Delta_T2_60"), MotorNumber(u"n_L2_60"));
    const double dT1ofT = MotorNumber(u"Delta_T1_" + classT);
    const double nL1ofT = MotorNumber(u"n_L1_" + classT);
    w.bT =
        m_formulas.Exp_b(dT1ofT, nL1ofT, MotorNumber(u"Delta_T2_" + classT), MotorNumber(u"n_L2_" + classT));
    w.a60 = m_formulas.Faktor_a(dT1of60, nL1of60, w.b60);
    w.aT = m_formulas.Faktor_a(dT1ofT, nL1ofT, w.bT);
    w.nMd060 = m_formulas.Nmd0_2(w.a60, w.b60, MotorNumber(u"Delta_Tmax_60"), w.dTvirt);
    w.nMd0T = m_formulas.Nmd0_2(w.aT, w.bT, MotorNumber(u"Delta_Tmax_" + classT), w.dTvirt);
  }

  // The derated torques and currents (the ambient factor in percent).
  auto derated = [&](double value) { return (CBasicDouble(value) * s.m_fUmgeb / 100.0).Value(); };
  w.m0 = derated(m_m0Stored);
  if (s.m_dT100K) w.m0Hundred = derated(MotorNumber(u"M_Stillstand_100"));
  w.mMax = MotorNumber(Key(u"M_max", u"Mmax"));
  m_i0Stored = MotorNumber(Key(u"I_Stillstand_60", u"Standstrom"));
  const double i0Derated = derated(m_i0Stored);
  const double i0Hundred = s.m_dT100K ? MotorNumber(u"I_Stillstand_100") : 0.0;
  const double i0HundredDerated = derated(i0Hundred);
  const double i0Fan = s.m_coolingType == ctsurface ? MotorNumber(u"I_Stillstand_S") : 0.0;
  const double i0Liquid = s.m_coolingType == ctliquid ? MotorNumber(u"I_Stillstand_L") : 0.0;
  const double i0FanDerated = derated(i0Fan);
  const double i0LiquidDerated = derated(i0Liquid);
  const double twiceI0 = (CBasicDouble(2.0) * m_i0Stored * s.m_fUmgeb / 100.0).Value();
  m_iMax = MotorNumber(Key(u"I_max", u"spitzstrom"));

  w.kt = (CBasicDouble(m_m0Stored) / m_i0Stored).Value();
  double effective = 0.0;
  switch (s.m_coolingType) {
    case ctnone:
      effective = s.m_dT100K ? i0HundredDerated : i0Derated;
      break;
    case ctsurface:
      effective = i0FanDerated;
      break;
    case ctliquid:
      effective = i0LiquidDerated;
      break;
    default:
      break;
  }

  // The controller's currents at the PWM frequency, derated by its own ambient factor.
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz)) + u"kHz";
  auto controller = [&](std::u16string_view prefix) {
    return m_formulas.Icont(ControllerNumber(std::u16string(prefix) + pwm), s.m_fUmgebRegler);
  };
  const double continuousOnly = controller(u"Icont2_");
  const double continuous20 = controller(u"Icont_Ikz2.0/10s_");
  const double continuous15 = controller(u"Icont_Ikz1.5/10s_");
  m_tenSecondsCurrent20 = controller(u"Ikz2.0/10s_");
  const double tenSeconds15 = controller(u"Ikz1.5/10s_");
  const double sixtySeconds20 = controller(u"Ikz2.0/60s_");
  const double sixtySeconds15 = controller(u"Ikz1.5/60s_");
  const double standstill = controller(u"Icont20_");

  auto torqueAtSmaller = [&](double a, double b) {
    return TorqueAtCurrent(CAuswahlliste::Min3(a, b, kNoLimit));
  };
  w.continuous20 = torqueAtSmaller(effective, continuous20);
  w.continuous15 = torqueAtSmaller(effective, continuous15);
  w.continuousOnly = torqueAtSmaller(effective, continuousOnly);
  w.tenSeconds20 = torqueAtSmaller(twiceI0, m_tenSecondsCurrent20);
  w.tenSeconds15 = torqueAtSmaller(twiceI0, tenSeconds15);
  w.tenSecondsOnly = torqueAtSmaller(twiceI0, continuousOnly);
  w.sixtySeconds20 = torqueAtSmaller(twiceI0, sixtySeconds20);
  w.sixtySeconds15 = torqueAtSmaller(twiceI0, sixtySeconds15);
  w.sixtySecondsOnly = torqueAtSmaller(twiceI0, continuousOnly);
  m_md0 = torqueAtSmaller(effective, standstill);

  m_n0 =
      (CBasicDouble(kS1StandstillFrequencyMinutes) / MotorNumber(Key(u"Polpaarzahl", u"Polpaar_za"))).Value();
  m_mkb0 = torqueAtSmaller(twiceI0, standstill);

  // The motor's own torque at its standstill current for the cooling, as stored.
  switch (s.m_coolingType) {
    case ctnone:
      w.capNatural = TorqueAtCurrent(s.m_dT100K ? i0Hundred : m_i0Stored);
      break;
    case ctsurface:
      w.capFan = TorqueAtCurrent(i0Fan);
      break;
    case ctliquid:
      w.capLiquid = TorqueAtCurrent(i0Liquid);
      break;
    default:
      break;
  }

  m_first = s.KennlinieS1Syn(w, 0);
}
