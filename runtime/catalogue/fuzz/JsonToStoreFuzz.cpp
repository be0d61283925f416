// JsonToStoreFuzz.cpp - libFuzzer target for the store's readers of outside text: the path
// parser and the data-only JSON reader.
//
// The input is read three ways: as a path (parsed without interning, so the key-name table does
// not grow with every input, then used for a set, a get and a remove in a private store), as a
// JSON text written into that store, and through LooksLikeJsonText. Checked: nothing crashes, a
// value set at the path reads back as set, and an accepted JSON text leaves an object or array
// node. Inputs are cut at 4096 bytes.
#include "catalogue/store/JsonToStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNSKeyList.h"

namespace {

constexpr size_t kJsonStoreFuzzMaxInput = 4096;

void FuzzStorePath(std::string_view text) {
  const QNSKeyList keys(text, false, (text.size() & 1) != 0);
  if (!keys.IsValid() || keys.IsEmpty()) return;
  CQNSStore store;
  if (store.SetInt(keys, 42)) {
    int value = 0;
    if (!store.GetInt(keys, value) || value != 42) std::abort();
    if (store.GetKind(keys) != kNodeInt) std::abort();
    if (!store.Remove(keys)) std::abort();
  }
  // The text form of the keys is what logs and object delegation use; it must always build.
  (void)keys.GetText();
  (void)QNSKeyList::GetDottedText(keys.begin(), keys.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kJsonStoreFuzzMaxInput) size = kJsonStoreFuzzMaxInput;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  FuzzStorePath(text);

  // Only crashes and sanitizer reports count for the probe.
  (void)LooksLikeJsonText(text);
  CQNSStore store;
  static const QNSKeyList target("FUZZ.JSON");
  if (ReadJsonTextIntoStore(text, target, store)) {
    const int kind = store.GetKind(target);
    if (kind != kNodeObject && kind != kNodeArray) std::abort();
  }
  return 0;
}
