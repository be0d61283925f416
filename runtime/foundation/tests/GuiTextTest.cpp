// GuiTextTest.cpp - tests of the GUI escapings and the name helpers.
#include "foundation/web/GuiText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using GuiTextFunction = void (*)(CLunexString&);

// Escapings and helpers all rewrite their text in place through one signature, so a single table
// and loop can serve them.
struct CGuiTextCase {
  GuiTextFunction function;
  const char* label;
  const char* text;
  const char* expected;
};

// EscapeGuiText takes a mode as well, so these two wrappers fix the mode to fit GuiTextFunction.
void GuiTextEscapeJs(CLunexString& text) { EscapeGuiText(kGuiTextEscapeScript, text); }
void GuiTextEscapeDouble(CLunexString& text) { EscapeGuiText(kGuiTextEscapeXml, text); }

TEST(GuiTextTest, EscapingsAndHelpersTable) {
  // Twice escaped means that "<" first becomes "&lt;" and its ampersand then becomes "&amp;",
  // which gives "&amp;lt;". The bold tags come out escaped only once. In the url row the two UTF-8
  // bytes of a letter shrink to one Latin-1 byte before encoding, so C3 BC ends as %FC.
  const CGuiTextCase cases[] = {
      // Twice escaped: the page shows the three characters.
      {GuiTextEscapeDouble, "double: angle brackets", "<a>", "&amp;lt;a&amp;gt;"},
      {GuiTextEscapeDouble, "double: a bold tag passes", "<b>", "&lt;b&gt;"},
      {GuiTextEscapeDouble, "double: an entity bold tag passes", "&lt;b&gt;", "&lt;b&gt;"},
      {GuiTextEscapeDouble, "double: &amp; stays", "&amp;", "&amp;"},
      {GuiTextEscapeDouble, "double: & alone", "&", "&amp;"},
      {GuiTextEscapeDouble, "double: markers", "$x~", "&amp;#x24;x&amp;#x7e;"},
      {GuiTextEscapeDouble, "double: tags and comments", "<h1>T</h1><i>x</i><!--c-->",
       "&lt;h1&gt;T&lt;/h1&gt;&lt;i&gt;x&lt;/i&gt;<!--c-->"},
      {GuiTextEscapeDouble, "double: quote", "\"q\"", "&amp;quot;q&amp;quot;"},
      {GuiTextEscapeJs, "js: CR LF lines", "a\r\nb\r\n", "a\\\r\nb\\\r\n"},
      {GuiTextEscapeJs, "js: quote", "say \"hi\"", "say \\\"hi\\\""},
      {EscapeXmlText, "xml: escaped once", "<a href=\"x\">&amp;&$~</a>",
       "&lt;a href=&quot;x&quot;&gt;&amp;&amp;&#x24;&#x7e;&lt;/a&gt;"},
      {EscapeXmlText, "xml: br becomes real markup", "a<br>b<b>", "a<br>b&lt;b&gt;"},
      {UnescapeMarkers, "markers back", "&amp;#x24;1&amp;#x7e;&#x24;", "$1~&#x24;"},
      {EscapeEqualSign, "equal sign", "a=b", "a&amp;equal;b"},
      {EscapeEqualSign, "every equal sign", "==", "&amp;equal;&amp;equal;"},
      {UrlEncodeLatin1, "url",
       "C:/Pr\xC3\xBC"
       "fung \xC3\xA4\xC3\x9F\xC3\xA7.pdf",
       "C:/Pr%FCfung%20%E4%DF%E7.pdf"},
      {MakeFileNameSafe, "file name: separators, blanks, points", "C:\\a b/c.d", "C__ab_cd"},
      {MakeFileNameSafe, "file name: letters",
       "\xC3\xBC\xC3\x9C\xC3\xA4\xC3\x84\xC3\xB6\xC3\x96\xC3\xA8\xC3\xA9\xC3\xA7",
       "ueUEaeAEoeOEegraveeegueccedil"},
  };
  for (const CGuiTextCase& entry : cases) {
    SCOPED_TRACE(entry.label);
    CLunexString text = entry.text;
    entry.function(text);
    EXPECT_EQ(text, entry.expected);
  }
}

// A marker escaped for the page comes back as the marker.
TEST(GuiTextTest, UnescapeMarkersUndoesTheDoubleEscaping) {
  CLunexString text = "cost $5 ~ about";
  EscapeGuiTextDouble(text);
  // Without this check the round trip would also pass if neither function changed anything.
  EXPECT_EQ(text.find('$'), std::string::npos);
  UnescapeMarkers(text);
  EXPECT_EQ(text, "cost $5 ~ about");
}

TEST(GuiTextTest, ScreenEncodingSwitchRepairsUtf8) {
  const char* latin1 = "gr\xFC\xDF";  // "grüß" in Latin-1
  // FC and DF do not form valid UTF-8 here. With the switch off they must pass unchanged, with it
  // on each becomes its two-byte form, such as FC to C3 BC.
  CLunexString text = latin1;
  EscapeXmlText(text);
  EXPECT_EQ(text, latin1);
  SetGuiTextUtf8Screen(true);
  EscapeXmlText(text);
  EXPECT_EQ(text, "gr\xC3\xBC\xC3\x9F");
  text = "\xE4<";
  EscapeGuiTextDouble(text);
  EXPECT_EQ(text, "\xC3\xA4&amp;lt;");
  // The setting outlives this test, so it has to be switched off again or later escapings would
  // run with it.
  SetGuiTextUtf8Screen(false);
  EXPECT_FALSE(IsGuiTextUtf8Screen());
}

TEST(GuiTextTest, TextHelpers) {
  EXPECT_TRUE(EqualsText("abc", "abc"));
  EXPECT_FALSE(EqualsText("abc", "ABC"));
  // A comparison that stops at the first NUL would take these two for equal, so the full length
  // has to count.
  EXPECT_FALSE(EqualsText(CLunexString(std::string("a\0b", 3)), "a"));

  CLunexString text = "abcdef";
  ResizeText(text, 3);
  EXPECT_EQ(text, "abc");
  ResizeText(text, 5);
  // The explicit length 5 keeps the two NULs that the growth adds, as a plain literal would end at
  // "abc".
  EXPECT_EQ(text, std::string("abc\0\0", 5));

  text = "ad";
  InsertText(text, 1, "bc");
  EXPECT_EQ(text, "abcd");
  // Inserting at the length itself appends. One position further throws, and the text must then
  // stay as it was.
  InsertText(text, 4, "e");
  EXPECT_EQ(text, "abcde");
  EXPECT_THROW(InsertText(text, 6, "x"), std::out_of_range);
  EXPECT_EQ(text, "abcde");
}

}  // namespace
