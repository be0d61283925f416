// CMPRotaryKnifeController.cpp - the rotary knife's profile page: its two tabs, their events,
// the summaries of both formats and the report tables.
#include "profiles/rotaryknife/CMPRotaryKnifeController.h"

#include <memory>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/cam/CAMTableData.h"
#include "motion/laws/MotionLaws.h"
#include "motion/special/CRotaryKnifeProcessData.h"
#include "profiles/rotaryknife/RotaryKnifeValues.h"

namespace {

// Runs a profile page with two tabs, each backed by its own data object: m_motionPhase and m_cam.
// The held value MOTION_PROFILE_TAB decides which of them ActiveData returns, and with it whose
// profiles, lengths and report rows the rest of the program sees. An event first reads the posted
// page into both objects, then runs its command on the active one, and finally writes the page and
// draws the images. WriteSummaries switches the tab value for a moment, so that value is shared
// state which must be put back.
constexpr const char* kMotionPhaseTab = "BEWEGUNGSPHASE";
constexpr const char* kCAMTab = "CAMBUILDER";
constexpr const char* kTabKey = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTARY_KNIFE.MOTION_PROFILE_TAB";

std::unique_ptr<CObject> CreateRotaryKnifeController() {
  return std::make_unique<CMPRotaryKnifeController>();
}

// Returns a copy, or an empty value when the block lacks the name, so the getters below need no
// null check of their own.
CQNTechvalue HeldValue(const ABaseRotaryKnifeData& data, const char* name) {
  const CQNTechvalue* value = data.GetData().GetTechvalue(name);
  return value != nullptr ? *value : CQNTechvalue();
}

// Adds to the rows already present and does not clear them, so a caller can place titles first and
// values after them.
void AppendRows(const std::vector<CLunexStringList>& source, ReportRows& rows) {
  for (const CLunexStringList& list : source) {
    ReportRow row;
    for (int i = 0; i < list.GetSize(); ++i) row.push_back(list[i]);
    rows.push_back(row);
  }
}

// The posted file fields of both CAM sides.
CLunexString CAMUploadKey(const CLunexString& session, bool minimal) {
  return JoinStoreKey(
      session, MakeCAMUploadKey(CLunexString(kRotaryKnifeDialogPath) + (minimal ? ".CAM.MIN" : ".CAM.MAX")));
}

}  // namespace

const CRuntimeClass CMPRotaryKnifeController::kRuntimeClass = {"CMPRotaryKnifeController", 1,
                                                               &CreateRotaryKnifeController};

// Nothing here registers the class by itself; a caller has to run this before the registry can be
// expected to create the controller.
void RegisterRotaryKnifeController() {
  RegisterControllerClass(GetMotionProfileControllerRegistry(), CMPRotaryKnifeController::kRuntimeClass);
}

CMPRotaryKnifeController::CMPRotaryKnifeController() {
  CreateTabDefault();
  // A new page computes with the law its law list preselects, not with none.
  m_motionPhase.GetData().AddPlainValue("ID_MOTION_LAW", CVariant(kLawLinear));
}

// The base copy brings the held values along, including the tab, so the default set afterwards
// takes effect only if the source had none.
CMPRotaryKnifeController::CMPRotaryKnifeController(const CMPRotaryKnifeController& other)
    : CRotaryKnifeProfileBase(other), m_motionPhase(other.m_motionPhase), m_cam(other.m_cam) {
  CreateTabDefault();
}

// Writes only when no tab is held. It can therefore run after construction, copying and loading
// without overriding a choice that is already there.
void CMPRotaryKnifeController::CreateTabDefault() {
  if (!HasValue("MOTION_PROFILE_TAB")) StoreValue("MOTION_PROFILE_TAB", CVariant(kMotionPhaseTab));
}

// Any tab other than the motion phase tab leads to the CAM data. The const overload below has to
// make the same choice, or reading and writing would reach different objects.
ABaseRotaryKnifeData& CMPRotaryKnifeController::ActiveData() {
  if (IsMotionPhaseTab()) return m_motionPhase;
  return m_cam;
}

const ABaseRotaryKnifeData& CMPRotaryKnifeController::ActiveData() const {
  if (IsMotionPhaseTab()) return m_motionPhase;
  return m_cam;
}

