// CIntermediateLinearController.cpp - the linear phase-list editor: its fields, the phase built
// from the single-phase tab, the phase chain, the phase table and the diagram.
#include "profiles/editor/CIntermediateLinearController.h"

#include <cmath>
#include <memory>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/PhaseKinematics.h"
#include "profiles/assistants/RangeMessage.h"
#include "profiles/internal/SinglePhaseEntry.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "results/legends/DiagramLegends.h"

// Turns the entries of the page into linear motion phases and keeps the chain, the phase table and
// the diagram consistent with them. Page values travel through the store below GetDialogBase,
// where kLinearFieldKeys pairs each entry of m_fields with its key. CreatePhaseFromDialog solves
// and checks one phase from the single-phase tab; RecalculateFrom then carries end speeds into the
// phases that follow, and FillPhaseTable and the curve getters present the result. The jerk limit
// is held in the named values, not in m_fields, and its state decides which calculation the
// diagram uses.
const CRuntimeClass CIntermediateLinearController::kRuntimeClass = {"CIntermediateLinearController", 1,
                                                                    nullptr};

namespace {

// Each page field with its key below P and the dimension of its default unit.
struct LinearFieldKey {
  const char* key;
  // A dimension number for GetDefaultUnit, not a unit number: speed is "5" here, while the phases
  // exchange speeds in unit "20". Mixing up the two number sets still compiles.
  const char* dimension;
};
// The rows are read by EField index, so their order must follow the enum: kSpeed is 5 and must
// find "SPEED" in the sixth row. The array size is fixed by kFieldCount, so a forgotten last row
// would compile and leave null pointers for key and dimension.
constexpr std::array<LinearFieldKey, CIntermediateLinearController::kFieldCount> kLinearFieldKeys = {{
    {"DISTANCE", "2"},
    {"DISTANCE_TRAPEZE", "2"},
    {"DISTANCE_ONETHIRD_TRAPEZE", "2"},
    {"DISTANCE_TRIANGLE", "2"},
    {"DISTANCE_CAM_IMPORT", "2"},
    {"SPEED", "5"},
    {"SPEED_TRIANGLE", "5"},
    {"SPEED_TRAPEZE", "5"},
    {"ACCELERATION", "25"},
    {"ACCELERATION_TRIANGLE", "25"},
    {"ACCELERATION_TRAPEZE", "25"},
    {"FEED_FORCE", "8"},
    {"FEED_FORCE_TRAPEZE", "8"},
    {"FEED_FORCE_ONETHIRD_TRAPEZE", "8"},
    {"FEED_FORCE_TRIANGLE", "8"},
    {"FEED_FORCE_CAM_IMPORT", "8"},
    {"ADDITIONAL_MASS", "7"},
    {"ADDITIONAL_MASS_TRAPEZE", "7"},
    {"ADDITIONAL_MASS_ONETHIRD_TRAPEZE", "7"},
    {"ADDITIONAL_MASS_TRIANGLE", "7"},
    {"ADDITIONAL_MASS_CAM_IMPORT", "7"},
    {"MINIMUM_JERK", "18"},
    {"JERK", "18"},
    {"EFFECTIVE_TRAVEL", "2"},
}};
// The fields the user types: the first 21.
constexpr int kTypedFieldCount = CIntermediateLinearController::kMinimumJerk;

struct CheckBoxDefault {
  const char* key;
  const char* value;
};
// The trapeze tab starts with three of its four quantities ticked, the triangle and the
// single-phase tab with two, time and distance; the quantities left unticked are the ones to be
// calculated.
constexpr std::array<CheckBoxDefault, 12> kCheckBoxDefaults = {{
    {"TIME_TRAPEZE_CHECKED", "true"},
    {"DISTANCE_TRAPEZE_CHECKED", "true"},
    {"SPEED_TRAPEZE_CHECKED", "true"},
    {"ACCELERATION_TRAPEZE_CHECKED", "false"},
    {"TIME_TRIANGLE_CHECKED", "true"},
    {"DISTANCE_TRIANGLE_CHECKED", "true"},
    {"SPEED_TRIANGLE_CHECKED", "false"},
    {"ACCELERATION_TRIANGLE_CHECKED", "false"},
    {"TIME_CHECKED", "true"},
    {"PHASE_DISTANCE_CHECKED", "true"},
    {"ENDSPEED_CHECKED", "false"},
    {"PHASE_ACCELERATION_CHECKED", "false"},
}};

// Without an application shell the unit is empty, so a controller can still be constructed, but
// its fields then start without a unit.
CLunexString LinearDefaultUnit(const char* dimension) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
}

