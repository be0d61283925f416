// ClientTextsTest.cpp - the leading integer of the number texts the filter tables and the
// tolerance table answer.
#include "selection-client/internal/ClientTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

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
