// JsonTokenizer.cpp - JSON tokens: punctuation, strings with their escapes, numbers, literals.
#include "foundation/text/JsonTokenizer.h"

#include "platform/text/Unicode.h"

namespace {

bool JsonIsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A character that would carry a word on: "trueish", "NaN_", "Infinity$".
bool JsonContinuesWord(char ch) {
  return JsonIsDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_' || ch == '$';
}

struct SJsonWord {
  std::string_view spelling;
  EJsonToken kind;
  // Set for the entries that ReadWord passes over unless the dialect has numberNames.
  bool numberName;
};

// The first letters all differ, with "null" and "NaN" told apart by case, so at most one entry can
// match a given character.
constexpr SJsonWord kJsonWords[] = {
    {"true", EJsonToken::True, false},        {"false", EJsonToken::False, false},
    {"null", EJsonToken::Null, false},        {"NaN", EJsonToken::NaN, true},
    {"Infinity", EJsonToken::Infinity, true},
};

}  // namespace

// Records the fault and moves the position to it, so the end offset that Next sets afterwards
// equals errorPosition. The constant false lets callers write "return Fail(...)".
bool CJsonTokenizer::Fail(SJsonToken& token, EJsonError error, size_t position) {
  token.error = error;
  token.errorPosition = position;
  m_position = position;
  return false;
}

void CJsonTokenizer::SkipSpace() {
  while (m_position < m_text.size()) {
    const char ch = m_text[m_position];
    if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r') break;
    ++m_position;
  }
}

// The token may be reused, so error, integral and text are reset here. errorPosition and
// escapeStart keep their older values and mean something only after a failure that sets them.
bool CJsonTokenizer::Next(SJsonToken& token) {
  SkipSpace();
  token.error = EJsonError::None;
  token.integral = false;
  token.text.clear();
  token.start = m_position;
  bool read = true;
  if (m_position >= m_text.size()) {
    // Nothing is consumed at the end, so further calls report End again.
    token.kind = EJsonToken::End;
  } else {
    switch (m_text[m_position]) {
      case '{':
        token.kind = EJsonToken::ObjectOpen;
        ++m_position;
        break;
      case '}':
        token.kind = EJsonToken::ObjectClose;
        ++m_position;
        break;
      case '[':
        token.kind = EJsonToken::ArrayOpen;
        ++m_position;
        break;
      case ']':
        token.kind = EJsonToken::ArrayClose;
        ++m_position;
        break;
      case ':':
        token.kind = EJsonToken::Colon;
        ++m_position;
        break;
      case ',':
        token.kind = EJsonToken::Comma;
        ++m_position;
        break;
      case '"':
        token.kind = EJsonToken::String;
        read = ReadString(token);
        break;
      default:
        read = m_text[m_position] == '-' || JsonIsDigit(m_text[m_position]) ? ReadNumber(token)
                                                                            : ReadWord(token);
        break;
    }
  }
  token.end = m_position;
  return read;
}

// Expects the position on the first digit and moves it past the four only when all are valid. Each
// digit shifts the earlier ones up four bits: "00e9" runs through 0, 0, 0xE to 0xE9.
bool CJsonTokenizer::ReadHexQuad(SJsonToken& token, char32_t& code) {
  // The position never passes the end of the text, so the subtraction cannot wrap. A closing quote
  // counts as a character here and is then refused as a bad digit.
  if (m_text.size() - m_position < 4) return Fail(token, EJsonError::HexDigitsMissing, m_position);
  code = 0;
  for (size_t i = m_position; i < m_position + 4; ++i) {
    const char ch = m_text[i];
    code <<= 4;
    if (JsonIsDigit(ch)) {
      code |= static_cast<char32_t>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      code |= static_cast<char32_t>(ch - 'a' + 10);
    } else if (ch >= 'A' && ch <= 'F') {
      code |= static_cast<char32_t>(ch - 'A' + 10);
    } else {
      return Fail(token, EJsonError::BadHexDigit, i);
    }
  }
  m_position += 4;
  return true;
}

