// CRotativePhaseTechnicalValues.cpp - the rotative phase records built from a rotative profile,
// their report lines and their largest angular acceleration.
#include "motor-search/types/servo-rotative/CRotativePhaseTechnicalValues.h"

#include <string>

#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/profile/CMotionProfile.h"
#include "motor-search/types/servo-rotative/RotativeCalc.h"
#include "profiles/editor/CStandardRotativeController.h"
#include "profiles/phase/CRotativeMotionPhase.h"

// Turns the phases of a rotative profile page into plain records and reads those records back for
// the report and for the peak acceleration. The builder walks a copy of the profile once and
// carries time, angle and speed from one phase to the next, so the order of the phases affects the
// results. It stores a phase's kind through SetPhaseInfo, and the kind flags that Trace writes are
// derived from that stored text. The technical values are members of the record itself, so they
// stay usable after the profile copy is gone.
void CRotativePhaseTechnicalValues::SetPhaseInfo(const CLunexString& name, const CLunexString& phaseType,
                                                 bool directionUp, const CLunexString& motionLaw) {
  PhaseInfo.name = name;
  PhaseInfo.phaseType = phaseType;
  PhaseInfo.directionUp = directionUp;
  PhaseInfo.motionLaw = motionLaw;
}

// The phase kinds are exact text matches, so at most one of the five kind lines reads TRUE. A
// STARTER phase has no line of its own and shows FALSE in all five. AccelerationAtBegin and
// AccelerationAtEnd are not written.
void CRotativePhaseTechnicalValues::Trace(CSearchReport& report, const CLunexString& prefix) const {
  const struct {
    const char* label;
    bool value;
  } flags[] = {
      {"DirectionUp:", IsDirectionUp()},
      {"Higher Order Motion Law:", HigherOrderLaw},
      {"AccelerationPhase:", IsAccelerationPhase()},
      {"ConstantPhase:", IsConstantPhase()},
      {"BrakePhase:", IsBrakePhase()},
      {"WaitPhase:", IsWaitPhase()},
      {"OtherPhase:", IsOtherPhase()},
  };
  for (const auto& flag : flags) report.AddLine(prefix + flag.label + (flag.value ? "TRUE" : "FALSE"));
  // The rows refer to the members by reference and copy nothing. Line order is row order, and a
  // new field reaches the report only with a row here.
  const struct {
    const char* label;
    const CQNTechvalue& value;
  } values[] = {
      {"Begin Angular Acceleration Max:", BeginAccelerationMax},
      {"Begin Angular Acceleration Eff:", BeginAccelerationEff},
      {"End Angular Acceleration Max:", EndAccelerationMax},
      {"End Angular Acceleration Eff:", EndAccelerationEff},
      {"Angular Acceleration for t of max. power:", AccelerationForPMax},
      {"Angular Acceleration for TMax:", AccelerationForTMax},
      {"Begin Speed:", BeginSpeed},
      {"Speed for TMax:", SpeedForTMax},
      {"Speed for PMax:", SpeedForPMax},
      {"Average Speed:", AverageSpeed},
      {"End Speed:", EndSpeed},
      {"Angle:", Angle},
      {"PhaseTime:", PhaseTime},
      {"Additional Inertia:", AdditionalInertia},
      {" Torque:", Torque},
  };
  for (const auto& entry : values) report.AddLine(prefix + entry.label + FormatNumber(&entry.value));
}

namespace {

// The phase's named value in the unit; 0 when the phase does not hold it.
CQNTechvalue HeldValue(const CQNTechvalue* value, const char* unit) {
  // Copies the number out, so the record keeps no pointer into the phase. A phase without a time,
  // for example, gets PhaseTime 0 and leaves the running time unmoved.
  return CQNTechvalue(unit, value != nullptr ? value->GetValue(unit) : 0.0);
}

}  // namespace

