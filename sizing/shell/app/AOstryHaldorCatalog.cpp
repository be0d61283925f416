// AOstryHaldorCatalog.cpp - initialisation, the owned objects and the event dispatch of the
// application catalogue.
#include "shell/app/AOstryHaldorCatalog.h"

#include <cassert>
#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "host/app/CQuindleUIApp.h"
#include "mechanics/framework/PageUtilities.h"
#include "shell/app/AOstryHaldorApp.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/app/COstryHaldorMainFrame.h"
#include "shell/app/FileDialogPage.h"
#include "shell/internal/SessionPage.h"
#include "shell/windows/CDisclaimerDlg.h"
#include "shell/windows/DisclaimerPrompt.h"

#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/AOstryHaldorPresets.h"
#include "shell/data/AOstryHaldorUnitDataServer.h"
#include "shell/data/CDefaultUnits.h"
#include "shell/data/ProgramConfiguration.h"

// Turns browser page events into actions on a session's project, axes and settings. OnEvent
// settles the file dialog pages first and hands the rest to DispatchPageEvent, which may rewrite
// the event and dialog, tries the page handlers and falls back to the session's drive handler.
// Data servers, presets and default units are made on first use and kept by the catalogue, while
// the drive handler lives in the store under the session's path. Project state is tied to the
// session id as well as the path. Init re-arms the first-start check, forgets all project state
// and loads the program configuration.
AOstryHaldorCatalog::AOstryHaldorCatalog() = default;

// The default units refer to the unit data server: they go first.
AOstryHaldorCatalog::~AOstryHaldorCatalog() { m_defaultUnits.reset(); }

void AOstryHaldorCatalog::Init() {
  m_firstStart = true;
  m_sessionProjects.clear();
  // Always true.
  (void)RegisterControllerFactories();
  // Always true; a missing row keeps its default.
  (void)GetDataServer().ReadConfiguration(GetProgramConfiguration());
}

// The factory must answer a new object, because the smart pointer takes it over and later calls
// return the same one. The assert checks this only in builds that keep asserts.
AOstryHaldorDataServer& AOstryHaldorCatalog::GetDataServer() {
  if (!m_dataServer) m_dataServer.reset(CreateDataServer());
  assert(m_dataServer && "the catalogue's data-server factory answered no object");
  return *m_dataServer;
}

AOstryHaldorUnitDataServer& AOstryHaldorCatalog::GetUnitDataServer() {
  if (!m_unitDataServer) m_unitDataServer.reset(CreateUnitDataServer());
  assert(m_unitDataServer && "the catalogue's unit-data-server factory answered no object");
  return *m_unitDataServer;
}

// One presets object per session path. The map slot is taken by reference so that the new object
// lands in the map itself; a copy of the lookup would leave the slot empty.
AOstryHaldorPresets& AOstryHaldorCatalog::GetPresets(const CLunexString& session) {
  std::unique_ptr<AOstryHaldorPresets>& presets = m_presets[session];
  if (!presets) presets.reset(CreatePresets(session));
  assert(presets && "the catalogue's presets factory answered no object");
  return *presets;
}

// Making the default units also makes the unit data server, whose reference they keep; that is why
// the destructor drops them before the server.
CDefaultUnits& AOstryHaldorCatalog::GetDefaultUnits() {
  if (!m_defaultUnits) m_defaultUnits = std::make_unique<CDefaultUnits>(GetUnitDataServer());
  return *m_defaultUnits;
}

CLunexString AOstryHaldorCatalog::GetMenuTreeItem(const CLunexString& dialogId,
                                                  const CLunexString& sessionPath) const {
  // The table lookup comes first, so a dialog missing from it answers an empty text even when the
  // direct selection is active.
  const auto found = m_menuItems.find(dialogId);
  if (found == m_menuItems.end()) return CLunexString();
  const bool details = dialogId == "IDD_DETAILS_ROTATIVE" || dialogId == "IDD_DETAILS_LINEAR" ||
                       dialogId == "IDD_DETAILS_S1" || dialogId == "IDD_DETAILS_MAIN_SPINDLE";
  // The four details pages belong to both ways of working. With SELECTION_TYPE "DIRECT" they mark
  // the direct selection's menu item, otherwise the item from the table.
  if (details && GetStoreText(sessionPath + ".DLGDATA.DLGVARS.SELECTION_TYPE") == "DIRECT")
    return "IDC_ANTRIEBSAUSWAHL_DIREKT";
  return found->second;
}

