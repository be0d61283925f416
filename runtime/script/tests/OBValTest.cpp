// OBValTest.cpp - construction, views, conversions, copying and lifetime of script values.
#include "script/engine/values/OBVal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "catalogue/store/QNStringtable.h"
#include "platform/framework/CString.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/ValueRuntime.h"

namespace {

using QNB::OBVal;

// Sets the process-wide mode for one test and puts the previous one back.
class CModeGuard {
public:
  // The old mode is read in the member initialiser, before the body sets the new one.
  // SetLanguageMode ignores a mode whose masked value is zero, so a guard given such a mode
  // changes nothing, and putting the old mode back works because the saved word has high bits set.
  explicit CModeGuard(uint32_t mode) : m_saved(QNB::GetLanguageMode()) { QNB::SetLanguageMode(mode); }
  ~CModeGuard() { QNB::SetLanguageMode(m_saved); }
  // A copied guard would put the saved mode back a second time, possibly while another guard's
  // mode is meant to be in force.
  CModeGuard(const CModeGuard&) = delete;
  CModeGuard& operator=(const CModeGuard&) = delete;

private:
  uint32_t m_saved;
};

// A callable that counts its live instances, so ownership faults show as wrong counts.
class CCountedFunction : public QNB::IFunction {
public:
  CCountedFunction() { ++s_live; }
  // The copy constructor has to count as well. A generated one would skip the increment while the
  // destructor still decrements, and the live count would drift below the truth.
  CCountedFunction(const CCountedFunction&) : QNB::IFunction() { ++s_live; }
  ~CCountedFunction() override { --s_live; }
  // Cloning goes through the counting copy constructor, so every clone shows up in s_live. The
  // caller owns the returned object.
  QNB::IFunction* Clone() const override { return new CCountedFunction(*this); }
  static int s_live;
};
int CCountedFunction::s_live = 0;

// NaN compares unequal even to itself, so tests that expect it check with std::isnan instead of
// EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The match ignores case but covers the whole text: "ecma" with a trailing space is not recognised
// and falls back to the native word, as a null pointer does.
TEST(OBValModeTest, ModeWordFromSettingText) {
  struct Row {
    const char* text;
    uint32_t mode;
  };
  const Row rows[] = {
      {"ecma", 0x20000000u},   {"ECMA", 0x20000000u}, {"full-ecma", 0x30000000u}, {"Full-Ecma", 0x30000000u},
      {"native", 0xC0000000u}, {"", 0xC0000000u},     {"ecma ", 0xC0000000u},     {nullptr, 0xC0000000u},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text != nullptr ? row.text : "(null)");
    EXPECT_EQ(QNB::LanguageModeFromText(row.text), row.mode);
  }
}

// Only the top four bits of the argument count: 0x3000000F becomes 0x30000000. The default is
// checked before the guard is built, so this test also depends on every earlier test having put
// the mode back.
TEST(OBValModeTest, SetMasksAndIgnoresZero) {
  EXPECT_EQ(QNB::GetLanguageMode(), 0xC0000000u) << "default is native";
  CModeGuard guard(0x3000000F);
  EXPECT_EQ(QNB::GetLanguageMode(), 0x30000000u);
  QNB::SetLanguageMode(0x0FFFFFFF);  // masks to 0: unchanged
  EXPECT_EQ(QNB::GetLanguageMode(), 0x30000000u);
}

// The type words combine a kind in the low byte (0x01 text, 0x02 number) with the views that are
// present: 0x100 text, 0x200 double, 0x400 integer. So 0x402 is a number held as an integer and
// 0x202 a number held as a double.
TEST(OBValTest, ConstructorsGiveTheirTypeWords) {
  struct Row {
    const char* name;
    OBVal value;
    uint32_t type;
  };
  // The constructor's argument type decides the kind, not the value: 2.0 is not narrowed to an
  // integer, and null text or function pointers still give a text or a function word. A long long
  // is the exception: it becomes an integer if it fits 32 bits, and otherwise a text, which keeps
  // all its digits.
  const Row rows[] = {
      {"default", OBVal(), 0x402},
      {"int", OBVal(-7), 0x402},
      {"integral double stays double", OBVal(2.0), 0x202},
      {"long long that fits", OBVal(-2147483648LL), 0x402},
      {"long long beyond 32 bits", OBVal(4294967296LL), 0x101},
      {"text", OBVal("abc"), 0x101},
      {"null text", OBVal(static_cast<const char*>(nullptr)), 0x101},
      {"function", OBVal(static_cast<QNB::IFunction*>(nullptr)), 0x400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.value.GetTypeWord(), row.type);
  }
  EXPECT_EQ(OBVal(-2147483648LL).ToInt(), INT_MIN);
  EXPECT_EQ(OBVal(4294967296LL).GetString(), "4294967296");
  // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit a
  // long long literal.
  EXPECT_EQ(OBVal(-9223372036854775807LL - 1).GetString(), "-9223372036854775808");
  EXPECT_EQ(OBVal("abcdef", 3).GetString(), "abc");
  // A length of -1 means the text is measured up to its terminator; a length of 3 above cuts
  // "abcdef" to "abc".
  EXPECT_EQ(OBVal("abc", -1).GetString(), "abc");
  EXPECT_EQ(OBVal(CLunexString("xy")).GetString(), "xy");
  EXPECT_EQ(OBVal(CString("pq")).GetString(), "pq");
  // A text whose first byte is zero is the empty string.
  EXPECT_EQ(OBVal(CLunexString("\0ab", 3)).GetString(), "");
  // The setter given a length keeps every byte; a C text ends at its first zero byte.
  OBVal bytes;
  // With the length given, the leading zero byte is data and the result is three bytes long. The
  // same literal without a length ends at once.
  bytes.SetString("\0ab", 3);
  EXPECT_EQ(bytes.GetString(), CLunexString("\0ab", 3));
  bytes.SetString("\0ab");
  EXPECT_EQ(bytes.GetString(), "");
}

