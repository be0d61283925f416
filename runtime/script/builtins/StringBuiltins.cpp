// StringBuiltins.cpp - the string built-ins and their registration table.
//
// Texts are bytes; lengths and positions count bytes and are 1-based unless a row says
// otherwise, -1 meaning not found. The C library functions used here (case, white space,
// printf) follow the script locale installed for the run (ScriptLocale.h).
//
// sprintf and formatstring take their formats from scripts and through them from stored and
// submitted texts, so each piece handed to printf is checked first (IsSafeFormat): exactly one
// conversion of the kind its letter selects and nothing printf would read beyond that value or
// write through. A piece that fails is appended as plain text and logged.
#include "script/builtins/StringBuiltins.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/QNMemBuffer.h"
#include "foundation/text/RegexKit.h"
#include "foundation/web/TextEncodings.h"
#include "platform/text/AsciiText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/builtins/ScriptLocale.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// Leaves a text as the value of the call node, which is where the built-ins here put their answers
// for the script.
void SetText(TreeNode& call, const CLunexString& text) { call.SetValue(OBVal(text)); }

// The undefined value of the running mode (the integer 0 in the native mode).
void SetUndefinedResult(TreeNode& call) {
  OBVal undefined;
  undefined.SetUndefined();
  call.SetValue(undefined);
}

// A number view cut toward 0, held within the range of positions (NaN counts as 0).
long long StringTruncate(double value) {
  // NaN is the one value that differs from itself. It has to go before the cast below, because
  // converting NaN to an integer is undefined in C++.
  if (!(value == value)) return 0;
  // Below 2 to the power of 53, so the bound is an exact double and fits long long with room to
  // spare. Infinities are held at it too, which keeps the cast defined.
  constexpr double kBound = 9.0e15;
  return static_cast<long long>(std::trunc(value < -kBound ? -kBound : value > kBound ? kBound : value));
}

// ---- Lengths and substrings ----

void StringStrlen(QNBExecContext& context, TreeNode& call) {
  // Takes the value itself rather than its text view, so that an argument that is no text can be
  // answered with undefined instead of a length.
  const OBVal value = EvalArg(context, call, 1);
  if (!value.IsString()) return SetUndefinedResult(call);
  call.SetValue(OBVal(static_cast<int>(value.GetString().size())));
}

// Counts characters where strlen counts bytes: a text of one two-byte letter gives 1 here and 2
// there. Anything but a text gives undefined, as in strlen.
void StringStrlenUtf8(QNBExecContext& context, TreeNode& call) {
  const OBVal value = EvalArg(context, call, 1);
  if (!value.IsString()) return SetUndefinedResult(call);
  call.SetValue(OBVal(Utf8CharCount(value.GetString())));
}

// left and right: the count (argument 2, cut toward 0) is taken first; compared without sign,
// so a negative count gives the whole text.
void StringLeft(QNBExecContext& context, TreeNode& call) {
  // The cast turns a negative count into a huge unsigned one: -1 exceeds every text length and so
  // selects the whole text. A fraction is dropped first, so 2.9 on "abc" gives "ab".
  const auto count = static_cast<size_t>(StringTruncate(ArgNumber(context, call, 2)));
  const CLunexString text = ArgText(context, call, 1);
  SetText(call, count >= text.size() ? text : CLunexString(text.substr(0, count)));
}

void StringRight(QNBExecContext& context, TreeNode& call) {
  const auto count = static_cast<size_t>(StringTruncate(ArgNumber(context, call, 2)));
  const CLunexString text = ArgText(context, call, 1);
  // The comparison must come before the subtraction, which would wrap around for a count above the
  // length. With "hello" and 2 the copy starts at offset 3 and gives "lo".
  SetText(call, count >= text.size() ? text : CLunexString(text.substr(text.size() - count)));
}

