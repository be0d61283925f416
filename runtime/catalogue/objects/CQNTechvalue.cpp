// CQNTechvalue.cpp - a number with a physical unit: conversions, keys and comparison.
#include "catalogue/objects/CQNTechvalue.h"

#include <locale.h>
#include <cmath>
#include <cstdlib>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/IQNOperator.h"
#include "catalogue/units/CUnitInProfile.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "catalogue/units/CUnitServer.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/NumberText.h"

namespace {

CQNTechvalue::OperatorLookupFunction g_techvalueOperatorLookup = nullptr;
bool g_techvalueUnitOpPreference = false;

// Below this difference two numbers are equal without rounding.
constexpr double kTechvalueEqualTolerance = 1e-7;
// Rounded to six decimals, numbers closer than this are equal.
constexpr double kTechvalueRoundedTolerance = 1e-6;
// The unit the sizing code's checked numbers are given in.
constexpr const char* kTechvalueCalcUnit = "37";
// The flags of the value that belong to its selection state, not to its number.
constexpr uint32_t kTechvalueKeptFlags = CVariant::kFlagSelected | CVariant::kFlagHidden |
                                         CVariant::kFlagDisabled | CVariant::kFlagConfiguratorState;

// The profile's operator when it is an operator at all.
IQNObject* LookUpTechvalueOperator(const CLunexString& profile) {
  if (g_techvalueOperatorLookup == nullptr || profile.empty()) return nullptr;
  IQNObject* found = g_techvalueOperatorLookup(profile);
  return dynamic_cast<IQNOperator*>(found) != nullptr ? found : nullptr;
}

CLunexString g_techvalueNumberLocaleName;

// The text read as atof reads it, under the named locale on this thread only; the "C" rules when
// the name is empty or names no installed locale.
double ParseTechvalueNumberText(const CLunexString& text) {
  locale_t numberLocale = nullptr;
  if (!g_techvalueNumberLocaleName.empty()) {
    numberLocale =
        newlocale(LC_NUMERIC_MASK, g_techvalueNumberLocaleName.c_str(), static_cast<locale_t>(nullptr));
  }
  if (numberLocale == nullptr) numberLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
  if (numberLocale == nullptr) return StrToDouble(text.c_str());
  const double value = strtod_l(text.c_str(), nullptr, numberLocale);
  freelocale(numberLocale);
  return value;
}

double RoundTechvalueToSixDecimals(double x) { return std::floor(x * 1e6 + 0.5) / 1e6; }

}  // namespace

void CQNTechvalue::SetOperatorLookup(OperatorLookupFunction lookup) { g_techvalueOperatorLookup = lookup; }

void CQNTechvalue::SetNumberLocaleName(const CLunexString& localeName) {
  g_techvalueNumberLocaleName = localeName;
}

void CQNTechvalue::SetUnitOpPreference(bool on) { g_techvalueUnitOpPreference = on; }

bool CQNTechvalue::IsUnitOpPreferenceOn() { return g_techvalueUnitOpPreference; }

IQNObject* CQNTechvalue::FindProfileOperator(const CLunexString& profile) {
  return LookUpTechvalueOperator(profile);
}

double CQNTechvalue::ReadNumberText(const CLunexString& text) { return ParseTechvalueNumberText(text); }

IQNObject* CQNTechvalue::GetUnitOperatorOfUnit(const CLunexString& unit) {
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  CLunexString profile;
  if (!profiles.FindProfileOfUnit(unit, profile)) {
    CLunexString dimension;
    if (!CQNSUnitServer::Instance().GetDimensionOfUnit(unit, dimension)) return nullptr;
    profile = profiles.GetDimensionProfile(dimension);
  }
  return LookUpTechvalueOperator(profile);
}

// A known type code is always taken.
CQNTechvalue::CQNTechvalue() { (void)m_value.SetType(CVariant::kTypeDouble); }

CQNTechvalue::CQNTechvalue(const CQNTechvalue& other)
    : CQNAttribute(other), IPQCalcTarget(), m_unit(other.m_unit) {}

CQNTechvalue::CQNTechvalue(const CLunexString& unit, double value) : CQNTechvalue() {
  // SetOperator always takes the operator (or none, for an unknown unit).
  (void)SetOperator(GetUnitOperatorOfUnit(unit));
  m_unit = unit;
  SetValue(unit, value);
}

