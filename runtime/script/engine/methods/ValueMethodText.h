// ValueMethodText.h - the text rules of the string value methods, as plain functions.
//
// Positions of the plain forms count bytes of the UTF-8 text; the *Utf8 forms count characters
// as OBValText.h walks them. Every function clips positions to the text and never reads outside
// it; an out-of-range position gives the empty text or -1 as stated.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

namespace QNB {

// The largest position the methods take as "the end of the text".
inline constexpr long long kTextEndPosition = 2147483647;

// charAt: the byte at n as a one-byte text; "" out of range.
CLunexString TextCharAt(const CLunexString& text, long long n);
// charCodeAt: the byte value at n (0 to 255); false out of range (the method gives NaN).
[[nodiscard]] bool TextCharCodeAt(const CLunexString& text, long long n, int& code);
// charAtUtf8: the character at character position n; false out of range.
[[nodiscard]] bool TextCharAtUtf8(const CLunexString& text, long long n, CLunexString& out);
// charCodeAtUtf8: the 16-bit code of the character at n; false out of range.
[[nodiscard]] bool TextCharCodeAtUtf8(const CLunexString& text, long long n, int& code);
// left / right: the first / last n bytes; n clipped to the length, a negative n gives "".
CLunexString TextLeft(const CLunexString& text, long long n);
CLunexString TextRight(const CLunexString& text, long long n);
// leftUtf8: the first n characters; rightUtf8: the last n characters (the whole text when it
// has fewer, "" for a negative n).
CLunexString TextLeftUtf8(const CLunexString& text, long long n);
CLunexString TextRightUtf8(const CLunexString& text, long long n);
// slice: negative positions count from the length, an end of 0 means the length; a start
// outside 0 .. length - 1 or an end before start gives "".
CLunexString TextSlice(const CLunexString& text, long long start, long long end);
// substring: the smaller position is the start; negatives become 0; a start at or past the
// length, or equal positions, give ""; otherwise the bytes from start to min(end, length).
CLunexString TextSubstring(const CLunexString& text, long long start, long long end);
CLunexString TextSubstringUtf8(const CLunexString& text, long long start, long long end);
// indexOf / lastIndexOf by bytes: the first occurrence at or after start / the last one that
// starts at or before start (clipped to the length; a negative start counts as past the end).
// -1 when none.
long long TextIndexOf(const CLunexString& text, const CLunexString& search, long long start);
long long TextLastIndexOf(const CLunexString& text, const CLunexString& search, long long start);
// The same with character positions for start and result.
long long TextIndexOfUtf8(const CLunexString& text, const CLunexString& search, long long start);
long long TextLastIndexOfUtf8(const CLunexString& text, const CLunexString& search, long long start);
// findFirstOf: the first byte at or after start that occurs in set; findLastOf: the last one
// at or before start (negative start: the end). -1 when none.
long long TextFindFirstOf(const CLunexString& text, const CLunexString& set, long long start);
long long TextFindLastOf(const CLunexString& text, const CLunexString& set, long long start);
// Number toString with a radix argument: "roman" gives the roman numeral, anything else the
// integer in that radix. False (and out "" or "-") for an invalid radix or a roman value out
// of range.
[[nodiscard]] bool NumberTextInRadix(int32_t value, const CLunexString& radixText, bool radixIsString,
                                     int radix, CLunexString& out);

}  // namespace QNB