CLunexString AOstryHaldorCatalog::GetUserIniFile() const {
  CQuindleUIApp* app = CQuindleUIApp::GetRunningApp();
  return app != nullptr ? app->GetIniFilePath() : CLunexString();
}

// Creates the entry when there is none and starts it afresh when the session id has changed. If
// the path was last used with id "A" and now carries "B", the old project's file and path are
// dropped and "B" is noted; the next call finds "B" and changes nothing.
AOstryHaldorCatalog::SessionProject& AOstryHaldorCatalog::ProjectOf(const CLunexString& session) {
  SessionProject& project = m_sessionProjects[session];
  const CLunexString id = SessionText(session, "sessionid");
  if (project.sessionId != id) {
    project = SessionProject();
    project.sessionId = id;
  }
  return project;
}

// The reading counterpart of ProjectOf: it neither creates nor resets an entry. One left by an
// earlier session id counts as absent and answers null.
const AOstryHaldorCatalog::SessionProject* AOstryHaldorCatalog::FindProjectOf(
    const CLunexString& session) const {
  const auto found = m_sessionProjects.find(session);
  return found != m_sessionProjects.end() && found->second.sessionId == SessionText(session, "sessionid")
             ? &found->second
             : nullptr;
}

// A project with a file counts as user work even when unmodified; one without a file counts only
// when its flag reads exactly "MODIFIED".
bool AOstryHaldorCatalog::HoldsUserWork(const CLunexString& session) const {
  return HasFile(session) || SessionText(session, "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG") == "MODIFIED";
}

// A session with no valid entry counts as new, whereas HasFile answers false and GetProjectPath an
// empty text for it.
bool AOstryHaldorCatalog::IsNewProject(const CLunexString& session) const {
  const SessionProject* project = FindProjectOf(session);
  return project == nullptr || project->newProject;
}

bool AOstryHaldorCatalog::HasFile(const CLunexString& session) const {
  const SessionProject* project = FindProjectOf(session);
  return project != nullptr && project->hasFile;
}

CLunexString AOstryHaldorCatalog::GetProjectPath(const CLunexString& session) const {
  const SessionProject* project = FindProjectOf(session);
  return project != nullptr ? project->projectPath : CLunexString();
}

bool AOstryHaldorCatalog::IsNewProject() const { return IsNewProject(GetSessionPath()); }
bool AOstryHaldorCatalog::HasFile() const { return HasFile(GetSessionPath()); }

// Answers the session's drive handler, making one when the store has none or renew is set. The
// store owns it, so callers must not delete the pointer, and they must check it for null.
AOstryHaldorDriveHandler* AOstryHaldorCatalog::GetCurrentDriveHandler(const CLunexString& session,
                                                                      bool renew) {
  const CLunexString path = JoinStoreKey(session, "CATALOG.DRIVE_HANDLER");
  IQNObject* stored = nullptr;
  if (!CQNSStore::GetObject(path, stored) || stored == nullptr || renew) {
    std::unique_ptr<AOstryHaldorDriveHandler> made(CreateDriveHandler());
    assert(made && "the catalogue's drive-handler factory answered no object");
    // The store owns the handler once it takes it; one it refuses is freed here.
    if (CQNSStore::SetObject(path, made.get(), /*clone=*/false)) static_cast<void>(made.release());
    stored = nullptr;
    // A refused handler leaves stored null, which is answered below.
    (void)CQNSStore::GetObject(path, stored);
    // Only this creating branch sets up the preferred types, so a handler already in the store
    // keeps the ones it has.
    if (auto* handler = dynamic_cast<AOstryHaldorDriveHandler*>(stored)) handler->InitPreferredTypes();
  }
  // The cast is repeated for the path that found an object in the store. Something of another type
  // there is not replaced unless renew is set; it leads to the log line and a null answer.
  auto* handler = dynamic_cast<AOstryHaldorDriveHandler*>(stored);
  if (handler == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "AOstryHaldorCatalog::GetCurrentDriveHandler(..) could not get "
                                             "a valid drive handler for the session "
                                          << session << "\n";
  }
  return handler;
}

// The stored name counts only once the project has a file; until then the translated "unnamed" is
// shown, even if the store holds a name.
CLunexString AOstryHaldorCatalog::GetProjectName(const CLunexString& session) {
  CLunexString name;
  if (HasFile(session) && CQNSStore::GetString(JoinStoreKey(session, "PROJECT.NAME"), name)) return name;
  return GetAppText("unnamed");
}

