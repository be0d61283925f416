// OBValText.h - the text operations of script values: number texts, UTF-8 walking, case,
// URI and XML encodings, trims and key joins.
//
// Script texts are byte strings that hold UTF-8. Every number is written and read in the "C"
// rules, whatever the process or user locale; the user locale (ValueRuntime.h) is used only
// by the operations named "Locale" and the by-character case mappings. Nothing here validates
// UTF-8: malformed input gives malformed but bounded output, and no operation reads past the
// end of its text. The member operations of OBVal that belong here (number text, ParseNumber,
// the whole-text UTF conversions, Append, Format, ReplaceAll) are declared in OBVal.h.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"

namespace QNB {

class OBVal;

// ---- String growth ---------------------------------------------------------------------------

// The percentage by which Append reserves ahead for long texts (110 until set).
int GetStringGrowthPercent();
// Applies the setting "CATALOG.ORBISK.STRING_RESERVE_PCT": a setting below 1 changes nothing;
// otherwise the factor becomes 100 + setting, or 100 when that lies above 500.
void ApplyStringReserveSetting(int setting);

// ---- Numbers ---------------------------------------------------------------------------------

// The text of a 32-bit integer in radix 2 to 36 (lower-case digits, "-" before the magnitude
// of a negative value). False and an empty text for any other radix.
[[nodiscard]] bool WriteIntegerText(int32_t value, int radix, CLunexString& out);
// The roman numeral of the value ("-" first for a negative one; 0 gives ""). False when the
// magnitude is above 3998; out then holds only the sign ("-" or "").
[[nodiscard]] bool WriteRomanText(int32_t value, CLunexString& out);
// Reads a roman numeral (upper-case letters; anything else counts 0): XIV 14, -XIV -14.
// A first character that is not a letter is skipped (a sign). A null text reads 0.
int32_t ReadRomanText(const char* text);
// parseInt with a radix: after white space, at most 68 characters read as strtol reads them in
// that radix (sign, "0x" for radix 16, saturating at the 32-bit limits). 0 for an empty text,
// a radix outside 2 to 36 or a text without digits.
double ReadRadixNumber(const char* text, int radix);
// A numeric literal of the lexer: ParseNumber without strictness and comma; an integer when the
// number is integral and fits in 32 bits, else a double; NaN (SetNaN) when nothing reads.
// consumed receives the characters read (0 when nothing reads).
void ReadNumberLiteral(const char* text, OBVal& out, int& consumed);
// The texts of toFixed, toExponential and toPrecision for digits decimals / digits: in ecma mode
// a NaN, infinite or denormal double gives its number text; otherwise printf's "%.<d>f",
// "%.<d>e" or "%.<d>g" of GetDouble in the "C" rules, with at least three exponent digits.
// The exponential text takes 0 digits as 8 and drops leading zeros of a non-zero exponent
// (1.50000000e+5). Negative digits count as 0; more than kMaxNumberTextDigits give the empty
// text (a formatting error).
void WriteFixedText(const OBVal& value, int digits, CLunexString& out);
void WriteExponentialText(const OBVal& value, int digits, CLunexString& out);
void WritePrecisionText(const OBVal& value, int digits, CLunexString& out);

// ---- Walking UTF-8 by characters -------------------------------------------------------------
// A character is one 16-bit unit: a lead byte from 0xE0 with two non-zero bytes after it is a
// three-byte character, a lead 110xxxxx with a non-zero byte after it a two-byte character,
// any other byte a character by itself. So a four-byte sequence counts as two characters.

// The character at position, which moves past it; at or past the end position becomes -1 and
// the result 0.
uint16_t NextCharUtf8(const CLunexString& text, int& position);
// The character before position, which moves to its start; at the start (or before) position
// becomes -1 and the result 0.
uint16_t PreviousCharUtf8(const CLunexString& text, int& position);
// The byte offset count characters away from start (-2 = the end of the text), walking
// forward or backward. -1 for a count of -1 (or below) and for a forward walk past the end;
// a backward walk stops at 0.
int Utf8OffsetOfChars(const CLunexString& text, int start, int count, bool forward);
// The number of characters before the byte offset (-1 for -1, 0 for 0; an offset inside a
// character counts that character).
int Utf8CharIndexOfOffset(const CLunexString& text, int offset);
// The number of characters of the text.
int Utf8CharCount(const CLunexString& text);
// Appends a unit as one, two or three bytes (surrogates too); a zero unit appends nothing.
void AppendUtf16Unit(CLunexString& text, uint16_t unit);

// ---- Case ------------------------------------------------------------------------------------

// Byte-wise in the "C" rules: a-z and A-Z only.
void ToUpperBytes(CLunexString& text);
void ToLowerBytes(CLunexString& text);
// Byte-wise in the user locale.
void ToUpperLocale(CLunexString& text);
void ToLowerLocale(CLunexString& text);
// By characters in the user locale; four-byte sequences are kept as they are.
void ToUpperUtf8(CLunexString& text);
void ToLowerUtf8(CLunexString& text);
// By characters, each lowered in the user locale: the difference of the first pair that
// differs, 0 when both end together.
int CompareNoCaseUtf8(const CLunexString& a, const CLunexString& b);
// localeCompare: case-insensitive collation in the user locale; -1, 0 or 1.
int LocaleCompare(const CLunexString& a, const CLunexString& b);

// ---- Encodings -------------------------------------------------------------------------------

// Percent-encoding, "%XX" upper case, of every byte outside the set: the full-URI set (letters,
// digits and !#$&'()*+,-./:;=?@_~) or, with component, the component set (letters, digits and
// !'()*-._~). No UTF-8 check.
void UriEncode(const CLunexString& text, bool component, CLunexString& out);
// "%" and up to two hexadecimal digits become one byte; a "%" without a hexadecimal digit after
// it stays as it is. Never reads past the end.
void UriDecode(const CLunexString& text, CLunexString& out);
// toXMLString: & " < > as &amp; &quot; &lt; &gt; (every & escaped, also one of an entity).
void XmlEscape(const CLunexString& text, CLunexString& out);
// charCodeConvert: every UTF-16 unit of the text at or above threshold is replaced by the
// format applied to its code; units whose formatting yields nothing (or more than the format's
// length plus 32 characters) are dropped. replaced counts the units at or above threshold.
// The format comes from a script and must hold exactly one integer conversion (IsSafeFormat);
// any other format is refused with a log line: false, out = text, replaced = 0.
[[nodiscard]] bool CharCodeConvert(const CLunexString& text, const char* format, int threshold,
                                   CLunexString& out, int& replaced);

// ---- Trims and keys --------------------------------------------------------------------------

// trimLeft / trimRight of a value: its text trimmed in place; the value becomes a string. With
// an empty (or null) pattern the leading / trailing white space (C isspace) goes; else every
// whole copy of the pattern at the start / end.
void TrimValueLeft(OBVal& value, const char* pattern);
void TrimValueRight(OBVal& value, const char* pattern);
// The texts joined with "."; when one is empty the other.
CLunexString JoinKeys(const OBVal& first, const OBVal& second);
CLunexString JoinKey(const CLunexString& key, const OBVal& value);

// ---- Log text --------------------------------------------------------------------------------

// The value as the log built-ins and the debugger write it: "undefined", "null", a boolean as 1
// or 0, a string or number its text, a function " (function)", an object its class name and
// " (object)", anything else nothing.
void WriteValueForLog(std::ostream& stream, const OBVal& value);

}  // namespace QNB
