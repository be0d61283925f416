// FunktionenTorqueTest.cpp - tests of the torque, power, speed and run-up time formulas.
#include "selection-library/formulas/Funktionen.h"

#include "selection-library/formulas/internal/TorqueLaws.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A return of 0 stands for no error raised, so a comparison with an expected error number also
// fails when the formula quietly returns a value. Other exception types are not caught here and
// end the calling test.
int32_t FormulaTorqueErrorOf(const std::function<void()>& formula) {
  try {
    formula();
  } catch (const CBasicError& error) {
    return error.Number();
  }
  return 0;
}

// The name appears in the failure trace. The formula member binds the arguments, so formulas with
// different parameter counts fit one table.
struct CFormulaCase {
  const char* name;
  std::function<double(const Funktionen&)> formula;
  double expected;
};

// One Funktionen object serves the whole table and is handed on as const, so no case can leave
// state for the next through it. A failed case does not stop the ones after it.
void CheckFormulaCases(std::initializer_list<CFormulaCase> cases) {
  Funktionen formulas;
  for (const CFormulaCase& item : cases) {
    SCOPED_TRACE(item.name);
    // The tolerance is relative for large values and absolute near zero: 612000 may be off by
    // about 6.1e-4, an expected 0 by 1e-9. A purely relative bound would demand an exact 0.
    EXPECT_NEAR(item.formula(formulas), item.expected, 1e-9 * (1.0 + std::abs(item.expected)));
  }
}

// Speeds of the voltage cases: na, nb = 1000, 2000 at 400 V and 2000, 3000 at 600 V.
constexpr double kNa1 = 1000, kNb1 = 2000, kU1 = 400, kNa2 = 2000, kNb2 = 3000, kU2 = 600;

}  // namespace

TEST(FunktionenTorqueTest, TorqueAndPower) {
  CheckFormulaCases({
      {"M_d0", [](const Funktionen& f) { return f.M_d0(4, 2.5); }, 10},
      {"M_dnx", [](const Funktionen& f) { return f.M_dnx(4, 2.5, 0.5); }, 5},
      {"M_act", [](const Funktionen& f) { return f.M_act(3.1415, 30); }, 1000},
      {"P_M_n", [](const Funktionen& f) { return f.P_M_n(95.5, 1000); }, 10},
      {"P_aus_Md", [](const Funktionen& f) { return f.P_aus_Md(95.5, 1000); }, 10},
      {"P_S1th", [](const Funktionen& f) { return f.P_S1th(600, 10, 1, 10); }, 4.425001468687499},
      {"P_S1mDer", [](const Funktionen& f) { return f.P_S1mDer(8, 0.75); }, 6},
      {"P_RgVg capped", [](const Funktionen& f) { return f.P_RgVg(5, 2, 3); }, 5},
      {"P_RgVg", [](const Funktionen& f) { return f.P_RgVg(7, 2, 3); }, 6},
      {"n_drtg", [](const Funktionen& f) { return f.n_drtg(2, 1000); }, 750},
      {"n_knS1 M = 0", [](const Funktionen& f) { return f.n_knS1(10, 0); }, 9999},
      {"n_knS1", [](const Funktionen& f) { return f.n_knS1(10, 95.5); }, 1000},
      {"P_grenz", [](const Funktionen& f) { return f.P_grenz(510, 1, 1, 1); }, 612000},
      {"N_gr", [](const Funktionen& f) { return f.N_gr(510, 2, 1, 3); }, 102000},
      {"M_Iact proportional", [](const Funktionen& f) { return f.M_Iact(10, 30, 5, 20, 1.1, 3); }, 6},
      {"M_Iact at Imax", [](const Funktionen& f) { return f.M_Iact(10, 30, 5, 20, 1.1, 20); }, 30},
      {"M_Iact above Imax", [](const Funktionen& f) { return f.M_Iact(10, 30, 5, 20, 1.1, 21); }, 0},
      // Line through (5.5, 11) and (20, 30) at 12.75: 30 - 7.25·19/14.5 = 20.5.
      {"M_Iact saturated", [](const Funktionen& f) { return f.M_Iact(10, 30, 5, 20, 1.1, 12.75); }, 20.5},
      {"f_derat above b", [](const Funktionen& f) { return f.f_derat(1.2, 100, 0.3, 200); }, 0.3},
      {"f_derat capped", [](const Funktionen& f) { return f.f_derat(1.2, 100, 0.3, 0); }, 1},
      {"f_derat between", [](const Funktionen& f) { return f.f_derat(0.5, 100, 0.3, 0); }, 0.5},
      {"f_derat bound above 1", [](const Funktionen& f) { return f.f_derat(0.5, 100, 1.5, 0); }, 1.5},
      {"P_uber_n above nG", [](const Funktionen& f) { return f.P_uber_n(6000, 3000, 10, 1000, 1, 1, 30); },
       5},
      {"P_uber_n at nG", [](const Funktionen& f) { return f.P_uber_n(3000, 3000, 10, 1000, 1, 1, 30); }, 10},
      {"P_uber_n at nK", [](const Funktionen& f) { return f.P_uber_n(1000, 3000, 10, 1000, 2, 1, 30); },
       6.283},
  });
}

