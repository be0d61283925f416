// PhaseCompletion.h - what the linear and the rotative phase share: the completion of a phase's
// values through the phase solver with the corrections of its type, and the values sampled
// along its law.
//
// Both kinds keep the same values under their own names and units (MotionPhaseKindNames): the
// rules are the same, only the names and the calculation units differ.
#pragma once

#include <functional>
#include <utility>

#include "catalogue/objects/CQNTechvalue.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/phase/MotionPhaseKindNames.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/calculators/CLineTechnicalCalculator.h"

// Completes the values the user did not give from the given ones and the start speed, and
// corrects the type where the result contradicts it (an ACCELERATE that slows down becomes
// BRAKE, a ramp without acceleration CONSTANT, a WAIT or OTHER_MOTION in motion CONSTANT, a
// CONSTANT at rest WAIT). restingSpeedUnit is the unit in which the start speed is compared
// with rest ("" for its own unit). A LAW_CAM_IMPORT phase keeps its values: true. False, the
// stored values kept but the type still corrected, when the solver rejects the result; the
// caller's name heads the log line.
[[nodiscard]] bool CompletePhaseValues(AMotionPhase& phase, const CQNTechvalue& startSpeed,
                                       const char* restingSpeedUnit, const char* caller);

// The label, then the value in its own unit, " [", the unit's display text and "]"; the label
// alone for a missing value.
CLunexString TracePhaseValueLine(const char* label, const CQNTechvalue* value);

inline double NumberOrZero(const CQNTechvalue* value, const char* unit) {
  return value != nullptr ? value->GetValue(unit) : 0;
}

// A sampled value of the phase in unit: query asks the line calculator of pointCount points with
// the phase's completed record, its start values in the kind's calculation units (a null value
// counts as 0) and its phase type.
template <class Query>
CQNTechvalue SampledPhaseValue(const AMotionPhase& phase, const char* unit, int pointCount,
                               const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                               const CQNTechvalue* startSpeed, Query&& query) {
  const MotionPhaseKindNames& names = GetMotionPhaseKindNames(phase.GetKind());
  PhaseKinematics record;
  phase.GetKinematics(record);
  const CLineTechnicalCalculator calculator(phase.GetKind() != 2, pointCount);
  return CQNTechvalue(unit, std::invoke(std::forward<Query>(query), calculator, record,
                                        NumberOrZero(startTime, names.timeUnit),
                                        NumberOrZero(startPosition, names.distanceUnit),
                                        NumberOrZero(startSpeed, names.speedUnit), phase.GetPhaseType()));
}
