// CQNSWebValueStore.h - the value store as the foundation's web utilities see it.
//
// The submitted dialog variables (DialogVarsToStore) and the GUI texts' store references reach the
// store through IWebValueStore; this is that interface over a CQNSStore map, the root store unless
// another map is given. It adds no rule of its own: texts go through the store's text setter and
// JSON texts through the data-only JSON reader, nothing is evaluated.
#pragma once

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/text/CLunexString.h"
#include "foundation/web/IWebValueStore.h"

class CQNSWebValueStore : public IWebValueStore {
public:
  // The map must outlive the adapter; the root store always does.
  explicit CQNSWebValueStore(QNSStorageMap& store = CQNSStore::Root()) : m_store(store) {}

  [[nodiscard]] bool GetText(const CLunexString& path, CLunexString& text) override;
  int GetCount(const CLunexString& path) override;
  [[nodiscard]] bool SetText(const CLunexString& path, const CLunexString& text) override;
  void Remove(const CLunexString& path) override;
  [[nodiscard]] bool ReadJsonIntoStore(const CLunexString& path, const CLunexString& text) override;

private:
  QNSStorageMap& m_store;
};
