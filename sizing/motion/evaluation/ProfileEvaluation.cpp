// ProfileEvaluation.cpp - per-phase records of a profile, plain and jerk-limited, their summary
// values, the report dump and the phase cells.
#include "motion/evaluation/ProfileEvaluation.h"

#include <cmath>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/CMotionProfileController.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/solver/JerkLimitedPhase.h"

namespace {

// The field keeps its unit and takes the value's quantity.
void SetInFieldUnit(CQNTechvalue& field, const CQNTechvalue& value) {
  field.SetValue(value.GetUnit(), value.GetValue(value.GetUnit()));
}

void SetPhaseInfoOf(CPhaseTechnicalValues& record, const AMotionPhase& phase) {
  record.SetPhaseInfo(phase.GetName(), phase.GetPhaseType(), phase.IsDirectionUp(), phase.GetMotionLaw());
}

// Where the next phase starts: position, time and speed after the phase.
struct EvaluationCursor {
  CQNTechvalue time{"16", 0};
  CQNTechvalue position{"3", 0};
  CQNTechvalue speed{"20", 0};

  // The caller passes the end speed because the jerk-limited evaluation carries its own computed
  // speed, which need not be the phase's stored one.
  void Advance(const AMotionPhase& phase, const CQNTechvalue& endSpeed) {
    // The stored distance is a magnitude, so the direction supplies the sign: 100 up and then 40
    // down moves the position from 0 to 100 and on to 60.
    const double distance = phase.GetData().GetDouble("ID_DISTANCE", "3");
    position.SetValue("3", position.GetValue("3") + (phase.IsDirectionUp() ? distance : -distance));
    time.SetValue("16", time.GetValue("16") + phase.GetData().GetDouble("ID_TIME", "16"));
    SetInFieldUnit(speed, endSpeed);
  }
  // A profile opened by a starter phase starts at that phase's end speed when it has none.
  void ApplyStarterRule(int index, const AMotionPhase& phase) {
    // The index counts every phase of the profile, including those the evaluation skips, so only a
    // starter in the very first place qualifies. A start speed above 0 is kept.
    if (index == 0 && phase.IsStarter() && !(speed.GetValue("20") > 0))
      SetInFieldUnit(speed, phase.GetEndSpeed());
  }
};

// The switch is a session value: the page that asks for the full CAM resolution (the rotary
// knife) writes it below the session path of its request.
void CopyProfileForMotorSearch(const CMotionProfile& profile, CMotionProfile& copy) {
  CLunexString big;
  // Only the exact text "true" selects the expanding copy; a missing switch or any other text
  // gives the plain one.
  if (CQNSStore::GetString(JoinStoreKey(GetSessionPath(), "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH"), big) &&
      big == "true") {
    profile.CopyExpandingCAMImports(copy);
  } else {
    copy = profile;
  }
}

// The ramp-up, hold and ramp-down records of a phase of time T and mean acceleration aPhase
// whose acceleration peaks at A under the jerk j, starting at speed v; v becomes the end speed.
void AppendJerkLimitedRecords(std::vector<CPhaseTechnicalValues>& records, const AMotionPhase& phase,
                              double T, double aPhase, double A, double j, double& v) {
  // Holds what the three records share. Fields that neither this block nor the loop below sets,
  // such as the law accelerations and the values for TMax, keep their default of 0.
  CPhaseTechnicalValues common;
  SetPhaseInfoOf(common, phase);
  common.higherOrderLaw = false;
  common.additionalMass.SetValue("28", phase.GetData().GetDouble("ID_ADDITIONAL_MASS", "28"));
  common.feedForce.SetValue("33", phase.GetData().GetDouble("ID_FEED_FORCE", "33"));
  double vUp = 0, vHold = 0, vEnd = 0, sUp = 0, sHold = 0, sEnd = 0, tConst = 0, tRamp = 0, tRamp2 = 0;
  // Both helpers need the speed at the start of the phase, so v must stay unchanged until they
  // have run.
  GetJerkLimitedSpeeds(vUp, vHold, vEnd, v, T, aPhase, j);
  GetJerkLimitedDistances(sUp, sHold, sEnd, v, T, aPhase, j);
  // Without a positive jerk the split times stay 0, as the speeds and distances above do.
  (void)SplitJerkLimitedPhase(T, aPhase, j, tConst, tRamp, tRamp2);
  // The distances from the helper are cumulative from the start of the phase, hence the
  // subtractions: 2, 10 and 12 become parts of 2, 8 and 2. Each part starts at the speed where the
  // one before ended, and its speed for PMax is its final speed.
  const struct {
    double aBegin, aEnd, vBegin, vFinal, time, distance, aForPMax, vForPMax;
  } parts[] = {
      {0, A, v, vUp, tRamp, sUp, A, vUp},
      {A, A, vUp, vHold, tConst, sHold - sUp, 0, vHold},
      {A, 0, vHold, vEnd, tRamp, sEnd - sHold, A, vEnd},
  };
  // Three records are added in time order even when the hold time is 0, so a split phase has a
  // fixed number of records.
  for (const auto& part : parts) {
    CPhaseTechnicalValues record = common;
    record.maxAccelerationBegin.SetValue("81", part.aBegin);
    record.effAccelerationBegin.SetValue("81", part.aBegin);
    record.maxAccelerationEnd.SetValue("81", part.aEnd);
    record.effAccelerationEnd.SetValue("81", part.aEnd);
    record.speedBegin.SetValue("20", part.vBegin);
    record.speedEnd.SetValue("20", part.vFinal);
    record.phaseTime.SetValue("16", part.time);
    record.distance.SetValue("3", part.distance);
    // The mean of the part's two end speeds, not its distance divided by its time.
    record.averageSpeed.SetValue("20", (part.vBegin + part.vFinal) / 2);
    record.accelerationForPMax.SetValue("81", part.aForPMax);
    record.speedForPMax.SetValue("20", part.vForPMax);
    records.push_back(record);
  }
  // Hands the end speed back to the caller, where it starts the next phase.
  v = vEnd;
}

void WritePhaseCell(const CQNTechvalue* value, const CLunexString& key, const CLunexString& unit,
                    const char* cell, const bool* directionUp) {
  // Returns before the store is touched, so a text already in the cell stays there.
  if (value == nullptr) return;
  const double number = value->GetValue(unit);
  CLunexString text = FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, number);
  // The sign shows the direction of a magnitude, so 0 gets none. The test uses the number before
  // formatting, not the shown text. Cells without a direction pass null.
  if (directionUp != nullptr && number > 0) text = CLunexString(*directionUp ? "+" : "-") + text;
  // A cell the store refuses (a path through a leaf) is only missing from the shown table.
  (void)CQNSStore::SetString(JoinStoreKey(key, cell), text);
}

}  // namespace

