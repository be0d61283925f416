// CStandardMotionProfileController.cpp - the phase-list page: its fields and flags, its events,
// the selection and direction rules, the picture and the motor search's copy.
#include "profiles/editor/CStandardMotionProfileController.h"

#include <array>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/framework/TechvalueStore.h"
#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/cam/CAMTableData.h"
#include "motion/chart/CProfileChart.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"

// Turns the events of a motion-profile page into changes of one owned list of phases and writes
// the result back to the page as text in the store. An event of the main dialog runs in a fixed
// order: read the stored selection, run one handler, read the posted fields, rewrite the page,
// draw the picture. The handlers work alike: check the input against the speed at the insertion
// row, change the profile, then recalculate the phases behind the change. The selected row and the
// diagram flags pass through the store between these steps, so the refresh has to come before the
// drawing.
const CRuntimeClass CStandardMotionProfileController::kRuntimeClass = {"CStandardMotionProfileController", 1,
                                                                       nullptr};

namespace {

// These names are the keys under which the flags are held among the controller's named values,
// which Load and Save carry with the project. Renaming one would leave a flag that was saved
// earlier unread.
constexpr const char* kShowDistance = "SHOW_DISTANCE_DIAGRAM";
constexpr const char* kShowSpeed = "SHOW_SPEED_DIAGRAM";
constexpr const char* kShowAcceleration = "SHOW_ACCELERATION_DIAGRAM";

// Each diagram flag with the page's check box that shows it.
struct ChartFlagKey {
  const char* flag;
  const char* key;
};
constexpr std::array<ChartFlagKey, 3> kChartFlagKeys = {{{kShowDistance, "DISTANCE_CHECKED"},
                                                         {kShowSpeed, "SPEED_CHECKED"},
                                                         {kShowAcceleration, "ACCELERATION_CHECKED"}}};

// The first entry is the one preselected on the page, because MakeItemList returns items[0].
// Reordering the list changes the default phase type.
constexpr std::array<const char*, 6> kPhaseTypeItems = {"ACCELERATE", "CONSTANT", "BRAKE",
                                                        "STARTER",    "WAIT",     "OTHER_MOTION"};
// As with the phase types, the first law is the preselected one, here for the single-phase tab and
// three assistant tabs at once.
constexpr std::array<const char*, 7> kMotionLawItems = {
    kLawLinear, kLawPolynom3, kLawPolynom4, kLawPolynom5, kLawPolynom8, kLawSimpleSine, kLawBestehornSine};
constexpr std::array<const char*, 4> kMotionLawKeys = {"MOTION_LAW", "MOTION_LAW_TRIANGLE",
                                                       "MOTION_LAW_TRAPEZE", "MOTION_LAW_ONETHIRD_TRAPEZE"};
// One key per tab. They are written together, so that the direction stays the same when the user
// changes from one tab to another.
constexpr std::array<const char*, 5> kDirectionKeys = {"DIRECTION", "DIRECTION_TRIANGLE", "DIRECTION_TRAPEZE",
                                                       "DIRECTION_ONETHIRD_TRAPEZE", "DIRECTION_CAM_IMPORT"};
// Cleared by ResetPage. InitPage does not touch these keys, so a name would otherwise survive the
// reset.
constexpr std::array<const char*, 5> kNameKeys = {"NAME", "NAME_TRAPEZE", "NAME_ONETHIRD_TRAPEZE",
                                                  "NAME_TRIANGLE", "NAME_CAM_IMPORT"};

// The assistant buttons: the group kind each one works on, for inserting, editing and deleting.
struct AssistentButtons {
  const char* kind;
  const char* insert;
  const char* edit;
  const char* remove;
};
// The kind strings must match what GetPhaseGroupKind returns and what InsertAssistentGroup
// compares, since both are tested against this column. They also serve as the value of
// MOTION_PROFILE_TAB.
constexpr std::array<AssistentButtons, 4> kAssistentButtons = {{
    {"TRAPEZE", "IDC_EINFUEGEN_TRAPEZ_BUTTON", "IDC_BEARBEITEN_TRAPEZ_BUTTON", "IDC_LOESCHEN_TRAPEZ_BUTTON"},
    {"ONETHIRD_TRAPEZE", "IDC_EINFUEGEN_DRITTELTRAPEZ_BUTTON", "IDC_BEARBEITEN_DRITTELTRAPEZ_BUTTON",
     "IDC_LOESCHEN_DRITTELTRAPEZ_BUTTON"},
    {"TRIANGLE", "IDC_EINFUEGEN_DREIECK_BUTTON", "IDC_BEARBEITEN_DREIECK_BUTTON",
     "IDC_LOESCHEN_DREIECK_BUTTON"},
    {"CAM_IMPORT", "IDC_EINFUEGEN_CAM_IMPORT_BUTTON", "IDC_BEARBEITEN_CAM_IMPORT_BUTTON",
     "IDC_LOESCHEN_CAM_IMPORT_BUTTON"},
}};

// The group kind of the button, "" for an event that is no such button.
CLunexString AssistentKindOfButton(const CLunexString& event, const char* AssistentButtons::*button) {
  // The member pointer picks the column to search, so one loop serves insert, edit and delete. For
  // example, IDC_LOESCHEN_DREIECK_BUTTON gives "TRIANGLE" when searched with remove, but "" with
  // insert or edit, which lets OnDialogEvent test the three columns one after the other.
  for (const AssistentButtons& buttons : kAssistentButtons) {
    if (event == buttons.*button) return buttons.kind;
  }
  return {};
}

constexpr const char* kLinearPage = "DLGDATA.DLGVARS.IDD_MOTION_PROFILE";
constexpr const char* kEmptyPicture = "/QNImages/leer.gif";

// Fills the list and returns the first item as the default selection. It reads items[0] without
// looking at count, so the array must hold at least one item.
CLunexString MakeItemList(const char* const* items, size_t count, CLunexStringList& list) {
  for (size_t i = 0; i < count; ++i) (void)list.Add(items[i]);
  return items[0];
}

}  // namespace

