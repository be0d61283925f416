// CPQCalcTest.cpp - tests of the checked number: faults, propagation, text, binding, fenv.
//
// Expected numbers and status codes are written out as constants (the IEEE results and the
// status coding 0x1 inexact, 0x2 underflow, 0x4 overflow, 0x8 division by zero, 0x10 invalid).
#include "foundation/text/CPQCalc.h"

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records every write-back in order.
class CRecordingTarget final : public IPQCalcTarget {
public:
  // Appends one pair for each call and stores the unit as a std::string, so a test can compare the
  // whole history with a literal list. Repeated writes of an unchanged number stay visible as
  // separate entries.
  void SetValue(const CLunexString& unit, double value) override { m_writes.emplace_back(unit, value); }
  std::vector<std::pair<std::string, double>> m_writes;
};

// Gets an invalid number from a real fault, 1 / 0, so it is unbound and holds number 0 with status
// 0x8. The propagation tests recognize the operand by that pair: a result with 0 and 0x8 came from
// this number, while any other pair came from the other operand.
CPQCalc MakeInvalid() { return CPQCalc(1.0) / 0.0; }

// One row of a results table. The computation is stored as a callable and not as a finished
// number, so it runs inside ExpectResult, under the trace that names the row.
struct SResultCase {
  const char* name;
  std::function<CPQCalc()> compute;
  bool valid;
  double value;
  uint32_t statusBits;  // expected exactly when statusExact, else only required to be set
  bool statusExact;
};

// Runs the row's computation once and compares validity, number, status and binding. The checks
// don't stop the test, so one bad row still lets the later rows run.
void ExpectResult(const SResultCase& row) {
  SCOPED_TRACE(row.name);
  const CPQCalc result = row.compute();
  EXPECT_EQ(result.m_valid, row.valid);
  // This comparison allows a difference of four units in the last place, which leaves room for the
  // rounding of pow, sin and cos. For faults the expected number is 0, because a failing step
  // doesn't keep the infinity or NaN it computed.
  EXPECT_DOUBLE_EQ(result.m_value, row.value);
  // Under IEEE rules an overflow also raises inexact, and so does an underflow that loses digits.
  // For 1e200 * 1e200 a status of 0x5 is therefore as good as 0x4, and such rows only require the
  // named bit: 0x5 & 0x4 gives 0x4.
  if (row.statusExact) {
    EXPECT_EQ(result.m_status, row.statusBits);
  } else {
    EXPECT_EQ(result.m_status & row.statusBits, row.statusBits) << std::hex << result.m_status;
  }
  // Operators and functions return unbound numbers. A result that carried a target would write
  // back when it was changed later.
  EXPECT_EQ(result.m_target, nullptr);
}

