// NumberTextTest.cpp - tests of the number texts, the rounding rule and the number parser.
#include "foundation/text/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

// With true as second argument, zero becomes an empty text; other numbers are unaffected.
// INT32_MIN is tested because its magnitude, 2147483648, does not fit into 32 signed bits, so a
// formatter that simply negates would overflow.
TEST(NumberTextTest, IntegerTexts) {
  EXPECT_EQ(IntToText(42), "42");
  EXPECT_EQ(IntToText(-7, true), "-7");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(0, true), "");
  EXPECT_EQ(LongToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(LongToText(0, false), "0");
  EXPECT_EQ(LongToText(0, true), "");
}

// Exactly zero, with either sign, gives an empty text, while 1e-7 is not zero and gives "0" after
// rounding to six decimals. Zeros are stripped only behind the decimal point, so 100.0 stays
// "100".
TEST(NumberTextTest, DoubleTextKeepsSixDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.0, ""},
      {-0.0, ""},
      {2.5, "2.5"},
      {3.0, "3"},
      {1e-7, "0"},
      {-1.25, "-1.25"},
      {0.1234567, "0.123457"},
      {1234567.891, "1234567.891"},
      {100.0, "100"},
      {-0.5, "-0.5"},
      {1e15, "1000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DoubleToText(c.value), c.expected);
  }
}

TEST(NumberTextTest, FormatNumberTextCases) {
  // The flags group, emptyForZero and pad act on the number after rounding. So -0.004 with two
  // decimals counts as zero and loses its sign, and 999999.999 first becomes 1000000.00 and is
  // then grouped as "1.000.000,00".
  struct Case {
    double value;
    int decimals;
    bool group;
    bool emptyForZero;
    bool pad;
    const char* expected;
  };
  // Decimal separator "," and thousands separator "." throughout.
  const Case cases[] = {
      {1234567.891, 2, true, false, false, "1.234.567,89"},
      {1234567.891, 2, false, false, false, "1234567,89"},
      {2.5, 2, false, false, true, "2,50"},
      {2.5, 2, false, false, false, "2,5"},
      {2.5, 8, false, false, true, "2,50000000"},  // beyond six decimals padding supplies zeros
      {7.0, 2, false, false, true, "7,00"},
      {7.0, 2, false, false, false, "7"},
      {-0.004, 2, false, false, false, "0"},  // rounds to 0: no sign
      {-0.004, 2, false, false, true, "0,00"},
      {-0.004, 2, false, true, false, ""},
      {0.0, 2, false, false, false, "0"},
      {0.0, 2, false, true, true, ""},
      {-1234.5, 2, true, false, true, "-1.234,50"},
      {1234567.5, 0, true, false, true, "1.234.568"},  // no decimals: padding has nothing to add
      {2.5, 0, false, false, false, "3"},
      {-2.5, 0, false, false, false, "-3"},
      {123.0, 0, true, false, false, "123"},
      {1000.0, 0, true, false, false, "1.000"},
      {999999.999, 2, true, false, true, "1.000.000,00"},
      {0.5, 2, true, false, true, "0,50"},
      // A negative decimals keeps what six decimals show and never pads.
      {1.23456789, -1, false, false, true, "1,234568"},
      {2.5, -1, false, false, true, "2,5"},
      {3.0, -1, false, false, true, "3"},
      {-1234.5678, -1, true, false, false, "-1.234,5678"},
      {-1e-7, -1, false, false, false, "0"},  // six decimals show 0, so no "-0"
  };
  for (const Case& c : cases) {
    // The trace names every input, because several rows share a value and differ only in one flag.
    SCOPED_TRACE(testing::Message() << c.value << " decimals " << c.decimals << " group " << c.group
                                    << " emptyForZero " << c.emptyForZero << " pad " << c.pad);
    EXPECT_EQ(FormatNumberText(c.value, c.decimals, c.group, ',', '.', c.emptyForZero, c.pad), c.expected);
  }
}

// The separators are taken as given, even an apostrophe or a blank, with the point as decimal
// sign.
TEST(NumberTextTest, FormatNumberTextUsesTheGivenSeparators) {
  EXPECT_EQ(FormatNumberText(1234567.891, 2, true, '.', '\'', false, false), "1'234'567.89");
  EXPECT_EQ(FormatNumberText(1234.5, 1, true, '.', ' ', false, true), "1 234.5");
}

