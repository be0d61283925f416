// CRollFeedIntermittedController.cpp - the roll-feed page: its three blocks on the page, the
// buttons, the load cases and the report tables.
#include "profiles/editor/CRollFeedIntermittedController.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

// The one variable the page's tab is shown from and read back into.
constexpr const char* kRollFeedTabKey = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.MOTION_PROFILE_TAB";
// Written in two cases: CreateTabDefault stores it when the named values hold no tab, and the
// apply button forces it so that the tab with the newly taken over stroke is in front.
constexpr const char* kRollFeedProfileTab = "BEWEGUNGSPROFIL";
constexpr int kRollFeedErrorPage = 0;

std::unique_ptr<CObject> CreateRollFeedController() {
  return std::make_unique<CRollFeedIntermittedController>();
}

CLunexStringList RollFeedLawList() {
  CLunexStringList laws;
  GetSelectableMotionLaws(laws);
  return laws;
}

// A null value is printed as 0 rather than left out, so a phase row keeps its six cells even when
// the phase carries no distance, time or acceleration.
CLunexString RollFeedReportNumber(const char* unit, const CQNTechvalue* value) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, true, false,
                             value != nullptr ? value->GetValue(unit) : 0);
}

// Turns each string list into one report row with the same texts in the same order, behind
// whatever the rows already hold.
void AppendRows(ReportRows& rows, const std::vector<CLunexStringList>& lists) {
  for (const CLunexStringList& list : lists) rows.emplace_back(list.begin(), list.end());
}

void AppendTitles(ReportRows& rows, std::initializer_list<const char*> titles) {
  ReportRow row;
  for (const char* title : titles) row.push_back(Translate(title));
  rows.push_back(row);
}

}  // namespace

const CRuntimeClass CRollFeedIntermittedController::kRuntimeClass = {"CRollFeedIntermittedController", 1,
                                                                     &CreateRollFeedController};

void RegisterRollFeedController() {
  RegisterControllerClass(GetMotionProfileControllerRegistry(),
                          CRollFeedIntermittedController::kRuntimeClass);
}

CRollFeedIntermittedController::CRollFeedIntermittedController() { CreateTabDefault(); }

CRollFeedIntermittedController::CRollFeedIntermittedController(const CRollFeedIntermittedController& other)
    : CIntermediateLinearController(other),
      m_motionData(other.m_motionData),
      m_feedTable(other.m_feedTable),
      m_estimate(other.m_estimate) {
  // Adds a tab only where none is stored, so running it after the base class copy cannot overwrite
  // a tab that the copy already holds.
  CreateTabDefault();
}

void CRollFeedIntermittedController::CreateTabDefault() {
  if (!HasValue("MOTION_PROFILE_TAB")) StoreValue("MOTION_PROFILE_TAB", CVariant(kRollFeedProfileTab));
}

bool CRollFeedIntermittedController::Load(const CLunexString& node) {
  // A project stored without a block keeps that block's defaults.
  (void)m_motionData.Load(JoinStoreKey(node, "MOTION_PROFILE_DATA"));
  (void)m_feedTable.Load(JoinStoreKey(node, "FEED_TABLE_DATA"));
  // Has to come after the stroke's load, because the recalculation takes its inputs from
  // m_motionData; placed earlier it would compute the table from the defaults. The page is left
  // alone here, hence the false.
  if (m_feedTable.IsOldVersion()) RecomputeFeedTable(GetSessionPath(), false);
  (void)m_estimate.Load(JoinStoreKey(node, "ESTIMATE_DYNAMICS_DATA"));
  return CIntermediateLinearController::Load(node);
}

bool CRollFeedIntermittedController::Save(const CLunexString& node) {
  (void)m_motionData.Save(JoinStoreKey(node, "MOTION_PROFILE_DATA"));
  (void)m_feedTable.Save(JoinStoreKey(node, "FEED_TABLE_DATA"));
  (void)m_estimate.Save(JoinStoreKey(node, "ESTIMATE_DYNAMICS_DATA"));
  return CIntermediateLinearController::Save(node);
}

// "V_MAX" is answered from the stroke's velocity input, not from the phases of the generated
// profile, so the two can differ until the profile is rebuilt. The unit is set on a local copy,
// which leaves the stored velocity as it was.
CQNTechvalue CRollFeedIntermittedController::GetTechvalue(const CLunexString& name,
                                                          const CLunexString& unit) const {
  if (name != "V_MAX") return CIntermediateLinearController::GetTechvalue(name, unit);
  CQNTechvalue velocity = m_motionData.GetVelocity();
  velocity.SetUnit(unit);
  return velocity;
}

void CRollFeedIntermittedController::ResetPage(const CLunexString& session) {
  CIntermediateLinearController::ResetPage(session);
  m_motionData.SetDefaults();
  m_feedTable.SetDefaults();
  m_estimate.SetDefaults();
  // "INIT" does not contain "_COMBO", so this takes the full branch of RefreshPage and writes
  // texts and chart flags along with the blocks' new defaults.
  RefreshPage(session, "INIT", -1);
}

