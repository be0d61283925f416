// ClientTexts.cpp - "C" number texts through std::to_chars, and flag texts in the store.
#include "selection-client/internal/ClientTexts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// Up to this many significant digits a double that a decimal of that many digits converts to
// has that decimal as its correctly rounded digits: the decimal lies within one unit of the
// double's last bit (2^-52 relative), far inside half a step of its own last digit.
constexpr int kMostExactDigits = 15;
// The powers of ten that are exact doubles, 10^0 to 10^22.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// %g writes numbers from 10^-4 on without an exponent.
constexpr int kLowestFixedExponent = -4;

// printf's "%.<digits>g" of a number that %g writes without an exponent and that is exactly the
// double of a decimal with at most that many digits, as the library's rounded values are: the
// number scaled to an integer of that many digits, checked by converting back, gives the digits
// without the general conversion. False for any other value; the caller converts it.
bool FormatDecimalGeneralNumber(double value, int digits, CLunexString& text) {
  if (digits < 1 || digits > kMostExactDigits) return false;
  const double magnitude = value < 0.0 ? -value : value;
  // Also false for NaN.
  if (!(magnitude >= 1e-4 && magnitude < kExactPowersOfTen[digits])) return false;
  // The leading digit's exponent, guessed through a rounded product: a wrong guess puts the
  // digits out of their range or fails the check after, and a guess that passes both is right.
  int exponent = digits - 1;
  while (exponent > kLowestFixedExponent && magnitude * kExactPowersOfTen[-kLowestFixedExponent] <
                                                kExactPowersOfTen[exponent - kLowestFixedExponent]) {
    --exponent;
  }
  const int scale = digits - 1 - exponent;
  const double scaled = std::nearbyint(magnitude * kExactPowersOfTen[scale]);
  if (!(scaled >= kExactPowersOfTen[digits - 1] && scaled < kExactPowersOfTen[digits])) return false;
  if (scaled / kExactPowersOfTen[scale] != magnitude) return false;
  char digitText[kMostExactDigits];
  auto integer = static_cast<uint64_t>(scaled);
  for (int i = digits - 1; i >= 0; --i) {
    digitText[i] = static_cast<char>('0' + integer % 10);
    integer /= 10;
  }
  int significant = digits;
  while (significant > 1 && digitText[significant - 1] == '0') --significant;
  // "-0." and four zeros at most before the digits.
  char out[kMostExactDigits + 8];
  char* end = out;
  if (value < 0.0) *end++ = '-';
  if (exponent < 0) {
    *end++ = '0';
    *end++ = '.';
    for (int zero = exponent + 1; zero < 0; ++zero) *end++ = '0';
    for (int i = 0; i < significant; ++i) *end++ = digitText[i];
  } else {
    const int integerDigits = exponent + 1;
    for (int i = 0; i < integerDigits; ++i) *end++ = digitText[i];
    if (significant > integerDigits) {
      *end++ = '.';
      for (int i = integerDigits; i < significant; ++i) *end++ = digitText[i];
    }
  }
  text.assign(out, static_cast<size_t>(end - out));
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
  if (FormatDecimalGeneralNumber(value, digits, text)) return text;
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
