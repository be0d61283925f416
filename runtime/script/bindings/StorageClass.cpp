// StorageClass.cpp - the Storage methods over the value store.
#include "script/bindings/StorageClass.h"

#include <cstdio>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "script/bindings/Functors.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"

namespace QNB {

namespace {

// a '.' b, or the one that is not empty.
CLunexString StorageJoinPath(const CLunexString& a, const CLunexString& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "." + b;
}

// The XML methods name a file: refused, with the restricted line, in restricted evaluations, and
// without a store path and a file name.
bool StorageFileCallRefused(const char* method, ArgSymt& arguments) {
  if (IsRestrictedEvaluationActive()) {
    LogRestrictedCall(method);
    return true;
  }
  return arguments.Count() < 2;
}

// The third argument of the XML methods: the file is the encrypted and compressed container.
bool StorageEncryptedFlag(ArgSymt& arguments) {
  const OBVal* third = ArgumentAt(arguments, 2);
  return third != nullptr && third->ToBool();
}

OBVal StorageUndefined() {
  OBVal value;
  value.SetUndefined();
  return value;
}

}  // namespace

IObjectBind* Bind_CQNSStore::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_CQNSStore(), context, node, table, true);
}

Bind_CQNSStore::~Bind_CQNSStore() {
  if (m_temporary && m_ok && !m_basePath.empty()) CQNSStore::RemoveIfPresent(m_basePath);
}

bool Bind_CQNSStore::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  if (!rebind) {
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<CLunexString>(&m_basePath, false), false);
    // The constructor's arguments, evaluated in order, go to setBasePath.
    OBVal holder = EvaluateCreatingArguments(*this);
    auto& arguments = static_cast<ArgSymt&>(*holder.GetObject());
    SetBasePath(arguments);
  }
  using Self = Bind_CQNSStore;
  return AddMethod("setBasePath", *this, -1, new QNBVoidArgsFunctor<Self>(this, &Self::SetBasePath)) &&
         AddMethod("getBasePath", *this, 0, MakeFunctor(this, &Self::GetBasePath)) &&
         AddMethod("ok", *this, 0, MakeFunctor(this, &Self::Ok)) &&
         AddMethod("set", *this, 2, MakeFunctor(this, &Self::Set)) &&
         AddMethod("get", *this, 1, MakeFunctor(this, &Self::Get)) &&
         AddMethod("setString", *this, 2, MakeFunctor(this, &Self::SetString)) &&
         AddMethod("setInt", *this, 2, MakeFunctor(this, &Self::SetInt)) &&
         AddMethod("setDouble", *this, 2, MakeFunctor(this, &Self::SetDouble)) &&
         AddMethod("setBool", *this, 2, MakeFunctor(this, &Self::SetBool)) &&
         AddMethod("setTechVal", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::SetTechVal)) &&
         AddMethod("getString", *this, 1, MakeFunctor(this, &Self::GetString)) &&
         AddMethod("getInt", *this, 1, MakeFunctor(this, &Self::GetInt)) &&
         AddMethod("getDouble", *this, 1, MakeFunctor(this, &Self::GetDouble)) &&
         AddMethod("getBool", *this, 1, MakeFunctor(this, &Self::GetBool)) &&
         AddMethod("getTechVal", *this, -1, new QNBArgsFunctor<Self, OBVal>(this, &Self::GetTechVal)) &&
         AddMethod("move", *this, 2, MakeFunctor(this, &Self::Move)) &&
         AddMethod("copy", *this, 2, MakeFunctor(this, &Self::Copy)) &&
         AddMethod("copyToStorage", *this, 1, MakeFunctor(this, &Self::CopyToStorage)) &&
         AddMethod("delete", *this, 1, MakeFunctor(this, &Self::Delete)) &&
         AddMethod("setAlias", *this, 2, MakeFunctor(this, &Self::SetAlias)) &&
         AddMethod("getAlias", *this, 1, MakeFunctor(this, &Self::GetAlias)) &&
         AddMethod("deleteAlias", *this, 1, MakeFunctor(this, &Self::DeleteAlias)) &&
         AddMethod("getKey", *this, 2, MakeFunctor(this, &Self::GetKey)) &&
         AddMethod("getSize", *this, 1, MakeFunctor(this, &Self::GetSize)) &&
         AddMethod("size", *this, 1, MakeFunctor(this, &Self::GetSize)) &&
         AddMethod("length", *this, 1, MakeFunctor(this, &Self::GetSize)) &&
         AddMethod("checkExist", *this, 1, MakeFunctor(this, &Self::CheckExist)) &&
         AddMethod("reIndexArray", *this, 1, MakeFunctor(this, &Self::ReIndexArray)) &&
         AddMethod("saveXML", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::SaveXML)) &&
         AddMethod("loadXML", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::LoadXML));
}

