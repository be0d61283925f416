// FunktionenTorque.cpp - torque, power and speed formulas, voltage-dependent speeds, run-up times.
//
// All arithmetic is checked (CBasicDouble), the laws of TorqueLaws.h with their plain path for
// finite values; only f_n_knS1 turns a fault into its own error, every other formula lets the
// runtime error reach the caller unchanged.
#include "selection-library/formulas/Funktionen.h"

#include "selection-library/formulas/internal/TorqueLaws.h"
#include "selection-library/formulas/internal/VoltageSpeeds.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cmath>
#include <string>

namespace {

using FormulaTorqueDouble = CBasicDouble;

// The run-up time with the accelerating torques d1 (up to nK) and d2 (at nE).
double FormulaRunUpTime(FormulaTorqueDouble d1, FormulaTorqueDouble d2, double nE, double nK, double J) {
  // Guards the divisions by d1. A result of 0 therefore also stands for no accelerating torque at
  // all, not just for an instant run-up.
  if (d1 == FormulaTorqueDouble(0.0)) return 0.0;
  FormulaTorqueDouble dd = d1 - d2;
  FormulaTorqueDouble K = FormulaTorqueDouble(J) * 1000.0 * 3.1415 / 30.0;
  // The time with d1 constant up to nE. It remains the result when d1 exceeds d2 by at most 1,
  // which also keeps a tiny or zero dd out of the divisor below.
  FormulaTorqueDouble t = K * nE / d1;
  if (dd > FormulaTorqueDouble(1.0))
    t = ((FormulaTorqueDouble(nE) - nK) / dd * NaturalLog(FormulaTorqueDouble(2.0) - d2 / d1) +
         FormulaTorqueDouble(nE) / d1) *
        K;
  return t.Value();
}

}  // namespace

double CheckedThermalTorque(double f, double fInSquare, double M0, double c, double e, double g, double d,
                            double h, double n) {
  // fInSquare enters just this square, while the torque itself is scaled by f. CThermalTorqueLaw
  // repeats these operations on plain doubles and falls back to this function for non-finite
  // values, so a change of order or terms has to be made in both.
  FormulaTorqueDouble square = FormulaTorqueDouble(fInSquare) * fInSquare;
  // Numerator before denominator, so a fault reports the error the left-most operand raises.
  FormulaTorqueDouble numerator = FormulaTorqueDouble(c) * Power(n, e);
  FormulaTorqueDouble X = numerator / (square * g + FormulaTorqueDouble(h) * n / d);
  FormulaTorqueDouble rest = FormulaTorqueDouble(1.0) - X;
  // Beyond the speed where X exceeds 1 the root has no real value, and the torque is 0 instead of
  // an error.
  if (rest < FormulaTorqueDouble(0.0)) return 0.0;
  return (FormulaTorqueDouble(f) * M0 * SquareRoot(rest)).Value();
}

// ---- torque and power ----

double Funktionen::M_d0(double I, double k) const { return (FormulaTorqueDouble(I) * k).Value(); }

double Funktionen::M_dnx(double I, double k, double f) const {
  return (FormulaTorqueDouble(I) * (FormulaTorqueDouble(k) * f)).Value();
}

double Funktionen::M_act(double P, double n) const {
  // This constant is not quite the 9550 of P_M_n, so the two are not exact inverses: P = 10 at n =
  // 1000 gives about 95.496, which P_M_n turns into 9.9996. n = 0 raises a division error.
  return (FormulaTorqueDouble(P) * 1000.0 * 30.0 / 3.1415 / n).Value();
}

double Funktionen::P_M_n(double M, double n) const { return (FormulaTorqueDouble(M) * n / 9550.0).Value(); }

double Funktionen::P_aus_Md(double M, double n) const {
  return (FormulaTorqueDouble(M) * n / 9550.0).Value();
}

double Funktionen::P_S1th(double U, double I, double k, double R) const {
  FormulaTorqueDouble share = FormulaTorqueDouble(I) * 0.866025;
  // The loss term is subtracted before the division by 1000. With U = 100, I = 10, k = 1 and R = 1
  // the result is about (1000 - 157.5) / 1000 = 0.8425.
  return ((FormulaTorqueDouble(U) * I * k - share * share * 2.1 * R) / 1000.0).Value();
}

double Funktionen::P_S1mDer(double P, double f) const { return (FormulaTorqueDouble(P) * f).Value(); }

double Funktionen::P_RgVg(double Pmax, double P, double f) const {
  FormulaTorqueDouble derated = FormulaTorqueDouble(P) * f;
  return derated <= FormulaTorqueDouble(Pmax) ? derated.Value() : Pmax;
}

