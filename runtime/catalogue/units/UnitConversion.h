// UnitConversion.h - a value converted between the units of one dimension.
//
// Every conversion passes through the dimension's reference unit: a value x in unit u is
// (x + c_u) x f_u there, and a reference value r is r / f_u - c_u in u. A factor of 0 gives the
// largest double on the way back, never a division. A unit the source does not know leaves the
// value as it is, without any arithmetic, so that -0.0 stays -0.0. The dimension object and the
// unit server convert this way; they differ only in where a unit's factor and constant come from.
#pragma once

class CLunexString;

class IUnitFactorSource {
public:
  virtual ~IUnitFactorSource() = default;
  // The factor and constant of the unit; false for a unit the source does not know, factor and
  // constant then left as the caller set them.
  virtual bool FindUnitFactors(const CLunexString& unit, double& factor, double& constant) = 0;
};

// (x + constant) x factor of the unit; x unchanged for an unknown unit.
double UnitValueToBase(IUnitFactorSource& units, double x, const CLunexString& unit);
// x / factor - constant; the largest double when the factor is 0; x unchanged for an unknown unit.
double UnitValueFromBase(IUnitFactorSource& units, double x, const CLunexString& unit);
// x itself when the two unit names are equal (the source is not asked), else the value taken to
// the reference unit from the first unit and from there into the second.
double ConvertUnitValue(IUnitFactorSource& units, double x, const CLunexString& fromUnit,
                        const CLunexString& toUnit);