// Unlike the formulas that let the runtime's arithmetic errors through, this one reports a failed
// root or division under its own number, with the arguments written into the description.
TEST(FunktionenTorqueTest, CornerSpeedFactorRaisesItsOwnError) {
  Funktionen f;
  // 2 / sqrt(100) x sqrt(100 - 19) is 1.8, which is held at 1.
  EXPECT_EQ(f.f_n_knS1(2, 100, 19), 1);
  // With 0.5 the same expression gives 0.5 / 10 x 9 = 0.45, below the cap, and comes back
  // unchanged.
  EXPECT_DOUBLE_EQ(f.f_n_knS1(0.5, 100, 19), 0.45);
  // The separator is shared state that outlives this test, and the description checked below is
  // formatted with it: 2.5 has to read "2,5".
  char savedSeparator = GetDecimalSeparator();
  SetDecimalSeparator(',');
  try {
    // The call raises before it gives a value; the error is looked at below.
    (void)f.f_n_knS1(2.5, 4, 9);
    ADD_FAILURE() << "b < c must fail";
  } catch (const CBasicError& error) {
    EXPECT_EQ(error.Number(), kObjectErrorBase + 7122);
    // 7122 is 0x1BD2, so the error base contributes 0x80040000. The cast avoids comparing a signed
    // HRESULT with an unsigned literal.
    EXPECT_EQ(static_cast<uint32_t>(error.ToHResult()), 0x80041BD2u);
    EXPECT_EQ(error.Source(), "Berechnung von f_n_knS1");
    EXPECT_EQ(error.Description(), "Fehler in Formel: f_n_knS1_zw = 2,5 / Sqr(4) * Sqr(4 - 9)");
  }
  // Restored after the catch block, so that it also runs on the expected path, where the call has
  // raised.
  SetDecimalSeparator(savedSeparator);
  // Each call raises before it gives a value.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.f_n_knS1(1, 0, 0); }), kObjectErrorBase + 7122);
  // Here b - c = 1 has a root, but b = -4 has none, so checking the difference alone would not be
  // enough. The case before it divides by the root of 0.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.f_n_knS1(1, -4, -5); }), kObjectErrorBase + 7122);
}

