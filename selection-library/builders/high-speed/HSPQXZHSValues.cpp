// HSPQXZHSValues.cpp - the motor model of the main-spindle row builder of the high-speed
// spindle motors: the derated motor and controller currents, the torques and corner speeds at
// them, and the speeds that 80 % of the supply's powers allow.
//
// A torque "fits" a power at a corner speed when M x n / 9550 stays strictly below 80 % of the
// power; equality takes the speed where the torque draws those 80 %. The caps (kNoLimit, 9999999
// and 999999999) differ between the quantities and are kept as the rules give them.
#include "selection-library/builders/high-speed/internal/HSPQXZHSRowBuilder.h"

#include "selection-library/builders/internal/NoLimit.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

namespace {

constexpr double kHighSpeedCap = 9999999.0;
constexpr double kHighSpeedCapLarge = 999999999.0;
constexpr double kHighSpeedNmPerKwMin = 9550.0;
// The share of a supply power a drive may draw.
constexpr double kHighSpeedPowerShare = 0.8;

using HighSpeedDouble = CBasicDouble;

bool HighSpeedFits(double torque, double speed, double power) {
  return (HighSpeedDouble(torque) * speed / kHighSpeedNmPerKwMin).Value() <
         (HighSpeedDouble(kHighSpeedPowerShare) * power).Value();
}
double HighSpeedCut(double torque, double power) {
  return (HighSpeedDouble(kHighSpeedPowerShare) * power * kHighSpeedNmPerKwMin / torque).Value();
}
// 9550 / M x (5 x 3.2 x M x n / 9550 - 12 x P): where the torque's power line falls to the
// power.
double HighSpeedFallingSpeed(double torque, double speed, double power) {
  const HighSpeedDouble m(torque);
  const HighSpeedDouble falling =
      HighSpeedDouble(kHighSpeedNmPerKwMin) / m *
      (HighSpeedDouble(5.0) * 3.2 * m * speed / kHighSpeedNmPerKwMin - HighSpeedDouble(12.0) * power);
  return falling.Value();
}

}  // namespace

CHSPQXZHSRowBuilder::CHSPQXZHSRowBuilder(CAuswahlliste& selection)
    : CHighSpeedMotorModel(selection), m_closing(selection, alHSPQXZHS, "ErzeugeZeileHSPQXZHS") {}

double CHSPQXZHSRowBuilder::SpeedWithinPower(double torque, double cornerSpeed, double power) const {
  return HighSpeedFits(torque, cornerSpeed, power) ? cornerSpeed : HighSpeedCut(torque, power);
}

double CHSPQXZHSRowBuilder::SpeedOfMaximumPower(double torque, double cornerSpeed, double limitSpeed,
                                                double power) const {
  if (HighSpeedFits(torque, cornerSpeed, power)) return limitSpeed;
  // Where the rated point still fits, the motor's own power-limit line meets the 80 %.
  if (HighSpeedFits(m_q.mNennU, m_q.nKnNenn, power))
    return m_formulas.n_Pkb_Fb_Qxzh(m_q.mMaxItem, m_q.nKnMax, m_q.mNennU, m_q.nKnNenn,
                                    (HighSpeedDouble(kHighSpeedPowerShare) * power).Value());
  return CAuswahlliste::Min3(HighSpeedFallingSpeed(m_q.mNennU, m_q.nKnNenn, power), m_q.nGrenz,
                             kHighSpeedCapLarge);
}

