// ServoCurrentSet.h - what the servo rows of the built-in torque motors and of the further
// synchronous family share: the values of one of the controller's two current sets (the
// acceleration-time classes that decide whether its peak current is limited are the frame's).
#pragma once

#include "selection-library/builders/internal/RowBuilderFrame.h"

// One current set's values: its continuous and peak currents, the torques and speeds they give
// and the set's acceleration time and powers.
struct SServoCurrentSet {
  double iCont = 0.0;
  double mKB = 0.0;
  double mc = 0.0;
  double iPeak = 0.0;
  double mMax = 0.0;
  double nMmax = 0.0;
  double nMax = 0.0;
  double mNmax = 0.0;
  double tAcc = 0.0;
  double pDC = 0.0;
  double pRS = 0.0;
};