CStandardMotionProfileController::CStandardMotionProfileController()
    : m_profile(std::make_unique<CMotionProfile>()) {
  // Without a shell the unit stays empty and the fields are still constructed, so a controller can
  // be created outside the running application.
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString timeUnit = shell != nullptr ? shell->GetDefaultUnit("4") : CLunexString();
  for (CQNTechvalue* field :
       {&m_time, &m_timeOneThirdTrapeze, &m_timeTrapeze, &m_timeTriangle, &m_timeCamImport}) {
    // Made afresh, so that the field knows its unit's dimension and offers its units.
    *field = CQNTechvalue(timeUnit, 0);
  }
  CreateDefaultFlags();
}

// The copy gets a CMotionProfile object of its own, since the unique_ptr cannot be shared.
// CreateDefaultFlags is not called here: the flags are named values and come with the base class
// copy.
CStandardMotionProfileController::CStandardMotionProfileController(
    const CStandardMotionProfileController& other)
    : CMotionProfileController(other),
      m_profile(std::make_unique<CMotionProfile>(*other.m_profile)),
      m_time(other.m_time),
      m_timeOneThirdTrapeze(other.m_timeOneThirdTrapeze),
      m_timeTrapeze(other.m_timeTrapeze),
      m_timeTriangle(other.m_timeTriangle),
      m_timeCamImport(other.m_timeCamImport) {}

// Defined here and not in the header, because destroying the unique_ptr needs the complete
// CMotionProfile, which the header only forward-declares.
CStandardMotionProfileController::~CStandardMotionProfileController() = default;

// Fills gaps only: a flag that is already held, even as false, keeps its value. ResetPage, in
// contrast, overwrites the three flags.
void CStandardMotionProfileController::CreateDefaultFlags() {
  for (const char* flag : {kShowDistance, kShowSpeed, kShowAcceleration}) {
    if (!HasValue(flag)) StoreValue(flag, CVariant(true));
  }
}

bool CStandardMotionProfileController::Load(const CLunexString& node) {
  return ReadData(node) && m_profile->Load(node);
}

bool CStandardMotionProfileController::Save(const CLunexString& node) {
  return WriteData(node) && m_profile->Save(node);
}

CLunexString CStandardMotionProfileController::GetDialogBase(const CLunexString& session) const {
  return JoinStoreKey(session, GetDialogVarsPath());
}

// Decides by the variables path and not by the dialog name, so handlers that do not receive the
// dialog can still find their error line. A path that contains ROTATIV, such as one ending in
// IDD_MOTION_PROFILE_ROTATIVE, gives 1.
int CStandardMotionProfileController::GetErrorPage() const {
  return GetDialogVarsPath().Find("ROTATIV") >= 0 ? 1 : 0;
}

// ---- Events ----

