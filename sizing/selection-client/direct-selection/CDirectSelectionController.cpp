// CDirectSelectionController.cpp - the four lists of a directly selected axis and the page
// events, project record and searches forwarded to the list the page shows.
#include "selection-client/direct-selection/CDirectSelectionController.h"

#include <stdexcept>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/direct-selection/DirectSelectionHandlers.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/search/IDirectSelectionServices.h"

namespace {

// Page value, below the session, that names the list shown. GetListNameFromPage reads it, and INIT
// writes it from the project's list name.
constexpr const char* kDirectSearchListKey = "DLGDATA.DLGVARS.IDD_DIRECT_SELECTION.SEARCH_LIST";
// Written by Save as the controller's "__VERSION__". Load does not read it back; the age of a
// record is judged by each handler from its own node.
constexpr double kDirectControllerVersion = 5.0;

std::unique_ptr<CObject> CreateDirectSelectionController() {
  return std::make_unique<CDirectSelectionController>();
}

bool IsDirectDetailsDialog(const CLunexString& dialog) {
  return dialog == "IDD_DETAILS_LINEAR" || dialog == "IDD_DETAILS_ROTATIVE" || dialog == "IDD_DETAILS_S1" ||
         dialog == "IDD_DETAILS_MAIN_SPINDLE";
}

bool IsDirectSearchButton(const CLunexString& event) {
  return event == "IDC_ROTATIVE_ANTRIEB_SUCHEN_BUTTON" || event == "IDC_LINEAR_ANTRIEB_SUCHEN_BUTTON" ||
         event == "IDC_MAIN_SPINDLE_ANTRIEB_SUCHEN_BUTTON" || event == "IDC_S1_ANTRIEB_SUCHEN_BUTTON";
}

// Clone answers the base type, so the cast relies on each family's Clone making exactly its own
// class. A list that was never used stays null in the copy and is made on first access.
template <class Handler>
std::unique_ptr<Handler> CloneDirectHandler(const std::unique_ptr<Handler>& handler) {
  if (!handler) return nullptr;
  return std::unique_ptr<Handler>(static_cast<Handler*>(handler->Clone()));
}

}  // namespace

const CRuntimeClass CDirectSelectionController::kRuntimeClass = {"CDirectSelectionController", 1,
                                                                 &CreateDirectSelectionController};

CDirectSelectionController::CDirectSelectionController() = default;

// Copied handlers still point to the axis of the source; GetSafeHandler gives them this
// controller's axis on their next access, so they should be reached through the getters and not
// through the members.
CDirectSelectionController::CDirectSelectionController(const CDirectSelectionController& other)
    : CMotorSelectionController(other),
      m_servoRotative(CloneDirectHandler(other.m_servoRotative)),
      m_servoLinear(CloneDirectHandler(other.m_servoLinear)),
      m_s1(CloneDirectHandler(other.m_s1)),
      m_mainSpindle(CloneDirectHandler(other.m_mainSpindle)),
      m_listName(other.m_listName) {}

CDirectSelectionController::~CDirectSelectionController() = default;

// Makes the handler on first use and renews its borrowed pointers on every call. The result is
// never null: a failed allocation becomes a runtime_error, so callers need no check of their own.
// The handler stays owned by the member.
template <class Handler>
ADirectSelectionHandler* CDirectSelectionController::GetSafeHandler(std::unique_ptr<Handler>& handler) {
  if (!handler) {
    try {
      handler = std::make_unique<Handler>();
    } catch (const std::bad_alloc&) {
      throw std::runtime_error("CDirectSelectionController::GetSafeHandler(): no handler could be made");
    }
  }
  // Repeated on each access because the axis and the progress can change after the handler was
  // made. A null axis leaves the handler's old one in place, while a null progress does replace
  // the old one.
  handler->SetAxisController(GetAxisController());
  handler->SetProgress(GetDirectSelectionProgress());
  return handler.get();
}

