// PhaseKindForms.cpp - the shared getters, page writes and trace lines of both phase kinds.
#include "profiles/internal/PhaseKindForms.h"

#include <cassert>
#include <optional>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/MotionPhaseKindNames.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/calculators/CLineTechnicalCalculator.h"
#include "profiles/internal/PhaseCompletion.h"

namespace {

// Answers the questions both phase kinds share by looking up the kind's value names and units,
// then reading the phase's data block through them. Sampled values go to the line calculator by
// way of SampledPhaseValue, whereas laws in closed form answer straight from the stored
// acceleration. The same lookup drives the copy of the phase into a solver record, into the page
// variables and into the trace report. The phase itself is taken as const throughout, so
// corrections such as the sign of a braking acceleration are made on copies.
const MotionPhaseKindNames& KindNamesOf(const AMotionPhase& phase) {
  return GetMotionPhaseKindNames(phase.GetKind());
}

void WritePhasePageText(const CLunexString& key, const CLunexString& text) {
  // The page variables lie below the session's own node; writing a text there succeeds.
  (void)CQNSStore::SetString(key, text);
}

void WritePhasePageValue(const CLunexString& key, const CQNTechvalue* value) {
  // A value the block does not define writes nothing, as the page then has nothing to show.
  (void)WriteTechvalueToStore(value, key);
}

}  // namespace

// Each case pairs a calculator method with the unit its result is labelled in, so the two have to
// be changed together: a speed query labelled with accelerationUnit would still compile and give a
// wrong value.
CQNTechvalue GetSampledKindValue(const AMotionPhase& phase, ESampledPhaseValue which,
                                 const CQNTechvalue* startTime, const CQNTechvalue* startPosition,
                                 const CQNTechvalue* startSpeed) {
  const MotionPhaseKindNames& names = KindNamesOf(phase);
  switch (which) {
    case ESampledPhaseValue::AverageSpeed:
      // The average runs with its own point count, while the values at a torque or power peak
      // share kPeakValuePointCount.
      return SampledPhaseValue(phase, names.speedUnit, kAverageSpeedPointCount, startTime, startPosition,
                               startSpeed, &CLineTechnicalCalculator::GetAverageSpeed);
    case ESampledPhaseValue::SpeedAtMaxTorque:
      return SampledPhaseValue(phase, names.speedUnit, kPeakValuePointCount, startTime, startPosition,
                               startSpeed, &CLineTechnicalCalculator::GetSpeedAtMaxTorque);
    case ESampledPhaseValue::SpeedAtMaxPower:
      return SampledPhaseValue(phase, names.speedUnit, kPeakValuePointCount, startTime, startPosition,
                               startSpeed, &CLineTechnicalCalculator::GetSpeedAtMaxPower);
    case ESampledPhaseValue::AccelerationAtMaxPower:
      return SampledPhaseValue(phase, names.accelerationUnit, kPeakValuePointCount, startTime, startPosition,
                               startSpeed, &CLineTechnicalCalculator::GetAccelerationAtMaxPower);
    case ESampledPhaseValue::AccelerationAtMaxTorque:
      return SampledPhaseValue(phase, names.accelerationUnit, kPeakValuePointCount, startTime, startPosition,
                               startSpeed, &CLineTechnicalCalculator::GetAccelerationAtMaxTorque);
  }
  // The switch has no default, so a compiler can warn when a new enumerator lacks a case. Where
  // assert is compiled out, an unhandled value gets an empty result.
  assert(false && "every sampled value is handled above");
  return CQNTechvalue();
}

