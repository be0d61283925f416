// RegexKitTest.cpp - the four regular-expression operations and the limits every match runs under.
#include "foundation/text/RegexKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RegexKitTest, MatchPositions) {
  struct Case {
    const char* pattern;
    const char* text;
    int start;
    bool isMatch;
    int matchStart;
    int matchEnd;
  } cases[] = {
      {"b+", "abbbc", 0, true, 1, 4},
      {"b+", "abbbc", 2, true, 2, 4},
      {"b+", "abbbc", 4, true, -1, -1},
      {"B", "abc", 0, false, -1, -1},  // case-sensitive
      {"^a", "aba", 1, true, -1, -1},  // "^" is the start of the text, not of the search
      {"c$", "abc", 0, true, 2, 3},
      {"x*", "abc", 1, true, 1, 1},  // an empty match
      {"\\d+", "K 12 mm", -1, true, -1, -1},
      {"\\d+", "K 12 mm", 7, true, -1, -1},       // start at the length
      {"a*", "", 0, true, -1, -1},                // no start lies below an empty text's length
      {"\xC3\xA4", "x\xC3\xA4y", 0, true, 1, 3},  // byte offsets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " on " << c.text << " from " << c.start);
    CRegex expression;
    ASSERT_TRUE(RegexCompile(c.pattern, expression));
    EXPECT_EQ(RegexIsMatch(c.text, expression), c.isMatch);
    EXPECT_EQ(RegexMatchStart(c.text, c.start, expression), c.matchStart);
    EXPECT_EQ(RegexMatchEnd(c.text, c.start, expression), c.matchEnd);
  }
}

TEST(RegexKitTest, WithoutAPatternNothingMatches) {
  CRegex expression;
  EXPECT_FALSE(RegexIsMatch("", expression));
  EXPECT_EQ(RegexMatchStart("abc", 0, expression), -1);

  ASSERT_TRUE(RegexCompile("a", expression));
  const CRegex copy = expression;
  EXPECT_FALSE(RegexCompile("(a", expression));  // replaces the pattern compiled before
  EXPECT_FALSE(expression.IsCompiled());
  EXPECT_FALSE(RegexIsMatch("a", expression));
  EXPECT_EQ(RegexMatchEnd("a", 0, expression), -1);
  EXPECT_TRUE(RegexIsMatch("a", copy));
}

TEST(RegexKitTest, LimitsStopRunawayMatches) {
  // Nested repetition that fails only after trying every split of the run: far beyond the step
  // limit, so the match stops instead of running for minutes.
  CRegex runaway;
  ASSERT_TRUE(RegexCompile("(a+)+$", runaway));
  const CLunexString run(std::string(40, 'a') + "c");
  EXPECT_FALSE(RegexIsMatch(run, runaway));
  EXPECT_EQ(RegexMatchStart(run, 0, runaway), -1);
  EXPECT_TRUE(RegexIsMatch("aaaa", runaway));

  // A repeated group keeps its backtracking levels for every repetition: a long run is stopped
  // by the depth limit, a shorter one matches.
  CRegex repeated;
  ASSERT_TRUE(RegexCompile("(a|b)*c", repeated));
  EXPECT_TRUE(RegexIsMatch(CLunexString(std::string(10000, 'a') + "c"), repeated));
  EXPECT_FALSE(RegexIsMatch(CLunexString(std::string(200000, 'a') + "c"), repeated));
}

}  // namespace
