// ClientTexts.cpp - "C" number texts through std::to_chars, and flag texts in the store.
#include "selection-client/internal/ClientTexts.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "mechanics/framework/PageUtilities.h"

namespace {

// Room for any double in "%.Nf" with the few decimals used here (309 integer digits at most).
constexpr int kNumberTextRoom = 400;

CLunexString FormatClientNumber(double value, std::chars_format format, int precision) {
  char buffer[kNumberTextRoom];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (result.ec != std::errc()) return CLunexString();
  return CLunexString(buffer, static_cast<size_t>(result.ptr - buffer));
}

// Up to this many significant digits the shortest round-trip digits of a normal double, when
// there are no more of them, are also its correctly rounded digits: the double lies within 2^-52
// of them (relative), far inside half a step of the last digit kept.
constexpr int kMostShortestDigits = 15;

// printf's "%.<digits>g" of a normal double or zero built from its shortest round-trip digits,
// which to_chars finds several times faster than the digits of a given precision. False when
// the value has more shortest digits than asked for (or is no such double); the caller then
// formats it at the precision.
bool FormatShortestGeneralNumber(double value, int digits, CLunexString& text) {
  if (digits < 1 || digits > kMostShortestDigits || !(std::isnormal(value) || value == 0.0)) return false;
  // "-d.ddde-XXX": sign, at most 17 digits, point, 'e', sign, three exponent digits.
  char scientific[32];
  const std::to_chars_result result =
      std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
  if (result.ec != std::errc()) return false;
  const char* const end = result.ptr;
  const char* position = scientific;
  const bool negative = *position == '-';
  if (negative) ++position;
  char significant[20];
  int digitCount = 0;
  for (; position < end && *position != 'e'; ++position) {
    if (*position == '.') continue;
    if (digitCount == static_cast<int>(sizeof significant)) return false;
    significant[digitCount++] = *position;
  }
  if (digitCount > digits || position == end) return false;
  int exponent = 0;
  const char* exponentText = position + 1;
  if (*exponentText == '+') ++exponentText;
  if (std::from_chars(exponentText, end, exponent).ec != std::errc()) return false;
  // %g writes the exponent form for exactly these exponents, and removes trailing zeros, which
  // the shortest digits never have: the scientific text is then already the answer.
  if (exponent < -4 || exponent >= digits) {
    text.assign(scientific, static_cast<size_t>(end - scientific));
    return true;
  }
  text.clear();
  if (negative) text += '-';
  if (exponent < 0) {
    text += "0.";
    text.append(static_cast<size_t>(-exponent - 1), '0');
    text.append(significant, static_cast<size_t>(digitCount));
    return true;
  }
  const int integerDigits = exponent + 1;
  if (digitCount <= integerDigits) {
    text.append(significant, static_cast<size_t>(digitCount));
    text.append(static_cast<size_t>(integerDigits - digitCount), '0');
  } else {
    text.append(significant, static_cast<size_t>(integerDigits));
    text += '.';
    text.append(significant + integerDigits, static_cast<size_t>(digitCount - integerDigits));
  }
  return true;
}

// The text after leading blanks and one '+', which from_chars does not take.
const char* NumberStart(const CLunexString& text) {
  const char* first = text.c_str();
  while (*first == ' ' || *first == '\t' || *first == '\n' || *first == '\r' || *first == '\f' ||
         *first == '\v')
    ++first;
  if (*first == '+' && first[1] != '-') ++first;
  return first;
}

void LogUnsafeTranslation(const char* caller, const CLunexString& format) {
  QNLogTrace::GetInstance().Printf("%s - the translation is no format of its values: %s\n", caller,
                                   format.c_str());
}

}  // namespace

CLunexString FormatFixedNumber(double value, int decimals) {
  return FormatClientNumber(value, std::chars_format::fixed, decimals);
}

CLunexString FormatGeneralNumber(double value, int digits) {
  CLunexString text;
  if (FormatShortestGeneralNumber(value, digits, text)) return text;
  return FormatClientNumber(value, std::chars_format::general, digits);
}

double LeadingNumber(const CLunexString& text) {
  const char* first = NumberStart(text);
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(first, text.c_str() + text.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

int32_t LeadingInteger(const CLunexString& text) {
  const char* first = NumberStart(text);
  int64_t value = 0;
  const std::from_chars_result result = std::from_chars(first, text.c_str() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    return *first == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  if (result.ec != std::errc()) return 0;
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

CLunexString FormatTranslatedInteger(const char* caller, const CLunexString& format, int value) {
  CLunexString text;
  if (IsSafeFormat(format.c_str(), {EFormatArgKind::Int})) {
    text.Format(format.c_str(), value);
  } else {
    LogUnsafeTranslation(caller, format);
    text.Format("%s %d", format.c_str(), value);
  }
  return text;
}

CLunexString FormatTranslatedIntegers(const char* caller, const CLunexString& format, int first, int second) {
  CLunexString text;
  if (IsSafeFormat(format.c_str(), {EFormatArgKind::Int, EFormatArgKind::Int})) {
    text.Format(format.c_str(), first, second);
  } else {
    LogUnsafeTranslation(caller, format);
    text.Format("%s %d %d", format.c_str(), first, second);
  }
  return text;
}

CLunexString FormatTranslatedText(const char* caller, const CLunexString& format, const CLunexString& value) {
  CLunexString text;
  if (IsSafeFormat(format.c_str(), {EFormatArgKind::String})) {
    text.Format(format.c_str(), value.c_str());
  } else {
    LogUnsafeTranslation(caller, format);
    text = format + " " + value;
  }
  return text;
}

CLunexString FormatTranslatedTexts(const char* caller, const CLunexString& format, const CLunexString& first,
                                   const CLunexString& second) {
  CLunexString text;
  if (IsSafeFormat(format.c_str(), {EFormatArgKind::String, EFormatArgKind::String})) {
    text.Format(format.c_str(), first.c_str(), second.c_str());
  } else {
    LogUnsafeTranslation(caller, format);
    text = format + " " + first + " " + second;
  }
  return text;
}

const char* StoreFlagText(bool flag) { return flag ? "true" : "false"; }

bool ReadStoreFlag(const CLunexString& path) { return GetStoreText(path) == "true"; }
