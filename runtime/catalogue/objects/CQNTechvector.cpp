// CQNTechvector.cpp - the three-component technical value: components, unit and the global axis map.
#include "catalogue/objects/CQNTechvector.h"

#include <map>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNOperator.h"
#include "catalogue/units/CUnitInProfile.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/text/NumberText.h"

namespace {

// One entry of the global axis map: the local axis standing for a global one, and its factor.
struct CTechvectorAxisEntry {
  CLunexString axisName;
  int axisIndex = 0;
  // An entry created by its axis alone keeps factor 0, so readings through it give 0 until a
  // factor is set. One created by its factor alone stands for local axis 0, which is X.
  double factor = 0.0;
};

// Lives until program exit; ordered by name, which the reciprocal readings rely on.
std::map<CLunexString, CTechvectorAxisEntry>& TechvectorGlobalAxisMap() {
  // The map is held by a pointer that is not deleted, so no destructor runs at exit and other
  // static objects can still use the map while they are being destroyed.
  static auto* axisMap = new std::map<CLunexString, CTechvectorAxisEntry>();
  return *axisMap;
}

// Indexed by component number in the same order as kTechvectorAxisNames. Each flag is a separate
// bit, so one component can be set or cleared without disturbing the others.
constexpr uint32_t kTechvectorComponentFlags[3] = {CQNTechvector3D::kFlagXSet, CQNTechvector3D::kFlagYSet,
                                                   CQNTechvector3D::kFlagZSet};
constexpr const char* kTechvectorAxisNames[3] = {"X", "Y", "Z"};

// The name split at its first '.'; the rest is empty when there is none.
void SplitTechvectorName(const CLunexString& name, CLunexString& first, CLunexString& rest) {
  // "X.VALUE" gives "X" and "VALUE"; "UNIT.A.B" gives "UNIT" and "A.B", so later dots stay in the
  // rest for whoever reads it next.
  const size_t dot = name.find('.');
  if (dot == CLunexString::npos) {
    first = name;
    rest.clear();
    return;
  }
  first = name.substr(0, dot);
  rest = name.substr(dot + 1);
}

// 0, 1 or 2 for the component names "X"/"0", "Y"/"1", "Z"/"2"; -1 otherwise.
int TechvectorComponentIndex(const CLunexString& key) {
  if (key == "X" || key == "0") return 0;
  if (key == "Y" || key == "1") return 1;
  if (key == "Z" || key == "2") return 2;
  return -1;
}

// 0, 1 or 2 for "X_", "Y_", "Z_" (direct) or "X__", "Y__", "Z__" (reciprocal); -1 otherwise.
int TechvectorGlobalAxisIndex(const CLunexString& key, bool& reciprocal) {
  // The size is tested before the characters are indexed, so short keys are not read past their
  // end. "Y_" gives 1 with reciprocal false, "Y__" gives 1 with reciprocal true.
  reciprocal = key.size() == 3 && key[1] == '_' && key[2] == '_';
  if (!reciprocal && !(key.size() == 2 && key[1] == '_')) return -1;
  return TechvectorComponentIndex(key.substr(0, 1));
}

}  // namespace

CQNTechvector3D::CQNTechvector3D() {
  // Filling the map only when it is empty keeps entries changed through "GLOBKOORDMAP" when
  // further vectors are made.
  if (TechvectorGlobalAxisMap().empty()) ResetGlobalAxisMap();
}

void CQNTechvector3D::ResetGlobalAxisMap() {
  auto& axisMap = TechvectorGlobalAxisMap();
  // Clearing first also drops entries added under other names, not just changes to the three
  // standard ones.
  axisMap.clear();
  for (int index = 0; index < 3; ++index) {
    CLunexString global(kTechvectorAxisNames[index]);
    global += '_';
    axisMap[global] = CTechvectorAxisEntry{CLunexString(kTechvectorAxisNames[index]), index, 1.0};
  }
}

CQNTechvector3D::CQNTechvector3D(const CQNTechvector3D& other)
    : C3DVector<double>(other),
      CQNPreAttribute(other),
      m_unit(other.m_unit),
      m_componentFlags(other.m_componentFlags) {}

// The result is null both without an operator and with one of another kind. Reading "VALUE" tells
// the two cases apart and lets the other kind transform the number; the remaining conversions need
// a COpTechvalue.
COpTechvalue* CQNTechvector3D::UnitOperator() const { return dynamic_cast<COpTechvalue*>(m_operator); }

CLunexString CQNTechvector3D::GetUnitProfile() const {
  const COpTechvalue* unitOperator = UnitOperator();
  return unitOperator != nullptr ? unitOperator->GetId() : CLunexString();
}

