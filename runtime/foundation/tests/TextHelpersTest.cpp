// TextHelpersTest.cpp - tests of the replace, trim, split and field helpers.
#include "foundation/text/TextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the text helpers over small tables of inputs and exact results, with the edge cases beside
// the ordinary ones. Many helpers rewrite the CString they are given, so those tests make a fresh
// copy for each call; the others return a new text or fill an array. SCOPED_TRACE names the
// failing row in the table loops. The tests share no state and can run in any order.
TEST(TextHelpersTest, ReplaceTextCases) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  // Matches are taken from left to right without overlap: in "aaa" the first two letters become
  // "b" and the single "a" left over stays. An empty pattern changes nothing.
  const Case cases[] = {
      {"aXbXc", "X", "YY", "aYYbYYc"},
      // Continues after the inserted text, never rescans it.
      {"aa", "a", "aa", "aaaa"},
      {"aaa", "aa", "b", "ba"},
      // Case-sensitive.
      {"Abc abc", "a", "-", "Abc -bc"},
      {"abc", "", "x", "abc"},
      {"abc", "abcd", "x", "abc"},
      {"a--b", "--", "", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CString text(c.text);
    ReplaceText(text, c.pattern, c.replacement);
    EXPECT_EQ(text, c.expected);
  }
}

// The two calls undo each other here because the text holds no "&amp;" before the first one.
TEST(TextHelpersTest, ReplaceBetweenCharAndText) {
  CString text("a&b&");
  ReplaceCharByText(text, '&', "&amp;");
  EXPECT_EQ(text, "a&amp;b&amp;");
  ReplaceTextByChar(text, "&amp;", '&');
  EXPECT_EQ(text, "a&b&");
  ReplaceTextByChar(text, "a&b&c", 'x');  // longer than the text: nothing
  EXPECT_EQ(text, "a&b&");
}

TEST(TextHelpersTest, ReplaceLeadingAndTrailingRepetitions) {
  struct Case {
    const char* text;
    const char* leading;
    const char* trailing;
  };
  // ' ' replaced by "_." at the start, or at the end.
  const Case cases[] = {
      {"  1 2  ", "_._.1 2  ", "  1 2_._."},
      {"1 2", "1 2", "1 2"},
      {"   ", "_._._.", "_._._."},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each direction gets its own copy, since the call changes its argument and the second result
    // would otherwise build on the first.
    CString leading(c.text);
    ReplaceLeadingChar(leading, ' ', "_.");
    EXPECT_EQ(leading, c.leading);
    CString trailing(c.text);
    ReplaceTrailingChar(trailing, ' ', "_.");
    EXPECT_EQ(trailing, c.trailing);
  }
}

// Zeros go only behind a decimal point or comma, so "100" keeps its value. A separator left bare
// goes too: "3.000" ends as "3".
TEST(TextHelpersTest, TrimTrailingSemicolonsAndStripTrailingZeros) {
  CString list("a;b;;;");
  TrimTrailingSemicolons(list);
  EXPECT_EQ(list, "a;b");
  CString onlySemicolons(";;;");
  TrimTrailingSemicolons(onlySemicolons);
  EXPECT_EQ(onlySemicolons, "");

  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"12.500", "12.5"}, {"3.000", "3"},    {"100", "100"},   {"12,500", "12,5"},
      {"0.000000", "0"},  {"-2.50", "-2.5"}, {"1.05", "1.05"}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CString text(c.text);
    StripTrailingZeros(text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(TextHelpersTest, SmallConstructors) {
  EXPECT_EQ(ZeroString(3), "000");
  EXPECT_EQ(ZeroString(0), "");
  // A negative count gives an empty text, just as zero does.
  EXPECT_EQ(ZeroString(-2), "");
  EXPECT_EQ(CharToCString('x'), "x");
  EXPECT_EQ(CharToCString('x').GetLength(), 1);
  // ASCII folds; the UTF-8 bytes of "Ä" and "ß" pass unchanged.
  EXPECT_EQ(LowerCopy(CString("\xC3\x84"
                              "BC Stra\xC3\x9F"
                              "E")),
            "\xC3\x84"
            "bc stra\xC3\x9F"
            "e");
}

// An index outside the list and an empty field both give "", so a caller cannot tell them apart by
// the result. Counting starts at 0, and in "a;b;" index 2 is the empty field behind the last
// semicolon.
TEST(TextHelpersTest, GetSemicolonFieldCases) {
  struct Case {
    const char* text;
    int index;
    const char* expected;
  };
  const Case cases[] = {
      {"a;b;c", 0, "a"}, {"a;b;c", 2, "c"}, {"a;b;c", 3, ""}, {"a;b;c", -1, ""}, {"a;;c", 1, ""},
      {"a;;c", 2, "c"},  {";x", 1, "x"},    {"a;b;", 2, ""},  {"", 0, ""},       {"abc", 0, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " [" << c.index << "]");
    EXPECT_EQ(GetSemicolonField(c.text, c.index), c.expected);
  }
}

// A separator ends a piece instead of opening another, so "a;;b;" and "a;;b" both give three
// pieces, ";" gives one empty piece and "" gives none.
TEST(TextHelpersTest, SplitToArrayCases) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a;;b;", {"a", "", "b"}}, {"a;;b", {"a", "", "b"}},
      {"abc", {"abc"}},          {";", {""}},
      {";;", {"", ""}},          {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The array starts filled to show that earlier elements are dropped, also when the text is
    // empty and no piece is added.
    std::vector<CString> array = {"left over"};
    SplitToArray(array, c.text, ';');
    std::vector<std::string> pieces;
    for (const CString& piece : array) pieces.push_back(piece.Str());
    EXPECT_EQ(pieces, c.expected);
  }
}

// The pair D83D DE00 joins to U+1F600 and takes four bytes. A surrogate without its partner
// becomes U+FFFD, the bytes EF BF BD, and the "x" behind it is still converted.
TEST(TextHelpersTest, WideToMultibyteIsUtf8) {
  struct Case {
    std::u16string wide;
    const char* expected;
  };
  const Case cases[] = {
      {u"abc", "abc"},
      {u"Gr\u00FC\u00DFe \u20AC",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                     // a surrogate pair
      {std::u16string(1, u'\xD83D') + u"x", "\xEF\xBF\xBDx"},  // unpaired high surrogate
      {std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD"},          // lone low surrogate
      {u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(WideToMultibyte(c.wide), c.expected);
    // The pointer form finds its end at the terminating NUL; no row holds a NUL inside, so both
    // forms must agree.
    EXPECT_EQ(WideToMultibyte(c.wide.c_str()), c.expected);
  }
  // The cast picks the pointer form, which takes null as an empty text.
  EXPECT_EQ(WideToMultibyte(static_cast<const char16_t*>(nullptr)), "");
}

}  // namespace
