// FiniteRatio.h - the division rule of the motion formulas.
//
// A formula answers 0 where its divisor is 0 or its result is not finite, as the motion core's
// solver does: a law whose factor row is missing then yields 0, the feasibility checks that
// follow fail, and no NaN or infinity ever reaches a phase.
#pragma once

#include <cmath>

inline double FiniteRatio(double numerator, double denominator) {
  if (denominator == 0) return 0;
  const double ratio = numerator / denominator;
  return std::isfinite(ratio) ? ratio : 0;
}

// The value itself when finite, else 0.
inline double FiniteOrZero(double value) { return std::isfinite(value) ? value : 0; }
