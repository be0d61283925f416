// S1Values.cpp - the chains and standstill limits of the S1 row builder of the asynchronous
// motors: the controller currents of the overload class, the three motor chains (continuous,
// 10 s and 60 s), the three controller chains of the class and the torques at standstill.
//
// The motor's continuous chain is held to the controller's continuous current as stored, whatever
// the class; its short-time chains scale the motor current by the caller's factors. The
// controller chains take the class currents derated by the controller's ambient factor and cap
// the motor current with the fixed short-time factors; the 10 s chain is held to the supply's
// short-time power, the other two to its continuous power. Every formula runs on the checked
// arithmetic, so a missing item, a text that is no number or a floating-point fault raises.
#include "selection-library/builders/internal/S1RowBuilder.h"

#include "selection-library/builders/internal/AsyncMotorConstants.h"
#include "selection-library/builders/internal/AsyncStandstill.h"
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

namespace {

// The wider caps of the standstill torques.
constexpr double kAsyncS1StandstillNoLimit = 999999999.0;
constexpr double kAsyncS1ShortTimeStandstillNoLimit = 9999999.0;
// The speed at which the standstill short-time torque is taken.
constexpr double kAsyncS1StandstillSpeed = 0.01;

// The controller's base, 10 s and 60 s current keys of an overload class.
struct SAsyncS1ClassKeys {
  std::u16string base, tenSeconds, sixtySeconds;
};

bool AsyncS1ClassKeys(double overloadClass, const std::u16string& pwm, SAsyncS1ClassKeys& keys) {
  const std::u16string suffix = pwm + u"khz";
  if (overloadClass == 1.0) {
    keys = {u"Icont_Ikz2.0/10s_" + suffix, u"Ikz2.0/10s_" + suffix, u"Ikz2.0/60s_" + suffix};
  } else if (overloadClass == 2.0) {
    keys = {u"Icont_Ikz1.5/10s_" + suffix, u"Ikz1.5/10s_" + suffix, u"Ikz1.5/60s_" + suffix};
  } else if (overloadClass == 3.0) {
    const std::u16string continuous = u"Icont2_" + suffix;
    keys = {continuous, continuous, continuous};
  } else {
    return false;
  }
  return true;
}

}  // namespace

CS1RowBuilder::CS1RowBuilder(CAuswahlliste& selection, double overloadClass)
    : m_selection(selection), m_frame(selection, "ErzeugeZeileS1"), m_overloadClass(overloadClass) {}

double CS1RowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CS1RowBuilder::ControllerShare(std::u16string_view key) const {
  const double value = DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
  return m_parallel ? (CBasicDouble(value) / 2.0).Value() : value;
}
double CS1RowBuilder::Doubled(double value) const {
  return m_parallel ? (CBasicDouble(2.0) * value).Value() : value;
}

