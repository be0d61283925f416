// CString.cpp - the window framework's byte string.
#include "platform/framework/CString.h"

#include "platform/text/AsciiText.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {}  // namespace

CString::CString(const char* text) {
  if (text != nullptr) m_text = text;
}

// Copies exactly length bytes, zero bytes included, so the text needs no terminator. A null text
// or a length of 0 or less gives an empty string.
CString::CString(const char* text, int length) {
  if (text != nullptr && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

// Null empties the string. A pointer to the terminating zero still counts as inside the own
// storage, which is why the upper bound is compared with > and not >=.
CString& CString::operator=(const char* text) {
  if (text == nullptr) {
    m_text.clear();
  } else if (text < m_text.data() || text > m_text.data() + m_text.size()) {
    m_text = text;
  } else {
    m_text = std::string(text);  // the text lies inside our own storage
  }
  return *this;
}

CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& other) {
  m_text += other.m_text;
  return *this;
}

CString& CString::operator+=(const char* text) {
  // The temporary copy keeps the source intact when text points into this string, whose buffer may
  // move as it grows.
  if (text != nullptr) m_text += std::string(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_text.push_back(ch);
  return *this;
}

// An index out of range answers a zero byte, which looks the same as a zero byte stored in the
// text.
char CString::GetAt(int index) const {
  return (index >= 0 && index < GetLength()) ? m_text[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<size_t>(index)] = ch;
}

// Comparison stops at the first zero byte on either side, null counts as the empty text, and the
// result is reduced to -1, 0 or 1.
int CString::Compare(const char* text) const {
  int result = std::strcmp(m_text.c_str(), text != nullptr ? text : "");
  return (result > 0) - (result < 0);
}

int CString::CompareNoCase(const char* text) const {
  int result = CompareNoCaseAscii(m_text.c_str(), text);
  return (result > 0) - (result < 0);
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  if (start >= GetLength()) return -1;
  size_t pos = m_text.find(ch, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* text, int start) const {
  if (text == nullptr) return -1;
  if (start < 0) start = 0;
  // A start equal to the length is let through, unlike in the search for a character, because an
  // empty text is found there.
  if (start > GetLength()) return -1;
  size_t pos = m_text.find(text, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  size_t pos = m_text.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* chars) const {
  if (chars == nullptr || *chars == '\0') return -1;
  size_t pos = m_text.find_first_of(chars);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(std::string_view(m_text).substr(0, static_cast<size_t>(count)));
}

// The full length is more than is left after start, and substr cuts it down: Mid(3) of "hello"
// asks for 5 and gets "lo".
CString CString::Mid(int start) const { return Mid(start, GetLength()); }

CString CString::Mid(int start, int count) const {
  // A negative start moves to 0 without shortening the count, so Mid(-2, 3) of "hello" is "hel".
  if (start < 0) start = 0;
  if (count <= 0 || start >= GetLength()) return CString();
  return CString(std::string_view(m_text).substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  // Also keeps the subtraction below from wrapping when count exceeds the length.
  if (count >= GetLength()) return *this;
  return CString(std::string_view(m_text).substr(m_text.size() - static_cast<size_t>(count)));
}

int CString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& ch : m_text) {
    if (ch == oldChar) {
      ch = newChar;
      ++count;
    }
  }
  return count;
}

// Scans left to right over the old text and builds the result apart, so inserted text is never
// searched again and replacing "a" with "aa" ends. Matches do not overlap: "aa" to "b" in "aaa"
// gives "ba" and a count of 1. An empty or null oldText changes nothing; a null newText deletes
// the matches.
int CString::Replace(const char* oldText, const char* newText) {
  if (oldText == nullptr || *oldText == '\0') return 0;
  const std::string from(oldText);
  const std::string to(newText != nullptr ? newText : "");
  int count = 0;
  std::string result;
  size_t pos = 0;
  for (size_t hit; (hit = m_text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    result.append(m_text, pos, hit - pos);
    result += to;
    ++count;
  }
  // Without a match the result was never filled, so the text must stay as it is.
  if (count > 0) {
    result.append(m_text, pos, std::string::npos);
    m_text.swap(result);
  }
  return count;
}

int CString::Remove(char ch) {
  size_t before = m_text.size();
  std::erase(m_text, ch);
  return static_cast<int>(before - m_text.size());
}

// Clamps the index to the ends of the text and returns the new length, or the unchanged length for
// null. Inserting from a copy allows text to point into this string.
int CString::Insert(int index, const char* text) {
  if (text == nullptr) return GetLength();
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_text.insert(static_cast<size_t>(index), std::string(text));
  return GetLength();
}

// A zero byte inserts nothing, because it reaches the other overload as an empty text.
int CString::Insert(int index, char ch) {
  const char text[2] = {ch, '\0'};
  return Insert(index, text);
}

// A count reaching past the end deletes only up to the end; the length left is returned.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::MakeUpper() {
  for (char& ch : m_text) ch = ToUpperAscii(ch);
  return *this;
}

CString& CString::MakeLower() {
  for (char& ch : m_text) ch = ToLowerAscii(ch);
  return *this;
}

// Trimming the right end first leaves fewer bytes to move when the left end is erased; the result
// is the same either way.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft() {
  // Only the size of the trimmed view is used: the difference is the number of leading bytes to
  // erase.
  m_text.erase(0, m_text.size() - TrimLeftView(m_text).size());
  return *this;
}

CString& CString::TrimRight() {
  m_text.resize(TrimRightView(m_text).size());
  return *this;
}

CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft(const char* chars) {
  if (chars == nullptr || *chars == '\0') return *this;
  size_t first = m_text.find_first_not_of(chars);
  // Finding no other character means the whole text consists of chars, so all of it goes.
  m_text.erase(0, first == std::string::npos ? m_text.size() : first);
  return *this;
}

CString& CString::TrimRight(const char* chars) {
  if (chars == nullptr || *chars == '\0') return *this;
  size_t last = m_text.find_last_not_of(chars);
  // For "abxx" and "x" the last kept index is 1, so the size becomes 2; a text made up wholly of
  // chars becomes empty.
  m_text.resize(last == std::string::npos ? 0 : last + 1);
  return *this;
}

// A zero byte makes an empty set, which trims nothing.
CString& CString::Trim(char ch) {
  const char chars[2] = {ch, '\0'};
  return Trim(chars);
}

CString& CString::TrimLeft(char ch) {
  const char chars[2] = {ch, '\0'};
  return TrimLeft(chars);
}

CString& CString::TrimRight(char ch) {
  const char chars[2] = {ch, '\0'};
  return TrimRight(chars);
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// Formats in two passes, first to measure and then to write. The old text is replaced only at the
// end, so the arguments may point into this string.
void CString::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    m_text.clear();
    return;
  }
  va_list probe;
  // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
  // second pass.
  va_copy(probe, args);
  int needed = std::vsnprintf(nullptr, 0, format, probe);
  va_end(probe);
  // A negative result reports a formatting error, and the string ends up empty instead of keeping
  // its old text.
  if (needed < 0) {
    m_text.clear();
    return;
  }
  // The measured length leaves out the terminating zero that vsnprintf also writes. Formatting 123
  // with "%d" needs 3, takes a buffer of 4 and assigns 3 characters.
  std::vector<char> buffer(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  m_text.assign(buffer.data(), static_cast<size_t>(needed));
}

CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

// A null b adds nothing, as operator+= skips it.
CString operator+(const CString& a, const char* b) {
  CString result(a);
  result += b;
  return result;
}

// A null a starts from the empty string, so the result equals b.
CString operator+(const char* a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, char b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(char a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}
