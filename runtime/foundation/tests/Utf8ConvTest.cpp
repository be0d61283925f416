// Utf8ConvTest.cpp - tests of the UTF-8 repair of texts of uncertain encoding.
#include "foundation/files/Utf8Conv.h"

#include <gtest/gtest.h>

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
      {"a\xE4" "b", "a\xC3\xA4" "b", true},
      {"\xFF", "\xC3\xBF", true},
      {"\xC3", "\xC3\x83", true},            // lead byte at the end
      {"\xC3(", "\xC3\x83(", true},          // lead byte without continuation
      {"\x80\x80\x80", "\x80\x80\x80", false},  // three bytes pass whatever the lead byte
      {"\xE2\x82", "\xC3\xA2\xC2\x82", true},  // cut three-byte sequence: each byte on its own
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
  CLunexString text("gr\xF6\xDF" "e \xE2\x82\xAC");
  EXPECT_TRUE(MakeValidUtf8(text));
  CLunexString once(text);
  EXPECT_FALSE(MakeValidUtf8(text));
  EXPECT_EQ(text, once);
  EXPECT_EQ(static_cast<const std::string&>(text), "gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC");
}

}  // namespace