bool CS1RowBuilder::ComputeChains() {
  CAuswahlliste& s = m_selection;
  const Funktionen& f = m_formulas;
  const double U = s.m_udcAct;
  const SAsyncMotorConstants constants = ReadAsyncMotorConstants(s);
  const double iq = constants.iq;
  const double K_M = constants.K_M;
  // Only this exact spelling marks two motors on one controller.
  m_parallel = s.m_rvjAnordnung == u"true";

  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  double iKb = 0.0, iKz10 = 0.0, iKz60 = 0.0;
  if (SAsyncS1ClassKeys keys; AsyncS1ClassKeys(m_overloadClass, pwm, keys)) {
    iKb = ControllerShare(keys.base);
    iKz10 = ControllerShare(keys.tenSeconds);
    iKz60 = ControllerShare(keys.sixtySeconds);
  }

  double P_sup30 = 0.0, P_sup3 = 0.0, P_sup03 = 0.0;
  s.BerechneVersorgungsleistung(m_values.P_sup, P_sup30, P_sup3, P_sup03, alS1);
  const double P_sup = m_values.P_sup;

  m_iMag = MotorNumber(u"i_mag");
  const double iMag = m_iMag;
  const double I_ges = f.iges_mot(iq, iMag, s.m_fUmgeb);
  const double I_q = f.iges_mot(iq, 0.0, s.m_fUmgeb);
  const double M_n = f.M_d0(I_q, K_M);
  m_values.M_n = M_n;
  const double iCont2 = ControllerShare(u"Icont2_" + pwm + u"KHz");

  // Motor chains: continuous at the controller's continuous current, short-time at the caller's
  // factors of the motor current.
  m_values.a0 = MotorNumber(u"Fak_a_0");
  m_values.n0 = MotorNumber(u"Fak_n_0");
  const double a0 = m_values.a0;
  const double n0 = m_values.n0;
  const double fakPDC = MotorNumber(u"Fak_P_DC");
  const double R_ges = (CBasicDouble(MotorNumber(u"R_12")) + constants.addedResistance).Value();
  const double L_ges = (CBasicDouble(MotorNumber(u"L_12")) + MotorNumber(u"Fak_add_L")).Value();
  const double poles = MotorNumber(u"Polpaarzahl");
  auto s1Power = [&](double current) { return f.P_S1th(U, current, fakPDC, R_ges); };
  auto limitSpeed = [&](double power) { return f.N_gr(U, L_ges, poles, power); };
  SAsyncChain& mS1 = m_chains.mS1;
  {
    const double raw = s1Power(CAuswahlliste::Min3(iCont2, I_ges, kNoLimit));
    mS1.n_kn = f.n_knS1(raw, M_n);
    m_chains.f_mS1 = f.f_n_knS1(a0, n0, mS1.n_kn);
    mS1.P = f.P_S1mDer(raw, m_chains.f_mS1);
    mS1.n_gr = limitSpeed(mS1.P);
  }
  auto motorShortTime = [&](SAsyncChain& chain, double factor) {
    const double raw = s1Power((CBasicDouble(I_ges) * factor).Value());
    chain.n_kn = f.n_knS1(raw, (CBasicDouble(M_n) * factor).Value());
    chain.P = f.P_S1mDer(raw, f.f_n_knS1(a0, n0, chain.n_kn));
    chain.n_gr = limitSpeed(chain.P);
  };
  motorShortTime(m_chains.mKB10, s.m_faktorKZ10s);
  motorShortTime(m_chains.mKB60, s.m_faktorKZ60s);

  // A base current that does not exceed the magnetising current leaves the class no row.
  const double iKbR = f.Icont(iKb, s.m_fUmgebRegler);
  const double iKz10R = f.Icont(iKz10, s.m_fUmgebRegler);
  const double iKz60R = f.Icont(iKz60, s.m_fUmgebRegler);
  m_chains.rS1.I = f.i_d(iKbR, iMag);
  if (m_chains.rS1.I == 0.0) return false;

  // Controller chains of the class.
  m_eta = MotorNumber(u"eta");
  auto controllerChain = [&](SAsyncChain& chain, double current, double motorCurrent, double supply) {
    chain.P = f.P_RgVg(s1Power(CAuswahlliste::Min3(current, motorCurrent, kNoLimit)), supply, m_eta);
    chain.n_kn = f.n_knS1(chain.P, (CBasicDouble(chain.I) * K_M).Value());
    chain.n_gr = limitSpeed(chain.P);
  };
  controllerChain(m_chains.rS1, iKbR, I_ges, P_sup);
  m_chains.rKB10.I = f.i_d(iKz10R, iMag);
  controllerChain(m_chains.rKB10, iKz10R, (CBasicDouble(I_ges) * s.m_kz10sFaktor).Value(), P_sup30);
  m_chains.rKB60.I = f.i_d(iKz60R, iMag);
  controllerChain(m_chains.rKB60, iKz60R, (CBasicDouble(I_ges) * s.m_kz60sFaktor).Value(), P_sup);

  m_chains.K_M = K_M;
  m_chains.I_q = I_q;
  return true;
}

void CS1RowBuilder::ComputeStandstill() {
  CAuswahlliste& s = m_selection;
  const Funktionen& f = m_formulas;
  SS1Values& v = m_values;
  const double iMag = m_iMag;
  const double K_M = m_chains.K_M;
  const double I_q = m_chains.I_q;

  // The standstill current; below the magnetising current's share it reduces the flux.
  m_parallel = s.m_rvjAnordnung == u"true";
  v.I_0_r = f.Icont(ControllerShare(u"Icont20_" + Utf8ToUtf16(std::to_string(s.m_pwmFrequenz)) + u"kHz"),
                    s.m_fUmgebRegler);
  const SAsyncStandstillCurrent standstill = AsyncStandstillCurrent(f, v.I_0_r, iMag);
  v.I_q0red = standstill.I_q0red;
  v.k_fl = standstill.k_fl;
  const double standstillCurrent = standstill.I_q;
  auto torque = [&](double current) { return (CBasicDouble(current) * v.k_fl * K_M).Value(); };
  v.Md0 = torque(CAuswahlliste::Min3(standstillCurrent, I_q, kAsyncS1StandstillNoLimit));
  v.Mkb0 = torque(CAuswahlliste::Min3(standstillCurrent, (CBasicDouble(I_q) * s.m_kz10sFaktor).Value(),
                                      kAsyncS1ShortTimeStandstillNoLimit));

  const int16_t wholeRange = 0;
  m_curve = s.KennlinieS1(u"", m_chains, wholeRange);

  // The short-time torque at standstill: the motor's 10 s chain at its derating there, the
  // controller's at full current.
  const double derating = f.f_derat(v.a0, v.n0, m_chains.f_mS1, kAsyncS1StandstillSpeed);
  const SAsyncChain motor10s =
      AsyncChainWithCurrent(m_chains.mKB10, (CBasicDouble(I_q) * s.m_faktorKZ10s).Value());
  const double P_m0 = AsyncChainPower(motor10s, kAsyncS1StandstillSpeed, derating, K_M);
  const double P_r0 = AsyncChainPower(m_chains.rKB10, kAsyncS1StandstillSpeed, 1.0, K_M);
  v.M_0kb = f.M_act(CAuswahlliste::Min3(P_m0, P_r0, kNoLimit), kAsyncS1StandstillSpeed);

  const double fStill = DataItemNumber(*RequireObject(s.m_reglerDaten.Get()), u"f_still");
  v.n_0 = ToInteger((CBasicDouble(fStill) * 60.0 / MotorNumber(u"Polpaarzahl")).Value());
}
