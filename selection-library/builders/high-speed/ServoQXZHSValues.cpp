// ServoQXZHSValues.cpp - the motor model of the servo row builder of the high-speed spindle
// motors: the combination's continuous and peak q-currents of both current sets, the torques and
// speeds at them, and the standstill values.
//
// Set 1 takes the controller rules of the 10 s class, set 2 those of the 2 s class. Set 2's
// corner speed of the continuous current is taken at set 1's continuous current. The caps kNoLimit
// and 999999 never limit a real value and stand where the rules give them.
#include "selection-library/builders/high-speed/internal/ServoQXZHSRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <array>
#include <string>

namespace {

constexpr double kHsServoSpeedCap = 999999.0;
constexpr double kHsServoNmPerKwMin = 9550.0;

}  // namespace

CServoQXZHSRowBuilder::CServoQXZHSRowBuilder(CAuswahlliste& selection)
    : CHighSpeedMotorModel(selection),
      m_frame(selection, "ErzeugeZeileServoQXZHS"),
      m_closing(selection, alServoQXZHS, "ErzeugeZeileServoQXZHS") {}

void CServoQXZHSRowBuilder::ComputeValues(double zeile) {
  CAuswahlliste& s = m_selection;
  SServoQXZHSCurveArguments& c = m_q.curve;
  double pKB30 = 0.0;
  double pKB3 = 0.0;
  double pKB03 = 0.0;
  s.BerechneVersorgungsleistung(c.pDcDauer, pKB30, pKB3, pKB03, alServoQXZHS);

  // Every item the sets need, in the order a missing one is reported.
  ReadMotorModel();
  c.mMax = m_mMax;
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double peak1 = ControllerNumber(u"Ipeak1_" + pwm + u"kHz");
  const double continuous2 = ControllerNumber(u"icont2_" + pwm + u"khz");
  const double continuous1 = ControllerNumber(u"icont1_" + pwm + u"KHz");
  const double nMax = MotorNumber(u"n_max");
  const double nMaxMech = MotorNumber(u"n_max_mech");
  const double inertia = MotorNumber(u"J_rot");
  const double resistance = MotorNumber(u"R_12");

  const CBasicDouble overload = CBasicDouble(m_iqNenn) * s.m_ueberlastfaehigkeit / 100.0;
  c.mNennU = (CBasicDouble(m_mNenn) * s.m_fUmgeb / 100.0).Value();
  m_q.iqNennU = (CBasicDouble(m_iqNenn) * s.m_fUmgeb / 100.0).Value();
  m_q.iqMax = QCurrent(m_iMax);
  m_q.iqUeber = CAuswahlliste::Min3((overload * s.m_fUmgeb / 100.0).Value(), m_q.iqMax, kNoLimit);
  c.mUeberU = (CBasicDouble(TorqueAtCurrent(overload.Value())) * s.m_fUmgeb / 100.0).Value();
  c.nKnMax = CornerSpeed(m_q.iqMax);
  c.nKnNenn = CornerSpeed(m_q.iqNennU);
  const double iqNennU = m_q.iqNennU;
  const double iqContinuous2 = QCurrent(m_formulas.Icont(continuous2, s.m_fUmgebRegler));
  const std::array<double, 7> currents = {iqNennU,
                                          m_q.iqUeber,
                                          m_q.iqMax,
                                          QCurrent(peak1),
                                          QCurrent(m_formulas.Icont(continuous1, s.m_fUmgebRegler)),
                                          iqContinuous2,
                                          iqContinuous2};
  m_q.nGrenz = CAuswahlliste::Min3(nMax, nMaxMech, kHsServoSpeedCap);
  const double ratedSpeedOfOverload = (CBasicDouble(c.nKnNenn) * iqNennU / m_q.iqUeber).Value();

  for (int32_t k = 0; k < 2; ++k) {
    SServoQXZHSRowCurve& r = c.rows[k];
    SServoQXZHSSet& set = m_q.sets[k];
    const auto& a = currents;
    r.iqDauer = k == 0 ? m_formulas.Icont_rg_10z(a[0], a[1], a[2], a[3], a[4], a[5], a[6])
                       : m_formulas.Icont_rg_2z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    r.mkb = TorqueAtCurrent(r.iqDauer);
    r.m0 = CAuswahlliste::Min3(c.mNennU, r.mkb, kNoLimit);
    const double peak = k == 0 ? m_formulas.Ipeak_rg_10z(a[0], a[1], a[2], a[3], a[4], a[5], a[6])
                               : m_formulas.Ipeak_rg_2z(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    r.iqSpitze =
        ShortAcceleration()
            ? peak
            : CAuswahlliste::Min3((CBasicDouble(ToDouble(s.m_faktorMMaxQRV1500.Get())) * iqNennU).Value(),
                                  peak, kNoLimit);
    r.mmax = TorqueAtCurrent(r.iqSpitze);
    set.nMmax = CornerSpeed(r.iqSpitze);
    set.nmax = CAuswahlliste::Max2(ratedSpeedOfOverload, set.nMmax);
    // Both sets take set 1's continuous current here; only the cap differs.
    r.nKnDauer =
        CornerSpeed(CAuswahlliste::Min3(c.rows[0].iqDauer, iqNennU, k == 0 ? kNoLimit : kHsServoSpeedCap));
    const double power =
        m_formulas.P_n_Qxzh(r.mmax, set.nMmax, r.m0, r.nKnDauer, m_q.nGrenz, r.mmax, set.nmax);
    set.mnmax = CAuswahlliste::Min3((CBasicDouble(power) * kHsServoNmPerKwMin / set.nmax).Value(), r.mmax,
                                    kHsServoSpeedCap);
    // The rotor alone is accelerated, against no load torque.
    set.tacc = m_formulas.t_acc(r.mmax, set.mnmax, set.nmax, set.nMmax, inertia, 0.0);
    set.pdc = m_formulas.P_DC_serv(r.m0, set.nmax, m_mNenn, m_iqNenn, resistance);
    set.prs = m_formulas.P_RS_serv(set.mnmax, set.nmax);
  }

  CSafeArrayPtr curve = s.KennlinieServoQXZHS(zeile, c, 0);

  // The standstill values, read once the curve is there.
  const double fStill = ControllerNumber(u"f_still");
  const double standstill = ControllerNumber(u"icont20_" + pwm + u"khz");
  const double tenSeconds20 = ControllerNumber(u"Ikz2.0/10s_" + pwm + u"kHz");
  const double tenSeconds15 = ControllerNumber(u"Ikz1.5/10s_" + pwm + u"kHz");
  m_q.n0 = (CBasicDouble(fStill) * 60.0 / m_polpaarzahl).Value();
  const double iqStandstill = QCurrent(m_formulas.Icont(standstill, s.m_fUmgebRegler));
  m_q.md0 = TorqueAtCurrent(CAuswahlliste::Min3(iqStandstill, iqNennU, kNoLimit));
  const double standstillLimit = (CBasicDouble(2.0) * iqNennU).Value();
  const double tenSeconds[2] = {tenSeconds20, tenSeconds15};
  for (int32_t k = 0; k < 2; ++k)
    m_q.sets[k].mkb0 = TorqueAtCurrent(CAuswahlliste::Min3(
        iqStandstill, QCurrent(m_formulas.Icont(tenSeconds[k], s.m_fUmgebRegler)), standstillLimit));
  m_curve = std::move(curve);
}
