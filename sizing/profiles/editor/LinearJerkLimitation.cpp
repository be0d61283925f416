// LinearJerkLimitation.cpp - the jerk limit of the linear editor: its switch and value, the
// profile's minimal jerk, the page's jerk section, the jerk-limited travel and diagram series,
// and the jerk-data report.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/FormatCheck.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/solver/JerkLimitedPhase.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/editor/CIntermediateLinearController.h"
#include "profiles/editor/IRichTextDocument.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

// The writer lives in a function-local static, so it is constructed on first use and can be
// installed at any moment of start-up. It stays an empty function until SetRichTextFileWriter
// fills it.
RichTextFileWriter& RichTextWriterSlot() {
  static RichTextFileWriter writer;
  return writer;
}

// Without a shell the text is empty; callers then leave their value in the calculation unit they
// built it with.
CLunexString JerkDefaultUnit(const char* dimension) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
}

// Null for a phase of another kind as well as for a null phase. The loops below skip such a phase,
// so it adds neither time nor distance to their results.
const CLinearMotionPhase* LinearPhaseAt(const CMotionProfile& profile, int index) {
  return dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(index));
}

// The plain travel of the profile's linear phases, from a copy of them.
CQNTechvalue PlainProfileTravel(const CMotionProfile& profile) {
  // TakePhases needs a profile it may change. Working on a copy keeps the caller's profile and its
  // phases as they are.
  CMotionProfile copy(profile);
  CMotionProfile::PhaseList phases;
  // A profile without phases gives an empty list, whose travel is 0.
  (void)copy.TakePhases(true, phases);
  return CLinearMotionPhase::GetEffectiveTravel(phases);
}

// A value the phase does not hold counts as 0, so the sums and report lines need no null checks of
// their own.
double PhaseNumber(const CQNTechvalue* value, const char* unit) {
  return value != nullptr ? value->GetValue(unit) : 0;
}

// One argument of a report line, with its plain rendering for a text that is no safe pattern.
struct JerkTextArgument {
  // The kind tells which one of the three members below carries the value; the other two keep
  // their defaults.
  EFormatArgKind kind;
  int integer = 0;
  double number = 0;
  CLunexString text;

  // The constructors are implicit so that a braced list at a call site turns into arguments. The
  // static type decides the kind: {number, part.time, part.distance} becomes Int, Double, Double,
  // and the pattern's conversions have to match exactly that. Passing an int where the text
  // expects a floating-point conversion therefore ends in the plain rendering.
  JerkTextArgument(int value) : kind(EFormatArgKind::Int), integer(value) {}       // NOLINT: table rows
  JerkTextArgument(double value) : kind(EFormatArgKind::Double), number(value) {}  // NOLINT
  JerkTextArgument(const CLunexString& value) : kind(EFormatArgKind::String), text(value) {}  // NOLINT

  CLunexString Plain() const {
    if (kind == EFormatArgKind::Int) return CVariant(integer).ToString();
    if (kind == EFormatArgKind::Double) return CVariant(number).ToString();
    return text;
  }
};

// Every "%%" of a pattern without conversions becomes "%".
CLunexString UnescapePercent(const CLunexString& pattern) {
  // Copies the first sign of a pair and steps over the second: "100%% full" gives "100% full" and
  // "%%%%" gives "%%". A single "%" is copied unchanged.
  CLunexString result;
  for (size_t i = 0; i < pattern.size(); ++i) {
    result += pattern[i];
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') ++i;
  }
  return result;
}