CQNTechvalue::CQNTechvalue(const CLunexString& profile, const CLunexString& unit, double value)
    : CQNTechvalue() {
  // SetOperator always takes the operator (or none, for an unknown profile).
  (void)SetOperator(LookUpTechvalueOperator(profile));
  m_unit = unit;
  if (m_unit.empty() && m_operator != nullptr) {
    CVariant baseUnit;
    if (m_operator->GetValue("BASEUNIT", baseUnit, nullptr)) m_unit = baseUnit.ToString();
  }
  SetValue(m_unit, value);
}

CQNTechvalue::CQNTechvalue(const CPQCalc& calc)
    : CQNTechvalue(CLunexString(kTechvalueCalcUnit), calc.m_value) {}

CQNTechvalue& CQNTechvalue::operator=(const CQNTechvalue& other) {
  if (this != &other) {
    CQNAttribute::operator=(other);
    m_unit = other.m_unit;
  }
  return *this;
}

COpTechvalue* CQNTechvalue::UnitOperator() const { return dynamic_cast<COpTechvalue*>(m_operator); }

CLunexString CQNTechvalue::DisplayUnit() const {
  const COpTechvalue* unitOperator = UnitOperator();
  if (unitOperator != nullptr && !unitOperator->GetUnit().empty() &&
      (g_techvalueUnitOpPreference || m_unit.empty())) {
    return unitOperator->GetUnit();
  }
  return m_unit;
}

double CQNTechvalue::ToBase(double value, const CLunexString& unit) const {
  COpTechvalue* unitOperator = UnitOperator();
  return unitOperator != nullptr ? unitOperator->ToBaseUnit(value, unit) : value;
}

double CQNTechvalue::FromBase(double value, const CLunexString& unit) const {
  COpTechvalue* unitOperator = UnitOperator();
  return unitOperator != nullptr ? unitOperator->FromBaseUnit(value, unit) : value;
}

void CQNTechvalue::StoreBaseNumber(double baseValue) {
  const uint32_t kept = m_value.GetTagWord() & kTechvalueKeptFlags;
  m_value = CVariant(baseValue);
  // State flags alone never touch the type code, so SetStateFlags takes them.
  if (kept != 0) (void)m_value.SetStateFlags(kept, true);
}

double CQNTechvalue::GetValue(const CLunexString& unit) const {
  return FromBase(m_value.ToDouble(), unit.empty() ? m_unit : unit);
}

void CQNTechvalue::SetValue(const CLunexString& unit, double value) {
  StoreBaseNumber(ToBase(value, unit.empty() ? m_unit : unit));
}

void CQNTechvalue::SetUnitAndValue(const CLunexString& unit, double value) {
  m_unit = unit;
  SetValue(unit, value);
}

void CQNTechvalue::SetUnit(const CLunexString& unit) {
  m_unit = unit;
  StoreBaseNumber(m_value.ToDouble());
}

CLunexString CQNTechvalue::GetUnitProfile() const {
  const COpTechvalue* unitOperator = UnitOperator();
  return unitOperator != nullptr ? unitOperator->GetId() : CLunexString();
}

CLunexString CQNTechvalue::OperatorProfile() const {
  CVariant profile;
  if (m_operator == nullptr || !m_operator->GetValue("ID", profile, nullptr)) return CLunexString();
  return profile.ToString();
}

IQNObject* CQNTechvalue::GetUnitObject(const CLunexString& unit) const {
  const CLunexString profile = OperatorProfile();
  if (profile.empty()) return nullptr;
  return CQNSUnitProfileServer::Instance().FindUnitInProfile(profile, unit.empty() ? DisplayUnit() : unit);
}

CLunexString CQNTechvalue::GetUnitText() const {
  IQNObject* unitObject = GetUnitObject();
  CVariant text;
  if (unitObject == nullptr || !unitObject->GetValue("VALUE", text, nullptr)) return CLunexString();
  return text.ToString();
}

CLunexString CQNTechvalue::GetUnitList(bool withTexts) const {
  CLunexString text;
  if (!CQNSUnitProfileServer::Instance().GetUnitsListText(text, OperatorProfile(), nullptr, '=', '|',
                                                          withTexts)) {
    return CLunexString();
  }
  return text;
}

