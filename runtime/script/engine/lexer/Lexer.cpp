// Lexer.cpp - the Orbisk token reader and its source.
//
// Keywords are found by one hash of the identifier's text and a binary search in a table
// sorted by hash at compile time; the text is compared only on a hash match, so a name that
// happens to share a keyword's hash stays an identifier.
#include "script/engine/lexer/Lexer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "catalogue/store/QNStringtable.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/text/AsciiText.h"
#include "script/engine/values/OBValText.h"

namespace QNB {

namespace {

// ---- Keyword table --------------------------------------------------------------------------

enum class LexKeywordScope : uint8_t {
  kAlways,   // a keyword in every mode
  kNotFull,  // only outside full-ecma mode
  kInFlag,   // only while the source has "in" as a keyword
};

// The word views a string literal, so its data ends in a zero byte and TokenSpelling can hand it
// out as a plain C string.
struct LexKeyword {
  int32_t hash;
  std::string_view word;
  TokenKind kind;
  LexKeywordScope scope;
};

constexpr LexKeyword MakeLexKeyword(std::string_view word, TokenKind kind,
                                    LexKeywordScope scope = LexKeywordScope::kAlways) {
  // The table and LexFindKeyword must hash with the same function. A different hash on either side
  // would make lookups miss and turn keywords into identifiers.
  return LexKeyword{QNStringtable::HashName(word), word, kind, scope};
}

// The order matters where two words share a kind: TokenSpelling walks this table from the top, so
// "alert" has to stay before "print" to be the reported spelling. Matching is case-sensitive.
constexpr std::array kLexKeywordsUnsorted = {
    MakeLexKeyword("alert", kTokAlert),
    MakeLexKeyword("print", kTokAlert),
    MakeLexKeyword("break", kTokBreak),
    MakeLexKeyword("breakpoint", kTokBreakpoint),
    MakeLexKeyword("case", kTokCase),
    MakeLexKeyword("catch", kTokCatch),
    MakeLexKeyword("const", kTokConst),
    MakeLexKeyword("continue", kTokContinue),
    MakeLexKeyword("debug", kTokDebug),
    MakeLexKeyword("default", kTokDefault),
    MakeLexKeyword("delete", kTokDelete),
    MakeLexKeyword("do", kTokDo),
    MakeLexKeyword("orbiskversion", kTokVersion),
    MakeLexKeyword("echo", kTokEcho),
    MakeLexKeyword("echoBuffer", kTokEchoBuffer),
    MakeLexKeyword("else", kTokElse),
    MakeLexKeyword("false", kTokFalse),
    MakeLexKeyword("finally", kTokFinally),
    MakeLexKeyword("for", kTokFor),
    MakeLexKeyword("function", kTokFunction),
    MakeLexKeyword("functionexec", kTokFunctionExec),
    MakeLexKeyword("if", kTokIf),
    MakeLexKeyword("Infinity", kTokInfinity),
    MakeLexKeyword("instanceof", kTokInstanceOf),
    MakeLexKeyword("let", kTokLet),
    MakeLexKeyword("main", kTokMain),
    MakeLexKeyword("NaN", kTokNaN),
    MakeLexKeyword("new", kTokNew),
    MakeLexKeyword("null", kTokNull),
    MakeLexKeyword("return", kTokReturn),
    MakeLexKeyword("scriptexec", kTokScriptExec),
    MakeLexKeyword("startProfiling", kTokStartProfiling),
    MakeLexKeyword("stopProfiling", kTokStopProfiling),
    MakeLexKeyword("switch", kTokSwitch),
    MakeLexKeyword("throw", kTokThrow),
    MakeLexKeyword("true", kTokTrue),
    MakeLexKeyword("try", kTokTry),
    MakeLexKeyword("typeof", kTokTypeOf),
    MakeLexKeyword("undefined", kTokUndefined),
    MakeLexKeyword("var", kTokVar),
    MakeLexKeyword("while", kTokWhile),
    MakeLexKeyword("in", kTokIn, LexKeywordScope::kInFlag),
    MakeLexKeyword("and", kTokLogicalAnd, LexKeywordScope::kNotFull),
    MakeLexKeyword("or", kTokLogicalOr, LexKeywordScope::kNotFull),
    MakeLexKeyword("not", kTokNot, LexKeywordScope::kNotFull),
    MakeLexKeyword("begin", kTokBlockOpen, LexKeywordScope::kNotFull),
    MakeLexKeyword("end", kTokBlockClose, LexKeywordScope::kNotFull),
    MakeLexKeyword("to", kTokTo, LexKeywordScope::kNotFull),
    MakeLexKeyword("step", kTokStep, LexKeywordScope::kNotFull),
};

// Sorts a copy, because TokenSpelling still needs the declaration order. Entries with equal hashes
// may end up in either order, which does no harm since the lookup visits all of them.
constexpr auto SortLexKeywords() {
  auto table = kLexKeywordsUnsorted;
  std::sort(table.begin(), table.end(),
            [](const LexKeyword& a, const LexKeyword& b) { return a.hash < b.hash; });
  return table;
}

constexpr auto kLexKeywords = SortLexKeywords();

// The keyword the identifier text is in the current mode and source, or kTokIdentifier.
TokenKind LexFindKeyword(std::string_view text, const CScriptSource& source) {
  const int32_t hash = QNStringtable::HashName(text);
  auto it = std::lower_bound(kLexKeywords.begin(), kLexKeywords.end(), hash,
                             [](const LexKeyword& entry, int32_t value) { return entry.hash < value; });
  // lower_bound gives the first entry with this hash. The loop goes on through its equals, so two
  // keywords with one hash would both be found by their text.
  for (; it != kLexKeywords.end() && it->hash == hash; ++it) {
    if (it->word != text) continue;
    switch (it->scope) {
      case LexKeywordScope::kAlways:
        return it->kind;
      // In full-ecma mode these words are ordinary names: "end" gives kTokBlockClose outside it
      // and kTokIdentifier inside it.
      case LexKeywordScope::kNotFull:
        return (GetLanguageMode() & kModeFull) == 0 ? it->kind : kTokIdentifier;
      case LexKeywordScope::kInFlag:
        return source.GetInIsKeyword() ? it->kind : kTokIdentifier;
    }
  }
  return kTokIdentifier;
}

// ---- Operator spellings ---------------------------------------------------------------------

struct LexSpelling {
  TokenKind kind;
  const char* text;
};

// Words such as "and" have kinds outside the keyword range, so TokenSpelling names them from here:
// kTokLogicalAnd is reported as "&&". The bracket forms "[<<]" and "[>>>]" are left out because
// their kinds already have a spelling.
constexpr LexSpelling kLexOperatorSpellings[] = {
    {kTokNotEqual, "!="},
    {kTokStrictNotEqual, "!=="},
    {kTokModAssign, "%="},
    {kTokLogicalAnd, "&&"},
    {kTokAndAssign, "&="},
    {kTokSessionObject, "**"},
    {kTokSessionData, "*."},
    {kTokMulAssign, "*="},
    {kTokIncrement, "++"},
    {kTokAddAssign, "+="},
    {kTokDecrement, "--"},
    {kTokSubAssign, "-="},
    {kTokDivAssign, "/="},
    {kTokLessEqual, "<="},
    {kTokShiftLeft, "<<"},
    {kTokShiftLeftAssign, "<<="},
    {kTokEqual, "=="},
    {kTokStrictEqual, "==="},
    {kTokGreaterEqual, ">="},
    {kTokShiftRight, ">>"},
    {kTokShiftRightAssign, ">>="},
    {kTokShiftRightUnsigned, ">>>"},
    {kTokShiftRightUnsignedAssign, ">>>="},
    {kTokXorAssign, "^="},
    {kTokLogicalOr, "||"},
    {kTokOrAssign, "|="},
    {kTokStoreIndex, "~["},
    {kTokBitNot, "[~]"},
};

// The bracket operators: spellings of the bitwise operators that store paths cannot contain.
struct LexBracketOperator {
  std::string_view text;
  TokenKind kind;
};

// Each spelling includes its closing ']', so none is the start of another and the order is free:
// "[>>]" and "[>>>]" already differ at their fourth character.
constexpr LexBracketOperator kLexBracketOperators[] = {
    {"[&]", kTokBitAnd},      {"[<<]", kTokShiftLeft}, {"[>>>]", kTokShiftRightUnsigned},
    {"[>>]", kTokShiftRight}, {"[^]", kTokBitXor},     {"[|]", kTokBitOr},
    {"[~]", kTokBitNot},
};

// The bracket operator that starts at the offset, or nullptr.
const LexBracketOperator* LexBracketOperatorAt(const CScriptSource& source, int offset) {
  // The size check against what is left keeps memcmp inside the text, which need not be terminated
  // at its length. Both callers pass the offset of a '[' they have just read.
  const int available = source.GetLength() - offset;
  for (const LexBracketOperator& op : kLexBracketOperators) {
    const int size = static_cast<int>(op.text.size());
    if (size <= available && std::memcmp(source.GetText() + offset, op.text.data(), op.text.size()) == 0) {
      return &op;
    }
  }
  return nullptr;
}

bool LexIsSpace(int ch) { return ch != 0 && IsAsciiSpace(static_cast<char>(ch)); }
// The C classification functions are defined only for unsigned char values and EOF. The callers
// pass what ReadChar, PeekChar or CharAt return, which is 0 to 255; a plain negative char must not
// be passed.
bool LexIsAlpha(int ch) { return ch != 0 && std::isalpha(ch) != 0; }
bool LexIsDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool LexIsAlnum(int ch) { return ch != 0 && std::isalnum(ch) != 0; }

// Reads the next character when it is the expected one.
bool LexTake(CScriptSource& source, int expected) {
  // Peeking restores the position even at the end of the text, so a failed take leaves the source
  // where it was and the caller can try another character.
  if (source.PeekChar(false) != expected) return false;
  source.ReadChar();
  return true;
}

bool LexStartsWithLiteral(const CLunexString& text) {
  return text.compare(0, 4, "true") == 0 || text.compare(0, 5, "false") == 0;
}

// Rule 2: the rest of an identifier or store path after its first character.
void LexReadIdentifier(CScriptSource& source, Token& token, int first) {
  token.text += static_cast<char>(first);
  for (;;) {
    // A read at the end leaves the position at -1. Unget would do nothing there, so the loop
    // simply stops with the text gathered so far.
    const int ch = source.ReadChar();
    if (ch == 0) break;
    if (LexIsAlnum(ch) || ch == '_') {
      token.text += static_cast<char>(ch);
      continue;
    }
    if (ch == '.') {
      // The test looks at the start of the whole text, not at the part after the last '.'.
      // "true.length" stops here with the '.' put back for the next token, while "a.true.b" goes
      // on as one path.
      if (LexStartsWithLiteral(token.text)) {
        source.Unget();
        break;
      }
      token.text += '.';
      continue;
    }
    // The '-' is already consumed, so only the '>' is peeked. In "a-b" or "a--" the test fails and
    // the '-' is put back below, to be read as an operator.
    if (ch == '-' && source.PeekChar(false) == '>') {
      source.ReadChar();
      token.text += "->";
      continue;
    }
    // A single ':' ends the name, so that the ':' in "x ? a:b" stays a token of its own.
    if (ch == ':' && source.PeekChar(false) == ':') {
      source.ReadChar();
      token.text += "::";
      continue;
    }
    if (ch == '[') {
      // The '[' has been read, so the operator would start one character back. For "a[<<]b" the
      // position is 2 and the check is made at offset 1.
      if (LexBracketOperatorAt(source, source.GetPosition() - 1) != nullptr) {
        source.Unget();
        break;
      }
      // A bracket group up to its matching ']' (to the end of the text when it has none).
      token.text += '[';
      // Nested groups are counted: in "a[b[1]]" the depth goes 1, 2, 1, 0 and the last ']' ends
      // the group. The characters are kept as written, white space included.
      int depth = 1;
      while (depth > 0) {
        const int inner = source.ReadChar();
        if (inner == 0) break;
        if (inner == '[') ++depth;
        if (inner == ']') --depth;
        token.text += static_cast<char>(inner);
      }
      continue;
    }
    source.Unget();
    break;
  }
  token.kind = kTokIdentifier;
  // Longer texts are neither interned nor looked up, so a keyword longer than this limit would
  // never be recognised. The whole path is what gets looked up: "new.x" is an identifier although
  // it begins with a keyword.
  if (token.text.GetLength() <= kMaxKeyedIdentifierLength) {
    token.key = InternKey(token.text.c_str(), token.text.GetLength());
    token.kind = LexFindKeyword(token.text, source);
  }
}

void LexReadNumber(CScriptSource& source, Token& token) {
  // The number starts one character back. Copy the characters a number may use into a
  // terminated buffer (the source text need not be terminated at its length).
  const int start = source.GetPosition() - 1;
  std::string window;
  // The window may take in more than the number, such as the letters in "12abc". ReadNumberLiteral
  // reports how much it used, and only that much is consumed from the source.
  for (int i = start; i < source.GetLength() && static_cast<int>(window.size()) < kMaxNumberLiteralText;
       ++i) {
    const int ch = source.CharAt(i);
    // A sign belongs to the number only right after an exponent letter: "1e+5" is gathered whole,
    // while "1+2" stops at "1". The window never holds a zero byte, which strchr would match as
    // its terminator.
    const bool sign =
        (ch == '+' || ch == '-') && !window.empty() && std::strchr("eEdD", window.back()) != nullptr;
    if (!(LexIsAlnum(ch) || ch == '.' || sign)) break;
    window += static_cast<char>(ch);
  }
  int consumed = 0;
  ReadNumberLiteral(window.c_str(), token.value, consumed);
  // The position is left just after the first character, so the next read still moves forward
  // after the error token.
  if (consumed <= 0) {
    token.value.SetInt(0);
    token.kind = kTokError;
    return;
  }
  token.kind = kTokNumber;
  // Moves relative to the start, not the current position, because the first character was
  // consumed before this function was called.
  source.SetPosition(start + consumed);
}

void LexLogUnknownEscape(int ch) {
  QNLogTrace::GetInstance().GetStream()
      << "[ORBISK: "
      << "Unrecognized escape char \\" << static_cast<char>(ch) << " in stringconstant, skipping!]\n";
}

// \u and four letters or digits: the hexadecimal start of them as one UTF-16 unit.
void LexReadUnicodeEscape(CScriptSource& source, CLunexString& text) {
  // The digits are collected before any is judged, so four characters are consumed even when only
  // the first ones are hexadecimal. If the text ends among them, the position is -1 and
  // LexReadString then reports the open string.
  char digits[4];
  for (int i = 0; i < 4; ++i) {
    const int ch = source.ReadChar();
    if (!LexIsAlnum(ch)) return;  // nothing appended, the character dropped
    digits[i] = static_cast<char>(ch);
  }
  unsigned unit = 0;
  int used = 0;
  while (used < 4 && std::isxdigit(static_cast<unsigned char>(digits[used])) != 0) {
    const char d = digits[used];
    unit = unit * 16 + static_cast<unsigned>(LexIsDigit(d) ? d - '0' : (ToLowerAscii(d) - 'a' + 10));
    ++used;
  }
  if (used == 0) {
    text.append(digits, 4);
    return;
  }
  AppendUtf16Unit(text, static_cast<uint16_t>(unit));
}

// A string after its opening quote. False when the text ends before the closing quote.
bool LexReadString(CScriptSource& source, Token& token, int quote) {
  for (;;) {
    const int ch = source.ReadChar();
    if (ch == 0) return false;
    if (ch == quote) return true;
    if (ch != '\\') {
      token.text += static_cast<char>(ch);
      continue;
    }
    const int escaped = source.ReadChar();
    switch (escaped) {
      case 0:
        return false;
      case '"':
      case '\'':
      case '\\':
        token.text += static_cast<char>(escaped);
        break;
      case 'f':
        token.text += '\f';
        break;
      case 'n':
        token.text += '\n';
        break;
      case 'r':
        token.text += '\r';
        break;
      case 't':
        token.text += '\t';
        break;
      case 'u':
        LexReadUnicodeEscape(source, token.text);
        break;
      // Both the backslash and the character are dropped: "a\qb" becomes "ab".
      default:
        LexLogUnknownEscape(escaped);
        break;
    }
  }
}

// The operator table: the longest operator starting with ch.
TokenKind LexReadOperator(CScriptSource& source, int ch) {
  switch (ch) {
    case '!':
      if (LexTake(source, '=')) return LexTake(source, '=') ? kTokStrictNotEqual : kTokNotEqual;
      return kTokNot;
    case '%':
      return LexTake(source, '=') ? kTokModAssign : kTokMod;
    case '&':
      if (LexTake(source, '&')) return kTokLogicalAnd;
      return LexTake(source, '=') ? kTokAndAssign : kTokBitAnd;
    case '*':
      if (LexTake(source, '*')) return kTokSessionObject;
      // This comes before a number can be seen, so "2*.5" reads as 2, "*." and 5, whereas "2* .5"
      // reads as 2, '*' and 0.5.
      if (LexTake(source, '.')) return kTokSessionData;
      return LexTake(source, '=') ? kTokMulAssign : kTokMul;
    case '+':
      if (LexTake(source, '+')) return kTokIncrement;
      return LexTake(source, '=') ? kTokAddAssign : kTokPlus;
    case '-':
      if (LexTake(source, '-')) return kTokDecrement;
      if (LexTake(source, '=')) return kTokSubAssign;
      // Reached when "->" does not directly follow a name, as in "f()->x"; after a name
      // LexReadIdentifier takes it into the path.
      return LexTake(source, '>') ? kTokMember : kTokMinus;
    case '/':
      return LexTake(source, '=') ? kTokDivAssign : kTokDiv;
    case '<':
      if (LexTake(source, '=')) return kTokLessEqual;
      if (LexTake(source, '<')) return LexTake(source, '=') ? kTokShiftLeftAssign : kTokShiftLeft;
      return kTokLess;
    case '=':
      if (LexTake(source, '=')) return LexTake(source, '=') ? kTokStrictEqual : kTokEqual;
      return kTokAssign;
    case '>':
      if (LexTake(source, '=')) return kTokGreaterEqual;
      // For ">>>=" the second '>' is taken here, the '=' test fails, the third '>' is taken and
      // then the '='. Each step needs the ones before it, so the tests cannot be reordered freely.
      if (LexTake(source, '>')) {
        if (LexTake(source, '=')) return kTokShiftRightAssign;
        if (LexTake(source, '>'))
          return LexTake(source, '=') ? kTokShiftRightUnsignedAssign : kTokShiftRightUnsigned;
        return kTokShiftRight;
      }
      return kTokGreater;
    case '[': {
      if (const LexBracketOperator* op = LexBracketOperatorAt(source, source.GetPosition() - 1)) {
        // Steps from the '[' over the whole spelling: for "[<<]" at offset 4 the position is 5,
        // and 5 - 1 + 4 gives 8.
        source.SetPosition(source.GetPosition() - 1 + static_cast<int>(op->text.size()));
        return op->kind;
      }
      return kTokBracket;
    }
    case '^':
      return LexTake(source, '=') ? kTokXorAssign : kTokBitXor;
    case '|':
      if (LexTake(source, '|')) return kTokLogicalOr;
      return LexTake(source, '=') ? kTokOrAssign : kTokBitOr;
    case '~':
      return LexTake(source, '[') ? kTokStoreIndex : kTokStoConcat;
    // Here ch is 1 to 255, so the cast cannot collide with kTokError (256) or the kinds after it.
    default:
      // '.', ';', '{', '}' and every other character stand for themselves.
      return static_cast<TokenKind>(ch);
  }
}
}  // namespace

// ---- Kinds and tokens -----------------------------------------------------------------------

const char* TokenSpelling(TokenKind kind) noexcept {
  // The range check keeps word forms from naming operators and braces: without it kTokLogicalAnd
  // would come back as "and" and '{' as "begin".
  if (IsKeywordToken(kind)) {
    for (const LexKeyword& entry : kLexKeywordsUnsorted) {
      if (entry.kind == kind) return entry.word.data();
    }
  }
  for (const LexSpelling& entry : kLexOperatorSpellings) {
    if (entry.kind == kind) return entry.text;
  }
  return nullptr;
}

const char* TokenClassName(TokenKind kind) noexcept {
  switch (kind) {
    case kTokEnd:
      return "end";
    case kTokError:
      return "error";
    case kTokIdentifier:
      return "identifier";
    case kTokNumber:
      return "number";
    case kTokString:
      return "string";
    default:
      break;
  }
  if (IsKeywordToken(kind)) return "keyword";
  // Depends on the order of the enum: the operators of several characters have to stay between
  // kTokStep and kTokKindCount. One-character operators are below 256 and therefore fall through
  // to "char".
  if (kind > kTokStep && kind < kTokKindCount) return "op";
  return "char";
}

// One Token is reused for many reads, so every field has to be restored here; a field left out
// would carry over from the token before.
void Token::Reset() {
  value.SetInt(0);
  text.clear();
  key = -1;
  kind = kTokEnd;
  end = 0;
}

void AppendStringLiteral(CLunexString& out, const CLunexString& text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  out += '"';
  // A single quote needs no escape because the literal is always written in double quotes.
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        // Where char is signed, the bytes of UTF-8 sequences are negative and would fail the
        // comparison below, so the test is made on the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20) {
          out += c;
          break;
        }
        // The lexer knows no escape for these but \u, which reads one UTF-16 unit: below 0x80
        // that is the byte itself.
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
      }
    }
  }
  out += '"';
}