// Takes a 1-based start and a count of bytes: "abcdef", 2, 3 gives "bcd". A negative count runs to
// the end of the text, and so does one that reaches past it.
void StringMid(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const int from = ArgInt(context, call, 2);
  const int count = ArgInt(context, call, 3);
  // Keeps the offset inside the text, since substr throws for a start beyond the end. An empty
  // text always leaves here, because no start from 1 up can lie within it.
  if (from < 1 || static_cast<size_t>(from) > text.size()) return SetText(call, CLunexString());
  SetText(call, text.substr(static_cast<size_t>(from - 1),
                            count < 0 ? CLunexString::npos : static_cast<size_t>(count)));
}

// Unlike mid, the third argument is the position of the last byte, included in the result:
// "abcdef", 2, 4 gives start 1 and length 3, hence "bcd".
void StringSubstr(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const int from = ArgInt(context, call, 2);
  const int to = ArgInt(context, call, 3);
  // Widened before subtracting, so that the smallest int does not overflow.
  const long long start = static_cast<long long>(from) - 1;
  // Equal positions pass and give one byte: from 3, to 3 makes start 2, which is below 3. From 4,
  // to 3 is refused. A start exactly at the end of the text also passes and gives the empty text,
  // and an end past the text is cut by substr.
  if (start < 0 || start >= to || static_cast<size_t>(start) > text.size()) {
    std::cerr
        << "RUN ERROR: substring from, to arguments run out of string boundaries or from pos is not less "
           "than to.\n";
    return SetText(call, CLunexString());
  }
  SetText(call, text.substr(static_cast<size_t>(start), static_cast<size_t>(to - start)));
}

// A start beyond the end is the string class's range error, which ends the script.
void StringErase(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  const int from = ArgInt(context, call, 2);
  const int count = ArgInt(context, call, 3);
  // A from of 0 or less wraps to a huge offset and meets the same range error. One position past
  // the last byte is still allowed and removes nothing. "abcdef", 2, 3 loses "bcd" and gives
  // "aef".
  text.erase(static_cast<size_t>(static_cast<long long>(from) - 1),
             count < 0 ? CLunexString::npos : static_cast<size_t>(count));
  SetText(call, text);
}

// Arguments 2 and 3 name the variables; they are not evaluated.
void StringSplit(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString separator = ArgText(context, call, 4);
  // An empty separator counts as not found; find would otherwise report it at offset 0 and split
  // off an empty left part.
  const size_t found = separator.empty() ? CLunexString::npos : text.find(separator);
  // Only the first separator splits: "a=b=c" at "=" gives "a" and "b=c". Without a separator the
  // left part is the whole text and the right part is empty.
  const CLunexString left = found == CLunexString::npos ? text : CLunexString(text.substr(0, found));
  const CLunexString right =
      found == CLunexString::npos ? CLunexString() : CLunexString(text.substr(found + separator.size()));
  OBVal* scope = context.GetScope();
  TreeNode* leftName = call.GetChild(2);
  TreeNode* rightName = call.GetChild(3);
  // The variables are set only when there is a scope and both name nodes exist. The answer below
  // is given either way.
  if (scope != nullptr && leftName != nullptr && rightName != nullptr) {
    OBVal leftValue(left);
    OBVal rightValue(right);
    (void)scope->SetMember(leftName->GetKey(), &leftValue, 0, &context);
    (void)scope->SetMember(rightName->GetKey(), &rightValue, 0, &context);
  }
  // 1 means that something follows the separator. "a=" at "=" sets the variables to "a" and the
  // empty text but answers 0, just as a text without the separator does, so 0 alone does not tell
  // the two apart.
  call.SetValue(OBVal(found != CLunexString::npos && !right.empty() ? 1 : 0));
}

// ---- Searching ----

int StringPosition(size_t offset) { return offset == CLunexString::npos ? -1 : static_cast<int>(offset) + 1; }

// Gives the position of the first occurrence: "bc" in "abcabc" is at 2. An empty part is found at
// once, at position 1.
void StringFind(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString part = ArgText(context, call, 2);
  call.SetValue(OBVal(StringPosition(text.find(part))));
}

// Gives the position where the last occurrence starts, still counted from the left: "bc" in
// "abcabc" is at 5.
void StringRfind(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString part = ArgText(context, call, 2);
  call.SetValue(OBVal(StringPosition(text.rfind(part))));
}