bool CQNTechvector3D::IsComponentSet(int index) const {
  // The range test comes first, so an index of -1 from a failed name lookup is answered with false
  // before the flag table is read.
  return index >= 0 && index < 3 && (m_componentFlags & kTechvectorComponentFlags[index]) != 0;
}

void CQNTechvector3D::StoreComponent(int index, double stored) {
  (*this)[static_cast<size_t>(index)] = stored;
  // Number and flag change together, which is how a stored 0 differs from a component without a
  // value. The index must already be 0, 1 or 2; it is not tested here.
  m_componentFlags |= kTechvectorComponentFlags[index];
}

void CQNTechvector3D::ClearComponent(int index) {
  (*this)[static_cast<size_t>(index)] = 0.0;
  // With X and Y set the flags are 0x8080; clearing Y leaves 0x80, so X still counts as set.
  m_componentFlags &= ~kTechvectorComponentFlags[index];
}

bool CQNTechvector3D::ReadStoredNumber(double stored, const CLunexString& subKey, CVariant& value,
                                       IQNContext* context) {
  if (subKey == "RAW") {
    value = CVariant(stored);
    return true;
  }
  COpTechvalue* unitOperator = UnitOperator();
  if (subKey == "VALUE") {
    if (unitOperator != nullptr) {
      value = CVariant(unitOperator->FromBaseUnit(stored, m_unit));
      return true;
    }
    auto* otherOperator = dynamic_cast<IQNOperator*>(m_operator);
    if (otherOperator == nullptr) return false;
    // The operator learns the unit wanted from the context's "DESTUNIT"; a context of another
    // kind, or none, is replaced by one of our own for the call.
    CContextInfo ownContext;
    auto* info = dynamic_cast<CContextInfo*>(context);
    if (info == nullptr) info = &ownContext;
    CContextTextMap ownParameters;
    CContextTextMap* callerParameters = info->GetParameters();
    // The caller's parameter map is used when there is one, so its other entries reach the
    // operator too and "DESTUNIT" is written into that same map.
    CContextTextMap* parameters = callerParameters != nullptr ? callerParameters : &ownParameters;
    (*parameters)["DESTUNIT"] = m_unit;
    info->SetParameters(parameters);
    const bool transformed = otherOperator->Transform(CVariant(stored), value, info, this);
    // The previous pointer has to be put back on success and failure alike: ownParameters ends
    // with this block, and a caller's context would otherwise keep pointing at it.
    info->SetParameters(callerParameters);
    return transformed;
  }
  if (subKey == "BASE") {
    if (unitOperator == nullptr) return false;
    CVariant baseUnit;
    // An operator without a base unit gives the empty unit name, which converts by factor 1.
    (void)unitOperator->GetValue("BASEUNIT", baseUnit, context);
    value = CVariant(unitOperator->ToBaseByFactor(stored, baseUnit.ToString()));
    return true;
  }
  return false;
}

bool CQNTechvector3D::ToStoredNumber(double given, const CLunexString& subKey, double& stored) {
  // This is the inverse of ReadStoredNumber, except that a missing sub-key counts as "RAW" here
  // while reading refuses it. On false, stored is left untouched, so callers must test the result
  // before storing.
  if (subKey.empty() || subKey == "RAW") {
    stored = given;
    return true;
  }
  COpTechvalue* unitOperator = UnitOperator();
  if (unitOperator == nullptr) return false;
  if (subKey == "VALUE") {
    stored = unitOperator->ToBaseUnit(given, m_unit);
    return true;
  }
  if (subKey == "BASE") {
    CVariant baseUnit;
    // An operator without a base unit gives the empty unit name, which converts by factor 1.
    (void)unitOperator->GetValue("BASEUNIT", baseUnit, nullptr);
    stored = unitOperator->FromBaseByFactor(given, baseUnit.ToString());
    return true;
  }
  return false;
}