CLunexString DescribeToken(const Token& token) {
  CLunexString out = TokenClassName(token.kind);
  switch (token.kind) {
    case kTokEnd:
    case kTokError:
      return out;
    case kTokIdentifier:
      out += ' ';
      out += token.text;
      return out;
    case kTokNumber:
      out += ' ';
      out += token.value.GetString();
      return out;
    case kTokString:
      out += ' ';
      AppendStringLiteral(out, token.text);
      return out;
    default:
      break;
  }
  out += ' ';
  // Kinds without a spelling are the character tokens by now, so the cast below gives back the
  // character. Aliases show their first spelling: "print" is dumped as "keyword alert" and "begin"
  // as "char {".
  if (const char* spelling = TokenSpelling(token.kind)) {
    out += spelling;
  } else {
    out += static_cast<char>(token.kind);
  }
  return out;
}

CLunexString DumpTokens(CScriptSource& source) {
  CLunexString out;
  Token token;
  // The test comes after the append, so the end token gets its line as well. Reading without peek
  // means the source's text is released once the dump is done, and the source cannot be dumped
  // twice without setting it again.
  do {
    ReadToken(source, token, false);
    out += DescribeToken(token);
    out += '\n';
  } while (token.kind != kTokEnd);
  return out;
}

// ---- The token reader -----------------------------------------------------------------------

