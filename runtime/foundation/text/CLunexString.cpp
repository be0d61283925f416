// CLunexString.cpp - the byte string of the program's own code.
//
// Everything works on bytes through the standard string; only case conversion and the
// case-insensitive comparison stop at the first NUL byte, as the C-runtime routines they stand
// for do. Case folding is ASCII-only so that no locale switch elsewhere changes a map key.
#include "foundation/text/CLunexString.h"

#include "platform/text/AsciiText.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The scratch buffer of the n-th formatting try holds 8192 * n(n+1)/2 bytes; after the eighth
// (294,912 bytes) the text is cut, so one call never asks for more than that.
constexpr size_t kLunexFormatFirstSize = 8192;
constexpr int kLunexFormatMaxTries = 8;

// Sizes grow by a larger step at each try: 8192, 24576, 49152 and so on. One of two neighbouring
// numbers is even, so the division is exact.
constexpr size_t LunexFormatTrySize(int tryNumber) {
  return kLunexFormatFirstSize * static_cast<size_t>(tryNumber) * static_cast<size_t>(tryNumber + 1) / 2;
}

// Clips a possibly negative start to a search position of the standard string.
size_t LunexSearchStart(int start) { return start < 0 ? 0 : static_cast<size_t>(start); }

// Turns the standard string's "not found" into the -1 that the search methods return.
int LunexPosition(size_t pos) { return pos == std::string::npos ? -1 : static_cast<int>(pos); }

}  // namespace

// Takes exactly length bytes, NUL bytes included. A null text gives an empty string whatever the
// length.
CLunexString::CLunexString(const char* text, size_t length) {
  if (text != nullptr) assign(text, length);
}

CLunexString::CLunexString(const char* text) {
  if (text != nullptr) assign(text);
}

// A null pointer leaves the old content in place; it does not clear the string.
CLunexString& CLunexString::operator=(const char* text) {
  if (text != nullptr) assign(text);
  return *this;
}

// The result has length 1 even for a NUL character.
CLunexString& CLunexString::operator=(char ch) {
  assign(1, ch);
  return *this;
}

CLunexString& CLunexString::operator+=(const CLunexString& other) {
  append(other);
  return *this;
}

CLunexString& CLunexString::operator+=(const char* text) {
  if (text != nullptr) append(text);
  return *this;
}

CLunexString& CLunexString::operator+=(char ch) {
  push_back(ch);
  return *this;
}

CLunexString CLunexString::AppendCharCopy(char ch) const {
  CLunexString result;
  result.reserve(size() + 1);
  result.append(*this);
  result.push_back(ch);
  return result;
}

void CLunexString::PushBack(char ch) { push_back(ch); }

// Zero and negative sizes are ignored; a cast would turn a negative one into a huge request.
void CLunexString::Reserve(int n) {
  if (n > 0) reserve(static_cast<size_t>(n));
}

// Throws std::out_of_range for a negative index here and, through at, for an index equal to the
// length or beyond.
char CLunexString::GetAt(int index) const {
  if (index < 0) throw std::out_of_range("CLunexString::GetAt: index out of range");
  return at(static_cast<size_t>(index));
}

// The pointer is good only until the string reallocates or is destroyed.
char* CLunexString::At(int index) {
  if (index < 0) throw std::out_of_range("CLunexString::At: index out of range");
  return &at(static_cast<size_t>(index));
}

const char* CLunexString::At(int index) const {
  if (index < 0) throw std::out_of_range("CLunexString::At: index out of range");
  return &at(static_cast<size_t>(index));
}

// An index outside the string is ignored, where At and GetAt throw.
void CLunexString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) (*this)[static_cast<size_t>(index)] = ch;
}

// A position equal to the length is allowed and erases nothing. A negative count erases to the
// end, and a count that is too large is clipped there.
void CLunexString::Erase(int pos, int count) {
  if (pos < 0 || pos > GetLength()) throw std::out_of_range("CLunexString::Erase: position out of range");
  erase(static_cast<size_t>(pos), count < 0 ? npos : static_cast<size_t>(count));
}

int CLunexString::Find(char ch) const { return LunexPosition(find(ch)); }

