// SessionPageTest.cpp - the session page helpers that work on text alone.
#include "shell/internal/SessionPage.h"

#include <gtest/gtest.h>

namespace {

TEST(CrLfToBreaksTest, ReplacesEveryPairAndKeepsLoneBreaks) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"one line", "one line"},
      {"a\r\nb\r\nc", "a<br>b<br>c"},
      {"\r\n\r\n", "<br><br>"},
      // A lone carriage return or line feed is no pair; the pair after a lone return still is.
      {"a\rb\nc", "a\rb\nc"},
      {"a\r\r\nb", "a\r<br>b"},
      {"a\n\r\nb", "a\n<br>b"},
      {"end\r", "end\r"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.text);
    EXPECT_EQ(testCase.expected, CrLfToBreaks(testCase.text));
  }
}

}  // namespace