void ReadToken(CScriptSource& source, Token& token, bool peek) {
  // The early returns below depend on this: a token left as reset already is the end token, with
  // end 0.
  token.Reset();
  source.SkipWhiteSpaceAndComments();
  // Has to come after the skipping and before the first read; otherwise the '/' and '*' would be
  // read as operators.
  if (source.AtUnclosedComment()) {
    // The token ends after the "/*", so that a report points at it; the rest of the text is
    // passed over.
    token.kind = kTokError;
    token.text = "/*";
    token.end = source.GetOffset() + 2;
    source.SetPosition(source.GetLength());
    return;
  }
  const int ch = source.ReadChar();
  if (ch == 0) {
    // A peeking caller restores its position afterwards, which is only useful while the text is
    // still there.
    if (!peek) source.ReleaseText();
    return;
  }
  // The order of the tests decides the token. A '$' that may not start a name falls through to
  // LexReadOperator and becomes a character token, as does a '.' without a digit after it.
  if (LexIsAlpha(ch) || ch == '_' || (ch == '$' && source.GetDollarStartsNames())) {
    LexReadIdentifier(source, token, ch);
  } else if (LexIsDigit(ch) || (ch == '.' && LexIsDigit(source.PeekChar(false)))) {
    LexReadNumber(source, token);
  } else if (ch == '"' || ch == '\'') {
    // A string without its closing quote counts as the end of the text, not as an error token. The
    // second reset discards the partial contents, so the result is the same as for a plain end.
    if (!LexReadString(source, token, ch)) {
      token.Reset();
      if (!peek) source.ReleaseText();
      return;
    }
    token.kind = kTokString;
  } else {
    token.kind = LexReadOperator(source, ch);
  }
  // GetOffset turns -1 into the length. When "ab" is the whole text, reading it passes the end and
  // the token still ends at 2.
  token.end = source.GetOffset();
}

