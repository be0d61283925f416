// StoreSubmitFuzz.cpp - libFuzzer target for the store submit of posted names (QNStorageSubmit).
//
// The input is a posted form body, its pieces between "&" decoded as a browser form's
// (DecodePercentPair), so any byte can reach a name or value, and submitted below the session's base path of
// a private store, without database and host, as a page's "*." names are applied. The store holds an int
// below the base, values outside it and an allow-list with one "*R." name. Checked: nothing crashes; nothing
// outside the base changes except the one allow-listed path; the int below the base stays an int (a submitted
// value never changes a node's kind); and what the submit stored exports as store XML (no control character
// slips through) and that export loads again. Inputs are cut at 4096 bytes.
#include "catalogue/store/QNStorageSubmit.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/web/FormDecoding.h"
#include "platform/text/Unicode.h"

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

bool SubmitFuzzIsUtf8(const CFormValueMap& values) {
  for (const auto& [name, value] : values) {
    for (const std::string_view text : {std::string_view(name), std::string_view(value)}) {
      char32_t code = 0;
      for (size_t pos = 0; pos < text.size();) {
        if (!DecodeUtf8CodePoint(text, pos, code) || code > 0xFFFF) return false;
      }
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

  // A browser posts UTF-8. The export repairs some broken UTF-8 but refuses sequences it cannot
  // repair ("\xFF\x88\x88") and characters beyond U+FFFF, whose four bytes its repair breaks, so
  // only a body of valid UTF-8 without such characters must give a session it exports; what any
  // export writes must load again.
  CLunexString exported;
  const bool exportedSession = CQNSirrXMLManager::ExportXML("SN1", exported, store);
  SubmitFuzzCheck(exportedSession || !SubmitFuzzIsUtf8(values), __LINE__);
  if (exportedSession)
    SubmitFuzzCheck(CQNSirrXMLManager::QNLoadStoreXMLString("COPY", exported, store), __LINE__);
  return 0;
}
