// JsonReaderFuzz.cpp - libFuzzer target for the data-only JSON reader.
//
// Texts from the value store, from submitted form fields and from Object.fromJSON reach the
// reader as data. Each input (cut at 64 KiB) is read twice: without a maker, and with a maker
// that knows one class, so that the class marker path runs too. Checked: the read ends on every
// input without a crash, a leak or an overflowing stack (the depth limit), and a refused text
// leaves the target as it was and says why.
#include "script/engine/objects/ObjJsonReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr size_t kJsonReaderFuzzMaxInput = 65536;

// Makes plain objects and arrays and knows the class "Known" only.
class CJsonReaderFuzzMaker final : public QNB::IJsonObjectMaker {
public:
  void MakeObject(QNB::OBVal& target) override { target.MakeObject(QNB::InternKey("Object")); }
  void MakeArray(QNB::OBVal& target) override { target.MakeObject(QNB::InternKey("Array")); }
  bool ApplyClass(QNB::OBVal&, const CLunexString& className) override { return className == "Known"; }
};

void JsonReaderFuzzRead(const char* text, size_t size, QNB::IJsonObjectMaker* maker) {
  QNB::OBVal value("unchanged");
  CLunexString error;
  if (QNB::ReadJsonText(text, size, value, maker, &error)) return;
  if (error.empty()) std::abort();
  if (!value.IsString() || value.GetString() != "unchanged") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kJsonReaderFuzzMaxInput) size = kJsonReaderFuzzMaxInput;
  const char* text = reinterpret_cast<const char*>(data);
  JsonReaderFuzzRead(text, size, nullptr);
  CJsonReaderFuzzMaker maker;
  JsonReaderFuzzRead(text, size, &maker);
  // Only crashes and sanitizer reports count for the probe.
  (void)QNB::LooksLikeJsonContainer(CLunexString(text, size));
  return 0;
}
