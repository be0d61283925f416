// ServoValues.cpp - the chains and standstill values of the servo row builder of the
// asynchronous motors: the admissible maximum current, the overload of the row, the seven power
// chains (motor continuous and short-time, peak, supply-limited short-time, controller
// continuous, maximum, controller short-time), the peak point and the torques at standstill.
//
// The overload and the peak current are referred to the rated torque-producing current as
// stored, not to its derated value. Every formula runs on the checked arithmetic, so a missing
// item, a text that is no number or a floating-point fault raises.
#include "selection-library/builders/internal/ServoRowBuilder.h"

#include "selection-library/builders/internal/AsyncMotorConstants.h"
#include "selection-library/builders/internal/AsyncStandstill.h"
#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"

#include <string>

namespace {

// The bounds of Min3 that the other two operands never reach, each as the builder uses it.
constexpr double kAsyncServoWideNoLimit = 9999999999.0;
constexpr double kAsyncServoStandstillNoLimit = 999999999.0;
constexpr double kAsyncServoShortTimeStandstillNoLimit = 9999999.0;
// The speed at which the voltage limit of the maximum chain is taken.
constexpr double kAsyncServoVoltageLimitSpeed = 6000.0;
// The first row needs this multiple of the magnetising current from the acceleration class.
constexpr double kAsyncServoFirstRowMagnetising = 1.1;

}  // namespace

CServoRowBuilder::CServoRowBuilder(CAuswahlliste& selection, double row)
    : m_selection(selection),
      m_frame(selection, "ErzeugeZeileServo"),
      m_rowNumber(row),
      m_table(kServoLastPoint + 1, kServoCurveRows) {}

double CServoRowBuilder::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
std::u16string CServoRowBuilder::MotorText(std::u16string_view key) const {
  return DataItemText(*RequireObject(m_selection.m_motorDaten.Get()), key);
}
double CServoRowBuilder::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}
double CServoRowBuilder::ControllerShare(std::u16string_view key) const {
  const double value = ControllerNumber(key);
  return m_parallel ? (CBasicDouble(value) / 2.0).Value() : value;
}
double CServoRowBuilder::Doubled(double value) const {
  return m_parallel ? (CBasicDouble(2.0) * value).Value() : value;
}
bool CServoRowBuilder::ShortAcceleration() const {
  return m_selection.m_beschleunigungszeit == kServoShortAcceleration;
}

void CServoRowBuilder::CopySweep(const CSafeArrayPtr& sweep) {
  // Cell by cell, so a table larger than the builder's raises subscript out of range.
  int32_t lastPoint = 0, lastRow = 0;
  RaiseIfAutomationFailed(SafeArrayGetUBound(sweep.Get(), 1, &lastPoint));
  RaiseIfAutomationFailed(SafeArrayGetUBound(sweep.Get(), 2, &lastRow));
  for (int32_t point = 0; point <= lastPoint; ++point) {
    for (int32_t row = 0; row <= lastRow; ++row)
      m_table.Put(point, row, DoubleTableCell(sweep.Get(), point, row));
  }
  m_swept = m_table.ToArray();
}

// What the steps of ComputeChains hand on: the currents, the overload and the motor's winding
// items, each worked out once and in the order the rules read them.
struct SServoChainInputs {
  double U = 0.0;
  // The controller's currents per motor.
  double iPeak1 = 0.0;
  double iCont2 = 0.0;
  double iKb44 = 0.0;
  // The motor's torque-producing and magnetising currents, its torque constant and its total
  // and torque-producing currents at the ambient factor.
  SAsyncMotorConstants constants;
  double iMag = 0.0;
  double I_ges = 0.0;
  double I_q = 0.0;
  double I_q_pk1 = 0.0;
  double I_q_c1 = 0.0;
  double I_q_c2 = 0.0;
  double iMax = 0.0;
  // The torque-producing currents of the row's peak and its short-time duty.
  double I_q_pkrow = 0.0;
  double I_q_kb = 0.0;
  // The supply's short-time power.
  double P_sup03 = 0.0;
  // The winding items of the power chains.
  double a0 = 0.0;
  double n0 = 0.0;
  double fakPDC = 0.0;
  double R_ges = 0.0;
  double L_ges = 0.0;
  double poles = 0.0;
  double eta = 0.0;

  // The thermal S1 power at a current, the speed limit of a power and the drive's power at a
  // current held to a supply power.
  double S1Power(const Funktionen& f, double current) const { return f.P_S1th(U, current, fakPDC, R_ges); }
  double LimitSpeed(const Funktionen& f, double power) const { return f.N_gr(U, L_ges, poles, power); }
  double DrivePower(const Funktionen& f, double current, double supply) const {
    return f.P_RgVg(S1Power(f, current), supply, eta);
  }
};