bool CStandardMotionProfileController::OnDialogEvent(bool& handled, const CLunexString& session,
                                                     const CLunexString& event, const CLunexString& dialog) {
  if (IsMainDialog(dialog)) {
    // The report is stored below the linear page's path, whichever main dialog raised the event,
    // so it is cleared there and not below the dialog base.
    SetStoreText(JoinStoreKey(session, CLunexString(kLinearPage) + ".JERK_REPORT"), "");
    // Read before the handler runs, because the stored index is checked against the current phase
    // count and an insertion or deletion changes that count.
    int selection = GetSelectedPhase(session);
    const bool combo = event.Find("_COMBO") >= 0;
    if (!combo) SetPageErrorMessage(dialog == "IDD_MOTION_PROFILE_ROTATIVE" ? 1 : 0, "");

    const int insertAt = selection < 0 ? -1 : selection;
    if (event == "INIT") {
      InitPage(session);
      SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.RESET_MESSAGE"),
                   GetAppText("MSG_ResetFullProfile"));
    } else if (event == "IDC_EINFUEGEN_BEWEGUNG_BUTTON") {
      // The handler returns the row to select afterwards: the new row on success, the old
      // selection when the input was rejected. RefreshPage below stores it.
      selection = InsertSinglePhase(session, insertAt);
    } else if (event == "IDC_BEARBEITEN_BEWEGUNG_BUTTON") {
      EditSinglePhase(session, selection);
    } else if (event == "IDC_LOESCHEN_BEWEGUNG_BUTTON") {
      (void)DeleteSinglePhase(session, selection);
    } else if (!AssistentKindOfButton(event, &AssistentButtons::insert).IsEmpty()) {
      selection = InsertAssistentGroup(event, session, insertAt);
    } else if (!AssistentKindOfButton(event, &AssistentButtons::edit).IsEmpty()) {
      (void)EditAssistentGroup(event, selection, session);
    } else if (!AssistentKindOfButton(event, &AssistentButtons::remove).IsEmpty()) {
      (void)DeleteAssistentGroup(event, selection, session);
    } else if (event == "IDC_RESET_BUTTON") {
      // The reset comes first, so that InitPage writes the fresh flags to the page and not the
      // ones being discarded.
      ResetPage(session);
      InitPage(session);
    } else if (event == "IDC_ABBRECHEN_BUTTON") {
      if (IApplicationShell* shell = GetApplicationShell()) shell->CloseCurrentAxis(session);
    } else {
      OnOtherEvent(handled, session, event, dialog);
    }

    // A CAM file the page posted with any other event is not kept for a later one.
    DiscardCAMUpload(JoinStoreKey(session, MakeCAMUploadKey(GetDialogVarsPath())));
    if (event != "EXIT" && event != "IDC_WEITER_BUTTON" && event != "IDC_ABBRECHEN_BUTTON") {
      // After a reset the page still posts the old fields; reading them back would undo it.
      if (event != "INIT" && event != "IDC_RESET_BUTTON") ReadDialog(session);
      // Must run before the drawing: for an event without "_COMBO" it stores the new selection and
      // the flags, and DrawProfileImage reads both back from the store. In the other order the
      // picture would be drawn with the previous selection.
      RefreshPage(session, event, selection);
      DrawProfileImage(session, false);
    }
    handled = event != "IDC_SAVE_UNFINISHED_BUTTON";
  } else if (IsImageDialog(dialog)) {
    // Closing the image dialog needs no new picture, so none is rendered for it.
    if (event != "IDC_SCHLIESSEN_BUTTON") DrawProfileImage(session, true);
    handled = true;
  }
  return true;
}

void CStandardMotionProfileController::OnOtherEvent(bool& /*handled*/, const CLunexString& /*session*/,
                                                    const CLunexString& /*event*/,
                                                    const CLunexString& /*dialog*/) {}

// Insertion goes behind the whole group, so a new phase cannot split one. With a single phase in
// row 0, a group in rows 1 to 3 and a single phase in row 4, selecting row 2 gives 4. No valid
// selection gives −1, which means append.
int CStandardMotionProfileController::GetInsertPosition(int selection) const {
  if (selection < 0 || selection >= m_profile->GetPhaseCount()) return -1;
  return m_profile->GetIndexAfterGroup(selection);
}

int CStandardMotionProfileController::GetFirstRowOfGroup(int row) const {
  // An assistant index of −1 marks a single phase, which is its own first row. Otherwise the loop
  // walks back while the row before has the same index: in a group of rows 1 to 3, row 3 leads to
  // 1. Two adjacent groups stay apart because their indices differ.
  const int group = m_profile->GetAssistentIndex(row);
  if (group == -1) return row;
  while (row > 0 && m_profile->GetAssistentIndex(row - 1) == group) --row;
  return row;
}

double CStandardMotionProfileController::GetGroupStartSpeed(int row,
                                                            const AMotionProfileAssistent& assistant) const {
  // The time is needed just to satisfy GetInsertionStart; only the speed is used. It is returned
  // in the assistant's own unit, because Validate takes a bare number without a unit.
  CQNTechvalue time("16", 0);
  CQNTechvalue speed(assistant.GetSpeedUnit(), 0);
  // Both outputs are given, so the profile answers.
  (void)m_profile->GetInsertionStart(row, &time, &speed);
  return speed.GetValue(assistant.GetSpeedUnit());
}

