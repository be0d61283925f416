// JsonTokenizer.h - the token reader under every data-only JSON reader.
//
// A reader pulls one token at a time with Next: white space (space, tab, line feed, carriage
// return) is skipped, then the token at the position is read and the position moves past it.
// Strings come decoded to UTF-8, with every escape resolved; a "\u" escape of a surrogate must be
// the high half followed by the low half, since a lone one has no UTF-8 form. Numbers are only
// scanned: the reader converts the text between start and end the way its values need.
//
// The tokenizer never builds values and never decides what a token means where it stands, so
// each reader keeps its own values and its own error texts. A token that does not read carries
// an error code and the offsets the readers place their messages at; the position is then left
// where the fault was found, and a reader stops there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/FoundationLimits.h"  // kMaxJsonNestingDepth, the bound of every JSON reader

enum class EJsonToken {
  End,          // nothing but white space is left
  ObjectOpen,   // {
  ObjectClose,  // }
  ArrayOpen,    // [
  ArrayClose,   // ]
  Colon,
  Comma,
  String,
  Number,
  True,
  False,
  Null,
  NaN,               // only with SJsonDialect::numberNames
  Infinity,          // only with SJsonDialect::numberNames
  NegativeInfinity,  // "-Infinity", only with SJsonDialect::numberNames
  Invalid,           // a character that starts no token; see the error code
};

enum class EJsonError {
  None,
  UnexpectedCharacter,  // at start: a character that starts no token
  UnknownWord,          // at start: a letter that starts a literal but the literal does not follow
  DigitExpected,        // at position: after the optional '-' of a number
  DigitExpectedAfterPoint,
  DigitExpectedInExponent,
  BadNumberName,       // at position: "-Infinity" that runs on into a word
  UnterminatedString,  // at position: the end of the text
  ControlCharacter,    // at position: a raw character below 0x20 in a string
  UnknownEscape,       // at position: the character after the backslash
  HexDigitsMissing,    // at position: fewer than four characters after "\u"
  BadHexDigit,         // at position: the offending character
  LowSurrogateAlone,   // at position: right after the escape
  HighSurrogateAlone,  // at position: right after the escape, or after the escape that follows
};

// Where the readers differ from plain JSON.
struct SJsonDialect {
  // Raw characters below 0x20 inside strings (a writer that keeps tabs as they are).
  bool controlCharacters = false;
  // Integer parts with leading zeros ("007").
  bool leadingZeros = false;
  // The number names NaN, Infinity and -Infinity; literals and number names must then end at a
  // word boundary ("trueish" is no true).
  bool numberNames = false;
};

struct SJsonToken {
  EJsonToken kind = EJsonToken::End;
  EJsonError error = EJsonError::None;
  size_t start = 0;  // offset of the token's first character
  size_t end = 0;    // offset just past the token
  // Number tokens: written without fraction and exponent.
  bool integral = false;
  // String tokens: the decoded text.
  std::string text;
  // A failed token: where the fault was found, and the backslash of the escape being read.
  size_t errorPosition = 0;
  size_t escapeStart = 0;
};

class CJsonTokenizer {
public:
  explicit CJsonTokenizer(std::string_view text, SJsonDialect dialect = {})
      : m_text(text), m_dialect(dialect) {}

  // Reads the next token into token (its text buffer is reused). False when the token does not
  // read: token.error says why, token.kind is what it would have been (String, Number, or
  // Invalid), and the position stays at the fault.
  [[nodiscard]] bool Next(SJsonToken& token);
  // Offset just past the last token read.
  size_t GetPosition() const noexcept { return m_position; }

private:
  void SkipSpace();
  bool ReadString(SJsonToken& token);
  bool ReadHexQuad(SJsonToken& token, char32_t& code);
  bool ReadNumber(SJsonToken& token);
  bool ReadWord(SJsonToken& token);
  bool Fail(SJsonToken& token, EJsonError error, size_t position);

  std::string_view m_text;
  SJsonDialect m_dialect;
  size_t m_position = 0;
};
