// CLunexString.h - the byte string of the program's own code.
//
// A standard byte string (length-counted, always NUL-terminated, texts of up to 15 bytes held
// inline) with the convenience operations the runtime and the sizing code use: find, extract,
// replace, trim, split, case conversion and printf-style formatting. Content is bytes, UTF-8 on
// this system; the class never interprets an encoding. Equality and ordering are byte-wise.
// Positions are 0-based byte indexes; -1 means "not found". Only GetAt, At, Erase and Mid(start)
// raise std::out_of_range; every other operation clips or ignores as documented.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

class CLunexString : public std::string {
public:
  CLunexString() = default;
  CLunexString(const CLunexString&) = default;
  CLunexString(CLunexString&&) noexcept = default;
  // Exactly length bytes from text (NUL bytes included).
  CLunexString(const char* text, size_t length);
  // Up to the terminator; a null pointer gives an empty string.
  CLunexString(const char* text);  // NOLINT: implicit on purpose, texts flow in everywhere
  CLunexString(const std::string& text) : std::string(text) {}                 // NOLINT
  CLunexString(std::string&& text) noexcept : std::string(std::move(text)) {}  // NOLINT

  CLunexString& operator=(const CLunexString&) = default;
  CLunexString& operator=(CLunexString&&) noexcept = default;
  // A null pointer leaves the string unchanged.
  CLunexString& operator=(const char* text);
  CLunexString& operator=(char ch);
  CLunexString& operator+=(const CLunexString& other);
  // A null pointer appends nothing.
  CLunexString& operator+=(const char* text);
  CLunexString& operator+=(char ch);

  // A new string made of this string and one character.
  CLunexString AppendCharCopy(char ch) const;
  void PushBack(char ch);
  // Makes room for n bytes plus the terminator.
  void Reserve(int n);

  int GetLength() const { return static_cast<int>(size()); }
  bool IsEmpty() const { return empty(); }
  void Empty() { clear(); }
  // Checked access: an index outside 0 .. length-1 raises std::out_of_range.
  char GetAt(int index) const;
  char* At(int index);
  const char* At(int index) const;
  // An index outside 0 .. length-1 is ignored.
  void SetAt(int index, char ch);
  // Removes count bytes from pos (clipped at the end; -1 means to the end). A pos beyond the
  // length raises std::out_of_range.
  void Erase(int pos, int count = -1);

  // A negative start counts as 0.
  int Find(char ch) const;
  int Find(char ch, int start) const;
  int Find(const char* text) const;
  int Find(const char* text, int start) const;
  int ReverseFind(char ch) const;
  // First byte that is one of "0123456789.".
  int FindFirstDigit() const;

  // n at or above the length, or negative, gives the whole string.
  CLunexString Left(int n) const;
  // start above the length raises std::out_of_range; start equal to it gives "".
  CLunexString Mid(int start) const;
  // Clipped at the end; start < 0 or start >= length gives "".
  CLunexString Mid(int start, int count) const;
  // The whole string when n >= length; "" for a negative n.
  CLunexString Right(int n) const;

  int Replace(char oldChar, char newChar);
  // Every occurrence, left to right, continuing after each inserted text. Returns 0 and changes
  // nothing when the string is empty, oldText is null or empty, or newText is null.
  int Replace(const char* oldText, const char* newText);
  // The first occurrence of the pattern (every one when all is set, each search starting one
  // byte after the last replacement) becomes the single character. Returns how many; an empty
  // pattern replaces nothing.
  int Replace(const CLunexString& pattern, char ch, bool all);
  // The first occurrence of the character becomes the text.
  void ReplaceFirst(char ch, const CLunexString& text);
  // The first "%NR%" becomes the text; a null text changes nothing.
  void ReplaceNR(const char* text);
  // Every "&amp;" becomes "&", one level only.
  void DecodeAmp();

  // White space is what isspace accepts in the "C" locale.
  CLunexString& Trim();
  CLunexString& Trim(char ch);
  CLunexString& TrimLeft();
  CLunexString& TrimRight();
  CLunexString& TrimLeft(char ch);
  CLunexString& TrimRight(char ch);
  // Repetitions of the whole text; an empty text changes nothing.
  CLunexString& TrimLeft(const char* text);
  CLunexString& TrimRight(const char* text);
  // As TrimLeft/TrimRight of the character, or of white space when ch is 0; returns the number
  // of bytes removed.
  int CountTrimLeft(char ch);
  int CountTrimRight(char ch);
  // Removes repetitions of the pattern; returns the number of repetitions (0 for "").
  int CountTrimLeft(const CLunexString& pattern);
  int CountTrimRight(const CLunexString& pattern);

  // Cuts at the first occurrence of ch (the last when direction < 0). left gets the text before
  // it (the whole text when absent); when absent the result is false and right is unchanged;
  // otherwise right gets the rest and the result is true when right is non-empty.
  [[nodiscard]] bool SplitAt(char ch, CLunexString& left, CLunexString& right, int direction = 1) const;
  // The same at the first occurrence of a separator text; an empty separator gives left = the
  // whole text, right emptied, false.
  [[nodiscard]] bool SplitAt(const char* separator, CLunexString& left, CLunexString& right) const;

  // ASCII letters only, up to the first NUL byte (the "C" rules, whatever the process locale).
  CLunexString& MakeUpper();
  CLunexString& MakeLower();
  CLunexString& ToUpper() { return MakeUpper(); }
  CLunexString& ToLower() { return MakeLower(); }
  // Negative, 0 or positive; folds ASCII letters only and stops at the first NUL byte. A null
  // text counts as empty.
  int CompareNoCase(const char* text) const;

  // printf-style; texts of up to 294,911 bytes, longer ones are cut there. A null format, or
  // one the C library rejects, gives an empty string.
  CLunexString& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  CLunexString& FormatV(const char* format, va_list args);
};

int CompareNoCase(const char* a, const char* b);

// Free concatenation; a null terminated text counts as empty.
CLunexString operator+(const CLunexString& a, const CLunexString& b);
CLunexString operator+(const CLunexString& a, char b);
CLunexString operator+(const CLunexString& a, const char* b);
CLunexString operator+(const CLunexString& a, char* b);
CLunexString operator+(const char* a, const CLunexString& b);
CLunexString operator+(char a, const CLunexString& b);

// The shared empty string returned by out-of-range list and substring accesses.
const CLunexString& EmptyLunexString();
