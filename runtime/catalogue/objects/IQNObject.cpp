// IQNObject.cpp - the default operations of the catalogue object interfaces.
#include "catalogue/objects/IQNObject.h"

// Gives an object class neutral answers for the operations it does not override, so a class
// implements just what it supports. Apart from the owner link these defaults keep nothing: they
// drop their arguments and answer false, 0, null or an empty text. GetOwner walks the owner link
// upwards, and GetOwnerConfiguration rests on that walk.
void IQNObject::ChangeUnitSystem(const CLunexString& /*unitSystem*/) {}

int IQNObject::SetProfileUnit(const CLunexString& /*profile*/, const CLunexString& /*unit*/) { return 0; }

IQNObject* IQNObject::GetOwner(int typeId) const {
  if (typeId < 0) return m_owner;
  // The object itself is not tested, just its holders. With owners of types 49, 47 and 67, asking
  // for 67 passes two links and returns the third. The walk ends at a match or a null link, so it
  // relies on a chain without loops.
  for (IQNObject* object = m_owner; object != nullptr; object = object->m_owner) {
    if (object->GetTypeId() == typeId) return object;
  }
  return nullptr;
}

bool IQNObject::SetOwner(IQNObject* owner) {
  m_owner = owner;
  return true;
}

IQNObject* IQNObject::SetRange(IQNObject* /*range*/, bool /*copyRange*/, bool /*ownRange*/) {
  return nullptr;
}

IQNObject* IQNObject::GetRange() const { return nullptr; }

IQNObject* IQNObject::GetExInfo() const { return nullptr; }

bool IQNObject::SetExInfo(IQNObject* /*exInfo*/, bool /*ownExInfo*/) { return false; }

bool IQNObject::SetFlags(uint32_t /*mask*/, bool /*on*/) { return false; }

bool IQNObject::TestFlags(uint32_t /*mask*/) const { return false; }

bool IQNObject::HasValue(const CLunexString& /*name*/) const { return false; }

bool IQNObject::Execute(const CLunexString& /*command*/, IQNContext* /*argument*/) { return false; }

bool IQNObject::SetCondition(void* /*condition*/) { return false; }

void* IQNObject::GetCondition() const { return nullptr; }

bool IQNObject::AutoSelect() { return false; }

bool IQNObject::SelectRangeValue(int /*index*/) { return false; }

IQNObject* IQNObject::GetOwnerConfiguration() const { return GetOwner(kObjTypeConfiguration); }

CLunexString IIterator::GetKey() const { return CLunexString(); }

void* IIterator::GetCurrentObject() const { return nullptr; }