// t0, s0 and vS describe the state at the start of the phase. Most values are asked of the phase
// for that state, while the end speed, time, distance, mass and feed force come from the phase
// alone.
void AMotionPhase::FillTechnicalValues(const AMotionPhase& phase, CPhaseTechnicalValues& record,
                                       const CQNTechvalue& t0, const CQNTechvalue& s0,
                                       const CQNTechvalue& vS) {
  // Drops everything from an earlier use, evaluateAtBegin included. The three start values are
  // references and must not point into this record, or the reset would overwrite them before they
  // are read.
  record = CPhaseTechnicalValues();
  SetPhaseInfoOf(record, phase);
  record.higherOrderLaw = phase.HasHigherOrderLaw();
  record.additionalMass.SetValue("28", phase.GetData().GetDouble("ID_ADDITIONAL_MASS", "28"));
  SetInFieldUnit(record.maxAccelerationBegin, phase.GetAcceleration());
  // An unsplit phase has one stored acceleration, so begin and end get the same value; the
  // effective pair below is handled likewise.
  SetInFieldUnit(record.maxAccelerationEnd, record.maxAccelerationBegin);
  SetInFieldUnit(record.effAccelerationBegin, phase.GetEffectiveAcceleration(&vS));
  SetInFieldUnit(record.effAccelerationEnd, record.effAccelerationBegin);
  // The last argument picks the end of the law: true for the slow one, false for the fast one.
  SetInFieldUnit(record.lawAccelerationSlowEnd, phase.GetLawAcceleration(&t0, &s0, &vS, true));
  SetInFieldUnit(record.lawAccelerationFastEnd, phase.GetLawAcceleration(&t0, &s0, &vS, false));
  SetInFieldUnit(record.accelerationForPMax, phase.GetAccelerationForPMax(&t0, &s0, &vS));
  SetInFieldUnit(record.speedBegin, vS);
  SetInFieldUnit(record.speedForTMax, phase.GetSpeedForTMax(&t0, &s0, &vS));
  SetInFieldUnit(record.accelerationForTMax, phase.GetAccelerationForTMax(&t0, &s0, &vS));
  SetInFieldUnit(record.speedForPMax, phase.GetSpeedForPMax(&t0, &s0, &vS));
  SetInFieldUnit(record.averageSpeed, phase.GetAverageSpeed(&t0, &s0, &vS));
  SetInFieldUnit(record.speedEnd, phase.GetEndSpeed());
  record.feedForce.SetValue("33", phase.GetData().GetDouble("ID_FEED_FORCE", "33"));
  record.phaseTime.SetValue("16", phase.GetData().GetDouble("ID_TIME", "16"));
  record.distance.SetValue("3", phase.GetData().GetDouble("ID_DISTANCE", "3"));
}

