// TextHelpers.cpp - replace, trim, split and field helpers on the framework string.
#include "foundation/text/TextHelpers.h"

#include "platform/text/Unicode.h"

#include <cstddef>
#include <string_view>

namespace {

// A null text gives an empty result, so the two callers below then simply remove the run of
// characters.
CString RepeatTextHelper(const char* text, int count) {
  CString result;
  if (text == nullptr) return result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

}  // namespace

void ReplaceText(CString& text, const char* pattern, const char* replacement) {
  text.Replace(pattern, replacement);
}

void ReplaceCharByText(CString& text, char ch, const char* replacement) {
  text.Replace(CharToCString(ch), replacement);
}

void ReplaceTextByChar(CString& text, const char* pattern, char ch) {
  text.Replace(pattern, CharToCString(ch));
}

void ReplaceLeadingChar(CString& text, char ch, const char* replacement) {
  int count = 0;
  while (count < text.GetLength() && text.GetAt(count) == ch) ++count;
  // Without a leading ch the text is left untouched. Otherwise the replacement goes in once per
  // counted character: "007" with "0" replaced by "ab" gives "abab7".
  if (count == 0) return;
  text = RepeatTextHelper(replacement, count) + text.Mid(count);
}

// Counts backwards from the end. A text made of ch alone stops the loop at its length, and the
// result is then only the repeated replacement.
void ReplaceTrailingChar(CString& text, char ch, const char* replacement) {
  const int length = text.GetLength();
  int count = 0;
  while (count < length && text.GetAt(length - 1 - count) == ch) ++count;
  if (count == 0) return;
  text = text.Left(length - count) + RepeatTextHelper(replacement, count);
}

void TrimTrailingSemicolons(CString& text) { text.TrimRight(';'); }

void StripTrailingZeros(CString& text) {
  // Without a separator the zeros belong to the whole number, and trimming them would change its
  // value.
  if (text.FindOneOf(".,") < 0) return;
  text.TrimRight('0');
  // The separator found above stops the trimming, so the text still has at least one character
  // here. "0.00" is now "0." and becomes "0".
  const char last = text.GetAt(text.GetLength() - 1);
  if (last == '.' || last == ',') text.Delete(text.GetLength() - 1);
}

CString ZeroString(int n) { return CString('0', n); }

CString LowerCopy(const CString& text) {
  CString copy(text);
  copy.MakeLower();
  return copy;
}

// Skips index separators, then takes the text up to the next one. For "a;b;c" and index 1, start
// becomes 2 and end is 3, which gives "b".
CString GetSemicolonField(const CString& text, int index) {
  if (index < 0) return CString();
  int start = 0;
  for (int field = 0; field < index; ++field) {
    const int separator = text.Find(';', start);
    if (separator < 0) return CString();
    start = separator + 1;
  }
  const int end = text.Find(';', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

void SplitToArray(std::vector<CString>& array, const CString& text, char separator) {
  // Cleared before text is read, so text must not be an element of this array.
  array.clear();
  int start = 0;
  for (int end; (end = text.Find(separator, start)) >= 0; start = end + 1) {
    array.push_back(text.Mid(start, end - start));
  }
  // After a closing separator start equals the length, so no empty last piece is added.
  if (start < text.GetLength()) array.push_back(text.Mid(start));
}

CString WideToMultibyte(const char16_t* wide) {
  // A string view cannot be built from a null pointer, so this test has to come first.
  if (wide == nullptr) return CString();
  return CString(Utf16ToUtf8(std::u16string_view(wide)));
}

CString WideToMultibyte(const std::u16string& wide) { return CString(Utf16ToUtf8(wide)); }

CString CharToCString(char ch) { return CString(ch, 1); }