// Covers each operator with a number on both sides, with a double on the right and with a double
// on the left, then the functions. A fault makes the result invalid with number 0. Inexact alone
// is no fault: 1 / 3 stays valid and its status is 0, so the inexact bit isn't reported there.
TEST(CPQCalcTest, ArithmeticResultsAndFaults) {
  // The sine of infinity is an invalid operation under IEEE rules, which gives the last row its
  // status 0x10.
  const double inf = std::numeric_limits<double>::infinity();
  // The fault rows sit just outside the range of a double. 1.7e308 - (-1.7e308) would be 3.4e308,
  // above the largest double of about 1.8e308. 1e-300 / 1e10 is 1e-310, which a double can hold
  // only as a subnormal, and that already counts as underflow. The root of -8 is invalid because
  // 1.0 / 3.0 isn't an integer exponent.
  const SResultCase rows[] = {
      {"1 / 0", [] { return CPQCalc(1.0) / 0.0; }, false, 0.0, 0x8, true},
      {"0 / 0", [] { return CPQCalc(0.0) / CPQCalc(0.0); }, false, 0.0, 0x10, true},
      {"1 / 0 double left", [] { return 1.0 / CPQCalc(0.0); }, false, 0.0, 0x8, true},
      {"underflow", [] { return CPQCalc(1e-200) * 1e-200; }, false, 0.0, 0x2, false},
      {"overflow", [] { return CPQCalc(1e200) * CPQCalc(1e200); }, false, 0.0, 0x4, false},
      {"overflow double left", [] { return 1e200 * CPQCalc(1e200); }, false, 0.0, 0x4, false},
      {"subtract overflow", [] { return CPQCalc(1.7e308) - CPQCalc(-1.7e308); }, false, 0.0, 0x4, false},
      {"subnormal result underflows", [] { return CPQCalc(1e-300) / 1e10; }, false, 0.0, 0x2, false},
      {"inexact stays valid", [] { return CPQCalc(1.0) / 3.0; }, true, 0.3333333333333333, 0, true},
      {"add", [] { return CPQCalc(1.5) + 2.25; }, true, 3.75, 0, true},
      {"double + number", [] { return 1.5 + CPQCalc(2.25); }, true, 3.75, 0, true},
      {"add numbers", [] { return CPQCalc(1.5) + CPQCalc(-4.0); }, true, -2.5, 0, true},
      {"double - number", [] { return 10.0 - CPQCalc(4.0); }, true, 6.0, 0, true},
      {"subtract numbers", [] { return CPQCalc(4.0) - CPQCalc(10.0); }, true, -6.0, 0, true},
      {"multiply", [] { return CPQCalc(2.5) * 4.0; }, true, 10.0, 0, true},
      {"double * number", [] { return 4.0 * CPQCalc(2.5); }, true, 10.0, 0, true},
      {"multiply numbers", [] { return CPQCalc(-3.0) * CPQCalc(7.0); }, true, -21.0, 0, true},
      {"divide", [] { return CPQCalc(9.0) / 4.0; }, true, 2.25, 0, true},
      {"double / number", [] { return 9.0 / CPQCalc(4.0); }, true, 2.25, 0, true},
      {"divide numbers", [] { return CPQCalc(-1.0) / CPQCalc(8.0); }, true, -0.125, 0, true},
      {"pow", [] { return Pow(CPQCalc(2.0), CPQCalc(10.0)); }, true, 1024.0, 0, true},
      {"pow root", [] { return Pow(CPQCalc(2.25), CPQCalc(0.5)); }, true, 1.5, 0, true},
      {"pow negative base", [] { return Pow(CPQCalc(-8.0), CPQCalc(1.0 / 3.0)); }, false, 0.0, 0x10, true},
      {"pow zero to negative", [] { return Pow(CPQCalc(0.0), CPQCalc(-1.0)); }, false, 0.0, 0x8, true},
      {"pow overflow", [] { return Pow(CPQCalc(10.0), CPQCalc(400.0)); }, false, 0.0, 0x4, false},
      {"abs", [] { return CPQCalc(-4.5).Abs(); }, true, 4.5, 0, true},
      {"ceil", [] { return CPQCalc(2.1).Ceil(); }, true, 3.0, 0, true},
      {"ceil negative", [] { return CPQCalc(-2.5).Ceil(); }, true, -2.0, 0, true},
      {"sin", [] { return CPQCalc(std::numbers::pi / 2).Sin(); }, true, 1.0, 0, true},
      {"cos", [] { return CPQCalc(0.0).Cos(); }, true, 1.0, 0, true},
      {"cos pi", [] { return CPQCalc(std::numbers::pi).Cos(); }, true, -1.0, 0, true},
      {"sin of infinity", [inf] { return CPQCalc(inf).Sin(); }, false, 0.0, 0x10, true},
  };
  for (const SResultCase& row : rows) ExpectResult(row);
}