// The pattern filled with the arguments after its check; a pattern whose conversions are not
// exactly the arguments' kinds is written plainly, the text, ": " and the values by "; ".
CLunexString FillJerkText(const CLunexString& key, const CLunexString& pattern,
                          const std::vector<JerkTextArgument>& args) {
  using Kind = EFormatArgKind;
  // Each condition below tests the size before it calls this, so the index stays inside the
  // vector.
  const auto kinds = [&args](size_t i) { return args[i].kind; };
  CLunexString out;
  bool filled = false;
  const char* format = pattern.c_str();
  // Each call site passes one of these argument shapes.
  if (args.empty() && IsSafeFormat(format, {})) {
    // This text does not go through Format, so the doubled percent signs have to be reduced here.
    out = UnescapePercent(pattern);
    filled = true;
  } else if (args.size() == 1 && kinds(0) == Kind::Double && IsSafeFormat(format, {Kind::Double})) {
    // The values of a vector cannot be spread over a variadic call at run time, so each
    // combination of kinds has its own branch with its own IsSafeFormat check. A call site with a
    // new combination needs a new branch; otherwise its line falls through to the plain rendering.
    out.Format(format, args[0].number);
    filled = true;
  } else if (args.size() == 1 && kinds(0) == Kind::Int && IsSafeFormat(format, {Kind::Int})) {
    out.Format(format, args[0].integer);
    filled = true;
  } else if (args.size() == 2 && kinds(0) == Kind::Double && kinds(1) == Kind::Double &&
             IsSafeFormat(format, {Kind::Double, Kind::Double})) {
    out.Format(format, args[0].number, args[1].number);
    filled = true;
  } else if (args.size() == 3 && kinds(0) == Kind::Int && kinds(1) == Kind::Double &&
             kinds(2) == Kind::Double && IsSafeFormat(format, {Kind::Int, Kind::Double, Kind::Double})) {
    out.Format(format, args[0].integer, args[1].number, args[2].number);
    filled = true;
  } else if (args.size() == 3 && kinds(0) == Kind::Int && kinds(1) == Kind::String &&
             kinds(2) == Kind::String && IsSafeFormat(format, {Kind::Int, Kind::String, Kind::String})) {
    out.Format(format, args[0].integer, args[1].text.c_str(), args[2].text.c_str());
    filled = true;
  }
  if (filled) return out;
  QNLogTrace::GetInstance().GetStream()
      << "WriteJerkDataText(): the text of " << key << " does not fit its values; written plainly\n";
  // The pattern is copied as it stands, conversions included, because it is not used as a format
  // here. A pattern P with the values 3 and 7 comes out as "P: 3; 7".
  out = pattern;
  for (size_t i = 0; i < args.size(); ++i) {
    out += i == 0 ? ": " : "; ";
    out += args[i].Plain();
  }
  return out;
}

// The key has two uses: it fetches the text and it names that text in the log when the arguments
// do not fit.
void AppendJerkLine(IRichTextDocument& document, const char* key,
                    const std::vector<JerkTextArgument>& args = {}) {
  document.AppendLine(FillJerkText(key, CIntermediateLinearController::GetJerkDataText(key), args));
}

}  // namespace

// Replaces whatever writer was there. With an empty function WriteJerkReport takes its branch for
// a missing writer.
void SetRichTextFileWriter(RichTextFileWriter writer) { RichTextWriterSlot() = std::move(writer); }

// Returns the slot itself and not a copy, so a reference kept by a caller shows a writer installed
// later.
const RichTextFileWriter& GetRichTextFileWriter() { return RichTextWriterSlot(); }

// ---- Switch and value ----

bool CIntermediateLinearController::IsJerkEnabled() const {
  // A switch that was never stored counts as off.
  const CVariant* held = FindValue("JERK_ENABLED");
  return held != nullptr && held->ToBool();
}

void CIntermediateLinearController::SetJerkEnabled(bool enabled) {
  StoreValue("JERK_ENABLED", CVariant(enabled));
}

// Null when there is no entry or when the entry holds something other than a CQNTechvalue, so
// callers have to test the result unless IsJerkLimitationEffective has just answered true.
const CQNTechvalue* CIntermediateLinearController::GetStoredJerk() const {
  const CVariant* held = FindValue("JERK");
  return held != nullptr ? dynamic_cast<const CQNTechvalue*>(held->GetObject()) : nullptr;
}

// Gives changeable access to the held value; SetStoredJerk writes through this pointer.
CQNTechvalue* CIntermediateLinearController::GetStoredJerkValue() {
  const CVariant* held = FindValue("JERK");
  return held != nullptr ? dynamic_cast<CQNTechvalue*>(held->GetObject()) : nullptr;
}

