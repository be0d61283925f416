// StorageClass.h - Storage: scripts read and write the value store through one bound node.
//
// An object is bound to one node of the store, its base node, named by the base path: the path
// given to setBasePath resolved against the session path of the execution context. Every key a
// method takes is a store path relative to that node. A temporary Storage (second constructor
// argument true) works on a private copy of the node under "OBOBJ.", which it removes from the
// store when it goes.
//
// No method raises a script error: a Storage that could not be bound answers every key method
// with its neutral value (false, "", 0 or undefined).
#pragma once

#include <cstdint>

#include "catalogue/store/CQNSStoreHandler.h"
#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

class Bind_CQNSStore final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  Bind_CQNSStore() = default;
  // A temporary Storage that is bound removes its private node.
  ~Bind_CQNSStore() override;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The methods (script names in lower camel case).
  void SetBasePath(ArgSymt& arguments);
  CLunexString GetBasePath() const;
  [[nodiscard]] bool Ok() const;
  void Set(const CLunexString& key, OBVal& value);
  OBVal Get(const CLunexString& key);
  [[nodiscard]] bool SetString(const CLunexString& key, const CLunexString& text);
  [[nodiscard]] bool SetInt(const CLunexString& key, int value);
  [[nodiscard]] bool SetDouble(const CLunexString& key, OBVal& value);
  [[nodiscard]] bool SetBool(const CLunexString& key, bool value);
  [[nodiscard]] bool SetTechVal(ArgSymt& arguments);
  CLunexString GetString(const CLunexString& key);
  int GetInt(const CLunexString& key);
  double GetDouble(const CLunexString& key);
  bool GetBool(const CLunexString& key);
  OBVal GetTechVal(ArgSymt& arguments);
  [[nodiscard]] bool Move(const CLunexString& source, const CLunexString& target);
  [[nodiscard]] bool Copy(const CLunexString& source, const CLunexString& target);
  [[nodiscard]] bool CopyToStorage(const CLunexString& target);
  [[nodiscard]] bool Delete(const CLunexString& key);
  [[nodiscard]] bool SetAlias(const CLunexString& key, const CLunexString& target);
  CLunexString GetAlias(const CLunexString& key);
  [[nodiscard]] bool DeleteAlias(const CLunexString& key);
  CLunexString GetKey(const CLunexString& key, int index);
  int GetSize(const CLunexString& key);
  [[nodiscard]] bool CheckExist(const CLunexString& key);
  [[nodiscard]] bool ReIndexArray(const CLunexString& key);
  // Both write or read any file a script names, so restricted evaluations are refused.
  [[nodiscard]] bool SaveXML(ArgSymt& arguments);
  [[nodiscard]] bool LoadXML(ArgSymt& arguments);

private:
  // The node the keys are read from: the bound node, else the store's root.
  QNSStorageMap& Base() const;
  // The text resolved against the session path of the context.
  CLunexString Resolve(const CLunexString& text) const;
  // The root path of an object value under the key: the given path and the key, resolved.
  CLunexString ObjectPath(const CLunexString& key) const;

  CLunexString m_basePath;
  CLunexString m_givenPath;
  CQNSStoreHandler m_handler;
  bool m_ok = false;
  bool m_temporary = false;
  int m_copiedKind = 0;
};

}  // namespace QNB