void CQNTechvalue::GetUnitLists(CLunexStringList& texts, CLunexStringList& identifiers) const {
  texts.Clear();
  identifiers.Clear();
  const CLunexString profile = OperatorProfile();
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  if (!profiles.GetUnitsOfProfile(profile, identifiers)) return;
  for (const CLunexString& unit : identifiers) {
    CUnitInProfile2* unitObject = profiles.FindUnitInProfile(profile, unit);
    CVariant text;
    // The list's new position is not needed.
    (void)texts.Add(unitObject != nullptr && unitObject->GetValue("VALUE", text, nullptr) ? text.ToString()
                                                                                          : CLunexString());
  }
}

void CQNTechvalue::SetValueFromText(const CLunexString& text, const CLunexString& unit) {
  SetValue(unit, ParseTechvalueNumberText(text));
  // The number is kept with the text as it was entered: a numeric parse would drop the text, a
  // text parse keeps it and the number is put back over it.
  const uint32_t kept = m_value.GetTagWord() & kTechvalueKeptFlags;
  const double baseValue = m_value.ToDouble();
  // A STRING read of a text always succeeds; the number is put back next.
  (void)m_value.Parse(CVariant::kTypeString, text.c_str(), false);
  m_value.SetDouble(baseValue);
  // State flags alone never touch the type code, so SetStateFlags takes them.
  if (kept != 0) (void)m_value.SetStateFlags(kept, true);
}

CLunexString CQNTechvalue::ToDisplayText() const {
  CLunexString text = CVariant(GetValue(m_unit)).ToString(-1);
  text += " ";
  text += GetUnitText();
  return text;
}

int CQNTechvalue::GetValueInAllUnits(CLunexStringList& list) const {
  list.Clear();
  COpTechvalue* unitOperator = UnitOperator();
  if (unitOperator == nullptr) return -1;
  CLunexStringList units;
  const CLunexString profile = OperatorProfile();
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  if (!profiles.GetUnitsOfProfile(profile, units)) return -1;
  int ownIndex = -1;
  for (const CLunexString& unit : units) {
    CLunexString entry;
    // A unit the operator cannot format gives an empty entry, which keeps the list's positions.
    (void)unitOperator->FormatValue(m_value, unit, entry, &CFormatStd::Instance());
    CUnitInProfile2* unitObject = profiles.FindUnitInProfile(profile, unit);
    CVariant unitText;
    entry += " ";
    if (unitObject != nullptr && unitObject->GetValue("VALUE", unitText, nullptr))
      entry += unitText.ToString();
    const int index = list.GetSize();
    // The position is known already (index).
    (void)list.Add(entry);
    CVariant unitId;
    if (ownIndex < 0 && unitObject != nullptr && unitObject->GetValue("ID", unitId, nullptr) &&
        unitId.ToString() == m_unit) {
      ownIndex = index;
    }
  }
  return ownIndex;
}

bool CQNTechvalue::SetScriptProperty(const CLunexString& name, const CLunexString& text) {
  if (name == "SELECTEDUNIT") {
    SetUnit(text);
  } else if (name == "VALUE") {
    SetValueFromText(text);
  } else if (name == "BASEVALUE") {
    StoreBaseNumber(StrToDouble(text.c_str()));
  } else {
    return false;
  }
  return true;
}

CLunexString CQNTechvalue::GetScriptProperty(const CLunexString& name) const {
  if (name == "SELECTEDUNIT") return m_unit;
  if (name == "UNITS") return GetUnitList(true);
  if (name == "UNITIDS") return GetUnitList(false);
  if (name == "VALUE") {
    if (!m_value.GetText().empty()) return m_value.GetText();
    CLunexString text;
    COpTechvalue* unitOperator = UnitOperator();
    // A unit the operator cannot format gives the empty text.
    if (unitOperator != nullptr)
      (void)unitOperator->FormatValue(m_value, m_unit, text, &CFormatStd::Instance());
    return text;
  }
  if (name == "BASEVALUE") return m_value.Format("%.2f");
  return CLunexString();
}

// --- Checked arithmetic ---

CPQCalc CQNTechvalue::ToPQCalc(const CLunexString& unit) {
  const CLunexString& bound = unit.empty() ? m_unit : unit;
  return CPQCalc(this, bound, GetValue(bound));
}

CQNTechvalue& CQNTechvalue::operator+=(const CQNTechvalue& other) {
  CPQCalc mine = ToPQCalc(m_unit);
  mine += CPQCalc(other.GetValue(m_unit));
  return *this;
}