bool CMotionProfile::EvaluatePhaseValues(std::vector<CPhaseTechnicalValues>& records,
                                         const CMotionProfile* profile) {
  records.clear();
  if (profile == nullptr) return false;
  EvaluationCursor cursor;
  // Without a start speed the cursor stays at 0, which lets the starter rule below supply one.
  if (profile->HasStartSpeed()) SetInFieldUnit(cursor.speed, profile->GetStartSpeed());
  for (int i = 0; i < profile->GetPhaseCount(); ++i) {
    const AMotionPhase* phase = profile->GetPhase(i);
    // A skipped phase gives no record and does not move the cursor, so the next linear phase
    // continues from the last one evaluated.
    if (phase == nullptr || phase->GetKind() != 1) continue;
    // Must come before the record is filled, since the cursor's speed becomes the record's begin
    // speed.
    cursor.ApplyStarterRule(i, *phase);
    CPhaseTechnicalValues record;
    AMotionPhase::FillTechnicalValues(*phase, record, cursor.time, cursor.position, cursor.speed);
    records.push_back(record);
    cursor.Advance(*phase, phase->GetEndSpeed());
  }
  return !records.empty();
}

bool EvaluateJerkLimitedPhaseValues(std::vector<CPhaseTechnicalValues>& records,
                                    const CBaseController* controller) {
  records.clear();
  // The cast gives null for a null controller as well as for one of another type, and both end in
  // false with the records emptied.
  const auto* linear = dynamic_cast<const CMotionProfileController*>(controller);
  const CMotionProfile* source = linear != nullptr ? linear->GetPhaseListProfile() : nullptr;
  if (source == nullptr) return false;
  CMotionProfile profile;
  // Evaluation runs on a local copy, so expanding CAM imports leaves the controller's own profile
  // as it is.
  CopyProfileForMotorSearch(*source, profile);
  const CQNTechvalue* jerk = linear->GetStoredJerk();
  const double j = jerk != nullptr ? jerk->GetValue("61") : 0;
  const bool limited = linear->IsJerkLimitationEffective();
  EvaluationCursor cursor;
  // The speed in unit "20" reached so far. Both branches of the loop update it, so a split phase
  // can follow an unsplit one and the other way round.
  double v = 0;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const AMotionPhase* phase = profile.GetPhase(i);
    if (phase == nullptr || phase->GetKind() != 1) continue;
    cursor.ApplyStarterRule(i, *phase);
    bool split = false;
    if (limited) {
      const double T = phase->GetData().GetDouble("ID_TIME", "16");
      const double aPhase = phase->GetAcceleration().GetValue("81");
      const double A = GetJerkLimitedPeakAcceleration(T, aPhase, j);
      // The absolute value lets braking phases, whose peak is negative, be split too. A peak of
      // practically 0 has nothing to ramp and falls through to the single record.
      if (!(std::fabs(A) < 1e-8)) {
        AppendJerkLimitedRecords(records, *phase, T, aPhase, A, j, v);
        split = true;
      }
    }
    if (!split) {
      CPhaseTechnicalValues record;
      AMotionPhase::FillTechnicalValues(*phase, record, cursor.time, cursor.position, cursor.speed);
      records.push_back(record);
      // Takes the phase's own end speed, so a following split phase starts from there.
      v = phase->GetEndSpeed().GetValue("20");
    }
    // Uses v rather than the phase's end speed, because after a split v holds the end speed
    // computed under the jerk.
    cursor.Advance(*phase, CQNTechvalue("20", v));
  }
  return !records.empty();
}

