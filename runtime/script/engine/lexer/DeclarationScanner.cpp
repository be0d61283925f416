// DeclarationScanner.cpp - the configurable declaration scanner and its reader over a source.
//
// An empty table entry never matches: it would match everywhere without consuming anything,
// and the comment loops would never end.
#include "script/engine/lexer/DeclarationScanner.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/text/AsciiText.h"
#include "script/engine/lexer/Lexer.h"

namespace QNB {

namespace {

// The callers pass 0 or a byte value up to 255, which keeps isalpha inside its domain. Which bytes
// above 127 count as letters depends on the C locale.
bool ScanIsAlpha(int ch) { return ch > 0 && std::isalpha(ch) != 0; }
bool ScanIsDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool ScanIsSpace(int ch) { return ch > 0 && IsAsciiSpace(static_cast<char>(ch)); }

}  // namespace

// ---- TokLexerReader -------------------------------------------------------------------------

CScriptSource& TokLexerReader::Source() const {
  if (m_source == nullptr) throw CDeclarationError("No lexer!");
  return *m_source;
}

int TokLexerReader::ReadChar() { return Source().ReadChar(); }

int TokLexerReader::GetPosition() const { return Source().GetOffset(); }

void TokLexerReader::SetPosition(int position) {
  CScriptSource& source = Source();
  // The clamp lets callers pass computed offsets unchecked, such as the possibly negative one from
  // Unread.
  source.SetPosition(std::clamp(position, 0, source.GetLength()));
}

void TokLexerReader::StepBack() {
  CScriptSource& source = Source();
  // After the end was read the step back undoes that read.
  if (source.GetPosition() < 0) {
    // A negative position means the last read returned the end, not a character. Going to the
    // length makes the next read give the end again; stepping back one character would return the
    // last one twice.
    source.SetPosition(source.GetLength());
  } else {
    source.Unget();
  }
}

CLunexString TokLexerReader::CopyText(int start, int end) const {
  const CScriptSource& source = Source();
  start = std::clamp(start, 0, source.GetLength());
  end = std::clamp(end, 0, source.GetLength());
  if (start >= end) return CLunexString();
  return CLunexString(std::string(source.GetText() + start, static_cast<size_t>(end - start)));
}

// Searches with a local offset and moves the source once after the loop, also when nothing was
// skipped, so a position left behind by reading the end becomes the text length again.
void TokLexerReader::SkipWhiteSpace() {
  CScriptSource& source = Source();
  int position = source.GetOffset();
  while (ScanIsSpace(source.CharAt(position))) ++position;
  source.SetPosition(position);
}

// A zero byte inside the text counts as the end too, in line with ReadChar, whose 0 means the end.
bool TokLexerReader::AtEnd() const {
  const CScriptSource& source = Source();
  return source.GetOffset() >= source.GetLength() || source.CharAt(source.GetOffset()) == 0;
}

const char* TokLexerReader::Remaining(int& count) const {
  const CScriptSource& source = Source();
  const int offset = source.GetOffset();
  count = source.GetLength() - offset;
  return source.GetText() != nullptr ? source.GetText() + offset : "";
}

// ---- CDeclarationScanner --------------------------------------------------------------------

CDeclarationScanner::CDeclarationScanner(ITokReader& reader)
    : m_reader(reader),
      m_blockOpen{"{", "begin"},
      m_blockClose{"}", "end"},
      m_lineComment{"#", "//"},
      m_blockCommentStart{"/*"},
      m_blockCommentEnd{"*/"},
      m_stringStart{"\"", "'"},
      m_stringEnd{"\"", "'"},
      m_escapeLetters{"r", "n", "t", "f", "'", "\"", "\\"},
      m_escapeReplacements{"\r", "\n", "\t", "\f", "'", "\"", "\\"},
      m_identifierChars("_") {}

// Empty entries between commas are kept because paired tables are matched by index: for "a,,b"
// start is 0, then 2, then 3, giving "a", "" and "b". A comma separates entries and so can never
// be part of one.
std::vector<std::string> CDeclarationScanner::SplitList(const char* list) {
  std::vector<std::string> entries;
  if (list == nullptr) return entries;
  const char* start = list;
  for (const char* p = list;; ++p) {
    if (*p == ',' || *p == '\0') {
      // A trailing empty entry (after the last comma, or an empty list) is not kept.
      if (!(*p == '\0' && p == start)) entries.emplace_back(start, static_cast<size_t>(p - start));
      if (*p == '\0') break;
      start = p + 1;
    }
  }
  return entries;
}

// Each setter replaces its whole table. A null or empty list leaves the table empty, and since
// MatchEntry then finds nothing, that kind of delimiter is switched off.
void CDeclarationScanner::SetBlockOpen(const char* list) { m_blockOpen = SplitList(list); }
void CDeclarationScanner::SetBlockClose(const char* list) { m_blockClose = SplitList(list); }
void CDeclarationScanner::SetLineComment(const char* list) { m_lineComment = SplitList(list); }
void CDeclarationScanner::SetBlockCommentStart(const char* list) { m_blockCommentStart = SplitList(list); }
void CDeclarationScanner::SetBlockCommentEnd(const char* list) { m_blockCommentEnd = SplitList(list); }
void CDeclarationScanner::SetStringStart(const char* list) { m_stringStart = SplitList(list); }
void CDeclarationScanner::SetStringEnd(const char* list) { m_stringEnd = SplitList(list); }
void CDeclarationScanner::SetEscapeLetters(const char* list) { m_escapeLetters = SplitList(list); }
void CDeclarationScanner::SetEscapeReplacements(const char* list) { m_escapeReplacements = SplitList(list); }

void CDeclarationScanner::SetIdentifierCharacters(const char* list) {
  m_identifierChars.clear();
  for (const std::string& entry : SplitList(list)) m_identifierChars += entry;
}

// Only looks and never moves the position; each caller adds the size of the matched entry itself.
// Order matters where entries share a start: with "/,//" the text "//" gives index 0, and one
// character is consumed.
int CDeclarationScanner::MatchEntry(const std::vector<std::string>& table) const {
  int count = 0;
  const char* text = m_reader.Remaining(count);
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string& entry = table[i];
    // The length test also keeps memcmp within the bytes that are left.
    if (entry.empty() || static_cast<int>(entry.size()) > count) continue;
    if (std::memcmp(text, entry.data(), entry.size()) == 0) return static_cast<int>(i);
  }
  return -1;
}