// Prepares lists, visibility flags, the feed table and the tab, but not the blocks' input values;
// those reach the page through WriteToDialog in RefreshPage.
void CRollFeedIntermittedController::InitPage(const CLunexString& session) {
  WriteChartFlags(session);
  SetStoreText(JoinStoreKey(session, kRollFeedTabKey), GetText("MOTION_PROFILE_TAB"));
  m_motionData.FillMotionLawItems(session, RollFeedLawList());
  m_motionData.FillSelectionList(session);
  m_motionData.WriteInputVisibility(session);
  m_feedTable.WriteRowsToPage(session);
  m_feedTable.WriteImage(session);
  m_estimate.FillSelectionList(session);
  m_estimate.WriteInputVisibility(session);
}

// Counterpart of the page writers: afterwards the three blocks and the named tab value match the
// page. Calculations work on these members, so this has to run before them whenever the user may
// have typed something.
void CRollFeedIntermittedController::ReadDialog(const CLunexString& session) {
  ReadChartFlags(session);
  m_motionData.ReadFromDialog(session);
  m_feedTable.ReadFromDialog(session);
  m_estimate.ReadFromDialog(session);
  StoreValue("MOTION_PROFILE_TAB",
             CVariant(CQNSStore::GetStringOr(JoinStoreKey(session, kRollFeedTabKey), "")));
}

void CRollFeedIntermittedController::RefreshPage(const CLunexString& session, const CLunexString& event,
                                                 int index) {
  FillPhaseTable(session);
  // A negative result means the text was not found. An event with "_COMBO" anywhere in its name
  // only switches which inputs are visible, while any other event renews the requirements text,
  // chart flags and delete message. Both ways end by writing the three blocks.
  if (event.Find("_COMBO") < 0) {
    CLunexString requirements;
    GetRequirementsText(requirements);
    WriteValuesText(session, requirements);
    WriteChartFlags(session);
    WriteDeleteMessage(session, index);
  } else {
    m_motionData.WriteInputVisibility(session);
    m_estimate.WriteInputVisibility(session);
  }
  m_motionData.WriteToDialog(session);
  m_feedTable.WriteToDialog(session);
  m_estimate.WriteToDialog(session);
}

void CRollFeedIntermittedController::OnOtherEvent(bool& handled, const CLunexString& session,
                                                  const CLunexString& event, const CLunexString& dialog) {
  // Leaving early keeps handled as the caller set it; it becomes true only for one of the three
  // buttons on the main page.
  if (!IsMainDialog(dialog)) return;
  const bool calculate = event == "IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON";
  const bool estimate = event == "IDC_ESTIMATE_DYNAMICS_CALCULATE_BUTTON";
  const bool apply = event == "IDC_ESTIMATE_DYNAMICS_APPLY_BUTTON";
  if (!calculate && !estimate && !apply) return;
  // The buttons must work with what is on the page now, not with the blocks' state from the last
  // read.
  ReadDialog(session);
  if (calculate) {
    RebuildProfile();
    RecomputeFeedTable(session, true);
  } else if (estimate) {
    (void)m_estimate.Estimate(session);
    m_estimate.WriteToDialog(session);
  } else {
    // Output variables for the selected estimate, each created in the unit it is to be delivered
    // in: "3" for length, "16" for times, "20" for speed, "81" for acceleration, as in the phase
    // report.
    CQNTechvalue feedTime("16", 0), feedAngle("71", 0), feedLength("3", 0), transient("16", 0),
        speed("20", 0), acceleration("81", 0);
    CLunexString law;
    bool byTime = false;
    // Without a usable selection the stroke, the tab and the profile stay as they are, yet the
    // event still counts as handled.
    if (m_estimate.GetSelectedEstimate(feedTime, feedAngle, feedLength, transient, speed, acceleration, law,
                                       byTime, session)) {
      m_motionData.ApplyEstimate(feedTime, law, byTime, feedAngle, feedLength, transient, speed,
                                 acceleration);
      m_motionData.WriteToDialog(session);
      // The tab is set twice: on the page so that it changes there, and in the named values
      // because ReadDialog has just stored the tab that was open when the button was pressed.
      SetStoreText(JoinStoreKey(session, kRollFeedTabKey), kRollFeedProfileTab);
      StoreValue("MOTION_PROFILE_TAB", CVariant(kRollFeedProfileTab));
      m_motionData.WriteInputVisibility(session);
      // The same two steps as the calculate button. They must follow ApplyEstimate, since both
      // read the stroke from m_motionData.
      RebuildProfile();
      RecomputeFeedTable(session, true);
    }
  }
  handled = true;
}

void CRollFeedIntermittedController::RebuildProfile() {
  CLunexString message;
  CMotionProfile generated;
  // A refused stroke leaves no profile that would no longer match the page's inputs.
  if (m_motionData.CreateMotionProfile(generated, message)) {
    GetMotionProfile() = generated;
  } else {
    GetMotionProfile() = CMotionProfile();
  }
  // Checked apart from the result above, so a text that comes with an accepted stroke is shown as
  // well.
  if (!message.IsEmpty()) SetPageErrorMessage(kRollFeedErrorPage, message);
}

