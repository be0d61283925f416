// RotativeCalc.h - technical values of the rotative loads as checked numbers and back.
#pragma once

#include <cmath>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"

// The technical value in the unit as a checked number; not a number is invalid.
inline CPQCalc RotativeInUnit(const CQNTechvalue& value, const char* unit) {
  CPQCalc result(value.GetValue(unit));
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

// A new technical value in the unit holding the checked number, 0 when it is invalid.
inline CQNTechvalue RotativeResult(const char* unit, const CPQCalc& value) {
  return CQNTechvalue(unit, value.m_valid ? value.m_value : 0.0);
}