// The start values matter only for laws without a closed form; a closed-form law returns before
// any of them is read.
CQNTechvalue GetKindLawAcceleration(const AMotionPhase& phase, const CQNTechvalue* startTime,
                                    const CQNTechvalue* startPosition, const CQNTechvalue* startSpeed,
                                    bool slowEnd) {
  if (IsClosedFormLaw(phase.GetMotionLaw())) return phase.GetAcceleration();
  // SampledPhaseValue calls its query with a fixed argument list that has no place for slowEnd.
  // The lambda captures the flag and hands it on as the last argument, so the shared template
  // needs no special case.
  const auto boundary = [slowEnd](const CLineTechnicalCalculator& calculator, const PhaseKinematics& record,
                                  double time, double position, double speed, const CLunexString& type) {
    return calculator.GetBoundaryAcceleration(record, time, position, speed, type, slowEnd);
  };
  return SampledPhaseValue(phase, KindNamesOf(phase).accelerationUnit, kPeakValuePointCount, startTime,
                           startPosition, startSpeed, boundary);
}

// Unlike GetKindLawAcceleration, this one samples nothing: the result is computed from the phase's
// total time, its distance, the start speed and the law. Time and distance therefore have to be
// completed before the call, as a value the block lacks enters the formula as 0.
CQNTechvalue GetKindEffectiveAcceleration(const AMotionPhase& phase, const CQNTechvalue* startSpeed) {
  const CLunexString law = phase.GetMotionLaw();
  if (IsClosedFormLaw(law)) return phase.GetAcceleration();
  const MotionPhaseKindNames& names = KindNamesOf(phase);
  const CMotionPhaseData& data = phase.GetData();
  return CQNTechvalue(names.accelerationUnit,
                      GetLawEffectiveAccelerationFactor(data.GetDouble("ID_TIME", names.timeUnit),
                                                        data.GetDouble(names.distance, names.distanceUnit),
                                                        NumberOrZero(startSpeed, names.speedUnit), law));
}

// Time, end speed and jerk have the same key in both kinds and differ only in unit; distance and
// acceleration, with their flags, also differ in key and so come from names. A new field has to
// follow the right one of these two patterns.
void ReadKindKinematics(const AMotionPhase& phase, PhaseKinematics& kinematics) {
  const MotionPhaseKindNames& names = KindNamesOf(phase);
  const CMotionPhaseData& data = phase.GetData();
  kinematics.law = phase.GetMotionLaw();
  kinematics.directionUp = phase.IsDirectionUp();
  // The flags are copied along with the values because a number alone does not tell a given 0 from
  // a value the block does not hold.
  kinematics.timeChecked = data.GetFlag("ID_TIME_CHECKED");
  kinematics.distanceChecked = data.GetFlag(names.distanceChecked);
  kinematics.speedChecked = data.GetFlag("ID_SPEED_CHECKED");
  kinematics.accelerationChecked = data.GetFlag(names.accelerationChecked);
  kinematics.time = data.GetDouble("ID_TIME", names.timeUnit);
  kinematics.distance = data.GetDouble(names.distance, names.distanceUnit);
  kinematics.speed = data.GetDouble("ID_END_SPEED", names.speedUnit);
  kinematics.acceleration = data.GetDouble(names.acceleration, names.accelerationUnit);
  kinematics.jerk = data.GetDouble("ID_JERK", names.jerkUnit);
}

// Returns a copy, so the caller needs no null check and keeps its value even if the block changes
// afterwards.
CQNTechvalue GetHeldValueOrEmpty(const AMotionPhase& phase, const char* name) {
  const CQNTechvalue* value = phase.GetData().GetTechvalue(name);
  return value != nullptr ? *value : CQNTechvalue();
}

