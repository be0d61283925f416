// ObjectClassTable.cpp - the table of catalogue object classes the factory makes.
//
// Each class that the factory can make is one row of kObjectClasses. A class joins the table by
// adding its row (its header included below).
#include "catalogue/objects/internal/ObjectClassTable.h"

#include <type_traits>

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

namespace {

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

// An attribute (a technical value too) also takes the source's operator, its value's tag word
// masked with 0xC000FFFF and its flag word, when the source is an attribute as well.
void ShapeAttributeFrom(IQNObject& created, const IQNObject& source) {
  auto* shaped = dynamic_cast<CQNAttribute*>(&created);
  const auto* shape = dynamic_cast<const CQNAttribute*>(&source);
  if (shaped != nullptr && shape != nullptr) shaped->CopyShapeFrom(*shape);
}

template <class T>
constexpr CObjectClassRow ObjectClassRow(int typeId) {
  if constexpr (std::is_base_of_v<CQNAttribute, T>) {
    return {typeId, &CreateObjectOfClass<T>, &CopyObjectOfClass<T>, &ShapeAttributeFrom};
  } else {
    return {typeId, &CreateObjectOfClass<T>, &CopyObjectOfClass<T>, nullptr};
  }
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
    ObjectClassRow<CCFGObjectContainer>(kObjTypeCFGObject),
    ObjectClassRow<CCFGDataContainer>(kObjTypeCFGData),
    ObjectClassRow<CQNConfigurationContainer>(kObjTypeConfiguration),
    ObjectClassRow<CCFGBomContainer>(kObjTypeCFGBom),
    ObjectClassRow<CQNZTable>(kObjTypeZTable),
    ObjectClassRow<CQNDocIndexSearch>(kObjTypeDocIndexSearch),
};

}  // namespace

std::span<const CObjectClassRow> GetObjectClassTable() { return kObjectClasses; }