ADirectSelectionHandler* CDirectSelectionController::GetSafeServoRotativeHandler() {
  return GetSafeHandler(m_servoRotative);
}
ADirectSelectionHandler* CDirectSelectionController::GetSafeServoLinearHandler() {
  return GetSafeHandler(m_servoLinear);
}
ADirectSelectionHandler* CDirectSelectionController::GetSafeS1Handler() { return GetSafeHandler(m_s1); }
ADirectSelectionHandler* CDirectSelectionController::GetSafeMainSpindleHandler() {
  return GetSafeHandler(m_mainSpindle);
}

// The match is exact, and any other name gives null, so callers must check the result. Only the
// list asked for is created.
ADirectSelectionHandler* CDirectSelectionController::GetCurrentHandler(const CLunexString& listName) {
  if (listName == "ROTATIVE") return GetSafeServoRotativeHandler();
  if (listName == "LINEAR") return GetSafeServoLinearHandler();
  if (listName == "S1") return GetSafeS1Handler();
  if (listName == "MAIN_SPINDLE") return GetSafeMainSpindleHandler();
  return nullptr;
}

// An empty page value means "ROTATIVE", as on a page where no list was chosen yet. Other text is
// passed on unchecked; GetCurrentHandler then answers null for an unknown name.
CLunexString CDirectSelectionController::GetListNameFromPage(const CLunexString& session) {
  const CLunexString name = GetStoreText(JoinStoreKey(session, kDirectSearchListKey));
  return name.IsEmpty() ? CLunexString("ROTATIVE") : name;
}

void CDirectSelectionController::WriteListNameToPage(const CLunexString& session,
                                                     const CLunexString& listName) {
  SetStoreText(JoinStoreKey(session, kDirectSearchListKey), listName);
}

// Prefers the remembered list name over the page. After loading a project with "LINEAR", while the
// page value is still empty, this gives the linear handler, whereas GetPageHandler would give the
// rotative one. Drive, filter and report queries therefore work before the page has been opened.
ADirectSelectionHandler* CDirectSelectionController::GetAccessorHandler() {
  return GetCurrentHandler(m_listName.IsEmpty() ? GetListNameFromPage(GetSessionPath()) : m_listName);
}

// Follows the page alone and leaves m_listName as it is. The searches and the motor list use it,
// because they act on what the user sees.
ADirectSelectionHandler* CDirectSelectionController::GetPageHandler(const CLunexString& session) {
  return GetCurrentHandler(GetListNameFromPage(session));
}

bool CDirectSelectionController::Load(const CLunexString& node) {
  m_listName = GetStoreText(JoinStoreKey(node, "SEARCH_LIST"));
  // The && chain stops at the first list that fails, so the later ones are not loaded and keep
  // what they held. The list name above is already replaced by then, even when Load answers false.
  return GetSafeServoRotativeHandler()->Load(JoinStoreKey(node, "ROTATIVE")) &&
         GetSafeServoLinearHandler()->Load(JoinStoreKey(node, "LINEAR")) &&
         GetSafeS1Handler()->Load(JoinStoreKey(node, "S1")) &&
         GetSafeMainSpindleHandler()->Load(JoinStoreKey(node, "MAIN_SPINDLE"));
}

bool CDirectSelectionController::Save(const CLunexString& node) {
  // The store refuses a write only for a path through a leaf: the node then takes nothing, and
  // the save must not answer success. A list that fails does not stop the others.
  bool saved = CQNSStore::SetDouble(JoinStoreKey(node, "__VERSION__"), kDirectControllerVersion);
  SetStoreText(JoinStoreKey(node, "SEARCH_LIST"), m_listName);
  // The Save call stands left of && so that it runs even when saved is already false; swapping the
  // operands would skip the remaining lists after one failure. The getter also creates lists not
  // used so far, so all four are asked to save.
  saved = GetSafeServoRotativeHandler()->Save(JoinStoreKey(node, "ROTATIVE")) && saved;
  saved = GetSafeServoLinearHandler()->Save(JoinStoreKey(node, "LINEAR")) && saved;
  saved = GetSafeS1Handler()->Save(JoinStoreKey(node, "S1")) && saved;
  saved = GetSafeMainSpindleHandler()->Save(JoinStoreKey(node, "MAIN_SPINDLE")) && saved;
  return saved;
}

