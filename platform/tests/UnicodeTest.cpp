// UnicodeTest.cpp - which byte sequences the UTF-8 decoder accepts, and where it leaves pos; the
// strict and unchecked conversions between UTF-8 and UTF-16.
#include "platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Feeds hand-worked byte and unit sequences to the UTF-8 / UTF-16 codec and compares the exact
// results. The checks widen step by step: the decoder alone, then the encoders read back through
// it, then whole texts through the strict conversions, and last broken texts through the unchecked
// ones. The tests share no state and the table rows do not depend on each other, so a row can be
// added or dropped alone.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool valid;
  char32_t code;
  size_t length;
};

TEST(Unicode, DecodeUtf8CodePointAcceptsOnlyShortestValidForms) {
  const DecodeCase cases[] = {
      {"ascii", "A", true, U'A', 1},
      {"two bytes", "\xC3\xBC", true, 0xFC, 2},
      {"three bytes", "\xE2\x82\xAC", true, 0x20AC, 3},
      {"four bytes", "\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"last code point", "\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"overlong two", "\xC0\xAF", false, 0, 0},
      {"overlong three", "\xE0\x80\xAF", false, 0, 0},
      {"overlong four", "\xF0\x80\x80\xAF", false, 0, 0},
      {"encoded surrogate", "\xED\xA0\x80", false, 0, 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, 0, 0},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", false, 0, 0},
      {"lone continuation", "\x80", false, 0, 0},
      {"cut off", "\xE2\x82", false, 0, 0},
      {"bad continuation", "\xE2\x41\x41", false, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    size_t pos = 0;
    char32_t code = 0;
    EXPECT_EQ(DecodeUtf8CodePoint(c.bytes, pos, code), c.valid) << c.name;
    // A rejected sequence must leave both outputs alone: they start at 0 and the invalid rows
    // expect 0, so a partial value written before the failure would show here.
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(pos, c.length) << c.name;
  }
}

TEST(Unicode, EncodersRoundTripEveryPlane) {
  // Both sides of each change in UTF-8 length (0x7F/0x80, 0x7FF/0x800, 0xFFFF/0x10000) and the two
  // ends of the range. From 0x10000 on, UTF-16 needs two units as well.
  for (char32_t code : {U'\0', char32_t(0x7F), char32_t(0x80), char32_t(0x7FF), char32_t(0x800),
                        char32_t(0xFFFF), char32_t(0x10000), char32_t(0x10FFFF)}) {
    std::string utf8;
    AppendCodePointUtf8(utf8, code);
    size_t pos = 0;
    // Starts at a value that is no code point, so that U+0000 passes only if the decoder really
    // stores its 0.
    char32_t decoded = 0xFFFFFFFF;
    ASSERT_TRUE(DecodeUtf8CodePoint(utf8, pos, decoded)) << static_cast<uint32_t>(code);
    EXPECT_EQ(decoded, code);
    EXPECT_EQ(pos, utf8.size());
    std::u16string utf16;
    AppendCodePointUtf16(utf16, code);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << static_cast<uint32_t>(code);
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << static_cast<uint32_t>(code);
  }
}

// The strict conversions copy an ASCII text in one piece: a character outside ASCII, at any place,
// is still decoded, replaced or combined.
TEST(Unicode, StrictConversionsAfterAnAsciiRun) {
  // 40 units stay below the 64 up to which Utf16ToUtf8 narrows on the stack; the rows of 100 units
  // take its path for longer texts.
  const std::string longAscii(40, 'k');
  const std::u16string longAsciiUnits(40, u'k');
  const struct {
    std::string utf8;
    std::u16string utf16;
  } both[] = {
      {"", u""},
      {std::string("a\0\x7F", 3), std::u16string(u"a\0\x7F", 3)},
      {longAscii, longAsciiUnits},
      {std::string(100, 'q'), std::u16string(100, u'q')},
      {std::string(99, 'q') + "\xC3\xBC", std::u16string(99, u'q') + u"\u00fc"},
      {longAscii + "\xC3\xBC" + "z", longAsciiUnits + u"\u00fcz"},
      {"Mmax\xF0\x9F\x98\x80", u"Mmax\U0001F600"},
      {"\xE2\x82\xAC" + longAscii, u"\u20ac" + longAsciiUnits},
  };
  for (const auto& testCase : both) {
    SCOPED_TRACE(testCase.utf8);
    EXPECT_EQ(Utf8ToUtf16(testCase.utf8), testCase.utf16);
    EXPECT_EQ(Utf16ToUtf8(testCase.utf16), testCase.utf8);
  }
  // 0xFF can start no sequence: it alone is replaced, and decoding goes on at the next byte, so
  // the b survives.
  EXPECT_EQ(Utf8ToUtf16(longAscii + "\xFF" + "b"), longAsciiUnits + u"\uFFFDb");
  EXPECT_EQ(Utf16ToUtf8(longAsciiUnits + char16_t(0xDC00) + u"b"), longAscii + "\xEF\xBF\xBD" + "b");
}

// The unchecked conversions keep what the strict ones replace: every byte and unit has a result
// of its own, which scripts depend on to get their texts back.
TEST(Unicode, UncheckedConversionsNeverReplace) {
  // A surrogate takes the next unit as its partner, whatever that is. For D83D and 'A': 0x10000 +
  // (0x3D << 10) + 0x41 = 0x1F441, which is F0 9F 91 81. Only a surrogate at the end is encoded by
  // itself, in three bytes.
  const struct {
    const char* name;
    std::u16string units;
    std::string bytes;
  } toUtf8[] = {
      {"valid", u"a\u00fc\u20ac\U0001F600", "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"high surrogate at the end", {u'x', char16_t(0xD83D)}, "x\xED\xA0\xBD"},
      {"low surrogate at the end", {char16_t(0xDE00)}, "\xED\xB8\x80"},
      {"high surrogate and a letter", {char16_t(0xD83D), u'A'}, "\xF0\x9F\x91\x81"},
      {"low before high", {char16_t(0xDE00), char16_t(0xD83D)}, "\xF2\x90\x80\xBD"},
      {"zero unit", {u'x', 0, u'y'}, std::string("x\0y", 3)},
  };
  for (const auto& row : toUtf8) EXPECT_EQ(Utf16ToUtf8Unchecked(row.units), row.bytes) << row.name;

  // Bytes missing at the end count as 0, so E2 82 gives (2 << 12) | (2 << 6) = 0x2080. A two-byte
  // form adds seven bits of its second byte, not six: C3 FC gives 0xC0 + 0x7C = 0x13C.
  const struct {
    const char* name;
    std::string bytes;
    std::u16string units;
  } toUtf16[] = {
      {"valid", "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00fc\u20ac\U0001F600"},
      {"cut off", "\xE2\x82", {char16_t(0x2080)}},
      {"lone continuation", "\x80", {char16_t(0)}},
      {"second byte no continuation", "\xC3\x41", {char16_t(0x101)}},
      {"second byte's low seven bits", "\xC3\xFC", {char16_t(0x13C)}},
      {"overlong", "\xC0\xAF", u"/"},
      {"encoded surrogate", "\xED\xA0\x80", {char16_t(0xD800)}},
      {"overlong four bytes", "\xF0\x80\x80\x80", {char16_t(0xD7C0), char16_t(0xDC00)}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {char16_t(0xDC00), char16_t(0xDC00)}},
  };
  for (const auto& row : toUtf16) EXPECT_EQ(Utf8ToUtf16Unchecked(row.bytes), row.units) << row.name;
}

}  // namespace