bool CDeclarationScanner::IsExtraIdentifierChar(int ch) const noexcept {
  // The cast turns 128 to 255 back into the char values the string holds, so such bytes compare
  // equal.
  return ch > 0 && m_identifierChars.find(static_cast<char>(ch)) != std::string::npos;
}

bool CDeclarationScanner::IsIdentifierChar(int ch) const noexcept {
  return ScanIsAlpha(ch) || ScanIsDigit(ch) || IsExtraIdentifierChar(ch);
}

void CDeclarationScanner::SkipWhiteSpaceAndComments() {
  // Starts over after each comment, because white space or another comment of either kind may
  // follow. It returns only when neither table matches.
  for (;;) {
    m_reader.SkipWhiteSpace();
    int index = MatchEntry(m_lineComment);
    if (index >= 0) {
      m_reader.SetPosition(m_reader.GetPosition() +
                           static_cast<int>(m_lineComment[static_cast<size_t>(index)].size()));
      for (int ch = m_reader.ReadChar(); ch != 0 && ch != '\n'; ch = m_reader.ReadChar()) {
      }
      continue;
    }
    index = MatchEntry(m_blockCommentStart);
    if (index >= 0) {
      m_reader.SetPosition(m_reader.GetPosition() +
                           static_cast<int>(m_blockCommentStart[static_cast<size_t>(index)].size()));
      while (!m_reader.AtEnd()) {
        const int end = MatchEntry(m_blockCommentEnd);
        if (end >= 0) {
          m_reader.SetPosition(m_reader.GetPosition() +
                               static_cast<int>(m_blockCommentEnd[static_cast<size_t>(end)].size()));
          break;
        }
        m_reader.ReadChar();
      }
      continue;
    }
    return;
  }
}

