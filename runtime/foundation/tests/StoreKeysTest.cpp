// StoreKeysTest.cpp - tests of the dotted and indexed key helpers.
#include "foundation/text/StoreKeys.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

TEST(StoreKeysTest, JoinKeySkipsEmptyParts) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  } cases[] = {
      {"", "B", "B"}, {"A", "", "A"}, {"A", "B", "A.B"}, {"", "", ""}, {"A.B", "C", "A.B.C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.a << "\" + \"" << c.b << '"');
    EXPECT_EQ(JoinKey(c.a, c.b), c.expected);
  }
}

TEST(StoreKeysTest, PrefixKeyAppendsKeyToPath) {
  struct Case {
    const char* key;
    const char* path;
    const char* expected;
  } cases[] = {
      {"", "PATH", "PATH"},
      {"KEY", "", "KEY"},
      {"KEY", "PROJECT.SETTINGS", "PROJECT.SETTINGS.KEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CString path(c.path);
    PrefixKey(c.key, path);
    EXPECT_EQ(path, c.expected);
  }
}

TEST(StoreKeysTest, DotJoinAlwaysWritesTheDot) {
  static_assert(std::is_same_v<decltype(DotJoin("a", "b")), CLunexString>);
  static_assert(std::is_same_v<decltype(DotJoin(CLunexString("a"), "b")), CLunexString>);
  static_assert(std::is_same_v<decltype(DotJoin(CString("a"), "b")), CString>);

  EXPECT_EQ(DotJoin("", "B"), ".B");
  EXPECT_EQ(DotJoin("A", ""), "A.");
  EXPECT_EQ(DotJoin(CLunexString("ROOT"), CLunexString("X")), "ROOT.X");
  EXPECT_EQ(DotJoin(CString("TMP"), "VALUE"), "TMP.VALUE");
  EXPECT_EQ(DotJoin(CString(), ""), ".");
}

TEST(StoreKeysTest, MakeIndexedKey) {
  static_assert(std::is_same_v<decltype(MakeIndexedKey("A", 0)), CLunexString>);
  EXPECT_EQ(MakeIndexedKey("A", 0), "A[0]");
  EXPECT_EQ(MakeIndexedKey("LIST_ITEMS", 12), "LIST_ITEMS[12]");
  EXPECT_EQ(MakeIndexedKey("A", -3), "A[-3]");
  EXPECT_EQ(MakeIndexedKey("A", 2147483647), "A[2147483647]");
  EXPECT_EQ(MakeIndexedKey("A", "i"), "A[i]");
  EXPECT_EQ(MakeIndexedKey("", ""), "[]");
}

TEST(StoreKeysTest, CStringMakers) {
  EXPECT_EQ(MakeCString("abc"), "abc");
  EXPECT_TRUE(MakeCString(nullptr).IsEmpty());
  EXPECT_TRUE(MakeEmptyCString().IsEmpty());
  const CString base("ab");
  EXPECT_EQ(AppendChar(base, 'c'), "abc");
  EXPECT_EQ(base, "ab");
}

TEST(StoreKeysTest, CStringReplaceCharComparesLeadBytesOnly) {
  struct Case {
    const char* text;
    char oldChar, newChar;
    const char* expected;
    int count;
  } cases[] = {
      {"a.b.c", '.', '_', "a_b_c", 2},
      {"a.b", '.', '.', "a.b", 0},
      {"", '.', '_', "", 0},
      // 0xA9 is the continuation byte of U+00E9 and of U+20A9; it never counts as a character.
      {"\xC3\xA9\xE2\x82\xA9", '\xA9', 'x', "\xC3\xA9\xE2\x82\xA9", 0},
      {"\xC3\xA9"
       "e",
       '\xC3', '\xC3',
       "\xC3\xA9"
       "e",
       0},
      // A lead byte is a character start, and a changed lead byte does not move the steps.
      {"\xC3\xA9\xC3\xA9", '\xC3', 'E',
       "E\xA9"
       "E\xA9",
       2},
      // A cut sequence ends at the first byte that is no continuation byte.
      {"\xE2"
       "a\xF0\x9F",
       'a', 'b',
       "\xE2"
       "b\xF0\x9F",
       1},
      // A stray continuation byte stands for itself.
      {"\x80"
       "x",
       '\x80', 'y', "yx", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    CString text(c.text);
    EXPECT_EQ(CStringReplaceChar(text, c.oldChar, c.newChar), c.count);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