// A negative start searches from the beginning; a start past the end gives -1.
int CLunexString::Find(char ch, int start) const { return LunexPosition(find(ch, LunexSearchStart(start))); }

// An empty text is found at position 0, a null one is not found.
int CLunexString::Find(const char* text) const { return text == nullptr ? -1 : LunexPosition(find(text)); }

int CLunexString::Find(const char* text, int start) const {
  return text == nullptr ? -1 : LunexPosition(find(text, LunexSearchStart(start)));
}

int CLunexString::ReverseFind(char ch) const { return LunexPosition(rfind(ch)); }

// The point counts as a digit here, so "ab.5" gives 2.
int CLunexString::FindFirstDigit() const { return LunexPosition(find_first_of("0123456789.")); }

// A negative n returns the whole string, whereas Right returns an empty one.
CLunexString CLunexString::Left(int n) const {
  if (n < 0 || n >= GetLength()) return *this;
  return CLunexString(data(), static_cast<size_t>(n));
}

// A start equal to the length gives an empty string; anything beyond it throws. The overload with
// a count returns an empty string in both cases.
CLunexString CLunexString::Mid(int start) const {
  if (start < 0 || start > GetLength()) throw std::out_of_range("CLunexString::Mid: start out of range");
  return CLunexString(data() + start, size() - static_cast<size_t>(start));
}

// The count is clipped at the end of the string: Mid(4, 9) of "abcdef" is "ef".
CLunexString CLunexString::Mid(int start, int count) const {
  if (start < 0 || start >= GetLength() || count <= 0) return CLunexString();
  return CLunexString(substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

CLunexString CLunexString::Right(int n) const {
  if (n < 0) return CLunexString();
  if (n >= GetLength()) return *this;
  return CLunexString(data() + size() - static_cast<size_t>(n), static_cast<size_t>(n));
}

int CLunexString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& ch : *this) {
    if (ch == oldChar) {
      ch = newChar;
      ++count;
    }
  }
  return count;
}

// Replacing "X" by "--" in "aXbX" copies "a", "--", "b", "--" and returns 2. Inserted text is not
// searched again. An empty newText deletes the hits, while a null one changes nothing.
int CLunexString::Replace(const char* oldText, const char* newText) {
  if (empty() || oldText == nullptr || *oldText == '\0' || newText == nullptr) return 0;
  // Copies, because either text may point into this string. The result is built in one pass:
  // replacing in place would move the rest of the text at every hit.
  const std::string pattern(oldText);
  const std::string replacement(newText);
  size_t hit = find(pattern);
  // Without a hit the string keeps its buffer and no result is built.
  if (hit == npos) return 0;
  std::string result;
  result.reserve(size());
  int count = 0;
  size_t from = 0;
  for (; hit != npos; hit = find(pattern, from)) {
    result.append(*this, from, hit - from);
    result += replacement;
    // Continues behind the whole hit, so overlapping matches are not counted.
    from = hit + pattern.size();
    ++count;
  }
  // Adds what follows the last hit.
  result.append(*this, from, npos);
  assign(std::move(result));
  return count;
}

int CLunexString::Replace(const CLunexString& pattern, char ch, bool all) {
  // An empty pattern would match again right after each inserted character, without end.
  if (pattern.empty()) return 0;
  // The pattern may be this string itself, which the loop changes.
  const std::string copy(pattern);
  int count = 0;
  // Going on at hit + 1 skips the inserted character but can join what follows it: "aaaa" with
  // pattern "aa" and 'a' becomes "aaa", then "aa", and the count is 2.
  for (size_t hit = find(copy); hit != npos; hit = find(copy, hit + 1)) {
    replace(hit, copy.size(), 1, ch);
    ++count;
    if (!all) break;
  }
  return count;
}

void CLunexString::ReplaceFirst(char ch, const CLunexString& text) {
  size_t hit = find(ch);
  // The temporary copy allows text to be this string.
  if (hit != npos) replace(hit, 1, std::string(text));
}

void CLunexString::ReplaceNR(const char* text) {
  if (text == nullptr) return;
  size_t hit = find("%NR%");
  // The 4 is the length of "%NR%"; only the first marker is replaced.
  if (hit != npos) replace(hit, 4, std::string(text));
}

