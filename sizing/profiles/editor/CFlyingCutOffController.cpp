// CFlyingCutOffController.cpp - the flying cut-off page: its two blocks on the page, the
// calculate buttons and the report tables.
#include "profiles/editor/CFlyingCutOffController.h"

#include <memory>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/internal/FlyingCutoffBlock.h"
#include "profiles/internal/ProfileReportTables.h"
#include "profiles/phase/CLinearMotionPhase.h"

namespace {

// Relative to the session node; InitPage writes the selected tab here and ReadDialog reads it
// back.
constexpr const char* kFlyingCutOffTabKey = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.MOTION_PROFILE_TAB";
constexpr int kFlyingCutOffErrorPage = 0;

std::unique_ptr<CObject> CreateFlyingCutOffController() {
  return std::make_unique<CFlyingCutOffController>();
}

// Page flags are stored as the texts \"true\" and \"false\" below the dialog's path in the
// session, not as numbers.
void SetFlyingCutOffFlag(const CLunexString& session, const char* flag, bool value) {
  SetStoreText(JoinStoreKey(session, CLunexString(kFlyingCutoffDialogPath) + "." + flag),
               value ? "true" : "false");
}

CLunexStringList FlyingCutOffLawList() {
  CLunexStringList laws;
  GetSelectableMotionLaws(laws);
  return laws;
}

// A phase may lack a value; the report then shows 0 instead of following a null pointer.
double FlyingCutOffReportValue(const CQNTechvalue* value, const char* unit) {
  return value != nullptr ? value->GetValue(unit) : 0;
}

// The number in the unit's display format, a blank and the unit text.
CLunexString FlyingCutOffReportNumber(const char* unit, double value) {
  return FormatValueWithUnit(GetUnitFormatTable(), unit, true, false, value);
}

}  // namespace

// Joins the class name to its factory, so that a registry holding this entry can create the
// controller without knowing the type.
const CRuntimeClass CFlyingCutOffController::kRuntimeClass = {"CFlyingCutOffController", 1,
                                                              &CreateFlyingCutOffController};

void RegisterFlyingCutOffController() {
  RegisterControllerClass(GetMotionProfileControllerRegistry(), CFlyingCutOffController::kRuntimeClass);
}

CFlyingCutOffController::CFlyingCutOffController() {
  // Comes first so that the page has a tab selected even before anything is loaded.
  CreateTabDefault();
  // A new page computes with the law its law lists preselect, not with none.
  for (ABaseSpecialProfileData* block : {static_cast<ABaseSpecialProfileData*>(&m_presetData),
                                         static_cast<ABaseSpecialProfileData*>(&m_optimisationData)}) {
    // Fills only an empty law, so a law the block already brings is kept. The casts give both
    // blocks the common base type the loop needs.
    if (ABaseFlyingCutoffData::GetMotionLaw(*block).IsEmpty()) {
      block->GetData().AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
    }
  }
}

CFlyingCutOffController::CFlyingCutOffController(const CFlyingCutOffController& other)
    : CIntermediateLinearController(other),
      m_presetData(other.m_presetData),
      m_optimisationData(other.m_optimisationData) {
  // The copied blocks bring their own laws, so only the tab default is repeated, and it changes
  // nothing if the base copy already holds a tab.
  CreateTabDefault();
}

void CFlyingCutOffController::CreateTabDefault() {
  // The test keeps a stored choice; without it each call would put the page back on the default
  // tab.
  if (!HasValue("MOTION_PROFILE_TAB")) StoreValue("MOTION_PROFILE_TAB", CVariant("VORGABE_ABSTAND"));
}

bool CFlyingCutOffController::Load(const CLunexString& node) {
  // A project stored without a block keeps that block's defaults.
  (void)m_presetData.Load(JoinStoreKey(node, "PRESET_DATA"));
  (void)m_optimisationData.Load(JoinStoreKey(node, "OPTIMISATION_DATA"));
  // Only the base class decides the result, as the two block results are dropped on purpose above.
  return CIntermediateLinearController::Load(node);
}

bool CFlyingCutOffController::Save(const CLunexString& node) {
  // All three parts are saved before the results are combined. Writing the calls directly into the
  // && expression would skip the later parts once one fails.
  const bool preset = m_presetData.Save(JoinStoreKey(node, "PRESET_DATA"));
  const bool optimisation = m_optimisationData.Save(JoinStoreKey(node, "OPTIMISATION_DATA"));
  const bool editor = CIntermediateLinearController::Save(node);
  return preset && optimisation && editor;
}

void CFlyingCutOffController::ResetPage(const CLunexString& session) {
  CIntermediateLinearController::ResetPage(session);
  m_presetData.SetDefaults();
  m_optimisationData.SetDefaults();
  // Runs last so that the session receives the defaults just set. \"INIT\" contains no \"_COMBO\",
  // so RefreshPage also renews the requirements text, the chart flags and the delete message.
  RefreshPage(session, "INIT", -1);
}

