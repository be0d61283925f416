// UnitConversion.cpp - conversion through the reference unit, shared by dimensions and the unit server.
#include "catalogue/units/UnitConversion.h"

#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexString.h"

// Takes a value into the reference unit and out again, so each unit needs just its own factor and
// constant: with factor 0.001 and constant 0, 25 becomes 0.025 and returns as 25.
double UnitValueToBase(IUnitFactorSource& units, double x, const CLunexString& unit) {
  double factor = 1.0;
  double constant = 0.0;
  if (!units.FindUnitFactors(unit, factor, constant)) return x;
  return (x + constant) * factor;
}

double UnitValueFromBase(IUnitFactorSource& units, double x, const CLunexString& unit) {
  double factor = 1.0;
  double constant = 0.0;
  if (!units.FindUnitFactors(unit, factor, constant)) return x;
  if (factor == 0.0) return CVariant::kDivisionByZeroResult;
  return x / factor - constant;
}

double ConvertUnitValue(IUnitFactorSource& units, double x, const CLunexString& fromUnit,
                        const CLunexString& toUnit) {
  // Also keeps x free of rounding, and unchanged for a unit whose factor is 0.
  if (fromUnit == toUnit) return x;
  return UnitValueFromBase(units, UnitValueToBase(units, x, fromUnit), toUnit);
}
