// DeclarationScanner.h - the declaration scanner: a small configurable scanner over the same
// source as the token reader.
//
// Object and class declarations, typed declarations, "new" and text templates are read
// character by character with this scanner, switching back and forth with the parser's token
// reader; both move the one position of the CScriptSource. The scanner knows its delimiters
// only through tables (block open and close, comments, string delimiters, escapes, extra
// identifier characters), each set from one comma-separated string, so a template can make
// '$' its terminator and quotes plain text.
//
// Matching rules: a table entry matches when the text at the position starts with it; entries
// are tried in their order and the first match wins and is consumed. There is no word-boundary
// test, so "begin" and "end" also match the start of longer words.
//
// Errors of the declaration parser ("Invalid Id", "No lexer!") are raised as
// QNB::CDeclarationError; the three declaration parsers of the parser catch them and report
// "ORBISK Object Error: " + message + ...
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/text/CLunexString.h"

namespace QNB {

class CScriptSource;

// An error of the declaration parser; what() is the message ("Invalid Id").
class CDeclarationError : public std::runtime_error {
public:
  explicit CDeclarationError(const char* message) : std::runtime_error(message) {}
};

// Character access for the scanner.
class ITokReader {
public:
  virtual ~ITokReader() = default;
  // The next character (1 .. 255), or 0 at the end.
  virtual int ReadChar() = 0;
  // The current offset (the text length once the end was passed).
  virtual int GetPosition() const = 0;
  // Moves to an offset, clamped to 0 .. length.
  virtual void SetPosition(int position) = 0;
  // One character back (nothing at the start).
  virtual void StepBack() = 0;
  // The bytes from start to end (clamped to the text).
  virtual CLunexString CopyText(int start, int end) const = 0;
  // Skips C isspace characters.
  virtual void SkipWhiteSpace() = 0;
  virtual bool AtEnd() const = 0;
  // The text from the position on (for table matching), and how many bytes of it there are.
  virtual const char* Remaining(int& count) const = 0;
};

// The reader over a CScriptSource. Without a source every operation raises "No lexer!".
class TokLexerReader final : public ITokReader {
public:
  explicit TokLexerReader(CScriptSource* source) noexcept : m_source(source) {}
  int ReadChar() override;
  int GetPosition() const override;
  void SetPosition(int position) override;
  void StepBack() override;
  CLunexString CopyText(int start, int end) const override;
  void SkipWhiteSpace() override;
  bool AtEnd() const override;
  const char* Remaining(int& count) const override;

private:
  CScriptSource& Source() const;
  CScriptSource* m_source;
};

class CDeclarationScanner {
public:
  // Kinds NextToken returns.
  static constexpr int kEnd = 0;
  static constexpr int kIdentifier = 1;  // starts with a letter
  static constexpr int kNumber = 2;
  static constexpr int kCharacter = 3;  // one character, or an identifier that starts with an
                                        // extra identifier character ("_x", "~C")
  static constexpr int kString = 4;

  // The scanner over a reader (not owned), with the default tables:
  //   block open "{,begin", block close "},end", line comment "#,//", block comment "/*" "*/",
  //   strings "\",'" each, escape letters r n t f ' " \ and the characters they stand for,
  //   escape character '\', extra identifier characters "_".
  explicit CDeclarationScanner(ITokReader& reader);

  // -- Tables, each from a comma-separated list: the entries between commas in order; an empty
  // entry between two adjacent commas is kept, a trailing empty one is not. --
  void SetBlockOpen(const char* list);
  void SetBlockClose(const char* list);
  void SetLineComment(const char* list);
  void SetBlockCommentStart(const char* list);
  void SetBlockCommentEnd(const char* list);
  // String start and end delimiters pair by position: a string opened by entry i ends at end
  // entry i.
  void SetStringStart(const char* list);
  void SetStringEnd(const char* list);
  // The escape letters and their replacements pair by position (the first character of each
  // entry counts).
  void SetEscapeLetters(const char* list);
  void SetEscapeReplacements(const char* list);
  // '\0' switches escapes off.
  void SetEscapeCharacter(char escape) noexcept { m_escape = escape; }
  // The characters of every entry become the extra identifier characters.
  void SetIdentifierCharacters(const char* list);

  // -- Reading --

  // Skips white space and comments: while a line-comment delimiter matches, up to and including
  // the next '\n', then white space; while a block-comment start matches, up to and including
  // the block-comment end (or to the end of the text), then white space.
  void SkipWhiteSpaceAndComments();
  // One token into text (replacing it); white space and comments first when skip is set. The
  // kinds are the constants above; a string's text is its contents with escapes replaced, and
  // a string start without its end delimiter is a kCharacter token of the start character.
  int NextToken(CLunexString& text, bool skip);
  // White space and comments skipped, then a word (kIdentifier, or kCharacter starting with an
  // extra identifier character) into text. Raises CDeclarationError "Invalid Id" otherwise.
  void ReadWord(CLunexString& text);
  // White space and comments skipped; true and consumed when a block-open (block-close)
  // delimiter follows.
  bool IsBlockOpen();
  bool IsBlockClose();
  // Appends characters to text until the terminator character (consumed, not appended), the
  // end marker (consumed, and removed from the text again; empty = none) or the end of the
  // text. At the escape character an escape letter gives its replacement; any other character
  // keeps the escape character. At the end of the text the position returns to where the
  // reading started and the result is false (text keeps what was read); otherwise true.
  [[nodiscard]] bool ReadText(CLunexString& text, char terminator, const CLunexString& endMarker);
  // Steps back over a text the token reader had already read (its length, clamped at 0).
  void Unread(const CLunexString& text);

  ITokReader& Reader() noexcept { return m_reader; }

private:
  static std::vector<std::string> SplitList(const char* list);
  // The index of the first entry the text at the position starts with, or -1.
  int MatchEntry(const std::vector<std::string>& table) const;
  bool IsIdentifierChar(int ch) const noexcept;
  bool IsExtraIdentifierChar(int ch) const noexcept;
  void ReadNumber(CLunexString& text, int first);

  ITokReader& m_reader;
  std::vector<std::string> m_blockOpen;
  std::vector<std::string> m_blockClose;
  std::vector<std::string> m_lineComment;
  std::vector<std::string> m_blockCommentStart;
  std::vector<std::string> m_blockCommentEnd;
  std::vector<std::string> m_stringStart;
  std::vector<std::string> m_stringEnd;
  std::vector<std::string> m_escapeLetters;
  std::vector<std::string> m_escapeReplacements;
  std::string m_identifierChars;
  char m_escape = '\\';
};

}  // namespace QNB
