// VoltageSpeeds.h - the voltage rule shared by the formulas that scale two speeds with U.
//
// Motor data give a pair of speeds (or velocities) at each of two DC-bus voltages U1 < U2. The
// pair at a voltage U is proportional to U below U1, linear between U1 and U2 and held at U2
// above; the linear part alone may also be extended beyond both voltages. U1 = U2 fails with
// the runtime's division error wherever the linear part is reached.
#pragma once

#include "selection-library/runtime-kit/BasicRuntime.h"

struct CVoltageSpeeds {
  CBasicDouble first;
  CBasicDouble second;
};

// The line through (U1, first1/second1) and (U2, first2/second2) at the voltage Uc.
inline CVoltageSpeeds InterpolateVoltageSpeeds(CBasicDouble Uc, double first1, double second1, double U1,
                                               double first2, double second2, double U2) {
  CBasicDouble span = CBasicDouble(U2) - U1;
  CBasicDouble rise = Uc - U1;
  return {rise * (CBasicDouble(first2) - first1) / span + first1,
          rise * (CBasicDouble(second2) - second1) / span + second1};
}

// Proportional below U1, linear between U1 and U2, held at U2 above.
inline CVoltageSpeeds SpeedsAtVoltage(double U, double first1, double second1, double U1, double first2,
                                      double second2, double U2) {
  if (U < U1) {
    CBasicDouble voltage(U);
    return {CBasicDouble(first1) / U1 * voltage, CBasicDouble(second1) / U1 * voltage};
  }
  return InterpolateVoltageSpeeds(U < U2 ? U : U2, first1, second1, U1, first2, second2, U2);
}
