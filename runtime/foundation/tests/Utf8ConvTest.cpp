// Utf8ConvTest.cpp - tests of the text coders, the UTF-8 repair and the two-form text CUtf8Conv.
#include "foundation/files/Utf8Conv.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(Utf8ConvTest, MakeValidUtf8Cases) {
  struct Case {
    std::string text;
    std::string expected;
    bool changed;
  };
  const Case cases[] = {
      {"\xE4", "\xC3\xA4", true},  // Latin-1 a-umlaut alone
      {"abc", "abc", false},
      {"", "", false},
      {"K\xC3\xA4se", "K\xC3\xA4se", false},
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5", false},  // euro sign
      {"a\xE4"
       "b",
       "a\xC3\xA4"
       "b",
       true},
      {"\xFF", "\xC3\xBF", true},
      {"\xC3", "\xC3\x83", true},               // lead byte at the end
      {"\xC3(", "\xC3\x83(", true},             // lead byte without continuation
      {"\x80\x80\x80", "\x80\x80\x80", false},  // three bytes pass whatever the lead byte
      {"\xE2\x82", "\xC3\xA2\xC2\x82", true},   // cut three-byte sequence: each byte on its own
      // A four-byte sequence: three bytes pass, the fourth is judged alone.
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\xC2\x80", true},
      {std::string("a\0\xE4", 3), std::string("a\0\xC3\xA4", 4), true},  // length-counted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    CLunexString text(c.text);
    EXPECT_EQ(MakeValidUtf8(text), c.changed);
    EXPECT_EQ(static_cast<const std::string&>(text), c.expected);
  }
}

TEST(Utf8ConvTest, MakeValidUtf8LongTextsUseTheHeapBuffer) {
  // 5000 invalid bytes need 10,001 bytes of work buffer, beyond the stack buffer.
  CLunexString latin1(std::string(5000, '\xE4'));
  EXPECT_TRUE(MakeValidUtf8(latin1));
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += "\xC3\xA4";
  EXPECT_EQ(static_cast<const std::string&>(latin1), expected);

  // A long valid prefix is copied before the first invalid byte.
  CLunexString mixed(std::string(9000, 'a') + "\xFC" + "z");
  EXPECT_TRUE(MakeValidUtf8(mixed));
  EXPECT_EQ(static_cast<const std::string&>(mixed), std::string(9000, 'a') + "\xC3\xBC" + "z");
}

TEST(Utf8ConvTest, MakeValidUtf8IsIdempotent) {
  CLunexString text(
      "gr\xF6\xDF"
      "e \xE2\x82\xAC");
  EXPECT_TRUE(MakeValidUtf8(text));
  CLunexString once(text);
  EXPECT_FALSE(MakeValidUtf8(text));
  EXPECT_EQ(text, once);
  EXPECT_EQ(static_cast<const std::string&>(text),
            "gr\xC3\xB6\xC3\x9F"
            "e \xE2\x82\xAC");
}

TEST(Utf8ConvTest, Latin1ToUtf8Cases) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"K\xE4se", "K\xC3\xA4se"},
      {"\xFF\x80", "\xC3\xBF\xC2\x80"},
      {"plain {ASCII}", "plain {ASCII}"},
      {std::string("a\0\xE4", 3), "a"},  // ends at the first NUL
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    CLunexString out("previous");
    Latin1ToUtf8(c.text, out);
    EXPECT_EQ(static_cast<const std::string&>(out), c.expected);
  }
}

TEST(Utf8ConvTest, Utf8ToLatin1Cases) {
  struct Case {
    std::string text;
    std::string expected;
    bool result;
  };
  const Case cases[] = {
      {"K\xC3\xA4se", "K\xE4se", true},
      {"", "", true},
      {"\xE2\x82\xAC", "\xAC", false},  // the euro sign is above 0xFF
      {"\xC3\xA4 \xE2\x82\xAC", "\xE4 \xAC", false},
      {"\xE4"
       "ab",
       "\xE4"
       "ab",
       true},                                          // lone Latin-1 byte: malformed, unchanged
      {"x\xC3", "x\xC3", true},                        // cut off by the end
      {"\x80z", "\x80z", true},                        // a continuation byte cannot lead
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},  // four-byte leads are not known
      {"\xC3(", "\xE8", true},                         // the second byte is not checked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    CLunexString out("previous");
    EXPECT_EQ(Utf8ToLatin1(c.text, out), c.result);
    EXPECT_EQ(static_cast<const std::string&>(out), c.expected);
  }
}

TEST(Utf8ConvTest, Utf8ToRtfCases) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"K\xC3\xA4se", "K\\u228'se"},
      {"\xE2\x82\xAC", "\\u8364'"},
      {"\xEF\xBF\xBD", "\\u-3'"},      // U+FFFD as a signed 16-bit number
      {"\xE8\x80\x80", "\\u-32768'"},  // U+8000
      {"{\\b bold}", "{\\b bold}"},    // ASCII, backslashes and braces pass
      {"a\xE2\x82", "a\\u8320'"},      // cut off: what is there is read, nothing beyond
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    CLunexString text(c.text);
    Utf8ToRtf(text);
    EXPECT_EQ(static_cast<const std::string&>(text), c.expected);
  }
}

