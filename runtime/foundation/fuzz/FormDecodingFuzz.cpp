// FormDecodingFuzz.cpp - libFuzzer target for the form-body parsers and the URL decoders.
//
// The input is a submitted body. It goes through the browser-form parser (which picks multipart
// or URL-encoded), the multipart parser directly and the pages' hexadecimal form parser, and its
// text through the single-text decoders. Checked: nothing reads outside the body (the sanitizers
// watch), no decoded text is longer than its input, and no parser adds more entries than its
// limit allows. Inputs are cut at 64 KiB; the size limits are tested by the unit tests.
#include "foundation/web/FormDecoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/web/Multipart.h"

namespace {

constexpr size_t kFormFuzzMaxInput = 64 * 1024;

void RequireFormFuzzBounded(const CFormValueMap& values, size_t inputSize) {
  // Each field adds at most three entries (a multipart value with its two companions) and an
  // array element two (its value and the counter).
  if (values.size() > 3 * kMaxFormFields) std::abort();
  for (const auto& [name, value] : values) {
    // Companion and counter names add at most "__filename" and "_COUNT" / "[n]" to a name.
    if (name.size() > inputSize + 16 || value.size() > inputSize) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kFormFuzzMaxInput) size = kFormFuzzMaxInput;
  const CLunexString body(reinterpret_cast<const char*>(data), size);

  CFormValueMap values;
  // The decoders may refuse the input; what they left in values is checked against the bounds.
  (void)ParseFormData(body, values);
  RequireFormFuzzBounded(values, size);
  values.clear();
  (void)ParseMultipartForm(body, values);
  RequireFormFuzzBounded(values, size);
  values.clear();
  (void)ParseUrlEncodedForm(body, values);
  RequireFormFuzzBounded(values, size);

  if (UrlDecode(body, true).size() > size) std::abort();
  if (UrlDecode(body, true, true).size() > size) std::abort();
  CLunexString name;
  CLunexString value;
  DecodePercentPair(body, name, value);
  if (name.size() + value.size() > size) std::abort();
  DecodeHexPair(body, name, value);
  if (2 * (name.size() + value.size()) > size) std::abort();
  return 0;
}
