// LexerTest.cpp - tests of the Orbisk token reader and its source.
#include "script/engine/lexer/Lexer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "foundation/tests/support/LogCapture.h"

namespace {

using QNB::CScriptSource;
using QNB::Token;

// The tokens of a text read from a script-file source (';' skipped).
std::string LexerDumpScript(const std::string& text) {
  // A source built from a name alone has no text until SetText supplies it, so both steps come
  // before any read.
  CScriptSource source(CLunexString("test.b"));
  source.SetText(CLunexString(text));
  return QNB::DumpTokens(source);
}

// The tokens of a text read from an EvalString source (';' significant).
std::string LexerDumpEval(const std::string& text) {
  // The explicit length bounds the read. The caller's string outlives the local source, so the
  // pointer stays valid for the whole dump.
  CScriptSource source(text.c_str(), static_cast<int>(text.size()));
  return QNB::DumpTokens(source);
}

// Switches the process-wide language mode for one test.
class LexerModeScope {
public:
  // The initializer list runs before the body, so m_saved takes the old mode before the new one
  // replaces it. The destructor puts it back even when a failed ASSERT leaves the test early.
  explicit LexerModeScope(uint32_t mode) : m_saved(QNB::GetLanguageMode()) { QNB::SetLanguageMode(mode); }
  ~LexerModeScope() { QNB::SetLanguageMode(m_saved); }

private:
  uint32_t m_saved;
};

// One row holds a script text and its expected dump, which has one line per token and closes with
// "end".
struct LexerCase {
  const char* text;
  const char* dump;
};

void LexerExpectDumps(const LexerCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // The trace adds the row's text to a failure message, and EXPECT rather than ASSERT lets the
    // remaining rows run.
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(LexerDumpScript(cases[i].text), cases[i].dump);
  }
}

TEST(LexerTest, StorePathsAndBracketOperators) {
  // Dots, "->", "::" and index groups join a name into one path token, so "a.b[3].c" is a single
  // identifier. A lone '-' or ':' ends the name. "[<<]" reads as the bare operator, while "[~]"
  // keeps its brackets as an operator of its own. A name that starts with "true" or "false" stops
  // at the dot, even when it is longer, as in "trueValue.x".
  const LexerCase cases[] = {
      {"a.b[3].c x->y A::b", "identifier a.b[3].c\nidentifier x->y\nidentifier A::b\nend\n"},
      {"a[i[0]].n", "identifier a[i[0]].n\nend\n"},
      {"a[<<]b", "identifier a\nop <<\nidentifier b\nend\n"},
      {"x[&]y", "identifier x\nchar &\nidentifier y\nend\n"},
      {"x[>>>]y[~]z", "identifier x\nop >>>\nidentifier y\nop [~]\nidentifier z\nend\n"},
      {"true.length", "keyword true\nchar .\nidentifier length\nend\n"},
      {"trueValue.x false.y",
       "identifier trueValue\nchar .\nidentifier x\nkeyword false\nchar .\nidentifier y\nend\n"},
      {"a.5 a-b a:b",
       "identifier a.5\nidentifier a\nchar -\nidentifier b\nidentifier a\nchar :\nidentifier b\nend\n"},
      // An open bracket group runs to the end of the text.
      {"a[1 + 2", "identifier a[1 + 2\nend\n"},
  };
  LexerExpectDumps(cases, std::size(cases));
}

TEST(LexerTest, NumbersAndErrors) {
  // 0x1F gives 1 * 16 + 15 = 31. 3000000000 is above the signed 32-bit maximum of 2147483647 and
  // must keep its value. In ".5.5" the second point ends the first number and starts another.
  const LexerCase cases[] = {
      {"1.5e3 0x1F .5 7 2.25", "number 1500\nnumber 31\nnumber 0.5\nnumber 7\nnumber 2.25\nend\n"},
      {"3000000000", "number 3000000000\nend\n"},
      {"1+2", "number 1\nchar +\nnumber 2\nend\n"},
      {"x=.5.5", "identifier x\nchar =\nnumber 0.5\nnumber 0.5\nend\n"},
      {"@ ` \\", "char @\nchar `\nchar \\\nend\n"},
  };
  LexerExpectDumps(cases, std::size(cases));
}