int CStandardMotionProfileController::InsertSinglePhase(const CLunexString& session, int selection) {
  const CLunexString base = GetDialogBase(session);
  const CLunexString phaseType = GetStoreText(JoinStoreKey(base, "PHASETYPE"));
  const CLunexString direction = GetStoreText(JoinStoreKey(base, "DIRECTION"));
  const int position = GetInsertPosition(selection);
  // The speed at the insertion row serves twice: for the direction rule and as the speed from
  // which the new phase is computed.
  const CQNTechvalue startSpeed = GetStartSpeedAt(position);
  // A moving axis cannot reverse, so the direction is checked when the start speed is above 0.
  // From rest, an ACCELERATE phase may go either way and skips the check; a wait type is checked
  // even at rest.
  if ((startSpeed.GetValue(GetSpeedUnit()) > 0 || AMotionPhase::IsWaitType(phaseType)) &&
      !m_profile->IsDirectionAllowed(direction, position, GetSpeedUnit())) {
    SetPageErrorMessage(GetErrorPage(), GetAppText("MSG_NO_DIRECTION_CHANGE"));
    return selection;
  }
  const std::unique_ptr<AMotionPhase> phase(CreatePhaseFromDialog(session, startSpeed, position, false));
  // The page already shows the reason, because CreatePhaseFromDialog writes its own message when
  // it rejects the input.
  if (!phase) return selection;
  // A starter that opens an empty profile gives its end speed to the profile as the start speed.
  // The test must come before the insertion, since afterwards the count is no longer 0.
  if (phase->IsStarter() && m_profile->GetPhaseCount() == 0) m_profile->SetStartSpeed(phase->GetEndSpeed());
  // The new phase was already computed from its start speed, so the recalculation begins one row
  // later: for position 2 at row 3, whose start speed may have changed.
  const int inserted = InsertPhaseCopy(*phase, position);
  // An append (−1) recalculates from the first phase.
  RecalculateFrom(*m_profile, position + 1);
  return inserted;
}

void CStandardMotionProfileController::EditSinglePhase(const CLunexString& session, int selection) {
  // The edit button of the single-phase tab must not alter a row that an assistant generated; such
  // rows change through EditAssistentGroup.
  if (selection < 0 || selection >= m_profile->GetPhaseCount() ||
      m_profile->GetPhaseGroupKind(selection) != "SINGLE_PHASE") {
    return;
  }
  const CQNTechvalue startSpeed = GetStartSpeedAt(selection);
  const std::unique_ptr<AMotionPhase> phase(CreatePhaseFromDialog(session, startSpeed, selection, true));
  if (!phase) return;
  CLunexString error;
  // The profile checks the replacement itself and may refuse it with or without a text. A refusal
  // returns before the start speed is touched, so the profile stays as it was.
  if (!m_profile->ReplacePhase(selection, error, *phase, startSpeed)) {
    if (!error.IsEmpty()) SetPageErrorMessage(GetErrorPage(), error);
    return;
  }
  // Only a replacement that was accepted moves the start of the profile.
  if (selection == 0) {
    // Row 0 determines the start of the profile: a starter sets it to its end speed, any other
    // phase to 0. This also removes the speed of a starter that was just replaced by another type.
    m_profile->SetStartSpeed(phase->IsStarter() ? phase->GetEndSpeed() : CQNTechvalue(GetSpeedUnit(), 0));
  }
  // Starts at the edited row itself and not behind it, because for row 0 the start speed the phase
  // was computed from may have just been replaced.
  RecalculateFrom(*m_profile, selection);
}

bool CStandardMotionProfileController::DeleteSinglePhase(const CLunexString& session, int selection) {
  if (selection < 0 || selection >= m_profile->GetPhaseCount() ||
      m_profile->GetPhaseGroupKind(selection) != "SINGLE_PHASE") {
    return false;
  }
  // Must come before RemovePhase, as the loop runs to the current phase count. Deleting row 2 of 5
  // clears rows 2, 3 and 4; after the removal the count would be 4 and the old row 4 would stay on
  // the page.
  RemovePhaseRows(selection, session);
  // The index was checked to lie inside the profile.
  (void)m_profile->RemovePhase(selection);
  if (selection == 0) {
    // The unit is kept and the value set to 0, so that the speed a deleted starter gave the
    // profile does not outlive it.
    const CLunexString unit = m_profile->GetStartSpeed().GetUnit();
    m_profile->SetStartSpeed(CQNTechvalue(unit, 0));
  }
  // The index now names the phase that followed the deleted one. After deleting the last row it
  // equals the phase count, which RecalculateFrom implementations must accept.
  RecalculateFrom(*m_profile, selection);
  return true;
}