// Reads the controller's profile directly, without the motor search's copy, CAM expansion or jerk
// splitting, but with the profile's start speed.
bool BuildPhaseTable(std::vector<CPhaseTechnicalValues>& records, const CBaseController* controller) {
  records.clear();
  const auto* profileController = dynamic_cast<const CMotionProfileController*>(controller);
  const CMotionProfile* profile =
      profileController != nullptr ? profileController->GetPhaseListProfile() : nullptr;
  if (profile == nullptr) return false;
  return CMotionProfile::EvaluatePhaseValues(records, profile);
}

void TraceMotionProfile(CSearchReport& report, const std::vector<CPhaseTechnicalValues>& records) {
  report.AddLine(" Motionprofile is detailed.");
  report.AddLine(" Motion Phases:");
  // Counts records, not phases: a phase split under the jerk limit takes three numbers.
  int number = 1;
  for (const CPhaseTechnicalValues& record : records) {
    report.AddLine("  Phase Nr: " + CVariant(number++).ToString());
    record.Trace(report, "   ");
  }
}

CQNTechvalue GetProfileTravelRange(const std::vector<CPhaseTechnicalValues>& records) {
  // All three start at 0, so the starting point counts as a position reached. Moves of 100 up, 150
  // down and 20 up give 100, -50 and -30, a range of 150.
  double position = 0, highest = 0, lowest = 0;
  for (const CPhaseTechnicalValues& record : records) {
    const double distance = record.distance.GetValue("3");
    position += record.info.directionUp ? distance : -distance;
    highest = std::fmax(highest, position);
    lowest = std::fmin(lowest, position);
  }
  return CQNTechvalue("3", highest - lowest);
}

CQNTechvalue GetMaxAdditionalMass(const std::vector<CPhaseTechnicalValues>& records) {
  // Starting at 0 makes an empty record list give 0.
  CQNTechvalue maximum("28", 0);
  for (const CPhaseTechnicalValues& record : records) maximum.Max(record.additionalMass);
  return maximum;
}

CQNTechvalue GetMaximalMovedMass(const std::vector<CPhaseTechnicalValues>& records,
                                 const CQNTechvalue& mass) {
  // Only the largest additional mass is added, not the sum: 12 with phases of 3 and 5 gives 17.
  return CQNTechvalue("28", mass.GetValue("28") + GetMaxAdditionalMass(records).GetValue("28"));
}

CQNTechvalue GetMaxPhaseAcceleration(const std::vector<CPhaseTechnicalValues>& records) {
  CQNTechvalue maximum("81", 0);
  for (const CPhaseTechnicalValues& record : records) {
    // Both the maximum and the effective accelerations are compared, at begin and end, so the
    // result covers whichever is larger.
    for (const CQNTechvalue* value : {&record.maxAccelerationBegin, &record.maxAccelerationEnd,
                                      &record.effAccelerationBegin, &record.effAccelerationEnd}) {
      maximum.Max(*value);
    }
  }
  return maximum;
}

CQNTechvalue GetMaxPhaseSpeed(const std::vector<CPhaseTechnicalValues>& records) {
  CQNTechvalue maximum("20", 0);
  for (const CPhaseTechnicalValues& record : records) {
    // Only the speeds at the ends of a record count; the average speed and the speeds for TMax and
    // PMax are not looked at.
    maximum.Max(record.speedBegin);
    maximum.Max(record.speedEnd);
  }
  return maximum;
}

void WritePhaseAccelerationCell(const CQNTechvalue* value, const CLunexString& key) {
  // No direction is passed, so no sign is added to the formatted acceleration.
  WritePhaseCell(value, key, "81", "ACCELERATION", nullptr);
}

void WritePhaseDistanceCell(const CQNTechvalue* value, const CLunexString& key, bool directionUp) {
  WritePhaseCell(value, key, "3", "DISTANCE", &directionUp);
}

void WritePhaseTimeCell(const CQNTechvalue* value, const CLunexString& key) {
  WritePhaseCell(value, key, "16", "TIME", nullptr);
}

void WritePhaseStartSpeedCell(const CQNTechvalue* value, const CLunexString& key, bool directionUp,
                              const CLunexString& unit) {
  // The caller chooses the display unit, but the cell name is the same for every unit, so a later
  // call with the same key replaces the text.
  WritePhaseCell(value, key, unit, "START_SPEED", &directionUp);
}

void WritePhaseEndSpeedCell(const CQNTechvalue* value, const CLunexString& key, bool directionUp,
                            const CLunexString& unit) {
  WritePhaseCell(value, key, unit, "END_SPEED", &directionUp);
}