bool CServoRowBuilder::ComputeChains() {
  CAuswahlliste& s = m_selection;
  SServoChainInputs in;
  in.U = s.m_udcAct;
  // Only this exact spelling marks two motors on one controller.
  m_parallel = s.m_rvjAnordnung == u"true";

  ReadControllerCurrents(in);
  ReadMotorCurrents(in);
  // The first row needs room above the magnetising current in the acceleration class.
  if (m_rowNumber == 1.0 &&
      (CBasicDouble(kAsyncServoFirstRowMagnetising) * in.iMag).Value() > m_values.I_c1_r)
    return false;
  ComputeOverload(in);
  ReadWindingItems(in);
  ComputeMotorChains(in);
  ComputePeakChains(in);
  ComputeControllerChains(in);
  // Read only, but a motor without them has no servo row.
  (void)MotorNumber(u"n_nenn");
  (void)MotorNumber(u"M_nenn");

  m_chains.K_M = in.constants.K_M;
  m_chains.I_q = in.I_q;
  const int16_t wholeRange = 0;
  CopySweep(s.KennlinieServo(u"", m_chains, wholeRange));
  return true;
}

void CServoRowBuilder::ReadControllerCurrents(SServoChainInputs& in) {
  CAuswahlliste& s = m_selection;
  const Funktionen& f = m_formulas;
  SServoValues& v = m_values;
  // The two that set the overload whole, the others per motor.
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  v.I_c2_r = f.Icont(ControllerNumber(u"Icont2_" + pwm + u"Khz"), s.m_fUmgebRegler);
  const std::u16string accelerationKey =
      ShortAcceleration() ? u"Icont1_" + pwm + u"Khz" : u"Icont60s_Ipeak1_3s_" + pwm + u"Khz";
  v.I_c1_r = f.Icont(ControllerNumber(accelerationKey), s.m_fUmgebRegler);
  in.iPeak1 = ControllerShare(u"Ipeak1_" + pwm + u"kHz");
  in.iCont2 = ControllerShare(u"Icont2_" + pwm + u"KHz");
  in.iKb44 = ControllerShare(u"IKB44%_" + pwm + u"KHz");
  m_I0 = ControllerShare(u"Icont20_" + pwm + u"kHz");
}

void CServoRowBuilder::ReadMotorCurrents(SServoChainInputs& in) {
  CAuswahlliste& s = m_selection;
  const Funktionen& f = m_formulas;
  in.constants = ReadAsyncMotorConstants(s);
  m_newerMotor = in.constants.newer;
  m_iMag = MotorNumber(u"I_mag");
  in.iMag = m_iMag;
  in.I_ges = f.iges_mot(in.constants.iq, in.iMag, s.m_fUmgeb);
  in.I_q = f.iges_mot(in.constants.iq, 0.0, s.m_fUmgeb);
  in.I_q_pk1 = f.i_d(in.iPeak1, in.iMag);
}

void CServoRowBuilder::ComputeOverload(SServoChainInputs& in) {
  CAuswahlliste& s = m_selection;
  const Funktionen& f = m_formulas;
  SServoValues& v = m_values;
  const double iq = in.constants.iq;
  in.I_q_c1 = f.i_d(v.I_c1_r, in.iMag);
  in.I_q_c2 = f.i_d(v.I_c2_r, in.iMag);

  // The admissible maximum current: the controller's peak current at the motor's current, held
  // to the motor's maximum and, outside the short acceleration class, to a multiple of iq.
  const double I_pk_r = f.i_peak_icont(in.iPeak1, v.I_c1_r, v.I_c2_r, v.I_c2_r, in.I_ges);
  in.iMax = MotorNumber(u"I_max");
  v.I_adm = f.i_maxzul(I_pk_r, in.iMax);
  const std::u16string& acceleration = s.m_beschleunigungszeit;
  if (acceleration == u"1,5" || acceleration == u"3000" || acceleration == u"1500") {
    const double cap = (CBasicDouble(iq) * ToDouble(s.m_faktorMMaxASyn1500.Get())).Value();
    if (v.I_adm > cap) v.I_adm = cap;
  }
  const double I_q_adm = f.i_d(v.I_adm, in.iMag);
  v.OL_1 = (CBasicDouble(I_q_adm) / iq * 100.0).Value();
  v.OL_2 = CAuswahlliste::Min3((CBasicDouble(in.I_q_c2) / iq * 100.0).Value(), v.OL_1, kNoLimit);
  // Another row number leaves the row without overload.
  double OL = 0.0;
  if (m_rowNumber == 1.0)
    OL = v.OL_1;
  else if (m_rowNumber == 2.0)
    OL = v.OL_2;

  in.I_q_pkrow = (CBasicDouble(iq) * OL / 100.0).Value();
  const double I_q_pk = CAuswahlliste::Min3(in.I_q_pkrow, I_q_adm, kNoLimit);
  in.I_q_kb = f.i_cont_ipeak(in.I_q_pk1, in.I_q_c1, in.I_q_c2, in.I_q_c2, I_q_pk);
  v.k_KB = CAuswahlliste::Min3((CBasicDouble(in.I_q_kb) / iq).Value(), s.m_asyServoKBUeberl, kNoLimit);
  v.SB = (CBasicDouble(I_q_pk) / iq * 100.0).Value();

  double P_sup30 = 0.0, P_sup3 = 0.0;
  s.BerechneVersorgungsleistung(v.P_sup, P_sup30, P_sup3, in.P_sup03, alServo);
  v.M_n = f.M_d0(in.I_q, in.constants.K_M);
}

