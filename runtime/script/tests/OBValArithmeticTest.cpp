// OBValArithmeticTest.cpp - the operator rules of script values, one table per family and mode.
#include "script/engine/values/OBVal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "script/engine/symbols/Symt.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/ValueRuntime.h"

namespace {

using QNB::OBVal;

// The language modes the tables run under. A further one needs its branch in ModeName, or its rows
// are labelled "?".
constexpr uint32_t kNative = QNB::kModeDefault;
constexpr uint32_t kEcma = QNB::kModeEcmaWord;
constexpr uint32_t kFull = QNB::kModeFullEcmaWord;
// NaN compares unequal to itself, so CheckResult recognises it with isnan instead of ==.
const double kArithNaN = std::numeric_limits<double>::quiet_NaN();
const double kArithInf = std::numeric_limits<double>::infinity();

// Sets the global language mode for one scope and puts the former one back, also when a failed
// ASSERT leaves the scope early. Copying is deleted because a second destructor would restore the
// mode again at a later, wrong moment.
class CArithModeGuard {
public:
  // m_saved is initialised before the body runs, so it holds the mode from before the change.
  explicit CArithModeGuard(uint32_t mode) : m_saved(QNB::GetLanguageMode()) { QNB::SetLanguageMode(mode); }
  ~CArithModeGuard() { QNB::SetLanguageMode(m_saved); }
  CArithModeGuard(const CArithModeGuard&) = delete;
  CArithModeGuard& operator=(const CArithModeGuard&) = delete;

private:
  uint32_t m_saved;
};

const char* ModeName(uint32_t mode) {
  return mode == kNative ? "native" : mode == kEcma ? "ecma" : mode == kFull ? "full-ecma" : "?";
}

// The least a function value needs. Each call of MakeFunction creates a new one, so two operands
// made that way are different objects, which the identity rows rely on.
class CPlainFunction : public QNB::IFunction {
public:
  QNB::IFunction* Clone() const override { return new CPlainFunction(); }
};

// Operands are made after the mode is set, since booleans, null and undefined depend on it.
using MakeOperand = OBVal (*)();
OBVal Int(int n) { return OBVal(n); }
OBVal MakeUndefined() {
  OBVal value;
  value.SetUndefined();
  return value;
}
OBVal MakeNull() {
  OBVal value;
  value.SetNull();
  return value;
}
OBVal MakeFunction() { return OBVal(new CPlainFunction()); }

// What an arithmetic result must be: its canonical type and its value.
struct Expected {
  uint32_t type;
  double number;     // integers and doubles (NaN matches NaN)
  const char* text;  // strings
};
// Integers are kept in the double field. Every 32-bit integer fits a double exactly, so the cast
// back in CheckResult loses nothing.
constexpr Expected IntResult(int n) { return {OBVal::kTypeInteger, static_cast<double>(n), nullptr}; }
constexpr Expected DoubleResult(double d) { return {OBVal::kTypeDouble, d, nullptr}; }
constexpr Expected TextResult(const char* text) { return {OBVal::kTypeString, 0, text}; }

// The type is checked first because the value alone would not tell IntResult(2) from
// DoubleResult(2.0), and whether a result stays a double is part of the rules. The ASSERT ends
// this helper alone; the caller goes on with its next row.
void CheckResult(const OBVal& value, const Expected& expected) {
  ASSERT_EQ(value.GetCanonicalType(), expected.type);
  if (expected.type == OBVal::kTypeString) {
    EXPECT_EQ(value.GetString(), expected.text);
  } else if (expected.type == OBVal::kTypeInteger) {
    EXPECT_EQ(value.ToInt(), static_cast<int>(expected.number));
  } else if (std::isnan(expected.number)) {
    EXPECT_TRUE(std::isnan(value.GetDouble())) << value.GetDouble();
  } else {
    // Exact comparison is intended: the expected doubles are written as the very values the
    // operation must give, and infinities compare correctly as well.
    EXPECT_EQ(value.GetDouble(), expected.number);
  }
}

TEST(OBValArithmeticTest, CheckedPrimitives) {
  struct Row {
    bool (*op)(int, int, int&);
    const char* name;
    int a, b;
    bool ok;
    int result;  // the result slot afterwards (starts at 99)
  };
  // A refused operation returns false and leaves the slot alone, so 99 shows it was not written;
  // division by zero is the exception and sets 0. The limits are approached closely: -46341 *
  // 46340 is -2147441940 and still fits, while INT_MIN times or divided by -1 would need
  // 2147483648, one more than an int holds.
  const Row rows[] = {
      {&OBVal::CheckedAdd, "add", 2147483646, 1, true, 2147483647},
      {&OBVal::CheckedAdd, "add overflow", 2147483647, 1, false, 99},
      {&OBVal::CheckedAdd, "add underflow", INT_MIN, -1, false, 99},
      {&OBVal::CheckedSubtract, "sub", INT_MIN + 1, 1, true, INT_MIN},
      {&OBVal::CheckedSubtract, "sub overflow", INT_MIN, 1, false, 99},
      {&OBVal::CheckedSubtract, "sub of min", 0, INT_MIN, false, 99},
      {&OBVal::CheckedMultiply, "mul", -46341, 46340, true, -2147441940},
      {&OBVal::CheckedMultiply, "mul overflow", 65536, 65536, false, 99},
      {&OBVal::CheckedMultiply, "mul min by -1", INT_MIN, -1, false, 99},
      {&OBVal::ExactDivide, "div", 6, 3, true, 2},
      {&OBVal::ExactDivide, "div negative", -6, 3, true, -2},
      {&OBVal::ExactDivide, "div remainder", 7, 2, false, 99},
      {&OBVal::ExactDivide, "div by zero sets 0", 5, 0, false, 0},
      {&OBVal::ExactDivide, "div min by -1", INT_MIN, -1, false, 99},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set afresh for each row, so that a result left by the previous row cannot pass for this
    // one's.
    int result = 99;
    EXPECT_EQ(row.op(row.a, row.b, result), row.ok);
    EXPECT_EQ(result, row.result);
  }
  // The range is not symmetric: -2147483648.0 converts, but 2147483648.0 is one past the largest
  // int. A fraction and NaN have no exact integer and are refused too.
  int exact = 0;
  EXPECT_TRUE(OBVal::DoubleToIntExact(-2147483648.0, exact));
  EXPECT_EQ(exact, INT_MIN);
  EXPECT_FALSE(OBVal::DoubleToIntExact(2147483648.0, exact));
  EXPECT_FALSE(OBVal::DoubleToIntExact(1.5, exact));
  EXPECT_FALSE(OBVal::DoubleToIntExact(kArithNaN, exact));
}

// The operands are functions rather than values, so that the runner can build them under the row's
// own mode.
struct BinaryRow {
  uint32_t mode;
  const char* name;
  MakeOperand a;
  MakeOperand b;
  Expected expected;
};

// Runs each row as "a op= b": the operator changes its left operand in place, and that operand is
// what gets checked.
void RunBinaryTable(const BinaryRow* rows, size_t count, void (*op)(OBVal&, const OBVal&)) {
  for (size_t i = 0; i < count; ++i) {
    const BinaryRow& row = rows[i];
    SCOPED_TRACE(std::string(ModeName(row.mode)) + ": " + row.name);
    // The guard must come before the operands. Locals are destroyed in reverse order, so the
    // operands are also gone before the mode changes back.
    CArithModeGuard guard(row.mode);
    OBVal a = row.a();
    const OBVal b = row.b();
    op(a, b);
    CheckResult(a, row.expected);
  }
}

TEST(OBValArithmeticTest, AddByMode) {
  // The left operand decides much of the outcome. An integer on the left gets an integer back when
  // the sum is integral and fits, so 1 + 1.0 is the integer 2, while 0.5 + 0.5 stays the double
  // 1.0. A sum out of range becomes a double instead of wrapping. undefined on the left shows all
  // three modes: the integer 1 in native, the double 1.0 in ecma, NaN in full-ecma.
  const BinaryRow rows[] = {
      {kNative, "1 + 2", [] { return Int(1); }, [] { return Int(2); }, IntResult(3)},
      {kNative, "max + 1 promotes", [] { return Int(INT_MAX); }, [] { return Int(1); },
       DoubleResult(2147483648.0)},
      {kNative, "min + -1 promotes", [] { return Int(INT_MIN); }, [] { return Int(-1); },
       DoubleResult(-2147483649.0)},
      {kNative, "1 + 0.5", [] { return Int(1); }, [] { return OBVal(0.5); }, DoubleResult(1.5)},
      {kNative, "1 + 1.0 is integral", [] { return Int(1); }, [] { return OBVal(1.0); }, IntResult(2)},
      {kNative, "0.5 + 0.5 stays double", [] { return OBVal(0.5); }, [] { return OBVal(0.5); },
       DoubleResult(1.0)},
      {kNative, "max + 1.0 in double", [] { return Int(INT_MAX); }, [] { return OBVal(1.0); },
       DoubleResult(2147483648.0)},
      // A string on the left concatenates in every mode.
      {kNative, "'5' + 1", [] { return OBVal("5"); }, [] { return Int(1); }, TextResult("51")},
      {kEcma, "'5' + 1", [] { return OBVal("5"); }, [] { return Int(1); }, TextResult("51")},
      {kFull, "'5' + 1", [] { return OBVal("5"); }, [] { return Int(1); }, TextResult("51")},
      {kNative, "'a' + 'b'", [] { return OBVal("a"); }, [] { return OBVal("b"); }, TextResult("ab")},
      {kNative, "'' + 7", [] { return OBVal(""); }, [] { return Int(7); }, TextResult("7")},
      // A number on the left adds a string's number except in full mode.
      {kNative, "1 + '5'", [] { return Int(1); }, [] { return OBVal("5"); }, IntResult(6)},
      {kEcma, "1 + '5'", [] { return Int(1); }, [] { return OBVal("5"); }, IntResult(6)},
      {kFull, "1 + '5'", [] { return Int(1); }, [] { return OBVal("5"); }, TextResult("15")},
      {kNative, "1 + '12px' reads loosely", [] { return Int(1); }, [] { return OBVal("12px"); },
       IntResult(13)},
      {kFull, "true + 'x'", [] { return OBVal(true); }, [] { return OBVal("x"); }, TextResult("truex")},
      {kFull, "undefined + 'x'", &MakeUndefined, [] { return OBVal("x"); }, TextResult("undefinedx")},
      {kNative, "1.5 + '2'", [] { return OBVal(1.5); }, [] { return OBVal("2"); }, DoubleResult(3.5)},
      // null, undefined and booleans.
      {kNative, "null + 1", &MakeNull, [] { return Int(1); }, IntResult(1)},
      {kEcma, "null + 1", &MakeNull, [] { return Int(1); }, IntResult(1)},
      {kFull, "null + 1", &MakeNull, [] { return Int(1); }, IntResult(1)},
      {kNative, "undefined + 1", &MakeUndefined, [] { return Int(1); }, IntResult(1)},
      {kEcma, "undefined + 1", &MakeUndefined, [] { return Int(1); }, DoubleResult(1.0)},
      {kFull, "undefined + 1", &MakeUndefined, [] { return Int(1); }, DoubleResult(kArithNaN)},
      {kFull, "1 + undefined", [] { return Int(1); }, &MakeUndefined, DoubleResult(kArithNaN)},
      {kEcma, "1 + undefined", [] { return Int(1); }, &MakeUndefined, IntResult(1)},
      {kFull, "true + 1", [] { return OBVal(true); }, [] { return Int(1); }, IntResult(2)},
      {kFull, "1 + true", [] { return Int(1); }, [] { return OBVal(true); }, IntResult(2)},
      {kFull, "1 + null", [] { return Int(1); }, &MakeNull, IntResult(1)},
  };
  // A lambda without captures converts to the plain function pointer the runner takes, so the one
  // runner serves every operator.
  RunBinaryTable(rows, std::size(rows), [](OBVal& a, const OBVal& b) { a.Add(b); });
}

TEST(OBValArithmeticTest, AddLeavesObjectsAndKeepsTextFresh) {
  // No mode is set for this first part, which therefore runs in whatever mode is current; the
  // guard further down covers just the last check.
  OBVal function = MakeFunction();
  function.Add(Int(1));
  EXPECT_TRUE(function.HasFunction());
  EXPECT_EQ(function.GetTypeWord(), 0x400u) << "an object on the left is left unchanged";

  OBVal text("4");
  // This read matters: it makes the value work out its number while the text is still "4". Without
  // it, the check for 42 after the addition could not reveal a stale number.
  ASSERT_EQ(text.ToInt(), 4);
  text.Add(Int(2));
  EXPECT_EQ(text.GetString(), "42");
  EXPECT_EQ(text.ToInt(), 42) << "the number view cached from the old text is gone";

  OBVal twice("ab");
  // The target and the operand are the same object here, so Add must not lose the operand's text
  // while it extends its own: "ab" has to become "abab". The number below checks the same for 3 +
  // 3.
  twice.Add(twice);
  EXPECT_EQ(twice.GetString(), "abab");
  CArithModeGuard guard(kFull);
  OBVal number(3);
  number.Add(number);
  EXPECT_EQ(number.ToInt(), 6);
}

TEST(OBValArithmeticTest, SubtractMultiplyByMode) {
  // Subtraction has no text meaning, so a text on either side is read as a number. With the text
  // on the left the result is a double, '10' - '3' being 7.0; with an integer on the left it is an
  // integer, 10 - '3' being 7. "12px" reads as 12 in native mode, but full-ecma wants the whole
  // text to be a number and gives NaN.
  const BinaryRow rows[] = {
      {kNative, "min - 1 promotes", [] { return Int(INT_MIN); }, [] { return Int(1); },
       DoubleResult(-2147483649.0)},
      {kNative, "5 - 7", [] { return Int(5); }, [] { return Int(7); }, IntResult(-2)},
      {kNative, "'10' - '3'", [] { return OBVal("10"); }, [] { return OBVal("3"); }, DoubleResult(7.0)},
      {kFull, "'10' - '3'", [] { return OBVal("10"); }, [] { return OBVal("3"); }, DoubleResult(7.0)},
      {kNative, "10 - '3'", [] { return Int(10); }, [] { return OBVal("3"); }, IntResult(7)},
      {kNative, "'12px' - 2 loosely", [] { return OBVal("12px"); }, [] { return Int(2); },
       DoubleResult(10.0)},
      {kFull, "'12px' - 2 strictly", [] { return OBVal("12px"); }, [] { return Int(2); },
       DoubleResult(kArithNaN)},
      {kEcma, "undefined - 1", &MakeUndefined, [] { return Int(1); }, DoubleResult(-1.0)},
      {kFull, "undefined - 1", &MakeUndefined, [] { return Int(1); }, DoubleResult(kArithNaN)},
      {kEcma, "null - 1", &MakeNull, [] { return Int(1); }, IntResult(-1)},
      {kNative, "2.5 - 1", [] { return OBVal(2.5); }, [] { return Int(1); }, DoubleResult(1.5)},
      {kNative, "3.0 - 1.0 stays double", [] { return OBVal(3.0); }, [] { return OBVal(1.0); },
       DoubleResult(2.0)},
  };
  RunBinaryTable(rows, std::size(rows), [](OBVal& a, const OBVal& b) { a.Sub(b); });

  // Multiplication follows the same pattern: 4 * 0.5 returns to the integer 2 because the left
  // side is an integer, and 65536 * 65536 = 4294967296 exceeds an int and becomes a double.
  const BinaryRow mulRows[] = {
      {kNative, "65536 * 65536 promotes", [] { return Int(65536); }, [] { return Int(65536); },
       DoubleResult(4294967296.0)},
      {kNative, "-3 * 4", [] { return Int(-3); }, [] { return Int(4); }, IntResult(-12)},
      {kNative, "3 * 0.5", [] { return Int(3); }, [] { return OBVal(0.5); }, DoubleResult(1.5)},
      {kNative, "4 * 0.5 is integral", [] { return Int(4); }, [] { return OBVal(0.5); }, IntResult(2)},
      {kNative, "'6' * '7'", [] { return OBVal("6"); }, [] { return OBVal("7"); }, DoubleResult(42.0)},
      {kFull, "true * 5", [] { return OBVal(true); }, [] { return Int(5); }, IntResult(5)},
      {kNative, "min * -1 promotes", [] { return Int(INT_MIN); }, [] { return Int(-1); },
       DoubleResult(2147483648.0)},
  };
  RunBinaryTable(mulRows, std::size(mulRows), [](OBVal& a, const OBVal& b) { a.Mul(b); });
}

TEST(OBValArithmeticTest, DivideByMode) {
  // The kind of zero matters. Integer by integer zero is NaN in every mode, but with a double on
  // either side the result is an infinity that takes its sign from the dividend. An integer
  // quotient needs two integers that divide without remainder: 6 / 3 is the integer 2, 7 / 2 is
  // 3.5, and 5 / 0.5 stays the double 10.0, unlike the product 4 * 0.5.
  const BinaryRow rows[] = {
      {kNative, "7 / 2", [] { return Int(7); }, [] { return Int(2); }, DoubleResult(3.5)},
      {kNative, "6 / 3", [] { return Int(6); }, [] { return Int(3); }, IntResult(2)},
      {kNative, "5 / 0 is NaN", [] { return Int(5); }, [] { return Int(0); }, DoubleResult(kArithNaN)},
      {kEcma, "5 / 0 is NaN", [] { return Int(5); }, [] { return Int(0); }, DoubleResult(kArithNaN)},
      {kFull, "5 / 0 is NaN", [] { return Int(5); }, [] { return Int(0); }, DoubleResult(kArithNaN)},
      {kNative, "-5 / 0 is NaN", [] { return Int(-5); }, [] { return Int(0); }, DoubleResult(kArithNaN)},
      {kNative, "5 / 0.0", [] { return Int(5); }, [] { return OBVal(0.0); }, DoubleResult(kArithInf)},
      {kNative, "-5 / 0.0", [] { return Int(-5); }, [] { return OBVal(0.0); }, DoubleResult(-kArithInf)},
      {kNative, "5.0 / 0", [] { return OBVal(5.0); }, [] { return Int(0); }, DoubleResult(kArithInf)},
      {kNative, "5 / 0.5", [] { return Int(5); }, [] { return OBVal(0.5); }, DoubleResult(10.0)},
      {kNative, "min / -1", [] { return Int(INT_MIN); }, [] { return Int(-1); }, DoubleResult(2147483648.0)},
      {kNative, "'9' / '3'", [] { return OBVal("9"); }, [] { return OBVal("3"); }, DoubleResult(3.0)},
      {kNative, "1 / 3", [] { return Int(1); }, [] { return Int(3); }, DoubleResult(1.0 / 3.0)},
  };
  RunBinaryTable(rows, std::size(rows), [](OBVal& a, const OBVal& b) { a.Div(b); });
}

TEST(OBValArithmeticTest, AddInteger) {
  struct Row {
    uint32_t mode;
    const char* name;
    MakeOperand a;
    int n;
    Expected expected;
  };
  // AddInt differs from Add on texts: '5' becomes the number 6.0 here, where Add would give "51".
  // A step down is a negative n, as in the min - 1 row, and both ends of the int range promote to
  // a double.
  const Row rows[] = {
      {kNative, "5 + 1", [] { return Int(5); }, 1, IntResult(6)},
      {kNative, "max + 1", [] { return Int(INT_MAX); }, 1, DoubleResult(2147483648.0)},
      {kNative, "min - 1", [] { return Int(INT_MIN); }, -1, DoubleResult(-2147483649.0)},
      {kNative, "'5' + 1", [] { return OBVal("5"); }, 1, DoubleResult(6.0)},
      {kFull, "'5' + 1", [] { return OBVal("5"); }, 1, DoubleResult(6.0)},
      {kFull, "'5x' + 1", [] { return OBVal("5x"); }, 1, DoubleResult(kArithNaN)},
      {kNative, "2.5 - 1", [] { return OBVal(2.5); }, -1, DoubleResult(1.5)},
      {kFull, "undefined + 1", &MakeUndefined, 1, DoubleResult(kArithNaN)},
      {kEcma, "undefined + 1", &MakeUndefined, 1, DoubleResult(1.0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(ModeName(row.mode)) + ": " + row.name);
    CArithModeGuard guard(row.mode);
    OBVal a = row.a();
    a.AddInt(row.n);
    CheckResult(a, row.expected);
  }
}

// A row for a yes-or-no comparison. Which operand is a and which is b matters, because Equals may
// answer differently when they change places.
struct PredicateRow {
  uint32_t mode;
  const char* name;
  MakeOperand a;
  MakeOperand b;
  bool expected;
};

TEST(OBValArithmeticTest, EqualityIsAsymmetric) {
  // The left operand picks the way of comparing. 10 == '010' reads the text as a number and holds;
  // '010' == 10 compares the texts "010" and "10" and fails. In the same way null on the left
  // equals the integer 0, but 0 on the left does not equal null, except in native mode, where null
  // is itself 0. A function counts as the integer 1 against numbers, while two functions compare
  // by identity.
  const PredicateRow rows[] = {
      {kEcma, "null == 0", &MakeNull, [] { return Int(0); }, true},
      {kEcma, "0 == null", [] { return Int(0); }, &MakeNull, false},
      {kFull, "null == 0", &MakeNull, [] { return Int(0); }, true},
      {kFull, "0 == null", [] { return Int(0); }, &MakeNull, false},
      {kNative, "0 == null (null is 0 here)", [] { return Int(0); }, &MakeNull, true},
      {kNative, "null == 1 (null is 0 here)", &MakeNull, [] { return Int(1); }, false},
      {kEcma, "undefined == null", &MakeUndefined, &MakeNull, true},
      {kEcma, "null == 1", &MakeNull, [] { return Int(1); }, false},
      {kEcma, "null == 0.0", &MakeNull, [] { return OBVal(0.0); }, false},
      {kEcma, "null == ''", &MakeNull, [] { return OBVal(""); }, false},
      {kFull, "null == false", &MakeNull, [] { return OBVal(false); }, true},
      {kFull, "undefined == true", &MakeUndefined, [] { return OBVal(true); }, false},
      {kEcma, "null == empty function value", &MakeNull,
       [] { return OBVal(static_cast<QNB::IFunction*>(nullptr)); }, true},
      {kEcma, "null == function", &MakeNull, &MakeFunction, false},
      {kEcma, "function == null", &MakeFunction, &MakeNull, false},
      {kNative, "10 == '010'", [] { return Int(10); }, [] { return OBVal("010"); }, true},
      {kNative, "'010' == 10", [] { return OBVal("010"); }, [] { return Int(10); }, false},
      {kNative, "1 == '1.0'", [] { return Int(1); }, [] { return OBVal("1.0"); }, true},
      {kNative, "'1.0' == 1", [] { return OBVal("1.0"); }, [] { return Int(1); }, false},
      {kNative, "1 == '1x'", [] { return Int(1); }, [] { return OBVal("1x"); }, false},
      {kNative, "1 == ' 1 '", [] { return Int(1); }, [] { return OBVal(" 1 "); }, true},
      {kNative, "1.5 == '1.5'", [] { return OBVal(1.5); }, [] { return OBVal("1.5"); }, true},
      {kNative, "1 == 1.0", [] { return Int(1); }, [] { return OBVal(1.0); }, true},
      {kNative, "'abc' == 'ABC'", [] { return OBVal("abc"); }, [] { return OBVal("ABC"); }, false},
      {kNative, "'abc' == 'abc'", [] { return OBVal("abc"); }, [] { return OBVal("abc"); }, true},
      // Booleans: texts compare with "true"/"false" where booleans are a kind of their own.
      {kFull, "'1' == true", [] { return OBVal("1"); }, [] { return OBVal(true); }, false},
      {kFull, "'true' == true", [] { return OBVal("true"); }, [] { return OBVal(true); }, true},
      {kFull, "true == 'true'", [] { return OBVal(true); }, [] { return OBVal("true"); }, true},
      {kFull, "true == 1", [] { return OBVal(true); }, [] { return Int(1); }, true},
      {kFull, "1.0 == true", [] { return OBVal(1.0); }, [] { return OBVal(true); }, true},
      {kFull, "true == 1.0", [] { return OBVal(true); }, [] { return OBVal(1.0); }, true},
      {kNative, "'1' == true (an integer here)", [] { return OBVal("1"); }, [] { return OBVal(true); }, true},
      {kNative, "'true' == true (an integer here)", [] { return OBVal("true"); }, [] { return OBVal(true); },
       false},
      // NaN.
      {kNative, "NaN == NaN", [] { return OBVal(kArithNaN); }, [] { return OBVal(kArithNaN); }, false},
      {kNative, "'NaN' == NaN", [] { return OBVal("NaN"); }, [] { return OBVal(kArithNaN); }, false},
      // Objects: the integer 1, their number, or their identity.
      {kNative, "1 == function", [] { return Int(1); }, &MakeFunction, true},
      {kNative, "function == 1", &MakeFunction, [] { return Int(1); }, true},
      {kNative, "function == 1.0", &MakeFunction, [] { return OBVal(1.0); }, true},
      {kNative, "function == '1'", &MakeFunction, [] { return OBVal("1"); }, true},
      {kNative, "function == its copy", &MakeFunction, &MakeFunction, false},
  };
  for (const PredicateRow& row : rows) {
    SCOPED_TRACE(std::string(ModeName(row.mode)) + ": " + row.name);
    CArithModeGuard guard(row.mode);
    const OBVal a = row.a();
    const OBVal b = row.b();
    EXPECT_EQ(OBVal::Equals(a, b), row.expected);
  }
}

// Objects are equal when they are the same registered table, not when they have the same class. A
// copy of a registered value refers to the same table and is equal; a second table made from the
// same key is not.
TEST(OBValArithmeticTest, EqualityOfObjectsByIdentity) {
  const int32_t classKey = QNB::InternKey("Object");
  const OBVal registered(classKey, true);
  const OBVal sameRegistered(registered);
  const OBVal otherRegistered(classKey, true);
  EXPECT_TRUE(OBVal::Equals(registered, sameRegistered));
  EXPECT_FALSE(OBVal::Equals(registered, otherRegistered));
  // The flag is the one difference from the case above, and it is enough to make even a direct
  // copy unequal.
  const OBVal unregistered(classKey, false);
  const OBVal sameUnregistered(unregistered);
  EXPECT_FALSE(OBVal::Equals(unregistered, sameUnregistered)) << "only registered tables compare by identity";
  const OBVal function = MakeFunction();
  EXPECT_TRUE(OBVal::Equals(function, function)) << "the same function object";
}

TEST(OBValArithmeticTest, StrictEquality) {
  // Strict comparison wants the same kind on both sides, with integers and doubles counting as one
  // kind, so 1 === 1.0 holds. Whether null and true are kinds of their own depends on the mode: in
  // native they are the integers 0 and 1, so null === 0 and true === 1 hold there.
  const PredicateRow rows[] = {
      {kNative, "1 === 1.0", [] { return Int(1); }, [] { return OBVal(1.0); }, true},
      {kNative, "1 === '1'", [] { return Int(1); }, [] { return OBVal("1"); }, false},
      {kNative, "'1' === '1'", [] { return OBVal("1"); }, [] { return OBVal("1"); }, true},
      {kEcma, "null === undefined", &MakeNull, &MakeUndefined, false},
      {kEcma, "null === null", &MakeNull, &MakeNull, true},
      {kEcma, "null === 0", &MakeNull, [] { return Int(0); }, false},
      {kNative, "null === 0 (null is 0 here)", &MakeNull, [] { return Int(0); }, true},
      {kFull, "true === 1", [] { return OBVal(true); }, [] { return Int(1); }, false},
      {kNative, "true === 1 (an integer here)", [] { return OBVal(true); }, [] { return Int(1); }, true},
      {kNative, "NaN === NaN", [] { return OBVal(kArithNaN); }, [] { return OBVal(kArithNaN); }, false},
  };
  for (const PredicateRow& row : rows) {
    SCOPED_TRACE(std::string(ModeName(row.mode)) + ": " + row.name);
    CArithModeGuard guard(row.mode);
    EXPECT_EQ(OBVal::StrictEquals(row.a(), row.b()), row.expected);
  }
}

TEST(OBValArithmeticTest, OrderingByMode) {
  struct Row {
    uint32_t mode;
    const char* name;
    MakeOperand a;
    MakeOperand b;
    int sign;  // of Compare(a, b)
  };
  // Again the left side decides. In native mode '10' against 9 compares "10" with "9" and is
  // smaller, since '1' sorts before '9'; the ecma modes compare 10 with 9. Two texts compare byte
  // by byte in both modes tried. The rows with INT_MAX and INT_MIN would come out with the wrong
  // sign if the integers were compared by a wrapping subtraction.
  const Row rows[] = {
      {kNative, "'10' < 9 by text", [] { return OBVal("10"); }, [] { return Int(9); }, -1},
      {kEcma, "'10' > 9 by number", [] { return OBVal("10"); }, [] { return Int(9); }, 1},
      {kFull, "'10' > 9 by number", [] { return OBVal("10"); }, [] { return Int(9); }, 1},
      {kNative, "9 < '10' by number", [] { return Int(9); }, [] { return OBVal("10"); }, -1},
      {kNative, "'10' < '9' strings", [] { return OBVal("10"); }, [] { return OBVal("9"); }, -1},
      {kEcma, "'10' < '9' strings", [] { return OBVal("10"); }, [] { return OBVal("9"); }, -1},
      {kNative, "'B' < 'a' bytes", [] { return OBVal("B"); }, [] { return OBVal("a"); }, -1},
      {kNative, "'' < 'a'", [] { return OBVal(""); }, [] { return OBVal("a"); }, -1},
      {kNative, "'\\xC3' > 'z' unsigned bytes", [] { return OBVal("\xC3"); }, [] { return OBVal("z"); }, 1},
      {kNative, "max > -1", [] { return Int(INT_MAX); }, [] { return Int(-1); }, 1},
      {kNative, "min < max", [] { return Int(INT_MIN); }, [] { return Int(INT_MAX); }, -1},
      {kNative, "2 < 10", [] { return Int(2); }, [] { return Int(10); }, -1},
      {kNative, "3 == 3.0", [] { return Int(3); }, [] { return OBVal(3.0); }, 0},
      {kNative, "2.5 > 2", [] { return OBVal(2.5); }, [] { return Int(2); }, 1},
      {kFull, "false < true", [] { return OBVal(false); }, [] { return OBVal(true); }, -1},
      {kNative, "NaN vs 1", [] { return OBVal(kArithNaN); }, [] { return Int(1); }, 1},
      {kNative, "1 vs NaN", [] { return Int(1); }, [] { return OBVal(kArithNaN); }, 1},
      {kNative, "NaN vs NaN", [] { return OBVal(kArithNaN); }, [] { return OBVal(kArithNaN); }, 1},
      {kEcma, "'abc' vs 1, the text reads as 0", [] { return OBVal("abc"); }, [] { return Int(1); }, -1},
      {kEcma, "undefined vs 0", &MakeUndefined, [] { return Int(0); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(ModeName(row.mode)) + ": " + row.name);
    CArithModeGuard guard(row.mode);
    const int result = OBVal::Compare(row.a(), row.b());
    // Compare promises a sign, not a size, so the result is reduced to -1, 0 or 1: a result of 5
    // gives 1 - 0 = 1, and -5 gives 0 - 1 = -1.
    EXPECT_EQ((result > 0) - (result < 0), row.sign) << result;
  }
  // With NaN on either side the result is positive: > and >= hold, < and <= do not.
  const OBVal nan(kArithNaN), one(1);
  // The pairs hold pointers, so the loop compares the two values above without copying them. The
  // first element spells out its type, from which the list's type is deduced.
  for (const auto& [a, b] : {std::pair<const OBVal*, const OBVal*>{&nan, &one}, {&one, &nan}, {&nan, &nan}}) {
    const int result = OBVal::Compare(*a, *b);
    EXPECT_GT(result, 0);
  }
}

TEST(OBValArithmeticTest, NaNFiniteAndSpecialClasses) {
  struct Row {
    uint32_t mode;
    const char* name;
    MakeOperand x;
    bool isNaN;
    bool isFinite;
    int special;
  };
  // The three answers are independent. IsNaN on a text asks whether the whole text is a number:
  // trailing blanks are allowed, "12x" is not. IsFinite is false just for the infinities, so NaN
  // and undefined count as finite. SpecialNumberClass marks NaN, denormals and infinities in the
  // ecma modes, while native reports them as not special; 1e-310 is denormal because the smallest
  // normal double is about 2.2e-308.
  const Row rows[] = {
      {kNative, "'12 '", [] { return OBVal("12 "); }, false, true, OBVal::kNotSpecial},
      {kNative, "'12x'", [] { return OBVal("12x"); }, true, true, OBVal::kNotSpecial},
      {kNative, "''", [] { return OBVal(""); }, false, true, OBVal::kNotSpecial},
      {kNative, "'1,5' (no comma)", [] { return OBVal("1,5"); }, true, true, OBVal::kNotSpecial},
      {kNative, "'0x1A'", [] { return OBVal("0x1A"); }, false, true, OBVal::kNotSpecial},
      {kFull, "true", [] { return OBVal(true); }, true, true, OBVal::kNotSpecial},
      {kNative, "5", [] { return Int(5); }, false, true, OBVal::kNotSpecial},
      {kNative, "1.5", [] { return OBVal(1.5); }, false, true, OBVal::kNotSpecial},
      {kEcma, "null", &MakeNull, false, true, OBVal::kNotSpecial},
      {kEcma, "undefined", &MakeUndefined, true, true, OBVal::kNotSpecial},
      {kNative, "undefined (0 here)", &MakeUndefined, false, true, OBVal::kNotSpecial},
      {kNative, "function", &MakeFunction, true, true, OBVal::kNotSpecial},
      {kNative, "NaN native", [] { return OBVal(kArithNaN); }, true, true, OBVal::kNotSpecial},
      {kEcma, "NaN", [] { return OBVal(kArithNaN); }, true, true, OBVal::kNaNOrDenormal},
      {kEcma, "denormal", [] { return OBVal(1e-310); }, false, true, OBVal::kNaNOrDenormal},
      {kEcma, "+Infinity", [] { return OBVal(kArithInf); }, false, false, OBVal::kInfinity},
      {kFull, "-Infinity", [] { return OBVal(-kArithInf); }, false, false, OBVal::kInfinity},
      {kNative, "Infinity native", [] { return OBVal(kArithInf); }, false, false, OBVal::kNotSpecial},
      {kEcma, "1.0", [] { return OBVal(1.0); }, false, true, OBVal::kNotSpecial},
      {kEcma, "integer", [] { return Int(0); }, false, true, OBVal::kNotSpecial},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(ModeName(row.mode)) + ": " + row.name);
    CArithModeGuard guard(row.mode);
    const OBVal x = row.x();
    EXPECT_EQ(OBVal::IsNaN(x), row.isNaN);
    EXPECT_EQ(OBVal::IsFinite(x), row.isFinite);
    EXPECT_EQ(OBVal::SpecialNumberClass(x), row.special);
  }
}

TEST(OBValArithmeticTest, ResultsPrintAsNumbers) {
  struct Row {
    const char* name;
    OBVal (*compute)();
    const char* text;
  };
  // Printing hides binary rounding: 0.1 + 0.2 is slightly above 0.3 as a double but prints as
  // "0.3", and 1 / 3 stops after fifteen digits. A double without a fraction prints like an
  // integer, so 5 / 0.5 gives "10", and exponents are written with three digits.
  const Row rows[] = {
      {"0.1 + 0.2",
       [] {
         OBVal a(0.1);
         a.Add(OBVal(0.2));
         return a;
       },
       "0.3"},
      {"5 / 0.5",
       [] {
         OBVal a(5);
         a.Div(OBVal(0.5));
         return a;
       },
       "10"},
      {"max + 1",
       [] {
         OBVal a(INT_MAX);
         a.Add(OBVal(1));
         return a;
       },
       "2147483648"},
      {"'5' + 1 by increment",
       [] {
         OBVal a("5");
         a.AddInt(1);
         return a;
       },
       "6"},
      {"1 / 3",
       [] {
         OBVal a(1);
         a.Div(OBVal(3));
         return a;
       },
       "0.333333333333333"},
      {"1e21 * 1",
       [] {
         OBVal a(1e21);
         a.Mul(OBVal(1));
         return a;
       },
       "1e+021"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.compute().GetString(), row.text);
  }
  OBVal counter(41);
  // Asking for the text here is part of the test: it gives the value a chance to keep "41", which
  // the step below must then discard.
  EXPECT_EQ(counter.GetString(), "41");
  counter.AddInt(1);
  EXPECT_EQ(counter.GetString(), "42") << "the text cached before the step is not reused";
}

// The object runtime's text writer stands behind the text of objects inside a context.
class CObjectTextScope {
public:
  // The current context is remembered before it is replaced. Both the writer and a context are
  // set, because the text of an object comes from the writer when a context is current.
  CObjectTextScope() : m_saved(QNB::GetCurrentContext()) {
    QNB::SetObjectTextWriter(&CObjectTextScope::Write);
    // The address of a plain int serves as a context that is not null. Write leaves that parameter
    // unread, and nothing that uses the context's contents should be called within this scope.
    QNB::SetCurrentContext(reinterpret_cast<QNBExecContext*>(&m_contextStandIn));
    // The counter is shared by all scopes, so each one starts it from zero.
    s_calls = 0;
  }
  ~CObjectTextScope() {
    // The writer is cleared rather than restored to an earlier one, so these scopes must not be
    // nested: the end of the inner one would leave the outer without its writer.
    QNB::SetObjectTextWriter(nullptr);
    QNB::SetCurrentContext(m_saved);
  }
  CObjectTextScope(const CObjectTextScope&) = delete;
  CObjectTextScope& operator=(const CObjectTextScope&) = delete;
  // Static because Write is installed as a plain function pointer and has no object to count in.
  static int s_calls;

private:
  static void Write(QNBExecContext&, const OBVal&, CLunexString& out) {
    ++s_calls;
    // The text is appended to what out already holds, not assigned over it.
    out += "[object]";
  }
  QNBExecContext* m_saved;
  int m_contextStandIn = 0;
};
int CObjectTextScope::s_calls = 0;

TEST(OBValArithmeticTest, ObjectsGiveTheirTextInAContext) {
  const OBVal object(QNB::InternKey("Object"), false);
  // A separate value is asked here, so the object used below has not yet given a text when the
  // context appears.
  EXPECT_EQ(OBVal(QNB::InternKey("Object"), false).GetString(), "1") << "no context: the integer";
  {
    CObjectTextScope scope;
    EXPECT_EQ(object.GetString(), "[object]");
    EXPECT_EQ(object.GetString(), "[object]");
    EXPECT_EQ(CObjectTextScope::s_calls, 2) << "made anew at every call";
    // With a text on the left the object is compared by its own text, so inside the context it
    // equals "[object]" and no longer "1".
    EXPECT_TRUE(OBVal::Equals(OBVal("[object]"), object));
    EXPECT_FALSE(OBVal::Equals(OBVal("1"), object));
    OBVal text("is ");
    text.Add(object);
    EXPECT_EQ(text.GetString(), "is [object]");
  }
  {
    CArithModeGuard guard(kFull);
    CObjectTextScope scope;
    OBVal number(1);
    OBVal withText("x");
    // The left operand is a number and the right one a text, which full-ecma mode joins. The
    // installed writer must leave the text of a plain number alone, so the result is "1x".
    number.Add(withText);
    EXPECT_EQ(number.GetString(), "1x");
  }
}

}  // namespace
