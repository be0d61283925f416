// CStandardRotativeController.cpp - the rotative phase-list editor: its fields, the phase built
// from the single-phase tab, the phase chain, the phase table, the diagram and the report tables.
#include "profiles/editor/CStandardRotativeController.h"

#include <cmath>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/assistants/RangeMessage.h"
#include "profiles/internal/ProfileReportTables.h"
#include "profiles/internal/SinglePhaseEntry.h"
#include "profiles/phase/CRotativeMotionPhase.h"
#include "results/legends/DiagramLegends.h"

namespace {

constexpr int kRotativeErrorPage = 1;

// The entries are matched by position to the members of SinglePhaseTabKeys, so their order must
// follow that struct; two swapped texts can still compile. The MSG_ entries are text keys, not
// messages: a rejection comes back as such a key and is looked up with GetAppText before it is
// shown.
constexpr SinglePhaseTabKeys kRotativeTabKeys = {2,
                                                 "ANGLE_CHECKED",
                                                 "ANGULAR_ACCELERATION_CHECKED",
                                                 "TORQUE",
                                                 "ADDITIONAL_INERTIA",
                                                 "ANGLE",
                                                 "ANGULAR_ACCELERATION",
                                                 "MSG_NO_TORQUE_ON_OTHER",
                                                 "MSG_FEED_TORQUE_NEGATIVE",
                                                 "MSG_NO_ANGLE",
                                                 "MSG_NO_ROTATIVE_END_SPEED",
                                                 "MSG_NO_AngularAcceleration"};

std::unique_ptr<CObject> CreateStandardRotativeController() {
  return std::make_unique<CStandardRotativeController>();
}

// Each page field with its key below R and the dimension of its default unit.
struct RotativeFieldKey {
  const char* key;
  const char* dimension;
};
// Row i belongs to m_fields[i], so the rows must stand in the order of EField, in which the speed
// and acceleration groups put the triangle before the trapeze but the other groups do not. A row
// too many fails to compile; a row too few leaves null pointers at the end, so extend the enum and
// this table together.
constexpr std::array<RotativeFieldKey, CStandardRotativeController::kFieldCount> kRotativeFieldKeys = {{
    {"ANGLE", "22"},
    {"ANGLE_TRAPEZE", "22"},
    {"ANGLE_ONETHIRD_TRAPEZE", "22"},
    {"ANGLE_TRIANGLE", "22"},
    {"ANGLE_CAM_IMPORT", "22"},
    {"SPEED", "19"},
    {"SPEED_TRIANGLE", "19"},
    {"SPEED_TRAPEZE", "19"},
    {"ANGULAR_ACCELERATION", "28"},
    {"ANGULAR_ACCELERATION_TRIANGLE", "28"},
    {"ANGULAR_ACCELERATION_TRAPEZE", "28"},
    {"TORQUE", "9"},
    {"TORQUE_TRAPEZE", "9"},
    {"TORQUE_ONETHIRD_TRAPEZE", "9"},
    {"TORQUE_TRIANGLE", "9"},
    {"TORQUE_CAM_IMPORT", "9"},
    {"ADDITIONAL_INERTIA", "21"},
    {"ADDITIONAL_INERTIA_TRAPEZE", "21"},
    {"ADDITIONAL_INERTIA_ONETHIRD_TRAPEZE", "21"},
    {"ADDITIONAL_INERTIA_TRIANGLE", "21"},
    {"ADDITIONAL_INERTIA_CAM_IMPORT", "21"},
}};

struct RotativeCheckBoxDefault {
  const char* key;
  const char* value;
};
// On the single-phase tab time and angle start checked while end speed and acceleration start
// unchecked. The trapeze tab starts with three boxes checked, the triangle tab with two.
constexpr std::array<RotativeCheckBoxDefault, 12> kRotativeCheckBoxDefaults = {{
    {"TIME_TRAPEZE_CHECKED", "true"},
    {"ANGLE_TRAPEZE_CHECKED", "true"},
    {"SPEED_TRAPEZE_CHECKED", "true"},
    {"ANGULAR_ACCELERATION_TRAPEZE_CHECKED", "false"},
    {"TIME_TRIANGLE_CHECKED", "true"},
    {"ANGLE_TRIANGLE_CHECKED", "true"},
    {"SPEED_TRIANGLE_CHECKED", "false"},
    {"ANGULAR_ACCELERATION_TRIANGLE_CHECKED", "false"},
    {"TIME_CHECKED", "true"},
    {"ANGLE_CHECKED", "true"},
    {"ENDSPEED_CHECKED", "false"},
    {"ANGULAR_ACCELERATION_CHECKED", "false"},
}};

// Without a shell the unit is empty. ResetPage asks again, so a controller made before the shell
// exists gets its default units with the next reset.
CLunexString RotativeDefaultUnit(const char* dimension) {
  IApplicationShell* shell = GetApplicationShell();
  return shell != nullptr ? shell->GetDefaultUnit(dimension) : CLunexString();
}

// The number in the unit's display format, without unit text and without sign.
CLunexString RotativeNumber(const char* unit, double value) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, value);
}

