// LinearLoadValues.h - technical values and checked numbers of the linear-load loads, both ways.
#pragma once

#include <cmath>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"

// The technical value in the unit as a checked number; not a number is invalid.
inline CPQCalc ToChecked(const CQNTechvalue& value, const char* unit) {
  CPQCalc result(value.GetValue(unit));
  if (std::isnan(result.m_value)) result.m_valid = false;
  return result;
}

// A new technical value in the unit holding the checked number, 0 when it is invalid (an invalid
// number may still carry the operand of the step before the one that failed).
inline CQNTechvalue MakeResult(const char* unit, const CPQCalc& value) {
  return CQNTechvalue(unit, value.m_valid ? value.m_value : 0.0);
}