// Searches from a given position, forward when argument 4 is 0 or more and backward when it is
// negative.
void StringFindex(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString part = ArgText(context, call, 2);
  const auto start = StringTruncate(ArgNumber(context, call, 3));
  const int direction = ArgInt(context, call, 4);
  int position = -1;
  if (direction >= 0) {
    // A forward search from a position below 1 is not attempted and answers -1. The backward
    // search below treats such a start as no limit and looks through the whole text.
    if (start > 0) position = StringPosition(text.find(part, static_cast<size_t>(start - 1)));
  } else {
    // The start limits where a match may begin, not where it ends: "abc" in "abcabc" backward from
    // 3 gives 1, and backward from 4 gives 4.
    position =
        StringPosition(start > 0 ? text.rfind(part, static_cast<size_t>(start - 1)) : text.rfind(part));
  }
  call.SetValue(OBVal(position));
}

// Looks for the last byte that is any one of the given characters, not for the characters as a
// sequence. With fewer than two arguments the call's value is left untouched.
void StringFindLastOf(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 2) return;
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString characters = ArgText(context, call, 2);
  const int last = count >= 3 ? ArgInt(context, call, 3) : -1;
  // The third argument is used directly as a zero-based offset, the last one examined, while the
  // answer is 1-based: "a,b,c" with "," and 2 looks back from the "b" and gives 2. A negative or
  // absent value searches from the end.
  const size_t from = last < 0 ? CLunexString::npos : static_cast<size_t>(last);
  call.SetValue(OBVal(StringPosition(text.find_last_of(characters, from))));
}

// An empty part would never advance: it occurs 0 times.
void StringSubstrCount(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  const CLunexString part = ArgText(context, call, 2);
  int count = 0;
  if (!part.empty()) {
    // Continues behind each match, so occurrences do not overlap: "aa" is counted 2 times in
    // "aaaa", not 3.
    for (size_t at = text.find(part); at != CLunexString::npos; at = text.find(part, at + part.size()))
      ++count;
  }
  call.SetValue(OBVal(count));
}

// ---- Trimming, case and replacing ----

template <bool Left>
void StringTrim(QNBExecContext& context, TreeNode& call) {
  // The characters to trim are evaluated before the text, which matters when the arguments have
  // side effects. They are handed on as a C string and therefore end at their first zero byte.
  const CLunexString part = ArgText(context, call, 2);
  OBVal text = EvalArg(context, call, 1);
  if (Left) {
    TrimValueLeft(text, part.c_str());
  } else {
    TrimValueRight(text, part.c_str());
  }
  call.SetValue(text);
}

// The mapping is a template argument, so that each case function becomes a plain function with the
// signature the table needs.
template <int (*Map)(int)>
void StringCase(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  // The detour through unsigned char is required: the C case functions are undefined for negative
  // values other than EOF, and bytes from 0x80 up are negative where char is signed. Bytes are
  // mapped singly, so a letter that UTF-8 spells in several bytes is not seen as one letter.
  for (char& ch : text) ch = static_cast<char>(Map(static_cast<unsigned char>(ch)));
  SetText(call, text);
}

// Wrapped because the standard library overloads this name for locales as well, which makes it
// unsuitable as a template argument.
int StringToLower(int ch) { return std::tolower(ch); }
int StringToUpper(int ch) { return std::toupper(ch); }

void StringReplace(QNBExecContext& context, TreeNode& call) {
  // ReplaceAll belongs to OBVal, so the text is put into a value of its own, changed there and
  // handed back as the answer.
  OBVal value(ArgText(context, call, 1));
  const CLunexString search = ArgText(context, call, 2);
  const CLunexString replacement = ArgText(context, call, 3);
  value.ReplaceAll(search, replacement);
  call.SetValue(value);
}

// ---- Formatting ----

enum class EPieceKind { Text, Number, Integer };

