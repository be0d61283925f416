// ZRKMotorModel.h - the motor model the row builders of the further synchronous family (ZRK)
// share: the torque and the reachable speed at a current, and the controller's currents.
//
// The torque at a current lies on the motor's two-segment torque-current line (proportional up
// to the rated point, straight from there to the maximum point, always with the factor 1 and the
// motor's stored values). The speed at a current is the voltage-limit speed at the actual DC-bus
// voltage, scaled so that the rated speed belongs to a DC bus of 540 V at rated current. One
// model lives for one builder call and reads the loaded data as it is made; a missing item, a
// text that is no number or a floating-point fault raises.
#pragma once

#include "selection-library/formulas/Funktionen.h"

#include <string_view>

class CAuswahlliste;

// The motor's values as the builders use them; f is fUmgeb / 100.
struct SZRKMotor {
  double M_nenn = 0.0;
  double M_max = 0.0;
  double I_nenn = 0.0;
  double I_max = 0.0;
  double n_nenn = 0.0;
  // Rated torque and current with the ambient derating, the short-time current (Fak_KB times
  // the rated one) derated and its torque.
  double MNf = 0.0;
  double INf = 0.0;
  double IKBf = 0.0;
  double MKBf = 0.0;
  // The speeds of the raw curves: at the derated rated and short-time currents and at the
  // maximum current.
  double nINf = 0.0;
  double nIKBf = 0.0;
  double nImax = 0.0;
};

class CZRKMotorModel {
public:
  // Reads "M_nenn", "M_max", "I_nenn", "I_max", "Fak_KB", "n_nenn", "K_EMK_1000", "Polpaarzahl",
  // "L_12" and "Fak_add_L" in this order, so the first missing one is the error a caller sees,
  // and works out the speeds of the raw curves.
  explicit CZRKMotorModel(CAuswahlliste& selection);

  const SZRKMotor& Motor() const { return m_motor; }
  // The torque at the current on the torque-current line.
  double Torque(double current) const;
  // The voltage-limit speed at the current on the actual DC bus, scaled to the rated speed.
  double Speed(double current) const;
  // A motor item as a number.
  double MotorNumber(std::u16string_view key) const;
  // A controller current: the item name & PWMFrequenz & suffix, derated with fUmgeb_Regler
  // when derated, over the square root of 2.
  double ControllerCurrent(std::u16string_view name, std::u16string_view suffix, bool derated) const;
  // A controller item as a number.
  double ControllerNumber(std::u16string_view key) const;

  // The smaller of two values, the first on equal ones.
  static double Smaller(double a, double b);

  const Funktionen& Formulas() const { return m_formulas; }

private:
  CAuswahlliste& m_selection;
  Funktionen m_formulas;
  SZRKMotor m_motor;
  double m_backEmf = 0.0;
  double m_polePairs = 0.0;
  double m_inductance = 0.0;
  double m_speedScale = 0.0;
};