// The caller has already consumed first. The flags admit each part once: "1.5e-3;" sets dot,
// exponent and sign in turn, then ';' is stepped back over. "1.2.3" stops at the second dot,
// leaving ".3" as the next number.
void CDeclarationScanner::ReadNumber(CLunexString& text, int first) {
  text += static_cast<char>(first);
  bool dot = first == '.';
  bool hex = false;
  bool exponent = false;
  bool sign = false;
  for (;;) {
    const int ch = m_reader.ReadChar();
    if (ch == 0) return;
    if (ScanIsDigit(ch)) {
      text += static_cast<char>(ch);
    } else if (ch == '.' && !dot && !hex && !exponent) {
      dot = true;
      text += '.';
    } else if ((ch == 'x' || ch == 'X') && text.size() == 1 && ScanIsDigit(text[0])) {
      // The x is accepted only as the second character, after a digit. From here on dots and
      // exponents are refused, so the 'E' in "0x1E" is read as a hex digit.
      hex = true;
      text += static_cast<char>(ch);
    } else if (hex && std::isxdigit(ch) != 0) {
      text += static_cast<char>(ch);
    } else if (!hex && !exponent && (ch == 'e' || ch == 'E')) {
      exponent = true;
      text += static_cast<char>(ch);
    } else if (exponent && !sign && (ch == '+' || ch == '-')) {
      sign = true;
      text += static_cast<char>(ch);
    } else {
      m_reader.StepBack();
      return;
    }
  }
}

// The order of the tests decides the kind: word, number, string, then a single character. A string
// delimiter that starts with a letter is therefore never reached. Without skip, white space comes
// back as kCharacter tokens.
int CDeclarationScanner::NextToken(CLunexString& text, bool skip) {
  text.clear();
  if (skip) SkipWhiteSpaceAndComments();
  if (m_reader.AtEnd()) return kEnd;
  const int start = m_reader.GetPosition();
  int count = 0;
  const char* rest = m_reader.Remaining(count);
  const int ch = static_cast<unsigned char>(rest[0]);
  // The 0 for a missing second character makes a lone "." at the end a kCharacter instead of a
  // number.
  const int next = count > 1 ? static_cast<unsigned char>(rest[1]) : 0;

  if (ScanIsAlpha(ch) || IsExtraIdentifierChar(ch)) {
    m_reader.ReadChar();
    text += static_cast<char>(ch);
    for (int c = m_reader.ReadChar(); c != 0; c = m_reader.ReadChar()) {
      if (!IsIdentifierChar(c)) {
        m_reader.StepBack();
        break;
      }
      text += static_cast<char>(c);
    }
    return ScanIsAlpha(ch) ? kIdentifier : kCharacter;
  }
  if (ScanIsDigit(ch) || (ch == '.' && ScanIsDigit(next))) {
    m_reader.ReadChar();
    ReadNumber(text, ch);
    return kNumber;
  }
  const int stringIndex = MatchEntry(m_stringStart);
  if (stringIndex >= 0) {
    const std::string& open = m_stringStart[static_cast<size_t>(stringIndex)];
    // When the end table is shorter than the start table, the start delimiter also closes the
    // string.
    const std::string& close = static_cast<size_t>(stringIndex) < m_stringEnd.size()
                                   ? m_stringEnd[static_cast<size_t>(stringIndex)]
                                   : open;
    m_reader.SetPosition(start + static_cast<int>(open.size()));
    // A one-character delimiter goes in as the terminator, which is compared with the raw input,
    // so a quote produced by an escape does not close the string. A longer one goes in as the end
    // marker, which is compared with the text collected so far.
    const bool closed = close.size() == 1 ? ReadText(text, close[0], CLunexString())
                                          : ReadText(text, '\0', CLunexString(close));
    if (closed) return kString;
    // A failed ReadText leaves what it read in text, which must not end up in the token.
    text.clear();
  }
  // Counts from start because the position now stands behind the whole opening delimiter. An
  // unclosed "abc after a quote thus gives the quote alone, and abc is the next token.
  m_reader.SetPosition(start + 1);
  text += static_cast<char>(ch);
  return kCharacter;
}

