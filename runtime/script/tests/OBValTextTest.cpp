// OBValTextTest.cpp - number texts and reading, UTF-8 walking, case, encodings and appending.
#include "script/engine/values/OBValText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "script/engine/symbols/Symt.h"
#include "script/engine/values/IFunction.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

using QNB::OBVal;

namespace {

// Every test starts in the default (native) mode and leaves it so.
class OBValTextTest : public testing::Test {
protected:
  void SetUp() override { QNB::SetLanguageMode(QNB::kModeDefault); }
  void TearDown() override {
    QNB::SetLanguageMode(QNB::kModeDefault);
    // The append test changes the growth percent, which outlives a single test. A setting of 10
    // means 110 percent, the figure that test's first capacity checks count on, so it has to be
    // back in place before they run again.
    QNB::ApplyStringReserveSetting(10);
  }
};

// Wraps the out parameter so that a number's text can be compared in one expression. The text
// starts empty, so this helper cannot show whether WriteNumberText replaces or appends.
CLunexString ObtTestNumberText(double value) {
  CLunexString text;
  OBVal::WriteNumberText(value, text);
  return text;
}

// The smallest function object a value can hold, needed only for the log text test. It has no
// state, so Clone has nothing to copy and returns a new heap object.
class COBValTextFunction : public QNB::IFunction {
public:
  IFunction* Clone() const override { return new COBValTextFunction(); }
};

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 is 0.30000000000000004 with seventeen
// digits but "0.3" here. A value with fifteen digits before the point, such as 100000000000000, is
// still written out, while a larger one changes to an exponent padded to three digits.
TEST_F(OBValTextTest, NumberTextHasFifteenDigitsAndThreeExponentDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {1e21, "1e+021"},
      {1.0 / 3.0, "0.333333333333333"},
      {1.5e-7, "1.5e-007"},
      {1e100, "1e+100"},
      {-2.5, "-2.5"},
      {123456789012345678.0, "1.23456789012346e+017"},
      {100000000000000.0, "100000000000000"},
      {0.0, "0"},
  };
  for (const auto& c : cases) {
    // The trace adds the row's text to a failure message, since all rows fail at the same source
    // line.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ObtTestNumberText(c.value), c.text);
  }
}

