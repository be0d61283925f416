// TechvalueStore.cpp - technical values written to and read from the store for pages.
#include "mechanics/framework/TechvalueStore.h"

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/NamedValues.h"

CLunexString MakeTechvalueUnitList(const CQNTechvalue& techvalue) {
  CLunexStringList labels;
  CLunexStringList units;
  techvalue.GetUnitLists(labels, units);
  CLunexString list;
  for (int i = 0; i < units.GetSize(); ++i) {
    if (i > 0) list += "|";
    list += units[i] + "=" + (i < labels.GetSize() ? labels[i] : CLunexString());
  }
  return list;
}

bool GetTechvalueAt(const CLunexString& path, CQNTechvalue& out) {
  IQNObject* object = nullptr;
  if (CQNSStore::GetObject(path, object)) {
    const auto* held = dynamic_cast<const CQNTechvalue*>(object);
    if (held == nullptr) return false;
    out = *held;
    return true;
  }
  double number = 0.0;
  CLunexString unit;
  CLunexString profile;
  if (!CQNSStore::GetTechVal(path, number, unit, profile)) return false;
  out = profile.IsEmpty() ? CQNTechvalue(unit, number) : CQNTechvalue(profile, unit, number);
  return true;
}

bool WriteTechvalueToStore(const CQNTechvalue* techvalue, const CLunexString& key) {
  if (techvalue == nullptr) return false;
  SetStoreText(key, FormatTechValueText(*techvalue, GetUnitFormatTable(), false, false));
  SetStoreText(key + "_UNIT", techvalue->GetUnit());
  SetStoreText(key + "_UNITS", MakeTechvalueUnitList(*techvalue));
  return true;
}

bool ReadTechvalueFromStore(CQNTechvalue* techvalue, const CLunexString& key) {
  if (techvalue == nullptr) return false;
  CLunexString number;
  if (!CQNSStore::GetString(key, number)) return false;
  const CLunexString unit = GetStoreText(key + "_UNIT");
  techvalue->SetValue(CVariant(number).ToDouble());
  // After the number: the same quantity is then shown in the unit the user picked.
  if (!unit.IsEmpty()) techvalue->SetUnit(unit);
  return true;
}

CQNTechvalue GetTechvalueFromContainer(const CQNContainer& container, const CLunexString& name,
                                       const CLunexString& unit) {
  const CVariant* value = FindNamedValue(container, name);
  if (value == nullptr) return CQNTechvalue(unit, 0.0);
  const CVariant* unitValue = FindNamedValue(container, name + "_UNIT");
  CLunexString valueUnit = unitValue != nullptr ? unitValue->ToString(-1) : unit;
  if (valueUnit.IsEmpty()) valueUnit = unit;
  CQNTechvalue techvalue(valueUnit, value->ToDouble());
  techvalue.SetUnit(unit);
  return techvalue;
}