// The two formatters treat zero differently: DoubleToText always leaves it empty, FormatNumberText
// only when emptyForZero is set. Swapping one for the other would change what is shown for 0.
TEST(NumberTextTest, ZeroIsEmptyAsDoubleTextButZeroWhenFormatted) {
  EXPECT_EQ(DoubleToText(0), "");
  EXPECT_EQ(FormatNumberText(0, 2, true, ',', '.', false, false), "0");
  EXPECT_EQ(FormatNumberText(0, -1, true, ',', '.', false, true), "0");
}

TEST(NumberTextTest, FormatNumberTextBoundsHugeDecimals) {
  const CString text = FormatNumberText(2.5, INT_MAX, false, ',', '.', false, true);
  // The count of decimals is capped at kMaxFormatDecimals, so the text is "2," plus that many
  // digits. Without a cap, INT_MAX would ask for about two billion zeros.
  ASSERT_EQ(text.GetLength(), 2 + kMaxFormatDecimals);
  EXPECT_EQ(text.Left(4), "2,50");
  EXPECT_EQ(text.GetAt(text.GetLength() - 1), '0');
}

TEST(NumberTextTest, RoundToDecimalsCases) {
  // Halves round away from zero, so -2.25 gives -2.3. Negative digits round left of the point: -2
  // turns 1250 into 1300. With kAutomaticDecimals the size of the value decides: 1.234 keeps two
  // decimals, 5.678 one and 12.5 none, while 0.00123456 keeps its first significant digit.
  struct Case {
    int digits;
    double value;
    double expected;
  };
  const Case cases[] = {
      {1, 2.25, 2.3},
      {1, -2.25, -2.3},
      {2, 1.005, 1.0},  // 1.005 is stored just below the half, so it rounds down
      {0, 2.5, 3.0},
      {0, -2.5, -3.0},
      {0, 0.49, 0.0},
      {2, 1234567.891, 1234567.89},
      {-1, 1234.0, 1230.0},
      {-2, 1250.0, 1300.0},
      {kAutomaticDecimals, 1.234, 1.23},
      {kAutomaticDecimals, 5.678, 5.7},
      {kAutomaticDecimals, 12.5, 13.0},
      {kAutomaticDecimals, -12.5, -13.0},
      {kAutomaticDecimals, 1.55, 1.55},  // below the threshold 2.0: two decimals, not one
      {kAutomaticDecimals, 2.0, 2.0},
      {kAutomaticDecimals, 0.0123456, 0.01},
      {kAutomaticDecimals, 0.00123456, 0.001},
      {kAutomaticDecimals, 3.4e-8, 3e-8},
      {kAutomaticDecimals, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "digits " << c.digits << " value " << c.value);
    // Compared exactly, so the result has to be the very double that the literal stands for, not
    // one a last bit away.
    EXPECT_EQ(RoundToDecimals(c.digits, c.value), c.expected);
  }
}

TEST(NumberTextTest, RoundToDecimalsLeavesWhatItCannotScale) {
  EXPECT_EQ(RoundToDecimals(2, 1e307), 1e307);  // 1e307 * 100 overflows
  // 10^400 is infinite as a double, so the value comes back unchanged.
  EXPECT_EQ(RoundToDecimals(400, 1.5), 1.5);
  // Zero times infinity would be NaN, which is why zero is tested apart.
  EXPECT_EQ(RoundToDecimals(400, 0.0), 0.0);
  // Here the factor 10^-400 underflows to 0, and dividing by it could not give the value back.
  EXPECT_EQ(RoundToDecimals(-400, 7.0), 7.0);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(RoundToDecimals(2, -inf), -inf);
  // NaN is unequal even to itself, so EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(RoundToDecimals(2, std::nan(""))));
}