// The full bit is what 0x30000000 has beyond 0x20000000. Only with it does a boolean get its own
// type 0x10 and the texts "true" and "false"; otherwise it is the integer 1 or 0. The mode is set
// before each value is built, since the constructor and SetBool choose the type.
TEST(OBValTest, BooleansFollowTheFullBit) {
  {
    CModeGuard guard(QNB::kModeDefault);
    const OBVal t(true);
    EXPECT_EQ(t.GetTypeWord(), 0x402u);
    EXPECT_EQ(t.ToInt(), 1);
    EXPECT_EQ(t.GetString(), "1");
  }
  {
    CModeGuard guard(QNB::kModeEcmaWord);
    EXPECT_EQ(OBVal(false).GetTypeWord(), 0x402u) << "ecma alone keeps integer booleans";
  }
  {
    CModeGuard guard(QNB::kModeFullEcmaWord);
    const OBVal t(true);
    EXPECT_EQ(t.GetTypeWord(), 0x10u);
    EXPECT_EQ(t.GetString(), "true");
    OBVal f;
    f.SetBool(false);
    EXPECT_EQ(f.GetTypeWord(), 0x10u);
    EXPECT_EQ(f.GetString(), "false");
  }
}

// The ecma bit 0x20000000 is set in both ecma modes, so the last two rows agree. Without it,
// undefined, null and NaN all turn into the integer 0.
TEST(OBValTest, UndefinedNullAndNaNFollowTheEcmaBit) {
  struct Row {
    uint32_t mode;
    uint32_t undefinedType, nullType;
    bool nanIsDouble;
  };
  const Row rows[] = {
      {QNB::kModeDefault, 0x402, 0x402, false},
      {QNB::kModeEcmaWord, 0x04, 0x08, true},
      {QNB::kModeFullEcmaWord, 0x04, 0x08, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    CModeGuard guard(row.mode);
    // Starting from a text shows that each setter replaces the earlier kind and does not merely
    // add bits to it.
    OBVal value("text");
    value.SetUndefined();
    EXPECT_EQ(value.GetTypeWord(), row.undefinedType);
    EXPECT_EQ(value.ToInt(), 0);
    value.SetNull();
    EXPECT_EQ(value.GetTypeWord(), row.nullType);
    value.SetNaN();
    if (row.nanIsDouble) {
      EXPECT_EQ(value.GetTypeWord(), 0x202u);
      EXPECT_TRUE(std::isnan(value.GetDouble()));
    } else {
      EXPECT_EQ(value.GetTypeWord(), 0x402u);
      EXPECT_EQ(value.ToInt(), 0);
    }
    // These shared values are read under three modes in one process, so they have to follow the
    // mode in force at the call and not the one in which they were first asked for.
    EXPECT_EQ(QNB::GetUndefined().GetTypeWord(), row.undefinedType);
    EXPECT_EQ(QNB::GetNull().GetTypeWord(), row.nullType);
  }
}

TEST(OBValTest, TextOfTheKinds) {
  CModeGuard guard(QNB::kModeFullEcmaWord);
  OBVal undefinedValue;
  undefinedValue.SetUndefined();
  OBVal nullValue;
  nullValue.SetNull();
  EXPECT_EQ(undefinedValue.GetString(), "undefined");
  EXPECT_EQ(nullValue.GetString(), "null");
  // Written as a subtraction so that the argument stays an int; 2147483648 alone has a wider type
  // and would pick another constructor.
  EXPECT_EQ(OBVal(-2147483647 - 1).GetString(), "-2147483648");
  EXPECT_EQ(OBVal(static_cast<QNB::IFunction*>(nullptr)).GetString(), "0");
  EXPECT_EQ(OBVal().GetString(), "0");
}

TEST(OBValTest, IntegerViewOfNumbersAndTexts) {
  OBVal three(3.0);
  // Reading can change the type word, so the order matters here: ToInt runs first, and the checks
  // after it see 0x202 turned into 0x402.
  EXPECT_EQ(three.ToInt(), 3);
  EXPECT_EQ(three.GetTypeWord(), 0x402u) << "an integral double becomes an integer";
  EXPECT_EQ(three.GetString(), "3");

  OBVal threeHalf(3.5);
  EXPECT_EQ(threeHalf.ToInt(), 3);
  EXPECT_EQ(threeHalf.GetTypeWord(), 0x202u) << "not integral: no integer view";
  EXPECT_DOUBLE_EQ(threeHalf.GetDouble(), 3.5);

  OBVal text("42");
  EXPECT_EQ(text.ToInt(), 42);
  EXPECT_EQ(text.GetTypeWord(), 0x501u);
  EXPECT_EQ(text.GetString(), "42");
  // The canonical type leaves out views that were only cached: 0x501 is a text with an added
  // integer view, and its canonical type is 0x101.
  EXPECT_EQ(text.GetCanonicalType(), 0x101u);

  struct Row {
    double value;
    int expected;
  };
  // In range, the fraction is cut towards zero, so -2.7 gives -2. Outside the 32-bit range, and
  // for NaN and infinity, the answer is INT_MIN. As -2147483648.0 gives INT_MIN legitimately, a
  // caller cannot tell the two cases apart from the result.
  const Row rows[] = {
      {-2.7, -2},
      {2147483647.0, 2147483647},
      {-2147483648.0, INT_MIN},
      {2147483648.0, INT_MIN},
      {3e10, INT_MIN},
      {kNaN, INT_MIN},
      {-kInf, INT_MIN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(OBVal(row.value).ToInt(), row.expected);
  }
}

// MakeText changes the kind itself, from number to text, and keeps the integer view: 0x402 becomes
// 0x501. GetString on a number only adds the text view, 0x402 plus 0x100, and the value stays a
// number.
TEST(OBValTest, MakeTextKeepsTheNumberViews) {
  OBVal five(5);
  five.MakeText(true);
  EXPECT_TRUE(five.IsString());
  EXPECT_EQ(five.GetTypeWord(), 0x501u);
  EXPECT_EQ(five.GetString(), "5");
  EXPECT_EQ(five.ToInt(), 5);

  OBVal number(7);
  EXPECT_EQ(number.GetString(), "7");
  EXPECT_EQ(number.GetTypeWord(), 0x502u) << "asking for the text adds the string view";
  EXPECT_EQ(number.GetCanonicalType(), 0x402u);
}

// The loose reading takes the leading number and ignores the rest, so "12px" is 12 and "abc" is 0
// in each mode tested. The strict reading differs only in full mode, where leftover characters
// make the result NaN. Surrounding spaces are accepted, and a comma works as the decimal
// separator.
TEST(OBValTest, NumberViewByModeAndStrictness) {
  struct Row {
    uint32_t mode;
    const char* text;
    double loose;   // GetDouble
    double strict;  // GetDoubleStrict of a fresh value
  };
  const Row rows[] = {
      {QNB::kModeDefault, "12px", 12, 12},      {QNB::kModeFullEcmaWord, "12px", 12, kNaN},
      {QNB::kModeEcmaWord, "abc", 0, 0},        {QNB::kModeFullEcmaWord, "abc", 0, kNaN},
      {QNB::kModeFullEcmaWord, "", 0, 0},       {QNB::kModeFullEcmaWord, "3,5", 3.5, 3.5},
      {QNB::kModeFullEcmaWord, " 12 ", 12, 12}, {QNB::kModeDefault, "1e3", 1000, 1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    SCOPED_TRACE(row.mode);
    CModeGuard guard(row.mode);
    // Two separate values are needed because the first reading caches its number view in the
    // value; with a shared one, the loose result could answer the strict call or the other way
    // round.
    const OBVal loose(row.text);
    const OBVal strict(row.text);
    const double strictValue = strict.GetDoubleStrict();
    EXPECT_EQ(loose.GetDouble(), row.loose);
    if (std::isnan(row.strict)) {
      EXPECT_TRUE(std::isnan(strictValue));
    } else {
      EXPECT_EQ(strictValue, row.strict);
    }
    // The text word 0x101 gains the double view 0x200. This holds for the NaN rows too, so a
    // failed strict parse is cached like any other result.
    EXPECT_EQ(strict.GetTypeWord(), 0x301u) << "the number view is cached";
  }
  // Undefined reads NaN only strictly in full mode.
  {
    CModeGuard guard(QNB::kModeEcmaWord);
    OBVal undefinedValue;
    undefinedValue.SetUndefined();
    EXPECT_EQ(undefinedValue.GetDoubleStrict(), 0.0);
  }
  {
    CModeGuard guard(QNB::kModeFullEcmaWord);
    OBVal undefinedValue;
    undefinedValue.SetUndefined();
    OBVal nullValue;
    nullValue.SetNull();
    EXPECT_TRUE(std::isnan(undefinedValue.GetDoubleStrict()));
    EXPECT_EQ(nullValue.GetDoubleStrict(), 0.0);
  }
}

// From a text, ToInt64 skips leading space, takes a sign and digits, and stops at the first other
// character. Too many digits saturate at LLONG_MAX or LLONG_MIN. Doubles are cut towards zero, and
// NaN gives LLONG_MIN.
TEST(OBValTest, SixtyFourBitReadings) {
  EXPECT_EQ(OBVal(" -123abc").ToInt64(), -123);
  EXPECT_EQ(OBVal("+77").ToInt64(), 77);
  EXPECT_EQ(OBVal("abc").ToInt64(), 0);
  EXPECT_EQ(OBVal("99999999999999999999").ToInt64(), LLONG_MAX);
  EXPECT_EQ(OBVal("-99999999999999999999").ToInt64(), LLONG_MIN);
  EXPECT_EQ(OBVal(1e10).ToInt64(), 10000000000LL);
  EXPECT_EQ(OBVal(-2.9).ToInt64(), -2);
  EXPECT_EQ(OBVal(kNaN).ToInt64(), LLONG_MIN);
  EXPECT_EQ(OBVal(-5).ToInt64(), -5);
  EXPECT_EQ(OBVal(4294967296LL).ToInt64(), 4294967296LL) << "read back from its text";

  EXPECT_EQ(OBVal(1e10).ToInteger(), 10000000000LL);
  EXPECT_EQ(OBVal(-2.9).ToInteger(), -2);
  // ToInteger reads the full 64-bit range only from numbers. A text goes through ToInt and is
  // therefore bound to the 32-bit range.
  EXPECT_EQ(OBVal("12.9").ToInteger(), 12) << "not a number: ToInt";
  // The edges of the 64-bit range and the doubles outside it, as a sort's comparator answer
  // is read.
  EXPECT_EQ(OBVal(-0.5).ToInteger(), 0);
  EXPECT_EQ(OBVal(kNaN).ToInteger(), LLONG_MIN);
  EXPECT_EQ(OBVal(std::numeric_limits<double>::infinity()).ToInteger(), LLONG_MIN);
  EXPECT_EQ(OBVal(-std::numeric_limits<double>::infinity()).ToInteger(), LLONG_MIN);
  EXPECT_EQ(OBVal(-9223372036854775808.0).ToInteger(), LLONG_MIN) << "the lowest value is in range";
  EXPECT_EQ(OBVal(9223372036854775808.0).ToInteger(), LLONG_MIN) << "2^63 is not";
  // This is the largest double below 2^63, namely 2^63 - 1024, as doubles of this size are 1024
  // apart. It is the last value that converts before the out-of-range answer starts.
  EXPECT_EQ(OBVal(9223372036854774784.0).ToInteger(), 9223372036854774784LL);
}

// Full mode is needed for the boolean, undefined and null rows to test their own types and not
// plain integers. Two rows are easy to get wrong: NaN counts as true, and a text is judged by
// having characters, so "0" and "false" are true.
TEST(OBValTest, Truthiness) {
  CModeGuard guard(QNB::kModeFullEcmaWord);
  OBVal undefinedValue;
  undefinedValue.SetUndefined();
  OBVal nullValue;
  nullValue.SetNull();
  CCountedFunction* function = new CCountedFunction();
  struct Row {
    const char* name;
    // The row refers to a named value and does not copy it, so the values must be declared before
    // the table and outlive it.
    const OBVal& value;
    bool expected;
  };
  const OBVal nan(kNaN), empty(""), zeroText("0"), falseText("false"), zero(0), zeroDouble(0.0),
      negativeZero(-0.0), two(2), half(0.5), t(true), f(false), fn(function),
      noFunction(static_cast<QNB::IFunction*>(nullptr));
  const Row rows[] = {
      {"NaN", nan, true},
      {"empty text", empty, false},
      {"text 0", zeroText, true},
      {"text false", falseText, true},
      {"0", zero, false},
      {"0.0", zeroDouble, false},
      {"-0.0", negativeZero, false},
      {"2", two, true},
      {"0.5", half, true},
      {"true", t, true},
      {"false", f, false},
      {"undefined", undefinedValue, false},
      {"null", nullValue, false},
      {"function", fn, true},
      {"empty function value", noFunction, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.value.ToBool(), row.expected);
  }
}

TEST(OBValTest, AssignCopiesTheCanonicalType) {
  OBVal text("42");
  // The reading adds the integer view, making the source 0x501. Without it the check that views
  // are not copied would prove nothing.
  ASSERT_EQ(text.ToInt(), 42);
  OBVal copy;
  copy.Assign(text, true);
  EXPECT_EQ(copy.GetTypeWord(), 0x101u) << "cached views are not copied";
  EXPECT_EQ(copy.GetString(), "42");

  OBVal flagged(5);
  // Flag bits lie above the type: 0x01000000 joined to 0x402 gives the 0x01000402 expected from
  // Clone below, while assignment brings over only 0x402.
  flagged.AddTypeFlags(0x01000000);
  OBVal plain;
  plain = flagged;
  EXPECT_EQ(plain.GetTypeWord(), 0x402u) << "assignment keeps no flag bits";
  std::unique_ptr<OBVal> clone(flagged.Clone());
  EXPECT_EQ(clone->GetTypeWord(), 0x01000402u) << "Clone keeps them";
  EXPECT_EQ(clone->ToInt(), 5);

  OBVal fromEmptyString("");
  OBVal target("old");
  target = fromEmptyString;
  EXPECT_EQ(target.GetString(), "");
  EXPECT_TRUE(target.IsString());

  OBVal number(2.5);
  target = number;
  EXPECT_EQ(target.GetTypeWord(), 0x202u);
  EXPECT_EQ(target.GetDouble(), 2.5);
}

// Protection stops assignment and Move, which leave the value as it was without reporting
// anything. The setters do not look at the flag: they write a new type word, and the flag
// disappears with the old one.
TEST(OBValTest, WriteProtection) {
  OBVal protectedValue(1);
  protectedValue.AddTypeFlags(OBVal::kWriteProtected);
  OBVal source("new");
  protectedValue = source;
  EXPECT_EQ(protectedValue.ToInt(), 1);
  protectedValue.Move(source);
  EXPECT_EQ(protectedValue.ToInt(), 1);
  EXPECT_EQ(source.GetString(), "new") << "a refused move leaves the source alone";
  EXPECT_TRUE(protectedValue.IsWriteProtected());

  protectedValue.SetInt(9);
  EXPECT_EQ(protectedValue.ToInt(), 9);
  EXPECT_FALSE(protectedValue.IsWriteProtected()) << "setters replace the whole type word";
  protectedValue = source;
  EXPECT_EQ(protectedValue.GetString(), "new");
}

TEST(OBValTest, MoveTakesTheTextOver) {
  OBVal source("payload");
  // The address of the text object is kept, not its contents, so the check after the move can tell
  // a handover from a copy with equal characters.
  const CLunexString* text = &source.GetString();
  OBVal target(3);
  target.Move(source);
  EXPECT_EQ(&target.GetString(), text) << "the text object itself changes hands";
  EXPECT_EQ(target.GetString(), "payload");
  EXPECT_EQ(source.GetString(), "") << "the source is left without text";

  OBVal moved(std::move(target));
  EXPECT_EQ(moved.GetString(), "payload");
}

TEST(OBValTest, FunctionsAreOwnedAndCloned) {
  // The counts below are absolute, so the test stops here if an earlier test left an instance
  // alive.
  ASSERT_EQ(CCountedFunction::s_live, 0);
  {
    OBVal original(new CCountedFunction());
    EXPECT_EQ(original.GetTypeWord(), 0x400u);
    EXPECT_EQ(original.ToInt(), 1);
    // Running count up to the move: original 1, copy 2, target 3, then back to 2 when SetInt drops
    // target's clone. Cloning on copy gives each value a function of its own to delete.
    OBVal copy(original);
    EXPECT_EQ(CCountedFunction::s_live, 2) << "a copy holds a clone";
    EXPECT_NE(copy.GetFunction(), original.GetFunction());

    OBVal target(5);
    target = original;
    EXPECT_EQ(CCountedFunction::s_live, 3);
    target.SetInt(1);
    EXPECT_EQ(CCountedFunction::s_live, 2) << "a setter deletes the function";

    OBVal taker;
    taker.Move(copy);
    EXPECT_EQ(CCountedFunction::s_live, 2) << "a move takes the function over";
    EXPECT_FALSE(copy.HasFunction());
    EXPECT_TRUE(taker.HasFunction());

    // This instance lives on the stack, so the value must not own it. Passing true makes
    // SetFunction clone it, whereas false hands the pointer over to be deleted by the value.
    CCountedFunction shared;
    taker.SetFunction(&shared, true);
    EXPECT_EQ(CCountedFunction::s_live, 3) << "old deleted, clone held, argument untouched";
    EXPECT_NE(taker.GetFunction(), &shared);
    OBVal number(7);
    number.SetFunction(new CCountedFunction(), false);
    EXPECT_EQ(number.GetTypeWord(), 0x402u) << "SetFunction leaves the type word";
    EXPECT_EQ(CCountedFunction::s_live, 4);
    // Setting the function already held must be recognised as no change. Deleting the old one
    // first would leave the value with a dangling pointer.
    number.SetFunction(number.GetFunction(), false);
    EXPECT_EQ(CCountedFunction::s_live, 4) << "the same function is no change";
  }
  EXPECT_EQ(CCountedFunction::s_live, 0);
}

// The argument may point into the text being replaced, so SetString has to take the new characters
// before it lets the old text go. The steps run "abcdef", from offset 2 "cdef", then the first two
// characters "cd".
TEST(OBValTest, SetStringFromItsOwnText) {
  OBVal value("abcdef");
  value.SetString(value.GetString());
  EXPECT_EQ(value.GetString(), "abcdef");
  value.SetString(value.GetString().c_str() + 2);
  EXPECT_EQ(value.GetString(), "cdef");
  value.SetString(value.GetString().c_str(), 2);
  EXPECT_EQ(value.GetString(), "cd");
  value.ToInt();
  value.SetString("17");
  EXPECT_EQ(value.GetTypeWord(), 0x101u) << "a new text drops the cached views";
  EXPECT_EQ(value.ToInt(), 17);
  value.SetEmptyString();
  EXPECT_EQ(value.GetString(), "");
  EXPECT_EQ(value.GetTypeWord(), 0x101u);
}

TEST(OBValTest, TextOfATemporaryStaysReadable) {
  // The temporary dies at the end of this statement. The pointer stays readable only because the
  // released text is kept for the thread; after another release or ThreadCleanUp it must not be
  // used.
  const char* text = OBVal(CLunexString("kept after release")).GetString().c_str();
  // The temporary is gone; its text is the thread's kept text until the next release.
  EXPECT_STREQ(text, "kept after release");
  QNB::ThreadCleanUp();
  OBVal other("x");
  other.SetInt(1);  // releases again on a clean thread
}

// Names get negative keys, and non-negative keys stand for integers, which is why key 7 has the
// name "7" without being interned. KeyHash gives an interned name its key and otherwise the plain
// hash, without entering the name in the table.
TEST(OBValTest, KeysForwardToTheKeyTable) {
  const int32_t key = QNB::InternKey("obvalTestName");
  EXPECT_LT(key, 0);
  EXPECT_EQ(QNB::InternKey("obvalTestName", 13), key);
  EXPECT_EQ(QNB::KeyName(key), "obvalTestName");
  EXPECT_EQ(QNB::KeyName(7), "7");
  EXPECT_EQ(QNB::KeyHash("obvalTestName"), key);
  EXPECT_EQ(QNB::KeyHash("obvalNeverInterned"), QNStringtable::HashName("obvalNeverInterned"));
  EXPECT_EQ(QNB::KeyName(QNB::KeyHash("obvalNeverInterned2")), "") << "hashing does not intern";
}

// A table that records how the last value let go of it.
class CProbeTable : public Symt {
public:
  // The record lives outside the table because it is read after the table has been destroyed. A
  // refCountAtClear of -1 means that Clear has not run.
  struct Record {
    int clearCalls = 0;
    int32_t refCountAtClear = -1;
    bool destroyed = false;
    bool memberPresentAtClear = false;
  };
  explicit CProbeTable(Record& record) : Symt(false, 0), m_record(record) {}
  ~CProbeTable() override { m_record.destroyed = true; }
  void Clear() override {
    // Only the first call is recorded, and before the base class empties the table; afterwards the
    // member check would always fail.
    if (m_record.clearCalls++ == 0) {
      m_record.refCountAtClear = GetRefCount();
      m_record.memberPresentAtClear = !IsEmpty() && !m_record.destroyed;
    }
    // The base Clear still has to run, or the members would not be released at this point.
    Symt::Clear();
  }

private:
  // Held by reference, so the record must be declared outside the scope in which the table dies.
  Record& m_record;
};

TEST(OBValObjectTest, TablesAreSharedAndClearedBeforeTheLastRelease) {
  CProbeTable::Record record;
  const int functionsBefore = CCountedFunction::s_live;
  {
    OBVal first(new CProbeTable(record));
    EXPECT_EQ(first.GetTypeWord(), 0x400u);
    EXPECT_EQ(first.ToInt(), 1);
    EXPECT_EQ(first.GetRefCount(), 1);
    OBVal member(new CCountedFunction());
    first.SetMember(QNB::InternKey("obvalMember"), &member);
    {
      // Reference count in this block: second makes 2, third makes 3, and the move hands third's
      // reference to taker without a change. Leaving the block releases second and taker, which
      // brings it back to 1.
      OBVal second(first);
      EXPECT_EQ(first.GetRefCount(), 2);
      EXPECT_EQ(second.GetObject(), first.GetObject());
      OBVal third;
      third = second;
      EXPECT_EQ(first.GetRefCount(), 3);
      OBVal taker;
      taker.Move(third);
      EXPECT_EQ(first.GetRefCount(), 3) << "a move does not count";
      EXPECT_FALSE(third.IsObject());
    }
    EXPECT_EQ(first.GetRefCount(), 1);
    EXPECT_EQ(record.clearCalls, 0) << "values still referring keep the table intact";
    EXPECT_NE(first.FindMember(QNB::InternKey("obvalMember")), nullptr);
  }
  EXPECT_EQ(record.clearCalls, 1);
  EXPECT_EQ(record.refCountAtClear, 1) << "cleared while the last reference still holds it";
  EXPECT_TRUE(record.memberPresentAtClear);
  EXPECT_TRUE(record.destroyed);
  EXPECT_EQ(CCountedFunction::s_live, functionsBefore) << "the member's function went with it";
}

// A value keeps its table and its function in one word, and a pair of its own when it holds
// both (a script function is both): every way in and out of each state keeps both parts, counts
// the table's references and deletes each function once.
TEST(OBValObjectTest, TableAndFunctionHeldTogether) {
  const int functionsBefore = CCountedFunction::s_live;
  {
    auto* table = new Symt(false, 0);
    OBVal both(table);
    EXPECT_EQ(static_cast<QNB::CSharedTable*>(both.GetObject()), both.GetSharedTable())
        << "a table's address is its Symt's";
    EXPECT_EQ(both.GetObject(), table);
    auto* function = new CCountedFunction();
    // Passing false hands the function over, so both now owns it and the test must not delete it.
    both.SetFunction(function, false);
    EXPECT_EQ(both.GetObject(), table) << "the table stays when a function joins it";
    EXPECT_EQ(both.GetFunction(), function);
    EXPECT_TRUE(both.IsObject());
    EXPECT_TRUE(both.HasFunction());
    EXPECT_EQ(both.GetTypeWord(), 0x400u);

    OBVal copy(both);
    EXPECT_EQ(copy.GetObject(), table) << "a copy shares the table";
    EXPECT_NE(copy.GetFunction(), function) << "and holds a clone";
    EXPECT_EQ(table->GetRefCount(), 2);
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore + 2);

    // A function value given another table keeps its function; given none, it keeps the
    // function alone, which a new table then joins again.
    auto* other = new Symt(false, 0);
    OBVal otherHolder(other);
    copy.SetMember(QNB::InternKey("heldMember"), &otherHolder);
    // Three functions live now: the one in both, the clone in copy and this one. The Assign below
    // deletes this one and clones another, so the count stays at three while the table gains its
    // third reference.
    OBVal functionOnly(new CCountedFunction());
    EXPECT_FALSE(functionOnly.IsObject());
    EXPECT_EQ(functionOnly.GetSharedTable(), nullptr);
    functionOnly.Assign(both, false);
    EXPECT_EQ(functionOnly.GetObject(), table);
    EXPECT_TRUE(functionOnly.HasFunction());
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore + 3) << "the old function replaced by a clone";
    EXPECT_EQ(table->GetRefCount(), 3);

    // Swap and move carry both parts.
    OBVal number(7);
    // The swap exchanges the contents whole: number gets table and function, functionOnly gets the
    // integer. Nothing is cloned or counted, so the table still has three references after the
    // move that follows.
    number.SwapWith(functionOnly);
    EXPECT_EQ(number.GetObject(), table);
    EXPECT_TRUE(number.HasFunction());
    EXPECT_FALSE(functionOnly.HasFunction());
    EXPECT_FALSE(functionOnly.IsObject());
    OBVal taker;
    taker.Move(number);
    EXPECT_EQ(taker.GetObject(), table);
    EXPECT_TRUE(taker.HasFunction());
    EXPECT_FALSE(number.IsObject());
    EXPECT_FALSE(number.HasFunction());
    EXPECT_EQ(table->GetRefCount(), 3);

    // Taking a table: SetObject lets the function go; a setter lets both go.
    taker.SetObject(other);
    EXPECT_EQ(taker.GetObject(), other);
    EXPECT_FALSE(taker.HasFunction());
    EXPECT_EQ(table->GetRefCount(), 2);
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore + 2);
    copy.SetString("text");
    EXPECT_FALSE(copy.IsObject());
    EXPECT_FALSE(copy.HasFunction());
    EXPECT_EQ(table->GetRefCount(), 1);
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore + 1);

    // A string made from a function object in full mode keeps both parts, as before.
    {
      CModeGuard full(QNB::kModeFullEcmaWord);
      OBVal joined(both);
      // Add turns the value into a text, but it still carries the table and its own clone, so the
      // count is two above the start until joined goes out of scope.
      joined.Add(OBVal("!"));
      EXPECT_TRUE(joined.IsString());
      EXPECT_EQ(joined.GetObject(), table);
      EXPECT_TRUE(joined.HasFunction());
      EXPECT_EQ(CCountedFunction::s_live, functionsBefore + 2);
    }
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore + 1);

    // Dropping the function leaves the table alone, dropping the table the function alone.
    both.SetFunction(nullptr, false);
    EXPECT_EQ(both.GetObject(), table);
    EXPECT_FALSE(both.HasFunction());
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore);
    both.SetFunction(new CCountedFunction(), false);
    both.SetObject(nullptr);
    EXPECT_FALSE(both.IsObject());
    EXPECT_FALSE(both.HasFunction()) << "SetObject deletes the function";
    EXPECT_EQ(CCountedFunction::s_live, functionsBefore);
  }
  EXPECT_EQ(CCountedFunction::s_live, functionsBefore);
}

