// VariantFuzz.cpp - libFuzzer target for the tagged value's parsing and formatting of outside text.
//
// Catalogue rows hand the value both its texts and its format texts, so both are fuzzed: the
// first byte picks the type code, the second the strict flag and a precision, and the rest is
// split at the first NUL byte into the value text and a format text. The value is parsed, printed,
// formatted, compared and added to a copy of itself. Only sanity is checked: nothing crashes and
// every text stays within what its inputs and the format bound allow. Inputs are cut at 512 bytes.
#include "catalogue/objects/CVariant.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/text/FormatCheck.h"

namespace {

constexpr size_t kVariantFuzzMaxInput = 512;

// Type codes worth reaching: every named type, the untyped ones, and two codes no table knows.
constexpr int kVariantFuzzTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100, 255};

// One number field is at most a sign, 309 integer digits, the point and 512 decimals; the rest of
// a formatted text is the format's own bytes or the value's own text.
constexpr size_t kVariantFuzzFieldAllowance = 1024;

void RequireBounded(const CLunexString& text, size_t inputBytes) {
  if (text.size() > inputBytes + kVariantFuzzFieldAllowance) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  if (size > kVariantFuzzMaxInput) size = kVariantFuzzMaxInput;
  const int type = kVariantFuzzTypes[data[0] % (sizeof kVariantFuzzTypes / sizeof kVariantFuzzTypes[0])];
  const bool strict = (data[1] & 0x80) != 0;
  // -8 .. 23: the fixed, six-decimal and %g forms.
  const int precision = static_cast<int>(data[1] & 0x1F) - 8;

  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t split = rest.find('\0');
  const std::string text = rest.substr(0, split);
  const std::string format = split == std::string::npos ? std::string() : rest.substr(split + 1);

  CVariant value;
  // Only crashes and sanitizer reports count for these calls; their results are not checked.
  (void)value.SetStateFlags(CVariant::kFlagHidden, (data[1] & 0x40) != 0);
  (void)value.Parse(type, text.c_str(), strict);
  RequireBounded(value.ToString(precision), text.size());
  RequireBounded(value.ToString(-1), text.size());
  RequireBounded(value.Format(format.c_str()), text.size() + format.size());
  // The same format over a number and a text, whatever type the input chose.
  RequireBounded(CVariant(value.ToDouble()).Format(format.c_str()), format.size());
  RequireBounded(CVariant(text.c_str()).Format(format.c_str()), text.size() + format.size());
  // Only crashes and sanitizer reports count for the check.
  (void)IsSafeFormat(format.c_str(), {EFormatArgKind::String, EFormatArgKind::String});

  const CVariant named(text.c_str(), format.c_str());
  // Only crashes and sanitizer reports count for the operators.
  (void)(named == value);
  (void)(named < value);
  (void)(value / named);
  CVariant sum = value;
  sum += named;
  sum += value;
  RequireBounded(sum.ToString(precision), 3 * text.size());
  return 0;
}