bool CQNTechvector3D::SetGlobalAxisEntry(const CLunexString& rest, const CVariant& value) {
  CLunexString entryName;
  CLunexString field;
  // Splitting at the last dot lets an entry name contain dots: "A.B.FACTOR" names field "FACTOR"
  // of entry "A.B". A dot at position 0 would mean an empty entry name and is refused.
  const size_t lastDot = rest.rfind('.');
  if (lastDot == CLunexString::npos || lastDot == 0) return false;
  entryName = rest.substr(0, lastDot);
  field = rest.substr(lastDot + 1);
  if (field == "FACTOR") {
    TechvectorGlobalAxisMap()[entryName].factor = value.ToDouble();
    return true;
  }
  if (field != "KOORD") return false;
  int index = -1;
  const int type = value.GetType();
  if (type == CVariant::kTypeString) {
    const CLunexString axis = value.ToString();
    // The letters are tested here because TechvectorComponentIndex would also take the texts "0",
    // "1" and "2", which are accepted as numbers but not as strings.
    if (axis == "X" || axis == "Y" || axis == "Z") index = TechvectorComponentIndex(axis);
  } else if (type == CVariant::kTypeInt || type == CVariant::kTypeLong) {
    const int number = value.ToInt();
    if (number >= 0 && number <= 2) index = number;
  }
  // The axis is settled before the map is touched, since operator[] would create an entry even for
  // a value that is then refused.
  if (index < 0) return false;
  CTechvectorAxisEntry& entry = TechvectorGlobalAxisMap()[entryName];
  entry.axisIndex = index;
  entry.axisName = kTechvectorAxisNames[index];
  return true;
}

bool CQNTechvector3D::SetProfile(const CLunexString& profile) {
  auto* unitOperator = dynamic_cast<COpTechvalue*>(CQNTechvalue::FindProfileOperator(profile));
  if (unitOperator == nullptr) return false;
  m_operator = unitOperator;
  CVariant baseUnit;
  // The stored components are not converted when the profile changes. If the operator gives no
  // base unit, the previous unit stays.
  if (unitOperator->GetValue("BASEUNIT", baseUnit, nullptr)) m_unit = baseUnit.ToString();
  return true;
}

// --- IQNObject ---

bool CQNTechvector3D::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  if (name == "TYPE") {
    value = CVariant(static_cast<int>(kObjTypeTechvector3D));
    return true;
  }
  if (name == "UNIT") {
    CVariant baseUnit;
    // Reading the unit can change the object: an empty unit is filled from the operator once and
    // then used by later "VALUE" conversions.
    if (m_unit.empty() && m_operator != nullptr && m_operator->GetValue("BASEUNIT", baseUnit, context)) {
      m_unit = baseUnit.ToString();
    }
    value = CVariant(m_unit);
    return true;
  }
  CLunexString first;
  CLunexString rest;
  SplitTechvectorName(name, first, rest);
  const bool hasDot = name.size() != first.size();
  if (first == "UNIT" && hasDot) {
    const CLunexString profile = GetUnitProfile();
    if (profile.empty()) return false;
    IQNObject* unitObject = CQNSUnitProfileServer::Instance().FindUnitInProfile(profile, m_unit);
    return unitObject != nullptr && unitObject->GetValue(rest, value, context);
  }
  const int component = TechvectorComponentIndex(first);
  if (component >= 0) return ReadStoredNumber((*this)[static_cast<size_t>(component)], rest, value, context);
  bool reciprocal = false;
  const int globalAxis = TechvectorGlobalAxisIndex(first, reciprocal);
  if (globalAxis >= 0) {
    // A global axis needs a sub-key, so "X_" alone is refused before the map is consulted.
    if (rest.empty()) return false;
    auto& axisMap = TechvectorGlobalAxisMap();
    double stored = 0.0;
    if (!reciprocal) {
      const CTechvectorAxisEntry& entry = axisMap[first];
      // If "X_" stands for Y with factor 2 and the components are 3, 5 and 0, then "X_.RAW" gives
      // 2 * 5 = 10.
      stored = entry.factor * (*this)[static_cast<size_t>(entry.axisIndex)];
    } else {
      // The search goes from local axis back to an entry, in name order. With "X_" and "Y_" both
      // on Y and factors 2 and 1, "Y__.RAW" meets "X_" first and gives 5 * (1 / 2) = 2.5 for a Y
      // of 5.
      for (const auto& [entryName, entry] : axisMap) {
        if (entry.axisIndex != globalAxis) continue;
        if (entry.factor != 0.0) stored = (*this)[static_cast<size_t>(globalAxis)] * (1.0 / entry.factor);
        // The first match ends the search even when its factor is 0; the result is then 0 and
        // later entries on the same axis are not tried.
        break;
      }
    }
    return ReadStoredNumber(stored, rest, value, context);
  }
  return CQNPreAttribute::GetValue(name, value, context);
}

bool CQNTechvector3D::HasValue(const CLunexString& name) const {
  // The whole name is compared, so a name with a sub-key such as "X.VALUE" gives false.
  const int component = TechvectorComponentIndex(name);
  return component >= 0 && IsComponentSet(component);
}