void CIntermediateLinearController::SetStoredJerk(double value, const CLunexString& unit) {
  CQNTechvalue* jerk = GetStoredJerkValue();
  if (jerk == nullptr) return;
  // The unit is set before the number, because the number is then written in whatever unit the
  // value has. An empty unit keeps the present one.
  if (!unit.IsEmpty()) jerk->SetUnit(unit);
  jerk->SetValue(jerk->GetUnit(), value);
}

// A true answer also guarantees that a stored jerk exists and is above 0, since the minimum is at
// least 0. ComputeEffectiveTravel and WriteJerkDataText rely on this when they dereference
// GetStoredJerk without a test.
bool CIntermediateLinearController::IsJerkLimitationEffective() const {
  const CQNTechvalue* jerk = GetStoredJerk();
  // At the minimal jerk itself the acceleration has no room to rise and fall: the peak of the
  // split is 0, so only a jerk above it limits anything.
  return IsJerkEnabled() && jerk != nullptr && GetMinimumJerk().GetValue("61") < jerk->GetValue("61");
}

CQNTechvalue CIntermediateLinearController::GetMinimumJerk() const {
  const CMotionProfile& profile = GetMotionProfile();
  // One jerk applies to the whole profile, so the most demanding phase decides: default jerks of
  // 100, 400 and 250 give 400. Without linear phases the result stays 0.
  double largest = 0;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CLinearMotionPhase* phase = LinearPhaseAt(profile, i);
    if (phase == nullptr) continue;
    PhaseKinematics record;
    phase->GetKinematics(record);
    const double jerk = GetDefaultJerk(record);
    if (jerk > largest) largest = jerk;
  }
  CQNTechvalue minimum("61", largest);
  const CLunexString unit = JerkDefaultUnit("18");
  if (!unit.IsEmpty()) minimum.SetUnit(unit);
  return minimum;
}

// ---- Travel and series ----

CQNTechvalue CIntermediateLinearController::ComputeEffectiveTravel() const {
  // The dereference depends on the test before it, which fails when no jerk is stored.
  if (IsJerkLimitationEffective()) return GetJerkLimitedTravel(*GetStoredJerk(), GetMotionProfile());
  return PlainProfileTravel(GetMotionProfile());
}

CQNTechvalue CIntermediateLinearController::GetJerkLimitedTravel(const CQNTechvalue& jerk,
                                                                 const CMotionProfile& profile) {
  const double j = jerk.GetValue("61");
  // The extremes start at 0, so the starting point belongs to the travelled range. The speed
  // starts at 0 too; the profile's own start speed is not used.
  double position = 0, lowest = 0, highest = 0, speed = 0;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CLinearMotionPhase* phase = LinearPhaseAt(profile, i);
    if (phase == nullptr) continue;
    const double t = PhaseNumber(phase->GetTime(), "16");
    const double a = PhaseNumber(phase->GetAccelerationValue(), "81");
    double sUp = 0, sHold = 0, distance = 0;
    // The distances come back cumulated, so the third one covers the whole phase.
    GetJerkLimitedDistances(sUp, sHold, distance, speed, t, a, j);
    // The distance has no sign of its own; the direction supplies it. The travel is the span
    // between the extremes and not the net displacement: 300 up and then 500 down gives positions
    // 300 and -200, so the travel is 500.
    if (distance > 0) {
      position += phase->IsDirectionUp() ? distance : -distance;
      lowest = std::min(lowest, position);
      highest = std::max(highest, position);
    }
    // The next phase starts from this phase's own end speed, not from a speed derived from the
    // jerk split. It is taken over even when the distance above was not counted.
    speed = phase->GetEndSpeed().GetValue("20");
  }
  CQNTechvalue travel("3", highest - lowest);
  const CLunexString unit = JerkDefaultUnit("2");
  if (!unit.IsEmpty()) travel.SetUnit(unit);
  return travel;
}