// printf of one checked piece with its value; false when the piece fails the check.
template <class TValue>
bool StringPrintPiece(const CLunexString& piece, TValue value, CLunexString& out) {
  // The first pass writes nothing and only measures, so no width or precision can overrun a fixed
  // buffer. The type of value must be the one the piece was checked for, as printf cannot verify
  // it.
  const int length = std::snprintf(nullptr, 0, piece.c_str(), value);
  // printf itself failed. Nothing has been appended yet, so the caller can still write the piece
  // as plain text.
  if (length < 0) return false;
  // Sized without the terminator; the second pass is given one byte more and puts its zero where
  // the string keeps its own. "%5.1f" with 2.0 measures 5 and prints two spaces and "2.0".
  std::string printed(static_cast<size_t>(length), '\0');
  (void)std::snprintf(printed.data(), printed.size() + 1, piece.c_str(), value);
  out += printed;
  return true;
}

void StringLogRefusedPiece(const char* builtin, const CLunexString& piece) {
  QNLogTrace::GetInstance().GetStream()
      << "[ORBISK: " << builtin << ": format piece '" << piece << "' refused, written as plain text]\n";
}

// Formats the piece with the value the conversion's kind selects; a piece that holds anything
// else goes to out as plain text with a log line.
void StringFormatPiece(const char* builtin, const CLunexString& piece, EPieceKind kind, const OBVal& value,
                       CLunexString& out) {
  // Stays false both when the check refuses the piece and when printf fails, so both cases end in
  // the plain text branch below.
  bool printed = false;
  switch (kind) {
    case EPieceKind::Text:
      if (IsSafeFormat(piece.c_str(), {EFormatArgKind::String})) {
        printed = StringPrintPiece(piece, value.GetString().c_str(), out);
      }
      break;
    case EPieceKind::Number:
      if (IsSafeFormat(piece.c_str(), {EFormatArgKind::Double})) {
        printed = StringPrintPiece(piece, value.GetDouble(), out);
      }
      break;
    case EPieceKind::Integer:
      // The length modifier decides the argument's type: "%d" reads an int and "%ld" a long. Each
      // needs its own check and its own cast, since passing the wrong width to printf is
      // undefined.
      if (IsSafeFormat(piece.c_str(), {EFormatArgKind::Int})) {
        printed = StringPrintPiece(piece, value.ToInt(), out);
      } else if (IsSafeFormat(piece.c_str(), {EFormatArgKind::Long})) {
        printed = StringPrintPiece(piece, static_cast<long>(value.ToInt64()), out);
      }
      break;
  }
  if (!printed) {
    StringLogRefusedPiece(builtin, piece);
    out += piece;
  }
}

// Tells whether a letter ends a conversion and which view of the value it needs. Flags, digits,
// length modifiers and letters such as n and p are in none of the lists, so the scan in
// StringSprintf runs on past them and they stay part of the piece that is checked.
bool StringPieceKind(char letter, EPieceKind& kind) {
  static constexpr std::string_view kText = "sS";
  static constexpr std::string_view kNumber = "eEfgG";
  static constexpr std::string_view kInteger = "cCdiouxX";
  if (kText.find(letter) != std::string_view::npos) {
    kind = EPieceKind::Text;
  } else if (kNumber.find(letter) != std::string_view::npos) {
    kind = EPieceKind::Number;
  } else if (kInteger.find(letter) != std::string_view::npos) {
    kind = EPieceKind::Integer;
  } else {
    return false;
  }
  return true;
}