// In ecma mode an infinity of either sign is named "Infinity" (the sign is not written); in
// native mode the C library's text keeps the sign.
TEST_F(OBValTextTest, EcmaModeNamesNaNAndBothInfinities) {
  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  EXPECT_EQ(ObtTestNumberText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(ObtTestNumberText(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(ObtTestNumberText(-std::numeric_limits<double>::infinity()), "Infinity");
  QNB::SetLanguageMode(QNB::kModeDefault);
  const std::string negative = ObtTestNumberText(-std::numeric_limits<double>::infinity());
  EXPECT_NE(negative, "Infinity");
  // Only the sign and the difference from the ecma name are checked, because the spelling of a
  // native infinity is left to the C library.
  EXPECT_EQ(negative.front(), '-');
}

// Radixes 2 to 36 are accepted, and the rows for 1 and 37 pin both refusals. INT32_MIN is there
// because its magnitude, 2147483648, does not fit an int32_t, so a writer that simply negates the
// value would overflow.
TEST_F(OBValTextTest, IntegerTextInEveryRadix) {
  const struct {
    int32_t value;
    int radix;
    bool ok;
    const char* text;
  } cases[] = {
      {-255, 16, true, "-ff"},
      {255, 2, true, "11111111"},
      {5, 37, false, ""},
      {5, 1, false, ""},
      {0, 7, true, "0"},
      {-42, 10, true, "-42"},
      {35, 36, true, "z"},
      {INT32_MIN, 16, true, "-80000000"},
      {INT32_MIN, 10, true, "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from "junk" shows that the writer replaces the old text, and that a refused radix
    // leaves the text empty instead of untouched.
    CLunexString text("junk");
    EXPECT_EQ(QNB::WriteIntegerText(c.value, c.radix, text), c.ok);
    EXPECT_EQ(text, c.text);
  }
}

// The largest number written is 3998. Zero succeeds with an empty text, so callers must look at
// the result and not at the text to detect failure. A refused negative leaves "-" behind, because
// the sign is written before the size is rejected. Reading takes upper case only: "xiv" gives 0,
// the same answer as an empty text.
TEST_F(OBValTextTest, RomanTextAndReading) {
  const struct {
    int32_t value;
    bool ok;
    const char* text;
  } writes[] = {{3998, true, "MMMCMXCVIII"}, {3999, false, ""}, {4000, false, ""},
                {-4, true, "-IV"},           {0, true, ""},     {1999, true, "MCMXCIX"},
                {-5000, false, "-"},         {14, true, "XIV"}};
  for (const auto& c : writes) {
    SCOPED_TRACE(c.value);
    CLunexString text("junk");
    EXPECT_EQ(QNB::WriteRomanText(c.value, text), c.ok);
    EXPECT_EQ(text, c.text);
  }
  const struct {
    const char* text;
    int32_t value;
  } reads[] = {{"XIV", 14}, {"-XIV", -14}, {"MCMXCIX", 1999}, {"xiv", 0}, {"", 0}, {"MMMCMXCVIII", 3998}};
  for (const auto& c : reads) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QNB::ReadRomanText(c.text), c.value);
  }
  EXPECT_EQ(QNB::ReadRomanText(nullptr), 0);
  // Three million times M is 3,000,000,000, more than an int32_t holds, so the reader has to stop
  // at INT32_MAX instead of wrapping round.
  EXPECT_EQ(QNB::ReadRomanText(std::string(3000000, 'M').c_str()), INT32_MAX);
}

// The consumed count includes leading blanks but not trailing ones: " 0x1A" gives 1 + 4 = 5, while
// "12  \t" gives 2. Strict reading fails if anything but white space follows the number; otherwise
// the longest readable start is taken, so "1e+" is 1 with one character used. The letter d works
// as an exponent sign, and hexadecimal digits stop at 4294967295 although all of them are
// consumed.
TEST_F(OBValTextTest, ParseNumberForms) {
  const struct {
    const char* text;
    bool strict;
    bool comma;
    bool ok;
    double value;
    int consumed;
  } cases[] = {
      {" 0x1A", false, false, true, 26, 5},
      {"0XfF", true, false, true, 255, 4},
      {"0xFFFFFFFFFF", false, false, true, 4294967295.0, 12},
      {"0xg", false, false, true, 0, 1},
      {"1x5", false, false, true, 1, 1},
      {"1e3", true, false, true, 1000, 3},
      {"1d3", true, false, true, 1000, 3},
      {"2.5D-1", true, false, true, 0.25, 6},
      {"3,5", false, true, true, 3.5, 3},
      {"3,5", false, false, true, 3, 1},
      {"3,5", true, false, false, 0, 0},
      {"1,5e2", true, true, true, 150, 5},
      {"12  \t", true, false, true, 12, 2},
      {"12a", true, false, false, 0, 0},
      {"12px", false, false, true, 12, 2},
      {"-.5", true, false, true, -0.5, 3},
      {"+7.", true, false, true, 7, 3},
      {"1e", false, false, true, 1, 1},
      {"1e+", false, false, true, 1, 1},
      {"", false, false, false, 0, 0},
      {"   ", false, false, false, 0, 0},
      {".", false, false, false, 0, 0},
      {"-", false, false, false, 0, 0},
      {"inf", false, false, false, 0, 0},
      {"nan", false, false, false, 0, 0},
      {"0x1p3", false, false, true, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No row yields -99, so finding it afterwards proves that a failed parse leaves the caller's
    // value alone. The consumed count is compared only on success; the zeros in the failing rows
    // are filler.
    double value = -99;
    int consumed = -1;
    EXPECT_EQ(OBVal::ParseNumber(c.text, value, c.strict, c.comma, &consumed), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(consumed, c.consumed);
    } else {
      EXPECT_EQ(value, -99);
    }
  }
  double value = 0;
  EXPECT_FALSE(OBVal::ParseNumber(nullptr, value, false, false));
  // A number too large or too small for a double still counts as read: it becomes infinity or
  // zero, and the result is true. Callers that need a finite value must check for it themselves.
  EXPECT_TRUE(OBVal::ParseNumber("1e999", value, true, false));
  EXPECT_TRUE(std::isinf(value));
  EXPECT_TRUE(OBVal::ParseNumber("1e-999", value, true, false));
  EXPECT_EQ(value, 0.0);
}

TEST_F(OBValTextTest, ParseNumberLooksAtFortyEightCharacters) {
  const std::string sixty(60, '1');
  double value = 0;
  int consumed = 0;
  ASSERT_TRUE(OBVal::ParseNumber(("  " + sixty).c_str(), value, false, false, &consumed));
  // The window of 48 characters opens after the leading blanks, hence 2 + 48 = 50. The remaining
  // twelve digits are ignored, and 48 ones make about 1.11e47.
  EXPECT_EQ(consumed, 50);
  EXPECT_DOUBLE_EQ(value, 1.11111111111111111e47);
  // The digits beyond the window are not white space.
  EXPECT_FALSE(OBVal::ParseNumber(sixty.c_str(), value, true, false));
}

// Reading stops at the first character that is not a digit of the radix, and a result outside
// int32_t is held at the nearer limit. The prefix 0x is skipped for radix 16 but not for radix 10,
// where "0x1f" ends at the x and gives 0. A bad radix, a null text and a text without digits also
// give 0, so 0 alone does not signal an error.
TEST_F(OBValTextTest, RadixReadingAsParseInt) {
  const struct {
    const char* text;
    int radix;
    double value;
  } cases[] = {
      {"ff", 16, 255},
      {"0x1f", 16, 31},
      {"  -101", 2, -5},
      {"z", 36, 35},
      {"12", 37, 0},
      {"12", 1, 0},
      {"", 10, 0},
      {"abc", 10, 0},
      {"0x", 16, 0},
      {"12ab", 10, 12},
      {"99999999999", 10, 2147483647.0},
      {"-99999999999", 10, -2147483648.0},
      {"0x1f", 10, 0},
      {"+7", 8, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(QNB::ReadRadixNumber(c.text, c.radix), c.value);
  }
  EXPECT_EQ(QNB::ReadRadixNumber(nullptr, 10), 0);
}

// The type follows the value and not the spelling: "1e3" becomes the integer 1000, while
// 3000000000 exceeds INT32_MAX and stays a double. Reading ends before the semicolon in "42;", and
// the consumed count tells the caller where to go on.
TEST_F(OBValTextTest, NumberLiteralsBecomeIntegersWhenIntegral) {
  const struct {
    const char* text;
    uint32_t type;
    double value;
    int consumed;
  } cases[] = {{"42;", OBVal::kTypeInteger, 42, 2},
               {"1.5", OBVal::kTypeDouble, 1.5, 3},
               {"1e3", OBVal::kTypeInteger, 1000, 3},
               {"3000000000", OBVal::kTypeDouble, 3e9, 10},
               {"0x10", OBVal::kTypeInteger, 16, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    OBVal value;
    int consumed = -1;
    QNB::ReadNumberLiteral(c.text, value, consumed);
    EXPECT_EQ(value.GetTypeWord(), c.type);
    EXPECT_EQ(value.GetDouble(), c.value);
    EXPECT_EQ(consumed, c.consumed);
  }
  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  // The value starts as the integer 5, so the NaN double seen afterwards must come from the failed
  // read. A consumed count of 0 is the sign that no literal was there.
  OBVal value(5);
  int consumed = -1;
  QNB::ReadNumberLiteral("x", value, consumed);
  EXPECT_EQ(consumed, 0);
  EXPECT_TRUE(value.IsDouble());
  EXPECT_TRUE(std::isnan(value.GetDouble()));
}

// The three forms differ in their edge cases. The exponential form takes 0 digits to mean eight
// decimals and drops leading zeros of the exponent, except that an exponent of zero stays "000";
// the precision form keeps three exponent digits. The fixed form treats a negative count as 0, and
// ties go to the even digit, so 2.5 and 1.5 both become "2".
TEST_F(OBValTextTest, FixedExponentialAndPrecisionTexts) {
  enum EForm { kFixed, kExponential, kPrecision };
  const struct {
    EForm form;
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {kExponential, 123456, 0, "1.23456000e+5"},
      {kExponential, 123456, 2, "1.23e+5"},
      {kExponential, 1, 2, "1.00e+000"},
      {kExponential, 0.00015, 1, "1.5e-4"},
      {kExponential, 2e-10, 1, "2.0e-10"},
      {kExponential, 1e300, 0, "1.00000000e+300"},
      {kFixed, 3.14159, 2, "3.14"},
      {kFixed, 2.5, 0, "2"},
      {kFixed, -1.005, 5, "-1.00500"},
      {kFixed, 1e21, 1, "1000000000000000000000.0"},
      {kPrecision, 123456, 2, "1.2e+005"},
      {kPrecision, 0.5, 3, "0.5"},
      {kPrecision, 0.00001234, 2, "1.2e-005"},
      {kFixed, 1.5, -3, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CLunexString text;
    const OBVal value(c.value);
    if (c.form == kFixed) QNB::WriteFixedText(value, c.digits, text);
    if (c.form == kExponential) QNB::WriteExponentialText(value, c.digits, text);
    if (c.form == kPrecision) QNB::WritePrecisionText(value, c.digits, text);
    EXPECT_EQ(text, c.text);
  }
  // Every digit asked for, up to the bound against hostile input; beyond it the empty text.
  CLunexString text;
  QNB::WriteFixedText(OBVal(0.5), 600, text);
  EXPECT_EQ(text, "0.5" + std::string(599, '0'));
  QNB::WriteFixedText(OBVal(1.0), QNB::kMaxNumberTextDigits, text);
  // The size is the "1." plus one character for each digit, so the limit itself is still allowed.
  EXPECT_EQ(text.size(), 2u + QNB::kMaxNumberTextDigits);
  // The exact value of the double nearest to 0.1 (the g form drops trailing zeros).
  QNB::WritePrecisionText(OBVal(0.1), 1100, text);
  EXPECT_EQ(text, "0.1000000000000000055511151231257827021181583404541015625");
  QNB::WriteExponentialText(OBVal(1.0), 700, text);
  EXPECT_EQ(text, "1." + std::string(700, '0') + "e+000");
  QNB::WriteFixedText(OBVal(1.0), QNB::kMaxNumberTextDigits + 1, text);
  EXPECT_EQ(text, "");

  QNB::SetLanguageMode(QNB::kModeEcmaWord);
  // In ecma mode a value that is not finite skips the digit formatting and gets the same names as
  // in WriteNumberText, again without the minus sign.
  QNB::WriteFixedText(OBVal(std::numeric_limits<double>::quiet_NaN()), 2, text);
  EXPECT_EQ(text, "NaN");
  QNB::WriteExponentialText(OBVal(-std::numeric_limits<double>::infinity()), 2, text);
  EXPECT_EQ(text, "Infinity");
  // A denormal is special in ecma mode: its number text, not its fixed text.
  QNB::WriteFixedText(OBVal(5e-324), 2, text);
  EXPECT_EQ(text, "4.94065645841247e-324");
}

TEST_F(OBValTextTest, Utf16AndUtf8WholeTexts) {
  const char16_t wide[] = u"a\u00fc\u20ac\U0001F600";
  const CLunexString utf8("a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
  CLunexString out;
  // A count of -1 reads up to the terminating zero unit. The emoji is the unit pair D83D DE00 in
  // the wide text and must come out as one four-byte sequence, not as two three-byte ones.
  OBVal::Utf16ToUtf8(wide, -1, out);
  EXPECT_EQ(out, utf8);
  std::u16string back;
  OBVal::Utf8ToUtf16(utf8, back);
  EXPECT_EQ(back, std::u16string(wide));

  // A count stops early, a zero unit stops too; a surrogate with nothing after it stands alone.
  OBVal::Utf16ToUtf8(wide, 2, out);
  EXPECT_EQ(out, "a\xC3\xBC");
  const char16_t zero[] = {u'x', 0, u'y'};
  OBVal::Utf16ToUtf8(zero, 3, out);
  EXPECT_EQ(out, "x");
  const char16_t lone[] = {u'x', 0xD83D};
  OBVal::Utf16ToUtf8(lone, 2, out);
  // The lone unit D83D is encoded like an ordinary character of that number, which gives the three
  // bytes ED A0 BD.
  EXPECT_EQ(out, "x\xED\xA0\xBD");
  // A sequence cut off by the end reads only what is there.
  OBVal::Utf8ToUtf16(CLunexString("\xE2\x82"), back);
  // The lead byte E2 gives 2 << 12 and the byte 82 gives 2 << 6; the absent third byte adds
  // nothing, so the result is 0x2000 + 0x80 = 0x2080.
  EXPECT_EQ(back, std::u16string(1, char16_t(0x2080)));
}

TEST_F(OBValTextTest, CharacterWalkCountsAFourByteSequenceTwice) {
  // a, u-umlaut, euro sign, then a four-byte emoji: bytes 0, 1, 3, 6 and 10 bytes long.
  const CLunexString text("a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The count is 1 + 1 + 1 + 2 = 5, equal to the number of UTF-16 units checked below. Positions
  // counted in characters therefore match positions in the UTF-16 text.
  EXPECT_EQ(QNB::Utf8CharCount(text), 5);
  std::u16string units;
  OBVal::Utf8ToUtf16(text, units);
  EXPECT_EQ(units.size(), 5u);

  int position = 1;
  // The character at the position is returned and the position moves to the start of the next one.
  // At the end the result is 0 and the position becomes -1, which ends a loop.
  EXPECT_EQ(QNB::NextCharUtf8(text, position), 0xFC);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(QNB::NextCharUtf8(text, position), 0x20AC);
  EXPECT_EQ(position, 6);
  position = 10;
  EXPECT_EQ(QNB::NextCharUtf8(text, position), 0);
  EXPECT_EQ(position, -1);
  position = 6;
  // Walking back moves first and reads afterwards: from byte 6 the position becomes 3, and the
  // character starting there is returned.
  EXPECT_EQ(QNB::PreviousCharUtf8(text, position), 0x20AC);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(QNB::PreviousCharUtf8(text, position), 0xFC);
  EXPECT_EQ(position, 1);

  // The start -2 walks back from the end of the text. One step gives byte 9, inside the emoji,
  // because the four-byte sequence counts as two characters; the second step reaches its first
  // byte, 6. Going too far gives -1 forward but 0 backward, and a negative count gives -1.
  const struct {
    int start;
    int count;
    bool forward;
    int offset;
  } walks[] = {{0, 2, true, 3},   {0, 5, true, 10},  {0, 6, true, -1},   {0, -1, true, -1}, {-2, 1, false, 9},
               {-2, 2, false, 6}, {-2, 4, false, 1}, {-2, 10, false, 0}, {3, 1, true, 6},   {0, 0, true, 0}};
  for (const auto& w : walks) {
    SCOPED_TRACE(testing::Message() << w.start << " " << w.count << " " << w.forward);
    EXPECT_EQ(QNB::Utf8OffsetOfChars(text, w.start, w.count, w.forward), w.offset);
  }
  // An offset inside a sequence counts that character as already passed, so bytes 2 and 3 both
  // give index 2. Offsets beyond the end give the full count, and -1 passes through, so a failed
  // search stays recognisable.
  const struct {
    int offset;
    int index;
  } indices[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {6, 3}, {10, 5}, {99, 5}};
  for (const auto& i : indices) {
    SCOPED_TRACE(i.offset);
    EXPECT_EQ(QNB::Utf8CharIndexOfOffset(text, i.offset), i.index);
  }
}

TEST_F(OBValTextTest, AppendingUnits) {
  CLunexString text;
  // Each unit is encoded on its own, and D800 is written at once instead of waiting for a second
  // half. The zero unit at the end adds nothing to the text.
  for (const uint16_t unit : {0x41, 0xFC, 0x20AC, 0xD800, 0}) QNB::AppendUtf16Unit(text, unit);
  EXPECT_EQ(text, "A\xC3\xBC\xE2\x82\xAC\xED\xA0\x80");
}

TEST_F(OBValTextTest, CaseMappingAndComparison) {
  CLunexString bytes("abc\xC3\xBCXyZ");
  QNB::ToUpperBytes(bytes);
  // The byte version changes ASCII letters only. The two bytes of the u-umlaut must stay as they
  // are, or the sequence would be broken.
  EXPECT_EQ(bytes, "ABC\xC3\xBCXYZ");
  QNB::ToLowerBytes(bytes);
  EXPECT_EQ(bytes, "abc\xC3\xBCxyz");

  // The remaining checks map characters outside ASCII, which depends on the locale. The byte
  // checks above come first so that they still run on a system where the rest is skipped.
  if (!QNB::SetUserLocale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale on this system";
  CLunexString text(
      "stra\xC3\x9F"
      "e \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
  QNB::ToUpperUtf8(text);
  // Sharp s has no single upper-case character; the emoji keeps its four bytes.
  EXPECT_EQ(text,
            "STRA\xC3\x9F"
            "E \xC3\x9C\xE2\x82\xAC\xF0\x9F\x98\x80");
  QNB::ToLowerUtf8(text);
  EXPECT_EQ(text,
            "stra\xC3\x9F"
            "e \xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(QNB::CompareNoCaseUtf8("\xC3\x84"
                                   "b",
                                   "\xC3\xA4"
                                   "B"),
            0);
  EXPECT_LT(QNB::CompareNoCaseUtf8("ab", "abc"), 0);
  // By bytes "BANANA" would come first, since B is 0x42 and a is 0x61; ignoring case puts "apple"
  // first. These checks want exactly -1, 0 or 1, while CompareNoCaseUtf8 is held only to the sign.
  EXPECT_EQ(QNB::LocaleCompare("apple", "BANANA"), -1);
  EXPECT_EQ(QNB::LocaleCompare("b", "A"), 1);
  EXPECT_EQ(QNB::LocaleCompare("\xC3\x9C"
                               "ber",
                               "\xC3\xBC"
                               "BER"),
            0);
  // The locale is put back for the tests that follow; the Format test below expects the "C" rules.
  // A new check that can leave this test early must come before the locale is changed.
  EXPECT_TRUE(QNB::SetUserLocale("C"));
}

TEST_F(OBValTextTest, UriEncodingAndDecoding) {
  const CLunexString text("a b/\xC3\xBC");
  CLunexString out;
  // The flag decides whether separators are encoded too: with true the slash becomes %2F, with
  // false it stays. Characters outside ASCII are encoded byte by byte in both cases.
  QNB::UriEncode(text, true, out);
  EXPECT_EQ(out, "a%20b%2F%C3%BC");
  QNB::UriEncode(text, false, out);
  EXPECT_EQ(out, "a%20b/%C3%BC");
  QNB::UriEncode(CLunexString("#?&=~!*"), true, out);
  EXPECT_EQ(out, "%23%3F%26%3D~!*");
  CLunexString decoded;
  QNB::UriDecode(CLunexString("a%20b%2F%C3%BC"), decoded);
  EXPECT_EQ(decoded, text);
  // Decoding never fails. A percent sign without a hexadecimal digit after it is kept, a single
  // digit is enough for a byte, so "%4g" gives byte 4 and then g, and a plus sign stays a plus
  // sign instead of becoming a blank.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"%41%4a", "AJ"}, {"%zz", "%zz"},   {"x%", "x%"},
               {"%4", "\x04"},   {"%4g", "\x04g"}, {"+%2B", "++"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    QNB::UriDecode(CLunexString(c.in), decoded);
    EXPECT_EQ(decoded, c.out);
  }
}

TEST_F(OBValTextTest, XmlEscapeEscapesEveryAmpersandOnce) {
  CLunexString out;
  // The input holds an existing "&amp;" on purpose: its ampersand is escaped like any other.
  // Ampersands must not be replaced after the other characters, or a fresh "&quot;" would turn
  // into "&amp;quot;". Single quotes stay as they are.
  QNB::XmlEscape(CLunexString("a \"b\" & <c> 'd' &amp;"), out);
  EXPECT_EQ(out, "a &quot;b&quot; &amp; &lt;c&gt; 'd' &amp;amp;");
}

TEST_F(OBValTextTest, CharCodeConvertReplacesUnitsAtOrAboveThreshold) {
  CLunexString out;
  int replaced = -1;
  // The units are 97, 252 and 8364. Only the last two reach the threshold of 128, so two fields
  // are written and the letter is copied.
  ASSERT_TRUE(QNB::CharCodeConvert(CLunexString("a\xC3\xBC\xE2\x82\xAC"), "&#%d;", 128, out, replaced));
  EXPECT_EQ(out, "a&#252;&#8364;");
  EXPECT_EQ(replaced, 2);
  // A four-byte character is two units, each replaced.
  ASSERT_TRUE(QNB::CharCodeConvert(CLunexString("\xF0\x9F\x98\x80"), "\\u%04X", 128, out, replaced));
  EXPECT_EQ(out, "\\uD83D\\uDE00");
  EXPECT_EQ(replaced, 2);
  // Below the threshold units stay, surrogate pairs included.
  ASSERT_TRUE(QNB::CharCodeConvert(CLunexString("\xC3\xBC\xF0\x9F\x98\x80"), "%d", 0xFFFF, out, replaced));
  EXPECT_EQ(out, "\xC3\xBC\xF0\x9F\x98\x80");
  EXPECT_EQ(replaced, 0);
  // A field longer than the format plus 32 characters yields nothing and is dropped.
  ASSERT_TRUE(QNB::CharCodeConvert(CLunexString("a\xC3\xBC"), "%400d", 128, out, replaced));
  EXPECT_EQ(out, "a");
  // The dropped field still counts as replaced and the call still succeeds, so a caller cannot
  // tell from these that text was lost.
  EXPECT_EQ(replaced, 1);
}

TEST_F(OBValTextTest, CharCodeConvertRefusesFormatsOtherThanOneInteger) {
  const CLunexString text("\xC3\xBC");
  // One integer is supplied for each field, so a format must contain exactly one integer
  // conversion. Others would make the formatter read an argument of another type or one that was
  // not passed. Length, star and positional forms are refused too, as is a text with no
  // conversion.
  for (const char* format : {"%s", "%d%d", "%n", "%ld", "%*d", "%1$d", "plain", "%f", "%c"}) {
    SCOPED_TRACE(format);
    CLunexString out("junk");
    int replaced = -1;
    // With a threshold of 0 every unit would qualify, so the unchanged output can only come from
    // the refusal. A refused call still hands back the input as a usable text.
    EXPECT_FALSE(QNB::CharCodeConvert(text, format, 0, out, replaced));
    EXPECT_EQ(out, text);
    EXPECT_EQ(replaced, 0);
  }
  CLunexString out;
  int replaced = -1;
  EXPECT_FALSE(QNB::CharCodeConvert(text, nullptr, 0, out, replaced));
  // A doubled percent sign is literal and does not count as a conversion, which leaves the single
  // %x; 0xFC gives "fc" between two percent signs.
  EXPECT_TRUE(QNB::CharCodeConvert(text, "%%%x%%", 128, out, replaced));
  EXPECT_EQ(out, "%fc%");
}

TEST_F(OBValTextTest, FormatMakesAStringAndGrowsPastItsFirstBuffer) {
  OBVal value(5);
  ASSERT_TRUE(value.Format("%d-%s-%.2f", 7, "x", 2.5));
  EXPECT_EQ(value.GetTypeWord(), OBVal::kTypeString);
  EXPECT_EQ(value.GetString(), "7-x-2.50");

  const std::string big(20000, 'q');
  ASSERT_TRUE(value.Format("<%s>", big.c_str()));
  EXPECT_EQ(value.GetString(), "<" + big + ">");

  OBVal self("abc");
  // The argument points into the string being replaced, so the new text has to be complete before
  // the old one is released.
  ASSERT_TRUE(self.Format("%s!", self.GetString().c_str()));
  EXPECT_EQ(self.GetString(), "abc!");

  // A wide character the "C" rules cannot write is an encoding error: failure, empty string.
  OBVal failing("keep");
  EXPECT_FALSE(failing.Format("%ls", L"\u00fc"));
  EXPECT_TRUE(failing.IsString());
  EXPECT_EQ(failing.GetString(), "");
}

TEST_F(OBValTextTest, AppendReservesAheadForLongTexts) {
  OBVal sixty(std::string(60, 'a').c_str());
  // Room for 70 characters must not exist yet, otherwise the append would not need to grow and the
  // capacity check would prove nothing.
  ASSERT_LT(sixty.GetString().capacity(), 70u);
  sixty.Append(CLunexString(std::string(10, 'b')));
  EXPECT_EQ(sixty.GetString().size(), 70u);
  // With 110 percent, 70 characters ask for 77, which would round up to 128. The result of 512
  // shows that a minimum size applies when a text of this length grows.
  EXPECT_EQ(sixty.GetString().capacity(), 512u);

  OBVal six(std::string(600, 'a').c_str());
  ASSERT_LT(six.GetString().capacity(), 700u);
  six.Append(std::string(100, 'b').c_str(), 100);
  EXPECT_EQ(six.GetString(), std::string(600, 'a') + std::string(100, 'b'));
  EXPECT_EQ(six.GetString().capacity(), 832u);  // 700 * 110 / 100 = 770, up to 64s

  QNB::ApplyStringReserveSetting(50);
  EXPECT_EQ(QNB::GetStringGrowthPercent(), 150);
  OBVal grown(std::string(600, 'a').c_str());
  grown.Append(CLunexString(std::string(100, 'b')));
  EXPECT_EQ(grown.GetString().capacity(), 1088u);  // 1050 up to 64s
  QNB::ApplyStringReserveSetting(450);
  // A setting of 450 is not taken as 550 percent but falls back to 100, which means no extra room,
  // the same as a setting of 0.
  EXPECT_EQ(QNB::GetStringGrowthPercent(), 100);
  QNB::ApplyStringReserveSetting(0);
  EXPECT_EQ(QNB::GetStringGrowthPercent(), 100);

  OBVal empty("");
  empty.Append(CLunexString("xyz"));
  EXPECT_EQ(empty.GetString(), "xyz");
  // The argument is the value's own string, so growing must not free those characters before they
  // are copied.
  empty.Append(empty.GetString());
  EXPECT_EQ(empty.GetString(), "xyzxyz");
  // A null text is ignored even though a length of 3 comes with it.
  empty.Append(nullptr, 3);
  EXPECT_EQ(empty.GetString(), "xyzxyz");
}

TEST_F(OBValTextTest, ReplaceAllNeverSearchesAReplacementAgain) {
  OBVal value("aaa");
  // Each search goes on behind the inserted text; starting again at the replacement would find a
  // new "a" for ever. An empty search text changes nothing. In the last case "aaaa" matches once,
  // and the two letters left over are too few for another match.
  value.ReplaceAll("a", "aa");
  EXPECT_EQ(value.GetString(), "aaaaaa");
  value.ReplaceAll("", "x");
  EXPECT_EQ(value.GetString(), "aaaaaa");
  value.ReplaceAll("aaaa", "b");
  EXPECT_EQ(value.GetString(), "baa");

  // A number becomes its text first; the number read from the old text does not survive.
  OBVal number(1212);
  number.ReplaceAll("1", "3");
  EXPECT_TRUE(number.IsString());
  EXPECT_EQ(number.GetString(), "3232");
  EXPECT_EQ(number.ToInt(), 3232);
}

// A pattern is removed as a whole, as often as it repeats at that end, and is not a set of
// characters: "abax" loses one "ab" and keeps "ax". An empty or null pattern means white space. A
// text made up only of the pattern ends up empty.
TEST_F(OBValTextTest, PatternTrims) {
  const struct {
    const char* text;
    const char* pattern;
    bool left;
    const char* result;
  } cases[] = {
      {" \t abc ", "", true, "abc "}, {" abc \n", nullptr, false, " abc"},
      {"ababx", "ab", true, "x"},     {"abax", "ab", true, "ax"},
      {"x--", "-", false, "x"},       {"xab a", "ab", false, "xab a"},
      {"abab", "ab", false, ""},      {"", "ab", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    OBVal value(c.text);
    if (c.left) {
      QNB::TrimValueLeft(value, c.pattern);
    } else {
      QNB::TrimValueRight(value, c.pattern);
    }
    EXPECT_EQ(value.GetString(), c.result);
  }
}

// The dot is written only between two parts that both have text, so joining onto an empty prefix
// gives no leading dot. A number used as a key is joined by its text.
TEST_F(OBValTextTest, JoinKeysSkipsAnEmptySide) {
  EXPECT_EQ(QNB::JoinKeys(OBVal("a"), OBVal("b")), "a.b");
  EXPECT_EQ(QNB::JoinKeys(OBVal(""), OBVal("b")), "b");
  EXPECT_EQ(QNB::JoinKeys(OBVal("a"), OBVal("")), "a");
  EXPECT_EQ(QNB::JoinKey("CATALOG", OBVal(5)), "CATALOG.5");
}

TEST_F(OBValTextTest, ValueTextForLogs) {
  // The mode is set before the values are made, so that undefined and null are both stored and
  // logged under the same rules.
  QNB::SetLanguageMode(QNB::kModeFullEcmaWord);
  const auto logged = [](const OBVal& value) {
    std::ostringstream stream;
    QNB::WriteValueForLog(stream, value);
    return stream.str();
  };
  OBVal undefinedValue;
  undefinedValue.SetUndefined();
  OBVal nullValue;
  nullValue.SetNull();
  EXPECT_EQ(logged(undefinedValue), "undefined");
  EXPECT_EQ(logged(nullValue), "null");
  EXPECT_EQ(logged(OBVal(true)), "1");
  EXPECT_EQ(logged(OBVal(false)), "0");
  EXPECT_EQ(logged(OBVal("text")), "text");
  EXPECT_EQ(logged(OBVal(2.5)), "2.5");
  EXPECT_EQ(logged(OBVal(7)), "7");
  // An object logs its key followed by a kind in brackets. The function has no name in front, so
  // its text begins with the blank.
  EXPECT_EQ(logged(OBVal(new COBValTextFunction())), " (function)");
  EXPECT_EQ(logged(OBVal(QNB::InternKey("Object"), true)), "Object (object)");
}

}  // namespace
