// SharedConstants.cpp - the angle constants, computed once at static initialisation.
#include "shell/app/SharedConstants.h"

#include <cmath>

const double kHalfPi = std::asin(1.0);
const double kPi = 2.0 * kHalfPi;
const double kTwoPi = 2.0 * kPi;
