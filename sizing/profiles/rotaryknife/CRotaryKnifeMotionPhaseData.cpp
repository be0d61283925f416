// CRotaryKnifeMotionPhaseData.cpp - the duty's values, its checks and the generated cycles.
#include "profiles/rotaryknife/CRotaryKnifeMotionPhaseData.h"

#include <array>
#include <memory>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/NumberText.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/profile/MotionClassTable.h"
#include "motion/special/CRotaryKnifeProcessData.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/rotaryknife/RotaryKnifeValues.h"

namespace {

constexpr const char* kMotionPhaseNode = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.BEWEGUNGSPHASE";

constexpr std::array<RotaryKnifeValue, 4> kMotionPhaseValues = {{
    {"ID_CUTTING_ANGLE", "22", "SCHNITTWINKEL"},
    {"ID_MIN_FORMATLENGTH", "2", "MIN_FORMATLAENGE"},
    {"ID_MAX_FORMATLENGTH", "2", "MAX_FORMATLAENGE"},
    {"ID_MAX_MATERIALSPEED", "5", "MAX_MATERIALGESCHWINDIGKEIT"},
}};

// One phase of a generated cycle before it is appended: every value must be valid.
struct KnifePhase {
  // The cycles fill this struct by position, so the order of type, distance, time, end speed and
  // acceleration must not change: distance and time have the same type and would be swapped
  // unnoticed.
  const char* type;
  CPQCalc distance;
  CPQCalc time;
  CPQCalc endSpeed;
  CPQCalc acceleration;
};

// A generated cycle: the profile's start speed, the law of its phases and the phases in order.
struct KnifeCycle {
  CPQCalc startSpeed = 0.0;
  CLunexString law;
  std::vector<KnifePhase> phases;

