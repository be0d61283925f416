// PlainXmlFuzz.cpp - libFuzzer target for the plain XML import (CQNSPlainXMLManager::Import).
//
// Any XML document a user imports is mapped onto store paths below a base path. The first byte
// of an input chooses the import's options (bit 0 attribute mode, bits 1-2 the start depth,
// bit 3 "item" and "row" as array names); the rest is the file. The import runs into a private
// store that holds a value outside the base path. Checked: nothing crashes or leaks, the import
// writes below the base path only (whatever the element and attribute names are, the store's
// root keeps exactly its two children and the value outside stays as it was), and the plain
// export of what it stored is a document the import takes again, or, when a key it made is no
// XML element name (a dotted attribute name "a.2b" gives the key "2b"), fails. Inputs are cut at
// 64 KiB.
#include "catalogue/store/CQNSPlainXMLManager.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/xml/QNirrXMLParser.h"

namespace {

constexpr size_t kPlainXmlFuzzMaxInput = 65536;

// A broken promise names its line, so a found input tells at once which one it broke.
void PlainXmlFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "PlainXmlFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

// One folder for the whole run, removed at exit.
class CPlainXmlFuzzFolder {
public:
  CPlainXmlFuzzFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/plainxmlfuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    m_folder = pattern;
  }
  ~CPlainXmlFuzzFolder() {
    for (const char* name : {"/input.xml", "/export.xml"}) unlink((m_folder + name).c_str());
    rmdir(m_folder.c_str());
  }
  CLunexString File(const char* name) const { return CLunexString(m_folder + name); }

private:
  std::string m_folder;
};

void PlainXmlFuzzWrite(const CLunexString& path, const char* bytes, size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  const bool written = std::fwrite(bytes, 1, size, out) == size;
  if (std::fclose(out) != 0 || !written) std::abort();
}

// The import stayed below its base path: the root holds the base and the value outside, as
// before, and that value is unchanged.
void PlainXmlFuzzCheckOutside(CQNSStore& store) {
  PlainXmlFuzzCheck(store.GetChildren().size() <= 2, __LINE__);
  PlainXmlFuzzCheck(CQNSStore::GetCount("OUTSIDE", store) == 1, __LINE__);
  int kept = 0;
  PlainXmlFuzzCheck(CQNSStore::GetInt("OUTSIDE.KEPT", kept, store) && kept == 7, __LINE__);
}

// Whether every key below the node reads as an element name, each tried alone by the reader.
bool PlainXmlFuzzKeysAreNames(const QNSStorageMap& top) {
  std::vector<const QNSStorageMap*> maps{&top};
  while (!maps.empty()) {
    const QNSStorageMap* map = maps.back();
    maps.pop_back();
    for (const auto& [key, value] : map->GetChildren()) {
      if (key < 0) {
        irr::io::QNirrXMLParser reader;
        if (!reader.ParseString("<" + QNStringtable::Instance().GetName(key) + "/>")) return false;
      }
      if (auto* node = AsStoreValue<CQNSNodeValue>(value.get())) maps.push_back(&node->Map());
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CPlainXmlFuzzFolder folder;
  if (size == 0) return 0;
  if (size > kPlainXmlFuzzMaxInput) size = kPlainXmlFuzzMaxInput;
  CQNSPlainXMLManager manager;
  manager.SetAttributeMode((data[0] & 1) != 0);
  manager.SetStartDepth((data[0] >> 1) & 3);
  if ((data[0] & 8) != 0) manager.SetArrayNames({"item", "row"});
  const CLunexString input = folder.File("/input.xml");
  PlainXmlFuzzWrite(input, reinterpret_cast<const char*>(data) + 1, size - 1);

  CQNSStore store;
  PlainXmlFuzzCheck(CQNSStore::SetInt("OUTSIDE.KEPT", 7, store), __LINE__);
  const bool imported = manager.Import("FUZZ.BASE", input, store);
  PlainXmlFuzzCheckOutside(store);
  if (!imported || !CQNSStore::Exists("FUZZ.BASE", store)) return 0;

  // The export writes the base's children as elements side by side; under a root element of
  // its own they form one document, which the import must take (depth 1 skips that root).
  CLunexString exported;
  if (!CQNSPlainXMLManager::ExportPlainXML("FUZZ.BASE", exported, store)) {
    auto* base = AsStoreValue<CQNSNodeValue>(store.FindNode(QNSKeyList("FUZZ.BASE"), false, false));
    PlainXmlFuzzCheck(base != nullptr && !PlainXmlFuzzKeysAreNames(base->Map()), __LINE__);
    return 0;
  }
  const size_t declarationEnd = exported.find("?>\n");
  PlainXmlFuzzCheck(declarationEnd != CLunexString::npos, __LINE__);
  const CLunexString document = exported.substr(0, declarationEnd + 3) + "<export>\n" +
                                exported.substr(declarationEnd + 3) + "</export>\n";
  const CLunexString copy = folder.File("/export.xml");
  PlainXmlFuzzWrite(copy, document.data(), document.size());
  CQNSPlainXMLManager again;
  again.SetStartDepth(1);
  PlainXmlFuzzCheck(again.Import("FUZZ.COPY", copy, store), __LINE__);
  PlainXmlFuzzCheckOutside(store);
  return 0;
}
