// MotionPhaseKindNames.h - the value names and unit ids under which a linear and a rotative
// phase keep their kinematics.
//
// Stored projects name the values this way, so the texts are fixed; both kinds share ID_TIME,
// ID_END_SPEED and ID_JERK and differ in the names of distance, acceleration and loads.
#pragma once

// The value names and unit ids of one phase kind.
struct MotionPhaseKindNames {
  int kind;
  const char* distance;
  const char* acceleration;
  const char* force;
  const char* additional;
  const char* distanceChecked;
  const char* accelerationChecked;
  const char* timeUnit;
  const char* distanceUnit;
  const char* speedUnit;
  const char* accelerationUnit;
  const char* jerkUnit;
  const char* forceUnit;
  const char* additionalUnit;
};

// The names and units of kind 1 (linear) or 2 (rotative); the linear ones for any other kind.
const MotionPhaseKindNames& GetMotionPhaseKindNames(int kind);