bool BuildRotativePhaseValues(std::vector<CRotativePhaseTechnicalValues>& list, const CBaseController* page) {
  // Emptied before the page is checked, so a false return cannot leave records of an earlier page
  // behind.
  list.clear();
  const auto* rotative = dynamic_cast<const CStandardRotativeController*>(page);
  if (rotative == nullptr) return false;
  CMotionProfile profile;
  CStandardMotionProfileController::CopyProfileForMotorSearch(rotative, profile);

  // Time, angle and speed at the start of the phase being evaluated; all three are 0 before the
  // first phase.
  CQNTechvalue t("16", 0), phi("70", 0), n("63", 0);
  for (int index = 0; index < profile.GetPhaseCount(); ++index) {
    const auto* phase = dynamic_cast<const CRotativeMotionPhase*>(profile.GetPhase(index));
    // A phase that is not rotative gets no record and moves neither time, angle nor speed. Record
    // numbers then differ from the profile's phase indexes.
    if (phase == nullptr) continue;
    const CLunexString type = phase->GetPhaseType();
    const CLunexString law = phase->GetMotionLaw();
    // A profile that starts from rest with a starter phase runs at the starter's speed.
    if (index == 0 && type == "STARTER" && n.GetValue("63") <= 0)
      n.SetValue("63", phase->GetEndSpeed().GetValue("63"));

    CRotativePhaseTechnicalValues record;
    record.SetPhaseInfo(phase->GetName(), type, phase->IsDirectionUp(), law);
    record.HigherOrderLaw =
        law != "LAW_LINEAR" && law != "LAW_CAM_IMPORT" && (type == "ACCELERATE" || type == "BRAKE");
    record.AdditionalInertia = HeldValue(phase->GetAdditionalInertia(), "69");
    // The law's slow end is the start of an accelerating phase and the end of a braking one.
    const bool braking = type == "BRAKE";
    // The last argument asks for the slow end. An ACCELERATE phase passes true for its begin and
    // false for its end, a BRAKE phase the reverse; every other kind is treated like ACCELERATE.
    record.AccelerationAtBegin = phase->GetLawAcceleration(&t, &phi, &n, !braking);
    record.AccelerationAtEnd = phase->GetLawAcceleration(&t, &phi, &n, braking);
    record.BeginAccelerationMax = record.EndAccelerationMax = phase->GetAcceleration();
    record.BeginAccelerationEff = record.EndAccelerationEff = phase->GetEffectiveAcceleration(&n);
    record.AccelerationForPMax = phase->GetAccelerationForPMax(&t, &phi, &n);
    record.SpeedForTMax = phase->GetSpeedForTMax(&t, &phi, &n);
    record.AccelerationForTMax = phase->GetAccelerationForTMax(&t, &phi, &n);
    record.SpeedForPMax = phase->GetSpeedForPMax(&t, &phi, &n);
    record.AverageSpeed = phase->GetAverageSpeed(&t, &phi, &n);
    // Taken before n moves on to the end speed. For a starter phase from rest n was already raised
    // to that speed, so BeginSpeed and EndSpeed hold the same number.
    record.BeginSpeed = n;
    const double endSpeed = phase->GetEndSpeed().GetValue("63");
    record.EndSpeed = CQNTechvalue("63", endSpeed);
    record.Torque = HeldValue(phase->GetTorque(), "37");
    record.PhaseTime = HeldValue(phase->GetTime(), "16");
    record.Angle = HeldValue(phase->GetAngle(), "70");
    list.push_back(record);

    // The state advances only after the evaluation, because the calls above need the phase's start
    // values. The angle counts up or down with the direction: from 0, a phase of 90 up followed by
    // one of 30 down leaves phi at 60.
    const CPQCalc angle = RotativeInUnit(record.Angle, "70");
    const CPQCalc position = RotativeInUnit(phi, "70");
    phi = RotativeResult("70", record.IsDirectionUp() ? position + angle : position - angle);
    t = RotativeResult("16", RotativeInUnit(t, "16") + RotativeInUnit(record.PhaseTime, "16"));
    n = CQNTechvalue("63", endSpeed);
  }
  return !list.empty();
}

void TraceRotativePhaseValues(CSearchReport& report, const std::vector<CRotativePhaseTechnicalValues>& list) {
  report.AddLine(" Motionprofile is detailed.");
  report.AddLine(" Motion Phases:");
  for (size_t k = 0; k < list.size(); ++k) {
    report.AddLine("  Phase Nr: " + std::to_string(k));
    list[k].Trace(report, "   ");
  }
}

// The records hold "85", so each value is converted to "87" before it is compared. The search
// starts from 0, which is also the answer for an empty list.
CQNTechvalue GetMaxAngularAcceleration(const std::vector<CRotativePhaseTechnicalValues>& list) {
  CPQCalc largest(0.0);
  for (const CRotativePhaseTechnicalValues& record : list) {
    for (const CQNTechvalue* value : {&record.BeginAccelerationMax, &record.BeginAccelerationEff,
                                      &record.EndAccelerationMax, &record.EndAccelerationEff})
      largest.Max(RotativeInUnit(*value, "87"));
  }
  return RotativeResult("87", largest);
}
