// Lexer.h - the Orbisk token reader and the source it reads from.
//
// A parse reads one CScriptSource: the text of the script being read plus, for a script with
// "#include" directives, the normalised texts of every script of the parse and their names in
// parse order. ReadToken turns the characters at the source's position into one Token. The
// declaration scanner (DeclarationScanner.h) reads the same source character by character for
// object and class declarations, "new", typed declarations and text templates.
//
// Reading rules the parser relies on:
//  1. Before every token, C isspace characters are skipped, and ';' too while the source skips
//     semicolons (the sources of script files do, the sources of EvalString do not; the parser
//     switches the skipping off where a ';' is significant). Then comments are skipped: '#' or
//     "//" to the end of the line and "/*" to the next "*/" (not nested). A "/*" that is never
//     closed is not skipped: it becomes an error token (text "/*", its end right after the
//     "/*") that takes the rest of the text, so the parser reports it there. "#include" and "#mode(" lines
//     are invisible to the token reader.
//  2. Store paths are one identifier token: "a.b[3].c", "x->y", "A::b". A path ends before a
//     bracket operator ("a[<<]b" is a, shift-left, b), and an identifier that starts with
//     "true" or "false" ends at its first '.' ("true.length" is true, '.', length).
//  3. Token kinds below 256 are single characters as themselves; '{', '}', ';', '[', '.' and
//     the one-character operators are such character tokens. Several spellings give one kind:
//     "->" is '.', "[&]" is '&', "and" is kTokLogicalAnd, "begin" is '{', "print" is kTokAlert.
//  4. The lexer never stops a parse. Characters it cannot place become character tokens (or an
//     error token for a number that does not read or a comment that is not closed); its only
//     message of its own is the unrecognised-escape log line of string constants.
//  5. Positions are byte offsets into the text being read. -1 means the end was passed: a read
//     at the end returns 0 and sets it, and Unget does not step back from it.
//
// A source belongs to one parse and is used under the global script lock only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

// ---- Token kinds -----------------------------------------------------------------------------

enum TokenKind : int32_t {
  kTokEnd = 0,  // end of text (also the kind of a token right after Token::Reset)
  // 1 .. 255: a single character as itself, e.g. '(' ')' ',' ':' '?' ']' '{' '}' ';' '['.
  // Named aliases of the character tokens that the operator table produces:
  kTokNot = '!',
  kTokMod = '%',
  kTokBitAnd = '&',  // also "[&]"
  kTokMul = '*',
  kTokPlus = '+',
  kTokMinus = '-',
  kTokMember = '.',  // also "->"; a '.' followed by a digit starts a number instead
  kTokDiv = '/',
  kTokSemicolon = ';',  // only while the source does not skip semicolons
  kTokLess = '<',
  kTokAssign = '=',
  kTokGreater = '>',
  kTokBracket = '[',  // a '[' that does not start a bracket operator
  kTokBitXor = '^',   // also "[^]"
  kTokBlockOpen = '{',
  kTokBitOr = '|',  // also "[|]"
  kTokBlockClose = '}',
  kTokStoConcat = '~',  // store concatenation; bit-not is "[~]" (kTokBitNot)

  kTokError = 256,  // a number that could not be read, or "/*" never closed (text "/*")
  kTokIdentifier,   // text = the identifier or store path, key = its key id when short
  kTokNumber,       // value = the number (integer when exact, else double)
  kTokString,       // text = the contents with escapes replaced

  // Keywords (every mode unless noted).
  kTokAlert,  // "alert" and "print"
  kTokBreak,
  kTokBreakpoint,
  kTokCase,
  kTokCatch,
  kTokConst,
  kTokContinue,
  kTokDebug,
  kTokDefault,
  kTokDelete,
  kTokDo,
  kTokVersion,  // "orbiskversion"
  kTokEcho,
  kTokEchoBuffer,
  kTokElse,
  kTokFalse,
  kTokFinally,
  kTokFor,
  kTokFunction,
  kTokFunctionExec,
  kTokIf,
  kTokInfinity,
  kTokInstanceOf,
  kTokLet,
  kTokMain,
  kTokNaN,
  kTokNew,
  kTokNull,
  kTokReturn,
  kTokScriptExec,
  kTokStartProfiling,
  kTokStopProfiling,
  kTokSwitch,
  kTokThrow,
  kTokTrue,
  kTokTry,
  kTokTypeOf,
  kTokUndefined,
  kTokVar,
  kTokWhile,
  kTokIn,    // "in", only while the source has "in" as a keyword (a "for" header)
  kTokTo,    // "to", outside full-ecma mode
  kTokStep,  // "step", outside full-ecma mode
  // Outside full-ecma mode "and", "or", "not", "begin" and "end" read as kTokLogicalAnd,
  // kTokLogicalOr, '!', '{' and '}'.

