// NumberTextFuzz.cpp - libFuzzer target for the number reading of outside text.
//
// Texts from pages, files and the value store reach ParseNumber, parseInt with a radix, the
// roman reading and the number literals of scripts. The first byte picks the flags and the
// radix, the rest is the text (cut at 512 bytes). Checked: nothing crashes, the consumed count
// stays inside the text, a strict reading leaves only white space, and a read number survives
// the trip through its own text.
#include "script/engine/values/OBVal.h"
#include "script/engine/values/OBValText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kNumberFuzzMaxInput = 512;

bool NumberFuzzIsSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (size > kNumberFuzzMaxInput) size = kNumberFuzzMaxInput;
  const bool strict = (data[0] & 0x01) != 0;
  const bool comma = (data[0] & 0x02) != 0;
  const int radix = static_cast<int>(data[0] >> 2);  // 0 .. 63: valid and invalid radices
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t length = text.find('\0') == std::string::npos ? text.size() : text.find('\0');

  double value = 0;
  int consumed = -1;
  if (QNB::OBVal::ParseNumber(text.c_str(), value, strict, comma, &consumed)) {
    if (consumed <= 0 || static_cast<size_t>(consumed) > length) std::abort();
    if (strict) {
      for (size_t i = static_cast<size_t>(consumed); i < length; ++i) {
        if (!NumberFuzzIsSpace(text[i])) std::abort();
      }
    }
    CLunexString written;
    QNB::OBVal::WriteNumberText(value, written);
    double again = 0;
    if (!QNB::OBVal::ParseNumber(written.c_str(), again, false, false)) {
      if (std::isfinite(value)) std::abort();
    } else if (std::isfinite(value) && std::fabs(again - value) > std::fabs(value) * 1e-14) {
      std::abort();
    }
  }

  const double radixValue = QNB::ReadRadixNumber(text.c_str(), radix);
  if (radixValue < -2147483648.0 || radixValue > 2147483647.0 || radixValue != std::trunc(radixValue)) {
    std::abort();
  }
  // Only crashes and sanitizer reports count for this reader.
  (void)QNB::ReadRomanText(text.c_str());

  QNB::OBVal literal;
  int literalLength = -1;
  QNB::ReadNumberLiteral(text.c_str(), literal, literalLength);
  if (literalLength < 0 || static_cast<size_t>(literalLength) > length) std::abort();

  QNB::OBVal asValue(text.c_str());
  // Only crashes and sanitizer reports count for this reader.
  (void)asValue.GetNumber(strict);
  (void)asValue.ToInt();
  return 0;
}