// Shows which operand survives a skipped step. Sums and products with a double on the left are
// evaluated with the number first, so 5.0 + invalid keeps 0 and 0x8 from the invalid number.
// Differences and quotients can't be swapped, so 10.0 - invalid keeps 10 and status 0.
TEST(CPQCalcTest, InvalidPropagatesWithLeftOperandsNumberAndStatus) {
  const CPQCalc invalid = MakeInvalid();
  // Without an invalid operand the rows below would test ordinary arithmetic, so the test stops
  // here if the fault didn't take.
  ASSERT_FALSE(invalid.m_valid);
  // A result can be invalid while its status is 0, as 5 + invalid shows. Validity must therefore
  // be read from m_valid and can't be derived from the status. The lambdas refer to the local
  // operand, so the rows must not outlive this test.
  const SResultCase rows[] = {
      // The step is skipped, so the result keeps the left operand's number and status.
      {"number + invalid", [&] { return CPQCalc(5.0) + invalid; }, false, 5.0, 0, true},
      {"invalid + double", [&] { return invalid + 5.0; }, false, 0.0, 0x8, true},
      {"double + invalid is invalid + double", [&] { return 5.0 + invalid; }, false, 0.0, 0x8, true},
      {"double * invalid is invalid * double", [&] { return 5.0 * invalid; }, false, 0.0, 0x8, true},
      {"double - invalid", [&] { return 10.0 - invalid; }, false, 10.0, 0, true},
      {"double / invalid", [&] { return 10.0 / invalid; }, false, 10.0, 0, true},
      {"number - invalid", [&] { return CPQCalc(3.0) - invalid; }, false, 3.0, 0, true},
      {"number * invalid", [&] { return CPQCalc(3.0) * invalid; }, false, 3.0, 0, true},
      {"number / invalid", [&] { return CPQCalc(3.0) / invalid; }, false, 3.0, 0, true},
      {"pow with invalid exponent", [&] { return Pow(CPQCalc(2.0), invalid); }, false, 2.0, 0, true},
      {"pow of invalid", [&] { return Pow(invalid, CPQCalc(2.0)); }, false, 0.0, 0x8, true},
      // 0 + 1 and cos(0) would be fault-free: only propagation makes these invalid.
      {"invalid + 1", [&] { return invalid + 1.0; }, false, 0.0, 0x8, true},
      {"cos of invalid", [&] { return invalid.Cos(); }, false, 0.0, 0x8, true},
      {"sin of invalid", [&] { return invalid.Sin(); }, false, 0.0, 0x8, true},
      {"ceil of invalid", [&] { return invalid.Ceil(); }, false, 0.0, 0x8, true},
      {"abs of invalid", [&] { return invalid.Abs(); }, false, 0.0, 0x8, true},
      {"chain", [&] { return (invalid + 1.0) * 2.0 - CPQCalc(1.0); }, false, 0.0, 0x8, true},
  };
  for (const SResultCase& row : rows) ExpectResult(row);
}

// An invalid number compares like a NaN: each tested comparison is false, whichever side it stands
// on. Code that branches on a comparison takes its else path for such a number.
TEST(CPQCalcTest, ComparisonsAreFalseWithAnInvalidOperand) {
  const CPQCalc a = MakeInvalid();
  const CPQCalc b(1.0);
  EXPECT_FALSE(a < b);
  // Both a < b and a >= b are false here, so one can't be replaced by the negation of the other.
  EXPECT_FALSE(a >= b);
  // Even a comparison with itself is false, although both sides hold the same 0.
  EXPECT_FALSE(a == a);
  EXPECT_FALSE(a <= a);
  EXPECT_FALSE(b > a);
  EXPECT_FALSE(b <= a);
  EXPECT_FALSE(b == a);
  // a holds 0 after the fault; against 0 and 1 every ordering is still false.
  for (double right : {0.0, 1.0, -1.0}) {
    SCOPED_TRACE(right);
    EXPECT_FALSE(a < right);
    EXPECT_FALSE(a <= right);
    EXPECT_FALSE(a > right);
    EXPECT_FALSE(a >= right);
  }
}

// Each row is compared twice, once with a number and once with a plain double on the right, so the
// two sets of operators can't drift apart. The row with -0.0 and 0.0 expects equality, as IEEE
// demands, even though the bits differ.
TEST(CPQCalcTest, ComparisonsOfValidNumbers) {
  struct SRow {
    double left, right;
    bool less, lessEqual, greater, greaterEqual, equal;
  };
  const SRow rows[] = {
      {1.0, 2.0, true, true, false, false, false},
      {2.0, 1.0, false, false, true, true, false},
      {1.5, 1.5, false, true, false, true, true},
      {-0.0, 0.0, false, true, false, true, true},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(testing::Message() << row.left << " vs " << row.right);
    const CPQCalc a(row.left);
    const CPQCalc b(row.right);
    EXPECT_EQ(a < b, row.less);
    EXPECT_EQ(a <= b, row.lessEqual);
    EXPECT_EQ(a > b, row.greater);
    EXPECT_EQ(a >= b, row.greaterEqual);
    EXPECT_EQ(a == b, row.equal);
    EXPECT_EQ(a < row.right, row.less);
    EXPECT_EQ(a <= row.right, row.lessEqual);
    EXPECT_EQ(a > row.right, row.greater);
    EXPECT_EQ(a >= row.right, row.greaterEqual);
  }
  // Equality has no tolerance. The two values are about 1.1e-15 apart, a few units in the last
  // place, and still differ.
  EXPECT_FALSE(CPQCalc(1.0) == CPQCalc(1.0 + 1e-15));
}

