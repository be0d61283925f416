// JsonTokenizerTest.cpp - the JSON tokens of plain JSON and of the script dialect, and where a
// token that does not read leaves its fault.
#include "foundation/text/JsonTokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two tables drive the tokenizer in both dialects. The first turns a whole text into one line of
// tokens with JsonTokenDump and compares that line, which checks kinds, positions and decoded
// strings together. The second asks for a single token that must fail, and checks the error, its
// position and the start of the escape involved.
constexpr SJsonDialect kPlainJson{};
// With all three switches on, "007" is one number, NaN and the infinities are tokens, and a raw
// tab may stand in a string. Plain JSON splits "01" into two numbers and refuses the others.
constexpr SJsonDialect kScriptDialect{true, true, true};

// The switch has no default, so a compiler that checks enum switches can point out a new kind. The
// "?" answers for a value outside the enum.
const char* JsonTokenName(EJsonToken kind) {
  switch (kind) {
    case EJsonToken::End:
      return "end";
    case EJsonToken::ObjectOpen:
      return "{";
    case EJsonToken::ObjectClose:
      return "}";
    case EJsonToken::ArrayOpen:
      return "[";
    case EJsonToken::ArrayClose:
      return "]";
    case EJsonToken::Colon:
      return ":";
    case EJsonToken::Comma:
      return ",";
    case EJsonToken::String:
      return "string";
    case EJsonToken::Number:
      return "number";
    case EJsonToken::True:
      return "true";
    case EJsonToken::False:
      return "false";
    case EJsonToken::Null:
      return "null";
    case EJsonToken::NaN:
      return "NaN";
    case EJsonToken::Infinity:
      return "Infinity";
    case EJsonToken::NegativeInfinity:
      return "-Infinity";
    case EJsonToken::Invalid:
      return "invalid";
  }
  return "?";
}

// Every token up to the end as "kind@start-end", strings with their text, integral numbers
// marked "int"; the first token that does not read ends the list as "!kind@errorPosition".
std::string JsonTokenDump(const std::string& text, SJsonDialect dialect) {
  CJsonTokenizer tokens(text, dialect);
  SJsonToken token;
  std::string dump;
  // The loop ends only at the End token or at a token that fails, so it relies on Next reaching
  // one of them.
  for (;;) {
    if (!tokens.Next(token)) {
      dump += "!" + std::string(JsonTokenName(token.kind)) + "@" + std::to_string(token.errorPosition);
      return dump;
    }
    dump += JsonTokenName(token.kind);
    // The end position is exclusive: the brace in " {" covers 1-2. The End token is empty and sits
    // behind trailing blanks, at the length of the text.
    dump += '@' + std::to_string(token.start) + "-" + std::to_string(token.end);
    if (token.kind == EJsonToken::String) dump += "'" + token.text + "'";
    if (token.kind == EJsonToken::Number && token.integral) dump += "int";
    if (token.kind == EJsonToken::End) return dump;
    dump += " ";
  }
}

TEST(JsonTokenizer, TokensOfBothDialects) {
  const struct {
    const char* text;
    bool script;
    const char* dump;
  } cases[] = {
      {" {\"a\" :[1,-2.5e+3]}\r\n", false,
       "{@1-2 string@2-5'a' :@6-7 [@7-8 number@8-9int ,@9-10 number@10-17 ]@17-18 }@18-19 end@21-21"},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", false, "string@0-18'\"\\/\b\f\n\r\t' end@18-18"},
      {"\"\\u00e4\\u20AC\\ud83d\\ude00\"", false,
       "string@0-26'\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80' end@26-26"},
      {"true false null", false, "true@0-4 false@5-10 null@11-15 end@15-15"},
      // Plain JSON reads a literal where it starts and leaves what follows to the next token.
      {"truex", false, "true@0-4 !invalid@4"},
      {"01", false, "number@0-1int number@1-2int end@2-2"},
      {"007 NaN Infinity -Infinity", true, "number@0-3int NaN@4-7 Infinity@8-16 -Infinity@17-26 end@26-26"},
      {"\"a\tb\"", true, "string@0-5'a\tb' end@5-5"},
      {"", false, "end@0-0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsonTokenDump(c.text, c.script ? kScriptDialect : kPlainJson), c.dump);
  }
}

TEST(JsonTokenizer, FaultsAndWhereTheyAre) {
  const struct {
    const char* text;
    bool script;
    EJsonError error;
    size_t position;
    size_t escapeStart;
  } cases[] = {
      {"x", false, EJsonError::UnexpectedCharacter, 0, 0},
      {"tru", false, EJsonError::UnknownWord, 0, 0},
      {"trueish", true, EJsonError::UnknownWord, 0, 0},
      {"NaN", false, EJsonError::UnexpectedCharacter, 0, 0},
      {"-Infinity", false, EJsonError::DigitExpected, 1, 0},
      {"-Infinityx", true, EJsonError::BadNumberName, 1, 0},
      {"-x", true, EJsonError::DigitExpected, 1, 0},
      {"1.e5", false, EJsonError::DigitExpectedAfterPoint, 2, 0},
      {"1e+", false, EJsonError::DigitExpectedInExponent, 3, 0},
      {"\"ab", false, EJsonError::UnterminatedString, 3, 0},
      {"\"ab\\", false, EJsonError::UnterminatedString, 4, 3},
      {"\"a\tb\"", false, EJsonError::ControlCharacter, 2, 0},
      {"\"a\\x\"", false, EJsonError::UnknownEscape, 3, 2},
      {"\"\\u12\"", false, EJsonError::HexDigitsMissing, 3, 1},
      {"\"\\u12g4\"", false, EJsonError::BadHexDigit, 5, 1},
      {"\"\\ude00\"", false, EJsonError::LowSurrogateAlone, 7, 1},
      {"\"\\ud83dx\"", false, EJsonError::HighSurrogateAlone, 7, 1},
      {"\"\\ud83d\\u0041\"", false, EJsonError::HighSurrogateAlone, 13, 7},
      {"\"\\ud83d\\u00g1\"", false, EJsonError::BadHexDigit, 11, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CJsonTokenizer tokens(c.text, c.script ? kScriptDialect : kPlainJson);
    SJsonToken token;
    // An assertion that stops the test fits here, since the error fields below have a meaning only
    // after a failed read.
    ASSERT_FALSE(tokens.Next(token));
    EXPECT_EQ(token.error, c.error);
    EXPECT_EQ(token.errorPosition, c.position);
    // The tokenizer itself must also stand at the fault, not just report it in the token.
    EXPECT_EQ(tokens.GetPosition(), c.position);
    EXPECT_EQ(token.escapeStart, c.escapeStart);
  }
}

}  // namespace
