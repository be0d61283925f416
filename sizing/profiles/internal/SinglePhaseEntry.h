// SinglePhaseEntry.h - what the linear and the rotative editors share when they build a phase
// from the single-phase tab: the reading of the tab under the kind's keys, the count of given
// values a type needs, the start the phase settles on, its completion through the phase solver,
// the type its solved values make and the phase made from the entry.
//
// The entry holds the values in the kind's calculation units (distance or angle, acceleration or
// angular acceleration); the rules are the same for both kinds.
#pragma once

#include "foundation/text/CLunexString.h"

class AMotionPhase;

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

// The page keys and message ids of one kind's single-phase tab; the units come with the kind
// (MotionPhaseKindNames).
struct SinglePhaseTabKeys {
  int kind;
  const char* distanceChecked;
  const char* accelerationChecked;
  const char* force;
  const char* additional;
  const char* distance;
  const char* acceleration;
  const char* forceOnOtherMotionMessage;
  const char* negativeForceMessage;
  const char* noDistanceMessage;
  const char* negativeEndSpeedMessage;
  const char* noAccelerationMessage;
};

// The page's number at the key in the unit; 0 when the page did not post it or it is not finite.
double ReadSinglePhasePageNumber(const CLunexString& key, const char* unit);

// The tab's type, law and given flags below base, then direction and name; the message id of
// CheckGivenValueCount when the given values do not fit the type (direction and name then
// unread), else empty.
CLunexString ReadSinglePhaseChoice(const CLunexString& base, const SinglePhaseTabKeys& keys,
                                   SinglePhaseEntry& entry);

// The load, the additional load and the given values below base, in the kind's calculation
// units; the message id of the first value that is refused, else empty. A refused load lets the
// load and the additional load be read, but no given value after it.
CLunexString ReadSinglePhaseValues(const CLunexString& base, const SinglePhaseTabKeys& keys,
                                   SinglePhaseEntry& entry);

// Name, type, law, given flags, direction and values of the entry into the phase, in the units
// of the phase's kind.
void FillPhaseFromEntry(AMotionPhase& phase, const SinglePhaseEntry& entry);