void CFlyingCutOffController::SetMovementItemsDisabled(const CLunexString& session, bool presetTriangle) {
  SetFlyingCutOffFlag(session, "DISABLE_MOVEMENT_ITEMS", presetTriangle);
}

// The two flags are always opposite, so the return stroke shows either its acceleration or its
// velocity. With true the acceleration field is visible and the velocity field hidden.
void CFlyingCutOffController::SetPresetBackItemsHidden(const CLunexString& session,
                                                       bool presetBackAcceleration) {
  SetFlyingCutOffFlag(session, "HIDE_ACCELERATION_BACK", !presetBackAcceleration);
  SetFlyingCutOffFlag(session, "HIDE_VELOCITY_BACK", presetBackAcceleration);
}

// A trapeze return hides the combo and both return fields and shows the items. Otherwise the items
// are hidden and the selection leaves one of the two return fields: trapeze false and acceleration
// true hide only the items and the velocity.
void CFlyingCutOffController::SetOptimisationItemsHidden(const CLunexString& session,
                                                         bool optimisationTrapeze,
                                                         bool optimisationBackAcceleration) {
  SetFlyingCutOffFlag(session, "HIDE_OPTIMIERUNG_COMBO", optimisationTrapeze);
  SetFlyingCutOffFlag(session, "HIDE_OPTIMIERUNG_ITEMS", !optimisationTrapeze);
  SetFlyingCutOffFlag(session, "HIDE_OPTIMISATION_ACCELERATION_BACK",
                      optimisationTrapeze || !optimisationBackAcceleration);
  SetFlyingCutOffFlag(session, "HIDE_OPTIMISATION_VELOCITY_BACK",
                      optimisationTrapeze || optimisationBackAcceleration);
}

// Reads the selections from the blocks and not from the session, so a changed choice has to reach
// the blocks before this is called.
void CFlyingCutOffController::WriteVisibilityFlags(const CLunexString& session) const {
  SetMovementItemsDisabled(session, m_presetData.IsReturnStrokeTriangle());
  SetPresetBackItemsHidden(session, m_presetData.IsBackAccelerationSelected());
  SetOptimisationItemsHidden(session, m_optimisationData.IsReturnStrokeTrapeze(),
                             m_optimisationData.IsBackAccelerationSelected());
}

void CFlyingCutOffController::InitPage(const CLunexString& session) {
  WriteChartFlags(session);
  SetStoreText(JoinStoreKey(session, kFlyingCutOffTabKey), GetText("MOTION_PROFILE_TAB"));
  // One list serves both blocks, so their law combos offer the same laws.
  const CLunexStringList laws = FlyingCutOffLawList();
  m_presetData.FillMotionLawItems(session, laws);
  m_presetData.FillReturnStrokeItems(session);
  m_presetData.FillBackSelectionItems(session);
  m_optimisationData.FillMotionLawItems(session, laws);
  m_optimisationData.FillReturnStrokeItems(session);
  m_optimisationData.FillBackSelectionItems(session);
  // Follows the fill calls and sets the flags from the blocks' current selections, so the first
  // display already hides the fields that do not apply.
  WriteVisibilityFlags(session);
}

// The way back from the session into the controller: the jerk, the chart flags, both blocks and
// the tab. Whatever is calculated or saved afterwards works on these values.
void CFlyingCutOffController::ReadDialog(const CLunexString& session) {
  ReadJerkFromDialog(session);
  ReadChartFlags(session);
  m_presetData.ReadFromDialog(session);
  m_optimisationData.ReadFromDialog(session);
  StoreValue("MOTION_PROFILE_TAB",
             CVariant(CQNSStore::GetStringOr(JoinStoreKey(session, kFlyingCutOffTabKey), "")));
}

void CFlyingCutOffController::RefreshPage(const CLunexString& session, const CLunexString& event, int index) {
  WriteEffectiveTravel(session);
  FillPhaseTable(session);
  WriteJerkValues(session);
  // A combo event only changes which fields are visible. Any other event, such as
  // \"IDC_DETAILS_BUTTON\", renews the texts, chart flags and delete message instead. An event
  // name with \"_COMBO\" in it therefore takes the short path.
  if (event.Find("_COMBO") < 0) {
    CLunexString requirements;
    GetRequirementsText(requirements);
    WriteValuesText(session, requirements);
    WriteChartFlags(session);
    WriteDeleteMessage(session, index);
  } else {
    WriteVisibilityFlags(session);
  }
  // Done for both kinds of event, after the branch; the jerk state is passed along with each
  // block's values.
  m_presetData.WriteDialogValues(session, IsJerkEnabled());
  m_optimisationData.WriteDialogValues(session, IsJerkEnabled());
}