// Text is read whole or refused. A comma counts as the decimal point, so "1,5" is 1.5 and
// "1,234.5" is refused. Blanks around the number are accepted, but a tab is not. Blank text is
// invalid with status 0, leftover characters give 16, and a number too large gives 4, as does
// "inf".
TEST(CPQCalcTest, TextParse) {
  struct SRow {
    const char* text;
    bool valid;
    double value;
    // The decimal 16 and 4 in the rows are the status bits 0x10 and 0x4.
    uint32_t statusBits;
    bool statusExact;
  };
  const SRow rows[] = {
      {"1,5", true, 1.5, 0, true},     {"  2.25  ", true, 2.25, 0, true},
      {"-3e2", true, -300.0, 0, true}, {"+7", true, 7.0, 0, true},
      {"0x10", true, 16.0, 0, true},   {"0.1", true, 0.1, 0, true},
      {"", false, 0.0, 0, true},       {"   ", false, 0.0, 0, true},
      {"12abc", false, 0.0, 16, true}, {"1,234.5", false, 0.0, 16, true},
      {"abc", false, 0.0, 16, true},   {"5\t", false, 0.0, 16, true},
      {"1 2", false, 0.0, 16, true},   {"nan", false, 0.0, 16, true},
      {"1e999", false, 0.0, 4, true},  {"-1e999", false, 0.0, 4, true},
      {"inf", false, 0.0, 4, true},    {"1e-400", false, 0.0, 0x2, false},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.text);
    const CPQCalc number{CLunexString(row.text)};
    EXPECT_EQ(number.m_valid, row.valid);
    EXPECT_DOUBLE_EQ(number.m_value, row.value);
    if (row.statusExact) {
      EXPECT_EQ(number.m_status, row.statusBits);
    } else {
      // 1e-400 is smaller than the smallest subnormal, so it can raise inexact along with
      // underflow. Only the underflow bit is required.
      EXPECT_EQ(number.m_status & row.statusBits, row.statusBits) << std::hex << number.m_status;
    }
    EXPECT_EQ(number.m_target, nullptr);
    EXPECT_TRUE(number.m_unit.empty());
  }
  // Bytes after an embedded NUL are left over, not ignored.
  const CPQCalc withNul{CLunexString(std::string{'5', '\0', '1'})};
  // The text is three bytes long because it is built from a std::string. Read as a C string it
  // would end after the "5" and pass as a valid number.
  EXPECT_FALSE(withNul.m_valid);
  EXPECT_EQ(withNul.m_status, 16u);
}

// Gives each test a number bound to a recording target. The target is declared before the number,
// so it exists when its address is taken and is destroyed after the number that points to it.
class CPQCalcBindingTest : public testing::Test {
protected:
  CRecordingTarget m_target;
  // Bound with unit "mm" and number 3. The expected write lists below start from this 3.
  CPQCalc m_bound{&m_target, CLunexString("mm"), 3.0};

  using Writes = std::vector<std::pair<std::string, double>>;
};