// Cuts the format behind each conversion letter and prints every piece with the next argument. "%d
// of %s!" becomes "%d", then " of %s", and the rest "!" is appended at the end. Without arguments
// the call's value is left untouched.
void StringSprintf(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 1) return;
  const CLunexString format = ArgText(context, call, 1);
  CLunexString out;
  size_t pieceStart = 0;
  // True while a percent sign has been read whose conversion letter is still to come.
  bool open = false;
  char previous = 0;
  // Argument 1 is the format, so the values start at 2.
  int nextValue = 2;
  for (size_t i = 0; i < format.size(); ++i) {
    const char ch = format[i];
    EPieceKind kind = EPieceKind::Text;
    if (ch == '%') {
      // A second percent sign directly after the first closes it again, so the d in "%%d" is
      // ordinary text. In "%%%d" the third sign opens anew and the d takes a value.
      open = !(open && previous == '%');
    } else if (open && StringPieceKind(ch, kind)) {
      // With the values used up, the loop ends without moving pieceStart, and the rest is appended
      // unformatted: "%d %d" with the single value 7 gives "7 %d".
      if (nextValue > count) break;
      // Values are evaluated only when their conversion is reached, from left to right. Surplus
      // arguments are not evaluated here.
      const OBVal value = EvalArg(context, call, nextValue++);
      StringFormatPiece("sprintf", format.substr(pieceStart, i + 1 - pieceStart), kind, value, out);
      pieceStart = i + 1;
      open = false;
    }
    previous = ch;
  }
  // Covers the text behind the last conversion as well as everything left over when the values ran
  // out. It does not pass through printf.
  out += format.substr(pieceStart);
  SetText(call, out);
}

void StringFormatString(QNBExecContext& context, TreeNode& call) {
  const CLunexString value = ArgText(context, call, 1);
  const CLunexString format = ArgText(context, call, 2);
  // Compiled on the first call and kept for later ones; C++ guarantees that the initialisation
  // runs only once, even with several threads.
  static const CRegex numberConversion = [] {
    CRegex expression;
    (void)RegexCompile("%.?[0-9]*[e,f,g]", expression);
    return expression;
  }();
  CLunexString out;
  if (RegexIsMatch(format, numberConversion)) {
    // The whole format is one piece, so it may hold just one conversion. "3.14159" with "%.2f kg"
    // is turned into a number and gives "3.14 kg".
    StringFormatPiece("formatstring", format, EPieceKind::Number, OBVal(StrToDouble(value.c_str())), out);
  } else if (format.find("%s") != CLunexString::npos) {
    StringFormatPiece("formatstring", format, EPieceKind::Text, OBVal(value), out);
  } else {
    // A format with neither kind of conversion is ignored, and the value comes back unchanged.
    out = value;
  }
  SetText(call, out);
}

// An empty separator text: the point for decimals, no grouping for thousands.
void StringFormatNumber(QNBExecContext& context, TreeNode& call) {
  const double value = ArgNumber(context, call, 1);
  const int decimals = ArgInt(context, call, 2);
  const bool grouping = ArgInt(context, call, 3) != 0;
  const CLunexString decimalText = ArgText(context, call, 4);
  const CLunexString thousandsText = ArgText(context, call, 5);
  const bool emptyForZero = ArgInt(context, call, 6) != 0;
  const bool pad = ArgInt(context, call, 7) != 0;
  // Only the first byte of a separator text is used.
  const char decimalSeparator = decimalText.empty() ? '.' : decimalText[0];
  const char thousandsSeparator = thousandsText.empty() ? ',' : thousandsText[0];
  // An empty thousands text switches grouping off even when argument 3 asks for it, so the comma
  // chosen above merely fills the parameter in that case.
  const CString text = FormatNumberText(value, decimals, grouping && !thousandsText.empty(), decimalSeparator,
                                        thousandsSeparator, emptyForZero, pad);
  SetText(call, CLunexString(static_cast<const char*>(text)));
}

// ---- Encodings and characters ----

void StringBase64Encode(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  // Goes through a buffer with an explicit length, so zero bytes inside the text are encoded like
  // any others.
  QNMemBuffer<char> bytes;
  (void)bytes.Append(text.data(), static_cast<uint32_t>(text.size()));
  CLunexString out;
  Base64Encode(bytes, out);
  SetText(call, out);
}

void StringBase64Decode(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = ArgText(context, call, 1);
  QNMemBuffer<char> bytes;
  CLunexString out;
  if (Base64Decode(text, bytes) && bytes.GetLength() > 0) {
    // The view carries the length, because the decoded bytes need not end in a zero.
    const std::string_view decoded(bytes.GetData(), bytes.GetLength());
    // The result is cut at the first zero byte; without one, find gives npos and substr takes
    // everything. Binary data with zero bytes therefore comes back shortened.
    out = CLunexString(std::string(decoded.substr(0, decoded.find('\0'))));
  }
  SetText(call, out);
}