// A missing value counts as 0 here, which lets the report print a full row of columns; the phase
// table instead leaves the cell out, see WriteRotativeCell.
double RotativeValue(const CQNTechvalue* value, const char* unit) {
  return value != nullptr ? value->GetValue(unit) : 0;
}

// The cell's number in the unit; a value above 0 preceded by "+" (up) or "-" (down) when signed.
void WriteRotativeCell(const CLunexString& row, const char* cell, const CQNTechvalue* value, const char* unit,
                       const bool* directionUp) {
  // No cell is written for a missing value. Nothing stale can show through, because FillPhaseTable
  // removes the whole table before it writes the rows.
  if (value == nullptr) return;
  const double number = value->GetValue(unit);
  CLunexString text = RotativeNumber(unit, number);
  // The sign states the direction of motion, not the sign of the number. An angle of 90 in a
  // downward phase gets "-" before its formatted text, and 0 stays bare in both directions.
  if (directionUp != nullptr && number > 0) text = CLunexString(*directionUp ? "+" : "-") + text;
  SetStoreText(JoinStoreKey(row, cell), text);
}

// The diagram's speeds, angular accelerations and jerks in revolutions (as its axis texts "[U/s]",
// "[U/s^2]" and "[U/s^3]" say and as the phase table shows the speeds) instead of the radians the
// profile's series come in; the factor is the unit table's from "63" rad/s to "65".
void ToRevolutions(CurvePoints& points) {
  // One factor serves all three series because only the angle part of the unit changes and the
  // seconds stay. It is 1/(2π), about 0.159, so 6.283 rad/s becomes 1 revolution per second and
  // 6.283 rad/s² becomes 1 revolution per s².
  const double factor = CQNTechvalue("63", 1).GetValue("65");
  // If the conversion gives no usable factor, the points stay in radians instead of collapsing to
  // 0 or turning into NaN.
  if (!std::isfinite(factor) || factor <= 0) return;
  for (auto& point : points) point.second *= factor;
}

}  // namespace

const CRuntimeClass CStandardRotativeController::kRuntimeClass = {"CStandardRotativeController", 1,
                                                                  &CreateStandardRotativeController};

void RegisterRotativeProfileControllers() {
  RegisterControllerClass(GetMotionProfileControllerRegistry(), CStandardRotativeController::kRuntimeClass);
}

CStandardRotativeController::CStandardRotativeController() {
  // Each field is made with its unit, so that it knows the unit's dimension and offers its units.
  for (int i = 0; i < kFieldCount; ++i)
    m_fields[i] = CQNTechvalue(RotativeDefaultUnit(kRotativeFieldKeys[i].dimension), 0);
}

// ---- Page ----

