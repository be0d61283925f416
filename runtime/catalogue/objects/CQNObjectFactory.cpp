// CQNObjectFactory.cpp - the table of catalogue object classes and the creation modes.
//
// Each class that the factory can make is one row of kObjectClasses. A class joins the table by
// adding its row (its header included above); nothing registers itself at start-up, so a class
// is never lost because a static library left its object file out.
#include "catalogue/objects/CQNObjectFactory.h"

#include "catalogue/objects/CObjProxy.h"
#include "catalogue/objects/COpDereferencer.h"
#include "catalogue/objects/COpFSReference.h"
#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNDimension.h"
#include "catalogue/objects/CQNIntervall.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/objects/CQNSeqContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CQNTechvector.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/ConfiguratorStandIns.h"
#include "catalogue/search/CQNDocIndexSearch.h"
#include "catalogue/units/CUnitInProfile.h"
#include "foundation/log/QNLogTrace.h"

namespace {

using CreateObjectFunction = IQNObject* (*)();
using CopyObjectFunction = IQNObject* (*)(const IQNObject& source);

struct CObjectClassRow {
  int typeId;
  CreateObjectFunction create;
  CopyObjectFunction copy;
};

template <class T>
IQNObject* CreateObjectOfClass() {
  return new T();
}

// The source's type id chose the row; the cast checks that the source really is of that class,
// so an object that answers a foreign id is refused instead of being copied as the wrong class.
template <class T>
IQNObject* CopyObjectOfClass(const IQNObject& source) {
  const T* typed = dynamic_cast<const T*>(&source);
  return typed != nullptr ? new T(*typed) : nullptr;
}

template <class T>
constexpr CObjectClassRow ObjectClassRow(int typeId) {
  return {typeId, &CreateObjectOfClass<T>, &CopyObjectOfClass<T>};
}

// The ids 61, 62 and 65 name no class and never get a row. The classes of the other ids
// (operators, technical values, Z-tables, units, the document search, the technical vector) add
// their rows here as they are written.
constexpr CObjectClassRow kObjectClasses[] = {
    ObjectClassRow<CUnitInProfile>(kObjTypeUnitInProfile),
    ObjectClassRow<CQNDimension>(kObjTypeDimension),
    ObjectClassRow<CQNContainer>(kObjTypeContainer),
    ObjectClassRow<CQNAttribute>(kObjTypeAttribute),
    ObjectClassRow<CQNTechvalue>(kObjTypeTechvalue),
    ObjectClassRow<CObjProxy>(kObjTypeObjProxy),
    ObjectClassRow<COpTranslator>(kObjTypeOpTranslator),
    ObjectClassRow<COpFSReference>(kObjTypeOpFSReference),
    ObjectClassRow<COpDereferencer>(kObjTypeOpDereferencer),
    ObjectClassRow<COpTechvalue>(kObjTypeOpTechvalue),
    ObjectClassRow<CQNRange>(kObjTypeRange),
    ObjectClassRow<CQNIntervall>(kObjTypeIntervall),
    ObjectClassRow<CQNIntervallStep>(kObjTypeIntervallStep),
    ObjectClassRow<CUnitInProfile2>(kObjTypeUnitInProfile2),
    ObjectClassRow<CQNTechvector3D>(kObjTypeTechvector3D),
    ObjectClassRow<CQNSeqContainer>(kObjTypeSeqContainer),
    ObjectClassRow<COpTextReplacer>(kObjTypeOpTextReplacer),
    ObjectClassRow<CCFGObject>(kObjTypeCFGObject),
    ObjectClassRow<CCFGData>(kObjTypeCFGData),
    ObjectClassRow<CQNConfiguration>(kObjTypeConfiguration),
    ObjectClassRow<CCFGBom>(kObjTypeCFGBom),
    ObjectClassRow<CQNZTable>(kObjTypeZTable),
    ObjectClassRow<CQNDocIndexSearch>(kObjTypeDocIndexSearch),
};

const CObjectClassRow* FindObjectClassRow(int typeId) {
  for (const CObjectClassRow& row : kObjectClasses) {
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
      created = CreateById(typeId);
      // An attribute (a technical value too) also takes the source's operator, its value's tag
      // word masked with 0xC000FFFF and its flag word.
      if (auto* shaped = dynamic_cast<CQNAttribute*>(created)) {
        if (const auto* shape = dynamic_cast<const CQNAttribute*>(source)) shaped->CopyShapeFrom(*shape);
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