CLunexString AOstryHaldorCatalog::GetCurrentAxisName(const CLunexString& session) {
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  return handler != nullptr ? handler->GetCurrentAxisName(session) : GetAppText("unnamed");
}

// Null when there is no valid handler. Asking can itself create the session's handler, as with
// GetCurrentAxisName.
const CPreferredTypes* AOstryHaldorCatalog::GetPreferredTypes(const CLunexString& session) {
  AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
  return handler != nullptr ? &handler->GetPreferredTypes() : nullptr;
}

bool AOstryHaldorCatalog::OnEvent(const CLunexString& sessionPath, const CLunexString& receivedEvent,
                                  const CLunexString& receivedDialog) {
  // The dialog pages' own events must leave before the clean-up below, which would erase the
  // pending dialog they answer.
  if (receivedDialog == kFileDialogPageId || receivedDialog == kFileReplacePageId)
    return OnFileDialogPageEvent(sessionPath, receivedEvent);
  // A dialog page left without an answer (the browser's back button) asks nothing any more.
  m_fileDialogs.erase(sessionPath);
  SetSessionText(sessionPath, kFileDialogStateKey, "");
  ResetFileDialogPage();
  const bool result = DispatchPageEvent(sessionPath, receivedEvent, receivedDialog);
  OfferFileDialogPage(sessionPath, receivedEvent, receivedDialog);
  // Handled after the dispatch, so that the message is the last thing written to ERROR_MESSAGE and
  // no page handler can clear it.
  const auto kept = m_dialogReturnMessages.find(sessionPath);
  if (kept != m_dialogReturnMessages.end()) {
    // The page the dialog returns to opens with the message its event left.
    if (receivedEvent == "INIT" && !kept->second.IsEmpty())
      SetSessionText(sessionPath, "DLGDATA.DLGVARS.ERROR_MESSAGE", kept->second);
    // Dropped after one event of any kind: the message shows at most once, and an event other than
    // INIT discards it unseen.
    m_dialogReturnMessages.erase(kept);
  }
  return result;
}