// The message with one value: the translation as a pattern of one text, or plainly.
CLunexString FormatOneValueMessage(const char* messageId, const CQNTechvalue& value) {
  return FormatRangeMessage(messageId, {value});
}

}  // namespace

CIntermediateLinearController::CIntermediateLinearController() {
  // Each field is made with its unit, so that it knows the unit's dimension and offers its units.
  for (int i = 0; i < kFieldCount; ++i)
    m_fields[i] = CQNTechvalue(LinearDefaultUnit(kLinearFieldKeys[i].dimension), 0);
  CreateJerkDefaults();
}

// Establishes invariant 1 for the constructor and for Load. Each value is tested on its own, so a
// project holding only one of them keeps it and gains the other.
void CIntermediateLinearController::CreateJerkDefaults() {
  if (!HasValue("JERK_ENABLED")) StoreValue("JERK_ENABLED", CVariant(false));
  if (GetStoredJerk() == nullptr) {
    // The name is cleared before the new value is added, so that nothing else remains under JERK.
    m_values.Erase("JERK");
    // A technical value is never the controller's container or above it.
    (void)m_values.AddChild("JERK", new CQNTechvalue(LinearDefaultUnit("18"), 0));
  }
}

// The defaults are filled in after the base load, because only then is it known what the project
// brought along. This also happens when the load fails, so the jerk values are held in either
// case; the answer is still the base's.
bool CIntermediateLinearController::Load(const CLunexString& node) {
  const bool loaded = CStandardMotionProfileController::Load(node);
  CreateJerkDefaults();
  return loaded;
}

// Only the page fields are copied here. The jerk switch and the jerk are named values and come
// over with the base part, which is why CreateJerkDefaults is not called again.
CIntermediateLinearController::CIntermediateLinearController(const CIntermediateLinearController& other)
    : CStandardMotionProfileController(other), m_fields(other.m_fields) {}

// ---- Page ----

void CIntermediateLinearController::InitPage(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  // The ticks are written before the base page is set up and on every initialisation, so choices
  // left in the store from an earlier visit do not survive.
  for (const CheckBoxDefault& entry : kCheckBoxDefaults)
    SetStoreText(JoinStoreKey(base, entry.key), entry.value);
  CStandardMotionProfileController::InitPage(session);
}

void CIntermediateLinearController::ReadDialog(const CLunexString& session) {
  ReadJerkFromDialog(session);
  ReadFieldValues(session);
}

void CIntermediateLinearController::RefreshPage(const CLunexString& session, const CLunexString& event,
                                                int index) {
  // Goes before the base refresh because writing the jerk section can switch the limit off when
  // the jerk is not above the profile's minimal jerk; the base then works with the settled switch.
  WriteJerkValues(session);
  CStandardMotionProfileController::RefreshPage(session, event, index);
}

void CIntermediateLinearController::ResetPage(const CLunexString& session) {
  CStandardMotionProfileController::ResetPage(session);
  // Stops before kMinimumJerk: that field, the jerk and the effective travel are not typed into
  // this block and are written by their own methods.
  for (int i = 0; i < kTypedFieldCount; ++i)
    m_fields[i] = CQNTechvalue(LinearDefaultUnit(kLinearFieldKeys[i].dimension), 0);
  WriteFieldValues(session);
  // Switch and jerk are changed in the named values first, since WriteJerkValues afterwards puts
  // on the page what is stored there.
  SetJerkEnabled(false);
  SetStoredJerk(0, "61");
  WriteJerkValues(session);
}

void CIntermediateLinearController::WriteFieldValues(const CLunexString& session) {
  CStandardMotionProfileController::WriteFieldValues(session);
  const CLunexString base = GetDialogBase(session);
  // A field the store refuses (a path through a leaf) is only missing from the page.
  for (int i = 0; i < kTypedFieldCount; ++i)
    (void)WriteTechvalueToStore(&m_fields[i], JoinStoreKey(base, kLinearFieldKeys[i].key));
  WriteEffectiveTravel(session);
}

// The effective travel lies outside the typed range, so it is read separately after the loop; the
// minimal jerk and the jerk are left out here because ReadJerkFromDialog handles the jerk section.
void CIntermediateLinearController::ReadFieldValues(const CLunexString& session) {
  CStandardMotionProfileController::ReadFieldValues(session);
  const CLunexString base = GetDialogBase(session);
  // A field the page did not post keeps its value.
  for (int i = 0; i < kTypedFieldCount; ++i)
    (void)ReadTechvalueFromStore(&m_fields[i], JoinStoreKey(base, kLinearFieldKeys[i].key));
  (void)ReadTechvalueFromStore(&m_fields[kEffectiveTravel], JoinStoreKey(base, "EFFECTIVE_TRAVEL"));
}

