// OBValObject.cpp - the operations of QNB::OBVal that need the symbol table itself.
//
// A value keeps its table as the shared-count base (ObjectRef.h); every table is a Symt, so the
// conversion back is a plain downcast. Everything else a value does with tables - sharing,
// counting, clearing before the last release - lives in OBVal.cpp and sees only the base.
#include "script/engine/values/OBVal.h"

#include <cstdint>

#include "script/engine/symbols/Symt.h"

namespace QNB {

namespace {

// The key ids of the names that the key constructor turns into values rather than objects.
struct CObjKeywordKeys {
  int32_t falseKey = InternKey("false");
  int32_t trueKey = InternKey("true");
  int32_t nullKey = InternKey("null");
  int32_t undefinedKey = InternKey("undefined");
  int32_t arrayKey = InternKey("Array");
};

const CObjKeywordKeys& ObjKeywordKeys() {
  static const CObjKeywordKeys keys;
  return keys;
}

// Decimal digits only, at least one, and within 32 bits: the index they spell.
bool ObjDigitsIndex(const CLunexString& text, int32_t& index) {
  if (text.empty()) return false;
  long long value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
    if (value > INT32_MAX) return false;
  }
  index = static_cast<int32_t>(value);
  return true;
}

}  // namespace

OBVal::OBVal(Symt* table) noexcept : m_type(kTypeObject) {
  ShareObject(table);
  m_int = table != nullptr ? 1 : 0;
}

OBVal::OBVal(int32_t key, bool registered) {
  const CObjKeywordKeys& keys = ObjKeywordKeys();
  const bool ecma = (GetLanguageMode() & kModeEcma) != 0;
  if (key == keys.falseKey || key == keys.trueKey) {
    m_type = kTypeBoolean;
    m_int = key == keys.trueKey ? 1 : 0;
  } else if (key == keys.nullKey) {
    m_type = ecma ? kTypeNull : kTypeInteger;
  } else if (key == keys.undefinedKey) {
    m_type = ecma ? kTypeUndefined : kTypeInteger;
  } else {
    m_type = kTypeObject;
    ShareObject(new Symt(registered, key));
    m_int = 1;
  }
}

void OBVal::SetObject(Symt* table) {
  DeleteFunction();
  ShareObject(table);
  m_type = kTypeObject;
  m_int = table != nullptr ? 1 : 0;
}

void OBVal::SetTypeByKey(int32_t key) {
  const CObjKeywordKeys& keys = ObjKeywordKeys();
  if (key == keys.nullKey) {
    SetNull();
  } else if (key == keys.undefinedKey) {
    SetUndefined();
  } else {
    DeleteFunction();
    ShareObject(new Symt(false, key));
    m_type = kTypeObject;
    m_int = 1;
  }
}

Symt* OBVal::MakeObject(int32_t classKey) {
  Reset(true);
  Symt* table = new Symt(true, classKey);
  ShareObject(table);
  m_type = kTypeObject;
  m_int = 1;
  return table;
}

int32_t OBVal::ToKey(const Symt* table) const {
  if ((m_type & kIntView) != 0 && m_int >= 0) return m_int;
  if ((m_type & kDoubleView) != 0 && m_double >= 0) return ToInt();
  const CLunexString& text = GetString();
  if (table != nullptr &&
      (table->IsPureArray() || (table->IsEmpty() && table->GetClassKey() == ObjKeywordKeys().arrayKey))) {
    int32_t index = 0;
    if (ObjDigitsIndex(text, index)) return index;
  }
  return InternKey(text.c_str(), static_cast<int>(text.size()));
}

int32_t OBVal::GetRefCount() const noexcept { return IsObject() ? GetSharedTable()->GetRefCount() : 0; }

int32_t OBVal::GetClassKey() const { return IsObject() ? GetObject()->GetClassKey() : 0; }

void OBVal::SetClassKey(int32_t classKey) {
  if (IsObject()) GetObject()->SetClassKey(classKey);
}

bool OBVal::TestObjectFlags(uint32_t flags) const { return IsObject() && GetObject()->TestFlags(flags); }

void OBVal::SetObjectFlags(uint32_t flags) {
  if (IsObject()) GetObject()->SetFlags(flags);
}

void OBVal::ClearObjectFlags(uint32_t flags) {
  if (IsObject()) GetObject()->ClearFlags(flags);
}

int OBVal::GetCount() const { return IsObject() ? GetObject()->Count() : 0; }

int32_t OBVal::GetObjectId() const { return IsObject() ? GetObject()->GetObjectId() : 0; }

OBVal* OBVal::GetPrototype() const { return IsObject() ? GetObject()->GetPrototype() : nullptr; }

OBVal* OBVal::FindMember(int32_t key, int flags, QNBExecContext* context) const {
  return IsObject() ? GetObject()->Lookup(key, flags, context) : nullptr;
}

OBVal* OBVal::SetMember(int32_t key, OBVal* value, int flags, QNBExecContext* context) {
  return IsObject() ? GetObject()->Put(key, value, flags, context) : nullptr;
}

}  // namespace QNB