// Decodes one level only, as Replace does not look at its own output: "&amp;amp;" becomes "&amp;".
void CLunexString::DecodeAmp() { Replace("&amp;", "&"); }

// Cutting the right end first leaves fewer bytes for the left erase to move.
CLunexString& CLunexString::Trim() { return TrimRight().TrimLeft(); }

CLunexString& CLunexString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }

CLunexString& CLunexString::TrimLeft() {
  // The NUL character selects white space in CountTrimLeft.
  CountTrimLeft('\0');
  return *this;
}

CLunexString& CLunexString::TrimRight() {
  CountTrimRight('\0');
  return *this;
}

// Compares literally, so '\0' removes leading NUL bytes here, while CountTrimLeft takes it to mean
// white space.
CLunexString& CLunexString::TrimLeft(char ch) {
  size_t first = 0;
  while (first < size() && (*this)[first] == ch) ++first;
  erase(0, first);
  return *this;
}

CLunexString& CLunexString::TrimRight(char ch) {
  size_t end = size();
  while (end > 0 && (*this)[end - 1] == ch) --end;
  resize(end);
  return *this;
}

// The text is removed as a whole, as often as it repeats; it is not a set of characters.
// TrimLeft("ab") turns "ababc" into "c".
CLunexString& CLunexString::TrimLeft(const char* text) {
  if (text != nullptr) CountTrimLeft(CLunexString(text));
  return *this;
}

CLunexString& CLunexString::TrimRight(const char* text) {
  if (text != nullptr) CountTrimRight(CLunexString(text));
  return *this;
}

// Returns the number of bytes removed; the overload taking a pattern returns the number of
// repeats.
int CLunexString::CountTrimLeft(char ch) {
  size_t first = 0;
  if (ch == '\0') {
    while (first < size() && IsAsciiSpace((*this)[first])) ++first;
  } else {
    while (first < size() && (*this)[first] == ch) ++first;
  }
  erase(0, first);
  return static_cast<int>(first);
}

int CLunexString::CountTrimRight(char ch) {
  size_t end = size();
  if (ch == '\0') {
    while (end > 0 && IsAsciiSpace((*this)[end - 1])) --end;
  } else {
    while (end > 0 && (*this)[end - 1] == ch) --end;
  }
  // Must be computed before resize changes size().
  int removed = static_cast<int>(size() - end);
  resize(end);
  return removed;
}

// For "ababc" and the pattern "ab", first reaches 4 and the result is 2. An empty pattern would
// match without end, so it is turned away at once.
int CLunexString::CountTrimLeft(const CLunexString& pattern) {
  if (pattern.empty()) return 0;
  size_t first = 0;
  int count = 0;
  // When first reaches the end, compare sees an empty rest, which differs from the pattern, and
  // the loop stops.
  while (compare(first, pattern.size(), pattern) == 0) {
    first += pattern.size();
    ++count;
  }
  erase(0, first);
  return count;
}

int CLunexString::CountTrimRight(const CLunexString& pattern) {
  if (pattern.empty()) return 0;
  size_t end = size();
  int count = 0;
  // The length test must come first, because end - pattern.size() would wrap around when less than
  // one pattern is left.
  while (end >= pattern.size() && compare(end - pattern.size(), pattern.size(), pattern) == 0) {
    end -= pattern.size();
    ++count;
  }
  resize(end);
  return count;
}

// A negative direction splits at the last ch, any other at the first: "a.b.c" split at '.' with -1
// gives "a.b" and "c". False can also mean that nothing follows the separator, as in "abc.", where
// left still becomes "abc".
bool CLunexString::SplitAt(char ch, CLunexString& left, CLunexString& right, int direction) const {
  size_t hit = direction < 0 ? rfind(ch) : find(ch);
  // Without a hit right keeps its old content, so callers must not take it for the second part.
  if (hit == npos) {
    left = *this;
    return false;
  }
  // Both parts are built before either target is written: left or right may be this string.
  CLunexString before(data(), hit);
  CLunexString after(data() + hit + 1, size() - hit - 1);
  left = std::move(before);
  right = std::move(after);
  return !right.empty();
}