bool AOstryHaldorCatalog::DispatchPageEvent(const CLunexString& sessionPath,
                                            const CLunexString& receivedEvent,
                                            const CLunexString& receivedDialog) {
  // Working copies that the rewrites below may change; the received event is still needed later
  // for the unfinished save.
  CLunexString event = receivedEvent;
  CLunexString dialog = receivedDialog;
  // Stored before any rewrite, so the current dialog and menu item stay those of the page the user
  // is on, even when the event is handled as another page's.
  SetStoreText(sessionPath + ".DLGDATA.DLGVARS.QNCURRENTDLG", dialog);
  SetStoreText(sessionPath + ".DLGDATA.DLGVARS.MENUTREEITEM", GetMenuTreeItem(dialog, sessionPath));
  if (event == "IDC_EXIT_BUTTON") {
    // Without a main window (server-only, batch) there is nothing to close, and the page that
    // answers must not say that the program has ended (the page script reads the flag).
    const bool closing = PostToMainWindow(COstryHaldorMainFrame::kCloseCommand, 0);
    SetSessionText(sessionPath, "DLGDATA.DLGVARS.PROGRAM_CLOSING", closing ? "true" : "false");
    return true;
  }
  // The page that says the program has ended offers nothing to do.
  if (dialog == "IDD_EXIT") return true;
  // The main page's two ways of working are replayed as start page clicks. For example
  // IDC_DIREKTE_ANTRIEBSAUSWAHL becomes IDC_DIRECT_LABEL on IDD_START; OnStartPageEvent then sets
  // "DIRECT" and turns it into IDC_ANTRIEB_NEU_BUTTON on IDD_PROJECTLIST.
  if (dialog == "IDD_MAIN" && (event == "IDC_DIREKTE_ANTRIEBSAUSWAHL" || event == "IDC_ANTRIEBSBERECHNUNG")) {
    event = event == "IDC_DIREKTE_ANTRIEBSAUSWAHL" ? "IDC_DIRECT_LABEL" : "IDC_FULL_AXIS_LABEL";
    dialog = "IDD_START";
  }
  // The start page offers the project list's new, save and save-as commands; they act on the
  // same project as there, and the catalogue's pages then show the project list. Opening needs
  // the list's choice of a saved project, so the start page only leads there.
  if (dialog == "IDD_MAIN" && (event == "IDC_NEU_BUTTON" || event == "IDC_SPEICHERN_BUTTON" ||
                               event == "IDC_SPEICHERN_UNTER_BUTTON")) {
    dialog = "IDD_PROJECTLIST";
  }
  // These three pages answer for themselves and return, so their events reach neither the drive
  // handler nor the project list refresh at the end.
  if (dialog == "IDD_MAIN") return OnMainPageEvent(sessionPath, receivedEvent);
  if (dialog == "IDD_ABOUT") return OnAboutPageEvent(sessionPath, event);
  if (dialog == "IDD_UPDATE") return HandleUpdatePage(sessionPath, event);
  bool handled = false;
  bool result = true;
  // Kept apart from the chain below because the start page may change dialog to IDD_PROJECTLIST,
  // and the chain must then see the new value in the same pass.
  if (dialog == "IDD_START") {
    bool stop = false;
    result = OnStartPageEvent(sessionPath, event, dialog, handled, stop);
    if (stop) return result;
  }
  if (dialog == "IDD_ADRESSES") {
    result = OnAddressesPageEvent(handled, sessionPath, event);
  } else if (dialog == "IDD_DEFAULT_MASSEINHEITEN") {
    result = OnDefaultUnitsPageEvent(handled, sessionPath, event);
  } else if (dialog == "IDD_OTHER_SETTINGS") {
    result = OnOtherSettingsPageEvent(handled, sessionPath, event);
  } else if (dialog == "IDD_LANGUAGES") {
    result = OnLanguagesPageEvent(handled, sessionPath, event);
  } else if (dialog == "IDD_PROJECTLIST") {
    // Its own branches set handled only for save and export. INIT, new and open therefore go on to
    // the drive handler, unless the delete question has claimed the event.
    OnProjectListEvent(sessionPath, event, handled);
  }
  if (!handled) {
    AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(sessionPath, false);
    if (handler == nullptr) {
      SetSubmitEventDoNothing(sessionPath);
      return true;
    }
    result = handler->OnDialogEvent(handled, sessionPath, event, dialog);
    // The preferred types' accept keeps their use switch among the user's settings.
    if (dialog == "IDD_VORZUGSTYPEN" && event == "IDC_UEBERNEHMEN_BUTTON") SavePresets(sessionPath);
    // Tried only when the drive handler left the event open. On the application selection page the
    // entries must pass the handler's check first; if they fail, nothing is saved.
    if (!handled && receivedEvent == "IDC_SAVE_UNFINISHED_BUTTON") {
      if (dialog == "IDD_APPLICATION_SELECTION" && !handler->CheckApplicationSelection(sessionPath)) {
        handled = true;
        SetSubmitEventDoNothing(sessionPath);
      } else {
        handled = SaveUnfinishedProject(sessionPath);
      }
    }
  }
  // Refreshed last because the handlers above may have changed the project or axis. It tests the
  // rewritten dialog, so new and save from the main page refresh these texts too.
  if (dialog == "IDD_PROJECTLIST") {
    UpdateProjectNameText(sessionPath);
    UpdateAxisNameText(sessionPath);
    UpdateProjectDownload(sessionPath);
  }
  return result;
}

