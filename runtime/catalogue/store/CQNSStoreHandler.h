// CQNSStoreHandler.h - a hold on one object node of the value store, for the plug-in storage
// interface.
//
// A handler opens a path and keeps a shared reference to that node's storage map, so the map
// stays alive (and usable) even after the node was removed from the tree; IsValid tells whether
// the path still names that same map. The plug-in interface runs the store's path operations on
// GetObject(), so its paths are relative to the opened node.
#pragma once

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/text/CLunexString.h"

class CQNSStoreHandler {
public:
  CQNSStoreHandler() = default;
  // Opens the path in the root store, creating it when missing.
  explicit CQNSStoreHandler(CQNSTextArg path);
  virtual ~CQNSStoreHandler() = default;
  CQNSStoreHandler(const CQNSStoreHandler&) = delete;
  CQNSStoreHandler& operator=(const CQNSStoreHandler&) = delete;

  // Opens the node the path names in the start map (the root store when none is given): an
  // object or array node, or, with create, an empty object node made where the path names
  // nothing (missing nodes on the way are created too). False, with nothing held, when the path
  // is empty, leads nowhere, passes through an object or names a leaf. The start map must
  // outlive the handler; the root store always does.
  [[nodiscard]] virtual bool Open(CQNSTextArg path, bool create, QNSStorageMap& start);
  [[nodiscard]] bool Open(CQNSTextArg path, bool create) { return Open(path, create, CQNSStore::Root()); }
  // True while the path still names a node whose storage map is the one held.
  virtual bool IsValid() const;
  // The opened node's storage map; null when none is held.
  virtual QNSStorageMap* GetObject() const { return m_map; }

  const CLunexString& GetPath() const { return m_path; }

private:
  std::shared_ptr<QNSStorageMap> m_node;
  QNSStorageMap* m_map = nullptr;
  CLunexString m_path;
  QNSStorageMap* m_start = nullptr;
};