// An empty or null separator clears right, but a separator that is not found leaves right as it
// was.
bool CLunexString::SplitAt(const char* separator, CLunexString& left, CLunexString& right) const {
  if (separator == nullptr || *separator == '\0') {
    left = *this;
    right.clear();
    return false;
  }
  const size_t separatorLength = std::strlen(separator);
  size_t hit = find(separator, 0, separatorLength);
  if (hit == npos) {
    left = *this;
    return false;
  }
  CLunexString before(data(), hit);
  CLunexString after(data() + hit + separatorLength, size() - hit - separatorLength);
  left = std::move(before);
  right = std::move(after);
  return !right.empty();
}

CLunexString& CLunexString::MakeUpper() {
  for (char& ch : *this) {
    if (ch == '\0') break;
    ch = ToUpperAscii(ch);
  }
  return *this;
}

CLunexString& CLunexString::MakeLower() {
  for (char& ch : *this) {
    if (ch == '\0') break;
    ch = ToLowerAscii(ch);
  }
  return *this;
}

// The leading :: is needed because the member's name hides the free function. Passing c_str()
// makes the comparison end at the first NUL byte.
int CLunexString::CompareNoCase(const char* text) const { return ::CompareNoCase(c_str(), text); }

// Arguments may point into this string, since FormatV writes to a separate buffer and assigns only
// afterwards.
CLunexString& CLunexString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
  return *this;
}

// A text of 30000 bytes fails the first try, skips try 2 with 24576 bytes and is formatted again
// into try 3 with 49152. One of 300000 bytes ends at try 8 and is cut to 294911.
CLunexString& CLunexString::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    clear();
    return *this;
  }
  // The common case fits the first try, on the stack; vsnprintf tells the full length, so a
  // longer text goes straight to the smallest try that holds it, on the heap.
  char firstTry[kLunexFormatFirstSize];
  va_list firstArgs;
  // vsnprintf uses up the list it is given, and a long text needs the arguments a second time.
  va_copy(firstArgs, args);
  const int needed = std::vsnprintf(firstTry, sizeof firstTry, format, firstArgs);
  va_end(firstArgs);
  // A negative result is a formatting error and leaves the string empty.
  if (needed < 0) {
    clear();
    return *this;
  }
  const size_t length = static_cast<size_t>(needed);
  // Strictly less, as the closing NUL needs a byte: 8191 characters fit, 8192 do not.
  if (length < sizeof firstTry) {
    assign(firstTry, length);
    return *this;
  }
  int tryNumber = 2;
  while (tryNumber < kLunexFormatMaxTries && LunexFormatTrySize(tryNumber) <= length) ++tryNumber;
  const size_t bufferSize = LunexFormatTrySize(tryNumber);
  std::unique_ptr<char[]> buffer(new char[bufferSize]);
  va_list laterArgs;
  va_copy(laterArgs, args);
  std::vsnprintf(buffer.get(), bufferSize, format, laterArgs);
  va_end(laterArgs);
  // A cut text ends one byte before the buffer does, where vsnprintf put the NUL.
  assign(buffer.get(), length < bufferSize ? length : bufferSize - 1);
  return *this;
}

int CompareNoCase(const char* a, const char* b) { return CompareNoCaseAscii(a, b); }

CLunexString operator+(const CLunexString& a, const CLunexString& b) {
  CLunexString result;
  result.reserve(a.size() + b.size());
  result.append(a);
  result.append(b);
  return result;
}

CLunexString operator+(const CLunexString& a, char b) { return a.AppendCharCopy(b); }

// A null b adds nothing, because the += used here ignores it.
CLunexString operator+(const CLunexString& a, const char* b) {
  CLunexString result(a);
  result += b;
  return result;
}

CLunexString operator+(const CLunexString& a, char* b) { return a + static_cast<const char*>(b); }

// A null a counts as an empty string through the constructor.
CLunexString operator+(const char* a, const CLunexString& b) {
  CLunexString result(a);
  result += b;
  return result;
}

CLunexString operator+(char a, const CLunexString& b) {
  CLunexString result;
  result.reserve(b.size() + 1);
  result.push_back(a);
  result.append(b);
  return result;
}

// The one shared object is built on the first call and lasts until the program ends, so the
// reference can be handed out freely.
const CLunexString& EmptyLunexString() {
  static const CLunexString empty;
  return empty;
}