// These formulas add no error of their own: the caller sees the runtime's number, which differs by
// the kind of fault. A nonzero value over 0 is a division by zero, 0 / 0 is an overflow, and a
// logarithm or fractional power without a real value is an invalid procedure call.
TEST(FunktionenTorqueTest, ArithmeticFaultsReachTheCaller) {
  Funktionen f;
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.M_act(10, 0); }), kErrorDivisionByZero);
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.n_drtg(0, 1000); }), kErrorDivisionByZero);
  // Imax = k·I0: the slope fails although I lies in the proportional range.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.M_Iact(10, 30, 5, 5, 1, 3); }), kErrorDivisionByZero);
  // Both points lie at x = 2, so the exponent's divisor ln(2 / 2) is 0.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.Exp_b(16, 2, 54, 2); }), kErrorDivisionByZero);
  // The ratio of 54 to -16 is negative and has no logarithm.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.Exp_b(-16, 2, 54, 3); }), kErrorInvalidProcedureCall);
  // The base (-16 + 2) / 2 = -7 is negative and is raised to the fractional power 1/3.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.Nmd0_2(2, 3, -16, 2); }), kErrorInvalidProcedureCall);
  // The exponent 0 makes the root's power 1 / 0.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.Nmd0_2(2, 0, 16, 38); }), kErrorDivisionByZero);
  // U1 = U2 = 400 V: 500 V is held at U2, so the interpolation divides 0 by 0.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.Mmax_n(10, 500, 0, kNa1, kNb1, kU1, kNa2, kNb2, kU1); }),
            kErrorOverflow);
  // n_servmax does not hold the voltage at U1, so its numerator stays at 200 - 400 = -200 and the
  // error is a division by zero, not the overflow of 0 / 0 above.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.n_servmax(10, 200, 5, kNa1, kNb1, kU1, kNa2, kNb2, kU1); }),
            kErrorDivisionByZero);
  // dd > 1 with 2 - d2/d1 = -1: the logarithm has no value.
  EXPECT_EQ(FormulaTorqueErrorOf([&] { (void)f.t_acc(1, -1, 1000, 500, 0.03, 2); }),
            kErrorInvalidProcedureCall);
  // Below U1 the speeds are scaled by 200 / 400 to 500 and 1000 and nothing is interpolated, so
  // equal voltages do no harm. 750 lies halfway down the fall, which leaves 5 of 10.
  EXPECT_EQ(f.Mmax_n(10, 200, 750, kNa1, kNb1, kU1, kNa2, kNb2, kU1), 5);
}

// The laws a sweep keeps raise at a point what the checked formula raises there, whether the
// point's power is the law's own or one shared with other laws.
TEST(FunktionenTorqueTest, KeptLawsRaiseTheFormulasErrors) {
  // The numbers stand in the argument order of m_ueber_n. The first seven fix the law and n is the
  // point; both ways of computing must raise the same error.
  struct SThermalCase {
    const char* name;
    double f, M0, c, e, g, d, h, n;
    int32_t error;
  };
  // The cases separate the places a fault can start: the share h·n/d, the power n^e, the numerator
  // c·n^e and the final ratio. In the overflow case the numerator is 1e300 x (1e10)² = 1e320,
  // beyond the range of a double.
  const SThermalCase thermalCases[] = {
      {"h n / 0", 1, 10, 0.0001, 2, 1, 0, 0.5, 100, kErrorDivisionByZero},
      {"0 / 0 in the share", 1, 10, 0.0001, 2, 1, 0, 0, 100, kErrorOverflow},
      {"negative speed, fractional power", 1, 10, 0.0001, 0.5, 1, 100, 0.5, -100, kErrorInvalidProcedureCall},
      {"0 to a negative power", 1, 10, 0.0001, -1, 1, 100, 0.5, 0, kErrorDivisionByZero},
      {"numerator overflows", 1, 10, 1e300, 2, 1, 100, 0.5, 1e10, kErrorOverflow},
      {"zero denominator", 0, 10, 1, 1, 1, 1, 0, 100, kErrorDivisionByZero},
      {"0 / 0 in the ratio", 0, 10, 1, 1, 1, 1, 0, 0, kErrorOverflow},
  };
  Funktionen f;
  for (const SThermalCase& t : thermalCases) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.error,
              FormulaTorqueErrorOf([&] { (void)f.m_ueber_n(t.f, t.M0, t.c, t.e, t.g, t.d, t.h, t.n); }));
    // The law is built outside the error helper, so its constructor must not raise, even with d =
    // 0. The fault may show up first when a point is asked for.
    const CThermalTorqueLaw law(t.f, t.f, t.M0, t.c, t.e, t.g, t.d, t.h);
    // std::pow raises no CBasicError: it returns NaN for -100 to the power 0.5 and infinity for 0
    // to the power -1. AtPower has to turn such a power into the formula's error itself.
    EXPECT_EQ(t.error, FormulaTorqueErrorOf([&] { (void)law.AtPower(t.n, std::pow(t.n, t.e)); }));
  }
  // A law keeps giving the formula's values after a point that raised.
  const CThermalTorqueLaw law(1, 1, 10, 0.0001, 0.5, 1, 100, 0.5);
  EXPECT_EQ(kErrorInvalidProcedureCall, FormulaTorqueErrorOf([&] { (void)law.At(-100); }));
  // The comparison is exact, without a tolerance, so the kept law must reproduce the formula's
  // rounding to the last bit; regrouping its operations can break this.
  EXPECT_EQ(f.m_ueber_n(1, 10, 0.0001, 0.5, 1, 100, 0.5, 400), law.At(400));

  // Corner and end speed 1e-7 apart: the falling line's slope overflows between them only.
  const CMaxTorqueLine line(1e308, kU1, 1000, 1000.0000001, kU1, kNa2, kNb2, kU2);
  // The slope is about 1e308 / 1e-7 = 1e315, too large for a double. The voltage equals U1, so the
  // corner and end speeds are used as given.
  EXPECT_EQ(kErrorOverflow, FormulaTorqueErrorOf([&] { (void)line.At(1000.00000005); }));
  EXPECT_EQ(kErrorOverflow, FormulaTorqueErrorOf([&] {
              (void)f.Mmax_n(1e308, kU1, 1000.00000005, 1000, 1000.0000001, kU1, kNa2, kNb2, kU2);
            }));
  // At the corner the full torque is returned without the slope, and beyond the end speed 0 is. An
  // overflow raised when the line is built would break both.
  EXPECT_EQ(1e308, line.At(1000));
  EXPECT_EQ(0.0, line.At(1001));
  // NaN compares false with either speed bound, so it must not slip through as the flat torque or
  // as 0.
  EXPECT_EQ(kErrorOverflow, FormulaTorqueErrorOf([&] { (void)line.At(std::nan("")); }));
}

