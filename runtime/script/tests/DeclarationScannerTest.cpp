// DeclarationScannerTest.cpp - tests of the declaration scanner over a script source.
#include "script/engine/lexer/DeclarationScanner.h"

#include <gtest/gtest.h>

#include <string>

#include "script/engine/lexer/Lexer.h"

namespace {

using QNB::CDeclarationError;
using QNB::CDeclarationScanner;
using QNB::CScriptSource;
using QNB::Token;
using QNB::TokLexerReader;

// A scanner over an EvalString source of the text.
class ScannerFixture {
public:
  explicit ScannerFixture(const std::string& text)
      : m_text(text),
        m_source(m_text.c_str(), static_cast<int>(m_text.size())),
        m_reader(&m_source),
        m_scanner(m_reader) {}
  CScriptSource& Source() { return m_source; }
  CDeclarationScanner& Scanner() { return m_scanner; }
  // Every NextToken (skipping) as "kind:text" lines up to the end.
  std::string DumpAll() {
    std::string out;
    CLunexString text;
    for (;;) {
      const int kind = m_scanner.NextToken(text, true);
      out += std::to_string(kind) + ":" + std::string(text) + "\n";
      if (kind == CDeclarationScanner::kEnd) return out;
    }
  }

private:
  std::string m_text;
  CScriptSource m_source;
  TokLexerReader m_reader;
  CDeclarationScanner m_scanner;
};

TEST(DeclarationScannerTest, NextTokenKinds) {
  ScannerFixture fixture("abc _x ~C 12.5e+3 0x1fg .5 1e5+3 \"s\\n\" 'q' @ # note\n/* c */ \"open");
  fixture.Scanner().SetIdentifierCharacters("_,~");
  EXPECT_EQ(fixture.DumpAll(),
            "1:abc\n3:_x\n3:~C\n2:12.5e+3\n2:0x1f\n1:g\n2:.5\n2:1e5+3\n4:s\n\n4:q\n3:@\n3:\"\n1:open\n0:\n");
}

TEST(DeclarationScannerTest, WordsAndBlockDelimiters) {
  ScannerFixture fixture("  # comment\n  /* block */ name begin { endless 12");
  CLunexString word;
  fixture.Scanner().ReadWord(word);
  EXPECT_EQ(word, "name");
  EXPECT_FALSE(fixture.Scanner().IsBlockClose());
  EXPECT_TRUE(fixture.Scanner().IsBlockOpen());  // "begin"
  EXPECT_TRUE(fixture.Scanner().IsBlockOpen());  // "{"
  // No word-boundary test: "end" matches the start of "endless".
  EXPECT_TRUE(fixture.Scanner().IsBlockClose());
  fixture.Scanner().ReadWord(word);
  EXPECT_EQ(word, "less");
  try {
    fixture.Scanner().ReadWord(word);
    ADD_FAILURE() << "a number is no word";
  } catch (const CDeclarationError& error) {
    EXPECT_STREQ(error.what(), "Invalid Id");
  }
}

TEST(DeclarationScannerTest, TablesFromCommaSeparatedLists) {
  ScannerFixture fixture("(a [b x");
  fixture.Scanner().SetBlockOpen("(,,[");  // the empty entry matches nothing
  EXPECT_TRUE(fixture.Scanner().IsBlockOpen());
  CLunexString word;
  fixture.Scanner().ReadWord(word);
  EXPECT_TRUE(fixture.Scanner().IsBlockOpen());
  fixture.Scanner().ReadWord(word);
  EXPECT_EQ(word, "b");
  EXPECT_FALSE(fixture.Scanner().IsBlockOpen());
}

TEST(DeclarationScannerTest, ReadTextEscapesAndEnd) {
  ScannerFixture fixture("a\\\"b\\qc\" rest");
  CLunexString text;
  EXPECT_TRUE(fixture.Scanner().ReadText(text, '"', CLunexString()));
  EXPECT_EQ(text, "a\"b\\qc");  // an unknown escape keeps its backslash

  ScannerFixture open("no terminator");
  CLunexString piece = "kept:";
  EXPECT_FALSE(open.Scanner().ReadText(piece, '"', CLunexString()));
  EXPECT_EQ(piece, "kept:no terminator");
  EXPECT_EQ(open.Source().GetOffset(), 0);
}

TEST(DeclarationScannerTest, UnreadGivesATokenBackToTheScanner) {
  ScannerFixture fixture("  var x");
  Token token;
  QNB::ReadToken(fixture.Source(), token, false);
  ASSERT_EQ(token.kind, QNB::kTokVar);
  fixture.Scanner().Unread(token.text);
  CLunexString word;
  fixture.Scanner().ReadWord(word);
  EXPECT_EQ(word, "var");
}

TEST(DeclarationScannerTest, ReaderWithoutSourceRaisesNoLexer) {
  TokLexerReader reader(nullptr);
  CDeclarationScanner scanner(reader);
  CLunexString text;
  try {
    scanner.NextToken(text, true);
    ADD_FAILURE() << "no source";
  } catch (const CDeclarationError& error) {
    EXPECT_STREQ(error.what(), "No lexer!");
  }
}

// The reading a text template makes: the token reader reads "<<", the scanner the end marker
// and the text pieces up to '$' or the marker, the token reader the insertions between them.
std::string ScannerReadTemplate(ScannerFixture& fixture) {
  CScriptSource& source = fixture.Source();
  CDeclarationScanner& scanner = fixture.Scanner();
  std::string out;
  Token token;
  QNB::ReadToken(source, token, false);
  out += QNB::DescribeToken(token) + "\n";
  CLunexString marker;
  scanner.NextToken(marker, false);
  out += "marker " + std::string(marker) + "\n";
  source.SetDollarStartsNames(false);
  scanner.SetEscapeLetters("$");
  scanner.SetEscapeReplacements("$");
  for (;;) {
    CLunexString piece;
    const bool found = scanner.ReadText(piece, '$', marker);
    out += std::string("text ") + (found ? "" : "(unterminated) ") + "\"" + std::string(piece) + "\"\n";
    if (!found) break;
    // The piece ended at the marker when the character before the position is not '$'.
    if (source.CharAt(source.GetOffset() - 1) != '$') break;
    QNB::ReadToken(source, token, false);
    out += "insert " + QNB::DescribeToken(token) + "\n";
    QNB::ReadToken(source, token, false);  // the closing '$'
    out += "close " + QNB::DescribeToken(token) + "\n";
  }
  source.SetDollarStartsNames(true);
  QNB::ReadToken(source, token, false);
  out += "after " + QNB::DescribeToken(token) + "\n";
  return out;
}

TEST(DeclarationScannerTest, TextTemplatePieces) {
  ScannerFixture fixture("<<END Hello $name$! \\$5 \\n END; next");
  EXPECT_EQ(ScannerReadTemplate(fixture),
            "op <<\nmarker END\ntext \" Hello \"\ninsert identifier name\nclose char $\n"
            "text \"! $5 \\n \"\nafter char ;\n");

  // Without its marker the last piece runs to the end and the position returns to its start.
  ScannerFixture open("<<EOT abc");
  EXPECT_EQ(ScannerReadTemplate(open),
            "op <<\nmarker EOT\ntext (unterminated) \" abc\"\nafter identifier abc\n");
}

}  // namespace