// A chain a million tables deep, as "a = {next: a}" or "a = [a]" in a loop builds it, is
// released without one stack frame per level (the sanitizer run's default stack is far too
// small for that), and still clears and frees every table, the innermost one last.
TEST(OBValObjectTest, DeepChainsAreReleasedWithoutRecursion) {
  constexpr int kLevels = 100000;
  const int32_t next = QNB::InternKey("obvalNext");
  for (const bool arrays : {false, true}) {
    SCOPED_TRACE(arrays ? "a = [a]" : "a = {next: a}");
    CProbeTable::Record record;
    {
      OBVal chain(new CProbeTable(record));
      // The member gives the probe table something to hold; without it memberPresentAtClear could
      // not become true.
      OBVal marker(1);
      chain.SetMember(next, &marker);
      for (int level = 0; level < kLevels; ++level) {
        auto* table = new Symt(false, 0);
        // The chain so far moves into a new heap value that the table takes over, and chain then
        // holds that table. Each table thus has exactly one reference, from the level outside it,
        // so dropping the outermost one releases them all, with the probe table at the innermost
        // end.
        table->Insert(arrays ? 0 : next, new OBVal(std::move(chain)), Symt::kTakeOver);
        chain.SetObject(table);
      }
      EXPECT_FALSE(record.destroyed);
    }
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(record.clearCalls, 1);
    EXPECT_EQ(record.refCountAtClear, 1) << "cleared while the last reference still holds it";
    EXPECT_TRUE(record.memberPresentAtClear);
  }
}