void CQNTechvalue::Max(const CQNTechvalue& other) {
  CPQCalc mine = ToPQCalc(m_unit);
  mine.Max(CPQCalc(other.GetValue(m_unit)));
}

void CQNTechvalue::Abs() {
  CPQCalc mine = ToPQCalc(m_unit);
  mine.Abs();
}

bool CQNTechvalue::operator<(const CQNTechvalue& other) const {
  return CPQCalc(GetValue(m_unit)) < CPQCalc(other.GetValue(m_unit));
}

bool CQNTechvalue::operator>(const CQNTechvalue& other) const {
  return CPQCalc(GetValue(m_unit)) > CPQCalc(other.GetValue(m_unit));
}

bool CQNTechvalue::operator==(const CQNTechvalue& other) const {
  if (m_operator != other.m_operator) return false;
  const double mine = GetValue(m_unit);
  // Both in this one's unit: the same quantity in another unit is equal, and equal digits in
  // different units are not.
  const double theirs = other.GetValue(m_unit);
  if (std::fabs(mine - theirs) < kTechvalueEqualTolerance) return true;
  return std::fabs(RoundTechvalueToSixDecimals(mine) - RoundTechvalueToSixDecimals(theirs)) <
         kTechvalueRoundedTolerance;
}

// --- IQNObject ---

bool CQNTechvalue::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  COpTechvalue* unitOperator = UnitOperator();
  if (name == "TYPE") {
    value = CVariant(static_cast<int>(kObjTypeTechvalue));
    return true;
  }
  if (name == "VALUE") {
    if (m_value.TestStateFlags(CVariant::kFlagEmpty) || unitOperator == nullptr) {
      value = m_value;
      return true;
    }
    value = CVariant(GetValue(DisplayUnit()));
    return true;
  }
  if (name == "BASE") {
    if (unitOperator == nullptr) return false;
    CVariant baseUnit;
    // An operator without a base unit gives the empty unit name, which converts by factor 1.
    (void)unitOperator->GetValue("BASEUNIT", baseUnit, context);
    value = CVariant(unitOperator->ToBaseByFactor(m_value.ToDouble(), baseUnit.ToString()));
    return true;
  }
  if (name == "UNIT") {
    if (!g_techvalueUnitOpPreference && !m_unit.empty()) {
      value = CVariant(m_unit);
    } else if (unitOperator != nullptr && !unitOperator->GetUnit().empty()) {
      value = CVariant(unitOperator->GetUnit());
    } else {
      CVariant baseUnit;
      if (m_operator != nullptr && m_operator->GetValue("BASEUNIT", baseUnit, context)) {
        m_unit = baseUnit.ToString();
      }
      value = CVariant(m_unit);
    }
    return true;
  }
  if (name == "UNIT.RANGE" || name == "UNITS" || name == "UNITIDS") {
    const CLunexString list = GetUnitList(name != "UNITIDS");
    value = list.empty() ? CVariant::FromTagWord(CVariant::kTypeString) : CVariant(list);
    return true;
  }
  CLunexString first;
  CLunexString rest;
  // "UNIT." alone asks the unit object for itself.
  (void)name.SplitAt('.', first, rest);
  if (first == "UNIT") {
    IQNObject* unitObject = GetUnitObject();
    return unitObject != nullptr && unitObject->GetValue(rest, value, context);
  }
  return CQNAttribute::GetValue(name, value, context);
}

CLunexString CQNTechvalue::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  if (name == "VALUE" || name == "TRANS_A") {
    if (m_value.TestStateFlags(CVariant::kFlagEmpty) || !m_value.TestStateFlags(CVariant::kFlagPresent)) {
      m_value = CVariant::FromTagWord(m_value.GetTagWord());
      return CLunexString();
    }
    if (COpTechvalue* unitOperator = UnitOperator()) {
      CLunexString text;
      if (unitOperator->FormatValue(m_value, DisplayUnit(), text, format) && !text.empty()) return text;
    }
  }
  if (name == "UNIT.RANGE" || name == "UNITS" || name == "UNITIDS") return GetUnitList(name != "UNITIDS");
  return CQNAttribute::GetValueText(name, format, context);
}

bool CQNTechvalue::SetUnitKey(const CVariant& value, IQNContext* context) {
  // The operator's own unit follows when it takes one; the value's unit is set below either way.
  if (g_techvalueUnitOpPreference && m_operator != nullptr)
    (void)m_operator->SetValue("UNIT", value, context);
  SetUnit(value.ToString());
  return true;
}