bool CDirectSelectionController::WriteReportRows(std::vector<CLunexStringList>& rows,
                                                 const CLunexString& section) {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  return handler != nullptr && handler->WriteReportTable(rows, section);
}

bool CDirectSelectionController::OnDialogEvent(bool& handled, const CLunexString& session,
                                               const CLunexString& event, const CLunexString& dialog) {
  // The failure report address and the error text belong to one event. Clearing them first keeps
  // the result of an earlier search from showing again after an unrelated click.
  SetStoreText(JoinStoreKey(session, CLunexString(ABaseDirectFilter::kDialogRootPrefix) + "FAILURE_REPORT"),
               "");
  SetErrorMessage(CLunexString());
  if (IsDirectDetailsDialog(dialog)) {
    if (!HasSelectedDrive()) {
      SetSubmitEventDoNothing();
    } else if (CDetailsAssistent* assistant = GetDetailsAssistant()) {
      // The assistant shows its own failures on its page.
      (void)assistant->OnDialogEvent(handled, session, event, dialog);
    } else {
      SetSubmitEventDoNothing();
      handled = true;
    }
    return true;
  }
  if (event == "INIT") {
    // Must come before the handlers run, so that the page opens on the project's list. With an
    // empty name the page keeps its own choice.
    if (!m_listName.IsEmpty()) WriteListNameToPage(session, m_listName);
    // All four lists are prepared, not just the visible one, since the user may switch lists later
    // without another INIT.
    ADirectSelectionHandler* handlers[4] = {GetSafeServoRotativeHandler(), GetSafeServoLinearHandler(),
                                            GetSafeS1Handler(), GetSafeMainSpindleHandler()};
    for (ADirectSelectionHandler* handler : handlers)
      // Each handler shows its own failures on its page; whether the event was taken is in handled.
      (void)handler->OnDialogEvent(handled, session, event, dialog);
    handled = true;
    return true;
  }
  // From here on the accessors follow the page: if the project held "S1" and the user switched to
  // "LINEAR", the next event makes "LINEAR" the current list, and Save stores it.
  m_listName = GetListNameFromPage(session);
  if (ADirectSelectionHandler* handler = GetCurrentHandler(m_listName)) {
    // The four family search buttons are turned into the one event the handlers share. Other
    // events pass unchanged.
    const CLunexString handlerEvent =
        IsDirectSearchButton(event) ? CLunexString("IDC_ANTRIEB_SUCHEN_BUTTON") : event;
    if (handler->OnDialogEvent(handled, session, handlerEvent, dialog)) return true;
  }
  // Reached when the list name is unknown or the handler answers false. The event is then
  // swallowed, except for saving an unfinished project, which is left with handled untouched.
  if (event != "IDC_SAVE_UNFINISHED_BUTTON") {
    SetSubmitEventDoNothing();
    handled = true;
  }
  return true;
}

bool CDirectSelectionController::HasSelectedDrive() {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  return handler != nullptr && handler->GetSelectedDrive() != nullptr;
}

CDrive* CDirectSelectionController::GetSelectedDrive() {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  return handler != nullptr ? handler->GetSelectedDrive() : nullptr;
}

// Each call also refreshes an existing assistant with the selected drive and the filter, so a
// details dialog shows the current selection.
CDetailsAssistent* CDirectSelectionController::GetDetailsAssistant() {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  return handler != nullptr ? handler->GetDetailsAssistant() : nullptr;
}