  // The start-stop sequences leave startSpeed at its valid default of 0. An empty list of phases
  // also counts as valid, so BuildProfile tests for that separately.
  bool IsValid() const {
    if (!startSpeed.m_valid) return false;
    for (const KnifePhase& phase : phases) {
      if (!phase.distance.m_valid || !phase.time.m_valid || !phase.endSpeed.m_valid ||
          !phase.acceleration.m_valid) {
        return false;
      }
    }
    return true;
  }
};

// The quantities of one format's cycle.
struct KnifeDuty {
  CPQCalc v = 0.0;        // material speed
  CPQCalc T = 0.0;        // cycle time
  CPQCalc cutArc = 0.0;   // S_schnitt
  CPQCalc cutTime = 0.0;  // S_schnitt / v
  // The cycle begins in the middle of the rest path, so each ramp covers half of it: a circle
  // share of 600 with a cut arc of 100 leaves a rest of 500 and an h of 250.
  CPQCalc h = 0.0;        // half the rest path
  CPQCalc t = 0.0;        // half the rest time
  // Time a ramp between standstill and v needs to cover h under the chosen law. It is compared
  // with the half rest time to pick the sequence.
  CPQCalc ramp = 0.0;     // T_ramp
  CPQCalc vReturn = 0.0;  // turning speed of a linear return
  // Factors of the motion law: CV relates a ramp's peak speed to its mean speed, CA scales its
  // acceleration.
  double CV = 0;
  double CA = 0;
};

// The first three keep the knife turning and differ in whether it runs faster than, as fast as or
// slower than the material between cuts. The last two let it stop, either for a moment or with a
// wait.
enum class EKnifeSequence { kNone, kFastReturn, kSynchronous, kSlowReturn, kStartStop, kStartStopWait };

// The sequence the duty asks for; kNone for a case no sequence covers (or invalid values).
EKnifeSequence ChooseSequence(const CPQCalc& H, const CPQCalc& ramp, const CPQCalc& P, const CPQCalc& F,
                              bool returnsForward) {
  // H is half the rest time, P the circle share of one knife and F the format length. With P 600,
  // cut arc 100, speed 100 and CV 2 the ramp is 5: F 350 gives H 1.25 and a fast return, F 600 the
  // synchronous run, F 725 gives H 3.125 and a slow return, F 1100 gives H 5 and start-stop, F
  // 1350 gives H 6.25 and a wait.
  if (returnsForward && H < ramp) {
    if (P > F) return EKnifeSequence::kFastReturn;
    if (P == F) return EKnifeSequence::kSynchronous;
    if (P < F) return EKnifeSequence::kSlowReturn;
    // Reached only when none of the three comparisons holds, as with an invalid value.
    return EKnifeSequence::kNone;
  }
  if (H == ramp) return P < F ? EKnifeSequence::kStartStop : EKnifeSequence::kNone;
  if (H > ramp) return P < F ? EKnifeSequence::kStartStopWait : EKnifeSequence::kNone;
  return EKnifeSequence::kNone;
}

// The acceleration is 0 because the knife keeps the material's speed through the cut; endSpeed
// must equal the speed at which the preceding phase ends.
KnifePhase CutPhase(const KnifeDuty& d, const CPQCalc& endSpeed) {
  return {"CONSTANT", d.cutArc, d.cutTime, endSpeed, CPQCalc(0.0)};
}

KnifePhase WaitPhase(const KnifeDuty& d) {
  // The wait takes what the two ramps and the cut leave of the cycle. With a cycle time of 13.5,
  // ramps of 5 and a cut time of 1 it lasts 2.5.
  return {"WAIT", CPQCalc(0.0), (d.T - d.ramp * 2.0) - d.cutTime, CPQCalc(0.0), CPQCalc(0.0)};
}

KnifeCycle LinearCycle(EKnifeSequence sequence, const KnifeDuty& d) {
  KnifeCycle cycle;
  cycle.law = kLawLinear;
  const CPQCalc& v = d.v;
  switch (sequence) {
    case EKnifeSequence::kFastReturn:
      // The cycle starts and ends at vReturn, so that successive cycles join without a jump in
      // speed. With h 250, t 1.25 and v 100 the turning speed is 300: the mean of 200 over 1.25
      // covers exactly 250, and the braking is (100 - 300) / 1.25 = -160.
      cycle.startSpeed = d.vReturn;
      cycle.phases = {{"BRAKE", d.h, d.t, v, (v - d.vReturn) / d.t},
                      CutPhase(d, v),
                      {"ACCELERATE", d.h, d.t, d.vReturn, (d.vReturn - v) / d.t}};
      break;
    case EKnifeSequence::kSynchronous:
      // Here P equals F, which makes vReturn equal to v: the rest path divided by the rest time is
      // v, and twice that less v is v again. The cut can therefore end at vReturn.
      cycle.startSpeed = d.vReturn;
      cycle.phases = {{"CONSTANT", d.h, d.t, d.vReturn, CPQCalc(0.0)},
                      CutPhase(d, d.vReturn),
                      {"CONSTANT", d.h, d.t, d.vReturn, CPQCalc(0.0)}};
      break;
    case EKnifeSequence::kSlowReturn:
      cycle.startSpeed = d.vReturn;
      cycle.phases = {{"ACCELERATE", d.h, d.t, v, (v - d.vReturn) / d.t},
                      CutPhase(d, v),
                      {"BRAKE", d.h, d.t, d.vReturn, (d.vReturn - v) / d.t}};
      break;
    case EKnifeSequence::kStartStop:
      // The start speed stays 0, and both ramps use the half rest time, which in this sequence
      // equals the ramp time.
      cycle.phases = {{"ACCELERATE", d.h, d.t, v, v / d.t},
                      CutPhase(d, v),
                      {"BRAKE", d.h, d.t, CPQCalc(0.0), (v * -1.0) / d.t}};
      break;
    case EKnifeSequence::kStartStopWait:
      // The ramps last d.ramp and not d.t, which is longer here; the time saved becomes the wait
      // at the end of the cycle.
      cycle.phases = {{"ACCELERATE", d.h, d.ramp, v, v / d.ramp},
                      CutPhase(d, v),
                      {"BRAKE", d.h, d.ramp, CPQCalc(0.0), (v * -1.0) / d.ramp},
                      WaitPhase(d)};
      break;
    case EKnifeSequence::kNone:
      break;
  }
  return cycle;
}

// ((h − s·time) / (time²·2)) × factor: the acceleration of a shaped ramp over h in time from s.
CPQCalc ShapedAcceleration(const KnifeDuty& d, const CPQCalc& startSpeed, const CPQCalc& time,
                           double factor) {
  // The start speed is first taken out of the path, so only the part of h that the speed change
  // itself covers counts. A valid result needs a time other than 0.
  return ((d.h - startSpeed * time) / (Pow(time, 2.0) * 2.0)) * factor;
}

KnifeCycle LawCycle(EKnifeSequence sequence, const KnifeDuty& d, const CLunexString& law) {
  KnifeCycle cycle;
  cycle.law = law;
  const CPQCalc& v = d.v;
  const CPQCalc& h = d.h;
  const CPQCalc& t = d.t;
  const double CV = d.CV;
  const double CA = d.CA;
  switch (sequence) {
    case EKnifeSequence::kFastReturn:
      // This is v + CV · (h / t - v) in another form, the same value as the last phase's end
      // speed, so the cycle closes. With CV 2, h 250, t 1.25 and v 100 it gives 300, as the linear
      // cycle does.
      cycle.startSpeed = (CV * h - (CV - 1) * (v * t)) / t;
      cycle.phases = {
          {"BRAKE", h, t, v, ((h - v * t) / (Pow(t, 2.0) * 2.0)) * (-CA)},
          CutPhase(d, v),
          {"ACCELERATE", h, t, v + ((h - v * t) / t) * CV, ((h - v * t) / (Pow(t, 2.0) * 2.0)) * CA}};
      break;
    case EKnifeSequence::kSynchronous:
      cycle.startSpeed = v;
      cycle.phases = {
          {"CONSTANT", h, t, v, CPQCalc(0.0)}, CutPhase(d, v), {"CONSTANT", h, t, v, CPQCalc(0.0)}};
      break;
    case EKnifeSequence::kSlowReturn: {
      // The start speed is found by solving v = s + CV · (h / t - s) for s. With CV 2, h 250, t
      // 3.125 and v 100 it is 60. A CV of 1 would divide by 0.
      const CPQCalc vIn = (v * t - h * CV) / ((1 - CV) * t);
      // The same fraction with numerator and denominator negated, so it equals vIn and the cycle
      // ends at the speed it started with. The brake phase below is computed from this end speed,
      // as the first ramp run backwards, and only the sign of CA changes.
      const CPQCalc vOut = (h * CV - v * t) / ((CV - 1) * t);
      cycle.startSpeed = vIn;
      cycle.phases = {{"ACCELERATE", h, t, v, ShapedAcceleration(d, vIn, t, CA)},
                      CutPhase(d, v),
                      {"BRAKE", h, t, vOut, ShapedAcceleration(d, vOut, t, -CA)}};
      break;
    }
    case EKnifeSequence::kStartStop:
      cycle.phases = {{"ACCELERATE", h, t, v, ShapedAcceleration(d, CPQCalc(0.0), t, CA)},
                      CutPhase(d, v),
                      {"BRAKE", h, t, CPQCalc(0.0), ShapedAcceleration(d, CPQCalc(0.0), t, -CA)}};
      break;
    case EKnifeSequence::kStartStopWait:
      // As in the linear cycle the ramps take d.ramp, and the same time must go into the
      // acceleration.
      cycle.phases = {{"ACCELERATE", h, d.ramp, v, ShapedAcceleration(d, CPQCalc(0.0), d.ramp, CA)},
                      CutPhase(d, v),
                      {"BRAKE", h, d.ramp, CPQCalc(0.0), ShapedAcceleration(d, CPQCalc(0.0), d.ramp, -CA)},
                      WaitPhase(d)};
      break;
    case EKnifeSequence::kNone:
      break;
  }
  return cycle;
}

// Serves every law, not just the linear one: the law is set on the phase, while jerk is passed as
// 0. The values are read without a validity test, so the cycle must have passed IsValid before.
// The profile takes over ownership of the phase.
void AddLinearPhase(CMotionProfile& profile, const KnifePhase& spec, const CLunexString& law) {
  std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
  const CQNTechvalue time("16", spec.time.m_value);
  const CQNTechvalue distance("3", spec.distance.m_value);
  const CQNTechvalue jerk("61", 0);
  const CQNTechvalue acceleration("81", spec.acceleration.m_value);
  const CQNTechvalue endSpeed("20", spec.endSpeed.m_value);
  phase->SetMotionLaw(law);
  phase->SetPhaseType(spec.type);
  phase->SetTime(&time);
  phase->SetDistance(&distance);
  phase->SetJerk(&jerk);
  phase->SetAcceleration(&acceleration);
  phase->SetEndSpeed(&endSpeed);
  phase->SetAccelerationChecked(false);
  phase->SetSpeedChecked(true);
  phase->SetDistanceChecked(true);
  phase->SetTimeChecked(true);
  // Appended at the end; the position is not needed.
  (void)profile.InsertPhase(std::move(phase), -1);
}

}  // namespace