// ---- The source -----------------------------------------------------------------------------

CScriptSource::CScriptSource(const CLunexString& path)
    : m_currentName(path.empty() ? CLunexString(kTempScriptName) : path) {}

CScriptSource::CScriptSource(const char* text, int length)
    : m_currentName(kTempScriptName),
      m_text(text),
      m_length(text == nullptr || length < 0 ? 0 : length),
      m_skipSemicolons(false) {}

CScriptSource::~CScriptSource() = default;

int CScriptSource::ReadChar() {
  if (m_position < 0) return 0;
  // The length is tested first, so a null or unterminated text is never read beyond its bounds.
  // Once -1 is set, further reads keep returning 0 until the position or the text is set again.
  if (m_position >= m_length || m_text[m_position] == '\0') {
    m_position = -1;
    return 0;
  }
  return static_cast<unsigned char>(m_text[m_position++]);
}

void CScriptSource::Unget() {
  // The test covers both the start and -1, so a caller may call Unget after a read that hit the
  // end without getting the last character twice.
  if (m_position > 0) --m_position;
}

int CScriptSource::PeekChar(bool skip) {
  const int saved = m_position;
  if (skip) SkipWhiteSpaceAndComments();
  const int ch = ReadChar();
  // Undoes the skipping as well as the read, including the -1 that a read at the end sets.
  m_position = saved;
  return ch;
}