  // Operators of more than one character.
  kTokNotEqual,                  // !=
  kTokStrictNotEqual,            // !==
  kTokModAssign,                 // %=
  kTokLogicalAnd,                // &&  (and)
  kTokAndAssign,                 // &=
  kTokSessionObject,             // **
  kTokSessionData,               // *.
  kTokMulAssign,                 // *=
  kTokIncrement,                 // ++
  kTokAddAssign,                 // +=
  kTokDecrement,                 // --
  kTokSubAssign,                 // -=
  kTokDivAssign,                 // /=
  kTokLessEqual,                 // <=
  kTokShiftLeft,                 // <<  [<<]
  kTokShiftLeftAssign,           // <<=
  kTokEqual,                     // ==
  kTokStrictEqual,               // ===
  kTokGreaterEqual,              // >=
  kTokShiftRight,                // >>  [>>]
  kTokShiftRightAssign,          // >>=
  kTokShiftRightUnsigned,        // >>> [>>>]
  kTokShiftRightUnsignedAssign,  // >>>=
  kTokXorAssign,                 // ^=
  kTokLogicalOr,                 // ||  (or)
  kTokOrAssign,                  // |=
  kTokStoreIndex,                // ~[
  kTokBitNot,                    // [~]

  kTokKindCount
};

// The word of a keyword or the spelling of an operator ("while", "<=", ">>>=", "[~]", "~[");
// a character token gives nullptr (its spelling is the character itself), and so do the end,
// error, identifier, number and string kinds. The first spelling wins where several give one
// kind ("alert", "&&", "<<").
const char* TokenSpelling(TokenKind kind) noexcept;
// A short name of the kind for dumps: "end", "error", "identifier", "number", "string",
// "keyword", "op" or "char".
const char* TokenClassName(TokenKind kind) noexcept;
inline bool IsKeywordToken(TokenKind kind) noexcept { return kind >= kTokAlert && kind <= kTokStep; }

// ---- The token record ------------------------------------------------------------------------

struct Token {
  OBVal value;        // the number of a number token, else the integer 0
  CLunexString text;  // identifier text, string contents; empty for operators and characters
  int32_t key = -1;   // key id of an identifier (keywords too) of at most 19 characters, else -1
  TokenKind kind = kTokEnd;
  int32_t end = 0;  // source position after the token (0 once the end of the text was read)

  // Kind end of text, key -1, end 0, empty text, value integer 0.
  void Reset();
};

// ---- The source ------------------------------------------------------------------------------

class CScriptSource {
public:
  // The name of a source that has no script path (EvalString, an unnamed script).
  static constexpr const char* kTempScriptName = "__TEMP_SCRIPT__";

  // A source for a script (ExecScript, the cache refresh, the include list): skips ';', allows
  // '$' to start names, "in" is no keyword; an empty path becomes "__TEMP_SCRIPT__". The caller
  // then fills the texts and names (the include scan: AddText and AppendName for every script of
  // the parse, includes first) and starts reading with SelectCurrentName. Until then the source
  // reads as an empty text.
  explicit CScriptSource(const CLunexString& path);
  // Over a caller's text (EvalString): named "__TEMP_SCRIPT__", no names in the list, ';' is a
  // token, '$' starts names. The text is read in place, not copied: it must stay alive and
  // unchanged while the source reads it. A null text or a negative length reads as empty.
  CScriptSource(const char* text, int length);
  CScriptSource(const CScriptSource&) = delete;
  CScriptSource& operator=(const CScriptSource&) = delete;
  ~CScriptSource();

  // -- Reading characters --

  // The next character (as 1 .. 255), or 0 at the end of the text, after which the position is
  // -1. A zero byte inside the text also reads as the end.
  int ReadChar();
  // Steps back one character unless the end was passed (position -1) or at the start.
  void Unget();
  // The next character without moving; with skip, after white space and comments (rule 1).
  int PeekChar(bool skip);
  // Skips white space (';' too while semicolons are skipped) and comments (rule 1); stops at a
  // "/*" that is never closed.
  void SkipWhiteSpaceAndComments();
  // True when the position is at a "/*" that is never closed (after the skipping above).
  bool AtUnclosedComment() const noexcept;
  // True when only white space other than '\n' lies between the two positions (from < to;
  // positions outside the text are clamped to it).
  bool SameLine(int from, int to) const;

