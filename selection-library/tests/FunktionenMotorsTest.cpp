// FunktionenMotorsTest.cpp - tests of the torque-motor, kit-motor, spindle and linear-motor formulas.
#include "selection-library/formulas/Funktionen.h"

#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Checks motor formulas of Funktionen against values worked out beforehand, and checks the error
// they raise when a divisor becomes zero. A test first hands a list of named lambdas to the case
// checker, which runs them on one Funktionen object and compares the results within a tolerance.
// It then makes a second object and calls formulas with degenerate arguments through the error
// helper, which turns a raised CBasicError into its number. The cases share no data, so rows can
// be added or reordered freely.
int32_t FormulaMotorsErrorOf(const std::function<void()>& formula) {
  try {
    // Another exception type is not caught here and leaves the helper. A formula that returns
    // normally gives 0, so an expected error that is not raised shows up as 0 in the failed
    // comparison.
    formula();
  } catch (const CBasicError& error) {
    return error.Number();
  }
  return 0;
}

// One row of a case table. The lambda takes a const Funktionen, so a row can call const formulas
// only, and its arguments stay beside the expected value.
struct CMotorFormulaCase {
  const char* name;
  std::function<double(const Funktionen&)> formula;
  double expected;
};

// Runs the rows in order on one Funktionen object. A mismatch does not stop the loop, so one run
// reports all rows that differ.
void CheckMotorFormulaCases(std::initializer_list<CMotorFormulaCase> cases) {
  Funktionen formulas;
  for (const CMotorFormulaCase& item : cases) {
    SCOPED_TRACE(item.name);
    // The tolerance is absolute near zero and relative for large values: 1e-9 for an expected 0,
    // about 2.5e-7 for 250 and about 4e-6 for 4051.
    EXPECT_NEAR(item.formula(formulas), item.expected, 1e-9 * (1.0 + std::abs(item.expected)));
  }
}

}  // namespace