void CServoRowBuilder::ReadWindingItems(SServoChainInputs& in) {
  in.a0 = MotorNumber(u"Fak_a_0");
  in.n0 = MotorNumber(u"Fak_n_0");
  in.fakPDC = MotorNumber(u"Fak_P_DC");
  in.R_ges = (CBasicDouble(MotorNumber(u"R_12")) + in.constants.addedResistance).Value();
  in.L_ges = (CBasicDouble(MotorNumber(u"L_12")) + MotorNumber(u"Fak_add_L")).Value();
  in.poles = MotorNumber(u"Polpaarzahl");
  in.eta = MotorNumber(u"eta");
}

void CServoRowBuilder::ComputeMotorChains(const SServoChainInputs& in) {
  const Funktionen& f = m_formulas;
  SServoValues& v = m_values;
  SServoSweepChains& c = m_chains;
  // Motor continuous duty at the smaller of the controller's continuous and the motor's current.
  {
    const double raw = in.S1Power(f, CAuswahlliste::Min3(in.iCont2, in.I_ges, kNoLimit));
    c.mS1.n_kn = f.n_knS1(raw, v.M_n);
    c.f_mS1 = f.f_n_knS1(in.a0, in.n0, c.mS1.n_kn);
    c.mS1.P = f.P_S1mDer(raw, c.f_mS1);
    v.M_mS1 = f.M_dnx(in.I_q, in.constants.K_M, c.f_mS1);
    c.mS1.n_gr = in.LimitSpeed(f, c.mS1.P);
  }
  // Motor short-time duty at the overload factor, held to the motor's maximum current.
  {
    const double current = CAuswahlliste::Min3(
        in.iMax, f.iges_mot((CBasicDouble(v.k_KB) * in.I_q).Value(), in.iMag, 100.0), kNoLimit);
    const double raw = in.S1Power(f, current);
    const double factor = CAuswahlliste::Min3((CBasicDouble(v.OL_1) / 100.0).Value(), v.k_KB, kNoLimit);
    c.mKB.n_kn = f.n_knS1(raw, (CBasicDouble(factor) * v.M_n).Value());
    c.mKB.P = f.P_S1mDer(raw, f.f_n_knS1(in.a0, in.n0, c.mKB.n_kn));
    c.mKB.n_gr = in.LimitSpeed(f, c.mKB.P);
    c.mKB.I = in.I_q_kb;
  }
}

void CServoRowBuilder::ComputePeakChains(const SServoChainInputs& in) {
  const Funktionen& f = m_formulas;
  SServoValues& v = m_values;
  SServoSweepChains& c = m_chains;
  const double K_M = in.constants.K_M;
  // The peak at the row's overload, held to the supply's short-time power.
  {
    const double current = f.i_maxzul(f.iges_mot(in.I_q_pkrow, in.iMag, 100.0), in.iMax);
    v.M_pk = f.M_d0(in.I_q_pkrow, K_M);
    c.pk.P = in.DrivePower(f, current, in.P_sup03);
    c.pk.n_kn = f.n_knS1(c.pk.P, v.M_pk);
    c.pk.n_gr = in.LimitSpeed(f, c.pk.P);
    c.pk.I = in.I_q_pkrow;
  }
  // The short-time duty the supply's short-time power allows.
  {
    const double I_q_sKB = (CBasicDouble(v.k_KB) * in.I_q).Value();
    c.sKB.P = in.DrivePower(f, f.iges_mot(I_q_sKB, in.iMag, 100.0), in.P_sup03);
    c.sKB.n_kn = f.n_knS1(c.sKB.P, f.M_d0(I_q_sKB, K_M));
    c.sKB.n_gr = in.LimitSpeed(f, c.sKB.P);
    c.sKB.I = I_q_sKB;
  }
  // The row's maximum speed: the peak torque falls off linearly to the motor's continuous torque.
  {
    const CBasicDouble slope = CBasicDouble(v.M_pk) / c.pk.n_kn;
    v.n_s = (CBasicDouble(c.pk.n_kn) + (CBasicDouble(v.M_pk) - v.M_mS1) / slope).Value();
    v.M_s = (CBasicDouble(c.pk.P) * kSweepNmPerKwMin / v.n_s).Value();
    const double loadTorque = 0.0;
    v.t_s = f.t_acc(v.M_pk, v.M_s, v.n_s, c.pk.n_kn, MotorNumber(u"J_rot"), loadTorque);
  }
}