void CHSPQXZHSRowBuilder::ComputeValues() {
  CAuswahlliste& s = m_selection;
  double pKB03 = 0.0;
  s.BerechneVersorgungsleistung(m_q.pDcDauer, m_q.pKB30, m_q.pKB3, pKB03, alHSPQXZHS);

  // The motor.
  ReadMotorModel();
  m_q.mMaxItem = m_mMax;
  m_q.nMaxItem = MotorNumber(u"n_max");
  const double nMaxMech = MotorNumber(u"n_max_mech");

  const HighSpeedDouble ambient = HighSpeedDouble(s.m_fUmgeb) / 100.0;
  const HighSpeedDouble overload = HighSpeedDouble(m_iqNenn) * s.m_ueberlastfaehigkeit / 100.0;
  m_q.mNennU = (HighSpeedDouble(m_mNenn) * ambient).Value();
  m_q.mUeberU = (HighSpeedDouble(TorqueAtCurrent(overload.Value())) * ambient).Value();
  m_q.iqNennU = (HighSpeedDouble(m_iqNenn) * ambient).Value();
  m_q.iqMax = QCurrent(m_iMax);
  m_q.iqUeber = CAuswahlliste::Min3((overload * ambient).Value(), m_q.iqMax, kNoLimit);
  m_q.nKnMax = CornerSpeed(m_q.iqMax);
  m_q.nKnNenn = CornerSpeed(m_q.iqNennU);

  // The controller at the PWM frequency; its peak current enters as stored.
  const std::u16string pwm = Utf8ToUtf16(std::to_string(s.m_pwmFrequenz));
  const double iPeak1 = ControllerNumber(u"Ipeak1_" + pwm + u"kHz");
  const double iCont2U = m_formulas.Icont(ControllerNumber(u"icont2_" + pwm + u"khz"), s.m_fUmgebRegler);
  const double iKb44U = m_formulas.Icont(ControllerNumber(u"ikb44%_" + pwm + u"khz"), s.m_fUmgebRegler);
  const double iqIpeak1 = QCurrent(iPeak1);
  const double iqIcont2 = QCurrent(iCont2U);
  const double iqIkb44 = QCurrent(iKb44U);
  m_q.iqKb = CAuswahlliste::Min3((HighSpeedDouble(m_iqNenn) * s.m_faktorPKB).Value(), iqIkb44, kHighSpeedCap);

  // The torques and the speed limit.
  m_q.md = CAuswahlliste::Min3(m_q.mNennU, TorqueAtCurrent(iqIcont2), kHighSpeedCap);
  m_q.mkb = CAuswahlliste::Min3(TorqueAtCurrent(m_q.iqKb), m_q.mUeberU, kHighSpeedCap);
  m_q.iqSpitze = CAuswahlliste::Min3(m_q.iqMax, iqIpeak1, kHighSpeedCap);
  m_q.nGrenz = CAuswahlliste::Min3(m_q.nMaxItem, nMaxMech, kHighSpeedCap);
  m_q.mmax = TorqueAtCurrent(m_q.iqSpitze);

  // Above the rated point a torque's corner speed is at least that of the rated power's line.
  auto ratedLine = [&](double torque) {
    const HighSpeedDouble rated(m_q.mNennU);
    return (HighSpeedDouble(3.2) / 3.0 * rated * m_q.nKnNenn / (rated / 15.0 + torque)).Value();
  };
  m_q.nKnSpitze = CAuswahlliste::Max2(CornerSpeed(m_q.iqSpitze), ratedLine(m_q.mmax));
  m_q.nMmax = SpeedWithinPower(m_q.mmax, m_q.nKnSpitze, m_q.pKB3);

  m_q.nKnDauer = CornerSpeed(CAuswahlliste::Min3(iqIcont2, m_q.iqNennU, kHighSpeedCap));
  m_q.nNenn = SpeedWithinPower(m_q.md, m_q.nKnDauer, m_q.pDcDauer);
  m_q.nmxPd = HighSpeedFits(m_q.md, m_q.nKnDauer, m_q.pDcDauer)
                  ? m_q.nNenn
                  : CAuswahlliste::Min3(HighSpeedFallingSpeed(m_q.md, m_q.nKnDauer, m_q.pDcDauer), m_q.nGrenz,
                                        kHighSpeedCap);

  m_q.nKnKb = CAuswahlliste::Max2(CornerSpeed(CAuswahlliste::Min3(m_q.iqKb, m_q.iqUeber, kHighSpeedCap)),
                                  ratedLine(m_q.mkb));
  m_q.nPkb = SpeedWithinPower(m_q.mkb, m_q.nKnKb, m_q.pKB30);
  m_q.nmxPkb = SpeedOfMaximumPower(m_q.mkb, m_q.nKnKb, m_q.nPkb, m_q.pKB30);

  m_q.nmxPmx = SpeedOfMaximumPower(m_q.mmax, m_q.nKnSpitze, m_q.nMmax, m_q.pKB3);
  m_q.pdc = (HighSpeedDouble(1.25) * m_q.md * m_q.nNenn / kHighSpeedNmPerKwMin).Value();
  // At the motor's own maximum speed, not at the smaller speed limit the row shows.
  const double nMax = m_q.nMaxItem;
  m_q.pmxNmax = CAuswahlliste::Min3(
      (HighSpeedDouble(nMax) * m_q.mmax / kHighSpeedNmPerKwMin).Value(),
      m_formulas.P_n_Qxzh(m_q.mMaxItem, m_q.nKnMax, m_q.mNennU, m_q.nKnNenn, nMax, m_q.mmax, nMax),
      (HighSpeedDouble(m_q.pKB3) / 1.25).Value());
}

SHSPQXZHSCurveArguments CHSPQXZHSRowBuilder::CurveArguments() const {
  return {m_q.mmax, m_q.mMaxItem, m_q.nKnMax, m_q.mNennU, m_q.nKnNenn,  m_q.nGrenz,
          m_q.pKB3, m_q.mkb,      m_q.pKB30,  m_q.md,     m_q.nKnDauer, m_q.pDcDauer};
}
