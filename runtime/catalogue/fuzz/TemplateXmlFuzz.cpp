// TemplateXmlFuzz.cpp - libFuzzer target for the template-form XML import and export.
//
// Scripts import XML from any source (downloads, uploaded files) into template form. Each input
// (cut at 64 KiB; its first byte chooses the upper-case flag) is imported as a text into a
// private store. Checked: nothing crashes or leaks, a refused text leaves the store empty, and
// what an import stored exports and imports again with the same number of elements.
#include "catalogue/store/CQNSTemplateXMLManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalogue/store/CQNSStore.h"

namespace {

constexpr size_t kTemplateXmlFuzzMaxInput = 65536;

void TemplateXmlFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

// The number of nodes of the template form below the path, counted by walking it.
int TemplateXmlFuzzCount(CQNSStore& store, const std::string& path) {
  const std::string array = path + ".XML";
  int total = 0;
  const int children = CQNSStore::GetCount(array, store);
  for (int index = 0; index < children; ++index) {
    total += 1 + TemplateXmlFuzzCount(store, array + "[" + std::to_string(index) + "]");
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool upperCase = (data[0] & 1) != 0;
  ++data;
  --size;
  if (size > kTemplateXmlFuzzMaxInput) size = kTemplateXmlFuzzMaxInput;
  const CLunexString xml(reinterpret_cast<const char*>(data), size);
  CQNSStore store;
  if (CQNSTemplateXMLManager::ImportXMLString(xml, "FUZZ", upperCase, store) != 0) {
    TemplateXmlFuzzCheck(store.GetChildCount() == 0);
    return 0;
  }
  const CLunexString exported = CQNSTemplateXMLManager::ExportXMLString("FUZZ", store);
  TemplateXmlFuzzCheck(!exported.empty());
  TemplateXmlFuzzCheck(CQNSTemplateXMLManager::ImportXMLString(exported, "COPY", false, store) == 0);
  TemplateXmlFuzzCheck(TemplateXmlFuzzCount(store, "COPY") == TemplateXmlFuzzCount(store, "FUZZ"));
  return 0;
}