CRotaryKnifeMotionPhaseData::CRotaryKnifeMotionPhaseData() {
  SetRotaryKnifeValuesToZero(m_data, kMotionPhaseValues);
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(""));
}

CRotaryKnifeMotionPhaseData::CRotaryKnifeMotionPhaseData(const CRotaryKnifeMotionPhaseData& other)
    : ABaseRotaryKnifeData(other) {
  // The entries, the law included, are set up before Assign brings in the other object's values;
  // setting them afterwards would wipe what was copied.
  SetRotaryKnifeValuesToZero(m_data, kMotionPhaseValues);
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(""));
  m_data.Assign(other.m_data);
  m_magnifiedProfileIsMinimal = other.m_magnifiedProfileIsMinimal;
}

bool CRotaryKnifeMotionPhaseData::Load(const CLunexString& node) {
  const bool loaded = ABaseRotaryKnifeData::Load(node);
  // The constructor leaves the law empty, so a store without one ends up here with the linear law.
  // The test must follow the base's load, or it would not see the stored law.
  if (GetMotionLaw().IsEmpty()) m_data.AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
  return loaded;
}

void CRotaryKnifeMotionPhaseData::SetMechanics(const CLunexString& root, const CQNTechvalue& cutterDiameter,
                                               const CQNTechvalue& cylinderDiameter, int knives) {
  // The old mechanics have to be read before SetMechanicsValues replaces them, otherwise no change
  // could be found.
  const double oldCylinder = m_data.GetDouble("ID_MECHANICS_OUTER_DIAMETER_CYLINDER", "4");
  const double oldCutter = m_data.GetDouble("ID_MECHANICS_CROSS_CUTTER_DIAMETER", "4");
  const int oldKnives = KnifeCount(*this);
  SetMechanicsValues(root, &cutterDiameter, &cylinderDiameter, knives);
  // An old value of 0 means that none was set yet, and the first mechanics to arrive do not count
  // as a change, so profiles already loaded are kept. Going from one knife to two does count, and
  // both profiles are generated again and shown on the page.
  const bool changed = (oldCylinder > 0 && CompareWithTolerance(kKnifeMechanicsCompareDigits, oldCylinder,
                                                                cylinderDiameter.GetValue("4")) != 0) ||
                       (oldCutter > 0 && CompareWithTolerance(kKnifeMechanicsCompareDigits, oldCutter,
                                                              cutterDiameter.GetValue("4")) != 0) ||
                       (oldKnives > 0 && oldKnives != knives);
  if (!changed) return;
  RegenerateProfiles(root);
  WriteToDialog(root);
}

