// ValueMethodText.cpp - byte and character positions of the string value methods.
#include "script/engine/methods/ValueMethodText.h"

#include <algorithm>

#include "script/engine/values/OBValText.h"

namespace QNB {

namespace {

// The byte offset of character position n (n >= 0); the length when n is at or past the end.
size_t MethodTextByteOfChar(const CLunexString& text, long long n) {
  // The start needs no walk. Callers that treat a negative position differently must test for it
  // before calling.
  if (n <= 0) return 0;
  if (n >= static_cast<long long>(text.size())) {
    // At most one character per byte: a position this large is at or past the end.
    const int count = Utf8CharCount(text);
    if (n >= count) return text.size();
  }
  const int offset = Utf8OffsetOfChars(text, 0, static_cast<int>(std::min<long long>(n, INT32_MAX)), true);
  // A negative offset from the walk is taken as the end of the text, so callers can pass the
  // result to substr as it is.
  return offset < 0 ? text.size() : static_cast<size_t>(offset);
}

// Inverse of MethodTextByteOfChar, used to turn a byte match back into a character position.
long long MethodTextCharOfByte(const CLunexString& text, size_t offset) {
  return Utf8CharIndexOfOffset(text, static_cast<int>(offset));
}

}  // namespace

CLunexString TextCharAt(const CLunexString& text, long long n) {
  if (n < 0 || n >= static_cast<long long>(text.size())) return CLunexString();
  // A character of several bytes comes out in pieces: in "é" (C3 A9), position 0 gives the lone
  // byte C3.
  return CLunexString(text.data() + n, 1);
}

bool TextCharCodeAt(const CLunexString& text, long long n, int& code) {
  if (n < 0 || n >= static_cast<long long>(text.size())) return false;
  // The cast keeps bytes from 0x80 up positive where char is signed: E9 gives 233, not -23.
  code = static_cast<unsigned char>(text[static_cast<size_t>(n)]);
  return true;
}

// Finds the byte where character n starts, steps once over it and copies the bytes between. When
// it answers false, out is left untouched.
bool TextCharAtUtf8(const CLunexString& text, long long n, CLunexString& out) {
  if (n < 0 || n >= Utf8CharCount(text)) return false;
  const size_t start = MethodTextByteOfChar(text, n);
  int position = static_cast<int>(start);
  // Only the move of position past the character is wanted.
  (void)NextCharUtf8(text, position);
  // A negative position after the step is taken as the end of the text; without this the length
  // below would wrap to a huge value.
  if (position < 0) position = static_cast<int>(text.size());
  out.assign(text, start, static_cast<size_t>(position) - start);
  return true;
}

bool TextCharCodeAtUtf8(const CLunexString& text, long long n, int& code) {
  if (n < 0 || n >= Utf8CharCount(text)) return false;
  int position = static_cast<int>(MethodTextByteOfChar(text, n));
  code = NextCharUtf8(text, position);
  return true;
}

CLunexString TextLeft(const CLunexString& text, long long n) {
  if (n <= 0) return CLunexString();
  return CLunexString(text.substr(0, static_cast<size_t>(std::min<long long>(n, text.size()))));
}

CLunexString TextRight(const CLunexString& text, long long n) {
  if (n <= 0) return CLunexString();
  const size_t count = static_cast<size_t>(std::min<long long>(n, text.size()));
  // The count is already clipped to the size, so the subtraction cannot wrap below zero.
  return CLunexString(text.substr(text.size() - count));
}

// A negative n needs no test here: TextSubstringUtf8 swaps (0, -2) to (-2, 0), raises it to (0, 0)
// and gives "" for equal positions.
CLunexString TextLeftUtf8(const CLunexString& text, long long n) { return TextSubstringUtf8(text, 0, n); }

CLunexString TextRightUtf8(const CLunexString& text, long long n) {
  if (n < 0) return CLunexString();
  const long long count = Utf8CharCount(text);
  if (n >= count) return text;
  // With 5 characters and n = 2, the copy starts at the byte of character 3.
  return CLunexString(text.substr(MethodTextByteOfChar(text, count - n)));
}

// On "abcdef", (-3, -1) becomes (3, 5) and gives "de"; (2, 0) becomes (2, 6) and gives "cdef".
CLunexString TextSlice(const CLunexString& text, long long start, long long end) {
  const long long length = static_cast<long long>(text.size());
  if (start < 0) start += length;
  if (end < 0) end += length;
  if (end == 0 || end > length) end = length;
  // This also catches an end still negative after the shift, since start is at least 0 by then.
  if (start < 0 || start >= length || end < start) return CLunexString();
  return CLunexString(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

CLunexString TextSubstring(const CLunexString& text, long long start, long long end) {
  // Swapping comes before clipping, so (3, -1) becomes (-1, 3), then (0, 3), and takes the first
  // three bytes.
  if (start > end) std::swap(start, end);
  start = std::max<long long>(start, 0);
  end = std::max<long long>(end, 0);
  const long long length = static_cast<long long>(text.size());
  if (start >= length || start == end) return CLunexString();
  end = std::min(end, length);
  return CLunexString(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

CLunexString TextSubstringUtf8(const CLunexString& text, long long start, long long end) {
  if (start > end) std::swap(start, end);
  start = std::max<long long>(start, 0);
  end = std::max<long long>(end, 0);
  const long long count = Utf8CharCount(text);
  if (start >= count || start == end) return CLunexString();
  const size_t first = MethodTextByteOfChar(text, start);
  // The text "aéb" has 3 characters in 4 bytes: (1, 2) maps to bytes 1 to 3 and gives "é". An end
  // at or past the count skips the walk.
  const size_t last = end >= count ? text.size() : MethodTextByteOfChar(text, end);
  return CLunexString(text.substr(first, last - first));
}

long long TextIndexOf(const CLunexString& text, const CLunexString& search, long long start) {
  const long long length = static_cast<long long>(text.size());
  // A search from the length can match only an empty search text, so a negative start finds
  // nothing else.
  if (start < 0 || start > length) start = length;
  const size_t found = text.find(search, static_cast<size_t>(start));
  return found == CLunexString::npos ? -1 : static_cast<long long>(found);
}

long long TextLastIndexOf(const CLunexString& text, const CLunexString& search, long long start) {
  const long long length = static_cast<long long>(text.size());
  if (start < 0 || start > length) start = length;
  // The start limits where a match begins, not where it ends: for "abc" in "abcabc", 3 finds 3 and
  // 2 finds 0.
  const size_t found = text.rfind(search, static_cast<size_t>(start));
  return found == CLunexString::npos ? -1 : static_cast<long long>(found);
}

long long TextIndexOfUtf8(const CLunexString& text, const CLunexString& search, long long start) {
  // A negative start is passed on as -1, because MethodTextByteOfChar would turn it into 0 and
  // search the whole text.
  const long long byteStart = start < 0 ? -1 : static_cast<long long>(MethodTextByteOfChar(text, start));
  const long long found = TextIndexOf(text, search, byteStart);
  // The test for -1 must precede the cast to size_t, which would make it a huge offset. In "éa",
  // "a" is found at byte 2 and answered as 1.
  return found < 0 ? -1 : MethodTextCharOfByte(text, static_cast<size_t>(found));
}

long long TextLastIndexOfUtf8(const CLunexString& text, const CLunexString& search, long long start) {
  const long long byteStart = start < 0 ? -1 : static_cast<long long>(MethodTextByteOfChar(text, start));
  const long long found = TextLastIndexOf(text, search, byteStart);
  return found < 0 ? -1 : MethodTextCharOfByte(text, static_cast<size_t>(found));
}

long long TextFindFirstOf(const CLunexString& text, const CLunexString& set, long long start) {
  // Unlike in TextIndexOf, a negative start means the beginning. The set is matched byte by byte,
  // so one byte of a longer character is enough for a hit.
  if (start < 0) start = 0;
  if (start >= static_cast<long long>(text.size())) return -1;
  const size_t found = text.find_first_of(set, static_cast<size_t>(start));
  return found == CLunexString::npos ? -1 : static_cast<long long>(found);
}

long long TextFindLastOf(const CLunexString& text, const CLunexString& set, long long start) {
  // npos makes the search begin at the last byte, as does a start past the end.
  const size_t from = start < 0 ? CLunexString::npos : static_cast<size_t>(start);
  const size_t found = text.find_last_of(set, from);
  return found == CLunexString::npos ? -1 : static_cast<long long>(found);
}

bool NumberTextInRadix(int32_t value, const CLunexString& radixText, bool radixIsString, int radix,
                       CLunexString& out) {
  // Clearing first keeps the caller's earlier text out of the answer; MethodToString uses out even
  // when the result is false.
  out.clear();
  // Only a string argument can select roman numerals, and the match is case-sensitive; other
  // strings go by the integer in radix.
  if (radixIsString && radixText == "roman") return WriteRomanText(value, out);
  return WriteIntegerText(value, radix, out);
}

}  // namespace QNB
