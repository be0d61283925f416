// NumberTextFuzz.cpp - libFuzzer target for the number parser and the number formatter.
//
// The input is read as a number text; the parsed value then goes through the formatter with
// options taken from the first bytes, and the result is parsed again. Only sanity is checked:
// nothing crashes, every text is a valid string and stays short. Inputs are cut at 256 bytes
// since the parser reads no more than a few dozen characters anyway.
#include "foundation/text/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kNumberTextFuzzMaxInput = 256;

void RequireSaneText(const CString& text) {
  // 309 integer digits, grouping, sign and the largest honoured decimals fit well inside this.
  if (text.GetString() == nullptr || text.GetLength() > 1024) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kNumberTextFuzzMaxInput) size = kNumberTextFuzzMaxInput;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = StrToDouble(text.c_str());

  // Options from the first bytes: decimals -1 .. 13 or 999 (automatic), flags, separators.
  const uint8_t options = size > 0 ? data[0] : 0;
  const int decimals = (options & 0x0F) == 0x0F ? kAutomaticDecimals : (options & 0x0F) - 1;
  const bool group = (options & 0x10) != 0;
  const bool emptyForZero = (options & 0x20) != 0;
  const bool pad = (options & 0x40) != 0;
  const char decimalSeparator = (options & 0x80) != 0 ? ',' : '.';
  const char thousandsSeparator = size > 1 ? static_cast<char>(data[1]) : '\'';

  const double rounded = RoundToDecimals(decimals, value);
  const CString formatted = FormatNumberText(value, decimals == kAutomaticDecimals ? -1 : decimals, group,
                                             decimalSeparator, thousandsSeparator, emptyForZero, pad);
  RequireSaneText(formatted);
  RequireSaneText(DoubleToText(rounded));
  // Only crashes and sanitizer reports count here; the values themselves are not checked.
  (void)StrToDouble(formatted);
  (void)CompareWithTolerance(decimals, value, rounded);
  return 0;
}