bool CMPRotaryKnifeController::Load(const CLunexString& node) {
  // A mode stored without its block keeps its defaults.
  (void)m_motionPhase.Load(JoinStoreKey(node, "MOTION_PHASE"));
  (void)m_cam.Load(JoinStoreKey(node, "CAM"));
  // Only the controller's own values decide the answer. The tab default follows the read, because
  // the stored values may hold no tab.
  const bool loaded = ReadData(node);
  CreateTabDefault();
  return loaded;
}

// All three parts are saved before the results are combined. Putting the calls straight into the
// && expression would skip the later parts as soon as one failed.
bool CMPRotaryKnifeController::Save(const CLunexString& node) {
  const bool motionPhase = m_motionPhase.Save(JoinStoreKey(node, "MOTION_PHASE"));
  const bool cam = m_cam.Save(JoinStoreKey(node, "CAM"));
  const bool values = WriteData(node);
  return motionPhase && cam && values;
}

// The two modes hold this angle under different names, so ActiveData with a single name would not
// do. The CAM mode answers with its ID_MIN_ value.
CQNTechvalue CMPRotaryKnifeController::GetCuttingAngle() const {
  return IsMotionPhaseTab() ? HeldValue(m_motionPhase, "ID_CUTTING_ANGLE")
                            : HeldValue(m_cam, "ID_MIN_CUTTING_ANGLE");
}

// Both modes use the same names for the format lengths, here and in the next getter, so the active
// block can be asked directly.
CQNTechvalue CMPRotaryKnifeController::GetMinFormatLength() const {
  return HeldValue(ActiveData(), "ID_MIN_FORMATLENGTH");
}

CQNTechvalue CMPRotaryKnifeController::GetMaxFormatLength() const {
  return HeldValue(ActiveData(), "ID_MAX_FORMATLENGTH");
}

// In the CAM name, MIN stands for the side of the minimal format and MAX_MATERIALSPEED for the
// quantity, as in the events of the two unit lists below.
CQNTechvalue CMPRotaryKnifeController::GetMaterialSpeed() const {
  return IsMotionPhaseTab() ? HeldValue(m_motionPhase, "ID_MAX_MATERIALSPEED")
                            : HeldValue(m_cam, "ID_MIN_MAX_MATERIALSPEED");
}

const CMotionProfile& CMPRotaryKnifeController::GetMotionProfile(bool minimal) const {
  // The modes answer their profiles through a query that is not const (the CAM mode reads the
  // session's choice of resolution); it changes nothing.
  auto& self = const_cast<CMPRotaryKnifeController&>(*this);
  return self.ActiveData().GetMotionProfile(minimal);
}

// Replaces the profile of the active tab only; the other mode keeps its own.
void CMPRotaryKnifeController::CopyMotionProfile(const CMotionProfile& profile, bool minimal) {
  ActiveData().SetMotionProfile(profile, minimal);
}

bool CMPRotaryKnifeController::FillProcessData(CRotaryKnifeProcessData& processData) const {
  if (IsMotionPhaseTab()) {
    m_motionPhase.FillProcessData(processData);
  } else {
    m_cam.FillProcessData(processData);
  }
  return true;
}

bool CMPRotaryKnifeController::BuildProfileFor(CMotionProfile& profile, bool minimal, double formatLength,
                                               double materialSpeed) {
  if (IsMotionPhaseTab()) return m_motionPhase.BuildProfileFor(profile, minimal, formatLength, materialSpeed);
  return m_cam.BuildProfileFor(profile, minimal, formatLength, materialSpeed);
}

// Both modes go back to their defaults, not just the visible one, while the selected tab stays as
// it is. The mechanics' values are passed in again by InitPage, which has to follow.
void CMPRotaryKnifeController::ResetPage() {
  m_motionPhase.SetDefaults();
  m_cam.SetDefaults();
}

// ---- Events ----