// Event and dialog are passed by reference so that a choice made here can continue as a project
// list event. Handled starts as true, so start page events not known here end here; stop makes the
// caller return at once.
bool AOstryHaldorCatalog::OnStartPageEvent(const CLunexString& session, CLunexString& event,
                                           CLunexString& dialog, bool& handled, bool& stop) {
  handled = true;
  if (event == "INIT") {
    // The flag belongs to the catalogue, not to a session: once a start page gets past this check,
    // no session is asked again until Init. A refusal returns before the flag is cleared.
    if (m_firstStart) {
      if (IsDisclaimerDue(GetPresets(session)) && IsInternetServerInCDMode()) {
        CQuindleUIApp* runningApp = CQuindleUIApp::GetRunningApp();
        const CDisclaimerSources sources{GetDataServer(), GetApplicationPathFinder(),
                                         runningApp != nullptr ? runningApp->GetLanguage() : CLunexString(),
                                         GetPresets(session), GetUserIniFile()};
        if (!ShowDisclaimerDialog(true, sources)) {
          // No exit question follows a refused disclaimer (parameter -1).
          if (!PostToMainWindow(COstryHaldorMainFrame::kCloseCommand, -1)) {
            // Without a main window the close command cannot be posted, so the application is told
            // to exit directly.
            if (CQuindleUIApp* app = CQuindleUIApp::GetRunningApp()) app->ExitApplication();
          }
          stop = true;
          return true;
        }
      }
      m_firstStart = false;
    }
    SetVersionText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_START"));
    SetCurrentStage(session, "START");
    UpdateProjectNameText(session);
    UpdateAxisNameText(session);
  } else if (event == "IDC_DEUTSCH_IMAGE" || event == "IDC_ENGLISCH_IMAGE" ||
             event == "IDC_CHINESISCH_IMAGE") {
    SetLanguage(session, event == "IDC_DEUTSCH_IMAGE" ? "DE" : event == "IDC_ENGLISCH_IMAGE" ? "EN" : "ZH");
  } else if (event == "IDC_DIRECT_IMAGE" || event == "IDC_DIRECT_LABEL" || event == "IDC_FULL_AXIS_IMAGE" ||
             event == "IDC_FULL_AXIS_LABEL") {
    const bool direct = event == "IDC_DIRECT_IMAGE" || event == "IDC_DIRECT_LABEL";
    SetSessionText(session, "DLGDATA.DLGVARS.SELECTION_TYPE", direct ? "DIRECT" : "FULL_AXIS");
    dialog = "IDD_PROJECTLIST";
    event = "IDC_ANTRIEB_NEU_BUTTON";
    // Hands the rewritten event back to DispatchPageEvent, which passes it through the project
    // list branch and on to the drive handler.
    handled = false;
    // Otherwise the next INIT of the project list would still see a new project and call
    // NewProject over the selection just started.
    ProjectOf(session).newProject = false;
  }
  return true;
}

void AOstryHaldorCatalog::OnProjectListEvent(const CLunexString& session, const CLunexString& event,
                                             bool& handled) {
  ClearSessionError(session);
  // Only server mode keeps the list of saved projects; in desktop mode the project group's
  // "Open" picks a file in the file dialog instead.
  SetSessionText(session, "DLGDATA.DLGVARS.IDD_PROJECTLIST.SAVED_LIST",
                 IsInternetServerInCDMode() ? "false" : "true");
  // Runs before the list's own branches and for every event, so it can claim an event through
  // handled.
  OnDeleteQuestionEvent(session, event, handled);
  if (event == "INIT") {
    // Only the first INIT of a session sets up an empty project; later ones must not, or returning
    // to the list would discard the current work.
    if (ProjectOf(session).newProject) {
      // Always true.
      (void)NewProject(session);
      ProjectOf(session).newProject = false;
    }
    SetSessionText(session, "DLGDATA.DLGVARS.DELETE_PROJECT_MESSAGE", GetAppText("MSG_DELETE_PROJECT"));
    SetSessionText(session, "DLGDATA.DLGVARS.DELETE_AXIS_MESSAGE", GetAppText("MSG_DELETE_AXIS"));
  } else if (event == "IDC_NEU_BUTTON") {
    // Always true.
    (void)NewProject(session);
  } else if (event == "IDC_OEFFNEN_BUTTON") {
    // OpenProject also answers true for a cancelled dialog, so the count tells the cases apart. If
    // it was 3 and is still 3, nothing was read and no axis is opened; a changed count means a
    // project was read.
    const unsigned opened = ProjectOf(session).openCount;
    if (OpenProject(session)) {
      AOstryHaldorDriveHandler* handler = GetCurrentDriveHandler(session, false);
      // The list is not empty, so an axis opens. A cancelled dialog read nothing: the axis being
      // edited stays as it was.
      if (handler != nullptr && handler->GetAxisCount() > 0 && ProjectOf(session).openCount != opened)
        (void)handler->OpenSelectedAxis(session);
    } else {
      // The open project stays as it was: the user keeps the work the failed open would replace.
      SetSessionError(session, "ERROR_OPEN_PROJECT");
    }
  } else if (event == "IDC_SPEICHERN_BUTTON" || event == "IDC_SPEICHERN_UNTER_BUTTON") {
    // The second argument is true for save-as. A save that answers false leaves the event
    // unhandled, so it still goes to the drive handler; the export below works the same way.
    handled = SaveProject(session, event == "IDC_SPEICHERN_UNTER_BUTTON");
  } else if (event == "IDC_EXPORT_SOS_BUTTON") {
    handled = ExportProjectXml(session);
  }
}
