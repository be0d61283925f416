// CPhaseTechnicalValues.cpp - the phase description texts and the record's report lines.
#include "motion/evaluation/CPhaseTechnicalValues.h"

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

// Turns a phase's description and its technical values into display text and report lines. The
// type and law are stored as plain keys and pass through Translate only when a text is asked for,
// so the phase type tests can compare the stored key directly. SetPhaseInfo fills the description,
// which Trace later reads through those tests.
CLunexString CMotionPhaseInfo::GetTypeDirectionNameText() const {
  CLunexString text =
      Translate(phaseType) + " / " + Translate(directionUp ? "direction up" : "direction down");
  if (!name.IsEmpty()) text += "&#10;" + name;
  return text;
}

CLunexString CMotionPhaseInfo::GetLawText() const { return Translate(motionLaw); }

void CPhaseTechnicalValues::SetPhaseInfo(const CLunexString& name, const CLunexString& type, bool up,
                                         const CLunexString& law) {
  info.name = name;
  info.phaseType = type;
  info.directionUp = up;
  info.motionLaw = law;
}

void CPhaseTechnicalValues::Trace(CSearchReport& report, const CLunexString& indent) const {
  // The six phase tests compare the same phaseType with different keys, so at most one of them is
  // TRUE; a type that matches none leaves all six FALSE.
  const struct {
    const char* label;
    bool value;
  } flags[] = {
      {"DirectionUp:", info.directionUp},
      {"Higher Order Motion Law:", higherOrderLaw},
      {"AccelerationPhase:", IsAccelerationPhase()},
      {"ConstantPhase:", IsConstantPhase()},
      {"StarterPhase:", IsStarterPhase()},
      {"BrakePhase:", IsBrakePhase()},
      {"WaitPhase:", IsWaitPhase()},
      {"OtherPhase:", IsOtherPhase()},
  };
  // Nothing separates label and value: an indent of three spaces gives "   WaitPhase:TRUE".
  for (const auto& flag : flags) report.AddLine(indent + flag.label + (flag.value ? "TRUE" : "FALSE"));
  // The entries refer to the record's own fields, so the table is valid only while the record
  // lives.
  const struct {
    const char* label;
    const CQNTechvalue& value;
  } values[] = {
      {"Max. Acceleration Begin:", maxAccelerationBegin},
      {"Max. Acceleration End:", maxAccelerationEnd},
      {"Eff. Acceleration Begin:", effAccelerationBegin},
      {"Eff. Acceleration End:", effAccelerationEnd},
      {"Acceleration for TMax:", accelerationForTMax},
      {"Acceleration for t of max. power:", accelerationForPMax},
      {"Speed Begin:", speedBegin},
      {"Speed for TMax:", speedForTMax},
      {"Speed for PMax:", speedForPMax},
      {"Average Speed:", averageSpeed},
      {"Speed End:", speedEnd},
      {"Distance:", distance},
      {"PhaseTime:", phaseTime},
      {"Additional Mass:", additionalMass},
      {"FeedForce:", feedForce},
  };
  for (const auto& entry : values) {
    report.AddLine(indent + entry.label + FormatTechValueText(entry.value, GetUnitFormatTable(), true, true));
  }
}
