// CStandardLinearController.cpp - the standard linear page: its events and report tables.
#include "profiles/editor/CStandardLinearController.h"

#include <memory>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/internal/ProfileReportTables.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

std::unique_ptr<CObject> CreateStandardLinearController() {
  return std::make_unique<CStandardLinearController>();
}

// The number in the unit's display format, without unit text and without sign.
CLunexString LinearReportNumber(const char* unit, double value) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, value);
}

// Null counts as 0, which lets the caller add to the result or print it without a check of its
// own.
double LinearReportValue(const CQNTechvalue* value, const char* unit) {
  return value != nullptr ? value->GetValue(unit) : 0;
}

// Each value in its own unit with that unit's display format, a blank and the unit text.
CLunexString LinearReportTechvalue(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, false);
}

}  // namespace

const CRuntimeClass CStandardLinearController::kRuntimeClass = {"CStandardLinearController", 1,
                                                                &CreateStandardLinearController};

void RegisterLinearProfileControllers() {
  RegisterControllerClass(GetMotionProfileControllerRegistry(), CStandardLinearController::kRuntimeClass);
}

bool CStandardLinearController::OnDialogEvent(bool& handled, const CLunexString& session,
                                              const CLunexString& event, const CLunexString& dialog) {
  // A foreign dialog is answered with true as well, but handled stays as it was, so the return
  // value does not tell whether the event was dealt with.
  if (!IsMainDialog(dialog) && !IsImageDialog(dialog)) return true;
  // The editor's handling always answers true.
  (void)CIntermediateLinearController::OnDialogEvent(handled, session, event, dialog);
  // Runs after the editor's handling, so the report is made from the state which that handling
  // leaves behind.
  if (event == "IDC_DETAILS_BUTTON") WriteJerkReport(*this, session);
  return true;
}

void CStandardLinearController::WriteTotalsTable(ReportRows& rows) const {
  rows.push_back({Translate("Total Time"), LinearReportTechvalue(GetMotionProfile().GetTotalTime()),
                  Translate("Effective Travel"), LinearReportTechvalue(ComputeEffectiveTravel())});
  // The stored jerk is dereferenced only while the limitation is effective, so
  // IsJerkLimitationEffective must not answer true without a stored jerk.
  const CLunexString jerk =
      IsJerkLimitationEffective() ? LinearReportTechvalue(*GetStoredJerk()) : Translate("not active");
  // The two empty texts bring this row to the four cells of the row above.
  rows.push_back({Translate("Limitation of Jerk"), jerk, "", ""});
}

void CStandardLinearController::WritePhaseTable(ReportRows& rows) const {
  const CMotionProfile& profile = GetMotionProfile();
  const bool slope = GetAxisSlope() > 0;
  // Running value: each row starts with the end speed of the linear phase before it, the first one
  // with the profile's start speed or 0 if there is none.
  double startSpeed = 0;
  if (profile.GetPhaseCount() > 0 && profile.HasStartSpeed())
    startSpeed = profile.GetStartSpeed().GetValue("20");
  // Belongs to the axis, not to a phase, so it is read once and added to each row's mass: 20 from
  // the axis and 5 additional print as 25, and a phase without additional mass prints 20.
  const double movedMass = GetAxisShiftedMass();
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(i));
    // Skipped phases do not change startSpeed, so the next linear row continues from the last one
    // printed.
    if (phase == nullptr) continue;
    const CLunexString first = ProfileReportPhaseHeading(*phase, slope);
    const double endSpeed = phase->GetEndSpeed().GetValue("20");
    rows.push_back({first, LinearReportNumber("3", LinearReportValue(phase->GetDistance(), "3")),
                    LinearReportNumber("16", LinearReportValue(phase->GetTime(), "16")),
                    LinearReportNumber("81", LinearReportValue(phase->GetAccelerationValue(), "81")),
                    LinearReportNumber("20", startSpeed), LinearReportNumber("20", endSpeed),
                    LinearReportNumber("28", LinearReportValue(phase->GetAdditionalMass(), "28") + movedMass),
                    LinearReportNumber("33", LinearReportValue(phase->GetFeedForce(), "33"))});
    startSpeed = endSpeed;
  }
}

// The order of the titles has to match the order of the cells in WritePhaseTable; a new column
// needs a change in both places.
void CStandardLinearController::WriteTableTitles(ReportRows& rows) {
  ReportRow row;
  for (const char* title :
       {"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time", "MPTitle Acceleration",
        "MPTitle Start Speed", "MPTitle End Speed", "MPTitle Total Mass", "MPTitle Processing Force"}) {
    row.push_back(Translate(title));
  }
  rows.push_back(row);
}

// Like the rows and titles forms below, this passes straight on to WriteReportTable. The title
// alone decides which table is appended, not which of the three was called.
bool CStandardLinearController::WriteReportTotals(CReportContext& context, const CLunexString& title) {
  return WriteReportTable(title, context.GetRows());
}

bool CStandardLinearController::WriteReportRows(CReportContext& context, const CLunexString& title) {
  return WriteReportTable(title, context.GetRows());
}

bool CStandardLinearController::WriteReportTitles(CReportContext& context, const CLunexString& title) {
  return WriteReportTable(title, context.GetRows());
}

// The writers are handed over by position: totals, titles, phases. Swapping two of them would
// still compile, as they share one signature, but would print the wrong table under a title.
bool CStandardLinearController::WriteReportTable(const CLunexString& title, ReportRows& rows) const {
  return WriteProfileReportTable(title, rows,
                                 {[this](ReportRows& table) { WriteTotalsTable(table); }, &WriteTableTitles,
                                  [this](ReportRows& table) { WritePhaseTable(table); }});
}
