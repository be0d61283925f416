// FormatCheck.cpp - the directive parser behind the format-text check.
//
// One pass over the text reads each directive as printf would: '%', flags, width, precision,
// length modifier, conversion. Anything the parser does not know stops the check with false,
// so the accepted language is a strict subset of what printf understands.
#include "foundation/text/FormatCheck.h"

#include <cstring>

namespace {

struct SFormatCheckDirective {
  SFormatConversion conversion;
  bool literalPercent = false;  // the directive is "%%"
  bool alternateFlag = false;   // '#'
  bool zeroFlag = false;        // '0'
};

bool FormatCheckIsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads a decimal field at text, saturating just above the bound so that no digit string can
// overflow; returns the first byte after it.
const char* FormatCheckReadNumber(const char* text, int& value) {
  value = 0;
  while (FormatCheckIsDigit(*text)) {
    if (value <= kMaxFormatField) value = value * 10 + (*text - '0');
    ++text;
  }
  return text;
}

// Parses one directive starting just after its '%'. Returns the first byte after the
// directive, or null when the directive is malformed or asks for something never allowed
// ('*', a positional argument, a field above the bound).
const char* FormatCheckParseDirective(const char* text, SFormatCheckDirective& directive) {
  directive = SFormatCheckDirective();
  if (*text == '%') {
    directive.literalPercent = true;
    return text + 1;
  }
  for (;; ++text) {
    if (*text == '#') {
      directive.alternateFlag = true;
    } else if (*text == '0') {
      directive.zeroFlag = true;
    } else if (*text != '-' && *text != '+' && *text != ' ') {
      break;
    }
  }
  if (*text == '*') return nullptr;
  int width = 0;
  text = FormatCheckReadNumber(text, width);
  if (*text == '$') return nullptr;
  if (width > kMaxFormatField) return nullptr;
  if (*text == '.') {
    ++text;
    if (*text == '*') return nullptr;
    int precision = 0;
    text = FormatCheckReadNumber(text, precision);
    if (precision > kMaxFormatField) return nullptr;
    directive.conversion.hasPrecision = true;
  }
  int lengthSize = 0;
  if ((text[0] == 'h' && text[1] == 'h') || (text[0] == 'l' && text[1] == 'l')) {
    lengthSize = 2;
  } else if (*text != '\0' && std::strchr("hlLjztq", *text) != nullptr) {
    lengthSize = 1;
  }
  for (int i = 0; i < lengthSize; ++i) directive.conversion.length[i] = text[i];
  text += lengthSize;
  // Every conversion printf knows, so that a first conversion can be named even when the check
  // will refuse it; the kinds decide what is accepted.
  if (*text == '\0' || std::strchr("diouxXeEfFgGaAcspnCSm", *text) == nullptr) return nullptr;
  directive.conversion.letter = *text;
  return text + 1;
}

bool FormatCheckLengthIs(const SFormatConversion& conversion, const char* length) {
  return std::strcmp(conversion.length, length) == 0;
}

bool FormatCheckFits(const SFormatCheckDirective& directive, EFormatArgKind kind) {
  const SFormatConversion& conversion = directive.conversion;
  const char letter = conversion.letter;
  const bool integerLetter = std::strchr("diouxX", letter) != nullptr;
  const bool floatLetter = std::strchr("eEfFgGaA", letter) != nullptr;
  if (directive.alternateFlag && !floatLetter && std::strchr("oxX", letter) == nullptr) return false;
  if (directive.zeroFlag && !integerLetter && !floatLetter) return false;
  switch (kind) {
    case EFormatArgKind::Int:
      return integerLetter && (FormatCheckLengthIs(conversion, "") || FormatCheckLengthIs(conversion, "h") ||
                               FormatCheckLengthIs(conversion, "hh"));
    case EFormatArgKind::Long:
      return integerLetter && FormatCheckLengthIs(conversion, "l");
    case EFormatArgKind::Double:
      return floatLetter && (FormatCheckLengthIs(conversion, "") || FormatCheckLengthIs(conversion, "l"));
    case EFormatArgKind::String:
      return letter == 's' && FormatCheckLengthIs(conversion, "");
    case EFormatArgKind::Pointer:
      return letter == 'p' && FormatCheckLengthIs(conversion, "") && !conversion.hasPrecision;
  }
  return false;
}

}  // namespace

bool FindFirstFormatConversion(const char* format, SFormatConversion& conversion) {
  conversion = SFormatConversion();
  if (format == nullptr) return false;
  for (const char* text = std::strchr(format, '%'); text != nullptr; text = std::strchr(text, '%')) {
    SFormatCheckDirective directive;
    text = FormatCheckParseDirective(text + 1, directive);
    if (text == nullptr) return false;
    if (!directive.literalPercent) {
      conversion = directive.conversion;
      return true;
    }
  }
  return false;
}

bool IsSafeFormat(const char* format, std::initializer_list<EFormatArgKind> expected) {
  if (format == nullptr) return false;
  const EFormatArgKind* nextKind = expected.begin();
  for (const char* text = std::strchr(format, '%'); text != nullptr; text = std::strchr(text, '%')) {
    SFormatCheckDirective directive;
    text = FormatCheckParseDirective(text + 1, directive);
    if (text == nullptr) return false;
    if (directive.literalPercent) continue;
    if (nextKind == expected.end() || !FormatCheckFits(directive, *nextKind)) return false;
    ++nextKind;
  }
  return nextKind == expected.end();
}