void CScriptSource::SkipWhiteSpaceAndComments() {
  if (m_position < 0) return;
  int pos = m_position;
  for (;;) {
    while (pos < m_length) {
      const int ch = static_cast<unsigned char>(m_text[pos]);
      // White space and comments can alternate, so the outer loop comes back here after each
      // comment until neither is found. The line break that ends a line comment is also passed
      // here.
      if (!(LexIsSpace(ch) || (ch == ';' && m_skipSemicolons))) break;
      ++pos;
    }
    if (pos >= m_length) break;
    const char ch = m_text[pos];
    const char next = pos + 1 < m_length ? m_text[pos + 1] : '\0';
    if (ch == '#' || (ch == '/' && next == '/')) {
      while (pos < m_length && m_text[pos] != '\n') ++pos;
      continue;
    }
    if (ch == '/' && next == '*') {
      int end = pos + 2;
      while (end < m_length && !(m_text[end] == '*' && end + 1 < m_length && m_text[end + 1] == '/')) ++end;
      if (end >= m_length) break;  // never closed: left for the token reader to report
      pos = end + 2;
      continue;
    }
    break;
  }
  m_position = pos;
}

bool CScriptSource::AtUnclosedComment() const noexcept {
  // The skipping passes every closed comment, so a "/*" it stopped at is an open one.
  return m_position >= 0 && CharAt(m_position) == '/' && CharAt(m_position + 1) == '*';
}