TEST(LexerTest, OperatorsTakeTheLongestMatch) {
  // The blanks keep neighbours apart, so each spelling is matched alone. Two results differ from
  // their spelling: a "->" that follows no name gives the member dot, and "[>>>]" gives the same
  // token as ">>>".
  EXPECT_EQ(
      LexerDumpScript("!== != ! >>>= >>> >>= >> >= > <<= << <= < === == = ** *. *= * ++ += + -- -= -> - "
                      "~[ ~ [>>>] [~] [ ] && &= & || |= | ^= ^ %= % /= / { } ? ,"),
      "op !==\nop !=\nchar !\nop >>>=\nop >>>\nop >>=\nop >>\nop >=\nchar >\nop <<=\nop <<\nop <=\n"
      "char <\nop ===\nop ==\nchar =\nop **\nop *.\nop *=\nchar *\nop ++\nop +=\nchar +\nop --\n"
      "op -=\nchar .\nchar -\nop ~[\nchar ~\nop >>>\nop [~]\nchar [\nchar ]\nop &&\nop &=\nchar &\n"
      "op ||\nop |=\nchar |\nop ^=\nchar ^\nop %=\nchar %\nop /=\nchar /\nchar {\nchar }\nchar ?\n"
      "char ,\nend\n");
  // A character read beyond an operator is given back.
  EXPECT_EQ(LexerDumpScript("a<=b"), "identifier a\nop <=\nidentifier b\nend\n");
  // The operator "*." claims the point before a number can start with it, so what remains is 5 and
  // not 0.5.
  EXPECT_EQ(LexerDumpScript("2*.5"), "number 2\nop *.\nnumber 5\nend\n");
}

TEST(LexerTest, CommentsAndDirectiveLinesAreWhiteSpace) {
  const LexerCase cases[] = {
      {"#include \"x.b\"\n#mode(ecma)\na // rest\n/* b\n */ c", "identifier a\nidentifier c\nend\n"},
      // A comment never closed is an error token taking the rest of the text.
      {"a /* never closed", "identifier a\nerror\nend\n"},
      {"a /* closed */ b /*/", "identifier a\nidentifier b\nerror\nend\n"},
      {"a/b", "identifier a\nchar /\nidentifier b\nend\n"},
  };
  LexerExpectDumps(cases, std::size(cases));
  // The error token ends right after its "/*", where a report points.
  CScriptSource source(CLunexString("s.b"));
  source.SetText(CLunexString("a /* open\n b"));
  Token token;
  // The first read takes "a", and the second meets the open comment.
  QNB::ReadToken(source, token, false);
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokError);
  EXPECT_EQ(token.text, "/*");
  // 'a' is at 0, the blank at 1, '/' at 2 and '*' at 3, so the end, one past the last character,
  // is 4.
  EXPECT_EQ(token.end, 4);
  // The error has consumed the rest, so the "b" on the next line does not come out as a token.
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokEnd);
}

TEST(LexerTest, SemicolonsPerSourceKind) {
  // Script files skip ';' as white space; EvalString texts read it as a token.
  EXPECT_EQ(LexerDumpScript("a = 1; b = 2;;"),
            "identifier a\nchar =\nnumber 1\nidentifier b\nchar =\nnumber 2\nend\n");
  EXPECT_EQ(LexerDumpEval("a = 1; b = 2"),
            "identifier a\nchar =\nnumber 1\nchar ;\nidentifier b\nchar =\nnumber 2\nend\n");

  // The parser switches the skipping off where a ';' matters ("return;").
  CScriptSource source(CLunexString("s.b"));
  source.SetText(CLunexString("return; x; y"));
  Token token;
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokReturn);
  // The switch works between two reads because reading "return" leaves the ';' behind it unread.
  // Set any later, the ';' would already be skipped as white space.
  source.SetSkipSemicolons(false);
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokSemicolon);
  // With skipping on again, the ';' between x and y vanishes and the next two reads give the names
  // directly.
  source.SetSkipSemicolons(true);
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(QNB::DescribeToken(token), "identifier x");
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(QNB::DescribeToken(token), "identifier y");
}

