// IDBValueStore.h - the value store as the database server reads and writes it.
//
// The value store lives in the catalogue library, above the foundation, so the database server
// reaches it through this interface: stored statements read their placeholder values from it,
// and a record set's current row can be copied into it. The catalogue implements it over the
// global store and hands it to the server (CDBServer::SetValueStore). Paths are the store's
// dotted paths with "[n]" indices; a setter creates the object nodes a path is missing.
#pragma once

#include "foundation/text/CLunexString.h"

class IDBValueStore {
public:
  virtual ~IDBValueStore() = default;

  // The store's value at the path as text (an object reference gives its formatted text). False,
  // text untouched, when the path does not exist.
  [[nodiscard]] virtual bool GetText(const CLunexString& path, CLunexString& text) = 0;
  // Makes the path an object node when nothing is stored there yet.
  virtual void EnsureObjectNode(const CLunexString& path) = 0;
  virtual void SetBool(const CLunexString& path, bool value) = 0;
  virtual void SetInt(const CLunexString& path, int value) = 0;
  virtual void SetDouble(const CLunexString& path, double value) = 0;
  virtual void SetText(const CLunexString& path, const CLunexString& value) = 0;
};