// The target's list grows through the whole test, so each later count includes the two writes made
// by the assignments in the middle.
TEST_F(CPQCalcBindingTest, CopyIsUnboundAndAssignmentKeepsBinding) {
  EXPECT_TRUE(m_target.m_writes.empty()) << "construction writes nothing";

  // Copying takes over the number and validity but drops target and unit. Otherwise two numbers
  // would write to the same place.
  CPQCalc copy(m_bound);
  EXPECT_EQ(copy.m_target, nullptr);
  EXPECT_TRUE(copy.m_unit.empty());
  EXPECT_TRUE(copy.m_valid);
  EXPECT_EQ(copy.m_value, 3.0);
  // Both kinds of change are tried on the copy, and the target's list must still be empty
  // afterwards.
  copy += CPQCalc(1.0);
  copy = CPQCalc(9.0);
  EXPECT_TRUE((m_bound + 1.0).m_target == nullptr);
  EXPECT_TRUE(m_target.m_writes.empty()) << "an unbound copy never writes back";

  m_bound = CPQCalc(7.0);
  // Assigning an invalid number takes over its 0, its status 0x8 and its invalidity, and still
  // writes back. The target receives the 0.
  m_bound = MakeInvalid();
  EXPECT_EQ(m_target.m_writes, (Writes{{"mm", 7.0}, {"mm", 0.0}}));
  EXPECT_FALSE(m_bound.m_valid);
  EXPECT_EQ(m_bound.m_status, 0x8u);
  // Assignment changes the number, not the binding: target and unit are those given at
  // construction.
  EXPECT_EQ(m_bound.m_target, &m_target);
  EXPECT_EQ(m_bound.m_unit, "mm");

  // Going through a reference keeps the self-assignment, which some compilers warn about when both
  // sides are the same name.
  CPQCalc& self = m_bound;
  m_bound = self;
  EXPECT_EQ(m_target.m_writes.size(), 2u) << "self-assignment writes nothing";

  // Reset leaves an invalid number with value 1, status 0 and no binding. The 1 sets it apart from
  // a number that faulted, which holds 0.
  m_bound.Reset();
  EXPECT_FALSE(m_bound.m_valid);
  EXPECT_EQ(m_bound.m_value, 1.0);
  EXPECT_EQ(m_bound.m_status, 0u);
  EXPECT_EQ(m_bound.m_target, nullptr);
  EXPECT_TRUE(m_bound.m_unit.empty());
  // With the binding gone this assignment reaches no target, so the count stays at 2.
  m_bound = CPQCalc(2.0);
  EXPECT_EQ(m_target.m_writes.size(), 2u) << "a reset value is unbound";
}

// Seven calls give seven writes: 3 + 2 = 5, 5 - 10 = -5, the absolute value 5, Max with 4 keeps 5,
// Max with 8 gives 8, Max with NaN keeps 8, and WriteBack repeats 8. A write follows each call,
// whether or not the number changed.
TEST_F(CPQCalcBindingTest, InPlaceChangesWriteBack) {
  m_bound += CPQCalc(2.0);
  m_bound -= CPQCalc(10.0);
  m_bound.Abs();
  m_bound.Max(CPQCalc(4.0));
  m_bound.Max(CPQCalc(8.0));
  m_bound.Max(CPQCalc(std::numeric_limits<double>::quiet_NaN()));
  m_bound.WriteBack();
  EXPECT_EQ(
      m_target.m_writes,
      (Writes{{"mm", 5.0}, {"mm", -5.0}, {"mm", 5.0}, {"mm", 5.0}, {"mm", 8.0}, {"mm", 8.0}, {"mm", 8.0}}));
  EXPECT_TRUE(m_bound.m_valid) << "an unordered operand keeps the value";
  EXPECT_EQ(m_bound.m_value, 8.0);
}

// An invalid argument spoils validity but not the number. The target still receives that number,
// and since SetValue passes only unit and number, it can't tell that the number has become
// invalid.
TEST_F(CPQCalcBindingTest, InvalidArgumentKeepsNumberAndStillWritesBack) {
  m_bound.Max(MakeInvalid());
  EXPECT_FALSE(m_bound.m_valid);
  EXPECT_EQ(m_bound.m_value, 3.0);
  EXPECT_EQ(m_target.m_writes, (Writes{{"mm", 3.0}}));

  // A second target keeps this history apart from the write above.
  CRecordingTarget otherTarget;
  CPQCalc sum(&otherTarget, CLunexString("s"), 4.0);
  sum += MakeInvalid();
  // The number is already invalid, so the subtraction is skipped: it stays 4 and is written a
  // second time, where 4 - 1 would have given 3.
  sum -= CPQCalc(1.0);
  EXPECT_FALSE(sum.m_valid);
  EXPECT_EQ(sum.m_value, 4.0);
  EXPECT_EQ(otherTarget.m_writes, (Writes{{"s", 4.0}, {"s", 4.0}}));
}