int CStandardMotionProfileController::InsertAssistentGroup(const CLunexString& event,
                                                           const CLunexString& session, int selection) {
  const CLunexString kind = AssistentKindOfButton(event, &AssistentButtons::insert);
  std::unique_ptr<AMotionProfileAssistent> assistant;
  if (kind == "TRAPEZE") assistant.reset(CreateTrapezeAssistent());
  if (kind == "ONETHIRD_TRAPEZE") assistant.reset(CreateOneThirdTrapezeAssistent());
  if (kind == "TRIANGLE") assistant.reset(CreateTriangleAssistent());
  if (kind == "CAM_IMPORT") assistant.reset(CreateCamImportAssistent());
  // Reached for an event that is no insert button and also when the subclass returns null for the
  // kind.
  if (!assistant) return selection;
  assistant->ReadFromDialog(session);
  // The same position is used for the check and for the insertion, so the assistant is validated
  // against the speed it will really start from.
  const int position = GetInsertPosition(selection);
  // The input hook accepts every assistant but a CAM import that cannot read its table; the
  // assistant's own check must pass too, or the profile would keep an assistant without phases.
  if (!assistant->Import() || !assistant->Validate(GetGroupStartSpeed(position, *assistant), true)) {
    return selection;
  }
  const int countBefore = m_profile->GetPhaseCount();
  // The profile receives a clone; the local assistant is released when the handler ends, whether
  // or not phases were generated.
  const int inserted = InsertAssistentPhases(*assistant, position);
  // A generation that gave no phase left nothing behind; the selection stays.
  if (m_profile->GetPhaseCount() == countBefore) return selection;
  RecalculateFrom(*m_profile, position);
  return inserted;
}

bool CStandardMotionProfileController::EditAssistentGroup(const CLunexString& event, int selection,
                                                          const CLunexString& session) {
  const CLunexString kind = AssistentKindOfButton(event, &AssistentButtons::edit);
  // A button works just on a group of its own kind: the trapeze edit button leaves a selected
  // triangle group alone.
  if (kind.IsEmpty() || m_profile->GetPhaseGroupKind(selection) != kind) return false;
  // The pointer belongs to the profile and is used for cloning only. It must not be used after the
  // regeneration, which puts the edited assistant in its place.
  const AMotionProfileAssistent* groupAssistant = m_profile->GetAssistentOfPhase(selection);
  if (groupAssistant == nullptr) return false;
  // The tab goes into a copy: until the new values pass, the group and its assistant stay.
  std::unique_ptr<AMotionProfileAssistent> edited(groupAssistant->Clone());
  edited->ReadFromDialog(session);
  // The speed is taken before the first row of the group, not before the selected one, since the
  // group is generated again as a whole.
  const double startSpeed = GetGroupStartSpeed(GetFirstRowOfGroup(selection), *edited);
  if (!edited->Import() || !edited->Validate(startSpeed, true)) return false;
  // Ownership of the edited assistant passes to the profile here, so the start speed had to be
  // worked out and validated beforehand.
  if (!m_profile->RegenerateAssistentGroup(selection, std::move(edited))) return false;
  RecalculateFrom(*m_profile, selection);
  return true;
}

bool CStandardMotionProfileController::DeleteAssistentGroup(const CLunexString& event, int selection,
                                                            const CLunexString& session) {
  const CLunexString kind = AssistentKindOfButton(event, &AssistentButtons::remove);
  if (kind.IsEmpty() || selection < 0 || selection >= m_profile->GetPhaseCount() ||
      m_profile->GetPhaseGroupKind(selection) != kind) {
    return false;
  }
  // The phases after the group move up to its first row, wherever in the group the selection was.
  const int first = GetFirstRowOfGroup(selection);
  // The table rows go first, while the phase count still includes the group; see DeleteSinglePhase
  // for the effect of the order.
  RemovePhaseRows(first, session);
  // The row was checked to belong to a group.
  (void)m_profile->RemoveAssistent(selection);
  RecalculateFrom(*m_profile, first);
  return true;
}

// ---- Page ----

void CStandardMotionProfileController::InitPage(const CLunexString& session) {
  FillPhaseTypeItems(session);
  FillMotionLawItems(session);
  const CLunexString base = GetDialogBase(session);
  // A starting value for an empty page. With phases in the list, ShowSelection later replaces it
  // where the direction is locked.
  SetDirectionFields(base, "UP");
  SetStoreText(JoinStoreKey(base, "DIRECTION_DISABLED"), "false");
  WriteChartFlags(session);
}

void CStandardMotionProfileController::ReadDialog(const CLunexString& session) { ReadFieldValues(session); }