void CStandardRotativeController::InitPage(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  // The defaults go into the store before the base page is set up, so the base code already finds
  // all twelve boxes there. ResetPage does not write them itself.
  for (const RotativeCheckBoxDefault& entry : kRotativeCheckBoxDefaults)
    SetStoreText(JoinStoreKey(base, entry.key), entry.value);
  CStandardMotionProfileController::InitPage(session);
}

void CStandardRotativeController::ResetPage(const CLunexString& session) {
  CStandardMotionProfileController::ResetPage(session);
  // The fields are built anew rather than set to 0, so a unit the user picked also falls back to
  // the default.
  for (int i = 0; i < kFieldCount; ++i)
    m_fields[i] = CQNTechvalue(RotativeDefaultUnit(kRotativeFieldKeys[i].dimension), 0);
  // This write must follow the loop: only now do the fields hold 0, and anything written to the
  // page earlier would still show the old input.
  WriteFieldValues(session);
}

void CStandardRotativeController::WriteFieldValues(const CLunexString& session) {
  CStandardMotionProfileController::WriteFieldValues(session);
  const CLunexString base = GetDialogBase(session);
  // A field the store refuses (a path through a leaf) is only missing from the page.
  for (int i = 0; i < kFieldCount; ++i)
    (void)WriteTechvalueToStore(&m_fields[i], JoinStoreKey(base, kRotativeFieldKeys[i].key));
}

// Reading walks the same key table as WriteFieldValues, so a field comes back under the key it was
// written to. A key changed in the table changes both directions at once.
void CStandardRotativeController::ReadFieldValues(const CLunexString& session) {
  CStandardMotionProfileController::ReadFieldValues(session);
  const CLunexString base = GetDialogBase(session);
  // A field the page did not post keeps its value.
  for (int i = 0; i < kFieldCount; ++i)
    (void)ReadTechvalueFromStore(&m_fields[i], JoinStoreKey(base, kRotativeFieldKeys[i].key));
}

// ---- The phase of the single-phase tab ----

bool CStandardRotativeController::CheckPhaseResult(double startSpeed, double endSpeed, double time,
                                                   double angle, bool timeGiven, bool angleGiven,
                                                   bool accelerationGiven) {
  // The end speed is tested before time and angle, so a phase that fails several tests reports
  // only the first. A value of exactly 0 passes each of the three tests.
  if (endSpeed < 0) {
    CLunexString message;
    if (timeGiven && accelerationGiven) {
      // The suggested limit is the deceleration that just reaches standstill in the given time:
      // from a start speed of 10 over a time of 2 it is 10 / 2 = 5. A stronger one would end below
      // 0.
      message = FormatRangeMessage("MSG_NegativeEndSpeedAngularAcceleration",
                                   {CQNTechvalue("85", startSpeed / time)});
    } else if (angleGiven && accelerationGiven) {
      message = GetAppText("MSG_NegativeEndSpeedRotative");
    } else if (timeGiven && angleGiven) {
      // Slowing evenly to 0 runs at half the start speed on average, so the smallest possible
      // angle is startSpeed * time / 2. From 10 over a time of 2 that is 10; an angle of 6 would
      // need an end speed of 2 * 6 / 2 - 10 = -4.
      message = FormatRangeMessage("MSG_NegativeEndSpeedAngle", {CQNTechvalue("70", startSpeed * time / 2)});
    }
    SetPageErrorMessage(kRotativeErrorPage, message);
    return false;
  }
  if (time < 0) {
    SetPageErrorMessage(kRotativeErrorPage, GetAppText("MSG_NegativeTime"));
    return false;
  }
  if (angle < 0) {
    SetPageErrorMessage(kRotativeErrorPage, GetAppText("MSG_NegativeAngle"));
    return false;
  }
  return true;
}

