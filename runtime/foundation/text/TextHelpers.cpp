// TextHelpers.cpp - replace, trim, split and field helpers on the framework string.
#include "foundation/text/TextHelpers.h"

#include <cstddef>
#include <string_view>

namespace {

CString RepeatTextHelper(const char* text, int count) {
  CString result;
  if (text == nullptr) return result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

void AppendWideCodePointAsUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

CString WideToMultibyteHelper(std::u16string_view wide) {
  constexpr char32_t kWideReplacementCharacter = 0xFFFD;
  std::string out;
  out.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    const char32_t unit = wide[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF) {
      const char32_t low = wide[++i];
      AppendWideCodePointAsUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendWideCodePointAsUtf8(out, kWideReplacementCharacter);
    } else {
      AppendWideCodePointAsUtf8(out, unit);
    }
  }
  return CString(out);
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
  if (count == 0) return;
  text = RepeatTextHelper(replacement, count) + text.Mid(count);
}

void ReplaceTrailingChar(CString& text, char ch, const char* replacement) {
  const int length = text.GetLength();
  int count = 0;
  while (count < length && text.GetAt(length - 1 - count) == ch) ++count;
  if (count == 0) return;
  text = text.Left(length - count) + RepeatTextHelper(replacement, count);
}

void TrimTrailingSemicolons(CString& text) {
  text.TrimRight(';');
}

void StripTrailingZeros(CString& text) {
  if (text.FindOneOf(".,") < 0) return;
  text.TrimRight('0');
  const char last = text.GetAt(text.GetLength() - 1);
  if (last == '.' || last == ',') text.Delete(text.GetLength() - 1);
}

CString ZeroString(int n) {
  return CString('0', n);
}

CString LowerCopy(const CString& text) {
  CString copy(text);
  copy.MakeLower();
  return copy;
}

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
  array.clear();
  int start = 0;
  for (int end; (end = text.Find(separator, start)) >= 0; start = end + 1) {
    array.push_back(text.Mid(start, end - start));
  }
  if (start < text.GetLength()) array.push_back(text.Mid(start));
}

CString WideToMultibyte(const char16_t* wide) {
  if (wide == nullptr) return CString();
  return WideToMultibyteHelper(std::u16string_view(wide));
}

CString WideToMultibyte(const std::u16string& wide) {
  return WideToMultibyteHelper(wide);
}

CString CharToCString(char ch) {
  return CString(ch, 1);
}