TEST(LexerTest, KeywordsDependOnModeAndSource) {
  {
    // Here the words begin, end, and, or, not map to the tokens of their symbols, and "print"
    // gives the alert keyword. "While" stays a name because case counts, and "in" stays one
    // because the source has not enabled it.
    LexerModeScope mode(QNB::kModeDefault);
    EXPECT_EQ(
        LexerDumpScript("begin x = 1 end and or not to step in print While"),
        "char {\nidentifier x\nchar =\nnumber 1\nchar }\nop &&\nop ||\nchar !\nkeyword to\nkeyword step\n"
        "identifier in\nkeyword alert\nidentifier While\nend\n");
  }
  {
    // In this mode the word forms, "to" and "step" are ordinary names, while "while" remains a
    // keyword.
    LexerModeScope mode(QNB::kModeFullEcmaWord);
    EXPECT_EQ(
        LexerDumpScript("begin x end and or not to step while"),
        "identifier begin\nidentifier x\nidentifier end\nidentifier and\nidentifier or\nidentifier not\n"
        "identifier to\nidentifier step\nkeyword while\nend\n");
  }
  CScriptSource source(CLunexString("s.b"));
  source.SetText(CLunexString("k in o"));
  // Whether "in" is a keyword is a flag of the source, not of the language mode, and it must be
  // set before the word is read.
  source.SetInIsKeyword(true);
  EXPECT_EQ(QNB::DumpTokens(source), "identifier k\nkeyword in\nidentifier o\nend\n");

  // '$' starts a name only where the source allows it.
  CScriptSource noDollar(CLunexString("s.b"));
  noDollar.SetText(CLunexString("$a"));
  noDollar.SetDollarStartsNames(false);
  EXPECT_EQ(QNB::DumpTokens(noDollar), "char $\nidentifier a\nend\n");
  // A '$' starts a name but does not continue one, so "$a$b" splits into two.
  EXPECT_EQ(LexerDumpScript("$a$b"), "identifier $a\nidentifier $b\nend\n");
}

TEST(LexerTest, TokenKeysAndEnds) {
  CScriptSource source(CLunexString("s.b"));
  source.SetText(CLunexString("ab  while abcdefghijklmnopqrs abcdefghijklmnopqrst 5"));
  Token token;
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.key, QNB::InternKey("ab"));
  EXPECT_EQ(token.end, 2);
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokWhile);
  EXPECT_EQ(token.key, QNB::InternKey("while"));
  // "ab" ends at 2, two blanks follow, and "while" covers 4 to 8, so its end is 9.
  EXPECT_EQ(token.end, 9);
  QNB::ReadToken(source, token, false);  // 19 characters: keyed
  EXPECT_EQ(token.key, QNB::InternKey("abcdefghijklmnopqrs"));
  QNB::ReadToken(source, token, false);  // 20 characters: no key
  EXPECT_EQ(token.kind, QNB::kTokIdentifier);
  EXPECT_EQ(token.key, -1);
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokNumber);
  EXPECT_EQ(token.key, -1);
  // A number token carries neither text nor key, so code that needs its spelling cannot take it
  // from here.
  EXPECT_TRUE(token.text.empty());
  EXPECT_EQ(token.end, source.GetLength());
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokEnd);
  EXPECT_EQ(token.end, 0);
}

