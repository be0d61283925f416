// MethodsTextTest.cpp - the position rules of the string value methods, by bytes and by
// characters, from the documented edge cases.
#include "script/engine/methods/ValueMethodText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "größe" has 5 characters in 7 bytes (ö and ß take two bytes each).
const CLunexString kMethodsWide =
    "gr\xC3\xB6\xC3\x9F"
    "e";

// A position outside the text is reported in two ways: TextCharAt returns an empty text, while the
// others return false and hand the result over through their last argument. That is why the calls
// that must succeed are ASSERTs: the value checked next would otherwise be left from an earlier
// call.
TEST(MethodsText, CharactersAndCodes) {
  EXPECT_EQ(QNB::TextCharAt("abc", 5), "");
  EXPECT_EQ(QNB::TextCharAt("abc", -1), "");
  EXPECT_EQ(QNB::TextCharAt("abc", 1), "b");
  int code = 0;
  ASSERT_TRUE(QNB::TextCharCodeAt("abc", 1, code));
  EXPECT_EQ(code, 98);
  EXPECT_FALSE(QNB::TextCharCodeAt("abc", -1, code));
  ASSERT_TRUE(QNB::TextCharCodeAt(kMethodsWide, 2, code));
  EXPECT_EQ(code, 0xC3);  // a byte, not a character
  CLunexString character;
  ASSERT_TRUE(QNB::TextCharAtUtf8(kMethodsWide, 2, character));
  EXPECT_EQ(character, "\xC3\xB6");
  // The two bytes C3 9F decode to one code: the low five bits of C3 are 3, shifted left by six
  // they give C0, and the low six bits of 9F add 1F, which makes DF.
  ASSERT_TRUE(QNB::TextCharCodeAtUtf8(kMethodsWide, 3, code));
  EXPECT_EQ(code, 0xDF);  // ß
  // Position 5 equals the number of characters, so it is the first one past the end.
  EXPECT_FALSE(QNB::TextCharAtUtf8(kMethodsWide, 5, character));
  EXPECT_FALSE(QNB::TextCharCodeAtUtf8(kMethodsWide, -1, code));
}

TEST(MethodsText, LeftRightClip) {
  struct Row {
    long long n;
    const char* left;
    const char* right;
  };
  // The count is clipped to 0..length before the cut: 10 becomes 3 and gives the whole text, -1
  // becomes 0 and gives nothing.
  const Row rows[] = {{10, "abc", "abc"}, {2, "ab", "bc"}, {0, "", ""}, {-1, "", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.n);
    EXPECT_EQ(QNB::TextLeft("abc", row.n), row.left);
    EXPECT_EQ(QNB::TextRight("abc", row.n), row.right);
  }
  EXPECT_EQ(QNB::TextLeftUtf8(kMethodsWide, 3), "gr\xC3\xB6");
  EXPECT_EQ(QNB::TextRightUtf8(kMethodsWide, 2),
            "\xC3\x9F"
            "e");
  EXPECT_EQ(QNB::TextRightUtf8(kMethodsWide, 9), kMethodsWide);
  EXPECT_EQ(QNB::TextRightUtf8(kMethodsWide, -1), "");
}

TEST(MethodsText, SliceSubstringSubstr) {
  struct Row {
    long long start;
    long long end;
    const char* slice;
    const char* substring;
  };
  // slice counts a negative start from the end, so -2 in "abcd" is position 2. substring clips
  // negatives to 0 and swaps a reversed pair, which is why 3,1 gives "bc" there and nothing from
  // slice.
  const Row rows[] = {
      {1, 0, "bcd", "a"},  // slice: end 0 is the end; substring: swapped to 0..1
      {-2, 0, "cd", ""},   // substring: both become 0
      {3, 1, "", "bc"},   {1, QNB::kTextEndPosition, "bcd", "bcd"}, {4, 9, "", ""}, {2, 2, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + "," + std::to_string(row.end));
    EXPECT_EQ(QNB::TextSlice("abcd", row.start, row.end), row.slice);
    EXPECT_EQ(QNB::TextSubstring("abcd", row.start, row.end), row.substring);
  }
  // substr(start, length) is substring(start, start + length).
  EXPECT_EQ(QNB::TextSubstring("abcd", 1, 1 + 2), "bc");
  // A length of -1 puts the end at 1, before the start; the swap turns 2,1 into 1..2, leaving "b".
  EXPECT_EQ(QNB::TextSubstring("abcd", 2, 2 - 1), "b");
  EXPECT_EQ(QNB::TextSubstringUtf8(kMethodsWide, 2, 4), "\xC3\xB6\xC3\x9F");
  EXPECT_EQ(QNB::TextSubstringUtf8(kMethodsWide, 3, QNB::kTextEndPosition),
            "\xC3\x9F"
            "e");
  EXPECT_EQ(QNB::TextSubstringUtf8(kMethodsWide, 6, 9), "");
}