void CDeclarationScanner::ReadWord(CLunexString& text) {
  SkipWhiteSpaceAndComments();
  const int kind = NextToken(text, false);
  if (kind == kIdentifier) return;
  // Punctuation such as ';' is a kCharacter as well, so the first character has to tell a word
  // like "_x" from it. On failure the token stays consumed.
  if (kind == kCharacter && !text.empty() && IsExtraIdentifierChar(static_cast<unsigned char>(text[0])))
    return;
  throw CDeclarationError("Invalid Id");
}

// White space and comments stay skipped even when the answer is false; only the delimiter itself
// is left unread.
bool CDeclarationScanner::IsBlockOpen() {
  SkipWhiteSpaceAndComments();
  const int index = MatchEntry(m_blockOpen);
  if (index < 0) return false;
  m_reader.SetPosition(m_reader.GetPosition() +
                       static_cast<int>(m_blockOpen[static_cast<size_t>(index)].size()));
  return true;
}

bool CDeclarationScanner::IsBlockClose() {
  SkipWhiteSpaceAndComments();
  const int index = MatchEntry(m_blockClose);
  if (index < 0) return false;
  m_reader.SetPosition(m_reader.GetPosition() +
                       static_cast<int>(m_blockClose[static_cast<size_t>(index)].size()));
  return true;
}

bool CDeclarationScanner::ReadText(CLunexString& text, char terminator, const CLunexString& endMarker) {
  const int start = m_reader.GetPosition();
  const size_t firstAppended = text.size();
  const size_t markerSize = endMarker.size();
  for (;;) {
    const int ch = m_reader.ReadChar();
    if (ch == 0) {
      m_reader.SetPosition(start);
      return false;
    }
    // Tested before the escape, so if both are the same character, the terminator wins.
    if (terminator != '\0' && ch == static_cast<unsigned char>(terminator)) return true;
    if (m_escape != '\0' && ch == static_cast<unsigned char>(m_escape)) {
      int count = 0;
      const char* rest = m_reader.Remaining(count);
      size_t letter = 0;
      // Finds the index of the escape letter, passing over empty entries, which have no first
      // character to compare.
      while (count > 0 && letter < m_escapeLetters.size() &&
             (m_escapeLetters[letter].empty() || m_escapeLetters[letter][0] != rest[0])) {
        ++letter;
      }
      if (count > 0 && letter < m_escapeLetters.size() && letter < m_escapeReplacements.size() &&
          !m_escapeReplacements[letter].empty()) {
        m_reader.ReadChar();
        text += m_escapeReplacements[letter][0];
      } else {
        // The following character is not consumed here and goes through the loop as usual. If the
        // quote is not among the escape letters, a backslash before it is kept and the quote still
        // ends the text.
        text += static_cast<char>(ch);
      }
    } else {
      text += static_cast<char>(ch);
    }
    if (markerSize > 0 && text.size() >= firstAppended + markerSize &&
        text.compare(text.size() - markerSize, markerSize, endMarker) == 0) {
      text.erase(text.size() - markerSize);
      return true;
    }
  }
}

// Only the length counts, so text must be as long as its source form. A string token with replaced
// escapes is shorter than what was read and would step back too little.
void CDeclarationScanner::Unread(const CLunexString& text) {
  m_reader.SetPosition(m_reader.GetPosition() - text.GetLength());
}

}  // namespace QNB