void CStandardMotionProfileController::ResetPage(const CLunexString& session) {
  // The old profile is destroyed here, so pointers and references obtained from
  // GetPhaseListProfile or GetMotionProfile before a reset are no longer valid.
  m_profile = std::make_unique<CMotionProfile>();
  for (const char* flag : {kShowAcceleration, kShowDistance, kShowSpeed}) StoreValue(flag, CVariant(true));
  for (CQNTechvalue* field :
       {&m_time, &m_timeOneThirdTrapeze, &m_timeTrapeze, &m_timeTriangle, &m_timeCamImport}) {
    *field = CQNTechvalue("16", 0);
  }
  const CLunexString base = GetDialogBase(session);
  for (const char* key : kNameKeys) SetStoreText(JoinStoreKey(base, key), "");
}

void CStandardMotionProfileController::RefreshPage(const CLunexString& session, const CLunexString& event,
                                                   int index) {
  WriteFieldValues(session);
  FillPhaseTable(session);
  // A changed combo box stops here, because ShowSelection would overwrite the tab the user is
  // still filling in with the values of the selected row.
  if (event.Find("_COMBO") >= 0) return;
  CLunexString requirements;
  GetRequirementsText(requirements);
  WriteValuesText(session, requirements);
  ShowSelection(session, index);
  WriteDeleteMessage(session, index);
  SetSelectedPhase(index, session);
  WriteChartFlags(session);
}

void CStandardMotionProfileController::ShowSelection(const CLunexString& session, int index) {
  const CLunexString base = GetDialogBase(session);
  const int count = m_profile->GetPhaseCount();
  if (count == 0) {
    SetStoreText(JoinStoreKey(base, "CAM_UPDATE_DISABLED"), "true");
  } else {
    // The unsigned comparison catches both ends at once, as a negative index becomes a very large
    // number. With 5 phases, 2 stays 2, while −1 and 7 both give row 4.
    const int row = static_cast<unsigned>(index) < static_cast<unsigned>(count) ? index : count - 1;
    const CLunexString kind = m_profile->GetPhaseGroupKind(row);
    if (kind == "SINGLE_PHASE") {
      if (const AMotionPhase* phase = m_profile->GetPhase(row)) phase->WriteToDialog(session);
    } else {
      m_profile->WriteAssistentToDialog(row, session);
    }
    // The group kind doubles as the name of the tab to open, so the page shows the tab whose
    // values were just written.
    SetStoreText(JoinStoreKey(base, "MOTION_PROFILE_TAB"), kind);
    SetStoreText(JoinStoreKey(base, "CAM_UPDATE_DISABLED"), kind == "CAM_IMPORT" ? "false" : "true");
  }
  // The direction may change only where the axis stands after the selected row or group.
  if (count == 0 || m_profile->IsAtRestAfterGroup(index, GetSpeedUnit())) {
    SetStoreText(JoinStoreKey(base, "DIRECTION_DISABLED"), "false");
  } else {
    // While the axis is still moving, the choice is locked and the tabs are set to the direction
    // of the selected group. The next phase entered then carries a direction that fits the motion
    // before it.
    SetStoreText(JoinStoreKey(base, "DIRECTION_DISABLED"), "true");
    SetDirectionFields(base, m_profile->IsGroupDirectionUp(index) ? "UP" : "DOWN");
  }
}

void CStandardMotionProfileController::WriteDeleteMessage(const CLunexString& session, int index) const {
  const int count = m_profile->GetPhaseCount();
  if (count == 0) return;
  // No selection is treated as the last row, matching the row that ShowSelection displays, so the
  // question fits what the user sees.
  const int row = index < 0 ? count - 1 : index;
  const bool single = m_profile->GetPhaseGroupKind(row) == "SINGLE_PHASE";
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.DELETE_PHASE_MESSAGE"),
               GetAppText(single ? "MSG_DeletePhase" : "MSG_DeleteAssistent"));
}

void CStandardMotionProfileController::DrawProfileImage(const CLunexString& session, bool large) {
  // Taken from the page again, because the image dialog does not go through ReadDialog and would
  // otherwise draw with the flags of an earlier event.
  ReadChartFlags(session);
  const int selection = GetSelectedPhase(session);
  const CLunexString file = MakeTempPngFileName();
  const ChartRect rect = large ? ChartRect{0, 0, 795, 490} : ChartRect{0, 0, 550, 210};
  // The large picture has one fixed place below the linear page, even for a rotative profile; the
  // small one lies below the page's own dialog base.
  const CLunexString key =
      large ? JoinStoreKey(session, CLunexString(kLinearPage) + ".MOTION_PROFILE_BIG_IMAGE")
            : JoinStoreKey(GetDialogBase(session), "MOTION_PROFILE_IMAGE");
  // Without a temporary file name nothing is rendered, and a failed rendering is treated the same
  // way: the page gets the empty picture and not a link to a missing file.
  const bool drawn =
      !file.IsEmpty() && CMPDrawingHelper(this).RenderControllerProfile(
                             rect, GetText(kShowDistance) == "true", GetText(kShowSpeed) == "true",
                             GetText(kShowAcceleration) == "true", selection, file, false);
  SetStoreText(key, drawn ? MakeTempUrl(file) : CLunexString(kEmptyPicture));
}