QNSStorageMap& Bind_CQNSStore::Base() const {
  QNSStorageMap* map = m_handler.GetObject();
  return map != nullptr ? *map : CQNSStore::Root();
}

CLunexString Bind_CQNSStore::Resolve(const CLunexString& text) const {
  const QNBExecContext* context = GetContext();
  return context != nullptr ? StorageJoinPath(CLunexString(context->GetSessionPath()), text) : text;
}

CLunexString Bind_CQNSStore::ObjectPath(const CLunexString& key) const {
  return Resolve(StorageJoinPath(m_givenPath, key));
}

void Bind_CQNSStore::SetBasePath(ArgSymt& arguments) {
  // A temporary Storage bound again gives up the private copy it made before.
  if (m_temporary && m_ok && !m_basePath.empty()) CQNSStore::RemoveIfPresent(m_basePath);
  m_givenPath = ArgumentText(arguments, 0);
  m_basePath = Resolve(m_givenPath);
  OBVal* second = ArgumentAt(arguments, 1);
  m_temporary = second != nullptr && second->ToBool();
  (void)m_handler.Open("", false);  // drops the node held before: the root again
  m_copiedKind = 0;
  if (m_basePath.empty()) {
    m_ok = true;
    return;
  }
  if (m_temporary && !m_givenPath.empty()) {
    char privatePath[64];
    const QNBExecContext* context = GetContext();
    std::snprintf(privatePath, sizeof privatePath, "OBOBJ.%ld%ld",
                  static_cast<long>(GetTable()->GetObjectId()),
                  static_cast<long>(context != nullptr ? context->GetSessionKey() : 0));
    m_copiedKind = CQNSStore::GetKind(m_basePath);
    if (m_copiedKind == kNodeObject || m_copiedKind == kNodeArray) {
      m_givenPath.clear();
      // A copy that fails leaves the private node missing, and the open below fails with it.
      (void)CQNSStore::Copy(m_basePath, privatePath);
    } else if (m_copiedKind == kNodeObjectRef) {
      m_givenPath = "OBJECT";
      // As above: without the copy the open below fails.
      (void)CQNSStore::Copy(m_basePath, CLunexString(privatePath) + ".OBJECT");
    }
    m_basePath = privatePath;
    m_ok = m_handler.Open(m_basePath, false);
    return;
  }
  m_ok = m_handler.Open(m_basePath, true);
}

CLunexString Bind_CQNSStore::GetBasePath() const { return m_ok ? m_givenPath : CLunexString(); }

bool Bind_CQNSStore::Ok() const { return m_ok && (m_basePath.empty() || m_handler.IsValid()); }

void Bind_CQNSStore::Set(const CLunexString& key, OBVal& value) {
  if (!m_ok) return;
  // A boolean kept as its own type, undefined and null store nothing. "set" has no result: a
  // key the store cannot take is left out, as the checked setters (setString ...) tell a script.
  if (value.IsString()) {
    (void)CQNSStore::SetString(key, value.GetString(), Base());
  } else if (value.IsInteger()) {
    (void)CQNSStore::SetInt(key, value.ToInt(), Base());
  } else if (value.IsDouble()) {
    (void)CQNSStore::SetDouble(key, value.GetDouble(), Base());
  } else if (value.IsObject() && !value.HasFunction() && GetContext() != nullptr) {
    const QNSKeyList keys(ObjectPath(key));
    if (keys.IsValid()) (void)GetContext()->GetObjRT().ToStorage(keys, value, CQNSStore::Root(), false);
  }
}