// ---- The phase of the single-phase tab ----

bool CIntermediateLinearController::CheckPhaseResult(double startSpeed, double endSpeed, double time,
                                                     double distance, bool timeGiven, bool distanceGiven,
                                                     bool accelerationGiven) {
  // The checks run in a fixed order and the first failure ends them, so the page shows one message
  // at a time. A value of exactly 0 passes each check.
  if (endSpeed < 0) {
    CLunexString message;
    // From end = start + a·time, the end speed stays at 0 or above while the deceleration is at
    // most start/time: start 2 and time 4 give 0.5, as 2 - 0.5·4 = 0.
    if (timeGiven && accelerationGiven) {
      message =
          FormatOneValueMessage("MSG_NegativeEndSpeedAcceleration", CQNTechvalue("81", startSpeed / time));
    } else if (distanceGiven && accelerationGiven) {
      message = GetAppText("MSG_NegativeEndSpeed");
    } else if (timeGiven && distanceGiven) {
      // At constant acceleration the distance is (start + end)/2·time, so stopping exactly at 0
      // covers start·time/2. Start 2 and time 4 give 4; a distance of 3 would need the end speed
      // 2·3/4 - 2 = -0.5.
      message =
          FormatOneValueMessage("MSG_NegativeEndSpeedDistance", CQNTechvalue("3", startSpeed * time / 2));
    }
    SetPageErrorMessage(0, message);
    return false;
  }
  if (time < 0) {
    SetPageErrorMessage(0, GetAppText("MSG_NegativeTime"));
    return false;
  }
  if (distance < 0) {
    SetPageErrorMessage(0, GetAppText("MSG_NegativeDistance"));
    return false;
  }
  return true;
}

namespace {

// Filled by position, and nearly all members are plain texts, so two swapped entries would compile
// and read the wrong field or show the wrong message. The order must follow SinglePhaseTabKeys.
constexpr SinglePhaseTabKeys kLinearTabKeys = {1,
                                               "PHASE_DISTANCE_CHECKED",
                                               "PHASE_ACCELERATION_CHECKED",
                                               "FEED_FORCE",
                                               "ADDITIONAL_MASS",
                                               "DISTANCE",
                                               "ACCELERATION",
                                               "MSG_NO_FORCE_ON_OTHER",
                                               "MSG_FEED_FORCE_NEGATIVE",
                                               "MSG_NO_DISTANCE",
                                               "MSG_NO_END_SPEED",
                                               "MSG_NO_ACCELERATION"};

// The tab's choice below base; false, with the message on page 0, when the checked values do
// not fit the type.
bool ReadLinearPhaseChoice(const CLunexString& base, SinglePhaseEntry& entry) {
  // The answer is a message key, not a translated text; an empty key means that the choice was
  // accepted and entry can be used.
  const CLunexString countFault = ReadSinglePhaseChoice(base, kLinearTabKeys, entry);
  if (!countFault.IsEmpty()) {
    SetPageErrorMessage(0, GetAppText(countFault));
    return false;
  }
  return true;
}

}  // namespace

// Returns a new phase that the caller must take over, or null once a message has been set on page
// 0. The profile itself is not changed here. The steps build on one another through entry: choice,
// typed values, start speed, solution, check, type, and finally the phase.
AMotionPhase* CIntermediateLinearController::CreatePhaseFromDialog(const CLunexString& session,
                                                                   const CQNTechvalue& startSpeed, int index,
                                                                   bool editing) {
  const CLunexString base = GetDialogBase(session);
  SinglePhaseEntry entry;
  if (!ReadLinearPhaseChoice(base, entry)) return nullptr;
  const CLunexString rejection = ReadSinglePhaseValues(base, kLinearTabKeys, entry);
  if (!rejection.IsEmpty()) {
    SetPageErrorMessage(0, GetAppText(rejection));
    return nullptr;
  }
  // Only a starter asks whether it opens the profile.
  const bool opensProfile = editing ? index <= 0 : GetMotionProfile().GetPhaseCount() == 0;
  // From here on the calculation uses bare numbers, so the start speed is taken in "20", the speed
  // unit of the phases. When editing, index 0 or below counts as the opening phase; a new phase
  // opens the profile only if there are no phases yet.
  const double vStart = SettlePhaseStart(entry, startSpeed.GetValue("20"), editing, index, opensProfile);
  SolvePhaseEntry(entry, vStart, true);
  // Must follow the solving, because it judges the calculated values; the three flags only tell it
  // which quantities the user gave, and so which message fits.
  if (!CheckPhaseResult(vStart, entry.endSpeed, entry.time, entry.distance, entry.timeGiven,
                        entry.distanceGiven, entry.accelerationGiven))
    return nullptr;
  CorrectPhaseEntryType(entry, vStart);
  // Held by a smart pointer until it is completely filled, so an exception on the way does not
  // leak it; release then hands it to the caller.
  auto phase = std::make_unique<CLinearMotionPhase>();
  FillPhaseFromEntry(*phase, entry);
  return phase.release();
}

