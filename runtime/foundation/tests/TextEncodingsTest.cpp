// TextEncodingsTest.cpp - tests of Base64 and of the HTML escaping for GUI texts.
#include "foundation/web/TextEncodings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks Base64 encoding and decoding and the HTML escaping against tables of inputs and exact
// results. The Base64 tests load raw bytes into a QNMemBuffer through the fill helper, run the
// coder, and compare text directly or turn the buffer back into a std::string. One set of standard
// vectors serves both directions, while separate tables cover line breaks and malformed input. The
// buffers are reused from row to row, so each fill first drops what the last row left.
void TextEncodingsFill(QNMemBuffer<char>& buffer, const std::string& bytes) {
  buffer.Free(0);
  if (!bytes.empty()) {
    // ASSERT_NE returns from this helper only, which is why it returns void; the calling test runs
    // on after a failed append.
    ASSERT_NE(buffer.Append(bytes.data(), static_cast<uint32_t>(bytes.size())), nullptr);
  }
}

// The length is passed along, so zero bytes inside the data survive; a buffer without data reads
// as an empty string.
std::string TextEncodingsBytes(const QNMemBuffer<char>& buffer) {
  return buffer.GetData() == nullptr ? std::string() : std::string(buffer.GetData(), buffer.GetLength());
}

struct CBase64Case {
  std::string bytes;
  std::string text;
};

// The test vectors of RFC 4648, section 10.
const CBase64Case kRfc4648Vectors[] = {{"", ""},
                                       {"f", "Zg=="},
                                       {"fo", "Zm8="},
                                       {"foo", "Zm9v"},
                                       {"foob", "Zm9vYg=="},
                                       {"fooba", "Zm9vYmE="},
                                       {"foobar", "Zm9vYmFy"},
                                       {"\xfb\xff\xbf", "+/+/"}};  // the last two letters, high bits

TEST(TextEncodingsTest, Base64EncodesTheStandardVectors) {
  QNMemBuffer<char> buffer;
  for (const CBase64Case& c : kRfc4648Vectors) {
    SCOPED_TRACE(c.bytes);
    TextEncodingsFill(buffer, c.bytes);
    // The old text must be gone afterwards, which the empty vector proves by expecting "".
    CLunexString text = "old";
    Base64Encode(buffer, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(TextEncodingsTest, Base64BreaksLinesAfter768Bytes) {
  struct CCase {
    size_t length;
    std::string text;
  };
  const std::string line(1024, 'A');  // 768 zero bytes
  // A line holds 768 / 3 * 4 = 1024 letters, and the break follows each full line, even the last.
  // 767 bytes are 255 triples (1020 letters) plus two bytes, "AAA=", with no break.
  const CCase cases[] = {
      {767, std::string(1020, 'A') + "AAA="},
      {768, line + "\n"},
      {769, line + "\nAA=="},
      {1536, line + "\n" + line + "\n"},
  };
  QNMemBuffer<char> buffer;
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.length);
    TextEncodingsFill(buffer, std::string(c.length, '\0'));
    CLunexString text;
    Base64Encode(buffer, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(TextEncodingsTest, Base64DecodesLeniently) {
  const CBase64Case cases[] = {
      {"foobar", "Zm9v\nYmFy"},  // line breaks and blanks are skipped
      {"foobar", " Zm9v YmFy\r\n"},
      {"fo", "Zm8=vYmFy"},  // decoding stops at the first "="
      {"foo", "Zm9vY"},     // a final single character gives nothing
      {"f", "Zg"},          // two characters give one byte, three give two
      {"fo", "Zm8"},
      {"", "===="},
      {"", "!*"},
  };
  QNMemBuffer<char> buffer;
  for (const CBase64Case& c : kRfc4648Vectors) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Base64Decode(c.text, buffer));
    EXPECT_EQ(TextEncodingsBytes(buffer), c.bytes);
  }
  for (const CBase64Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The result is true even where nothing can be decoded, as for "!*", so it does not tell that
    // input from an empty text.
    ASSERT_TRUE(Base64Decode(c.text, buffer));
    EXPECT_EQ(TextEncodingsBytes(buffer), c.bytes);
  }
}

TEST(TextEncodingsTest, Base64CarriesEveryByteAcrossLines) {
  std::string bytes;
  // 37 is odd, so each run of 256 steps passes through all 256 byte values.
  for (int i = 0; i < 2000; ++i) bytes += static_cast<char>((i * 37) & 0xFF);
  QNMemBuffer<char> buffer;
  TextEncodingsFill(buffer, bytes);
  CLunexString text;
  Base64Encode(buffer, text);
  // The first break sits behind letters 0 to 1023; the second line fills 1025 to 2048, which puts
  // its break at 2049.
  EXPECT_EQ(text[1024], '\n');
  EXPECT_EQ(text[2049], '\n');
  QNMemBuffer<char> decoded;
  ASSERT_TRUE(Base64Decode(text, decoded));
  EXPECT_EQ(TextEncodingsBytes(decoded), bytes);
}

// Known tags are escaped once, other marks twice: "$" becomes "&#x24;" and then "&amp;#x24;". A
// plain "&" becomes "&amp;" and an HTML comment stays as it is.
TEST(TextEncodingsTest, EscapeHtmlEntitiesTable) {
  struct CCase {
    const char* text;
    const char* expected;
  };
  const CCase cases[] = {
      {"<br>$", "&lt;br&gt;&amp;#x24;"},
      {"a & \"b\" ~", "a &amp; &amp;quot;b&amp;quot; &amp;#x7e;"},
      {"<script>x</script>", "&amp;lt;script&amp;gt;x&amp;lt;/script&amp;gt;"},
      {"<b>bold</b><i>it</i>", "&lt;b&gt;bold&lt;/b&gt;&lt;i&gt;it&lt;/i&gt;"},
      {"H<sub>2</sub>O m<sup>3</sup>", "H&lt;sub&gt;2&lt;/sub&gt;O m&lt;sup&gt;3&lt;/sup&gt;"},
      {"<h1>t</h1><h6>u</h6><h7>", "&lt;h1&gt;t&lt;/h1&gt;&lt;h6&gt;u&lt;/h6&gt;&amp;lt;h7&amp;gt;"},
      {"<ul><li>a</li></ul><ol></ol>", "&lt;ul&gt;&lt;li&gt;a&lt;/li&gt;&lt;/ul&gt;&lt;ol&gt;&lt;/ol&gt;"},
      {"<!-- note -->", "<!-- note -->"},
      {"<BR><br/>", "&amp;lt;BR&amp;gt;&amp;lt;br/&amp;gt;"},  // only the exact tags pass
      {"&lt;b&gt;", "&lt;b&gt;"},  // an entity the user typed ends up as the same mark-up
      {"", ""},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.text);
    CLunexString text = c.text;
    EscapeHtmlEntities(text);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