OBVal Bind_CQNSStore::Get(const CLunexString& key) {
  if (!m_ok) return StorageUndefined();
  QNSStorageMap& base = Base();
  switch (CQNSStore::GetKind(key, base)) {
    case kNodeNone:
      return StorageUndefined();
    case kNodeInt: {
      int number = 0;
      // The kind was read just before: the node is there and of this type.
      (void)CQNSStore::GetInt(key, number, base);
      return OBVal(number);
    }
    case kNodeDouble: {
      double number = 0.0;
      // The kind was read just before: the node is there and of this type.
      (void)CQNSStore::GetDouble(key, number, base);
      return OBVal(number);
    }
    case kNodeBool: {
      bool flag = false;
      // The kind was read just before: the node is there and of this type.
      (void)CQNSStore::GetBool(key, flag, base);
      OBVal result;
      result.SetBool(flag);
      return result;
    }
    case kNodeTechvalue: {
      double number = 0.0;
      CLunexString unit;
      CLunexString profile;
      // The kind was read just before: the node is there and of this type.
      (void)CQNSStore::GetTechVal(key, number, unit, profile, base);
      return OBVal(number);
    }
    case kNodeObject:
    case kNodeArray: {
      OBVal result;
      QNBExecContext* context = GetContext();
      if (context == nullptr) return StorageUndefined();
      context->GetObjRT().MakePlainObject(result);
      const QNSKeyList keys(ObjectPath(key));
      // A node that does not read back leaves the new object as it was made, empty.
      if (keys.IsValid()) (void)context->GetObjRT().FromStorage(keys, result, true, CQNSStore::Root());
      return result;
    }
    default: {
      CLunexString text;
      // The kind was read just before: the node is there.
      (void)CQNSStore::GetString(key, text, base);
      return OBVal(text);
    }
  }
}

bool Bind_CQNSStore::SetString(const CLunexString& key, const CLunexString& text) {
  return m_ok && CQNSStore::SetString(key, text, Base());
}
bool Bind_CQNSStore::SetInt(const CLunexString& key, int value) {
  return m_ok && CQNSStore::SetInt(key, value, Base());
}
bool Bind_CQNSStore::SetDouble(const CLunexString& key, OBVal& value) {
  return m_ok && CQNSStore::SetDouble(key, value.GetDouble(), Base());
}
bool Bind_CQNSStore::SetBool(const CLunexString& key, bool value) {
  return m_ok && CQNSStore::SetBool(key, value, Base());
}

bool Bind_CQNSStore::SetTechVal(ArgSymt& arguments) {
  if (!m_ok) return false;
  const CLunexString key = ArgumentText(arguments, 0);
  if (arguments.Count() == 4) {
    return CQNSStore::SetTechVal(key, ArgumentAt(arguments, 1)->GetDouble(), ArgumentText(arguments, 2),
                                 ArgumentText(arguments, 3), Base());
  }
  if (arguments.Count() != 2) return false;
  IObjectBind* bound = GetBoundObject(*ArgumentAt(arguments, 1));
  IValue* held = bound != nullptr ? bound->GetValue() : nullptr;
  if (held == nullptr || held->Type() != typeid(CQNTechvalue)) return false;
  return CQNSStore::SetTechVal(key, *static_cast<const CQNTechvalue*>(held->Get()), Base());
}

CLunexString Bind_CQNSStore::GetString(const CLunexString& key) {
  CLunexString text;
  if (m_ok && !CQNSStore::GetString(key, text, Base())) text.clear();
  return text;
}
int Bind_CQNSStore::GetInt(const CLunexString& key) {
  int number = 0;
  if (m_ok && !CQNSStore::GetInt(key, number, Base())) number = 0;
  return number;
}
double Bind_CQNSStore::GetDouble(const CLunexString& key) {
  double number = 0.0;
  if (m_ok && !CQNSStore::GetDouble(key, number, Base())) number = 0.0;
  return number;
}
bool Bind_CQNSStore::GetBool(const CLunexString& key) {
  bool flag = false;
  return m_ok && CQNSStore::GetBool(key, flag, Base()) && flag;
}