void CServoRowBuilder::ComputeControllerChains(const SServoChainInputs& in) {
  const Funktionen& f = m_formulas;
  SServoValues& v = m_values;
  SServoSweepChains& c = m_chains;
  const double K_M = in.constants.K_M;
  // Controller continuous duty, held to the supply's continuous power.
  {
    c.rS1.P = in.DrivePower(f, CAuswahlliste::Min3(v.I_c2_r, in.I_ges, kAsyncServoWideNoLimit), v.P_sup);
    c.rS1.n_kn = f.n_knS1(c.rS1.P, (CBasicDouble(in.I_q_c2) * K_M).Value());
    c.rS1.n_gr = in.LimitSpeed(f, c.rS1.P);
    c.rS1.I = in.I_q_c2;
  }
  // Maximum: the admissible current, held to the voltage limit and the supply's short-time power.
  {
    c.max.I = f.i_d(v.I_adm, in.iMag);
    const double M_max = (CBasicDouble(c.max.I) * K_M).Value();
    const double voltageLimit = f.P_grenz(in.U, in.L_ges, in.poles, kAsyncServoVoltageLimitSpeed);
    const double nMmax =
        SquareRoot(CBasicDouble(kSweepNmPerKwMin) / M_max * voltageLimit * kAsyncServoVoltageLimitSpeed)
            .Value();
    const double P_Mmax = f.P_M_n(M_max, nMmax);
    const double raw = in.S1Power(f, v.I_adm);
    c.max.P = P_Mmax < raw
                  ? CAuswahlliste::Min3(P_Mmax, f.P_RgVg(P_Mmax, in.P_sup03, in.eta), kAsyncServoWideNoLimit)
                  : f.P_RgVg(raw, in.P_sup03, in.eta);
    c.max.n_kn = f.n_knS1(c.max.P, M_max);
    c.max.n_gr = in.LimitSpeed(f, c.max.P);
  }
  // Controller short-time duty, held to the supply's continuous power.
  {
    const double I_KB_r = f.Icont(in.iKb44, m_selection.m_fUmgebRegler);
    c.rKB.I = f.i_d(I_KB_r, in.iMag);
    c.rKB.P = in.DrivePower(f, I_KB_r, v.P_sup);
    c.rKB.n_kn = f.n_knS1(c.rKB.P, (CBasicDouble(c.rKB.I) * K_M).Value());
    c.rKB.n_gr = in.LimitSpeed(f, c.rKB.P);
  }
}

void CServoRowBuilder::ComputeStandstill() {
  const Funktionen& f = m_formulas;
  SServoValues& v = m_values;
  const double iMag = m_iMag;
  const double K_M = m_chains.K_M;
  const double I_q = m_chains.I_q;
  const double poles = MotorNumber(u"Polpaarzahl");
  v.n_0 = (CBasicDouble(ControllerNumber(u"f_still")) * 60.0 / poles).Value();

  v.I_0_r = f.Icont(m_I0, m_selection.m_fUmgebRegler);
  const SAsyncStandstillCurrent standstill = AsyncStandstillCurrent(f, v.I_0_r, iMag);
  v.I_q0red = standstill.I_q0red;
  v.k_fl = standstill.k_fl;
  const double standstillCurrent = standstill.I_q;
  const double torqueConstant = (CBasicDouble(v.k_fl) * K_M).Value();
  v.Md0 = f.M_d0(CAuswahlliste::Min3(standstillCurrent, I_q, kAsyncServoStandstillNoLimit), torqueConstant);
  v.Mkb0 =
      f.M_d0(CAuswahlliste::Min3(standstillCurrent, (CBasicDouble(I_q) * m_selection.m_kz10sFaktor).Value(),
                                 kAsyncServoShortTimeStandstillNoLimit),
             torqueConstant);
}