TEST(LexerTest, StringsAndEscapes) {
  const LexerCase cases[] = {
      {"'it\\'s' \"a\\\"b\\\\c\"", "string \"it's\"\nstring \"a\\\"b\\\\c\"\nend\n"},
      {"\"\\f\\n\\r\\t\"", "string \"\\f\\n\\r\\t\"\nend\n"},
      {"\"\\u00e4\" \"\\u0041\" \"\\uzzzz\"", "string \"\xC3\xA4\"\nstring \"A\"\nstring \"zzzz\"\nend\n"},
      // "00g1": the hexadecimal start "00" is the unit 0, which adds nothing.
      {"\"\\u00g1x\"", "string \"x\"\nend\n"},
      // A non-alphanumeric character before the fourth is dropped with the escape, a quote too.
      {"\"a\\u1-b\" \"c\\u12\" d\"", "string \"ab\"\nstring \"c d\"\nend\n"},
      {"\"open", "end\n"},
      {"x 'a\\", "identifier x\nend\n"},
  };
  LexerExpectDumps(cases, std::size(cases));
}

// A written literal reads back through the lexer as one string token with the same bytes, and
// holds no control byte itself (it goes into dumps and log lines).
TEST(LexerTest, StringLiteralsReadBackToTheirText) {
  const std::string cases[] = {
      "",
      "plain text",
      "say \"hi\" and 'bye'",
      "back\\slash, \\\" and a trailing \\",
      "\\u0041 and \\n as text",
      "line\nfeed\ttab\rreturn\fform",
      "\x01\x08\x0B\x1B[0m\x1F",
      "\x7F delete",
      "\xC3\xA4\xC3\xB6 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "\xC3 lone lead byte, \xFF\xFE",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // AppendStringLiteral adds to its target, so each text needs a fresh, empty string.
    CLunexString literal;
    QNB::AppendStringLiteral(literal, CLunexString(text));
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control bytes.
    EXPECT_TRUE(std::none_of(literal.begin(), literal.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
    CScriptSource source(literal.c_str(), static_cast<int>(literal.size()));
    Token token;
    QNB::ReadToken(source, token, false);
    EXPECT_EQ(token.kind, QNB::kTokString);
    EXPECT_EQ(std::string(token.text), text);
    // A quote left unescaped inside the literal would end the string early and leave more tokens
    // here.
    QNB::ReadToken(source, token, false);
    EXPECT_EQ(token.kind, QNB::kTokEnd);
  }
  // The one text no literal holds: the NUL byte is written as \u0000, which reads as nothing.
  CLunexString literal;
  // The explicit length 3 is needed, since a length taken from the C string would stop at the NUL
  // and lose the "b".
  QNB::AppendStringLiteral(literal, CLunexString("a\0b", 3));
  EXPECT_EQ(literal, "\"a\\u0000b\"");
}

TEST(LexerTest, UnrecognisedEscapeIsLoggedAndSkipped) {
  // The capture must exist before the text is read, because the message is logged during lexing.
  CLogCapture log;
  EXPECT_EQ(LexerDumpScript("\"x\\qy\""), "string \"xy\"\nend\n");
  EXPECT_NE(log.Text().find("[ORBISK: Unrecognized escape char \\q in stringconstant, skipping!]\n"),
            std::string::npos);
}

TEST(LexerTest, EndOfTextReleasesTheTextUnlessPeeking) {
  CScriptSource source(CLunexString("s.b"));
  source.SetText(CLunexString("a"));
  Token token;
  QNB::ReadToken(source, token, false);
  // The position is kept because the peeking read below moves on to the end, and the final read
  // has to start again from behind "a".
  const int afterA = source.GetPosition();
  // The last argument marks the read as a peek: it reports the end but keeps the text, so the
  // caller can still go back.
  QNB::ReadToken(source, token, true);
  EXPECT_EQ(token.kind, QNB::kTokEnd);
  EXPECT_NE(source.GetText(), nullptr);
  source.SetPosition(afterA);
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokEnd);
  EXPECT_EQ(source.GetText(), nullptr);
  EXPECT_EQ(source.GetPosition(), 0);
  // The text pointer is null by now, so a further read must answer with the end again and not
  // touch it.
  QNB::ReadToken(source, token, false);
  EXPECT_EQ(token.kind, QNB::kTokEnd);
}

TEST(LexerTest, SourceCharacterReading) {
  const std::string text = "ab /* c */ d \t\n e";
  CScriptSource source(text.c_str(), static_cast<int>(text.size()));
  EXPECT_EQ(source.ReadChar(), 'a');
  source.Unget();
  EXPECT_EQ(source.PeekChar(false), 'a');
  source.SetPosition(2);
  // From the blank at 2, the peek passes the comment at 3 to 9 and finds 'd' at 11, yet the
  // position stays at 2.
  EXPECT_EQ(source.PeekChar(true), 'd');
  EXPECT_EQ(source.GetPosition(), 2);
  EXPECT_TRUE(source.SameLine(12, 14));   // " \t"
  EXPECT_FALSE(source.SameLine(12, 16));  // crosses the '\n'
  // The range has no line break but holds letters, so the answer is true just for a stretch of
  // white space within one line.
  EXPECT_FALSE(source.SameLine(0, 2));    // "ab"
  source.SetPosition(static_cast<int>(text.size()) - 1);
  EXPECT_EQ(source.ReadChar(), 'e');
  EXPECT_EQ(source.ReadChar(), 0);
  // Reading past the last character gives 0 and sets the position to -1, which marks the end as
  // passed. GetOffset still answers with the text length, 17, in that state.
  EXPECT_EQ(source.GetPosition(), -1);
  source.Unget();  // the end was passed: no step back
  EXPECT_EQ(source.GetPosition(), -1);
  EXPECT_EQ(source.GetOffset(), static_cast<int>(text.size()));

  // The caller's text is read only up to its length, and a zero byte ends it too.
  const char bytes[] = {'x', 'y', 'z'};
  // The array has no terminating zero, so the length alone stops the read; 'z' must not show up in
  // the name.
  CScriptSource counted(bytes, 2);
  EXPECT_EQ(QNB::DumpTokens(counted), "identifier xy\nend\n");
  const char withZero[] = {'p', '\0', 'q'};
  CScriptSource zero(withZero, 3);
  EXPECT_EQ(QNB::DumpTokens(zero), "identifier p\nend\n");
}

TEST(LexerTest, ScriptsOfAParseAreReadInNameOrder) {
  CScriptSource source(CLunexString(""));
  // An empty name is replaced by a fixed placeholder name.
  EXPECT_EQ(source.GetCurrentName(), "__TEMP_SCRIPT__");
  source.AddText(CLunexString("inc.b"), CLunexString("x"));
  source.AddText(CLunexString("main.b"), CLunexString("y; z"));
  source.AppendName(CLunexString("inc.b"));
  source.AppendName(CLunexString("main.b"));
  // AddText stores texts by name and AppendName sets their order; this call then makes the first
  // name current.
  source.SelectCurrentName();
  EXPECT_EQ(source.GetCurrentName(), "inc.b");
  // The dump ends with the current script and does not run on into "main.b"; moving on takes
  // PopName.
  EXPECT_EQ(QNB::DumpTokens(source), "identifier x\nend\n");
  ASSERT_TRUE(source.PopName());
  EXPECT_EQ(source.GetCurrentName(), "main.b");
  EXPECT_EQ(QNB::DumpTokens(source), "identifier y\nidentifier z\nend\n");
  // Removing the last name gives false, which tells the caller that no script is left to read.
  EXPECT_FALSE(source.PopName());
  EXPECT_TRUE(source.GetNames().empty());
}

TEST(LexerTest, SpellingsOfKinds) {
  EXPECT_STREQ(QNB::TokenSpelling(QNB::kTokAlert), "alert");
  EXPECT_STREQ(QNB::TokenSpelling(QNB::kTokVersion), "orbiskversion");
  EXPECT_STREQ(QNB::TokenSpelling(QNB::kTokShiftRightUnsignedAssign), ">>>=");
  EXPECT_STREQ(QNB::TokenSpelling(QNB::kTokLogicalAnd), "&&");
  // Kinds without one fixed spelling give a null pointer, so a caller must test the result before
  // using it as text.
  EXPECT_EQ(QNB::TokenSpelling(QNB::kTokMember), nullptr);
  EXPECT_EQ(QNB::TokenSpelling(QNB::kTokIdentifier), nullptr);
}

}  // namespace
