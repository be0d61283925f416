// AsciiText.h - case and blanks of ASCII text, for names, keys and markers that are ASCII by rule.
//
// Only the letters A-Z and a-z change case; every other byte, UTF-8 included, stays as it is and
// compares as an unsigned byte. The process locale plays no part.
#pragma once

#include <string_view>

// The blanks of the "C" locale: space, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr std::string_view kAsciiSpaces = " \t\n\v\f\r";

constexpr bool IsAsciiSpace(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }
constexpr char ToLowerAscii(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}
constexpr char ToUpperAscii(char ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// Compares two NUL-terminated texts without case (null counts as empty): the difference of the
// first pair of unequal folded bytes, 0 when the texts are equal.
int CompareNoCaseAscii(const char* a, const char* b);
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);
bool StartsWithNoCaseAscii(std::string_view text, std::string_view prefix);

// The text without the given characters at the front, the back or both ends.
std::string_view TrimLeftView(std::string_view text, std::string_view chars = kAsciiSpaces);
std::string_view TrimRightView(std::string_view text, std::string_view chars = kAsciiSpaces);
std::string_view TrimView(std::string_view text, std::string_view chars = kAsciiSpaces);
// The text without every whole copy of the pattern at the front or at the back: "ababa" less
// "ab" at the front is "a". An empty pattern takes nothing away.
std::string_view TrimRepeatsLeftView(std::string_view text, std::string_view pattern);
std::string_view TrimRepeatsRightView(std::string_view text, std::string_view pattern);
