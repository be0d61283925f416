// ZRKMotorModel.cpp - the torque and speed of a motor of the further synchronous family at a
// current, and its controller's currents.
#include "selection-library/builders/torque-linear/internal/ZRKMotorModel.h"

#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>

namespace {

// The third value of the builders' minimum of two: it bounds nothing they compare.
constexpr double kZRKNoLimit = 9999999999.0;
// The DC-bus voltage for which the data sheet's rated speed holds.
constexpr double kZRKDataSheetVolts = 540.0;

}  // namespace

// The order of the steps matters: Torque reads the rated and maximum values, so they are set
// before the short-time torque, and Speed reads the scale, so the three corner speeds come last.
CZRKMotorModel::CZRKMotorModel(CAuswahlliste& selection) : m_selection(selection) {
  SZRKMotor& m = m_motor;
  // The ambient value is a percentage: 80 becomes the factor 0.8.
  const CBasicDouble ambient = CBasicDouble(selection.m_fUmgeb) / 100.0;
  m.M_nenn = MotorNumber(u"M_nenn");
  m.M_max = MotorNumber(u"M_max");
  m.I_nenn = MotorNumber(u"I_nenn");
  m.I_max = MotorNumber(u"I_max");
  m.MNf = (CBasicDouble(m.M_nenn) * ambient).Value();
  const double shortTimeCurrent = (CBasicDouble(MotorNumber(u"Fak_KB")) * m.I_nenn).Value();
  // The torque is taken at the underated short-time current and derated afterwards, whereas IKBf
  // derates the current itself. MKBf therefore need not equal Torque(IKBf).
  m.MKBf = (CBasicDouble(Torque(shortTimeCurrent)) * ambient).Value();
  m.INf = (CBasicDouble(m.I_nenn) * ambient).Value();
  m.IKBf = (CBasicDouble(shortTimeCurrent) * ambient).Value();
  m.n_nenn = MotorNumber(u"n_nenn");
  m_backEmf = MotorNumber(u"K_EMK_1000");
  m_polePairs = MotorNumber(u"Polpaarzahl");
  m_inductance = (CBasicDouble(MotorNumber(u"L_12")) + MotorNumber(u"Fak_add_L")).Value();
  const double referenceSpeed =
      m_formulas.N_Udc_I_ZRK(kZRKDataSheetVolts, m_backEmf, m_polePairs, m_inductance, m.I_nenn);
  // Ties the formula to the data sheet: if it gives 2500 at 540 V and rated current for a rated
  // speed of 3000, the scale is 1.2, and Speed returns 3000 at that same point.
  m_speedScale = (CBasicDouble(m.n_nenn) / referenceSpeed).Value();
  m.nINf = Speed(m.INf);
  m.nIKBf = Speed(m.IKBf);
  m.nImax = Speed(m.I_max);
}

double CZRKMotorModel::Torque(double current) const {
  const SZRKMotor& m = m_motor;
  return m_formulas.M_Iact(m.M_nenn, m.M_max, m.I_nenn, m.I_max, 1.0, current);
}

// Uses the selection's present DC-bus voltage, not the 540 V of the scale, so a later change of
// that voltage alters new results but not the corner speeds already stored.
double CZRKMotorModel::Speed(double current) const {
  return (CBasicDouble(
              m_formulas.N_Udc_I_ZRK(m_selection.m_udcAct, m_backEmf, m_polePairs, m_inductance, current)) *
          m_speedScale)
      .Value();
}

double CZRKMotorModel::MotorNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_motorDaten.Get()), key);
}

double CZRKMotorModel::ControllerNumber(std::u16string_view key) const {
  return DataItemNumber(*RequireObject(m_selection.m_reglerDaten.Get()), key);
}

double CZRKMotorModel::ControllerCurrent(std::u16string_view name, std::u16string_view suffix,
                                         bool derated) const {
  // The PWM frequency is part of the item's name: Icont2_, 8 and kHz give Icont2_8kHz. A frequency
  // without such an item fails in the lookup.
  const std::u16string key =
      std::u16string(name) + Utf8ToUtf16(std::to_string(m_selection.m_pwmFrequenz)) + std::u16string(suffix);
  const double value = ControllerNumber(key);
  const double current = derated ? m_formulas.Icont(value, m_selection.m_fUmgebRegler) : value;
  // The division applies to derated and plain currents alike: 14.14 gives about 10.
  return (CBasicDouble(current) / SquareRoot(2.0)).Value();
}

double CZRKMotorModel::Smaller(double a, double b) { return CAuswahlliste::Min3(a, b, kZRKNoLimit); }
