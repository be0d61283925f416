// CBaseData.cpp - named-value data blocks and their technical values.
#include "mechanics/framework/CBaseData.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "mechanics/internal/NamedValues.h"

// Holds a block of named values in which an entry is either a technical value, with a unit, or a
// plain value. Readers and writers ask GetTechvalue first and fall back to the plain entry when it
// answers null. Setters change only names that already exist; new names enter through AddTechvalue
// and AddPlainValue, so these must run before any setter can take effect. Load and Save exchange
// the whole block with the store, while the FromStore and ToStore methods exchange one value.
CBaseData::CBaseData(const CBaseData& other) { m_values = other.m_values; }

CBaseData::~CBaseData() { m_values.Clear(); }

CBaseData* CBaseData::Clone() const { return new CBaseData(*this); }

void CBaseData::Assign(const CBaseData& other) {
  if (&other == this) return;
  m_values = other.m_values;
}

void CBaseData::SetDouble(const CLunexString& name, double value, const CLunexString& unit) {
  const CVariant* held = FindNamedValue(m_values, name);
  if (held == nullptr) return;
  // The unit is set before the value because the number is meant in that unit: 5 with "mm" on a
  // value held in "m" must end as 5 mm, not as 5 m. With an empty unit the number counts in the
  // unit already held.
  if (CQNTechvalue* techvalue = GetTechvalue(name)) {
    if (!unit.IsEmpty()) techvalue->SetUnit(unit);
    techvalue->SetValue(value);
    return;
  }
  // The entry becomes a double whatever plain type it had, so a held text is replaced as well.
  AddPlainValue(name, CVariant(value));
}

bool CBaseData::Load(const CLunexString& node) {
  return CopyStoreContainer(JoinStoreKey(node, "DATA"), &m_values);
}

bool CBaseData::Save(const CLunexString& node) {
  return SetStoreObject(JoinStoreKey(node, "DATA"), &m_values);
}

bool CBaseData::HasValue(const CLunexString& name) const { return FindNamedValue(m_values, name) != nullptr; }

CVariant CBaseData::GetVariant(const CLunexString& name) const {
  // Without a context the container's copy changes nothing of it.
  return const_cast<CQNContainer&>(m_values).GetValueCopy(name, nullptr);
}

void CBaseData::RemoveValue(const CLunexString& name) { m_values.Erase(name); }

CQNTechvalue* CBaseData::GetTechvalue(const CLunexString& name) const {
  const CVariant* held = FindNamedValue(m_values, name);
  // The cast gives null for an object of another class. The pointer leads to the block's own
  // object although the method is const, so changes made through it change the block; it must not
  // be used after the entry is replaced or removed.
  return held != nullptr ? dynamic_cast<CQNTechvalue*>(held->GetObject()) : nullptr;
}

void CBaseData::SetTechvalue(const CLunexString& name, const CQNTechvalue* source) {
  if (source == nullptr || !HasValue(name)) return;
  // Reading the source in its own unit and passing that same unit on avoids a conversion: a source
  // of 1.5 kW makes a held technical value 1.5 kW. A held plain value becomes 1.5 and loses the
  // unit. The write goes through the virtual SetDouble, so an override in a derived block takes
  // part.
  const CLunexString unit = source->GetUnit();
  SetDouble(name, source->GetValue(unit), unit);
}

double CBaseData::GetDouble(const CLunexString& name, const CLunexString& unit) const {
  if (const CQNTechvalue* techvalue = GetTechvalue(name)) return techvalue->GetValue(unit);
  const CVariant* held = FindNamedValue(m_values, name);
  return held != nullptr ? held->ToDouble() : 0.0;
}

CLunexString CBaseData::GetString(const CLunexString& name) const {
  if (const CQNTechvalue* techvalue = GetTechvalue(name)) {
    return FormatTechValueText(*techvalue, GetUnitFormatTable(), true, true);
  }
  const CVariant* held = FindNamedValue(m_values, name);
  return held != nullptr ? held->ToString(-1) : CLunexString();
}

void CBaseData::WriteTechvalueToStore(const CLunexString& root, const CLunexString& key,
                                      const CLunexString& name) const {
  // The leading :: selects the free function; without it the name would mean this method, which
  // hides it.
  if (const CQNTechvalue* techvalue = GetTechvalue(name))
    // A key that takes no value leaves the store without it; the block's own value stays.
    (void)::WriteTechvalueToStore(techvalue, JoinStoreKey(root, key));
}

bool CBaseData::ReadTechvalueFromStore(const CLunexString& root, const CLunexString& key,
                                       const CLunexString& name) {
  // The stored value is read into the held object itself, so pointers obtained earlier from
  // GetTechvalue remain usable.
  CQNTechvalue* techvalue = GetTechvalue(name);
  return techvalue != nullptr && ::ReadTechvalueFromStore(techvalue, JoinStoreKey(root, key));
}

void CBaseData::WriteStringToStore(const CLunexString& root, const CLunexString& key,
                                   const CLunexString& name) const {
  const CVariant* held = FindNamedValue(m_values, name);
  // Doubles are written with eight significant digits here, so 3.14159265359 reaches the store as
  // 3.1415927 and a later read does not bring back the full value.
  if (held != nullptr) SetStoreText(JoinStoreKey(root, key), held->ToString(-8));
}

bool CBaseData::ReadStringFromStore(const CLunexString& root, const CLunexString& key,
                                    const CLunexString& name) {
  if (!HasValue(name)) return false;
  CLunexString text;
  if (!CQNSStore::GetString(JoinStoreKey(root, key), text)) return false;
  // The entry is a text from now on, even if it was a number before; GetDouble then converts that
  // text. The store is read first, so an absent key leaves the old entry in place.
  AddPlainValue(name, CVariant(text));
  return true;
}

void CBaseData::AddTechvalue(const CLunexString& name, CQNTechvalue* techvalue) {
  // The earlier entry goes first, so the name is free for the new object. The block owns the
  // object from here on and the caller must not delete it.
  m_values.Erase(name);
  // A technical value is never this block's container or above it.
  (void)m_values.AddChild(name, techvalue);
}

void CBaseData::AddPlainValue(const CLunexString& name, const CVariant& value) {
  ReplaceNamedValue(m_values, name, value);
}
