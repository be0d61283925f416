// CalculatorConstants.h - the constant the calculators' formulas share.
#pragma once

// π as the formulas write it: the decimal literal, whose double lies two units in the last
// place above the double nearest to π. Results must match numbers worked out with it.
inline constexpr double kCalculatorPi = 3.141592653589794;