void CIntermediateLinearController::GetJerkLimitedDistanceCurve(const CMotionProfile& profile,
                                                                const CQNTechvalue* jerk,
                                                                CurvePoints& points) {
  points.clear();
  if (profile.GetPhaseCount() == 0) return;
  // Written as a negated comparison so that a jerk that is not a number ends here as well. A
  // profile with phases then gives the single point (0, 0), while one without phases gives no
  // points.
  if (jerk == nullptr || !(jerk->GetValue("61") > 0)) {
    points.emplace_back(0.0, 0.0);
    return;
  }
  points.emplace_back(0.0, 0.0);
  // Running state handed from phase to phase. The loop passes it by pointer to the jerk-limited
  // phases and advances it itself for the phases without acceleration.
  CQNTechvalue time("16", 0), position("3", 0), speed("20", 0);
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CLinearMotionPhase* phase = LinearPhaseAt(profile, i);
    if (phase == nullptr) continue;
    // A phase whose acceleration compares equal to 0 has no ramps to split, so it becomes one
    // straight segment. From time 2 and position 300, a phase of 1.5 that moves 150 up adds the
    // point (3.5, 450).
    if (CompareWithTolerance(5, PhaseNumber(phase->GetAccelerationValue(), "81"), 0) != 0) {
      phase->AddJerkLimitedPositionPoints(jerk, points, &time, &position, &speed);
    } else {
      const double distance = PhaseNumber(phase->GetDistance(), "3");
      time.SetValue("16", time.GetValue("16") + PhaseNumber(phase->GetTime(), "16"));
      position.SetValue("3", position.GetValue("3") + (phase->IsDirectionUp() ? distance : -distance));
      points.emplace_back(time.GetValue("16"), position.GetValue("3"));
    }
    // Set after either branch, so the next phase begins with this phase's end speed.
    speed.SetValue("20", phase->GetEndSpeed().GetValue("20"));
  }
}

void CIntermediateLinearController::GetJerkLimitedSpeedCurve(const CMotionProfile& profile,
                                                             const CQNTechvalue* jerk, CurvePoints& points) {
  points.clear();
  if (profile.GetPhaseCount() == 0) return;
  if (jerk == nullptr || !(jerk->GetValue("61") > 0)) {
    points.emplace_back(0.0, 0.0);
    return;
  }
  points.emplace_back(0.0, 0.0);
  CQNTechvalue time("16", 0), speed("20", 0);
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CLinearMotionPhase* phase = LinearPhaseAt(profile, i);
    if (phase == nullptr) continue;
    // Only accelerated phases are split; the others add one point at their end, with the speed
    // reached before them.
    if (CompareWithTolerance(5, PhaseNumber(phase->GetAccelerationValue(), "81"), 0) != 0) {
      phase->AddJerkLimitedSpeedPoints(jerk, points, &time, &speed);
    } else {
      time.SetValue("16", time.GetValue("16") + PhaseNumber(phase->GetTime(), "16"));
      const double v = speed.GetValue("20");
      // The stored speed carries no direction, so a downward phase is drawn below the axis: a
      // speed of 200 becomes -200.
      points.emplace_back(time.GetValue("16"), phase->IsDirectionUp() ? v : -v);
    }
    speed.SetValue("20", phase->GetEndSpeed().GetValue("20"));
  }
}

void CIntermediateLinearController::GetJerkLimitedAccelerationCurve(const CMotionProfile& profile,
                                                                    const CQNTechvalue* jerk,
                                                                    CurvePoints& points) {
  points.clear();
  if (profile.GetPhaseCount() == 0) return;
  if (jerk == nullptr || !(jerk->GetValue("61") > 0)) {
    points.emplace_back(0.0, 0.0);
    return;
  }
  const double j = jerk->GetValue("61");
  // Start time of the current phase. Unlike the other two curves, this one adds no common starting
  // point; each phase brings its own first point.
  double now = 0;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CLinearMotionPhase* phase = LinearPhaseAt(profile, i);
    if (phase == nullptr) continue;
    const double t = PhaseNumber(phase->GetTime(), "16");
    const double a = PhaseNumber(phase->GetAccelerationValue(), "81");
    const double peak = GetJerkLimitedPeakAcceleration(t, a, j);
    // The ramp is the time the jerk needs to reach the peak, and the absolute value keeps it
    // positive when the peak is negative. With t 1, peak 2000 and j 10000 the ramp is 0.2 and the
    // middle 0.6, which puts the points at 0, 0.2, 0.8 and 1 after the phase start.
    const double ramp = std::fabs(peak / j);
    const double middle = t - 2 * ramp;
    // A peak of 0 gives no ramp, and ramps longer than half the phase leave no middle. Both cases
    // are drawn in the other branch as a plain rectangle of height a.
    if (ramp > 0 && middle >= 0) {
      points.emplace_back(now, 0.0);
      points.emplace_back(now + ramp, peak);
      points.emplace_back(now + ramp + middle, peak);
      points.emplace_back(now + 2 * ramp + middle, 0.0);
      now += t;
    } else {
      points.emplace_back(now, a);
      now += t;
      points.emplace_back(now, a);
    }
    // Brings the curve back to the axis at the end of the phase, which closes the rectangle before
    // the next phase begins. Nothing is added while no time has passed.
    if (now > 0) points.emplace_back(now, 0.0);
  }
}

