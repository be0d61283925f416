// HSPValues.cpp - the power chains of the main-spindle row builder of the asynchronous motors:
// the controller currents at the PWM frequency, the motor's derated currents and the five
// limiting cases (motor continuous and short-time, controller continuous and short-time,
// maximum), each as a power, a knee speed and a limit speed, and the sweep over them.
//
// Every item is read by key from the loaded data and every formula runs on the checked
// arithmetic of the basic-runtime kit, so a missing item, a text that is no number or a
// floating-point fault raises and ends the row. The motor chains scale the derated rated current;
// the controller's short-time chain scales the rated current as stored.
#include "selection-library/builders/internal/HSPRowBuilder.h"

#include "selection-library/builders/internal/AsyncMotorConstants.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <new>
#include <string>

namespace {

// The speed at which the voltage limit of the maximum chain is taken.
constexpr double kHSPVoltageLimitSpeed = 6000.0;

bool HSPCodeHolds(std::u16string_view code, const char* role) {
  return code.find(CProductCodeTable::OfProcess().Code(role)) != std::u16string_view::npos;
}

}  // namespace

SAsyncMotorConstants ReadAsyncMotorConstants(const CAuswahlliste& selection) {
  _Daten& data = *RequireObject(selection.m_motorDaten.Get());
  SAsyncMotorConstants constants;
  // The added resistance must exist.
  const std::u16string text = DataItemText(data, u"Fak_add_R");
  if (IsNumericText(Utf16ToUtf8(text))) constants.addedResistance = DataTextNumber(text);
  const std::u16string& motor = selection.m_motor;
  const bool newer = HSPCodeHolds(motor, "AsyncSpindle.1") || HSPCodeHolds(motor, "AsyncSpindle.2");
  constants.newer = newer;
  constants.iq = DataItemNumber(data, newer ? u"iq_n1" : u"iq_nenn");
  constants.K_M = DataItemNumber(data, newer ? u"K_M_derat" : u"K_M_nenn");
  return constants;
}

CHSPRowBuilder::CHSPRowBuilder(CAuswahlliste& selection)
    : m_selection(selection), m_frame(selection, "ErzeugeZeileHSP") {
  SAFEARRAYBOUND bounds[2] = {{kHSPLastPoint + 1, 0}, {kHSPCurveRows, 0}};
  m_curve.Reset(SafeArrayCreate(VT_R8, 2, bounds));
  if (!m_curve) throw std::bad_alloc();
}

// ---- data ----

double CHSPRowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
std::u16string CHSPRowBuilder::MotorText(std::u16string_view key) const {
  return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CHSPRowBuilder::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}
double CHSPRowBuilder::ControllerShare(std::u16string_view key) const {
  const double value = ControllerNumber(key);
  return m_parallel ? (CBasicDouble(value) / 2.0).Value() : value;
}

// ---- the chains ----

void CHSPRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  const Funktionen& f = m_formulas;
  const double U = s.m_udcAct;
  // Only this exact spelling marks two motors on one controller.
  m_parallel = s.m_rvjAnordnung == u"true";

  // The controller's currents at the PWM frequency, and its continuous current at 4 kHz.
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double iCont2 = ControllerShare(u"Icont2_" + pwm + u"KHz");
  const double iPeak1 = ControllerShare(u"Ipeak1_" + pwm + u"kHz");
  const double iContR = f.Icont(iCont2, s.m_fUmgebRegler);
  const double iKbR = f.Icont(ControllerShare(u"IKB44%_" + pwm + u"KHz"), s.m_fUmgebRegler);
  const double i4k = ControllerShare(u"icont2_4KHz");

  const SAsyncMotorConstants constants = ReadAsyncMotorConstants(s);
  const double addedResistance = constants.addedResistance;
  const double iq = constants.iq;
  const double K_M = constants.K_M;

  double P_sup30 = 0.0, P_sup3 = 0.0, P_sup03 = 0.0;
  s.BerechneVersorgungsleistung(m_values.P_sup, P_sup30, P_sup3, P_sup03, alHSP);
  const double P_sup = m_values.P_sup;

  // Rated currents.
  double iMag = MotorNumber(u"i_mag");
  const double I_ges = f.iges_mot(iq, iMag, s.m_fUmgeb);
  const double I_q = f.iges_mot(iq, 0.0, s.m_fUmgeb);
  const double M_n = f.M_d0(I_q, K_M);

  // Motor continuous duty: the S1 power, derated at its knee speed.
  const double a0 = MotorNumber(u"Fak_a_0");
  const double n0 = MotorNumber(u"Fak_n_0");
  const double fakPDC = MotorNumber(u"Fak_P_DC");
  const double R_ges = (CBasicDouble(MotorNumber(u"R_12")) + addedResistance).Value();
  auto s1Power = [&](double current) { return f.P_S1th(U, current, fakPDC, R_ges); };
  SAsyncChain& mS1 = m_chains.mS1;
  {
    const double raw = s1Power(I_ges);
    mS1.n_kn = f.n_knS1(raw, M_n);
    m_chains.f_mS1 = f.f_n_knS1(a0, n0, mS1.n_kn);
    mS1.P = f.P_S1mDer(raw, m_chains.f_mS1);
  }
  const double L_ges = (CBasicDouble(MotorNumber(u"L_12")) + MotorNumber(u"Fak_add_L")).Value();
  const double poles = MotorNumber(u"Polpaarzahl");
  auto limitSpeed = [&](double power) { return f.N_gr(U, L_ges, poles, power); };
  mS1.n_gr = limitSpeed(mS1.P);

  // Motor short-time duty: the derated current times the short-time factor.
  iMag = MotorNumber(u"i_mag");
  SAsyncChain& mKB = m_chains.mKB;
  {
    const double current = f.iges_mot((CBasicDouble(I_q) * s.m_faktorPKB).Value(), iMag, 100.0);
    const double raw = s1Power(current);
    mKB.n_kn = f.n_knS1(raw, (CBasicDouble(M_n) * s.m_faktorPKB).Value());
    mKB.P = f.P_S1mDer(raw, f.f_n_knS1(a0, n0, mKB.n_kn));
    mKB.n_gr = limitSpeed(mKB.P);
  }

  // The controller's currents as torque-producing currents.
  SAsyncChain& rS1 = m_chains.rS1;
  SAsyncChain& rKB = m_chains.rKB;
  rS1.I = f.i_d(iContR, iMag);
  rKB.I = f.i_d(iKbR, iMag);

  // Controller continuous duty, held to the supply's continuous power.
  const double eta = MotorNumber(u"eta");
  rS1.P = f.P_RgVg(s1Power(CAuswahlliste::Min3(i4k, I_ges, kNoLimit)), P_sup, eta);
  rS1.n_kn = f.n_knS1(rS1.P, (CBasicDouble(rS1.I) * K_M).Value());
  rS1.n_gr = limitSpeed(rS1.P);

  // Controller short-time duty; one controller family is held to the supply's 30 s power.
  {
    const double motorCurrent = f.iges_mot((CBasicDouble(iq) * s.m_faktorPKB).Value(), iMag, 100.0);
    const double raw = s1Power(CAuswahlliste::Min3(iKbR, motorCurrent, kNoLimit));
    const double supply = HSPCodeHolds(s.m_regler, "MainSpindle.ShortTimeSupplyController") ? P_sup30 : P_sup;
    rKB.P = f.P_RgVg(raw, supply, eta);
    rKB.n_kn = f.n_knS1(rKB.P, (CBasicDouble(rKB.I) * K_M).Value());
    rKB.n_gr = limitSpeed(rKB.P);
  }

  // Maximum: the peak current, held to the voltage limit and the supply's 0.3 s power.
  SAsyncChain& max = m_chains.max;
  {
    const double iMax = f.i_maxzul(iPeak1, MotorNumber(u"i_max"));
    max.I = f.i_d(iMax, iMag);
    m_values.M_max = (CBasicDouble(max.I) * K_M).Value();
    const double voltageLimit = f.P_grenz(U, L_ges, poles, kHSPVoltageLimitSpeed);
    const double nMmax =
        SquareRoot(CBasicDouble(kSweepNmPerKwMin) / m_values.M_max * voltageLimit * kHSPVoltageLimitSpeed)
            .Value();
    const double P_Mmax = f.P_M_n(m_values.M_max, nMmax);
    const double raw = s1Power(iMax);
    max.P = P_Mmax >= raw ? f.P_RgVg(raw, P_sup03, eta)
                          : CAuswahlliste::Min3(P_Mmax, f.P_RgVg(P_Mmax, P_sup03, eta), kNoLimit);
    max.n_kn = f.n_knS1(max.P, m_values.M_max);
    max.n_gr = limitSpeed(max.P);
    // Both generations take the power at the maximum speed from "K_M_nenn".
    const double nMax = MotorNumber(u"n_max");
    m_values.P_nmax = f.P_uber_n(nMax, max.n_gr, max.P, max.n_kn, 1.0, MotorNumber(u"K_M_nenn"), max.I);
  }

  m_chains.K_M = K_M;
  m_chains.I_q = I_q;
  const int16_t wholeRange = 0;
  m_curve = s.KennlinieHSP(u"", m_chains, m_values.n_end, wholeRange);
}