bool CMPRotaryKnifeController::OnDialogEvent(bool& handled, const CLunexString& session,
                                             const CLunexString& event, const CLunexString& dialog) {
  if (dialog == kRotaryKnifeDialog) {
    SetErrorMessage(session, "");
    // Choosing an entry in a list leaves the profile messages standing; other events clear them,
    // so that only messages raised by the current event remain.
    const bool combo = event.Find("_COMBO") >= 0;
    if (!combo) ClearProfileMessages(session);
    if (event == "INIT") {
      InitPage(session);
      SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.RESET_MESSAGE"),
                   GetAppText("MSG_ResetFullProfile"));
    } else if (event == "IDC_RESET_BUTTON") {
      // The reset has to come before InitPage, which hands the mechanics to the modes and computes
      // the summaries from the defaults.
      ResetPage();
      InitPage(session);
    } else if (event == "IDC_ABBRECHEN_BUTTON") {
      if (IApplicationShell* shell = GetApplicationShell()) shell->CloseCurrentAxis(session);
    } else {
      // The posted values, including the tab, have to be in the objects before the unit matching
      // and the command below use them.
      ReadPage(session);
      if (event == "IDC_CAM_MIN_MAX_MATERIALGESCHWINDIGKEIT_COMBO") m_cam.SyncMaterialSpeedUnit(true);
      if (event == "IDC_CAM_MAX_MAX_MATERIALGESCHWINDIGKEIT_COMBO") m_cam.SyncMaterialSpeedUnit(false);
      // Although both tabs were read, the command goes only to the active one.
      ActiveData().OnDialogCommand(session, event);
      // The summaries follow the command because they show its results. They are skipped for list
      // events and when the page is being left.
      if (event.Find("COMBO") < 0 && event != "EXIT" && event != "IDC_WEITER_BUTTON") WriteSummaries(session);
    }
    // A posted CAM file is read by its import button alone, never kept for a later event.
    DiscardCAMUpload(CAMUploadKey(session, true));
    DiscardCAMUpload(CAMUploadKey(session, false));
    // Events that leave the page write and draw nothing. INIT has already put its values out
    // through InitPage, so it needs only the images, whereas a reset passes through both InitPage
    // and WritePage.
    if (event != "EXIT" && event != "IDC_WEITER_BUTTON" && event != "IDC_ABBRECHEN_BUTTON") {
      if (event != "INIT") WritePage(session);
      DrawImages(session, false);
    }
    // Only the active tab has to be valid for moving on; errors in the other do not hold the user
    // back.
    if (event == "IDC_WEITER_BUTTON" && !ActiveData().ValidateProfiles(session))
      SetSubmitEventDoNothing(session);
    // Saving unfinished work is reported as not handled, although the page has been read and
    // written here, which leaves the saving itself to the caller.
    handled = event != "IDC_SAVE_UNFINISHED_BUTTON";
  } else if (dialog == kRotaryKnifeImageDialog) {
    if (event != "IDC_SCHLIESSEN_BUTTON") DrawImages(session, true);
    handled = true;
  }
  return true;
}

void CMPRotaryKnifeController::ClearProfileMessages(const CLunexString& session) {
  // The casts give both pointers the common base type that the braced list needs. Each mode has a
  // message for the minimal and one for the maximal format, hence the two calls.
  for (ABaseRotaryKnifeData* data :
       {static_cast<ABaseRotaryKnifeData*>(&m_motionPhase), static_cast<ABaseRotaryKnifeData*>(&m_cam)}) {
    data->SetErrorMessage(session, "", true);
    data->SetErrorMessage(session, "", false);
  }
}

void CMPRotaryKnifeController::InitPage(const CLunexString& session) {
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  // If the owner is no axis or has no such mechanics, the page still comes up, with one knife and
  // both diameters 0.
  const auto* mechanics =
      axis != nullptr ? dynamic_cast<const CMechanicsController*>(axis->GetMechanicsController()) : nullptr;
  const int knives = mechanics != nullptr ? mechanics->GetNumberOfKnives() : 1;
  // The CAM tab is offered for a single knife only: 1 gives "false", 2 gives "true".
  SetStoreText(JoinStoreKey(session, CLunexString(kRotaryKnifeDialogPath) + ".CAM_DISABLED"),
               knives > 1 ? "true" : "false");
  WriteActiveTab(session);
  const CQNTechvalue cutter("4", mechanics != nullptr ? mechanics->GetCrossCutterDiameter() : 0);
  const CQNTechvalue cylinder("4", mechanics != nullptr ? mechanics->GetRollersDiameter() : 0);
  CLunexStringList laws;
  GetSelectableMotionLaws(laws);
  CRotaryKnifeMotionPhaseData::WriteMotionLawList(session, laws);
  m_motionPhase.SetMechanics(session, cutter, cylinder, knives);
  m_cam.SetMechanics(session, cutter, cylinder, knives);
  // Comes last because the requirements depend on the mechanics just handed to both modes.
  WriteSummaries(session);
}