TEST(MethodsText, SearchesByBytesAndCharacters) {
  EXPECT_EQ(QNB::TextIndexOf("abcabc", "bc", 0), 1);
  EXPECT_EQ(QNB::TextIndexOf("abcabc", "bc", 2), 4);
  EXPECT_EQ(QNB::TextIndexOf("abcabc", "bc", -1), -1);  // negative counts as past the end
  EXPECT_EQ(QNB::TextIndexOf("abcabc", "x", 0), -1);
  EXPECT_EQ(QNB::TextLastIndexOf("abcabc", "bc", QNB::kTextEndPosition), 4);
  // The position limits where a match may start, not where it ends: "bc" starts at 1 and 4, and 4
  // is beyond 3.
  EXPECT_EQ(QNB::TextLastIndexOf("abcabc", "bc", 3), 1);
  // Searching backwards, a negative position also counts as past the end, so here it finds the
  // last match where the forward search finds none.
  EXPECT_EQ(QNB::TextLastIndexOf("abcabc", "bc", -1), 4);
  EXPECT_EQ(QNB::TextIndexOf(kMethodsWide, "e", 0), 6);
  EXPECT_EQ(QNB::TextIndexOfUtf8(kMethodsWide, "e", 0), 4);
  // Both the start and the answer are in characters; in bytes the same match lies at 4.
  EXPECT_EQ(QNB::TextIndexOfUtf8(kMethodsWide, "\xC3\x9F", 3), 3);
  EXPECT_EQ(QNB::TextLastIndexOfUtf8(kMethodsWide, "\xC3\xB6", QNB::kTextEndPosition), 2);
  // The second argument is a set of single characters, not a text to find whole. The slash is at 4
  // and the backslash at 7, so a start of 5 skips the first.
  EXPECT_EQ(QNB::TextFindFirstOf("path/to\\file", "/\\", 0), 4);
  EXPECT_EQ(QNB::TextFindFirstOf("path/to\\file", "/\\", 5), 7);
  EXPECT_EQ(QNB::TextFindLastOf("path/to\\file", "/\\", -1), 7);
  EXPECT_EQ(QNB::TextFindLastOf("path/to\\file", "/\\", 6), 4);
  EXPECT_EQ(QNB::TextFindLastOf("path", "/", -1), -1);
}

TEST(MethodsText, NumberInRadixAndRoman) {
  struct Row {
    int value;
    const char* radixText;
    bool isString;
    int radix;
    bool ok;
    const char* text;
  };
  // The radix arrives both as text and as a number, and isString tells which was given; the roman
  // rows carry 0 as their number. A refused request, radix 1 or roman 4000, must leave the text
  // empty.
  const Row rows[] = {
      {1999, "roman", true, 0, true, "MCMXCIX"},
      {255, "16", false, 16, true, "ff"},
      {-255, "16", false, 16, true, "-ff"},
      {5, "2", false, 2, true, "101"},
      {5, "1", false, 1, false, ""},
      {4000, "roman", true, 0, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    CLunexString text;
    EXPECT_EQ(QNB::NumberTextInRadix(row.value, row.radixText, row.isString, row.radix, text), row.ok);
    EXPECT_EQ(text, row.text);
  }
}

}  // namespace
