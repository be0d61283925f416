// StoreXmlFuzz.cpp - libFuzzer target for the store XML reader (CQNSirrXMLParser).
//
// Store XML comes from files of other installations and from uploaded forms. Each input (cut at
// 64 KiB) is loaded as a text below a path of a private store, through the entry point the file
// loaders share. Checked: nothing crashes or leaks (the objects the reader builds are handed to
// the store or destroyed), a refused text leaves no node at the path, and an export of what a
// load stored loads again.
#include "catalogue/store/CQNSirrXMLManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "catalogue/store/CQNSStore.h"

namespace {

constexpr size_t kStoreXmlFuzzMaxInput = 65536;

void StoreXmlFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kStoreXmlFuzzMaxInput) size = kStoreXmlFuzzMaxInput;
  const CLunexString xml(reinterpret_cast<const char*>(data), size);
  CQNSStore store;
  if (!CQNSirrXMLManager::QNLoadStoreXMLString("FUZZ", xml, store)) {
    StoreXmlFuzzCheck(!CQNSStore::Exists("FUZZ", store));
    return 0;
  }
  if (!CQNSStore::Exists("FUZZ", store)) return 0;
  // An export may refuse what the store now holds (a value the reader took that XML cannot hold
  // as written), but what it does write must load again.
  CLunexString exported;
  if (!CQNSirrXMLManager::ExportXML("FUZZ", exported, store)) return 0;
  StoreXmlFuzzCheck(CQNSirrXMLManager::QNLoadStoreXMLString("COPY", exported, store));
  return 0;
}