void WritePhaseToPage(const AMotionPhase& phase, const PhasePageKeys& keys, const CLunexString& root) {
  const MotionPhaseKindNames& names = KindNamesOf(phase);
  const CMotionPhaseData& data = phase.GetData();
  // The keys below are appended to base without a separator, so keys.pageVariables has to bring
  // any separator it needs at its end. Only the step from root to the page variables gets its dot
  // here.
  const CLunexString base =
      root.IsEmpty() ? CLunexString(keys.pageVariables) : root + "." + keys.pageVariables;
  WritePhasePageText(base + "DIRECTION", phase.IsDirectionUp() ? "UP" : "DOWN");
  WritePhasePageText(base + "NAME", phase.GetName());
  WritePhasePageText(base + "PHASETYPE", phase.GetPhaseType());
  WritePhasePageText(base + "MOTION_LAW", phase.GetMotionLaw());
  // The two loads have no checked flag on the page, so they are written directly and not through
  // writeGiven.
  WritePhasePageValue(base + keys.load, data.GetTechvalue(names.force));
  WritePhasePageValue(base + keys.additional, data.GetTechvalue(names.additional));

  // Both branches write the value key and the flag key, so a value that is not given overwrites
  // what an earlier phase left on the page. For example, a phase with only its time given shows
  // that time with "true", and distance, speed and acceleration as "0" with "false".
  const auto writeGiven = [&base](const char* key, const char* checkedKey, bool given,
                                  const CQNTechvalue* value) {
    if (given) {
      WritePhasePageValue(base + key, value);
      WritePhasePageText(base + checkedKey, "true");
    } else {
      WritePhasePageText(base + key, "0");
      WritePhasePageText(base + checkedKey, "false");
    }
  };
  writeGiven("TIME", "TIME_CHECKED", data.GetFlag("ID_TIME_CHECKED"), phase.GetTime());
  writeGiven(keys.distance, keys.distanceChecked, data.GetFlag(names.distanceChecked),
             data.GetTechvalue(names.distance));
  writeGiven("SPEED", "ENDSPEED_CHECKED", data.GetFlag("ID_SPEED_CHECKED"),
             data.GetTechvalue("ID_END_SPEED"));
  // The page shows a braking phase's acceleration as a magnitude.
  const CQNTechvalue* storedAcceleration = data.GetTechvalue(names.acceleration);
  // Holds a copy, so that the sign can be turned without touching the phase. It is declared at
  // function level because writeGiven receives a pointer into it further down.
  std::optional<CQNTechvalue> shownAcceleration;
  if (storedAcceleration != nullptr) {
    shownAcceleration = *storedAcceleration;
    // A braking phase stored with -2 is shown as 2; the other types keep their sign.
    if (phase.IsBrake()) shownAcceleration->SetValue(-shownAcceleration->GetValue(""));
  }
  writeGiven(keys.acceleration, keys.accelerationChecked, data.GetFlag(names.accelerationChecked),
             shownAcceleration ? &*shownAcceleration : nullptr);
}

// Lines are appended to what the report already holds. The jerk comes from the caller, whereas the
// other values are read from the phase, and unlike on the page the acceleration keeps its stored
// sign.
void TracePhaseValues(const AMotionPhase& phase, const PhaseTraceLabels& labels, const CQNTechvalue& jerk,
                      CLunexStringList& report) {
  const MotionPhaseKindNames& names = KindNamesOf(phase);
  const CMotionPhaseData& data = phase.GetData();
  // Adding to a list always succeeds.
  (void)report.Add(CLunexString(" Phase Type: ") + phase.GetPhaseType() +
                   (phase.IsDirectionUp() ? " (direction up) " : " (direction down) "));
  (void)report.Add(TracePhaseValueLine("\tTime: ", phase.GetTime()));
  (void)report.Add(TracePhaseValueLine(labels.distance, data.GetTechvalue(names.distance)));
  (void)report.Add(TracePhaseValueLine("\tEnd Speed: ", data.GetTechvalue("ID_END_SPEED")));
  (void)report.Add(TracePhaseValueLine(labels.acceleration, data.GetTechvalue(names.acceleration)));
  (void)report.Add(TracePhaseValueLine("\tJerk: ", &jerk));
  (void)report.Add(TracePhaseValueLine(labels.load, data.GetTechvalue(names.force)));
  (void)report.Add(TracePhaseValueLine(labels.additional, data.GetTechvalue(names.additional)));
  (void)report.Add("");
}