void CRotaryKnifeMotionPhaseData::ReadFromDialog(const CLunexString& root) {
  ReadDisplayOptions(root);
  ReadRotaryKnifeValues(m_data, root, kMotionPhaseNode, kMotionPhaseValues);
  (void)m_data.ReadStringFromStore(root, CLunexString(kMotionPhaseNode) + ".MOTION_LAW", "ID_MOTION_LAW");
}

void CRotaryKnifeMotionPhaseData::WriteToDialog(const CLunexString& root) {
  WriteDisplayOptions(root);
  WriteKnifePhaseTypes(root, kMotionPhaseNode, m_minProfile, true);
  WriteKnifePhaseTypes(root, kMotionPhaseNode, m_maxProfile, false);
  WriteRotaryKnifeValues(m_data, root, kMotionPhaseNode, kMotionPhaseValues);
  m_data.WriteStringToStore(root, CLunexString(kMotionPhaseNode) + ".MOTION_LAW", "ID_MOTION_LAW");
}

void CRotaryKnifeMotionPhaseData::SetDefaults() {
  ResetDisplayOptions();
  SetRotaryKnifeValuesToZero(m_data, kMotionPhaseValues);
  m_data.AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
}

void CRotaryKnifeMotionPhaseData::OnDialogCommand(const CLunexString& root, const CLunexString& controlId) {
  if (controlId == "IDC_BEWEGUNGSPHASE_AKTUALISIEREN_BUTTON") {
    RegenerateProfiles(root);
  } else if (controlId == "IDC_BEWEGUNGSPHASE_MIN_LUPE_IMAGE") {
    SetMagnifiedProfileIsMinimal(true);
  } else if (controlId == "IDC_BEWEGUNGSPHASE_MAX_LUPE_IMAGE") {
    SetMagnifiedProfileIsMinimal(false);
  }
}

