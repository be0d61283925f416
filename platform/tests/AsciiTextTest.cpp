// AsciiTextTest.cpp - which bytes fold and count as blanks, and what the trims take away.
#include "platform/text/AsciiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiText, NoCaseComparisonFoldsOnlyAsciiLetters) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"abc", "ABD", 'c' - 'd'},
      {"ABC", "abc", 0},
      {"abc", "ab", 'c'},
      {nullptr, "", 0},
      {"a", nullptr, 'a'},
      // Bytes from 0x80 compare unsigned and never fold: U+00C4 / U+00E4 differ in their last byte.
      {"\xC3\x84", "\xC3\xA4", 0x84 - 0xA4},
      {"\xFF", "a", 0xFF - 'a'},
      {"[", "a", '[' - 'a'},  // '[' lies between the cases; only letters fold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null"));
    EXPECT_EQ(CompareNoCaseAscii(c.a, c.b), c.order);
  }
  EXPECT_TRUE(StartsWithNoCaseAscii("Full-ECMA)", "full-ecma"));
  EXPECT_FALSE(StartsWithNoCaseAscii("ecm", "ecma"));
  EXPECT_FALSE(StartsWithNoCaseAscii("\xC3\x84x", "\xC3\xA4"));
}

TEST(AsciiText, TrimsOfBlanksAndOfPatternRepeats) {
  // The six "C" blanks go; NUL, U+00A0 and a lone 0x85 are no blanks.
  EXPECT_EQ(TrimView(" \t\n\v\f\rx \r\n"), "x");
  EXPECT_EQ(TrimLeftView(std::string("\0x", 2)), std::string("\0x", 2));
  EXPECT_EQ(TrimRightView("x\xC2\xA0"), "x\xC2\xA0");
  EXPECT_EQ(TrimRightView("x\x85"), "x\x85");
  EXPECT_EQ(TrimView(" \t "), "");

  const struct {
    const char* text;
    const char* pattern;
    const char* left;
    const char* right;
  } cases[] = {
      {"ababx", "ab", "x", "ababx"},    {"abax", "ab", "ax", "abax"}, {"abab", "ab", "", ""},
      {"xbabab", "ab", "xbabab", "xb"}, {"aaa", "aa", "a", "a"},      {"", "ab", "", ""},
      {"ab", "", "ab", "ab"},           {"a", "ab", "a", "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.pattern);
    EXPECT_EQ(TrimRepeatsLeftView(c.text, c.pattern), c.left);
    EXPECT_EQ(TrimRepeatsRightView(c.text, c.pattern), c.right);
  }
}

}  // namespace