// Takes its inputs from m_motionData rather than from the page, so the caller has to bring that
// block up to date first. With writePage false only the table in memory changes, as needed while
// loading.
void CRollFeedIntermittedController::RecomputeFeedTable(const CLunexString& session, bool writePage) {
  CRollFeedMotionProfileData::Parameters p;
  (void)m_motionData.GetParameters(p);
  m_feedTable.Calculate(session, p.maxLength, p.minLength, p.feedTime, p.feedAngle, p.transientTime,
                        p.velocity, p.acceleration, p.angleSelected, p.law);
  if (!writePage) return;
  m_feedTable.WriteRowsToPage(session);
  m_feedTable.WriteImage(session);
}

// Uses the same selection as GetFeedTableCaseProfile, so valid indices run from 0 to this count
// minus 1 as long as the feed table is not changed in between.
int CRollFeedIntermittedController::GetFeedTableCaseCount() const {
  std::vector<int> cases;
  return m_feedTable.SelectCases(cases) ? static_cast<int>(cases.size()) : 0;
}

std::unique_ptr<CMotionProfile> CRollFeedIntermittedController::GetFeedTableCaseProfile(int index) const {
  std::vector<int> cases;
  if (!m_feedTable.SelectCases(cases) || index < 0 || index >= static_cast<int>(cases.size())) return nullptr;
  // The index counts selected cases, not table rows: with cases {2, 5, 9}, index 1 builds the
  // profile of entry 5. Settling time and motion law come from the current stroke, not from the
  // table.
  return m_feedTable.BuildCaseProfile(cases[static_cast<size_t>(index)], m_motionData.GetTransientTime(),
                                      m_motionData.GetMotionLaw());
}

void CRollFeedIntermittedController::WritePhaseRows(ReportRows& rows) const {
  const CMotionProfile& profile = GetMotionProfile();
  const bool slope = GetAxisSlope() > 0;
  // Only the end speed is asked of each phase; its start speed is the end speed of the linear
  // phase before. With no stored start speed and end speeds 1.5, 1.5 and 0, the rows show 0 to
  // 1.5, 1.5 to 1.5 and 1.5 to 0.
  double startSpeed = 0;
  if (profile.GetPhaseCount() > 0 && profile.HasStartSpeed())
    startSpeed = profile.GetStartSpeed().GetValue("20");
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(i));
    // A phase of another type gets no row and leaves the running start speed untouched.
    if (phase == nullptr) continue;
    const bool up = phase->IsDirectionUp();
    CLunexString first = Translate(phase->GetPhaseType()) + "/" +
                         Translate(slope ? (up ? "direction up" : "direction down")
                                         : (up ? "direction forward" : "direction back"));
    // The user's phase name goes on a second line within the same cell, so the number of columns
    // does not change.
    if (!phase->GetName().IsEmpty()) first += "\n" + Utf8ToAnsi(phase->GetName(), true);
    const double endSpeed = phase->GetEndSpeed().GetValue("20");
    // Wrapped as techvalues because RollFeedReportNumber takes a pointer to one; both live until
    // the row is built.
    const CQNTechvalue start("20", startSpeed), end("20", endSpeed);
    rows.push_back({first, RollFeedReportNumber("3", phase->GetDistance()),
                    RollFeedReportNumber("16", phase->GetTime()),
                    RollFeedReportNumber("81", phase->GetAccelerationValue()),
                    RollFeedReportNumber("20", &start), RollFeedReportNumber("20", &end)});
    startSpeed = endSpeed;
  }
}

// The totals and table sections first collect string lists from their block and append them at the
// end, so a block that answers false leaves the rows unchanged. The phase and title sections write
// directly and return true, even if the profile has no phases.
bool CRollFeedIntermittedController::WriteReportTable(const CLunexString& title, ReportRows& rows) {
  std::vector<CLunexStringList> lists;
  if (title == "Motion Profile Total") {
    if (!m_motionData.GetReportRows(lists)) return false;
  } else if (title == "Feed Table Total") {
    if (!m_feedTable.GetTotalsRows(lists)) return false;
  } else if (title == "Feed Table Data") {
    if (!m_feedTable.GetTableRows(lists)) return false;
  } else if (title == "Motion Profile") {
    WritePhaseRows(rows);
    return true;
  } else if (title == "Title Motion Profile") {
    AppendTitles(rows, {"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time", "MPTitle Acceleration",
                        "MPTitle Start Speed", "MPTitle End Speed"});
    return true;
  } else if (title == "Title Feed Table") {
    AppendTitles(rows, {"FTTitle Feed Length", "FTTitle Feed Time", "FTTitle Rate", "FTTitle Speed",
                        "FTTitle Acceleration", "FTTitle Profile"});
    return true;
  } else {
    return false;
  }
  AppendRows(rows, lists);
  return true;
}
