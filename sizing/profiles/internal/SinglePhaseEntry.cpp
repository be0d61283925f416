// SinglePhaseEntry.cpp - the rules of a phase built from the single-phase tab.
#include "profiles/internal/SinglePhaseEntry.h"

#include <cmath>

#include "foundation/text/NumberText.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/phase/MotionPhaseKindNames.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/ProfilesLimits.h"

// Turns the posted fields of the single-phase tab into a phase, with a SinglePhaseEntry carrying
// the state from step to step. The type and given flags are read first, because they decide which
// numbers are read and which limits apply. The start speed is then settled, the solver fills in
// the open values, and the type is corrected from the solved result before the entry is copied
// into the phase. Settling has to come before solving, since it can change the type, the end speed
// and the given flags. A step that refuses input returns a message id, and an empty text means it
// can go on.
CLunexString CheckGivenValueCount(const SinglePhaseEntry& entry) {
  // Each flag counts as 0 or 1: time and distance make 2, which fits a ramp or a starter but is
  // refused for a constant phase.
  const int given =
      int(entry.timeGiven) + int(entry.distanceGiven) + int(entry.speedGiven) + int(entry.accelerationGiven);
  const CLunexString& type = entry.type;
  if ((AMotionPhase::IsAccelerateType(type) || AMotionPhase::IsBrakeType(type) ||
       AMotionPhase::IsStarterType(type)) &&
      given != 2) {
    return "MSG_AssistentTriangleValuesChecked";
  }
  if ((AMotionPhase::IsConstantType(type) || AMotionPhase::IsWaitType(type) ||
       AMotionPhase::IsOtherMotionType(type)) &&
      given != 1) {
    return "MSG_AssistentPhaseValuesChecked";
  }
  return "";
}

// Changes the entry in place and returns the start speed, which can differ from the one passed in.
// The later steps need the returned value.
double SettlePhaseStart(SinglePhaseEntry& entry, double vStart, bool editing, int index, bool opensProfile) {
  // Has to come first: a NaN would fail each comparison below and could end up as the end speed of
  // a constant phase.
  if (!std::isfinite(vStart)) vStart = 0;
  if (AMotionPhase::IsWaitType(entry.type) || AMotionPhase::IsOtherMotionType(entry.type)) {
    if (vStart > 0) {
      entry.type = "CONSTANT";
    } else {
      entry.endSpeed = 0;
    }
  } else if (AMotionPhase::IsStarterType(entry.type)) {
    if (opensProfile) {
      // The start speed passed in is dropped here, so a starter has the same speed at both ends.
      vStart = entry.endSpeed;
    } else {
      // A starter can only open a profile; elsewhere it runs on at the speed it meets.
      entry.type = "CONSTANT";
      // A starter comes with two given values but a constant phase takes one. With time and
      // distance given, the distance is dropped and the time remains.
      if (entry.distanceGiven) {
        entry.distanceGiven = false;
      } else if (entry.speedGiven) {
        entry.speedGiven = false;
      }
    }
  } else if (editing && index == 0 && vStart > 0) {
    vStart = 0;
  }
  // Stands after the branches because they may have just made the type CONSTANT. A WAIT that meets
  // a speed of 0.5 becomes CONSTANT above and gets 0.5 as its end speed here.
  if (AMotionPhase::IsConstantType(entry.type)) entry.endSpeed = vStart;
  return vStart;
}

void SolvePhaseEntry(SinglePhaseEntry& entry, double vStart, bool linear) {
  PhaseKinematics record;
  record.law = entry.law;
  record.timeChecked = entry.timeGiven;
  record.distanceChecked = entry.distanceGiven;
  record.speedChecked = entry.speedGiven;
  record.accelerationChecked = entry.accelerationGiven;
  record.time = entry.time;
  record.distance = entry.distance;
  record.speed = entry.endSpeed;
  record.acceleration = entry.acceleration;
  // The flag selects linear or rotative quantities, so it has to match the kind in whose units the
  // entry was read.
  const CMotionPhaseTechnicalCalculator calculator(linear);
  // A solution the solver cannot complete leaves values that the result check refuses or that
  // the phase's own calculation completes; either way the solver's answer adds nothing here.
  if (AMotionPhase::IsStarterType(entry.type)) {
    (void)calculator.SolveConstantPhase(record);
  } else {
    (void)calculator.SolveAccelerationPhase(record, vStart, AMotionPhase::IsBrakeType(entry.type));
  }
  // Only the four values come back. The given flags stay as they were, so the phase still shows
  // which values were entered and which were calculated.
  entry.time = record.time;
  entry.distance = record.distance;
  entry.endSpeed = record.speed;
  entry.acceleration = record.acceleration;
}

void CorrectPhaseEntryType(SinglePhaseEntry& entry, double vStart) {
  CLunexString& type = entry.type;
  double& acceleration = entry.acceleration;
  if (AMotionPhase::IsAccelerateType(type)) {
    // The sign of the acceleration decides first; the speeds are compared only when it is not
    // negative.
    if (acceleration < 0) {
      type = "BRAKE";
    } else if (vStart > entry.endSpeed) {
      type = "BRAKE";
      // Keeps sign and type in step. An ACCELERATE from 2 to 1 with acceleration 0.5 becomes a
      // BRAKE with -0.5.
      if (acceleration > 0) acceleration = -acceleration;
    }
  } else if (AMotionPhase::IsBrakeType(type)) {
    if (acceleration > 0) {
      type = "ACCELERATE";
    } else if (vStart < entry.endSpeed) {
      type = "ACCELERATE";
      if (acceleration < 0) acceleration = -acceleration;
    }
  } else if (CompareWithTolerance(kProfileCompareDigits, acceleration, 0) == 0 &&
             !AMotionPhase::IsWaitType(type) && !AMotionPhase::IsOtherMotionType(type) &&
             !AMotionPhase::IsStarterType(type)) {
    type = "CONSTANT";
  }
}