// The power-law cases belong together: Exp_b finds the exponent 3 from (2, 16) and (3, 54), since
// ln(54 / 16) / ln(3 / 2) = 3, and Faktor_a then gives 54 / 3³ = 2. Nmd0_2 inverts the law: ((16 +
// 38) / 2)^(1/3) = 3. Mmax_Fw is 10 - 0.01 x 100 + 0.001 x 100² = 19. A ratio X above 1 gives
// torque 0, not the root of a negative number.
TEST(FunktionenTorqueTest, TorqueOverSpeedAndPowerLaw) {
  CheckFormulaCases({
      // c·n^e = 1, denominator 1 + 0.5625·100/100: X = 0.64, root 0.6.
      {"m_ueber_n", [](const Funktionen& f) { return f.m_ueber_n(1, 10, 0.0001, 2, 1, 100, 0.5625, 100); },
       6},
      {"m_ueber_n X > 1", [](const Funktionen& f) { return f.m_ueber_n(1, 10, 0.0001, 2, 0.5, 100, 0, 100); },
       0},
      {"m_ueber_n_getr",
       [](const Funktionen& f) { return f.m_ueber_n_getr(2, 0.5, 10, 0.0001, 2, 1, 100, 0.5625, 100); }, 12},
      {"m_ueber_n_getr X > 1",
       [](const Funktionen& f) { return f.m_ueber_n_getr(2, 0.25, 10, 0.0001, 2, 1, 100, 0, 100); }, 0},
      {"Mmax_Fw", [](const Funktionen& f) { return f.Mmax_Fw(10, -0.01, 0.001, 2, 1000, 1100); }, 19},
      {"Exp_b of 2·x³", [](const Funktionen& f) { return f.Exp_b(16, 2, 54, 3); }, 3},
      {"Faktor_a", [](const Funktionen& f) { return f.Faktor_a(54, 3, 3); }, 2},
      {"Nmd0_2", [](const Funktionen& f) { return f.Nmd0_2(2, 3, 16, 38); }, 3},
  });
}

