// AsciiText.cpp - ASCII case folding and trimming.
#include "platform/text/AsciiText.h"

// Compares text by folding both sides byte by byte, and trims it by narrowing views. The trimming
// functions copy nothing: their results point into the caller's text and are valid only as long as
// it is.
int CompareNoCaseAscii(const char* a, const char* b) {
  const char* left = a != nullptr ? a : "";
  const char* right = b != nullptr ? b : "";
  for (;; ++left, ++right) {
    const int ca = static_cast<unsigned char>(ToLowerAscii(*left));
    const int cb = static_cast<unsigned char>(ToLowerAscii(*right));
    if (ca != cb) return ca - cb;
    // The bytes are equal here, so a zero ends both texts. A shorter text differs earlier: "ab"
    // against "abc" gives 0 - 99.
    if (ca == 0) return 0;
  }
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCaseAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimLeftView(std::string_view text, std::string_view chars) {
  const size_t first = text.find_first_not_of(chars);
  return first == std::string_view::npos ? text.substr(0, 0) : text.substr(first);
}

std::string_view TrimRightView(std::string_view text, std::string_view chars) {
  const size_t last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? text.substr(0, 0) : text.substr(0, last + 1);
}

std::string_view TrimView(std::string_view text, std::string_view chars) {
  // A text of nothing but chars is already empty after the right trim, and the left trim keeps it
  // so.
  return TrimLeftView(TrimRightView(text, chars), chars);
}

std::string_view TrimRepeatsLeftView(std::string_view text, std::string_view pattern) {
  // An empty pattern would match forever and remove nothing.
  if (pattern.empty()) return text;
  while (text.substr(0, pattern.size()) == pattern) text.remove_prefix(pattern.size());
  return text;
}

std::string_view TrimRepeatsRightView(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return text;
  // The size test comes first because the subtraction would wrap for a text shorter than the
  // pattern.
  while (text.size() >= pattern.size() && text.substr(text.size() - pattern.size()) == pattern) {
    text.remove_suffix(pattern.size());
  }
  return text;
}