// Torque motor: 100 N·m rated, 250 N·m maximum; over speed maximum at 100, rated at 1000,
// zero torque at 2000 min^-1, capped at 200 N·m.
TEST(FunktionenMotorsTest, TorqueMotorCurves) {
  // The current curve is linear up to the rated point, 100·5/10 = 50, then logarithmic: 100 +
  // 150·ln(20/10)/ln(40/10) = 175. The speed curve falls in a line from the rated speed to zero
  // torque, so 1500 min^-1 gives 100·(2000 - 1500)/1000 = 50. n_M_qrv reads the same curve
  // backwards, and a torque of 50 leads to 1500 again.
  CheckMotorFormulaCases({
      {"M_I_qrv linear", [](const Funktionen& f) { return f.M_I_qrv(100, 250, 10, 40, 10, 5); }, 50},
      {"M_I_qrv at IN", [](const Funktionen& f) { return f.M_I_qrv(100, 250, 10, 40, 10, 10); }, 100},
      {"M_I_qrv logarithmic", [](const Funktionen& f) { return f.M_I_qrv(100, 250, 10, 40, 10, 20); }, 175},
      {"M_I_qrv at IX", [](const Funktionen& f) { return f.M_I_qrv(100, 250, 10, 40, 10, 40); }, 250},
      {"M_I_qrv above IX", [](const Funktionen& f) { return f.M_I_qrv(100, 250, 10, 40, 10, 50); }, 250},
      {"M_n_qrv at nN", [](const Funktionen& f) { return f.M_n_qrv(100, 250, 100, 1000, 2000, 200, 1000); },
       100},
      {"M_n_qrv capped", [](const Funktionen& f) { return f.M_n_qrv(100, 250, 100, 1000, 2000, 200, 100); },
       200},
      {"M_n_qrv uncapped", [](const Funktionen& f) { return f.M_n_qrv(100, 250, 100, 1000, 2000, 300, 100); },
       250},
      {"M_n_qrv falling", [](const Funktionen& f) { return f.M_n_qrv(100, 250, 100, 1000, 2000, 200, 1500); },
       50},
      {"M_n_qrv at nE", [](const Funktionen& f) { return f.M_n_qrv(100, 250, 100, 1000, 2000, 200, 2000); },
       0},
      {"M_n_qrv above nE",
       [](const Funktionen& f) { return f.M_n_qrv(100, 250, 100, 1000, 2000, 200, 2500); }, 0},
      {"n_M_qrv M = MN", [](const Funktionen& f) { return f.n_M_qrv(100, 250, 100, 1000, 2000, 100); }, 1000},
      {"n_M_qrv M = 0", [](const Funktionen& f) { return f.n_M_qrv(100, 250, 100, 1000, 2000, 0); }, 2000},
      {"n_M_qrv half", [](const Funktionen& f) { return f.n_M_qrv(100, 250, 100, 1000, 2000, 50); }, 1500},
      {"n_M_qrv M = MX", [](const Funktionen& f) { return f.n_M_qrv(100, 250, 100, 1000, 2000, 250); }, 100},
  });
  // The calls below take arguments from the rows above and change them until a divisor vanishes.
  Funktionen f;
  // Each call raises before it gives a value.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.M_I_qrv(100, 250, 0, 40, 10, 20); }), kErrorDivisionByZero);
  // The maximum and the rated torque both lie at 1000 min^-1, so the logarithm of the speed ratio
  // is ln(1) = 0. The speed 1500 belongs to the falling line, yet the call still raises.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.M_n_qrv(100, 250, 1000, 1000, 2000, 200, 1500); }),
            kErrorDivisionByZero);
  // The logarithmic step runs at every speed: n = 0 fails even above nE's branch choice.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.M_n_qrv(100, 250, 100, 1000, 2000, 200, 0); }),
            kErrorDivisionByZero);
  // Maximum and rated torque are both 100, so the range between them has no width. The torque 150
  // lies above the rated one and therefore needs that range.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.n_M_qrv(100, 100, 100, 1000, 2000, 150); }),
            kErrorDivisionByZero);
  // The rated torque is 0 and -1 lies below it, so the call lands on the linear part, which is
  // scaled by the rated torque.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.n_M_qrv(0, 250, 100, 1000, 2000, -1); }),
            kErrorDivisionByZero);
}

