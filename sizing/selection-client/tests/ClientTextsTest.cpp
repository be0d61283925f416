// ClientTextsTest.cpp - the leading integer of the number texts the filter tables and the
// tolerance table answer, and the general number texts of the drive values.
#include "selection-client/internal/ClientTexts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

TEST(ClientTextsTest, LeadingIntegerReadsAsAtoiDoes) {
  struct SCase {
    const char* text;
    int32_t expected;
  };
  // Field texts as the databases give them: integers, a number stored as a real, blanks,
  // signs, trailing text and empty fields.
  const SCase cases[] = {
      {"5", 5},   {"-20", -20}, {"+15", 15},  {"  7", 7},  {"\t-3", -3}, {"12abc", 12},
      {"3.9", 3}, {"-0.5", 0},  {"0010", 10}, {"", 0},     {"abc", 0},   {"+-1", 0},
      {"- 1", 0}, {"++1", 0},   {"0x1F", 0},  {" + 4", 0},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    EXPECT_EQ(testCase.expected, LeadingInteger(testCase.text));
    EXPECT_EQ(std::atoi(testCase.text), LeadingInteger(testCase.text));
  }
}

TEST(ClientTextsTest, LeadingIntegerOutsideTheRangeStopsAtTheBounds) {
  EXPECT_EQ(std::numeric_limits<int32_t>::max(), LeadingInteger("2147483648"));
  EXPECT_EQ(std::numeric_limits<int32_t>::max(), LeadingInteger("99999999999999999999999"));
  EXPECT_EQ(std::numeric_limits<int32_t>::min(), LeadingInteger("-2147483649"));
  EXPECT_EQ(std::numeric_limits<int32_t>::min(), LeadingInteger("-99999999999999999999999"));
}

TEST(ClientTextsTest, GeneralNumberTextsAreThoseOfTheGivenPrecision) {
  // The shortest-digit texts must match the precision's digits wherever they are taken: numbers
  // with few digits as the library rounds them, the exponent boundaries of %g, carries into the
  // next power of ten, numbers with more digits than asked for, and values outside normal range.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                12.5,
                                0.1,
                                0.0001,
                                0.00009999,
                                0.000099999,
                                1e-5,
                                99999999.0,
                                999999999.0,
                                1e7,
                                1e8,
                                12345678.0,
                                123456789,
                                1234567.5,
                                9.99999995,
                                0.3,
                                2.0 / 3.0,
                                1e300,
                                -2.5e-300,
                                5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  for (int exponent = -12; exponent <= 12; ++exponent) {
    for (const double mantissa : {1.0, 1.5, 2.25, 9.875, 3.1415, 9.9999999, 1.23456789012}) {
      values.push_back(mantissa * std::pow(10.0, exponent));
      values.push_back(-mantissa * std::pow(10.0, exponent));
    }
  }
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
    // Decimals of up to eight digits, as computed columns carry them.
    const double decimal =
        static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<int>(random() % 12));
    values.push_back(random() % 2 == 0 ? decimal : -decimal);
  }
  for (const int digits : {1, 6, 8, 15, 17}) {
    for (const double value : values) {
      char expected[400];
      const std::to_chars_result result =
          std::to_chars(expected, expected + sizeof expected, value, std::chars_format::general, digits);
      ASSERT_EQ(result.ec, std::errc());
      ASSERT_EQ(FormatGeneralNumber(value, digits), std::string(expected, result.ptr))
          << digits << " digits of " << std::hexfloat << value;
    }
  }
}
