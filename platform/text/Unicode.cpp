// Unicode.cpp - the UTF-8 / UTF-16 codec.
#include "platform/text/Unicode.h"

#include "platform/text/OwnedLocale.h"

#include <wctype.h>

#include <type_traits>

void AppendCodePointUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendCodePointUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

bool DecodeUtf8CodePoint(std::string_view text, size_t& pos, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    code = lead;
    ++pos;
    return true;
  }
  size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    minimum = 0x10000;
  } else {
    return false;
  }
  if (length > text.size() - pos) return false;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || IsSurrogate(value)) return false;
  code = value;
  pos += length;
  return true;
}

char32_t DecodeUtf8CodePointOrReplacement(std::string_view text, size_t& pos) {
  char32_t code = 0;
  if (DecodeUtf8CodePoint(text, pos, code)) return code;
  ++pos;
  return kUnicodeReplacementCharacter;
}

// Most texts are ASCII throughout: an ASCII character is one byte and one unit in both forms,
// so the conversions copy it without decoding, a text that is all ASCII in two passes (test,
// then copy) that the compiler does many characters at a time.

namespace {

// Up to this many units a UTF-16 text is narrowed on the stack while it is tested for ASCII.
constexpr size_t kShortAsciiTextLength = 64;

// Plain loops over local pointers and counts, so that stores of characters (which may alias
// anything) leave nothing to reload.
template <class Unit>
bool AllUnitsAscii(std::basic_string_view<Unit> text) {
  const Unit* const units = text.data();
  const size_t count = text.size();
  char32_t bits = 0;
  for (size_t i = 0; i < count; ++i) bits |= static_cast<std::make_unsigned_t<Unit>>(units[i]);
  return bits < 0x80;
}

// out := the text, whose units are all below 0x80, in the output's unit.
template <class Output, class Unit>
void AssignAsciiText(Output& out, std::basic_string_view<Unit> text) {
  const Unit* const source = text.data();
  const size_t count = text.size();
  out.resize(count);
  typename Output::value_type* const target = out.data();
  for (size_t i = 0; i < count; ++i) target[i] = static_cast<typename Output::value_type>(source[i]);
}

// The C.UTF-8 character tables, made at the first use.
locale_t CaseMappingLocale() {
  static const COwnedLocale locale(LC_CTYPE_MASK, "C.UTF-8");
  return locale.Get();
}

}  // namespace

char32_t UnicodeUpperCase(char32_t code) {
  const locale_t locale = CaseMappingLocale();
  if (locale == static_cast<locale_t>(nullptr)) return code;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
}

char32_t UnicodeLowerCase(char32_t code) {
  const locale_t locale = CaseMappingLocale();
  if (locale == static_cast<locale_t>(nullptr)) return code;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), locale));
}

bool IsAsciiText(std::string_view text) { return AllUnitsAscii(text); }
bool IsAsciiText(std::u16string_view text) { return AllUnitsAscii(text); }

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  if (AllUnitsAscii(text)) {
    AssignAsciiText(out, text);
    return out;
  }
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      out.push_back(static_cast<char16_t>(lead));
      ++pos;
      continue;
    }
    AppendCodePointUtf16(out, DecodeUtf8CodePointOrReplacement(text, pos));
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  // Short texts (names, type codes, numbers) are narrowed into a local buffer in the same pass
  // that tests them, and the result is made from it in one piece.
  if (text.size() <= kShortAsciiTextLength) {
    char narrowed[kShortAsciiTextLength];
    const char16_t* const units = text.data();
    const size_t count = text.size();
    char16_t bits = 0;
    for (size_t i = 0; i < count; ++i) {
      bits |= units[i];
      narrowed[i] = static_cast<char>(units[i]);
    }
    if (bits < 0x80) return std::string(narrowed, count);
  }
  std::string out;
  // A short text came here only because it is not all ASCII.
  if (text.size() > kShortAsciiTextLength && AllUnitsAscii(text)) {
    AssignAsciiText(out, text);
    return out;
  }
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code = CombineSurrogates(code, text[++i]);
    } else if (IsSurrogate(code)) {
      code = kUnicodeReplacementCharacter;
    }
    AppendCodePointUtf8(out, code);
  }
  return out;
}

std::u16string Utf8ToUtf16Unchecked(std::string_view text) {
  const auto byteAt = [&](size_t i) -> char32_t {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const auto sequenceLength = [](char32_t lead) -> size_t {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    return lead >= 0xF0 ? 4 : 3;
  };
  size_t units = 0;
  for (size_t i = 0; i < text.size(); i += sequenceLength(byteAt(i))) units += byteAt(i) >= 0xF0 ? 2 : 1;
  std::u16string out;
  out.reserve(units);
  for (size_t i = 0; i < text.size(); i += sequenceLength(byteAt(i))) {
    const char32_t lead = byteAt(i);
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
    } else if (lead < 0xE0) {
      out += static_cast<char16_t>(((lead & 0x1F) << 6) + (byteAt(i + 1) & 0x7F));
    } else if (lead >= 0xF0) {
      const char32_t code = ((lead & 0x07) << 18) | ((byteAt(i + 1) & 0x3F) << 12) |
                            ((byteAt(i + 2) & 0x3F) << 6) | (byteAt(i + 3) & 0x3F);
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(((lead & 0x0F) << 12) | ((byteAt(i + 1) & 0x3F) << 6) |
                                   (byteAt(i + 2) & 0x3F));
    }
  }
  return out;
}

std::string Utf16ToUtf8Unchecked(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (IsSurrogate(code) && i + 1 < text.size())
      code = 0x10000 + ((code & 0x3FF) << 10) + (text[++i] & 0x3FF);
    AppendCodePointUtf8(out, code);
  }
  return out;
}
