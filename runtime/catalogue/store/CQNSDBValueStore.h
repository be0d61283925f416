// CQNSDBValueStore.h - the value store as the database server reads and writes it.
//
// Stored statements take their placeholder values from the store, and dbcopy and the default
// session values write record-set rows into it; the database server reaches the store through
// IDBValueStore, and this is that interface over a CQNSStore map (the root store unless another map
// is given). It adds no rule of its own.
#pragma once

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/data/IDBValueStore.h"
#include "foundation/text/CLunexString.h"

class CQNSDBValueStore : public IDBValueStore {
public:
  // The map must outlive the adapter; the root store always does.
  explicit CQNSDBValueStore(QNSStorageMap& store = CQNSStore::Root()) : m_store(store) {}

  [[nodiscard]] bool GetText(const CLunexString& path, CLunexString& text) override;
  void EnsureObjectNode(const CLunexString& path) override;
  void SetBool(const CLunexString& path, bool value) override;
  void SetInt(const CLunexString& path, int value) override;
  void SetDouble(const CLunexString& path, double value) override;
  void SetText(const CLunexString& path, const CLunexString& value) override;

private:
  QNSStorageMap& m_store;
};