OBVal Bind_CQNSStore::GetTechVal(ArgSymt& arguments) {
  QNBExecContext* context = GetContext();
  if (!m_ok || context == nullptr) return StorageUndefined();
  double number = 0.0;
  CLunexString unit;
  CLunexString profile;
  if (!CQNSStore::GetTechVal(ArgumentText(arguments, 0), number, unit, profile, Base()))
    return StorageUndefined();
  // As a script's new TechVal(number, unit, profile); the list is read only while the object is
  // made.
  const OBVal first(number);
  const OBVal second(unit);
  const OBVal third(profile);
  Node_ArgList creating(&first, &second, &third);
  OBVal result;
  // Whether it was made shows in the bound object looked for next.
  (void)context->GetObjRT().NewObject(result, InternKey("TechVal"), &creating);
  return GetBoundObject(result) != nullptr ? result : StorageUndefined();
}

bool Bind_CQNSStore::Move(const CLunexString& source, const CLunexString& target) {
  return m_ok && CQNSStore::Move(source, target, Base());
}
bool Bind_CQNSStore::Copy(const CLunexString& source, const CLunexString& target) {
  return m_ok && CQNSStore::Copy(source, target, Base());
}
bool Bind_CQNSStore::CopyToStorage(const CLunexString& target) {
  return m_ok && CQNSStore::Copy(StorageJoinPath(m_basePath, m_givenPath), Resolve(target));
}
bool Bind_CQNSStore::Delete(const CLunexString& key) { return m_ok && CQNSStore::Remove(key, Base()); }
bool Bind_CQNSStore::SetAlias(const CLunexString& key, const CLunexString& target) {
  return m_ok && CQNSStore::SetAlias(target, key, false, Base());
}
CLunexString Bind_CQNSStore::GetAlias(const CLunexString& key) {
  CLunexString target;
  if (m_ok && !CQNSStore::GetAlias(key, target, Base())) target.clear();
  return target;
}
bool Bind_CQNSStore::DeleteAlias(const CLunexString& key) { return m_ok && CQNSStore::Delete(key, Base()); }
CLunexString Bind_CQNSStore::GetKey(const CLunexString& key, int index) {
  CLunexString name;
  if (m_ok && !CQNSStore::GetKeyAt(key, index, name, Base())) name.clear();
  return name;
}
int Bind_CQNSStore::GetSize(const CLunexString& key) { return m_ok ? CQNSStore::GetCount(key, Base()) : 0; }
bool Bind_CQNSStore::CheckExist(const CLunexString& key) { return m_ok && CQNSStore::Exists(key, Base()); }
bool Bind_CQNSStore::ReIndexArray(const CLunexString& key) {
  return m_ok && CQNSStore::ReindexArray(key, Base());
}

bool Bind_CQNSStore::SaveXML(ArgSymt& arguments) {
  if (StorageFileCallRefused("saveXML", arguments)) return false;
  return CQNSirrXMLManager::QNSaveStoreXML(StorageJoinPath(m_basePath, ArgumentText(arguments, 0)),
                                           ArgumentText(arguments, 1), StorageEncryptedFlag(arguments));
}

bool Bind_CQNSStore::LoadXML(ArgSymt& arguments) {
  if (StorageFileCallRefused("loadXML", arguments)) return false;
  // The import replaces the node only once the whole file has been read: a file that does not
  // load leaves the node as it was.
  return CQNSirrXMLManager::QNLoadStoreXML(ArgumentText(arguments, 1),
                                           StorageJoinPath(m_basePath, ArgumentText(arguments, 0)),
                                           StorageEncryptedFlag(arguments));
}

}  // namespace QNB