// Each side gets its own message and profile. The sides still share the checks: Validate tests
// both format lengths, so a minimal format of 0 empties both sides and shows its message in both
// areas.
void CRotaryKnifeMotionPhaseData::RegenerateProfiles(const CLunexString& root) {
  for (const bool minimal : {true, false}) {
    CLunexString message;
    CMotionProfile profile;
    if (BuildProfile(&profile, message, minimal)) {
      SetMotionProfile(profile, minimal);
      continue;
    }
    // The side stays empty; the other side is built on its own.
    SetMotionProfile(CMotionProfile(), minimal);
    // A duty that no sequence covers fails without a text, and then the side is emptied silently.
    if (!message.IsEmpty()) SetErrorMessage(root, message, minimal);
  }
}

void CRotaryKnifeMotionPhaseData::GetValueRows(std::vector<CLunexStringList>& rows) {
  CLunexStringList formats;
  formats.Add(Translate("IDC_MIN_FORMATLAENGE_LABEL"));
  formats.Add(KnifeReportValue(m_data, "ID_MIN_FORMATLENGTH"));
  formats.Add(Translate("IDC_MAX_FORMATLAENGE_LABEL"));
  formats.Add(KnifeReportValue(m_data, "ID_MAX_FORMATLENGTH"));
  rows.push_back(formats);
  CLunexStringList speed;
  speed.Add(Translate("IDC_MAX_MATERIALGESCHWINDIGKEIT_LABEL"));
  speed.Add(KnifeReportValue(m_data, "ID_MAX_MATERIALSPEED"));
  speed.Add(Translate("IDC_SCHNITTWINKEL_LABEL"));
  speed.Add(KnifeReportValue(m_data, "ID_CUTTING_ANGLE"));
  rows.push_back(speed);
}

CLunexString CRotaryKnifeMotionPhaseData::GetDialogNode() { return kMotionPhaseNode; }