// ---- Page ----

void CIntermediateLinearController::ReadJerkFromDialog(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  // Any text other than "true", in upper or lower case, switches the limit off.
  const bool enabled = GetStoreText(JoinStoreKey(base, "JERK_ENABLED")).CompareNoCase("true") == 0;
  SetJerkEnabled(enabled);
  if (enabled) {
    // The number is read only while the switch is on, so switching the limit off keeps the stored
    // jerk for later.
    const double typed = CQNTechvalue::ReadNumberText(GetStoreText(JoinStoreKey(base, "JERK")));
    // "inf", "nan" or a number beyond the doubles is no jerk at all: 0, so the limit cannot hold.
    SetStoredJerk(std::isfinite(typed) ? std::fabs(typed) : 0, GetStoreText(JoinStoreKey(base, "JERK_UNIT")));
  }
  // Read back only for the units the user chose; their numbers are rewritten on every refresh.
  (void)ReadTechvalueFromStore(&Field(kJerk), JoinStoreKey(base, "JERK"));
  (void)ReadTechvalueFromStore(&Field(kMinimumJerk), JoinStoreKey(base, "MINIMUM_JERK"));
}

void CIntermediateLinearController::WriteJerkValues(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  const bool enabled = IsJerkEnabled();
  // The jerk limit and the other motion laws exclude each other. With the limit on, the page's law
  // fields are set to linear and locked; the test further down locks the jerk switch when a phase
  // uses another law.
  if (enabled) {
    SetStoreText(JoinStoreKey(base, "MOTION_LAWS_DISABLED"), "true");
    for (const char* key :
         {"MOTION_LAW", "MOTION_LAW_ONETHIRD_TRAPEZE", "MOTION_LAW_TRAPEZE", "MOTION_LAW_TRIANGLE"})
      SetStoreText(JoinStoreKey(base, key), kLawLinear);
  } else {
    SetStoreText(JoinStoreKey(base, "MOTION_LAWS_DISABLED"), "false");
  }
  bool otherLaw = false;
  const CMotionProfile& profile = GetMotionProfile();
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    // Looks at phases of every kind, not just the linear ones; one phase with another law is
    // enough.
    const AMotionPhase* phase = profile.GetPhase(i);
    if (phase != nullptr && phase->GetMotionLaw() != kLawLinear) otherLaw = true;
  }
  SetStoreText(JoinStoreKey(base, "JERK_DISABLED"), otherLaw ? "true" : "false");
  // A first answer, which the check at the end of this method may overwrite with "false".
  SetStoreText(JoinStoreKey(base, "JERK_ENABLED"), enabled ? "true" : "false");

  const CQNTechvalue* stored = GetStoredJerk();
  // A missing jerk counts as 0. The minimum is at least 0, so an enabled limit without a stored
  // jerk is switched off at the end of this method.
  const double storedJerk = stored != nullptr ? stored->GetValue("61") : 0;
  CQNTechvalue& jerkField = Field(kJerk);
  jerkField.SetValue("61", storedJerk);
  // A field the store refuses (a path through a leaf) is only missing from the page.
  (void)WriteTechvalueToStore(&jerkField, JoinStoreKey(base, "JERK"));
  const double minimum = GetMinimumJerk().GetValue("61");
  CQNTechvalue& minimumField = Field(kMinimumJerk);
  minimumField.SetValue("61", minimum);
  (void)WriteTechvalueToStore(&minimumField, JoinStoreKey(base, "MINIMUM_JERK"));

  // Equal values count as too small, in line with the strict comparison in
  // IsJerkLimitationEffective: a jerk of 400 against a minimum of 400 is switched off. This comes
  // after the page's switch was written, so both the held value and the page entry have to be set
  // again.
  if (enabled && minimum >= storedJerk) {
    SetJerkEnabled(false);
    SetStoreText(JoinStoreKey(base, "JERK_ENABLED"), "false");
    SetPageErrorMessage(0, GetAppText("MSG_JerkTooSmall"));
  }
}