void CFlyingCutOffController::OnOtherEvent(bool& handled, const CLunexString& session,
                                           const CLunexString& event, const CLunexString& dialog) {
  // This return and the next leave handled as it was, so the caller can tell that the event was
  // not taken here.
  if (!IsMainDialog(dialog)) return;
  const bool details = event == "IDC_DETAILS_BUTTON";
  const bool preset = event == "IDC_VORGABE_CALCULATE_BUTTON";
  const bool optimisation = event == "IDC_OPTIMIERUNG_CALCULATE_BUTTON";
  if (!details && !preset && !optimisation) return;
  // Has to precede both the report and the calculation, or they would use the values from before
  // the user's last input.
  ReadDialog(session);
  if (details) {
    WriteJerkReport(*this, session);
  } else {
    CLunexString message;
    CMotionProfile generated;
    // The cast on one arm gives the conditional a common base type, so that block refers to the
    // member itself and no copy is made.
    ABaseSpecialProfileData& block =
        preset ? static_cast<ABaseSpecialProfileData&>(m_presetData) : m_optimisationData;
    // A refused calculation leaves no profile that would no longer match the page's inputs.
    if (block.CreateMotionProfile(generated, message)) {
      GetMotionProfile() = generated;
    } else {
      GetMotionProfile() = CMotionProfile();
    }
    // Independent of the outcome, so a successful calculation can show a message as well.
    if (!message.IsEmpty()) SetPageErrorMessage(kFlyingCutOffErrorPage, message);
  }
  // The profile is final by now, so travel, phase table and requirements text all describe the new
  // one.
  RefreshPage(session, event, -1);
  handled = true;
}

void CFlyingCutOffController::WriteTotalsTable(ReportRows& rows) const {
  const UnitFormatTable& formats = GetUnitFormatTable();
  // A single row of two label and value pairs; both values are formatted by the same unit table.
  rows.push_back(
      {Translate("Total Time"), FormatTechValueText(GetMotionProfile().GetTotalTime(), formats, true, false),
       Translate("Effective Travel"), FormatTechValueText(ComputeEffectiveTravel(), formats, true, false)});
}

void CFlyingCutOffController::WritePhaseTable(ReportRows& rows) const {
  const CMotionProfile& profile = GetMotionProfile();
  const bool slope = GetAxisSlope() > 0;
  // Stays 0 for a profile without phases or without a start speed of its own.
  double startSpeed = 0;
  if (profile.GetPhaseCount() > 0 && profile.HasStartSpeed())
    startSpeed = profile.GetStartSpeed().GetValue("20");
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const auto* phase = dynamic_cast<const CLinearMotionPhase*>(profile.GetPhase(i));
    // A phase of another type gets no row and leaves startSpeed alone, so the next row starts from
    // the last linear phase's end speed.
    if (phase == nullptr) continue;
    const CLunexString first = ProfileReportPhaseHeading(*phase, slope);
    const double endSpeed = phase->GetEndSpeed().GetValue("20");
    // Each value is read and formatted with the same unit key; changing one of the two alone would
    // print a number under the wrong unit. The cells follow the order of WriteTableTitles.
    rows.push_back(
        {first, FlyingCutOffReportNumber("3", FlyingCutOffReportValue(phase->GetDistance(), "3")),
         FlyingCutOffReportNumber("16", FlyingCutOffReportValue(phase->GetTime(), "16")),
         FlyingCutOffReportNumber("81", FlyingCutOffReportValue(phase->GetAccelerationValue(), "81")),
         FlyingCutOffReportNumber("20", startSpeed), FlyingCutOffReportNumber("20", endSpeed)});
    // Phases store only their end speed, so each row hands it on: a start speed of 0 and end
    // speeds of 2, 2 and 0 give the rows 0 to 2, 2 to 2 and 2 to 0.
    startSpeed = endSpeed;
  }
}

// Six titles for the six cells of a phase row; a column added here needs its cell in
// WritePhaseTable at the same position.
void CFlyingCutOffController::WriteTableTitles(ReportRows& rows) {
  ReportRow row;
  for (const char* title : {"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time", "MPTitle Acceleration",
                            "MPTitle Start Speed", "MPTitle End Speed"}) {
    row.push_back(Translate(title));
  }
  rows.push_back(row);
}

bool CFlyingCutOffController::WriteReportTable(const CLunexString& title, ReportRows& rows) const {
  // The shared writer gets the totals, the titles and the phase rows as callbacks. The two lambdas
  // capture this, so they may run only while the controller exists; the titles need no object.
  return WriteProfileReportTable(title, rows,
                                 {[this](ReportRows& table) { WriteTotalsTable(table); }, &WriteTableTitles,
                                  [this](ReportRows& table) { WritePhaseTable(table); }});
}
