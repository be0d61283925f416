// ClientTexts.cpp - "C" number texts through std::to_chars, and flag texts in the store.
#include "selection-client/internal/ClientTexts.h"

#include <charconv>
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