// Contrast with an invalid argument: a fault in the step itself replaces the number by 0, and that
// 0 is written back. The first addition still fits, since 3 vanishes beside 1.7e308. The second
// would reach 3.4e308 and overflows.
TEST_F(CPQCalcBindingTest, FaultInPlaceWritesZero) {
  m_bound += CPQCalc(1.7e308);
  m_bound += CPQCalc(1.7e308);
  EXPECT_FALSE(m_bound.m_valid);
  EXPECT_EQ(m_bound.m_status & 0x4u, 0x4u);
  // Guards the index below, so a missing write ends the test instead of reading past the list.
  ASSERT_EQ(m_target.m_writes.size(), 2u);
  EXPECT_EQ(m_target.m_writes[1], (std::pair<std::string, double>{"mm", 0.0}));
}

// Each step must leave the caller's floating-point environment as it was, and must not be fooled
// by flags the caller had already raised.
TEST(CPQCalcTest, StepLeavesCallersFloatingPointEnvironment) {
  // Starting from clear flags means that any flag seen after the steps was leaked by one of them.
  std::feclearexcept(FE_ALL_EXCEPT);
  const CPQCalc byZero = CPQCalc(1.0) / 0.0;
  const CPQCalc overflow = CPQCalc(1e200) * 1e200;
  const CPQCalc notANumber = CPQCalc(0.0) / 0.0;
  const CPQCalc third = CPQCalc(1.0) / 3.0;
  // Parsing text is held to the same rule, here with a number that overflows.
  const CPQCalc parsed{CLunexString("1e999")};
  // The flags are read before the first check runs, because other floating-point work in between
  // could change them.
  const int afterClean = std::fetestexcept(FE_ALL_EXCEPT);

  // These two flags play the part of faults the caller raised earlier. They must survive the
  // steps, yet must not show up in a step's own status.
  std::feraiseexcept(FE_DIVBYZERO | FE_UNDERFLOW);
  const CPQCalc sum = CPQCalc(1.0) + 1.0;
  const CPQCalc overflowToo = CPQCalc(1e200) * 1e200;
  const int afterRaised = std::fetestexcept(FE_ALL_EXCEPT);
  // Flags belong to the thread, so they are cleared here to keep them from reaching later tests.
  std::feclearexcept(FE_ALL_EXCEPT);

  EXPECT_EQ(afterClean, 0);
  EXPECT_EQ(afterRaised, FE_DIVBYZERO | FE_UNDERFLOW);
  EXPECT_FALSE(byZero.m_valid);
  EXPECT_FALSE(overflow.m_valid);
  EXPECT_FALSE(notANumber.m_valid);
  EXPECT_TRUE(third.m_valid);
  EXPECT_FALSE(parsed.m_valid);
  EXPECT_TRUE(sum.m_valid) << "flags raised before the step must not invalidate it";
  EXPECT_EQ(sum.m_value, 2.0);
  EXPECT_EQ(overflowToo.m_status & 0x8u, 0u) << "the caller's division by zero is not the step's";
  EXPECT_EQ(overflowToo.m_status & 0x4u, 0x4u);
}

#ifdef __GLIBC__
// With traps enabled, an unmasked fault raises SIGFPE and would end the whole test program.
// Getting past the three divisions and products is thus already part of the result. Enabling traps
// is a glibc extension, hence the condition around this test.
TEST(CPQCalcTest, StepMasksEnabledTrapsAndRestoresThem) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const int traps = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
  feenableexcept(traps);
  const CPQCalc byZero = CPQCalc(1.0) / 0.0;
  const CPQCalc overflow = CPQCalc(1e200) * 1e200;
  const CPQCalc notANumber = CPQCalc(0.0) / 0.0;
  // Read before the traps are switched off, as it shows whether the steps restored exactly the
  // caller's set.
  const int enabledAfter = fegetexcept();
  // The traps go off before any check runs, so that a failing check or a later test can't be
  // stopped by SIGFPE.
  fedisableexcept(FE_ALL_EXCEPT);
  std::feclearexcept(FE_ALL_EXCEPT);

  EXPECT_EQ(enabledAfter, traps);
  EXPECT_EQ(byZero.m_status, 0x8u);
  EXPECT_EQ(overflow.m_status & 0x4u, 0x4u);
  EXPECT_EQ(notANumber.m_status, 0x10u);
}
#endif

}  // namespace
