// CQNObjectFactory.cpp - the creation modes over the table of object classes.
//
// The classes themselves are rows of the object class table (objects/internal/ObjectClassTable.h);
// the factory includes none of them but the proxy, so it stays below every class that uses it.
#include "catalogue/objects/CQNObjectFactory.h"

#include <map>

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/internal/ObjectClassTable.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The classes that libraries above the catalogue put in the place of table rows, by type id.
std::map<int, CObjectClassRow>& ReplacedObjectClasses() {
  static std::map<int, CObjectClassRow> replaced;
  return replaced;
}

const CObjectClassRow* FindObjectClassRow(int typeId) {
  const auto& replaced = ReplacedObjectClasses();
  if (auto found = replaced.find(typeId); found != replaced.end()) return &found->second;
  for (const CObjectClassRow& row : GetObjectClassTable()) {
    if (row.typeId == typeId) return &row;
  }
  return nullptr;
}

}  // namespace

CQNObjectFactory& CQNObjectFactory::Instance() {
  static CQNObjectFactory factory;
  return factory;
}

IQNObject* CQNObjectFactory::Clone(IQNObject* object) { return CreateFrom(object, nullptr, kCreateCopy); }

IQNObject* CQNObjectFactory::CreateFrom(IQNObject* source, IQNObject* owner, int mode) {
  if (source == nullptr) return nullptr;
  const int typeId = source->GetTypeId();
  IQNObject* created = nullptr;
  switch (mode) {
    case kCreateEmpty:
      created = CreateById(typeId);
      break;
    case kCreateShaped:
      if (const CObjectClassRow* row = FindObjectClassRow(typeId)) {
        created = row->create();
        if (row->shape != nullptr) row->shape(*created, *source);
      }
      break;
    case kCreateCopy:
      created = Copy(source);
      break;
    case kCreateProxy:
      created = new CObjProxy(source, CLunexString());
      break;
    default:
      return nullptr;
  }
  // A new object has no children, so no owner can make a cycle with it.
  if (created != nullptr) (void)created->SetOwner(owner);
  return created;
}

IQNObject* CQNObjectFactory::CreateById(int typeId) {
  const CObjectClassRow* row = FindObjectClassRow(typeId);
  return row != nullptr ? row->create() : nullptr;
}

void CQNObjectFactory::Destroy(IQNObject* object) { delete object; }

void CQNObjectFactory::ReplaceClass(int typeId, CreateFunction create, CopyFunction copy) {
  ReplacedObjectClasses()[typeId] = CObjectClassRow{typeId, create, copy, nullptr};
}

void CQNObjectFactory::RestoreClass(int typeId) { ReplacedObjectClasses().erase(typeId); }

IQNObject* CQNObjectFactory::Copy(const IQNObject* object) {
  if (object == nullptr) return nullptr;
  const int typeId = object->GetTypeId();
  const CObjectClassRow* row = FindObjectClassRow(typeId);
  if (row == nullptr) return nullptr;
  IQNObject* copy = row->copy(*object);
  if (copy == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "[FACTORY: Copy: the object of type " << typeId << " is not of the class of its type id]\n";
  }
  return copy;
}