// Reads the tab into one entry, settles its start speed, solves it, checks the result and only
// then builds a phase. Each failure returns nullptr with the message already on the error page,
// and the profile itself is not changed here. The caller owns the returned phase.
AMotionPhase* CStandardRotativeController::CreatePhaseFromDialog(const CLunexString& session,
                                                                 const CQNTechvalue& startSpeed, int index,
                                                                 bool editing) {
  const CLunexString base = GetDialogBase(session);
  SinglePhaseEntry entry;
  CLunexString rejection = ReadSinglePhaseChoice(base, kRotativeTabKeys, entry);
  // The values are read only once the choice of inputs is accepted, so the user sees the first
  // rejection and a later one cannot replace it.
  if (rejection.IsEmpty()) rejection = ReadSinglePhaseValues(base, kRotativeTabKeys, entry);
  if (!rejection.IsEmpty()) {
    SetPageErrorMessage(kRotativeErrorPage, GetAppText(rejection));
    return nullptr;
  }
  // Only a starter asks whether it opens the profile.
  const bool opensProfile = editing ? index <= 0 : GetMotionProfile().GetPhaseCount() == 0;
  // From here on the settled speed counts, not the startSpeed argument: solving, checking and the
  // type correction must all work from the same vStart, in "63".
  const double vStart = SettlePhaseStart(entry, startSpeed.GetValue("63"), editing, index, opensProfile);
  SolvePhaseEntry(entry, vStart, false);
  if (!CheckPhaseResult(vStart, entry.endSpeed, entry.time, entry.distance, entry.timeGiven,
                        entry.distanceGiven, entry.accelerationGiven))
    return nullptr;
  // The type can be judged only from the solved numbers, and it has to be right before the entry
  // is copied into the phase.
  CorrectPhaseEntryType(entry, vStart);
  auto phase = std::make_unique<CRotativeMotionPhase>();
  FillPhaseFromEntry(*phase, entry);
  return phase.release();
}

// ---- The phase chain ----

void CStandardRotativeController::RecalculateFrom(CMotionProfile& profile, int index) {
  // An index outside the list, and so any index in an empty profile, leaves everything as it is.
  if (index < 0 || index >= profile.GetPhaseCount()) return;
  CQNTechvalue speed = GetStartSpeedAt(index);
  // Each phase starts at the speed its predecessor ends with, so a change affects all later phases
  // but no earlier one: with four phases and index 1, phases 1, 2 and 3 are recalculated and phase
  // 0 stays. A phase of another class is skipped and the speed is handed on past it.
  for (int i = index; i < profile.GetPhaseCount(); ++i) {
    auto* phase = dynamic_cast<CRotativeMotionPhase*>(profile.GetPhase(i));
    if (phase == nullptr) continue;
    // A phase that cannot be completed keeps its values; the chain goes on from its end speed.
    (void)phase->Calculate(&speed);
    speed = phase->GetEndSpeed();
  }
  // The directions are passed on last, when the loop has finished with the values of all phases
  // from index on.
  PropagateDirections(index, profile);
}

void CStandardRotativeController::ClearUnusedPhaseValues(AMotionPhase& phase) {
  auto* rotative = dynamic_cast<CRotativeMotionPhase*>(&phase);
  if (rotative == nullptr) return;
  const CQNTechvalue zeroAcceleration("87", 0);
  // A constant phase loses only its acceleration; a waiting phase also loses end speed and angle,
  // as nothing moves. Time, torque and additional inertia are kept, and phases of other types are
  // not touched.
  if (rotative->IsConstant()) {
    rotative->SetAngularAcceleration(&zeroAcceleration);
  } else if (rotative->IsWait()) {
    const CQNTechvalue zeroSpeed("65", 0), zeroAngle("70", 0);
    rotative->SetAngularAcceleration(&zeroAcceleration);
    rotative->SetEndSpeed(&zeroSpeed);
    rotative->SetAngle(&zeroAngle);
  }
}

// ---- Phase table ----

double CStandardRotativeController::GetAxisInertia() const {
  // A dynamic_cast of a null pointer gives null, so a controller without an owner takes the same
  // path to 0 as one whose owner is no axis.
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  const auto* mechanics =
      axis != nullptr ? dynamic_cast<const CMechanicsController*>(axis->GetMechanicsController()) : nullptr;
  return mechanics != nullptr ? mechanics->GetOwnInertia() : 0;
}

