// StoreSubmitFuzz.cpp - libFuzzer target for the store submit of posted names (QNStorageSubmit).
//
// The input is a posted form body, its pieces between "&" decoded as a browser form's
// (DecodePercentPair), so any byte can reach a name or value, and submitted below the session's base path of
// a private store, without database and host, as a page's "*." names are applied. The store holds an int
// below the base, values outside it and an allow-list with one "*R." name. Checked: nothing crashes; nothing
// outside the base changes except the one allow-listed path; the int below the base stays an int (a submitted
// value never changes a node's kind); and what the submit stored exports as store XML (no control character
// slips through; bytes that are no UTF-8 and characters above U+FFFF are written so they read back) and
// that export loads again as the same tree, unless it nests deeper than the reader takes. Inputs are cut at
// 4096 bytes.
#include "catalogue/store/QNStorageSubmit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/FoundationLimits.h"
#include "foundation/web/FormDecoding.h"

namespace {

constexpr size_t kSubmitFuzzMaxInput = 4096;

// A broken promise names its line, so a found input tells at once which one it broke.
void SubmitFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "StoreSubmitFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

void SubmitFuzzPrepare(CQNSStore& store) {
  SubmitFuzzCheck(CQNSStore::SetInt("SN1.PAGE.COUNT", 3, store), __LINE__);
  SubmitFuzzCheck(CQNSStore::SetString("SN1.OTHER", "kept", store), __LINE__);
  SubmitFuzzCheck(CQNSStore::SetInt("OUTSIDE.KEPT", 7, store), __LINE__);
  SubmitFuzzCheck(
      CQNSStore::SetString(CLunexString(kSubmitAllowListKey) + "[0]", "*R.OUTSIDE.ALLOWED", store), __LINE__);
}

// The elements the export of the sub-tree opens at its deepest point: data, an item per named node
// and per array element (an array of its own writes none), and an item and a value element per
// leaf. A work list, since a submitted name can nest deep.
int SubmitFuzzExportDepth(const QNSStorageMap& root) {
  std::vector<std::pair<const QNSStorageMap*, int>> pending{{&root, 1}};
  int deepest = 1;
  while (!pending.empty()) {
    const auto [map, open] = pending.back();
    pending.pop_back();
    for (const auto& [key, value] : map->GetChildren()) {
      if (auto* node = AsStoreValue<CQNSNodeValue>(value.get())) {
        const int inner = open + (node->Map().GetNodeKind() != kNodeArray || key >= 0 ? 1 : 0);
        deepest = std::max(deepest, inner);
        pending.emplace_back(&node->Map(), inner);
      } else {
        deepest = std::max(deepest, open + 2);
      }
    }
  }
  return deepest;
}

// Whether the copy holds the same keys with the same kinds and texts as the original, node for
// node.
bool SubmitFuzzSameTree(const QNSStorageMap& original, const QNSStorageMap& copy) {
  std::vector<std::pair<const QNSStorageMap*, const QNSStorageMap*>> pending{{&original, &copy}};
  while (!pending.empty()) {
    const auto [left, right] = pending.back();
    pending.pop_back();
    if (left->GetNodeKind() != right->GetNodeKind() ||
        left->GetChildren().size() != right->GetChildren().size())
      return false;
    for (const auto& [key, value] : left->GetChildren()) {
      const auto other = right->GetChildren().find(key);
      if (other == right->GetChildren().end() || value == nullptr || other->second == nullptr) return false;
      auto* node = AsStoreValue<CQNSNodeValue>(value.get());
      auto* otherNode = AsStoreValue<CQNSNodeValue>(other->second.get());
      if ((node == nullptr) != (otherNode == nullptr)) return false;
      if (node != nullptr) {
        pending.emplace_back(&node->Map(), &otherNode->Map());
        continue;
      }
      CLunexString text;
      CLunexString otherText;
      if (value->GetKind() != other->second->GetKind() ||
          value->ToText(text) != other->second->ToText(otherText) || text != otherText)
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kSubmitFuzzMaxInput) size = kSubmitFuzzMaxInput;
  const CLunexString body(reinterpret_cast<const char*>(data), size);
  CFormValueMap values;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == CLunexString::npos) end = body.size();
    CLunexString name;
    CLunexString value;
    DecodePercentPair(body.substr(start, end - start), name, value);
    if (!name.empty()) values[name] = value;
    start = end + 1;
  }
  // The submit needs three entries before it does anything; a page always posts its event.
  values.emplace("QNSUBMITEVENT", "OK");
  values.emplace("QNSESSIONID", "SN1");

  CQNSStore store;
  SubmitFuzzPrepare(store);
  CQNSubmitServices services;
  services.store = &store;
  { const QNStorageSubmit submit(values, "SN1.PAGE", services); }

  // The root keeps its three children, each as it was outside the one allowed path.
  SubmitFuzzCheck(store.GetChildren().size() == 3, __LINE__);
  int kept = 0;
  SubmitFuzzCheck(CQNSStore::GetInt("OUTSIDE.KEPT", kept, store) && kept == 7, __LINE__);
  SubmitFuzzCheck(CQNSStore::GetCount("OUTSIDE", store) <= 2, __LINE__);
  CLunexString text;
  SubmitFuzzCheck(CQNSStore::GetString("SN1.OTHER", text, store) && text == "kept", __LINE__);
  SubmitFuzzCheck(CQNSStore::GetCount("SN1", store) == 2, __LINE__);
  SubmitFuzzCheck(CQNSStore::GetString(CLunexString(kSubmitAllowListKey) + "[0]", text, store) &&
                      text == "*R.OUTSIDE.ALLOWED",
                  __LINE__);
  SubmitFuzzCheck(CQNSStore::GetCount(kSubmitAllowListKey, store) == 1, __LINE__);
  SubmitFuzzCheck(CQNSStore::GetKind("SN1.PAGE.COUNT", store) == kNodeInt, __LINE__);

  // Whatever the submit stored, any bytes in its names and texts included, exports and reads back
  // as it was; only a session nested deeper than the reader takes is refused.
  auto* session = AsStoreValue<CQNSNodeValue>(store.FindNode(QNSKeyList("SN1"), false, false));
  SubmitFuzzCheck(session != nullptr, __LINE__);
  CLunexString exported;
  const bool exportedSession = CQNSirrXMLManager::ExportXML("SN1", exported, store);
  SubmitFuzzCheck(exportedSession == (SubmitFuzzExportDepth(session->Map()) <= kMaxXmlElementDepth),
                  __LINE__);
  if (!exportedSession) return 0;
  SubmitFuzzCheck(CQNSirrXMLManager::QNLoadStoreXMLString("COPY", exported, store), __LINE__);
  auto* copy = AsStoreValue<CQNSNodeValue>(store.FindNode(QNSKeyList("COPY"), false, false));
  SubmitFuzzCheck(copy != nullptr && SubmitFuzzSameTree(session->Map(), copy->Map()), __LINE__);
  return 0;
}