// ---- The phase chain ----

void CIntermediateLinearController::RecalculateFrom(CMotionProfile& profile, int index) {
  // An index equal to the phase count is a normal case, for example after the last phase was
  // deleted; nothing follows it, so nothing needs recalculating.
  if (index < 0 || index >= profile.GetPhaseCount()) return;
  CQNTechvalue speed = GetStartSpeedAt(index);
  for (int i = index; i < profile.GetPhaseCount(); ++i) {
    auto* phase = dynamic_cast<CLinearMotionPhase*>(profile.GetPhase(i));
    // A phase of another kind is passed over without touching the running speed, so the next
    // linear phase starts with the end speed of the last linear one.
    if (phase == nullptr) continue;
    // A phase that cannot be completed keeps its values; the chain goes on from its end speed.
    (void)phase->Calculate(&speed);
    // Links the chain: if phase 1 now ends at 2 instead of 3, phase 2 is calculated from 2, and
    // its own new end speed goes on to phase 3.
    speed = phase->GetEndSpeed();
  }
  PropagateDirections(index, profile);
}

// Sets to zero what the phase type rules out, so that values left from an earlier type do not
// linger. A constant phase loses its acceleration only; a wait also loses end speed and distance,
// while its time stays. Other types are left alone.
void CIntermediateLinearController::ClearUnusedPhaseValues(AMotionPhase& phase) {
  auto* linear = dynamic_cast<CLinearMotionPhase*>(&phase);
  if (linear == nullptr) return;
  const CQNTechvalue zeroAcceleration("81", 0);
  if (linear->IsConstant()) {
    linear->SetAcceleration(&zeroAcceleration);
  } else if (linear->IsWait()) {
    const CQNTechvalue zeroSpeed("20", 0), zeroDistance("3", 0);
    linear->SetAcceleration(&zeroAcceleration);
    linear->SetEndSpeed(&zeroSpeed);
    linear->SetDistance(&zeroDistance);
  }
}

// ---- Phase table ----

double CIntermediateLinearController::GetAxisShiftedMass() const {
  // Each cast gives null for a null pointer or an object of another class, so a missing or
  // different owner ends in a mass of 0 instead of a failure.
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  const auto* mechanics =
      axis != nullptr ? dynamic_cast<const CMechanicsController*>(axis->GetMechanicsController()) : nullptr;
  return mechanics != nullptr ? mechanics->GetShiftedMass() : 0;
}

void CIntermediateLinearController::WriteMassCell(const CQNTechvalue* mass, const CLunexString& row) const {
  if (mass == nullptr) return;
  // The sum exists only in the cell: an additional mass of 5 on an axis moving 20 is shown as 25,
  // while the phase keeps 5. Both parts must be in "28" before they are added.
  const double total = mass->GetValue("28") + GetAxisShiftedMass();
  SetStoreText(JoinStoreKey(row, "MASS"),
               FormatValueWithUnit(GetUnitFormatTable(), "28", false, false, total));
}

// Shows the phase's own feed force with nothing added from the axis, unlike the mass cell.
void CIntermediateLinearController::WriteForceCell(const CQNTechvalue* force, const CLunexString& row) {
  if (force == nullptr) return;
  SetStoreText(JoinStoreKey(row, "FORCE"),
               FormatValueWithUnit(GetUnitFormatTable(), "33", false, false, force->GetValue("33")));
}