// ---- Fields, flags and selection ----

void CStandardMotionProfileController::WriteFieldValues(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  // A field the store refuses (a path through a leaf) is only missing from the page.
  (void)WriteTechvalueToStore(&m_time, JoinStoreKey(base, "TIME"));
  (void)WriteTechvalueToStore(&m_timeTrapeze, JoinStoreKey(base, "TIME_TRAPEZE"));
  (void)WriteTechvalueToStore(&m_timeOneThirdTrapeze, JoinStoreKey(base, "TIME_ONETHIRD_TRAPEZE"));
  (void)WriteTechvalueToStore(&m_timeTriangle, JoinStoreKey(base, "TIME_TRIANGLE"));
  (void)WriteTechvalueToStore(&m_timeCamImport, JoinStoreKey(base, "TIME_CAM_IMPORT"));
}

void CStandardMotionProfileController::ReadFieldValues(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  // A field the page did not post keeps its value.
  (void)ReadTechvalueFromStore(&m_time, JoinStoreKey(base, "TIME"));
  (void)ReadTechvalueFromStore(&m_timeTrapeze, JoinStoreKey(base, "TIME_TRAPEZE"));
  (void)ReadTechvalueFromStore(&m_timeOneThirdTrapeze, JoinStoreKey(base, "TIME_ONETHIRD_TRAPEZE"));
  (void)ReadTechvalueFromStore(&m_timeTriangle, JoinStoreKey(base, "TIME_TRIANGLE"));
  (void)ReadTechvalueFromStore(&m_timeCamImport, JoinStoreKey(base, "TIME_CAM_IMPORT"));
  ReadChartFlags(session);
}

void CStandardMotionProfileController::WriteChartFlags(const CLunexString& session) const {
  const CLunexString base = GetDialogBase(session);
  for (const ChartFlagKey& entry : kChartFlagKeys)
    SetStoreText(JoinStoreKey(base, entry.key), GetText(entry.flag));
}

void CStandardMotionProfileController::ReadChartFlags(const CLunexString& session) {
  const CLunexString base = GetDialogBase(session);
  for (const ChartFlagKey& entry : kChartFlagKeys) {
    // An absent check box counts as unchecked, unlike a time field that was not posted, which
    // keeps its value. "TRUE" gives true; "", "false" and "1" give false.
    StoreValue(entry.flag, CVariant(GetStoreText(JoinStoreKey(base, entry.key)).CompareNoCase("true") == 0));
  }
}

int CStandardMotionProfileController::GetSelectedPhase(const CLunexString& session) const {
  const CLunexString text = GetStoreText(JoinStoreKey(GetDialogBase(session), "MOTION_PHASE_SELECTED"));
  // A missing selection is told apart from row 0 before the text is converted to a number.
  if (text.IsEmpty()) return -1;
  const int index = CVariant(text).ToInt();
  // A stored index can be out of date after a deletion. With 4 phases, "3" gives 3, but "4" gives
  // −1, so the handlers see no selection and not a wrong row.
  return index >= 0 && index < m_profile->GetPhaseCount() ? index : -1;
}

void CStandardMotionProfileController::SetSelectedPhase(int index, const CLunexString& session) const {
  const int count = m_profile->GetPhaseCount();
  // For an empty profile count − 1 is −1, which GetSelectedPhase reads back as no selection.
  const int stored = static_cast<unsigned>(index) < static_cast<unsigned>(count) ? index : count - 1;
  SetStoreText(JoinStoreKey(GetDialogBase(session), "MOTION_PHASE_SELECTED"), CVariant(stored).ToString());
}

void CStandardMotionProfileController::SetDirectionFields(const CLunexString& base,
                                                          const CLunexString& direction) {
  for (const char* key : kDirectionKeys) SetStoreText(JoinStoreKey(base, key), direction);
}

void CStandardMotionProfileController::RemovePhaseRows(int index, const CLunexString& session) const {
  const CLunexString table = JoinStoreKey(session, GetDialogVarsPath() + ".MOTION_PHASE");
  // The upper bound is the current phase count, so callers must remove the rows before they shrink
  // the profile.
  for (int i = index < 0 ? 0 : index; i < m_profile->GetPhaseCount(); ++i) {
    // A row that was never written has nothing to remove.
    (void)CQNSStore::Remove(MakeIndexedKey(table, i));
  }
}

void CStandardMotionProfileController::FillPhaseTypeItems(const CLunexString& session) const {
  CLunexStringList items;
  FillItemList(GetDialogBase(session), items, "PHASETYPE",
               MakeItemList(kPhaseTypeItems.data(), kPhaseTypeItems.size(), items));
}