double Funktionen::n_drtg(double a, double n) const {
  FormulaTorqueDouble factor(a);
  // With a = 2 the result is 0.75·n and with a = 1 it is 0. Factors between 0 and 1 give a
  // negative speed, and a = 0 raises an error.
  return ((FormulaTorqueDouble(1.0) - FormulaTorqueDouble(1.0) / (factor * factor)) * n).Value();
}

double Funktionen::n_knS1(double P, double M) const {
  // Zero torque yields this fixed speed instead of a division error. It is no upper limit, as a
  // small M can give more.
  if (M == 0.0) return 9999.0;
  return (FormulaTorqueDouble(P) * 9550.0 / M).Value();
}

double Funktionen::f_n_knS1(double a, double b, double c) const {
  try {
    // Equals a·Sqr((b - c) / b), capped at 1 below. A c above b makes the second root fail and
    // leads to the handler.
    FormulaTorqueDouble f = FormulaTorqueDouble(a) / SquareRoot(b) * SquareRoot(FormulaTorqueDouble(b) - c);
    return f < FormulaTorqueDouble(1.0) ? f.Value() : 1.0;
  } catch (const CBasicError&) {
    // Replaces the runtime error by the formula's own number and a text with the three inputs. The
    // call must not return, because no value follows it.
    RaiseError(kFormulaErrorFnKnS1, "Berechnung von f_n_knS1",
               "Fehler in Formel: f_n_knS1_zw = " + ToText(a) + " / Sqr(" + ToText(b) + ") * Sqr(" +
                   ToText(b) + " - " + ToText(c) + ")");
  }
}

double Funktionen::P_grenz(double U, double a, double b, double c) const {
  FormulaTorqueDouble voltage(U);
  return (voltage * voltage * 12000.0 / (FormulaTorqueDouble(a) * 5.1 * b * 1000.0 * c)).Value();
}

double Funktionen::N_gr(double U, double a, double b, double c) const { return P_grenz(U, a, b, c); }

double Funktionen::M_Iact(double M0, double Mmax, double I0, double Imax, double k, double I) const {
  // The slope comes first, so Imax = k·I0 fails even where the later steps would decide.
  FormulaTorqueDouble s = (FormulaTorqueDouble(Mmax) - FormulaTorqueDouble(k) * M0) /
                          (FormulaTorqueDouble(Imax) - FormulaTorqueDouble(k) * I0);
  // The line through (k·I0, k·M0) and (Imax, Mmax). With M0 = 10, I0 = 5, k = 2, Mmax = 30 and
  // Imax = 20 the slope is 1, and I = 15 gives 25.
  FormulaTorqueDouble r = FormulaTorqueDouble(Mmax) - (FormulaTorqueDouble(Imax) - I) * s;
  // Below k·I0 the torque is proportional to the current. Both parts give k·M0 at k·I0, so the
  // curve has no jump there.
  if (FormulaTorqueDouble(k) * I0 > FormulaTorqueDouble(I)) r = FormulaTorqueDouble(M0) / I0 * I;
  if (I > Imax) r = 0.0;
  return r.Value();
}

double Funktionen::f_derat(double a, double b, double g, double x) const {
  FormulaTorqueDouble v(0.0);
  // The test x < b keeps the second root from a negative radicand. From b on, v stays 0 and the
  // lower limit g decides. With a = 1, b = 4 and x = 3, v is 0.5.
  if (x < b) v = FormulaTorqueDouble(a) / SquareRoot(b) * SquareRoot(FormulaTorqueDouble(b) - x);
  if (v > FormulaTorqueDouble(1.0)) return 1.0;
  if (v >= FormulaTorqueDouble(g)) return v.Value();
  return g;
}

double Funktionen::P_uber_n(double n, double nG, double P, double nK, double f, double k, double I) const {
  // The tests run from the highest range down, so nK should not exceed nG. Above nG the power
  // falls with 1 / n: P = 10 and nG = 3000 give 5 at n = 6000.
  if (n > nG) return (FormulaTorqueDouble(P) * nG / n).Value();
  if (n > nK) return P;
  // The factor f acts in this lowest range alone; the ranges above use P as it is.
  return (FormulaTorqueDouble(k) * I * 3.1415 / 30.0 / 1000.0 * n * f).Value();
}

// ---- thermal and field-weakening torque over speed ----