bool CQNTechvalue::SetProfileKey(const CLunexString& profile) {
  auto* unitOperator = dynamic_cast<COpTechvalue*>(LookUpTechvalueOperator(profile));
  if (unitOperator == nullptr) return false;
  // SetOperator always takes the operator.
  (void)SetOperator(unitOperator);
  CVariant baseUnit;
  if (unitOperator->GetValue("BASEUNIT", baseUnit, nullptr)) m_unit = baseUnit.ToString();
  return true;
}

bool CQNTechvalue::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  // The number (shown or raw), its base, the unit and the profile hold numbers and texts: an
  // object handed to them would be neither kept nor owned.
  if (value.GetType() == CVariant::kTypeObject &&
      (name == "VALUE" || name == "RAW" || name == "BASE" || name == "UNIT" || name == "PROFILEID"))
    return false;
  COpTechvalue* unitOperator = UnitOperator();
  if (name == "VALUE") {
    if (value.TestStateFlags(CVariant::kFlagEmpty)) {
      m_value = value;
    } else if (unitOperator != nullptr) {
      StoreBaseNumber(ToBase(value.ToDouble(), DisplayUnit()));
    }
    return true;
  }
  if (name == "BASE") {
    if (unitOperator == nullptr) return false;
    CVariant baseUnit;
    // An operator without a base unit gives the empty unit name, which converts by factor 1.
    (void)unitOperator->GetValue("BASEUNIT", baseUnit, context);
    StoreBaseNumber(unitOperator->FromBaseByFactor(value.ToDouble(), baseUnit.ToString()));
    return true;
  }
  if (name == "UNIT") return SetUnitKey(value, context);
  if (name == "PROFILEID") return SetProfileKey(value.ToString());
  return CQNAttribute::SetValue(name, value, context);
}

bool CQNTechvalue::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  COpTechvalue* unitOperator = UnitOperator();
  if (name == "VALUE") {
    if (text.empty()) {
      // A text that does not read as the value's type is kept as text, as SetText documents.
      (void)m_value.SetText(text);
      return true;
    }
    if (text == m_value.GetText()) return true;
    if (unitOperator != nullptr) {
      StoreBaseNumber(ToBase(StrToDouble(text.c_str()), DisplayUnit()));
    } else {
      // A text that does not read as the value's type is kept as text, as SetText documents.
      (void)m_value.SetText(text);
    }
    return true;
  }
  if (name == "BASE") {
    if (unitOperator == nullptr) {
      // A text that does not read as the value's type is kept as text, as SetText documents.
      (void)m_value.SetText(text);
      return false;
    }
    CVariant baseUnit;
    // An operator without a base unit gives the empty unit name, which converts by factor 1.
    (void)unitOperator->GetValue("BASEUNIT", baseUnit, context);
    StoreBaseNumber(unitOperator->FromBaseByFactor(StrToDouble(text.c_str()), baseUnit.ToString()));
    return true;
  }
  if (name == "UNIT") return SetUnitKey(CVariant(text), context);
  if (name == "PROFILEID") return SetProfileKey(text);
  return CQNAttribute::SetValueText(name, text, context);
}

void CQNTechvalue::ChangeUnitSystem(const CLunexString& unitSystem) {
  if (g_techvalueUnitOpPreference && m_operator != nullptr) m_operator->ChangeUnitSystem(unitSystem);
  m_unit = CQNSUnitProfileServer::Instance().GetDefaultUnit(GetUnitProfile(), unitSystem);
}

int CQNTechvalue::SetProfileUnit(const CLunexString& profile, const CLunexString& unit) {
  const COpTechvalue* unitOperator = UnitOperator();
  if (unitOperator == nullptr || unitOperator->GetId() != profile) return 0;
  m_unit = unit;
  return 1;
}

int CQNTechvalue::UpgradeFromVersion(int storedVersion) {
  if (COpTechvalue* unitOperator = UnitOperator()) {
    CVariant storePath;
    if (unitOperator->GetValue("STOPATH", storePath, nullptr) && !storePath.ToString().empty() &&
        !unitOperator->GetUnit().empty()) {
      m_unit.clear();
    }
  }
  return CQNAttribute::UpgradeFromVersion(storedVersion);
}