bool CJsonTokenizer::ReadString(SJsonToken& token) {
  std::string& out = token.text;
  ++m_position;  // the opening quote
  for (;;) {
    if (m_position >= m_text.size()) return Fail(token, EJsonError::UnterminatedString, m_text.size());
    const char ch = m_text[m_position];
    if (ch == '"') {
      ++m_position;
      return true;
    }
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and pass
    // for control characters.
    if (static_cast<unsigned char>(ch) < 0x20 && !m_dialect.controlCharacters) {
      return Fail(token, EJsonError::ControlCharacter, m_position);
    }
    if (ch != '\\') {
      out += ch;
      ++m_position;
      continue;
    }
    token.escapeStart = m_position;
    if (++m_position >= m_text.size()) return Fail(token, EJsonError::UnterminatedString, m_text.size());
    // The position is now past the escape letter, which is why the UnknownEscape case below steps
    // back by one.
    const char escape = m_text[m_position++];
    switch (escape) {
      case '"':
      case '\\':
      case '/':
        out += escape;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        char32_t code = 0;
        if (!ReadHexQuad(token, code)) return false;
        if (IsLowSurrogate(code)) return Fail(token, EJsonError::LowSurrogateAlone, m_position);
        if (IsHighSurrogate(code)) {
          // When fewer than two characters remain, substr returns a shorter view, which simply
          // does not match.
          if (m_text.substr(m_position, 2) != "\\u")
            return Fail(token, EJsonError::HighSurrogateAlone, m_position);
          // From here a fault belongs to the second escape, so its backslash replaces the first.
          token.escapeStart = m_position;
          m_position += 2;
          char32_t low = 0;
          if (!ReadHexQuad(token, low)) return false;
          if (!IsLowSurrogate(low)) return Fail(token, EJsonError::HighSurrogateAlone, m_position);
          // Joins both halves into one code point: D83D and DE00 give U+1F600, appended below as a
          // single UTF-8 sequence.
          code = CombineSurrogates(code, low);
        }
        AppendCodePointUtf8(out, code);
        break;
      }
      default:
        return Fail(token, EJsonError::UnknownEscape, m_position - 1);
    }
  }
}

// Scans with a local pos and commits m_position at the end. No value is computed; the caller
// converts the text between start and end.
bool CJsonTokenizer::ReadNumber(SJsonToken& token) {
  token.kind = EJsonToken::Number;
  const auto digitAt = [this](size_t pos) { return pos < m_text.size() && JsonIsDigit(m_text[pos]); };
  size_t pos = m_position;
  if (m_text[pos] == '-') {
    ++pos;
    constexpr std::string_view kInfinity = "Infinity";
    // Without numberNames, "-Infinity" falls through to the digit test and fails with
    // DigitExpected at the "I".
    if (m_dialect.numberNames && m_text.substr(pos, kInfinity.size()) == kInfinity) {
      const size_t after = pos + kInfinity.size();
      if (after < m_text.size() && JsonContinuesWord(m_text[after])) {
        return Fail(token, EJsonError::BadNumberName, pos);
      }
      token.kind = EJsonToken::NegativeInfinity;
      m_position = after;
      return true;
    }
  }
  if (!digitAt(pos)) return Fail(token, EJsonError::DigitExpected, pos);
  // A leading zero ends the integer part here, so "07" reads as the two Number tokens 0 and 7, and
  // the caller has to refuse the second. With leadingZeros it is one token.
  if (m_text[pos] == '0' && !m_dialect.leadingZeros) {
    ++pos;
  } else {
    while (digitAt(pos)) ++pos;
  }
  bool integral = true;
  if (pos < m_text.size() && m_text[pos] == '.') {
    integral = false;
    ++pos;
    // A point needs a digit after it: "1." and "1.e5" both fail at offset 2.
    if (!digitAt(pos)) return Fail(token, EJsonError::DigitExpectedAfterPoint, pos);
    while (digitAt(pos)) ++pos;
  }
  if (pos < m_text.size() && (m_text[pos] == 'e' || m_text[pos] == 'E')) {
    integral = false;
    ++pos;
    if (pos < m_text.size() && (m_text[pos] == '+' || m_text[pos] == '-')) ++pos;
    if (!digitAt(pos)) return Fail(token, EJsonError::DigitExpectedInExponent, pos);
    while (digitAt(pos)) ++pos;
  }
  // Judged by spelling, not value: "1e2" and "1.0" are not integral, while "-0" is.
  token.integral = integral;
  m_position = pos;
  return true;
}

bool CJsonTokenizer::ReadWord(SJsonToken& token) {
  token.kind = EJsonToken::Invalid;
  bool startsWord = false;
  for (const SJsonWord& word : kJsonWords) {
    if (word.numberName && !m_dialect.numberNames) continue;
    if (m_text[m_position] != word.spelling[0]) continue;
    startsWord = true;
    if (m_text.substr(m_position, word.spelling.size()) != word.spelling) continue;
    const size_t after = m_position + word.spelling.size();
    // Without numberNames there is no boundary test: "trueish" gives True, and the following call
    // fails at the "i".
    if (m_dialect.numberNames && after < m_text.size() && JsonContinuesWord(m_text[after])) continue;
    token.kind = word.kind;
    m_position = after;
    return true;
  }
  // "nul" is an UnknownWord and "x" an UnexpectedCharacter, both placed at the token's start.
  // Without numberNames an "N" is unexpected too, since the skipped entries do not set startsWord.
  return Fail(token, startsWord ? EJsonError::UnknownWord : EJsonError::UnexpectedCharacter, m_position);
}