double Funktionen::m_ueber_n(double f, double M0, double c, double e, double g, double d, double h,
                             double n) const {
  return CThermalTorqueLaw(f, f, M0, c, e, g, d, h).At(n);
}

double Funktionen::m_ueber_n_getr(double f, double r, double M0, double c, double e, double g, double d,
                                  double h, double n) const {
  // The factor r reduces f just inside the squared term, not in front of the root. The product is
  // checked, so its overflow is raised before the law is built.
  return CThermalTorqueLaw(f, (FormulaTorqueDouble(f) * r).Value(), M0, c, e, g, d, h).At(n);
}

double Funktionen::Mmax_Fw(double m0, double m1, double m2, double e, double nS, double n) const {
  // Below nS this difference is negative and has no real power for a fractional e, so the formula
  // is meant for n from nS upwards.
  FormulaTorqueDouble above = FormulaTorqueDouble(n) - nS;
  return (FormulaTorqueDouble(m0) + FormulaTorqueDouble(m1) * above +
          FormulaTorqueDouble(m2) * Power(above, e))
      .Value();
}

// ---- power law through two points ----

double Funktionen::Exp_b(double y1, double x1, double y2, double x2) const {
  // The slope b of y = a·x^b on logarithmic scales. All four values must be positive and x1 must
  // differ from x2. The (x, y) points (2, 8) and (4, 64) give b = 3, and Faktor_a then gives a = 8
  // / 2³ = 1.
  FormulaTorqueDouble numerator = NaturalLog(y1) - NaturalLog(y2);
  return (numerator / (NaturalLog(x1) - NaturalLog(x2))).Value();
}

double Funktionen::Faktor_a(double y, double x, double b) const {
  return (FormulaTorqueDouble(y) / Power(x, b)).Value();
}

double Funktionen::Nmd0_2(double a, double b, double y, double dy) const {
  // Solves y + dy = a·x^b for x. With a = 1, b = 3, y = 60 and dy = 4 the result is 4.
  return Exponential(NaturalLog((FormulaTorqueDouble(y) + dy) / a) / b).Value();
}

// ---- speeds at the actual DC-bus voltage ----

double Funktionen::Mmax_n(double Mmax, double U, double n, double na1, double nb1, double U1, double na2,
                          double nb2, double U2) const {
  return CMaxTorqueLine(Mmax, U, na1, nb1, U1, na2, nb2, U2).At(n);
}

double Funktionen::nUDCact_Mmax1(double Mmax, double U, double M, double na1, double nb1, double U1,
                                 double na2, double nb2, double U2) const {
  // Worked out before the range test, so a fault of the voltage rule is raised even for a torque
  // that would give 0.
  CVoltageSpeeds speeds = SpeedsAtVoltage(U, na1, nb1, U1, na2, nb2, U2);
  if (M > Mmax || M < 0.0) return 0.0;
  // Inverts the falling line of CMaxTorqueLine: M = Mmax gives the first speed, M = 0 the second.
  return (FormulaTorqueDouble(M) / Mmax * (speeds.first - speeds.second) + speeds.second).Value();
}

double Funktionen::n_servmax(double Mmax, double U, double M, double na1, double nb1, double U1, double na2,
                             double nb2, double U2) const {
  // Uses the linear rule directly, so the speeds run on along the line below U1 and above U2
  // instead of following the limits of SpeedsAtVoltage.
  CVoltageSpeeds speeds = InterpolateVoltageSpeeds(U, na1, nb1, U1, na2, nb2, U2);
  FormulaTorqueDouble r = FormulaTorqueDouble(M) / Mmax * (speeds.first - speeds.second) +
                          FormulaTorqueDouble(0.9) * speeds.second;
  // Rounds down to a full hundred: 2990 becomes 2900.
  return (FormulaTorqueDouble(std::floor((r / 100.0).Value())) * 100.0).Value();
}

// ---- acceleration and deceleration times ----

double Funktionen::t_acc(double M1, double M2, double nE, double nK, double J, double ML) const {
  // The load works against the motor here, so it is taken off both torques. M1 = ML leaves nothing
  // to accelerate with and returns 0.
  return FormulaRunUpTime(FormulaTorqueDouble(M1) - ML, FormulaTorqueDouble(M2) - ML, nE, nK, J);
}

double Funktionen::t_dec(double M1, double M2, double nE, double nK, double J, double ML) const {
  // When slowing down the load helps, so it is added and a larger ML shortens the stop.
  return FormulaRunUpTime(FormulaTorqueDouble(M1) + ML, FormulaTorqueDouble(M2) + ML, nE, nK, J);
}