void CIntermediateLinearController::WriteEffectiveTravel(const CLunexString& session) {
  CQNTechvalue& field = Field(kEffectiveTravel);
  field.SetValue("3", ComputeEffectiveTravel().GetValue("3"));
  (void)WriteTechvalueToStore(&field, JoinStoreKey(GetDialogBase(session), "EFFECTIVE_TRAVEL"));
}

// ---- Report ----

CLunexString CIntermediateLinearController::GetJerkDataText(const CLunexString& key) {
  const CLunexString text = GetAppText(key);
  CLunexString result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The texts hold tabs and line breaks as a backslash followed by t or n; each pair becomes one
    // character. Any other backslash is kept, also one at the very end. This runs before the
    // values are filled in, so a backslash in a phase name stays as typed.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 't' || text[i + 1] == 'n')) {
      result += text[i + 1] == 't' ? '\t' : '\n';
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

void CIntermediateLinearController::WriteJerkDataText(IRichTextDocument& document,
                                                      const CIntermediateLinearController* controller) {
  if (controller == nullptr) return;
  const CMotionProfile& profile = controller->GetMotionProfile();
  // From here on 0 means that no limit is in effect, whether it is switched off, not stored or too
  // small. The tests on jerk > 0 below depend on this.
  const double jerk =
      controller->IsJerkLimitationEffective() ? controller->GetStoredJerk()->GetValue("61") : 0;

  document.SetTabStops({20, 80, 150});
  document.SetUnderline(true);
  document.SetBold(true);
  document.IncreaseFontSize();
  AppendJerkLine(document, "JD_TITLE");
  document.SetUnderline(false);
  document.SetBold(false);
  // Undoes the increase made for the title; the two calls have to stay paired or the rest of the
  // report keeps the larger size.
  document.DecreaseFontSize();
  document.AppendEmptyLine();

  const double plainTravel = PlainProfileTravel(profile).GetValue("3");
  const double minimum = controller->GetMinimumJerk().GetValue("61");
  if (jerk > 0) {
    AppendJerkLine(document, "JD_EFFECTIVE_TRAVEL", {controller->ComputeEffectiveTravel().GetValue("3")});
    AppendJerkLine(document, "JD_EFFECTIVE_TRAVEL_JERK", {plainTravel});
    AppendJerkLine(document, "JD_CURRENT_JERK", {jerk});
    AppendJerkLine(document, "JD_MINIMAL_JERK", {minimum});
  } else {
    AppendJerkLine(document, "JD_EFFECTIVE_TRAVEL", {plainTravel});
    AppendJerkLine(document, "JD_MINIMAL_JERK", {minimum});
    AppendJerkLine(document, "JD_NO_JERK");
  }
  // Counts all phases, while the list below numbers the linear ones, so the two can differ in a
  // profile with other kinds.
  AppendJerkLine(document, "JD_MOTION_PHASES", {profile.GetPhaseCount()});
  document.AppendEmptyLine();
  if (profile.GetPhaseCount() == 0) return;

  document.SetBold(true);
  AppendJerkLine(document, "JD_PHASE_CYCLE");
  document.SetBold(false);
  document.AppendEmptyLine();
  document.SetTabStops({10, 50, 100, 140});
  // The report follows the phases from standstill, whatever start speed the profile has.
  double startSpeed = 0;
  int number = 0;
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CLinearMotionPhase* phase = LinearPhaseAt(profile, i);
    if (phase == nullptr) continue;
    // Counted apart from the index, so the numbers stay consecutive when a phase is skipped.
    ++number;
    const double t = PhaseNumber(phase->GetTime(), "16");
    const double a = PhaseNumber(phase->GetAccelerationValue(), "81");
    const double endSpeed = phase->GetEndSpeed().GetValue("20");
    AppendJerkLine(document, "JD_PHASE_NAME", {number, GetAppText(phase->GetPhaseType()), phase->GetName()});
    document.AppendEmptyLine();
    AppendJerkLine(document, "JD_TIME_ACCELERATION", {t, a});
    // The distance is printed without a sign, so the choice of text has to state the direction.
    AppendJerkLine(document,
                   phase->IsDirectionUp() ? "JD_DISTANCE_DIRECTION_UP" : "JD_DISTANCE_DIRECTION_DOWN",
                   {PhaseNumber(phase->GetDistance(), "3")});
    AppendJerkLine(document, "JD_SPEEDS", {startSpeed, endSpeed});
    AppendJerkLine(document, "JD_FORCE_MASS",
                   {PhaseNumber(phase->GetFeedForce(), "33"), PhaseNumber(phase->GetAdditionalMass(), "28")});
    document.AppendEmptyLine();
    if (jerk > 0) {
      AppendJerkLine(document, "JD_VIRTUAL_PHASES");
      document.AppendEmptyLine();
      // SplitJerkLimitedPhase gives the hold time before the two ramps, whereas the table below
      // lists ramp, hold, ramp.
      double hold = 0, ramp1 = 0, ramp2 = 0;
      double sUp = 0, sHold = 0, sEnd = 0, vUp = 0, vHold = 0, vEnd = 0;
      // The jerk is positive, so the split is made.
      (void)SplitJerkLimitedPhase(t, a, jerk, hold, ramp1, ramp2);
      GetJerkLimitedDistances(sUp, sHold, sEnd, startSpeed, t, a, jerk);
      GetJerkLimitedSpeeds(vUp, vHold, vEnd, startSpeed, t, a, jerk);
      const double peak = GetJerkLimitedPeakAcceleration(t, a, jerk);
      // The distances are cumulated from the phase start, so the later parts are differences: 10,
      // 70 and 80 become 10, 60 and 10. Speed and acceleration are those at the end of each part,
      // which is why the last acceleration is 0.
      const struct {
        const char* key;
        double time, distance, speed, acceleration;
      } parts[] = {{"JD_VIRTUAL_TIME_DISTANCE_PART1", ramp1, sUp, vUp, peak},
                   {"JD_VIRTUAL_TIME_DISTANCE_PART2", hold, sHold - sUp, vHold, peak},
                   {"JD_VIRTUAL_TIME_DISTANCE_PART3", ramp2, sEnd - sHold, vEnd, 0}};
      for (const auto& part : parts) {
        AppendJerkLine(document, part.key, {number, part.time, part.distance});
        AppendJerkLine(document, "JD_VIRTUAL_SPEED_ACCELERATION", {part.speed, part.acceleration});
      }
      document.AppendEmptyLine();
    }
    // Changed last, because the speed line and the split above still need the speed before this
    // phase.
    startSpeed = endSpeed;
  }
}

void CIntermediateLinearController::WriteJerkReport(const CIntermediateLinearController& controller,
                                                    const CLunexString& session) {
  const CLunexString key = JoinStoreKey(controller.GetDialogBase(session), "JERK_REPORT");
  const CLunexString file = MakeTempFileName("rtf");
  const RichTextFileWriter& writer = GetRichTextFileWriter();
  bool written = false;
  if (file.IsEmpty()) {
    QNLogTrace::GetInstance().GetStream() << "WriteJerkReport(): no temporary file name\n";
  } else if (!writer) {
    QNLogTrace::GetInstance().GetStream() << "WriteJerkReport(): no RTF writer installed\n";
  } else {
    // The filler holds the controller by reference, so the writer has to run it during this call
    // and must not keep it.
    written = writer(
        file, [&controller](IRichTextDocument& document) { WriteJerkDataText(document, &controller); });
  }
  // Written in every case. A failed report stores an empty text, which replaces the address of an
  // earlier one.
  SetStoreText(key, written ? MakeTempUrl(file) : CLunexString());
}