bool CScriptSource::SameLine(int from, int to) const {
  // A position of -1 is clamped to the start, not the end, so pass GetOffset for a source that may
  // have passed its end. An empty or reversed range counts as one line.
  from = std::clamp(from, 0, m_length);
  to = std::clamp(to, 0, m_length);
  for (int i = from; i < to; ++i) {
    const int ch = static_cast<unsigned char>(m_text[i]);
    if (ch == '\n' || !LexIsSpace(ch)) return false;
  }
  return true;
}

void CScriptSource::SetText(const CLunexString& text) {
  m_buffer = text;
  // The pointer refers into m_buffer, so the two have to change together; altering the buffer
  // alone would leave it dangling.
  m_text = m_buffer.c_str();
  m_length = static_cast<int>(std::min<size_t>(m_buffer.size(), INT32_MAX));
  m_position = 0;
}

void CScriptSource::ReleaseText() {
  // Swapping with an empty string gives the memory back, which clear() need not do. The texts held
  // in m_texts are untouched.
  CLunexString().swap(m_buffer);
  m_text = nullptr;
  m_length = 0;
  m_position = 0;
}

void CScriptSource::SelectCurrentName() {
  if (m_names.empty()) return;
  m_currentName = m_names.front();
  auto it = m_texts.find(m_currentName);
  // SetText copies, so the entry in m_texts remains and releasing the text being read does not
  // lose it.
  SetText(it != m_texts.end() ? it->second : CLunexString());
}

bool CScriptSource::PopName() {
  if (m_names.empty()) return false;
  m_names.pop_front();
  // When the last name is dropped, the current name and the text being read stay as they were;
  // only the list is empty.
  if (m_names.empty()) return false;
  SelectCurrentName();
  return true;
}

// -1 is allowed so that a position saved after the end was passed can be restored exactly.
void CScriptSource::SetPosition(int position) noexcept { m_position = std::clamp(position, -1, m_length); }

int CScriptSource::CharAt(int offset) const noexcept {
  if (offset < 0 || offset >= m_length) return 0;
  return static_cast<unsigned char>(m_text[offset]);
}

}  // namespace QNB