TEST(Utf8ConvTest, WideConversionsBothWays) {
  std::u16string wide;
  EXPECT_EQ(Utf8ToWideString("K\xC3\xA4se \xE2\x82\xAC", wide), 6);
  EXPECT_EQ(wide, u"K\u00E4se \u20AC");
  EXPECT_EQ(Utf8ToWideString(std::string("ab\0cd", 5), wide), 2);  // up to the first NUL
  EXPECT_EQ(wide, u"ab");
  EXPECT_EQ(Utf8ToWideString("a\xE2\x82", wide), 1);  // a cut sequence is dropped
  EXPECT_EQ(wide, u"a");

  CLunexString utf8("previous");
  WideToUtf8String(u"K\u00E4se \u20AC", utf8);
  EXPECT_EQ(static_cast<const std::string&>(utf8), "K\xC3\xA4se \xE2\x82\xAC");
  WideToUtf8String(u"abc", 2, utf8);
  EXPECT_EQ(utf8, "ab");
  WideToUtf8String(u"a\0bc", 4, utf8);
  EXPECT_EQ(utf8, "a");
  WideToUtf8String(u"abc", 0, utf8);
  EXPECT_EQ(utf8, "");
  utf8 = "previous";
  WideToUtf8String(nullptr, 3, utf8);
  EXPECT_EQ(utf8, "");
  utf8 = "previous";
  WideToUtf8String(nullptr, utf8);
  EXPECT_EQ(utf8, "");

  // Each UTF-16 unit on its own: a surrogate pair becomes two three-byte sequences, which
  // Utf8ToWideString reads back into the same pair.
  const char16_t pair[] = {0xD83D, 0xDE00, 0};
  WideToUtf8String(pair, utf8);
  EXPECT_EQ(static_cast<const std::string&>(utf8), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(Utf8ToWideString(utf8, wide), 2);
  EXPECT_EQ(wide, std::u16string(pair));
}

TEST(Utf8ConvTest, Utf8OrAnsiToWideAllocFallsBackToLatin1) {
  EXPECT_EQ(Utf8OrAnsiToWideAlloc(nullptr), nullptr);
  struct Case {
    const char* text;
    std::u16string expected;
  };
  const Case cases[] = {
      {"K\xC3\xA4se", u"K\u00E4se"},
      {"K\xE4se", u"K\u00E4se"},                          // not UTF-8: Latin-1
      {"\xF0\x9F\x98\x80", u"\U0001F600"},                // four bytes give a surrogate pair
      {"\xC0\xAF", u"\u00C0\u00AF"},                      // overlong form rejected
      {"\xED\xA0\xBD", u"\u00ED\u00A0\u00BD"},            // an encoded surrogate rejected
      {"\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},  // above U+10FFFF rejected
      {"ab\xE2\x82", u"ab\u00E2\u0082"},                  // cut off by the end
      {"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    std::unique_ptr<char16_t[]> wide = Utf8OrAnsiToWideAlloc(c.text);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide.get()), c.expected);
  }
}

TEST(Utf8ConvTest, HexRoundTrip) {
  const unsigned char bytes[] = {0x00, 0xAB, 0xFF, 0x10, 0x7E};
  CLunexString hex;
  BytesToHex(5, bytes, hex);
  EXPECT_EQ(hex, "00abff107e");
  BytesToHex(0, bytes, hex);
  EXPECT_EQ(hex, "");

  std::unique_ptr<unsigned char[]> buffer;
  int length = -1;
  EXPECT_TRUE(HexToBytes("00ABff107e", buffer, length));
  ASSERT_EQ(length, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.get()), 5),
            std::string(reinterpret_cast<const char*>(bytes), 5));
  EXPECT_EQ(buffer[5], 0);

  EXPECT_TRUE(HexToBytes("abc", buffer, length));  // the single last digit is ignored
  ASSERT_EQ(length, 1);
  EXPECT_EQ(buffer[0], 0xAB);
  EXPECT_EQ(buffer[1], 0);

  EXPECT_FALSE(HexToBytes("12zz34", buffer, length));  // stops at the first pair that is no number
  ASSERT_EQ(length, 1);
  EXPECT_EQ(buffer[0], 0x12);

  EXPECT_TRUE(HexToBytes("", buffer, length));
  EXPECT_EQ(length, 0);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0], 0);
}

TEST(Utf8ConvTest, CUtf8ConvMakesTheMissingForm) {
  CUtf8Conv repaired(CLunexString("K\xE4se"), true);
  EXPECT_EQ(static_cast<const std::string&>(repaired.GetUtf8()), "K\xC3\xA4se");
  EXPECT_EQ(repaired.GetWide(), u"K\u00E4se");

  CUtf8Conv kept(CLunexString("K\xE4se"), false);
  EXPECT_EQ(static_cast<const std::string&>(kept.GetUtf8()), "K\xE4se");

  CUtf8Conv fromWide(u"\u20AC 5");
  EXPECT_EQ(static_cast<const std::string&>(fromWide.GetUtf8()), "\xE2\x82\xAC 5");
  EXPECT_EQ(fromWide.GetWide(), u"\u20AC 5");

  CUtf8Conv copy(fromWide);
  EXPECT_EQ(copy.GetUtf8(), fromWide.GetUtf8());

  CUtf8Conv none(static_cast<const char16_t*>(nullptr));
  EXPECT_EQ(none.GetUtf8(), "");
  EXPECT_EQ(none.GetWide(), u"");
}

}  // namespace
