// PhaseKindForms.h - the getters, page writes and trace lines the linear and the rotative phase
// answer alike.
//
// Both kinds keep the same values under their own names and calculation units
// (MotionPhaseKindNames); these read them through the phase's kind, so a rule written here
// holds for both. Only the page's keys and the trace's labels are named by the caller.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/phase/AMotionPhase.h"

class CLunexStringList;
struct PhaseKinematics;

// The values a phase samples along its law with the line calculator.
enum class ESampledPhaseValue {
  AverageSpeed,
  SpeedAtMaxTorque,
  SpeedAtMaxPower,
  AccelerationAtMaxPower,
  AccelerationAtMaxTorque,
};

// The sampled value in the kind's calculation unit of speed or acceleration; the start values
// in the kind's calculation units, a null value counting as 0.
CQNTechvalue GetSampledKindValue(const AMotionPhase& phase, ESampledPhaseValue which,
                                 const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                 const CQNTechvalue* startSpeed);
// The stored acceleration for a closed-form law; otherwise the law's acceleration magnitude at
// the slow or the fast end of the phase, in the kind's calculation unit.
CQNTechvalue GetKindLawAcceleration(const AMotionPhase& phase, const CQNTechvalue* startTime,
                                    const CQNTechvalue* startPosition, const CQNTechvalue* startSpeed,
                                    bool slowEnd);
// The stored acceleration for a closed-form law; otherwise the law's effective acceleration over
// the phase from startSpeed (null counts as 0), in the kind's calculation unit.
CQNTechvalue GetKindEffectiveAcceleration(const AMotionPhase& phase, const CQNTechvalue* startSpeed);
// The phase's law, direction, given-flags and values in the kind's calculation units; a value the
// block does not hold reads as 0.
void ReadKindKinematics(const AMotionPhase& phase, PhaseKinematics& kinematics);
// The held value of name; an empty value when the block does not hold it.
CQNTechvalue GetHeldValueOrEmpty(const AMotionPhase& phase, const char* name);

// The page variables of one kind's profile page and the keys its phase values go to.
struct PhasePageKeys {
  const char* pageVariables;
  const char* load;
  const char* additional;
  const char* distance;
  const char* distanceChecked;
  const char* acceleration;
  const char* accelerationChecked;
};

// The phase into the page's variables below root (the page's own variables for an empty root):
// texts of direction, name, type and law, the loads, each value the user gave with its checked
// flag "true" and each other one as "0" with "false"; a braking phase's acceleration as its
// magnitude.
void WritePhaseToPage(const AMotionPhase& phase, const PhasePageKeys& keys, const CLunexString& root);

// The labels of the values whose names differ between the kinds.
struct PhaseTraceLabels {
  const char* distance;
  const char* acceleration;
  const char* load;
  const char* additional;
};

// The phase's type and direction, then a line per value, then an empty line.
void TracePhaseValues(const AMotionPhase& phase, const PhaseTraceLabels& labels, const CQNTechvalue& jerk,
                      CLunexStringList& report);
