// CodeCellTextTest.cpp - tests of the cell-text codes of the text databases.
#include "foundation/data/CodeCellText.h"

#include <gtest/gtest.h>

namespace {

struct CCellTextCase {
  const char* text;
  const char* expected;
};

TEST(CodeCellTextTest, DecodesEveryCodeInEitherCase) {
  const CCellTextCase cases[] = {
      {"a@Sb\\nc", "a;b\nc"},
      {"\\N\\n\\R\\r", "\n\n\r\r"},
      {"\\T\\t@T@t", "\t\t\t\t"},
      {"@L@lx", "  x"},
      {"1@K5@p0@G@d", "1,5.0#:"},
      {"mail@@host", "mail@host"},
      // "@S" comes before "@@" in the decoding order, so the "@S" inside "@@S" goes first.
      {"@@S", "@;"},
      // Any backslash before n, r or t is a code, even in a path.
      {"C:\\temp\\new", "C:\temp\new"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const CCellTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    CString text(c.text);
    CodeCellText(text, true);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CodeCellTextTest, EncodesLineEndsEdgesAndSemicolons) {
  const CCellTextCase cases[] = {
      {"  a;b\nc\r\t", "@L@La@Sb\\Nc\\R\\T"},
      // Blanks are coded before tabs: the tab behind a coded blank is no longer at the edge.
      {" \tx\t ", "@L\tx\t@L"},
      {"\tin the middle a b\t", "\\Tin the middle a b\\T"},
      {"a@b,c.d#e:f", "a@b,c.d#e:f"},
      {"", ""},
  };
  for (const CCellTextCase& c : cases) {
    SCOPED_TRACE(c.text);
    CString text(c.text);
    CodeCellText(text, false);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CodeCellTextTest, EncodedTextDecodesBack) {
  const char* texts[] = {"  a;b\nc\r\t", "x;;y", "\t\tlead", "trail  ", "multi\nline\r\ntext"};
  for (const char* original : texts) {
    SCOPED_TRACE(original);
    CString text(original);
    CodeCellText(text, false);
    EXPECT_EQ(text.Find(';'), -1);
    EXPECT_EQ(text.Find('\n'), -1);
    CodeCellText(text, true);
    EXPECT_EQ(text, original);
  }
}

}  // namespace