void CMPRotaryKnifeController::ReadPage(const CLunexString& session) {
  // The tab is read first, so ActiveData follows the posted choice from here on.
  ReadActiveTab(session);
  m_motionPhase.ReadFromDialog(session);
  m_cam.ReadFromDialog(session);
}

void CMPRotaryKnifeController::WritePage(const CLunexString& session) {
  WriteActiveTab(session);
  m_motionPhase.WriteToDialog(session);
  m_cam.WriteToDialog(session);
}

void CMPRotaryKnifeController::ReadActiveTab(const CLunexString& session) {
  const CLunexString key = JoinStoreKey(session, kTabKey);
  // Without the test, a page that posts no tab would replace the held one with whatever text a
  // missing key yields.
  if (CQNSStore::Exists(key)) StoreValue("MOTION_PROFILE_TAB", CVariant(GetStoreText(key)));
}

void CMPRotaryKnifeController::WriteActiveTab(const CLunexString& session) const {
  const CLunexString tab = GetText("MOTION_PROFILE_TAB");
  if (!tab.IsEmpty()) SetStoreText(JoinStoreKey(session, kTabKey), tab);
}

void CMPRotaryKnifeController::WriteSummaries(const CLunexString& session) {
  // Leaves before the tab is touched, so there is nothing to restore on this path.
  if (dynamic_cast<const CAxisDesignController*>(GetOwner()) == nullptr) return;
  // Remembers the user's tab for the last line of this method. A return added in between would
  // leave the page on the wrong tab.
  const CVariant tab(GetText("MOTION_PROFILE_TAB"));
  // Each mode shows the requirements the motor search computes from its own profiles.
  StoreValue("MOTION_PROFILE_TAB", CVariant(kMotionPhaseTab));
  CLunexString summary;
  GetRequirementsText(summary);
  m_motionPhase.SetValuesText(session, summary);
  StoreValue("MOTION_PROFILE_TAB", CVariant(kCAMTab));
  GetRequirementsText(summary);
  m_cam.SetValuesText(session, summary);
  StoreValue("MOTION_PROFILE_TAB", tab);
}

// The magnified dialog shows the active tab alone. The normal page gets the images of both, so the
// one behind is up to date as well.
void CMPRotaryKnifeController::DrawImages(const CLunexString& session, bool magnified) {
  if (magnified) {
    ActiveData().UpdateProfileImages(session, true);
    return;
  }
  m_motionPhase.UpdateProfileImages(session, false);
  m_cam.UpdateProfileImages(session, false);
}

// ---- Report tables ----

void CMPRotaryKnifeController::WriteTotalsTable(ReportRows& rows) {
  std::vector<CLunexStringList> values;
  ActiveData().GetValueRows(values);
  AppendRows(values, rows);
}

// The title is compared word for word: this one text selects the minimal format and every other
// title the maximal. Rewording the section heading elsewhere would silently change which profile
// is printed.
void CMPRotaryKnifeController::WritePhaseTable(ReportRows& rows, const CLunexString& sectionTitle) {
  std::vector<CLunexStringList> phases;
  // The table of a profile always comes out; its answer says nothing else.
  (void)ActiveData().GetReportTable(phases, sectionTitle == "Rotary Knife Minimal Formatlength");
  AppendRows(phases, rows);
}

void CMPRotaryKnifeController::WriteTableTitles(ReportRows& rows) {
  ReportRow row;
  // The order of these titles fixes the columns, so it has to agree with the cells that the phase
  // table delivers.
  for (const char* title : {"MPTitle Phase Type", "MPTitle Distance", "MPTitle Time", "MPTitle Acceleration",
                            "MPTitle Start Speed", "MPTitle End Speed"}) {
    row.push_back(Translate(title));
  }
  rows.push_back(row);
}