TEST(NumberTextTest, Pow10FromTableAndBeyond) {
  EXPECT_EQ(Pow10(0), 1.0);
  EXPECT_EQ(Pow10(3), 1000.0);
  EXPECT_EQ(Pow10(8), 1e8);
  EXPECT_EQ(Pow10(-3), 0.001);
  EXPECT_EQ(Pow10(-8), 1e-8);
  EXPECT_EQ(Pow10(9), 1e9);
  EXPECT_EQ(Pow10(22), 1e22);  // every power up to 10^22 is exact in a double
  // EXPECT_DOUBLE_EQ allows a difference of four units in the last place, since powers outside the
  // exact range may carry a rounding error.
  EXPECT_DOUBLE_EQ(Pow10(-12), 1e-12);
  EXPECT_DOUBLE_EQ(Pow10(100), 1e100);
  EXPECT_EQ(Pow10(400), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Pow10(-400), 0.0);
  // INT_MIN has no positive counterpart in an int, so negating the exponent would overflow. The
  // result must still be 0, as for any exponent far below the range.
  EXPECT_EQ(Pow10(INT_MIN), 0.0);
  EXPECT_EQ(Pow10(INT_MAX), std::numeric_limits<double>::infinity());
}

TEST(NumberTextTest, CompareWithToleranceCases) {
  // The tolerance is 10 to the power of -digits: two digits give 0.01, so 1.0 and 1.005 count as
  // equal and 1.0 and 1.02 do not. Outside the tolerance the result is -1 or 1, as a is smaller or
  // larger.
  struct Case {
    int digits;
    double a;
    double b;
    int expected;
  };
  const Case cases[] = {
      {2, 1.0, 1.005, 0},      {2, 1.0, 1.02, -1},       {2, 1.02, 1.0, 1},
      {0, 1.0, 1.5, 0},        {0, 0.0, 1.0, -1},  // a difference equal to the tolerance is not within it
      {7, 1.0, 1.0 + 1e-8, 0}, {7, 1.0, 1.0 + 1e-6, -1}, {3, -5.0, -5.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.digits << ": " << c.a << " vs " << c.b);
    EXPECT_EQ(CompareWithTolerance(c.digits, c.a, c.b), c.expected);
  }
}

TEST(NumberTextTest, StrToDoubleCases) {
  // The parser reads the longest number at the start and ignores the rest, so "12abc" gives 12.
  // "1.234,5" turns into "1.234.5" and ends at the second point. Texts without a leading number,
  // "Inf" among them, give 0, so a 0 does not tell whether a number was there.
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"1,5", 1.5},
      {"1.234,5", 1.234},  // only the first comma becomes a point
      {"1,234,5", 1.234},
      {"-2e3", -2000.0},
      {"abc", 0.0},
      {"e5", 0.0},
      {"Inf", 0.0},
      {" 12", 12.0},
      {"\t-3,25kg", -3.25},
      {"007.5", 7.5},
      {"+4.5", 4.5},
      {".5", 0.5},
      {"12abc", 12.0},
      {"-", 0.0},
      {"", 0.0},
      {"   ", 0.0},
      // Leading zeros do not count against the 25 characters read.
      {"0000000000000000000000000000001", 1.0},
      // Only 25 characters are read.
      {"1000000000000000000000000000000", 1e24},
      {"1234567890123456789012345678", 1234567890123456789012345.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToDouble(c.text), c.expected);
  }
  // A null pointer counts as an empty text.
  EXPECT_EQ(StrToDouble(nullptr), 0.0);
}

// One text uses a point and the other a comma, and both are read back. Neither is grouped: a
// thousands separator "." would be read as the decimal point.
TEST(NumberTextTest, StrToDoubleReadsTheTextsItsFormattersWrite) {
  EXPECT_EQ(StrToDouble(DoubleToText(1234567.891)), 1234567.891);
  EXPECT_EQ(StrToDouble(FormatNumberText(2.5, 2, false, ',', '.', false, true)), 2.5);
}

TEST(NumberTextTest, StrToDoubleIsSafeFromManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  // Sized before the threads start and never resized, so each thread can write its own element
  // without a lock.
  std::vector<double> results(8);
  for (size_t i = 0; i < results.size(); ++i) {
    // The index is captured by value because the loop goes on changing i while the threads run.
    threads.emplace_back([&results, i] {
      double sum = 0;
      for (int n = 0; n < 1000; ++n) sum += StrToDouble("0,25");
      results[i] = sum;
    });
  }
  for (std::thread& thread : threads) thread.join();
  // 1000 times 0.25 is 250, and every partial sum is exact in binary, so an exact comparison
  // holds. The results are read only after all threads are joined.
  for (double result : results) EXPECT_EQ(result, 250.0);
}

}  // namespace
