// RTFTextTest.cpp - escapes, brace checks, document bodies and template cuts.
#include "rtf/RTFText.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/support/LogCapture.h"

namespace {

struct STextCase {
  std::string text;
  std::string expected;
};

TEST(RTFTextTest, Utf8ToRtfEscapes) {
  const STextCase cases[] = {
      {"K\xC3\xA4se", "K\\u228'se"},                                   // U+00E4
      {"\xE8\x80\x80", "\\u-32768'"},                                  // U+8000 and up come out negative
      {"\xF0\x9F\x98\x80", "\\u-10179'\\u-8704'"},                     // U+1F600: D83D DE00, one escape each
      {"a\xF0\x90\x80\x80z\xC3\xA4", "a\\u-10240'\\u-9216'z\\u228'"},  // U+10000 between others
      {"\xE4x", "\\u228'x"},         // a stray Latin-1 byte is repaired first
      {"{\\b bold}", "{\\b bold}"},  // ASCII passes, braces and backslashes too
      {"", ""},
  };
  for (const STextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(static_cast<const std::string&>(Utf8ToRtfEscapes(c.text)), c.expected);
  }
}

TEST(RTFTextTest, CharCodesToUnicode) {
  const STextCase cases[] = {
      {"\\'e4", "\\u228'"},
      {"\\'80", "\\u8364'"},                             // the euro sign of the Windows code page
      {"a\\'zz b\\'FC", "a\\'zz b\\u252'"},              // no hexadecimal digits: left, the scan goes on
      {"\\'e4 \\\\'e4 \\'e4", "\\u228' \\\\'e4 \\'e4"},  // stops at the first escaped one
      {"x\\'e", "x\\'e"},                                // fewer than two characters after it
      {"plain", "plain"},
  };
  for (const STextCase& c : cases) {
    SCOPED_TRACE(c.text);
    CLunexString text(c.text);
    RtfCharCodesToUnicode(text);
    EXPECT_EQ(static_cast<const std::string&>(text), c.expected);
  }
}

TEST(RTFTextTest, UnbalancedBracesAreLoggedAndBlanked) {
  CLogCapture log;
  CLunexString balanced("{\\b x}");
  EXPECT_TRUE(RtfCheckAndCorrectSyntax(balanced));
  EXPECT_EQ(balanced, "{\\b x}");
  CLunexString text("{a}}");
  EXPECT_FALSE(RtfCheckAndCorrectSyntax(text));
  EXPECT_EQ(text, " a  ");
  EXPECT_NE(log.Text().find("\n[RTFTemplate: syntax error: '{a}}']\n"), std::string::npos) << log.Text();
}

TEST(RTFTextTest, BodyLeavesTheFrameBehind) {
  const CLunexString document =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}\r\n{\\colortbl;\\red0\\green0\\blue0;}"
      "{\\stylesheet{\\s0 Normal;}}\r\n\\sectd\\pard\\plain A $X$\\par\r\n}";
  EXPECT_EQ(GetRtfBody(document), "\\pard\\plain A $X$\\par");
  // Without a paragraph start everything after the header groups stays.
  EXPECT_EQ(GetRtfBody("{\\rtf1{\\colortbl;}B text}"), "B text");
}

TEST(RTFTextTest, TemplateCuts) {
  struct SCutCase {
    std::string document;
    ERTFTemplateCut cut;
    std::string expected;
  };
  const SCutCase cases[] = {
      {"{head{\\v $__start__$}BODY{\\v $__end__$}tail}", ERTFTemplateCut::Cut, "BODY"},
      {"{head BODY tail}", ERTFTemplateCut::NoStartMarker, "{head BODY tail}"},
      {"{head{\\v $__start__$}BODY tail}", ERTFTemplateCut::NoEndMarker, "{head{\\v $__start__$}BODY tail}"},
      {"{head $__start__$ BODY", ERTFTemplateCut::NoGroupEnd, "{head $__start__$ BODY"},
      {"$__end__$ x $__start__$}", ERTFTemplateCut::NoGroupStart, "$__end__$ x $__start__$}"},
      {"{$__end__$}{$__start__$}", ERTFTemplateCut::Cut, ""},  // end group before start group
  };
  for (const SCutCase& c : cases) {
    SCOPED_TRACE(c.document);
    CLunexString document(c.document);
    EXPECT_EQ(CutTemplateBody(document), c.cut);
    EXPECT_EQ(static_cast<const std::string&>(document), c.expected);
  }
}

}  // namespace
