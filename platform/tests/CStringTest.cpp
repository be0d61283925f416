// CStringTest.cpp - tests of the window framework's byte string.
#include "platform/framework/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Positions outside the text are clipped instead of failing. A negative start becomes 0 before the
// count is applied, so Mid(-1, 2) gives two characters, "ab", and not one. A negative count gives
// an empty text.
TEST(CStringTest, ExtractionClips) {
  const CString text("abcde");
  struct Case {
    const char* what;
    CString result;
    const char* expected;
  } cases[] = {
      {"Left(2)", text.Left(2), "ab"},       {"Left(-1)", text.Left(-1), ""},
      {"Left(9)", text.Left(9), "abcde"},    {"Mid(3)", text.Mid(3), "de"},
      {"Mid(9)", text.Mid(9), ""},           {"Mid(-2)", text.Mid(-2), "abcde"},
      {"Mid(1, 2)", text.Mid(1, 2), "bc"},   {"Mid(3, 99)", text.Mid(3, 99), "de"},
      {"Mid(-1, 2)", text.Mid(-1, 2), "ab"}, {"Mid(1, -1)", text.Mid(1, -1), ""},
      {"Right(2)", text.Right(2), "de"},     {"Right(9)", text.Right(9), "abcde"},
      {"Right(-1)", text.Right(-1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.expected);
  }
  EXPECT_EQ(text.GetAt(5), '\0');
  EXPECT_EQ(text.GetAt(-1), '\0');
}

// The search goes on behind the replaced text: "aaaa" with "aa" to "a" makes two replacements and
// gives "aa", which is not reduced again. A null new text deletes the matches, while an empty or
// null old text changes nothing and counts 0.
TEST(CStringTest, ReplaceCountsAndNeverRescans) {
  struct Case {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* expected;
    int count;
  } cases[] = {
      {"aaaa", "aa", "a", "aa", 2}, {"a.b.c", ".", "..", "a..b..c", 2}, {"abab", "ab", nullptr, "", 2},
      {"abc", "", "x", "abc", 0},   {"abc", nullptr, "x", "abc", 0},    {"abc", "q", "x", "abc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CString text(c.text);
    EXPECT_EQ(text.Replace(c.oldText, c.newText), c.count);
    EXPECT_EQ(text, c.expected);
  }
  CString chars("a,b,c");
  EXPECT_EQ(chars.Replace(',', ';'), 2);
  EXPECT_EQ(chars, "a;b;c");
}

TEST(CStringTest, TrimSets) {
  struct Case {
    const char* text;
    // A plain function pointer is enough because the lambdas capture nothing. Trim sets are sets
    // of characters, so their order has no effect.
    CString (*trim)(CString);
    const char* expected;
  } cases[] = {
      {" \t\r\nx y\v\f ", [](CString s) { return s.Trim(); }, "x y"},
      {"xyaxybyx", [](CString s) { return s.Trim("xy"); }, "axyb"},
      {"xyaxy", [](CString s) { return s.TrimLeft("yx"); }, "axy"},
      {"xyaxy", [](CString s) { return s.TrimRight("yx"); }, "xya"},
      {"xyx", [](CString s) { return s.Trim("xy"); }, ""},
      {"xya", [](CString s) { return s.TrimLeft(""); }, "xya"},
      {"--a--", [](CString s) { return s.TrimRight('-'); }, "--a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.trim(CString(c.text)), c.expected);
  }
}

// Results count from the beginning of the text, not from the start position: Find("bc", 2) gives
// 4. A negative start acts as 0, and a start at the length, 6, finds nothing.
TEST(CStringTest, FindFromStart) {
  const CString text("abcabc");
  EXPECT_EQ(text.Find('b'), 1);
  EXPECT_EQ(text.Find('b', 2), 4);
  EXPECT_EQ(text.Find('b', -3), 1);
  EXPECT_EQ(text.Find('b', 6), -1);
  EXPECT_EQ(text.Find("ca", 3), -1);
  EXPECT_EQ(text.Find("bc", 2), 4);
  EXPECT_EQ(text.Find(static_cast<const char*>(nullptr)), -1);
  EXPECT_EQ(text.ReverseFind('a'), 3);
  EXPECT_EQ(text.FindOneOf("xc"), 2);
}

TEST(CStringTest, FormatKeepsLongTexts) {
  const std::string longText(300000, 'q');
  CString text;
  text.Format("<%s>%d", longText.c_str(), 7);
  // The two brackets and the digit add 3 to the 300000 characters, so no fixed buffer may cut the
  // result.
  ASSERT_EQ(text.GetLength(), 300003);
  EXPECT_EQ(text.Str(), "<" + longText + ">7");
}

TEST(CStringTest, ComparesWithTextBothWays) {
  const CString text("x");
  char buffer[] = "x";
  EXPECT_TRUE("x" == text);
  EXPECT_TRUE(text == "x");
  EXPECT_TRUE(buffer == text);  // contents, not the pointer
  EXPECT_FALSE("y" == text);
  EXPECT_TRUE(text != "X");
  EXPECT_EQ(text.CompareNoCase("X"), 0);
  // A null pointer compares like an empty text.
  EXPECT_TRUE(CString() == nullptr);
  EXPECT_EQ(CString("ab") + 'c' + "d" + CString("e"), "abcde");
}

}  // namespace