// Kit motor with c = 0.75: Sqr(c² + 1) = 1.25, so Ix = 0.6·IX = 30 A for IX = 50 A.
TEST(FunktionenMotorsTest, KitMotorAndSpindleFormulas) {
  // Iq_Iges_qxzh yields I·c/Sqr(c² + 1), so c = 1 turns 10 A into 7.07 A. For M_I_qxz the line
  // runs from 100 N·m at 10 A to 250 N·m at 30 A, hence 175 at 20 A. P_n_Qxzh takes the smaller of
  // curve and torque limit: 9.55·2000/9550 = 2 kW. Its last two rows fix the speed cutoff: power
  // remains at nE + 1 and is 0 at nE + 2.
  CheckMotorFormulaCases({
      {"Iq_Iges_qxzh", [](const Funktionen& f) { return f.Iq_Iges_qxzh(1, 10); }, 7.0710678118654755},
      {"Iq_Iges_qxzh c = 0", [](const Funktionen& f) { return f.Iq_Iges_qxzh(0, 10); }, 0},
      {"M_I_qxz linear", [](const Funktionen& f) { return f.M_I_qxz(100, 250, 0.75, 10, 50, 5); }, 50},
      {"M_I_qxz at IN", [](const Funktionen& f) { return f.M_I_qxz(100, 250, 0.75, 10, 50, 10); }, 100},
      {"M_I_qxz line", [](const Funktionen& f) { return f.M_I_qxz(100, 250, 0.75, 10, 50, 20); }, 175},
      {"M_I_qxz at Ix", [](const Funktionen& f) { return f.M_I_qxz(100, 250, 0.75, 10, 50, 30); }, 250},
      {"M_I_qxz line to IX", [](const Funktionen& f) { return f.M_I_qxz(100, 250, 0.75, 10, 50, 50); }, 400},
      {"M_I_qxz above IX", [](const Funktionen& f) { return f.M_I_qxz(100, 250, 0.75, 10, 50, 60); }, 250},
      // PA = 10 kW, PB = 4 kW: 2000 + 2.98·1000/5.96.
      {"n_Pkb_Fb_Qxzh at PB", [](const Funktionen& f) { return f.n_Pkb_Fb_Qxzh(95.5, 1000, 19.1, 2000, 4); },
       2000},
      {"n_Pkb_Fb_Qxzh", [](const Funktionen& f) { return f.n_Pkb_Fb_Qxzh(95.5, 1000, 19.1, 2000, 1.02); },
       2500},
      {"N_kn_qxzh without inductance",
       [](const Funktionen& f) { return f.N_kn_qxzh(1, 30, 10, 0, 0, 1, 600, 12); }, 4051.413948738814},
      {"N_kn_qxzh", [](const Funktionen& f) { return f.N_kn_qxzh(3, 30, 10, 5, 8, 2, 600, 12); },
       2081.4645483258428},
      // PA = 10 kW at 1000, PB = 5 kW at 5000 min^-1.
      {"P_n_Qxzh torque limit",
       [](const Funktionen& f) { return f.P_n_Qxzh(95.5, 1000, 9.55, 5000, 20000, 9.55, 2000); }, 2},
      {"P_n_Qxzh at nB",
       [](const Funktionen& f) { return f.P_n_Qxzh(95.5, 1000, 9.55, 5000, 20000, 19.1, 5000); }, 5},
      {"P_n_Qxzh at 2·nB",
       [](const Funktionen& f) { return f.P_n_Qxzh(95.5, 1000, 9.55, 5000, 20000, 19.1, 10000); }, 14.0 / 3},
      {"P_n_Qxzh at nE + 1",
       [](const Funktionen& f) { return f.P_n_Qxzh(95.5, 1000, 9.55, 5000, 9999, 19.1, 10000); }, 14.0 / 3},
      {"P_n_Qxzh at nE + 2",
       [](const Funktionen& f) { return f.P_n_Qxzh(95.5, 1000, 9.55, 5000, 9998, 19.1, 10000); }, 0},
  });
  // A fresh object serves the error calls, since the one used for the rows lives inside the
  // checker.
  Funktionen f;
  // Each call raises before it gives a value.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.M_I_qxz(100, 250, 0.75, 0, 50, 0); }), kErrorDivisionByZero);
  // The rated current 30 equals Ix = 0.6·50, so the line between them has no width. The current 40
  // lies beyond both and needs its slope.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.M_I_qxz(100, 250, 0.75, 30, 50, 40); }), kErrorDivisionByZero);
  // This call and the next two start from the row without inductance and set the sixth, first and
  // third argument to 0 in turn. The fourth and fifth are 0 in that row as well and raise nothing.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.N_kn_qxzh(1, 30, 10, 0, 0, 0, 600, 12); }),
            kErrorDivisionByZero);
  // Here c is 0. Iq_Iges_qxzh accepts that value and returns 0, while this formula divides by a
  // term that vanishes with it.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.N_kn_qxzh(0, 30, 10, 0, 0, 1, 600, 12); }),
            kErrorDivisionByZero);
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.N_kn_qxzh(1, 30, 0, 0, 0, 1, 600, 12); }),
            kErrorDivisionByZero);
  // A torque of 1 at 500 min^-1 allows only about 0.05 kW, but that small limit does not spare the
  // call the division.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.P_n_Qxzh(95.5, 1000, 9.55, 990, 20000, 1, 500); }),
            kErrorDivisionByZero);
}