void CIntermediateLinearController::FillPhaseTable(const CLunexString& session) {
  // The subclass supplies the key, so each page kind can keep its own table although the other
  // page values share one base.
  const CLunexString table = JoinStoreKey(session, GetPhaseTableKey());
  const CMotionProfile& profile = GetMotionProfile();
  // This speed serves the first row only: the profile's start speed if it has one, otherwise 0.
  // Later rows ask GetStartSpeedAt.
  CQNTechvalue startSpeed("20", 0);
  if (profile.GetPhaseCount() > 0 && profile.HasStartSpeed()) startSpeed = profile.GetStartSpeed();
  // The old rows go first, so that a deleted phase leaves no row behind.
  (void)CQNSStore::Remove(table);
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(i));
    if (phase == nullptr) continue;
    if (i > 0) startSpeed = GetStartSpeedAt(i);
    // The row number is the phase index, also when a phase of another kind was skipped. That
    // leaves a gap in the rows but keeps each row matched to its phase.
    const CLunexString row = MakeIndexedKey(table, i);
    const bool up = phase->IsDirectionUp();
    SetStoreText(JoinStoreKey(row, "style"), "");
    SetStoreText(JoinStoreKey(row, "userdata"), "");
    // The phase type doubles as the translation key, so a new type needs a text under the same
    // name.
    SetStoreText(JoinStoreKey(row, "TYPE"), GetAppText(phase->GetPhaseType()));
    SetStoreText(JoinStoreKey(row, "NAME"), phase->GetName());
    WritePhaseDistanceCell(phase->GetDistance(), row, up);
    WriteTimeCell(row, phase->GetTime(), up);
    WritePhaseAccelerationCell(phase->GetAccelerationValue(), row);
    WriteStartSpeedCell(row, &startSpeed, up);
    const CQNTechvalue endSpeed = phase->GetEndSpeed();
    WriteEndSpeedCell(row, &endSpeed, up);
    WriteMassCell(phase->GetAdditionalMass(), row);
    WriteForceCell(phase->GetFeedForce(), row);
  }
}

// ---- Diagram ----

void CIntermediateLinearController::DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const {
  DrawLinearProfileLegend(canvas, rect);
}

void CIntermediateLinearController::GetDistanceCurve(CurvePoints& points) const {
  // Asks whether the limit takes effect, not merely whether it is switched on. The distance, speed
  // and acceleration curves all use this same test, so they describe one and the same motion; a
  // change to one needs the same change in the others.
  if (IsJerkLimitationEffective()) {
    GetJerkLimitedDistanceCurve(GetMotionProfile(), GetStoredJerk(), points);
  } else {
    CMotionProfileDrawingHelper(true).GetDistanceCurve(GetMotionProfile(), points);
  }
}

void CIntermediateLinearController::GetSpeedCurve(CurvePoints& points) const {
  if (IsJerkLimitationEffective()) {
    GetJerkLimitedSpeedCurve(GetMotionProfile(), GetStoredJerk(), points);
  } else {
    CMotionProfileDrawingHelper(true).GetSpeedCurve(GetMotionProfile(), points);
  }
}

void CIntermediateLinearController::GetAccelerationCurve(CurvePoints& points) const {
  if (IsJerkLimitationEffective()) {
    GetJerkLimitedAccelerationCurve(GetMotionProfile(), GetStoredJerk(), points);
  } else {
    CMotionProfileDrawingHelper(true).GetAccelerationCurve(GetMotionProfile(), points);
  }
}

// Has no branch for the jerk limit: this curve is drawn from the plain profile in either case.
void CIntermediateLinearController::GetJerkCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(true).GetJerkCurve(GetMotionProfile(), points);
}

CLunexString CIntermediateLinearController::GetDistanceLabel() const { return GetAppText("IDC_WEG_LABEL"); }
CLunexString CIntermediateLinearController::GetSpeedLabel() const {
  return GetAppText("IDC_GESCHWINDIGKEIT_LABEL");
}
CLunexString CIntermediateLinearController::GetAccelerationLabel() const {
  return GetAppText("IDC_BESCHLEUNIGUNG_LABEL");
}
CLunexString CIntermediateLinearController::GetJerkLabel() const { return GetAppText("IDC_JERK_LABEL"); }

// ---- Assistants ----

AMotionProfileAssistent* CIntermediateLinearController::CreateTrapezeAssistent() const {
  // The name selects the linear variant at run time, here and in the three methods below, so the
  // compiler does not notice a misspelt one.
  return CMotionProfile::CreateAssistent("LINEAR_TRAPEZE");
}
AMotionProfileAssistent* CIntermediateLinearController::CreateOneThirdTrapezeAssistent() const {
  return CMotionProfile::CreateAssistent("LINEAR_ONETHIRD_TRAPEZE");
}
AMotionProfileAssistent* CIntermediateLinearController::CreateTriangleAssistent() const {
  return CMotionProfile::CreateAssistent("LINEAR_TRIANGLE");
}
AMotionProfileAssistent* CIntermediateLinearController::CreateCamImportAssistent() const {
  return CMotionProfile::CreateAssistent("LINEAR_CAM_IMPORT");
}
