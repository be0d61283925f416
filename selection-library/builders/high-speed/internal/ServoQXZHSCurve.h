// ServoQXZHSCurve.h - what the servo limit curve of the high-speed spindle motors takes: the
// motor's characteristic points, the supply's continuous power and the quantities of the two
// rows of the servo list.
#pragma once

// One row's standstill, maximum and continuous torque (N·m), the corner speed of its continuous
// current (min-1) and its peak and continuous q-currents (A).
struct SServoQXZHSRowCurve {
  double m0 = 0.0;
  double nKnDauer = 0.0;
  double iqSpitze = 0.0;
  double iqDauer = 0.0;
  double mmax = 0.0;
  double mkb = 0.0;
};

struct SServoQXZHSCurveArguments {
  double mMax = 0.0;
  double nKnMax = 0.0;
  double mNennU = 0.0;
  double nKnNenn = 0.0;
  double pDcDauer = 0.0;
  double mUeberU = 0.0;
  // Rows 1 and 2.
  SServoQXZHSRowCurve rows[2];
};