void CStandardMotionProfileController::FillMotionLawItems(const CLunexString& session) const {
  CLunexStringList items;
  // The list is filled once, before the loop, and then offered under the four law keys with the
  // same default.
  const CLunexString selected = MakeItemList(kMotionLawItems.data(), kMotionLawItems.size(), items);
  for (const char* key : kMotionLawKeys) FillItemList(GetDialogBase(session), items, key, selected);
}

void CStandardMotionProfileController::PropagateDirections(int index, CMotionProfile& profile) {
  bool haveDirection = false;
  bool up = true;
  // Starts one row early so that the phase before the change can supply the direction. For index 3
  // the walk begins at row 2; if that is a CONSTANT phase, it stays unchanged, as no direction is
  // known yet.
  for (int i = index - 1 < 0 ? 0 : index - 1; i < profile.GetPhaseCount(); ++i) {
    AMotionPhase* phase = profile.GetPhase(i);
    if (phase == nullptr) continue;
    // Only these two types set the direction; other phases in between do not clear it. ACCELERATE
    // up, CONSTANT down, BRAKE down, CONSTANT up becomes up, up, down, down.
    if (phase->IsAccelerate() || phase->IsBrake()) {
      haveDirection = true;
      up = phase->IsDirectionUp();
    } else if (phase->IsConstant() && haveDirection && phase->IsDirectionUp() != up) {
      phase->SetDirectionUp(up);
    }
  }
}

void CStandardMotionProfileController::WriteTimeCell(const CLunexString& row, const CQNTechvalue* value,
                                                     bool /*directionUp*/) const {
  // The time cell is written without regard to the direction, whereas the two speed cells pass it
  // on.
  WritePhaseTimeCell(value, row);
}

void CStandardMotionProfileController::WriteStartSpeedCell(const CLunexString& row, const CQNTechvalue* value,
                                                           bool directionUp) const {
  WritePhaseStartSpeedCell(value, row, directionUp, GetSpeedUnit());
}

void CStandardMotionProfileController::WriteEndSpeedCell(const CLunexString& row, const CQNTechvalue* value,
                                                         bool directionUp) const {
  WritePhaseEndSpeedCell(value, row, directionUp, GetSpeedUnit());
}

// ---- Profile ----

CQNTechvalue CStandardMotionProfileController::GetStartSpeedAt(int index) const {
  const CLunexString unit = GetSpeedUnit();
  const CQNTechvalue speed = m_profile->GetSpeedBeforePhase(index, unit);
  // A speed without a unit means that the profile had none to give, and counts as 0. The result is
  // expressed in the page's speed unit in both cases, so callers can compare it directly.
  return CQNTechvalue(unit, speed.GetUnit().IsEmpty() ? 0 : speed.GetValue(unit));
}

int CStandardMotionProfileController::InsertPhaseCopy(const AMotionPhase& phase, int index) {
  // The caller keeps its phase, and the profile owns the clone. InsertSinglePhase relies on this,
  // as its own phase is released on return.
  return m_profile->InsertPhase(std::unique_ptr<AMotionPhase>(phase.Clone()), index);
}

int CStandardMotionProfileController::InsertAssistentPhases(const AMotionProfileAssistent& assistant,
                                                            int index) {
  return m_profile->AddAssistent(std::unique_ptr<AMotionProfileAssistent>(assistant.Clone()), index);
}

bool CStandardMotionProfileController::HasCamImportPhase() const { return m_profile->HasCAMImportLaw(); }

bool CStandardMotionProfileController::HasPhases() const { return m_profile->GetPhaseCount() > 0; }

void CStandardMotionProfileController::CopyProfileForMotorSearch(
    const CStandardMotionProfileController* controller, CMotionProfile& target) {
  // Leaves the target as it was, so the caller must not take an unchanged target for an empty
  // profile.
  if (controller == nullptr) return;
  if (GetStoreText(JoinStoreKey(GetSessionPath(), "TMP.USE_BIG_PROFILE_FOR_MOTORSEARCH")) == "true") {
    controller->m_profile->CopyExpandingCAMImports(target);
  } else {
    target = *controller->m_profile;
  }
}

void CStandardMotionProfileController::CopyProfileTo(CMotionProfile& target) const { target = *m_profile; }

double CStandardMotionProfileController::GetAxisSlope() const {
  // A dynamic_cast of a null pointer gives null, so a controller without an owner, such as a fresh
  // copy, passes through both steps and ends with slope 0.
  const auto* axis = dynamic_cast<const CAxisDesignController*>(GetOwner());
  const auto* mechanics =
      axis != nullptr ? dynamic_cast<const CMechanicsController*>(axis->GetMechanicsController()) : nullptr;
  return mechanics != nullptr ? mechanics->GetAxisSlope() : 0;
}
