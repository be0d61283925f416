// HighSpeedSweep.h - the speeds the curves of the high-speed spindle lists run over.
//
// A curve takes 200 equal steps from standstill to the speed limit cut to a whole number, or one
// given speed, or in working-point mode the working-point speed. Each point lies 0.01 min-1 above
// its loop speed, and the loop speed grows by repeated addition of the step, so rounding decides
// whether the 201st point is reached; a grid whose step is 0 never passes its end and runs past
// the curve's table. A working point is always exactly one point, also at standstill.
#pragma once

#include "selection-library/builders/internal/SweepTable.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <cmath>
#include <cstdint>

struct SHighSpeedSweep {
  double start = 0.0;
  double end = 0.0;
  bool workingPoint = false;
  // A working point beyond the speed limit: the curve holds only its speed.
  bool beyondLimit = false;
};

// drehzahl 0 asks for the grid up to limit, any other value for that one speed.
inline SHighSpeedSweep HighSpeedSweepOf(double limit, int16_t drehzahl, bool workingPoint,
                                        double workingSpeed) {
  SHighSpeedSweep sweep;
  sweep.end = std::trunc(limit);
  if (drehzahl != 0) sweep.start = sweep.end = drehzahl;
  sweep.workingPoint = workingPoint;
  if (workingPoint) {
    sweep.beyondLimit = !(workingSpeed <= limit);
    sweep.start = sweep.end = workingSpeed;
  }
  return sweep;
}

// visit(point, ns) for each point of the sweep, from point 0 on.
template <typename Visit>
void RunHighSpeedSweep(const SHighSpeedSweep& sweep, Visit&& visit) {
  const double step = (CBasicDouble(sweep.end) / kSweepSteps).Value();
  int32_t point = 0;
  for (double n = sweep.start; step >= 0.0 ? n <= sweep.end : n >= sweep.end;
       n = (CBasicDouble(n) + step).Value()) {
    visit(point, (CBasicDouble(n) + kSweepSpeedOffset).Value());
    ++point;
    if (sweep.workingPoint) break;
  }
}
