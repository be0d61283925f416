// SinglePhaseEntry.h - what the linear and the rotative editors share when they build a phase
// from the single-phase tab: the count of given values a type needs, the start the phase settles
// on, its completion through the phase solver and the type its solved values make.
//
// The entry holds the values in the kind's calculation units (distance or angle, acceleration or
// angular acceleration); the rules are the same for both kinds.
#pragma once

#include "foundation/text/CLunexString.h"

struct SinglePhaseEntry {
  CLunexString type;
  CLunexString law;
  CLunexString name;
  bool up = false;
  bool timeGiven = false;
  bool distanceGiven = false;
  bool speedGiven = false;
  bool accelerationGiven = false;
  double force = 0;
  double additional = 0;
  double time = 0;
  double distance = 0;
  double endSpeed = 0;
  double acceleration = 0;
};

// The message id when the given values do not fit the type: a ramp or a starter needs two
// ("MSG_AssistentTriangleValuesChecked"), a constant, wait or other motion one
// ("MSG_AssistentPhaseValuesChecked"); empty when they fit or the type is none of these.
CLunexString CheckGivenValueCount(const SinglePhaseEntry& entry);

// The speed the phase starts from, given the previous phase's end speed vStart: a wait or other
// motion that meets a moving axis becomes CONSTANT (else it ends at rest); a starter opens the
// profile at its end speed (opensProfile), and elsewhere runs on as CONSTANT with one given value
// fewer (the distance, else the end speed); the first phase of an edited profile starts at rest.
// A constant phase ends at its start speed.
double SettlePhaseStart(SinglePhaseEntry& entry, double vStart, bool editing, int index, bool opensProfile);

// Completes time, distance, end speed and acceleration through the phase solver (linear or
// rotative quantities).
void SolvePhaseEntry(SinglePhaseEntry& entry, double vStart, bool linear);

// The type the solved values make: a ramp that goes the other way becomes the other ramp, with
// the acceleration's sign to match; a phase without acceleration that is no wait, other motion
// or starter becomes CONSTANT.
void CorrectPhaseEntryType(SinglePhaseEntry& entry, double vStart);