// nUDCact_Mmax1 reads backwards the line Mmax_n reads forwards: at 500 V the torques 10 and 0
// belong to 1500 and 2500 on both sides. A torque outside 0 to Mmax gives speed 0.
TEST(FunktionenTorqueTest, SpeedsAtTheDcBusVoltage) {
  // At 500 V: na = 1500, nb = 2500; at 200 V: 500, 1000; from 600 V on: 2000, 3000.
  CheckFormulaCases({
      {"Mmax_n at na",
       [](const Funktionen& f) { return f.Mmax_n(10, 500, 1500, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 10},
      {"Mmax_n falling",
       [](const Funktionen& f) { return f.Mmax_n(10, 500, 2000, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 5},
      {"Mmax_n at nb",
       [](const Funktionen& f) { return f.Mmax_n(10, 500, 2500, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 0},
      {"Mmax_n above nb",
       [](const Funktionen& f) { return f.Mmax_n(10, 500, 3000, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 0},
      {"Mmax_n below U1",
       [](const Funktionen& f) { return f.Mmax_n(10, 200, 750, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 5},
      {"Mmax_n above U2",
       [](const Funktionen& f) { return f.Mmax_n(10, 800, 2500, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 5},
      {"nUDCact_Mmax1 M = Mmax",
       [](const Funktionen& f) { return f.nUDCact_Mmax1(10, 500, 10, kNa1, kNb1, kU1, kNa2, kNb2, kU2); },
       1500},
      {"nUDCact_Mmax1 M = 0",
       [](const Funktionen& f) { return f.nUDCact_Mmax1(10, 500, 0, kNa1, kNb1, kU1, kNa2, kNb2, kU2); },
       2500},
      {"nUDCact_Mmax1 half",
       [](const Funktionen& f) { return f.nUDCact_Mmax1(10, 800, 5, kNa1, kNb1, kU1, kNa2, kNb2, kU2); },
       2500},
      {"nUDCact_Mmax1 above Mmax",
       [](const Funktionen& f) {
         // The limit has no tolerance: extending the line to 10.0001 would give 1499.99, but the
         // result is 0.
         return f.nUDCact_Mmax1(10, 500, 10.0001, kNa1, kNb1, kU1, kNa2, kNb2, kU2);
       },
       0},
      {"nUDCact_Mmax1 negative",
       [](const Funktionen& f) { return f.nUDCact_Mmax1(10, 500, -1, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 0},
      {"n_servmax",
       [](const Funktionen& f) { return f.n_servmax(10, 500, 5, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 1700},
      // Below U1 and above U2 the line is extended, neither scaled nor held.
      {"n_servmax below U1",
       [](const Funktionen& f) { return f.n_servmax(10, 200, 5, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 400},
      {"n_servmax above U2",
       [](const Funktionen& f) { return f.n_servmax(10, 800, 5, kNa1, kNb1, kU1, kNa2, kNb2, kU2); }, 3100},
      {"n_servmax 2599.9",
       [](const Funktionen& f) { return f.n_servmax(10, 500, 10, 2799.9, 2000, kU1, 2799.9, 2000, kU2); },
       2500},
  });
}

TEST(FunktionenTorqueTest, RunUpTimes) {
  // J = 0.03 gives K = 3.1415; with dd > 1: ((1000 - 500)/5·ln 1.5 + 100)·K.
  CheckFormulaCases({
      {"t_acc no accelerating torque", [](const Funktionen& f) { return f.t_acc(2, 7, 1000, 500, 0.03, 2); },
       0},
      {"t_acc dd <= 1", [](const Funktionen& f) { return f.t_acc(12, 11.5, 1000, 0, 0.03, 2); }, 314.15},
      {"t_acc dd = 1", [](const Funktionen& f) { return f.t_acc(12, 11, 1000, 0, 0.03, 2); }, 314.15},
      {"t_acc falling torque", [](const Funktionen& f) { return f.t_acc(12, 7, 1000, 500, 0.03, 2); },
       441.5268637121799},
      {"t_dec load helps", [](const Funktionen& f) { return f.t_dec(8, 3, 1000, 500, 0.03, 2); },
       441.5268637121799},
      {"t_dec no torque", [](const Funktionen& f) { return f.t_dec(-2, 3, 1000, 500, 0.03, 2); }, 0},
  });
}