CDrives* CDirectSelectionController::Search(CSearchReport& report) {
  ADirectSelectionHandler* handler = GetPageHandler(GetSessionPath());
  return handler != nullptr ? handler->Search(report) : nullptr;
}

// Comes before StagedSearch, which needs the controller list made here. For an unknown list the
// answer is false and errorText and stop stay as the caller set them.
bool CDirectSelectionController::StagedBuildTechnicalSearchData(CLunexString& errorText, bool& stop,
                                                                const CLunexString& session) {
  ADirectSelectionHandler* handler = GetPageHandler(session);
  return handler != nullptr && handler->PrepareStagedSearch(errorText, stop, session);
}

bool CDirectSelectionController::FinishSearch(CLunexString& errorFile, int& selectedRow,
                                              const CLunexString& session) {
  ADirectSelectionHandler* handler = GetPageHandler(session);
  return handler != nullptr && handler->FinishSearch(errorFile, selectedRow, session);
}

ABaseDCBusCalculator* CDirectSelectionController::CreateDCBusCalculator(
    ABaseTechnicalSearchData* /*searchData*/, CDrive* drive, ABaseFilter* filter,
    ABaseTechnicalSearchDataCache* /*cache*/) {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  return handler != nullptr ? handler->CreateDCBusCalculator(drive, filter) : nullptr;
}

// Hands out the filter that the handler holds, made on first use. It is not a new object, so it
// stays the handler's property.
ABaseFilter* CDirectSelectionController::CreateFilter() { return GetFilter(); }

ABaseFilter* CDirectSelectionController::GetFilter() {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  return handler != nullptr ? handler->GetFilter() : nullptr;
}

CDetailsAssistent* CDirectSelectionController::CreateDetailsAssistant() { return GetDetailsAssistant(); }

void CDirectSelectionController::WriteMotorList(const CLunexString& session) {
  if (ADirectSelectionHandler* handler = GetPageHandler(session)) handler->WriteMotorList(session);
}

void CDirectSelectionController::RemoveMotorList(const CLunexString& session) {
  if (ADirectSelectionHandler* handler = GetPageHandler(session)) handler->RemoveMotorList(session);
}

CLunexString CDirectSelectionController::GetPreselectionErrorText(int code) {
  ADirectSelectionHandler* handler = GetPageHandler(GetSessionPath());
  return handler != nullptr ? handler->GetPreselectionErrorText(code) : CLunexString();
}

// With an unknown list the answer is 0 and motors is not changed.
int32_t CDirectSelectionController::PreselectWithFilter(CLunexString& motors) {
  ADirectSelectionHandler* handler = GetPageHandler(GetSessionPath());
  return handler != nullptr ? handler->PreselectWithFilter(motors) : 0;
}

// Called once per motor type, between StagedBuildTechnicalSearchData and FinishSearch. The caller
// owns the returned drives; null means no list matched, and the message and flags are then
// untouched.
CDrives* CDirectSelectionController::StagedSearch(CLunexString& message, bool& headersSet, bool& cancelled,
                                                  bool& stop, const CLunexString& session,
                                                  const CLunexString& motorType) {
  ADirectSelectionHandler* handler = GetPageHandler(session);
  return handler != nullptr ? handler->StagedSearch(message, headersSet, cancelled, stop, motorType)
                            : nullptr;
}

void CDirectSelectionController::WriteWorkingPointDetails(DetailsLineList& lines) {
  if (ADirectSelectionHandler* handler = GetAccessorHandler()) handler->WriteWorkingPointTable(lines);
}

// The points are emptied when there is no handler, so that a reused vector does not draw the
// points of an earlier curve.
void CDirectSelectionController::GetWorkingPointsForCurve(SpeedValuePoints& points, int curveKind) {
  ADirectSelectionHandler* handler = GetAccessorHandler();
  if (handler != nullptr)
    handler->GetCurvePoints(points, curveKind);
  else
    points.clear();
}