void CRotaryKnifeMotionPhaseData::FillProcessData(CRotaryKnifeProcessData& processData) const {
  processData.SetCuttingAngle(m_data.GetTechvalue("ID_CUTTING_ANGLE"));
  processData.SetMinFormatLength(m_data.GetTechvalue("ID_MIN_FORMATLENGTH"), true);
  processData.SetMaxFormatLength(m_data.GetTechvalue("ID_MAX_FORMATLENGTH"), true);
  processData.SetMaterialSpeed(m_data.GetTechvalue("ID_MAX_MATERIALSPEED"), true);
}

CLunexString CRotaryKnifeMotionPhaseData::GetMotionLaw() const { return m_data.GetText("ID_MOTION_LAW"); }

void CRotaryKnifeMotionPhaseData::WriteMotionLawList(const CLunexString& root, const CLunexStringList& laws) {
  FillItemList(JoinStoreKey(root, kMotionPhaseNode), laws, "MOTION_LAW", kLawLinear);
}

// The first failed test decides the message. The tests also secure the arithmetic in BuildProfile:
// a positive speed allows the divisions by v, a cut arc below the format leaves a rest time above
// 0, and a total cut below the circle leaves a rest path above 0. Six knives with a cut arc of 100
// on a circle of 600 fail, as nothing is left to turn through.
bool CRotaryKnifeMotionPhaseData::Validate(CLunexString& errorText, const CPQCalc& circle,
                                           const CPQCalc& cutArc) const {
  const double angle = m_data.GetDouble("ID_CUTTING_ANGLE", "71");
  const CPQCalc minFormat(m_data.GetDouble("ID_MIN_FORMATLENGTH", "3"));
  const CPQCalc maxFormat(m_data.GetDouble("ID_MAX_FORMATLENGTH", "3"));
  const CPQCalc totalCut = cutArc * static_cast<double>(KnifeCount(*this));
  const char* failed = nullptr;
  if (angle <= 0) {
    failed = "ERROR_ROTARY_KNIFE_POSITIV_CUTTING_ANGLE";
  } else if (angle >= 360) {
    failed = "ERROR_ROTARY_KNIFE_CUTTING_ANGLE_TOO_BIG";
  } else if (m_data.GetDouble("ID_MAX_MATERIALSPEED", "20") <= 0) {
    failed = "ERROR_ROTARY_KNIFE_POSITIVE_MATERIAL_SPEED";
  } else if (minFormat.m_value <= 0) {
    failed = "ERROR_ROTARY_KNIFE_POSITIVE_MIN_FORMATLENGTH";
  } else if (maxFormat.m_value <= 0) {
    failed = "ERROR_ROTARY_KNIFE_POSITIVE_MAX_FORMATLENGTH";
  } else if (cutArc >= minFormat) {
    failed = "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMIN";
  } else if (cutArc >= maxFormat) {
    failed = "ERROR_ROTARY_KNIFE_SSCHNITT_BIGGER_FMAX";
  } else if (totalCut >= circle) {
    failed = "ERROR_ROTARY_KNIFE_SGESAMT_BIGGER_SMESSER";
  }
  if (failed == nullptr) return true;
  errorText = Translate(failed);
  return false;
}

