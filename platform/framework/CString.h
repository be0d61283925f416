// CString.h - the window framework's byte string, as the page, ODBC and text-database code uses it.
//
// A value type over a byte string with the framework's forgiving conventions: indexes and counts
// are clipped instead of raising, searches answer -1 when nothing is found, and a null text counts
// as empty. Content is bytes (UTF-8 on this system); nothing here interprets an encoding. Case
// conversion and case-insensitive comparison fold ASCII letters only, whatever the process locale.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
  CString() = default;
  CString(const char* text);  // NOLINT: implicit like the framework's; null gives an empty string
  CString(const char* text, int length);
  CString(char ch, int repeat = 1);
  CString(std::string_view text) : m_text(text) {}    // NOLINT
  CString(const std::string& text) : m_text(text) {}  // NOLINT

  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);

  operator const char*() const { return m_text.c_str(); }  // NOLINT: the framework's LPCTSTR
  const char* GetString() const { return m_text.c_str(); }
  const std::string& Str() const { return m_text; }

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  // Makes room for length bytes so that appending up to there does not reallocate; the content is
  // unchanged and a length at or below the current room does nothing.
  void Preallocate(int length) {
    if (length > 0) m_text.reserve(static_cast<size_t>(length));
  }
  // The byte at the index; 0 for an index outside the text.
  char GetAt(int index) const;
  // Sets the byte at the index; an index outside the text is ignored.
  void SetAt(int index, char ch);

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // First occurrence at or after start (a negative start counts as 0); -1 when absent.
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  // First byte that is one of the given bytes; -1 when none.
  int FindOneOf(const char* chars) const;

  // Clipped extraction: counts below 0 count as 0, starts beyond the end give an empty text.
  CString Left(int count) const;
  CString Mid(int start) const;
  CString Mid(int start, int count) const;
  CString Right(int count) const;

  // Replaces every occurrence, left to right, never rescanning inserted text; returns the count.
  // An empty or null old text replaces nothing.
  int Replace(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);
  // Removes every occurrence of the byte; returns how many.
  int Remove(char ch);
  // Inserts before the index (clipped to 0 .. length); returns the new length.
  int Insert(int index, const char* text);
  int Insert(int index, char ch);
  // Removes count bytes from the index, clipped; returns the new length.
  int Delete(int index, int count = 1);

  CString& MakeUpper();
  CString& MakeLower();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  // Removes leading/trailing bytes that are in the given set.
  CString& Trim(const char* chars);
  CString& TrimLeft(const char* chars);
  CString& TrimRight(const char* chars);
  CString& Trim(char ch);
  CString& TrimLeft(char ch);
  CString& TrimRight(char ch);

  // printf-style formatting into the string; the whole text, however long.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);

  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

private:
  std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);