// On a value without a table, the getters answer zero or null, SetMember returns null, and the
// setters for flags and class key do nothing. Callers need not check IsObject first.
TEST(OBValObjectTest, ForwardersWithoutATable) {
  OBVal number(3);
  OBVal member(1);
  EXPECT_EQ(number.GetRefCount(), 0);
  EXPECT_EQ(number.GetClassKey(), 0);
  EXPECT_EQ(number.GetCount(), 0);
  EXPECT_EQ(number.GetObjectId(), 0);
  EXPECT_EQ(number.GetPrototype(), nullptr);
  EXPECT_EQ(number.FindMember(QNB::InternKey("x")), nullptr);
  EXPECT_EQ(number.SetMember(QNB::InternKey("x"), &member), nullptr);
  EXPECT_FALSE(number.TestObjectFlags(0xFFFFFFFF));
  number.SetObjectFlags(1);  // nothing to change, nothing to crash
  number.SetClassKey(5);
  EXPECT_EQ(number.ToInt(), 3);
}

TEST(OBValObjectTest, ValuesNamedByKeys) {
  const int32_t classKey = QNB::InternKey("obvalClass");
  struct Row {
    uint32_t mode;
    const char* name;
    uint32_t type;
    int integer;
  };
  // The names "true" and "false" give the boolean type 0x10 even in the default mode, where
  // OBVal(true) would be the integer 0x402. The names "null" and "undefined" follow the ecma bit.
  const Row rows[] = {
      {QNB::kModeDefault, "true", 0x10, 1},      {QNB::kModeDefault, "false", 0x10, 0},
      {QNB::kModeDefault, "null", 0x402, 0},     {QNB::kModeDefault, "undefined", 0x402, 0},
      {QNB::kModeEcmaWord, "null", 0x08, 0},     {QNB::kModeEcmaWord, "undefined", 0x04, 0},
      {QNB::kModeFullEcmaWord, "true", 0x10, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SCOPED_TRACE(row.mode);
    CModeGuard guard(row.mode);
    const OBVal value(QNB::InternKey(row.name), false);
    EXPECT_EQ(value.GetTypeWord(), row.type);
    EXPECT_EQ(value.ToInt(), row.integer);
    EXPECT_FALSE(value.IsObject());
  }
  // The second argument decides registration: with true the object gets a non-zero id, with false
  // the id stays 0. The class key is set either way.
  const OBVal registered(classKey, true);
  const OBVal unregistered(classKey, false);
  EXPECT_EQ(registered.GetTypeWord(), 0x400u);
  EXPECT_EQ(registered.GetClassKey(), classKey);
  EXPECT_NE(registered.GetObjectId(), 0);
  EXPECT_EQ(unregistered.GetClassKey(), classKey);
  EXPECT_EQ(unregistered.GetObjectId(), 0);
  EXPECT_EQ(registered.GetCount(), 0);

  OBVal byKey("text");
  byKey.SetTypeByKey(classKey);
  EXPECT_TRUE(byKey.IsObject());
  EXPECT_EQ(byKey.GetObjectId(), 0) << "SetTypeByKey makes an unregistered object";
  OBVal made(new CCountedFunction());
  // MakeObject registers the new table, unlike SetTypeByKey above, and deletes the function the
  // value held before.
  Symt* table = made.MakeObject(classKey);
  EXPECT_EQ(made.GetObject(), table);
  EXPECT_NE(made.GetObjectId(), 0);
  EXPECT_FALSE(made.HasFunction());
}

// Digits become an index only when the given table is an array: "007" is then 7, while for a plain
// object, or without a table, it is interned as a name with its zeros. Texts that are not all
// digits, or too large for a 32-bit key such as "99999999999", are names even for an array.
TEST(OBValObjectTest, MemberKeys) {
  OBVal array(QNB::InternKey("Array"), false);
  OBVal plain(QNB::InternKey("Object"), false);
  // The tables belong to the two values above, so these pointers are good only while those values
  // hold them.
  const Symt* arrayTable = array.GetObject();
  const Symt* plainTable = plain.GetObject();
  EXPECT_EQ(OBVal("007").ToKey(arrayTable), 7) << "an empty Array counts as an array";
  OBVal element(1);
  ASSERT_NE(array.SetMember(0, &element), nullptr);
  EXPECT_EQ(OBVal("12").ToKey(arrayTable), 12);
  EXPECT_EQ(OBVal("007").ToKey(plainTable), QNB::InternKey("007"));
  EXPECT_EQ(OBVal("007").ToKey(), QNB::InternKey("007"));
  EXPECT_EQ(OBVal("1a").ToKey(arrayTable), QNB::InternKey("1a"));
  EXPECT_EQ(OBVal("99999999999").ToKey(arrayTable), QNB::InternKey("99999999999"));
  EXPECT_EQ(OBVal(5).ToKey(), 5);
  // Returning -1 itself could be mistaken for a name's key, since those are negative; the number
  // is therefore interned through its text.
  EXPECT_EQ(OBVal(-1).ToKey(), QNB::InternKey("-1")) << "a negative integer is a name";
  EXPECT_EQ(OBVal(2.0).ToKey(), 2);
  EXPECT_EQ(OBVal("name").ToKey(arrayTable), QNB::InternKey("name"));
}

// The per-thread state: the script count is process-wide, the flags and the debugger object
// belong to the thread.
class CCountedDebugObject : public QNB::IThreadDebugObject {
public:
  CCountedDebugObject() { ++s_live; }
  ~CCountedDebugObject() override { --s_live; }
  static int s_live;
};
int CCountedDebugObject::s_live = 0;

TEST(OBValRuntimeTest, ThreadStateAndCleanUp) {
  const int32_t before = QNB::GetRunningScriptCount();
  // Entering returns the flags the thread had before, and LeaveScriptThread needs them back to
  // restore them. This lets script runs nest on one thread.
  const uint32_t previous = QNB::EnterScriptThread(0x55);
  EXPECT_EQ(QNB::GetRunningScriptCount(), before + 1);
  EXPECT_EQ(QNB::GetThreadScriptFlags(), 0x55u);
  // A fresh thread starts with flags 0 although this one has 0x55, which shows that they are not
  // shared.
  std::thread([] { EXPECT_EQ(QNB::GetThreadScriptFlags(), 0u); }).join();
  QNB::LeaveScriptThread(previous);
  EXPECT_EQ(QNB::GetRunningScriptCount(), before);
  EXPECT_EQ(QNB::GetThreadScriptFlags(), previous);

  QNB::SetThreadDebugObject(std::make_unique<CCountedDebugObject>());
  EXPECT_EQ(CCountedDebugObject::s_live, 1);
  QNB::ThreadCleanUp();
  EXPECT_EQ(CCountedDebugObject::s_live, 0);
  EXPECT_EQ(QNB::GetThreadDebugObject(), nullptr);

  // A worker thread that ends without calling the clean-up still frees its state.
  std::thread([] {
    QNB::SetThreadDebugObject(std::make_unique<CCountedDebugObject>());
    // Replacing the text with an integer releases it on the worker, so that thread also has a kept
    // text to free when it ends.
    OBVal("released on the worker").SetInt(0);
  }).join();
  EXPECT_EQ(CCountedDebugObject::s_live, 0);
}

TEST(OBValRuntimeTest, LocalesAreExplicit) {
  EXPECT_NE(QNB::GetCLocale(), nullptr);
  EXPECT_NE(QNB::GetUserLocale(), nullptr);
  EXPECT_FALSE(QNB::SetUserLocale(""));
  EXPECT_FALSE(QNB::SetUserLocale("no_SUCH.locale-name"));
  // The "C" locale exists everywhere, so this call can be expected to succeed on any machine. A
  // refused name returns false, and a user locale remains available throughout.
  EXPECT_TRUE(QNB::SetUserLocale("C"));
  EXPECT_NE(QNB::GetUserLocale(), nullptr);
}

}  // namespace