// Linear motor velocities: 100 / 200 m/min at Fmax / Fn at 400 V, 200 / 300 at 600 V; at 500 V
// 150 / 250, at 200 V 50 / 100, from 600 V on 200 / 300. Fmax = 1000 N, Fn = 500 N.
TEST(FunktionenMotorsTest, LinearMotorVelocities) {
  // The two-point rules interpolate and clamp: v_F_act at 7 gives 8 - 3·(7 - 4)/6 = 6.5.
  // vUDCact_Fmax interpolates over voltage and over force, so 750 N at 500 V lies midway between
  // 250 and 150, giving 200. Below U1 the velocities shrink with the voltage: 200 V halves 150 to
  // 75. Above U2 they are held. The back-EMF row is 1000·540/(Sqr(2)·100).
  CheckMotorFormulaCases({
      {"v_F_act", [](const Funktionen& f) { return f.v_F_act(10, 5, 4, 8, 7); }, 6.5},
      {"v_F_act clamped", [](const Funktionen& f) { return f.v_F_act(10, 5, 4, 8, 3); }, 8},
      {"F_v", [](const Funktionen& f) { return f.F_v(20, 5, 10, 15, 10); }, 15},
      {"F_v clamped", [](const Funktionen& f) { return f.F_v(20, 5, 10, 15, 30); }, 10},
      {"v_F_act_VYE line", [](const Funktionen& f) { return f.v_F_act_VYE(100, 50, 200, 30, 50); }, 60},
      {"v_F_act_VYE at Fa", [](const Funktionen& f) { return f.v_F_act_VYE(100, 50, 200, 30, 100); }, 50},
      {"v_F_act_VYE beyond Fb", [](const Funktionen& f) { return f.v_F_act_VYE(100, 50, 200, 30, 300); }, 50},
      {"vUDCact_Fmax at Fn",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 500, 500, 100, 200, 400, 200, 300, 600, 500); },
       250},
      {"vUDCact_Fmax below Fn",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 500, 100, 100, 200, 400, 200, 300, 600, 500); },
       250},
      {"vUDCact_Fmax between",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 500, 750, 100, 200, 400, 200, 300, 600, 500); },
       200},
      {"vUDCact_Fmax at Fmax",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 500, 1000, 100, 200, 400, 200, 300, 600, 500); },
       150},
      {"vUDCact_Fmax above Fmax",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 500, 2000, 100, 200, 400, 200, 300, 600, 500); },
       150},
      {"vUDCact_Fmax below U1",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 200, 750, 100, 200, 400, 200, 300, 600, 500); },
       75},
      {"vUDCact_Fmax above U2",
       [](const Funktionen& f) { return f.vUDCact_Fmax(1000, 800, 750, 100, 200, 400, 200, 300, 600, 500); },
       250},
      {"N_Udc_I_ZRK back-EMF only", [](const Funktionen& f) { return f.N_Udc_I_ZRK(540, 100, 4, 0, 10); },
       3818.376618407356},
      {"N_Udc_I_ZRK", [](const Funktionen& f) { return f.N_Udc_I_ZRK(540, 100, 4, 15, 10); },
       3233.172539355188},
  });
  Funktionen f;
  // Each call raises before it gives a value.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.v_F_act_VYE(100, 50, 100, 30, 50); }), kErrorDivisionByZero);
  // Fmax and Fn are both 500 N, so the force line has no width, and a force of 600 N above both
  // does not avoid the division.
  EXPECT_EQ(
      FormulaMotorsErrorOf([&] { (void)f.vUDCact_Fmax(500, 500, 600, 100, 200, 400, 200, 300, 600, 500); }),
      kErrorDivisionByZero);
  // U1 = U2 = 400 V: 500 V is held at U2, so the interpolation divides 0 by 0.
  EXPECT_EQ(
      FormulaMotorsErrorOf([&] { (void)f.vUDCact_Fmax(1000, 500, 750, 100, 200, 400, 200, 300, 400, 500); }),
      kErrorOverflow);
  // The second argument is the divisor in the back-EMF row, and setting it to 0 leaves no finite
  // speed.
  EXPECT_EQ(FormulaMotorsErrorOf([&] { (void)f.N_Udc_I_ZRK(540, 0, 4, 0, 10); }), kErrorDivisionByZero);
}