// Each byte from 0x80 up becomes two bytes, so the text can grow: 0xE4 turns into 0xC3 0xA4. Text
// that is already UTF-8 would be encoded a second time.
void StringAnsiToUtf8(QNBExecContext& context, TreeNode& call) {
  CLunexString out;
  Latin1ToUtf8(ArgText(context, call, 1), out);
  SetText(call, out);
}

// Latin-1 has a byte only for characters up to U+00FF. The script receives the text as the
// conversion leaves it, with no separate error value.
void StringUtf8ToAnsi(QNBExecContext& context, TreeNode& call) {
  CLunexString out;
  (void)Utf8ToLatin1(ArgText(context, call, 1), out);
  SetText(call, out);
}

void StringCheckUtf8(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  (void)MakeValidUtf8(text);
  SetText(call, text);
}

// The system has no short path forms: an existing path is its own, a missing one has none.
void StringShortPath(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgText(context, call, 1);
  CUtf8PathStat status;
  SetText(call, !path.empty() && TestPathUtf8(path, status, true) ? path : CLunexString());
}

void StringChr(QNBExecContext& context, TreeNode& call) {
  const int code = ArgInt(context, call, 1);
  // Set with its length: the text constructors take a first zero byte for the empty text.
  const char byte = static_cast<char>(code & 0xFF);
  OBVal text;
  // Codes from 256 up give the empty text. Negative codes keep their low eight bits, so -1 gives
  // the byte 255, and code 0 gives a text of one zero byte.
  text.SetString(&byte, code < 256 ? 1 : 0);
  call.SetValue(text);
}

// ---- Comparing and locale ----

// The three comparisons take argument 2 first.
void StringCompareNoCase(QNBExecContext& context, TreeNode& call) {
  const CLunexString second = ArgText(context, call, 2);
  const CLunexString first = ArgText(context, call, 1);
  // Both texts are passed as C strings, so bytes behind a zero byte take no part in the
  // comparison.
  call.SetValue(OBVal(CompareNoCaseAscii(first.c_str(), second.c_str())));
}

void StringCollateNoCase(QNBExecContext& context, TreeNode& call) {
  const CLunexString second = ArgText(context, call, 2);
  const CLunexString first = ArgText(context, call, 1);
  call.SetValue(OBVal(LocaleCompare(first, second)));
}

void StringCollateNoCaseUtf8(QNBExecContext& context, TreeNode& call) {
  const CLunexString second = ArgText(context, call, 2);
  const CLunexString first = ArgText(context, call, 1);
  call.SetValue(OBVal(CompareNoCaseUtf8(first, second)));
}

// A negative or absent category replaces the collation locale; 0 to 5 set the script locale.
void StringSetLocale(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 1) return SetText(call, CLunexString());
  const CLunexString name = ArgText(context, call, 1);
  const int category = count >= 2 ? ArgInt(context, call, 2) : -1;
  // Here the script gets the text SetScriptLocale returns, whereas the collation branch below
  // always answers with the empty text.
  if (category >= 0) return SetText(call, SetScriptLocale(category, name));
  (void)SetUserLocale(name.c_str());
  SetText(call, CLunexString());
}

// ---- Regular expressions ----

void StringMatch(QNBExecContext& context, TreeNode& call) {
  // The pattern is argument 1 and the text argument 2. It is compiled anew on each call, unlike
  // the fixed expression in StringFormatString.
  CRegex expression;
  (void)RegexCompile(ArgText(context, call, 1), expression);
  call.SetValue(OBVal(RegexIsMatch(ArgText(context, call, 2), expression) ? 1 : 0));
}