CLunexString CQNTechvector3D::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name == "UNITS" || name == "UNIT.RANGE") {
    CLunexString text;
    if (!CQNSUnitProfileServer::Instance().GetUnitsListText(text, GetUnitProfile(), context, '=', '|',
                                                            true)) {
      return CLunexString();
    }
    return text;
  }
  CLunexString first;
  CLunexString rest;
  SplitTechvectorName(name, first, rest);
  const int component = TechvectorComponentIndex(first);
  if (component >= 0) {
    const double stored = (*this)[static_cast<size_t>(component)];
    // Writing through the vector's index operator sets no flag, so a non-zero number is shown even
    // when its component is not marked as set.
    if (!IsComponentSet(component) && stored == 0.0) return CLunexString();
    if (rest == "RAW") return CLunexString(DoubleToText(stored).Str());
    if (rest == "BASE") {
      CVariant base;
      if (ReadStoredNumber(stored, rest, base, context))
        return CLunexString(DoubleToText(base.ToDouble()).Str());
    } else if (rest == "VALUE") {
      if (COpTechvalue* unitOperator = UnitOperator()) {
        CLunexString text;
        if (unitOperator->FormatValue(CVariant(stored), m_unit, text, format)) return text;
      }
    }
  }
  return CQNPreAttribute::GetValueText(name, format, context);
}

bool CQNTechvector3D::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  const bool objectValue = value.GetType() == CVariant::kTypeObject;
  // The unit, the profile and the axis map hold texts: an object handed to them would be neither
  // kept nor owned.
  if (objectValue && (name == "UNIT" || name == "PROFILEID")) return false;
  if (name == "UNIT") {
    m_unit = value.ToString();
    return true;
  }
  if (name == "PROFILEID") return SetProfile(value.ToString());
  CLunexString first;
  CLunexString rest;
  SplitTechvectorName(name, first, rest);
  if (first == "GLOBKOORDMAP") return !objectValue && SetGlobalAxisEntry(rest, value);
  const int component = TechvectorComponentIndex(first);
  if (component >= 0) {
    // A component holds a number: an object handed to it would be neither stored nor owned.
    if (objectValue) return false;
    // Emptiness is tested before the sub-key, so a component can be cleared without a unit
    // operator and whatever sub-key was given.
    if (value.TestStateFlags(CVariant::kFlagEmpty)) {
      ClearComponent(component);
      return true;
    }
    double stored = 0.0;
    // The conversion comes before the store, so a refused sub-key leaves both the number and its
    // flag as they were.
    if (!ToStoredNumber(value.ToDouble(), rest, stored)) return false;
    StoreComponent(component, stored);
    return true;
  }
  return CQNPreAttribute::SetValue(name, value, context);
}

bool CQNTechvector3D::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  if (name == "UNIT" || name == "PROFILEID") return SetValue(name, CVariant(text), context);
  CLunexString first;
  CLunexString rest;
  SplitTechvectorName(name, first, rest);
  if (first == "GLOBKOORDMAP") {
    // For "GLOBKOORDMAP.X_.FACTOR" the rest is "X_.FACTOR", whose last 7 characters match.
    // Requiring more than 7 keeps the entry name from being empty. Only the factor is turned into
    // a number; an axis must stay text to be recognised as "X", "Y" or "Z".
    if (rest.size() > 7 && rest.compare(rest.size() - 7, 7, ".FACTOR") == 0) {
      return SetGlobalAxisEntry(rest, CVariant(StrToDouble(text.c_str())));
    }
    return SetGlobalAxisEntry(rest, CVariant(text));
  }
  const int component = TechvectorComponentIndex(first);
  if (component >= 0) {
    // The sub-key is checked before the empty text, so clearing needs a valid one too. It also
    // keeps out the missing sub-key, which ToStoredNumber would accept as "RAW".
    if (rest != "VALUE" && rest != "BASE" && rest != "RAW") return false;
    if (text.empty()) {
      ClearComponent(component);
      return true;
    }
    double stored = 0.0;
    if (!ToStoredNumber(CQNTechvalue::ReadNumberText(text), rest, stored)) return false;
    StoreComponent(component, stored);
    return true;
  }
  return CQNPreAttribute::SetValueText(name, text, context);
}

CVariant CQNTechvector3D::GetKeyValue(IQNContext* /*context*/) { return CVariant(0.0); }

void CQNTechvector3D::ChangeUnitSystem(const CLunexString& unitSystem) {
  // Components are kept in the base unit, so changing the unit alone is enough: the same stored
  // number simply reads differently under "VALUE".
  m_unit = CQNSUnitProfileServer::Instance().GetDefaultUnit(GetUnitProfile(), unitSystem);
}

int CQNTechvector3D::SetProfileUnit(const CLunexString& profile, const CLunexString& unit) {
  const COpTechvalue* unitOperator = UnitOperator();
  if (unitOperator == nullptr || unitOperator->GetId() != profile) return 0;
  m_unit = unit;
  return 1;
}
