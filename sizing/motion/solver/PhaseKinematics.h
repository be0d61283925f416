// PhaseKinematics.h - the working record of one phase that the solver completes.
//
// Values are in the motion core's fixed unit ids: linear phases time "16", distance "3", speed
// "20", acceleration "81", jerk "61"; rotative phases angle "70", speed "63", acceleration "85".
#pragma once

#include "foundation/text/CLunexString.h"

struct PhaseKinematics {
  CLunexString law;
  bool directionUp = true;
  bool timeChecked = false;
  bool distanceChecked = false;
  bool speedChecked = false;
  bool accelerationChecked = false;
  double time = 0;
  double distance = 0;
  // The end speed of the phase.
  double speed = 0;
  double acceleration = 0;
  double jerk = 0;
};
