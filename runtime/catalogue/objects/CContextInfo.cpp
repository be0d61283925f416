// CContextInfo.cpp - name look-up of the evaluation context.
#include "catalogue/objects/CContextInfo.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"

IQNObject* CContextInfo::FindObject(const CLunexString& path) {
  CLunexString head;
  CLunexString rest;
  const bool hasDot = path.Find('.') >= 0;
  // Without a dot the whole path is the head and rest stays empty; hasDot tells the two apart.
  (void)path.SplitAt('.', head, rest);
  auto found = m_names.find(head);
  if (found == m_names.end()) return nullptr;
  IQNObject* object = found->second;
  if (!hasDot || object == nullptr) return object;
  CVariant value;
  if (!object->GetValue(rest, value, nullptr)) return nullptr;
  return value.GetObject();
}

IQNObject*& CContextInfo::ObjectRef(const CLunexString& name) { return m_names[name]; }

const char* CContextInfo::GetMemberName() const { return m_hasMemberName ? m_memberName.c_str() : nullptr; }

void CContextInfo::SetMemberName(const char* name) {
  m_hasMemberName = name != nullptr;
  m_memberName = name != nullptr ? name : "";
}
