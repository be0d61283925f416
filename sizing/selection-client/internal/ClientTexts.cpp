// ClientTexts.cpp - "C" number texts through std::to_chars, and flag texts in the store.
#include "selection-client/internal/ClientTexts.h"

#include <charconv>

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

}  // namespace

CLunexString FormatFixedNumber(double value, int decimals) {
  return FormatClientNumber(value, std::chars_format::fixed, decimals);
}

CLunexString FormatGeneralNumber(double value, int digits) {
  return FormatClientNumber(value, std::chars_format::general, digits);
}

const char* StoreFlagText(bool flag) { return flag ? "true" : "false"; }

bool ReadStoreFlag(const CLunexString& path) { return GetStoreText(path) == "true"; }
