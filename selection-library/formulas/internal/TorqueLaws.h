// TorqueLaws.h - the torque-over-speed laws of Mmax_n and m_ueber_n with their per-curve parts
// worked out once, for sweeps that evaluate one law at many speeds.
//
// A law keeps what does not depend on the speed and evaluates each point on plain doubles. A
// checked operation only raises where its plain result is not finite (a division by zero or 0/0
// gives an infinity or NaN too), so a point whose every intermediate value is finite has exactly
// the checked result; any other point is evaluated again on the checked arithmetic, which raises
// the error the formula raises. Both ways compute the same operations in the same order.
#pragma once

#include "selection-library/formulas/internal/VoltageSpeeds.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <array>
#include <cmath>

// m_ueber_n on the checked arithmetic: f x M0 x Sqr(1 - c n^e / (fIn² g + h n / d)), 0 where the
// root has no value.
double CheckedThermalTorque(double f, double fIn, double M0, double c, double e, double g, double d, double h,
                            double n);

// Mmax_n at one DC-bus voltage: Mmax up to the corner speed, falling on a line to 0 at the end
// speed, 0 beyond. Building it raises what the voltage rule raises.
class CMaxTorqueLine {
public:
  CMaxTorqueLine(double Mmax, double U, double na1, double nb1, double U1, double na2, double nb2, double U2)
      : m_mmax(Mmax), m_speeds(SpeedsAtVoltage(U, na1, nb1, U1, na2, nb2, U2)) {
    const double span = m_speeds.first.Value() - m_speeds.second.Value();
    m_slope = Mmax / span;
    m_plainSlope = std::isfinite(Mmax) && std::isfinite(span) && std::isfinite(m_slope);
  }

  double At(double n) const {
    // A speed that is no finite number is the overflow its conversion raises.
    if (!std::isfinite(n)) RaiseRuntimeError(kErrorOverflow);
    if (n <= m_speeds.first.Value()) return m_mmax;
    if (n <= m_speeds.second.Value()) {
      const double above = n - m_speeds.second.Value();
      const double torque = m_slope * above;
      if (m_plainSlope && std::isfinite(above) && std::isfinite(torque)) return torque;
      return (CBasicDouble(m_mmax) / (m_speeds.first - m_speeds.second) * (CBasicDouble(n) - m_speeds.second))
          .Value();
    }
    return 0.0;
  }

private:
  double m_mmax;
  CVoltageSpeeds m_speeds;
  double m_slope = 0.0;
  bool m_plainSlope = false;
};

// m_ueber_n (fIn = f) and m_ueber_n_getr (fIn = f x r) for one set of motor figures.
class CThermalTorqueLaw {
public:
  CThermalTorqueLaw(double f, double fIn, double M0, double c, double e, double g, double d, double h)
      : m_f(f), m_fIn(fIn), m_M0(M0), m_c(c), m_e(e), m_g(g), m_d(d), m_h(h) {
    const double square = fIn * fIn;
    m_squareG = square * g;
    m_fM0 = f * M0;
    m_plain = std::isfinite(f) && std::isfinite(fIn) && std::isfinite(M0) && std::isfinite(c) &&
              std::isfinite(e) && std::isfinite(g) && std::isfinite(d) && std::isfinite(h) &&
              std::isfinite(square) && std::isfinite(m_squareG) && std::isfinite(m_fM0);
  }

  double Exponent() const { return m_e; }
  // The figures the law was made of, in the constructor's order: with the speed they fix every
  // torque of the law.
  std::array<double, 8> Figures() const { return {m_f, m_fIn, m_M0, m_c, m_e, m_g, m_d, m_h}; }
  double At(double n) const { return AtPower(n, std::pow(n, m_e)); }
  // The torque at n where power is n^Exponent() (std::pow), computed once for several laws.
  double AtPower(double n, double power) const {
    const double numerator = m_c * power;
    const double load = m_h * n;
    const double share = load / m_d;
    const double denominator = m_squareG + share;
    const double x = numerator / denominator;
    const double rest = 1.0 - x;
    // A product or a sum with a finite result has finite operands, and so has a quotient by a
    // finite divisor. With every figure finite (m_plain), three tests therefore cover every
    // intermediate value: the numerator stands for the power, the denominator for the share, the
    // load and n, the rest for x.
    const bool finite = std::isfinite(numerator) && std::isfinite(denominator) && std::isfinite(rest);
    if (!m_plain || !finite) return CheckedThermalTorque(m_f, m_fIn, m_M0, m_c, m_e, m_g, m_d, m_h, n);
    if (rest < 0.0) return 0.0;
    const double torque = m_fM0 * std::sqrt(rest);
    if (!std::isfinite(torque)) return CheckedThermalTorque(m_f, m_fIn, m_M0, m_c, m_e, m_g, m_d, m_h, n);
    return torque;
  }

private:
  double m_f, m_fIn, m_M0, m_c, m_e, m_g, m_d, m_h;
  double m_squareG = 0.0;
  double m_fM0 = 0.0;
  bool m_plain = false;
};