void CStandardRotativeController::FillPhaseTable(const CLunexString& session) {
  const CLunexString table = JoinStoreKey(GetDialogBase(session), "MOTION_PHASE");
  const CMotionProfile& profile = GetMotionProfile();
  CQNTechvalue startSpeed("65", 0);
  // Only the first row takes its start speed from the profile, or 0 if none is set; later rows ask
  // GetStartSpeedAt.
  if (profile.GetPhaseCount() > 0 && profile.HasStartSpeed()) startSpeed = profile.GetStartSpeed();
  // The old rows go first, so that a deleted phase leaves no row behind.
  (void)CQNSStore::Remove(table);
  const double axisInertia = GetAxisInertia();
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const auto* phase = dynamic_cast<const CRotativeMotionPhase*>(profile.GetPhase(i));
    if (phase == nullptr) continue;
    if (i > 0) startSpeed = GetStartSpeedAt(i);
    // The row carries the phase's own index, so a skipped phase leaves a gap and the rows after it
    // still point to the right phase.
    const CLunexString row = MakeIndexedKey(table, i);
    const bool up = phase->IsDirectionUp();
    SetStoreText(JoinStoreKey(row, "style"), "");
    SetStoreText(JoinStoreKey(row, "userdata"), "");
    SetStoreText(JoinStoreKey(row, "TYPE"), GetAppText(phase->GetPhaseType()));
    SetStoreText(JoinStoreKey(row, "NAME"), phase->GetName());
    WriteRotativeCell(row, "ANGLE", phase->GetAngle(), "70", &up);
    WriteTimeCell(row, phase->GetTime(), up);
    // Acceleration, inertia and torque are passed without a direction, so they get no "+" or "-"
    // in front, unlike the angle.
    WriteRotativeCell(row, "ANGULAR_ACCELERATION", phase->GetAngularAcceleration(), "87", nullptr);
    WriteStartSpeedCell(row, &startSpeed, up);
    const CQNTechvalue endSpeed = phase->GetEndSpeed();
    WriteEndSpeedCell(row, &endSpeed, up);
    // The cell shows phase and axis inertia together: 0.2 on the phase and 0.5 on the axis give
    // 0.7. A phase without an additional inertia gets no cell at all, whereas WritePhaseTable
    // counts it as 0 and prints the axis inertia.
    if (const CQNTechvalue* inertia = phase->GetAdditionalInertia()) {
      const CQNTechvalue total("69", inertia->GetValue("69") + axisInertia);
      WriteRotativeCell(row, "INERTIA", &total, "69", nullptr);
    }
    WriteRotativeCell(row, "TORQUE", phase->GetTorque(), "37", nullptr);
  }
}

// ---- Diagram ----

void CStandardRotativeController::DrawDiagramLegend(IChartCanvas& canvas, const ChartRect& rect) const {
  DrawRotativeProfileLegend(canvas, rect);
}

// The angle series is the one that does not go through ToRevolutions; it stays in radians to match
// its "[rad]" axis text.
void CStandardRotativeController::GetDistanceCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(false).GetDistanceCurve(GetMotionProfile(), points);
}

void CStandardRotativeController::GetSpeedCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(false).GetSpeedCurve(GetMotionProfile(), points);
  ToRevolutions(points);
}

void CStandardRotativeController::GetAccelerationCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(false).GetAccelerationCurve(GetMotionProfile(), points);
  ToRevolutions(points);
}

void CStandardRotativeController::GetJerkCurve(CurvePoints& points) const {
  CMotionProfileDrawingHelper(false).GetJerkCurve(GetMotionProfile(), points);
  ToRevolutions(points);
}

CLunexString CStandardRotativeController::GetDistanceLabel() const { return GetAppText("IDC_WINKEL_LABEL"); }
CLunexString CStandardRotativeController::GetSpeedLabel() const { return GetAppText("IDC_DREHZAHL_LABEL"); }
CLunexString CStandardRotativeController::GetAccelerationLabel() const {
  return GetAppText("IDC_DREHBESCHLEUNIGUNG_LABEL");
}
CLunexString CStandardRotativeController::GetJerkLabel() const { return GetAppText("IDC_JERK_LABEL"); }