// Derives the duty's times and paths, picks a sequence and turns it into phases. The profile is
// touched only after the whole cycle has been computed and found valid, so a failure leaves it as
// it was. Phases are appended, so callers should pass an empty profile.
bool CRotaryKnifeMotionPhaseData::BuildProfile(CMotionProfile* profile, CLunexString& errorText,
                                               bool minimal) const {
  errorText = "";
  if (profile == nullptr) return false;
  const CPQCalc circle = KnifeCircle(*this);
  const double angle = m_data.GetDouble("ID_CUTTING_ANGLE", "71");
  KnifeDuty d;
  d.cutArc = KnifeCutArc(circle, angle);
  if (!Validate(errorText, circle, d.cutArc)) return false;

  const int knives = KnifeCount(*this);
  const CPQCalc F(m_data.GetDouble(minimal ? "ID_MIN_FORMATLENGTH" : "ID_MAX_FORMATLENGTH", "3"));
  d.v = CPQCalc(m_data.GetDouble("ID_MAX_MATERIALSPEED", "20"));
  d.T = F / d.v;
  // Path and time between two cuts. The path depends on the circle and the knife count, the time
  // on the format and the speed; their mismatch is what the ramps have to make up.
  const CPQCalc rest = circle / static_cast<double>(knives) - d.cutArc;
  const CPQCalc restTime = d.T - d.cutArc / d.v;
  const CLunexString law = GetMotionLaw();
  const MotionLawFactors factors = GetMotionLawFactors(GetMotionLawFactorCache(), law);
  d.CV = factors.CV;
  d.CA = factors.CA;
  // Equal to h · CV / v: a ramp from standstill with this duration covers h and reaches just v.
  // For a rest of 500, CV 2 and v 100 it is 5.
  d.ramp = ((rest * d.CV) / 2.0) / d.v;
  const CPQCalc P = knives > 0 ? circle / static_cast<double>(knives) : circle;
  const CPQCalc H = restTime * 0.5;
  d.h = rest / 2.0;
  d.t = restTime / 2.0;
  d.cutTime = d.cutArc / d.v;

  KnifeCycle cycle;
  if (law == kLawLinear) {
    // A linear ramp's mean speed h / t lies midway between vReturn and v, hence vReturn = 2h / t -
    // v. A rest of 500 in 2.5 at v 100 gives 400 - 100 = 300. In a rest time of 12.5 it would be
    // -20, a knife turning back, which rules out the returns and leads to start-stop with a wait.
    d.vReturn = ((rest * 2.0) / 2.0) / (restTime / 2.0) - d.v;
    const bool negative = d.vReturn < 0.0;
    const bool forward = d.vReturn >= 0.0;
    // A turning speed that is no number covers no case.
    if (!negative && !forward) return false;
    cycle = LinearCycle(ChooseSequence(H, d.ramp, P, F, forward), d);
  } else {
    // No turning speed is computed beforehand, so true is passed: a half rest time below the ramp
    // time already keeps vIn above 0 for a CV greater than 1.
    cycle = LawCycle(ChooseSequence(H, d.ramp, P, F, true), d, law);
  }
  // A case no sequence covers, or a sequence whose values cannot all be computed (a law
  // without factors divides by a ramp time of 0), builds nothing.
  if (cycle.phases.empty() || !cycle.IsValid()) return false;
  profile->SetStartSpeed(CQNTechvalue("20", cycle.startSpeed.m_value));
  for (const KnifePhase& phase : cycle.phases) AddLinearPhase(*profile, phase, cycle.law);
  return true;
}

// The values are swapped in m_data because BuildProfile reads them there, and put back on success
// and failure alike. The speed entry is common to both formats, so it too must be restored before
// the other side is built. The stored page profiles are not touched.
bool CRotaryKnifeMotionPhaseData::BuildProfileFor(CMotionProfile& profile, bool minimal, double formatLength,
                                                  double materialSpeed) {
  const char* format = minimal ? "ID_MIN_FORMATLENGTH" : "ID_MAX_FORMATLENGTH";
  const CQNTechvalue savedFormat(*m_data.GetTechvalue(format));
  const CQNTechvalue savedSpeed(*m_data.GetTechvalue("ID_MAX_MATERIALSPEED"));
  const CQNTechvalue newFormat("3", formatLength);
  const CQNTechvalue newSpeed("20", materialSpeed);
  m_data.SetTechvalue(format, &newFormat);
  m_data.SetTechvalue("ID_MAX_MATERIALSPEED", &newSpeed);
  CLunexString ignored;
  // Validate also tests the other side's stored format length, so a trial can fail although its
  // own format is valid; the text telling why is dropped.
  const bool built = BuildProfile(&profile, ignored, minimal);
  m_data.SetTechvalue(format, &savedFormat);
  m_data.SetTechvalue("ID_MAX_MATERIALSPEED", &savedSpeed);
  return built;
}
