// CQNDimension.cpp - unit conversion through the dimension's reference unit.
#include "catalogue/objects/CQNDimension.h"

#include "catalogue/objects/CVariant.h"

namespace {

constexpr const char* kDimensionFactorName = "CVTFAK";
constexpr const char* kDimensionConstantName = "CVTCONST";

}  // namespace

// Looks the name up whole and read-only, so a dot in it is not split. The path lookup
// GetValue(path) would add an empty entry for an unknown unit; this leaves the map unchanged.
IQNObject* CQNDimension::FindUnit(const CLunexString& unit) const {
  auto found = GetEntries().find(unit);
  return found != GetEntries().end() ? found->second.GetObject() : nullptr;
}

// Passing *this as the factor source relies on the private base IUnitFactorSource, a conversion
// open only inside this class.
double CQNDimension::ToBase(double x, const CLunexString& unit) { return UnitValueToBase(*this, x, unit); }

double CQNDimension::FromBase(double x, const CLunexString& unit) {
  return UnitValueFromBase(*this, x, unit);
}

double CQNDimension::Convert(double x, const CLunexString& fromUnit, const CLunexString& toUnit) {
  return ConvertUnitValue(*this, x, fromUnit, toUnit);
}

bool CQNDimension::FindUnitFactors(const CLunexString& unit, double& factor, double& constant) {
  return GetFactors(unit, factor, constant);
}

// For an unknown unit both outputs keep what the caller put there. A unit that answers CVTFAK with
// 1000 but not CVTCONST gives 1000 and 0, so 2 of it is (2 + 0) x 1000 = 2000 in the reference
// unit.
bool CQNDimension::GetFactors(const CLunexString& unit, double& factor, double& constant) {
  IQNObject* unitObject = FindUnit(unit);
  if (unitObject == nullptr) return false;
  // A unit object that does not answer a name converts by identity in that part.
  factor = 1.0;
  constant = 0.0;
  CVariant value;
  if (unitObject->GetValue(kDimensionFactorName, value, nullptr)) factor = value.ToDouble();
  // Emptied so that the second lookup does not start with the factor still in it.
  value = CVariant();
  if (unitObject->GetValue(kDimensionConstantName, value, nullptr)) constant = value.ToDouble();
  return true;
}

// False also when the unit object itself refuses the value.
bool CQNDimension::SetFactor(const CLunexString& unit, double factor) {
  IQNObject* unitObject = FindUnit(unit);
  return unitObject != nullptr && unitObject->SetValue(kDimensionFactorName, CVariant(factor), nullptr);
}

bool CQNDimension::SetConstant(const CLunexString& unit, double constant) {
  IQNObject* unitObject = FindUnit(unit);
  return unitObject != nullptr && unitObject->SetValue(kDimensionConstantName, CVariant(constant), nullptr);
}