// ---- Assistants ----

AMotionProfileAssistent* CStandardRotativeController::CreateTrapezeAssistent() const {
  return CMotionProfile::CreateAssistent("ROTATIVE_TRAPEZE");
}
AMotionProfileAssistent* CStandardRotativeController::CreateOneThirdTrapezeAssistent() const {
  return CMotionProfile::CreateAssistent("ROTATIVE_ONETHIRD_TRAPEZE");
}
AMotionProfileAssistent* CStandardRotativeController::CreateTriangleAssistent() const {
  return CMotionProfile::CreateAssistent("ROTATIVE_TRIANGLE");
}
AMotionProfileAssistent* CStandardRotativeController::CreateCamImportAssistent() const {
  return CMotionProfile::CreateAssistent("ROTATIVE_CAM_IMPORT");
}

// ---- Report tables ----

void CStandardRotativeController::WriteTotalsTable(ReportRows& rows) const {
  rows.push_back({Translate("Total Time"),
                  FormatTechValueText(GetMotionProfile().GetTotalTime(), GetUnitFormatTable(), true, false),
                  "", ""});
}

void CStandardRotativeController::WritePhaseTable(ReportRows& rows) const {
  const CMotionProfile& profile = GetMotionProfile();
  const bool slope = GetAxisSlope() > 0;
  double startSpeed = 0;
  if (profile.GetPhaseCount() > 0 && profile.HasStartSpeed())
    startSpeed = profile.GetStartSpeed().GetValue("65");
  const double axisInertia = GetAxisInertia();
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const auto* phase = dynamic_cast<const CRotativeMotionPhase*>(profile.GetPhase(i));
    if (phase == nullptr) continue;
    const CLunexString first = ProfileReportPhaseHeading(*phase, slope);
    const double endSpeed = phase->GetEndSpeed().GetValue("65");
    // The order of these eight texts must match the titles in WriteTableTitles, since nothing but
    // the position ties a number to its column.
    rows.push_back({first, RotativeNumber("70", RotativeValue(phase->GetAngle(), "70")),
                    RotativeNumber("16", RotativeValue(phase->GetTime(), "16")),
                    RotativeNumber("87", RotativeValue(phase->GetAngularAcceleration(), "87")),
                    RotativeNumber("65", startSpeed), RotativeNumber("65", endSpeed),
                    RotativeNumber("69", RotativeValue(phase->GetAdditionalInertia(), "69") + axisInertia),
                    RotativeNumber("37", RotativeValue(phase->GetTorque(), "37"))});
    // The start speed of the next row is the end speed of this one: phases ending at 5 and 0 after
    // a profile start of 0 print 0 to 5, then 5 to 0. It changes only for rotative phases, so a
    // skipped phase leaves it alone.
    startSpeed = endSpeed;
  }
}

void CStandardRotativeController::WriteTableTitles(ReportRows& rows) {
  ReportRow row;
  for (const char* title : {"MPTitle Phase Type", "MPTitle Angle", "MPTitle Time",
                            "MPTitle AngularAcceleration", "MPTitle Start Velocity", "MPTitle End Velocity",
                            "MPTitle Total Inertia", "MPTitle Processing Torque"}) {
    row.push_back(Translate(title));
  }
  rows.push_back(row);
}

bool CStandardRotativeController::WriteReportTable(const CLunexString& title, ReportRows& rows) const {
  // The three writers go in by position as totals, titles and phases; swapping them would compile,
  // as all take the same rows. WriteTableTitles is static and passes as a plain function, while
  // the other two need this object for its profile.
  return WriteProfileReportTable(title, rows,
                                 {[this](ReportRows& table) { WriteTotalsTable(table); }, &WriteTableTitles,
                                  [this](ReportRows& table) { WritePhaseTable(table); }});
}