  // -- The text being read --

  // Copies the text into the source's buffer and starts reading it at position 0.
  void SetText(const CLunexString& text);
  // Forgets the text being read (the token reader does this when Advance reads the end): the
  // buffer is freed, the length and the position become 0.
  void ReleaseText();
  // Makes the first name current and its text (from the texts, empty when absent) the text
  // being read, at position 0. Without names the current name stays.
  void SelectCurrentName();
  // Drops the first name and selects the next one; false (and the list emptied) when none is
  // left.
  [[nodiscard]] bool PopName();

  // The position: a byte offset, or -1 after the end was passed.
  int GetPosition() const noexcept { return m_position; }
  // Sets the position, clamped to -1 .. length.
  void SetPosition(int position) noexcept;
  // The position as an offset: the length when the end was passed.
  int GetOffset() const noexcept { return m_position < 0 ? m_length : m_position; }
  const char* GetText() const noexcept { return m_text; }
  int GetLength() const noexcept { return m_length; }
  // The character at an offset, 0 outside the text.
  int CharAt(int offset) const noexcept;

  // -- Reading options --

  bool GetSkipSemicolons() const noexcept { return m_skipSemicolons; }
  void SetSkipSemicolons(bool skip) noexcept { m_skipSemicolons = skip; }
  bool GetDollarStartsNames() const noexcept { return m_dollarStartsNames; }
  void SetDollarStartsNames(bool allowed) noexcept { m_dollarStartsNames = allowed; }
  bool GetInIsKeyword() const noexcept { return m_inIsKeyword; }
  void SetInIsKeyword(bool keyword) noexcept { m_inIsKeyword = keyword; }

  // -- The scripts of the parse (filled by the include scan) --

  const CLunexString& GetCurrentName() const noexcept { return m_currentName; }
  // Script paths still to be parsed, in parse order.
  const std::deque<CLunexString>& GetNames() const noexcept { return m_names; }
  void AppendName(const CLunexString& path) { m_names.push_back(path); }
  // Path -> normalised text of every script of the parse.
  const std::map<CLunexString, CLunexString>& GetTexts() const noexcept { return m_texts; }
  bool HasText(const CLunexString& path) const { return m_texts.count(path) != 0; }
  // Stores (replaces) the text of a path.
  void AddText(const CLunexString& path, const CLunexString& text) { m_texts[path] = text; }
  int GetIncludeDepth() const noexcept { return m_includeDepth; }
  void SetIncludeDepth(int depth) noexcept { m_includeDepth = depth; }

private:
  int m_includeDepth = 0;
  std::deque<CLunexString> m_names;
  CLunexString m_currentName;
  std::map<CLunexString, CLunexString> m_texts;
  CLunexString m_buffer;  // the text being read when the source owns it
  const char* m_text = nullptr;
  int m_length = 0;
  int m_position = 0;
  bool m_skipSemicolons = true;
  bool m_dollarStartsNames = true;
  bool m_inIsKeyword = false;
};

// ---- The token reader ------------------------------------------------------------------------

// Reads the next token of the source into token (the parser's Advance and PeekToken). At the end
// of the text the kind is kTokEnd; unless peek is set the source's text is then released and its
// position set to 0. With peek the source is not put back: the caller saves and restores the
// position around the call. Never fails; see rule 4.
void ReadToken(CScriptSource& source, Token& token, bool peek);

// Appends the text as a double-quoted string literal that ReadToken reads back to the same
// bytes: '"' and '\\' escaped, form feed, line feed, carriage return and tab by their letters,
// every other byte below 0x20 as \u00XX, all else (UTF-8 included) as it is. The one exception
// is a NUL byte, which no literal can hold (the source ends at it, and \u0000 reads as nothing).
void AppendStringLiteral(CLunexString& out, const CLunexString& text);

// One token as a line of a dump, without line end: "identifier a.b[3].c", "number 1500",
// "number 0.5", "string \"a\\nb\"" (the text as AppendStringLiteral writes it),
// "keyword while", "op <<=", "char (", "error", "end".
CLunexString DescribeToken(const Token& token);
// Reads every token up to the end of the text (as Advance does) and returns one DescribeToken
// line per token, each ending in "\n", the end token last.
CLunexString DumpTokens(CScriptSource& source);

}  // namespace QNB
