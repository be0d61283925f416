// TechvalueStore.cpp - technical values written to and read from the store for pages.
#include "mechanics/framework/TechvalueStore.h"

#include <set>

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
  // A unit the formulas need under a second id (a second "ms" of the time) is offered once: the
  // row that comes first in the unit table keeps its place, later ones with its text are left out.
  std::set<CLunexString> offered;
  for (int i = 0; i < units.GetSize(); ++i) {
    const CLunexString label = i < labels.GetSize() ? labels[i] : CLunexString();
    if (!offered.insert(label).second) continue;
    if (!list.IsEmpty()) list += "|";
    list += units[i] + "=" + label;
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
  if (!unit.IsEmpty() && unit != techvalue->GetUnit()) {
    // The number the page showed, posted with another unit: only the unit was changed, and the
    // same quantity is shown in it. Any other number was typed beside the new unit.
    CLunexString posted = number;
    const bool unitOnly =
        posted.Trim() == FormatTechValueText(*techvalue, GetUnitFormatTable(), false, false);
    techvalue->SetUnit(unit);
    if (unitOnly) return true;
  }
  techvalue->SetValue(CVariant(number).ToDouble());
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