double ReadSinglePhasePageNumber(const CLunexString& key, const char* unit) {
  // Starts at 0, so a key that yields nothing leaves 0 as the result.
  CQNTechvalue value(unit, 0);
  (void)ReadTechvalueFromStore(&value, key);
  const double number = value.GetValue(unit);
  return std::isfinite(number) ? number : 0;
}

CLunexString ReadSinglePhaseChoice(const CLunexString& base, const SinglePhaseTabKeys& keys,
                                   SinglePhaseEntry& entry) {
  const auto text = [&base](const char* key) { return GetStoreText(JoinStoreKey(base, key)); };
  entry.type = text("PHASETYPE");
  entry.law = text("MOTION_LAW");
  // Only the exact text "true" counts as given; a missing flag or another spelling counts as not
  // given.
  entry.timeGiven = text("TIME_CHECKED") == "true";
  entry.distanceGiven = text(keys.distanceChecked) == "true";
  entry.speedGiven = text("ENDSPEED_CHECKED") == "true";
  entry.accelerationGiven = text(keys.accelerationChecked) == "true";
  const CLunexString countFault = CheckGivenValueCount(entry);
  if (!countFault.IsEmpty()) return countFault;
  entry.up = text("DIRECTION") == "UP";
  entry.name = text("NAME");
  return "";
}

// Relies on the type and flags that ReadSinglePhaseChoice has put into the entry. Values that are
// not given are not read and keep what the entry held.
CLunexString ReadSinglePhaseValues(const CLunexString& base, const SinglePhaseTabKeys& keys,
                                   SinglePhaseEntry& entry) {
  const MotionPhaseKindNames& names = GetMotionPhaseKindNames(keys.kind);
  const auto number = [&base](const char* key, const char* unit) {
    return ReadSinglePhasePageNumber(JoinStoreKey(base, key), unit);
  };
  // Doubles as the stop signal: each given value is read only while this is empty, so the first
  // refusal is the one reported.
  CLunexString rejection;
  entry.force = number(keys.force, names.forceUnit);
  if (AMotionPhase::IsOtherMotionType(entry.type) && entry.force > 0) {
    rejection = keys.forceOnOtherMotionMessage;
  } else if (entry.force < 0) {
    rejection = keys.negativeForceMessage;
  }
  entry.additional = number(keys.additional, names.additionalUnit);

  if (entry.timeGiven && rejection.IsEmpty()) {
    entry.time = number("TIME", names.timeUnit);
    // A missing or non-finite number arrives as 0, so this test refuses it along with negative
    // times.
    if (entry.time <= 0) rejection = "MSG_NO_TIME";
  }
  if (entry.distanceGiven && rejection.IsEmpty()) {
    entry.distance = number(keys.distance, names.distanceUnit);
    if (entry.distance <= 0) rejection = keys.noDistanceMessage;
  }
  if (entry.speedGiven && rejection.IsEmpty()) {
    entry.endSpeed = number("SPEED", names.speedUnit);
    // Zero is accepted here, unlike for time and distance, because a phase may end at rest.
    if (entry.endSpeed < 0) rejection = keys.negativeEndSpeedMessage;
  }
  if (entry.accelerationGiven && rejection.IsEmpty()) {
    entry.acceleration = number(keys.acceleration, names.accelerationUnit);
    // The page holds a magnitude, so a BRAKE also needs a positive number here. A wait or constant
    // phase may have 0.
    if (entry.acceleration <= 0 && !AMotionPhase::IsWaitType(entry.type) &&
        !AMotionPhase::IsConstantType(entry.type))
      rejection = keys.noAccelerationMessage;
  }
  return rejection;
}

// The units follow the phase's own kind, so the entry must have been read with the keys of that
// same kind; otherwise its plain numbers would be labelled with the wrong units.
void FillPhaseFromEntry(AMotionPhase& phase, const SinglePhaseEntry& entry) {
  const MotionPhaseKindNames& names = GetMotionPhaseKindNames(phase.GetKind());
  phase.SetName(entry.name);
  phase.SetPhaseType(entry.type);
  phase.SetMotionLaw(entry.law);
  phase.SetTimeChecked(entry.timeGiven);
  phase.SetDistanceChecked(entry.distanceGiven);
  phase.SetSpeedChecked(entry.speedGiven);
  phase.SetAccelerationChecked(entry.accelerationGiven);
  const CQNTechvalue acceleration(names.accelerationUnit, entry.acceleration),
      distance(names.distanceUnit, entry.distance), additional(names.additionalUnit, entry.additional),
      endSpeed(names.speedUnit, entry.endSpeed), force(names.forceUnit, entry.force),
      time(names.timeUnit, entry.time);
  phase.SetAcceleration(&acceleration);
  phase.SetDistance(&distance);
  phase.SetAdditionalLoad(&additional);
  phase.SetEndSpeed(&endSpeed);
  phase.SetDirectionUp(entry.up);
  phase.SetLoad(&force);
  phase.SetTime(&time);
}