// One body for MatchAt and MatchBehind, which differ only in the offset function given as the
// template argument.
template <int (*Offset)(const CLunexString&, int, const CRegex&)>
void StringMatchOffset(QNBExecContext& context, TreeNode& call) {
  CRegex expression;
  (void)RegexCompile(ArgText(context, call, 1), expression);
  const CLunexString text = ArgText(context, call, 2);
  const int position = ArgInt(context, call, 3);
  // The offset is answered as a double, not as the int that find and its relatives give.
  call.SetValue(OBVal(static_cast<double>(Offset(text, position, expression))));
}

// ---- Texts and translation ----

void StringTranslate(QNBExecContext& context, TreeNode& call) {
  SetText(call, TranslateTextId(ArgText(context, call, 1)));
}

void StringTranslate2(QNBExecContext& context, TreeNode& call) {
  // The language is evaluated before the text id, although it is the second argument.
  const CLunexString language = ArgText(context, call, 2);
  SetText(call, TranslateTextIdFor(ArgText(context, call, 1), language));
}

void StringTransformChars(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  EscapeHtmlEntities(text);
  SetText(call, text);
}

// The number in a row is the argument count. The rows with -1 are those whose bodies call ArgCount
// and accept a varying number; the other bodies read fixed positions, so a changed count must
// match the highest position its body reads.
constexpr SBuiltinRow kStringBuiltins[] = {
    {"strlen", true, 1, true, StringStrlen},
    {"strlenutf8", true, 1, true, StringStrlenUtf8},
    {"replace", true, 3, true, StringReplace},
    {"left", true, 2, true, StringLeft},
    {"right", true, 2, true, StringRight},
    {"trimleft", true, 2, true, StringTrim<true>},
    {"trimright", true, 2, true, StringTrim<false>},
    {"mid", true, 3, true, StringMid},
    {"substr", true, 3, true, StringSubstr},
    {"split", true, 4, true, StringSplit},
    {"tolower", true, 1, true, StringCase<StringToLower>},
    {"toupper", true, 1, true, StringCase<StringToUpper>},
    {"find", true, 2, true, StringFind},
    {"rfind", true, 2, true, StringRfind},
    {"findex", true, 4, true, StringFindex},
    {"findlastof", true, -1, true, StringFindLastOf},
    {"formatiertezahl", true, 7, true, StringFormatNumber},
    {"strerase", true, 3, true, StringErase},
    {"translate", true, 1, true, StringTranslate},
    {"transformchars", true, 1, true, StringTransformChars},
    {"sprintf", true, -1, true, StringSprintf},
    {"formatstring", true, 2, true, StringFormatString},
    {"base64encode", true, 1, true, StringBase64Encode},
    {"base64decode", true, 1, true, StringBase64Decode},
    {"ansi2utf8", true, 1, true, StringAnsiToUtf8},
    {"utf8toansi", true, 1, true, StringUtf8ToAnsi},
    {"checkutf8", true, 1, true, StringCheckUtf8},
    {"utf8pathtoshortpath", true, 1, true, StringShortPath},
    {"chr", true, 1, true, StringChr},
    {"comparenocase", true, 2, true, StringCompareNoCase},
    {"collatenocase", true, 2, true, StringCollateNoCase},
    {"collatenocaseutf8", true, 2, true, StringCollateNoCaseUtf8},
    {"setlocale", true, -1, true, StringSetLocale},
    {"substrcount", true, 2, true, StringSubstrCount},
    {"Translate2", true, 2, true, StringTranslate2},
    {"Match", true, 2, false, StringMatch},
    {"MatchAt", true, 3, false, StringMatchOffset<RegexMatchStart>},
    {"MatchBehind", true, 3, false, StringMatchOffset<RegexMatchEnd>},
};

// Constructed during static initialisation. The rows are constexpr and thus ready before any
// constructor runs, so the table can rely on them.
const CBuiltinTable g_stringBuiltins(kStringBuiltins);

}  // namespace

// Only reads the size, so repeated calls do not register anything again. Referring to this
// function also makes a linker take this object out of a static library, and g_stringBuiltins
// comes along with it.
[[gnu::section(".text.startup")]] int LinkStringBuiltins() {
  return static_cast<int>(g_stringBuiltins.Size());
}

}  // namespace QNB
