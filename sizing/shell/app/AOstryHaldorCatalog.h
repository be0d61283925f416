// AOstryHaldorCatalog.h - the sizing application's hub object: its servers, settings and flags.
//
// One object per program, made by the application on first use and initialised once during
// start-up. It owns the application data server, the unit data server, the presets and the
// default units, each made on first use through the factory of the derived catalogue, and
// destroyed with the catalogue. It receives every page event and dispatches it: its own pages
// (start, main, about, update, addresses, languages, default units, settings, project list with
// the project operations) and everything else to the session's drive handler.
//
// State: the first-start flag is one per program. The project path, the has-file flag and the
// new-project flag are kept per browser session (by session path), so that one session's save
// never writes another session's file. The presets are one object per session too, as they keep
// their values in that session's store: every session starts with the settings of the user INI
// file, and what a session accepts goes back to that file from its own values. Everything is
// touched on the catalogue thread only.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "platform/desktop/FileDialog.h"

class AOstryHaldorDriveHandler;
class CPreferredTypes;
class AOstryHaldorDataServer;
class AOstryHaldorPresets;
class AOstryHaldorUnitDataServer;
class CDefaultUnits;

// The pages that stand in for the desktop's file dialog: the dialog itself and its question
// before a file is replaced. Their state lies below kFileDialogVariables: STATE is "OPEN" while
// the dialog is shown, "ASK" while the question is, "CLOSED" once answered (the page then
// returns as RETURN_EVENT of RETURN_DLG would), "" otherwise.
inline constexpr const char* kFileDialogPageId = "IDD_FILE_DIALOG";
inline constexpr const char* kFileReplacePageId = "IDD_FILE_REPLACE";
inline constexpr const char* kFileDialogVariables = "DLGDATA.DLGVARS.IDD_FILE_DIALOG";
inline constexpr const char* kFileDialogStateKey = "DLGDATA.DLGVARS.IDD_FILE_DIALOG.STATE";

class AOstryHaldorCatalog {
public:
  AOstryHaldorCatalog();
  virtual ~AOstryHaldorCatalog();
  AOstryHaldorCatalog(const AOstryHaldorCatalog&) = delete;
  AOstryHaldorCatalog& operator=(const AOstryHaldorCatalog&) = delete;

  // Sets the first-start and new-project flags, clears the has-file flag, fills the controller
  // registries and reads the program configuration from the application database. Derived
  // catalogues call this one.
  virtual void Init() = 0;

  // A page event of the session's dialog: the dialog and its menu-tree item go into the
  // session's dialog variables ("DLGDATA.DLGVARS.QNCURRENTDLG", "...MENUTREEITEM"); the exit
  // button of any page posts the close command (parameter 0) to the main window; the pages of
  // the catalogue are served here, every other event goes to the session's drive handler. An
  // event that asks for a file gets the file dialog page (kFileDialogPageId) and runs again once
  // the page is answered. False tells the caller to set DOACTION "false".
  [[nodiscard]] virtual bool OnEvent(const CLunexString& sessionPath, const CLunexString& event,
                                     const CLunexString& dialogId);

  // ---- Projects (each takes the session path; keys are below it) ----
  // An empty project: no axes, no selection, the name "unnamed", not modified, a new drive
  // handler, no file. True.
  virtual bool NewProject(const CLunexString& session);
  // The chosen file (desktop: the open dialog; server: the project list's entry, which must be
  // a file inside "projects") replaces the project; the settings in effect stay in effect.
  // False (logged) when the chosen file cannot be read or its axes do not load: the project,
  // its axes and its modified flag are then as before the open.
  [[nodiscard]] virtual bool OpenProject(const CLunexString& session);
  // Whether the session holds work its user would lose with it: its project was opened from or
  // saved to a file, or has unsaved changes. A session that only went through pages holds none.
  bool HoldsUserWork(const CLunexString& session) const;
  // The XML export of the project. True; without axes the page error "MSG_NO_AXISSES"; false,
  // with the page error "ERROR_SAVE_FILE" and a log line, when an axis cannot describe itself
  // (no file is then made) or the file cannot be created.
  [[nodiscard]] virtual bool ExportProjectXml(const CLunexString& session);
  // Writes the project to its file (save as, or a project without one, asks; the server mode
  // draws a new name). True when written or when no file was chosen; false when the file was
  // not written (also when the store refused an axis, so that the previous file stays): the
  // project then stays modified and without that file, the page error is "ERROR_SAVE_FILE" and
  // the log says which file and why.
  [[nodiscard]] virtual bool SaveProject(const CLunexString& session, bool saveAs);
  // The same with the axis being edited as an extra axis, without the program version.
  [[nodiscard]] virtual bool SaveUnfinishedProject(const CLunexString& session);
  // The file name of a path without its folder and extension ("\" and "/" both separate); the
  // translation of "unnamed" for "".
  static CLunexString ProjectNameFromPath(const CLunexString& path);
  // The export document of the session's project; the axes' result.
  [[nodiscard]] bool WriteProjectXml(std::ostream& stream, const CLunexString& session);
  // The session's drive handler (made, or with renew remade, as the value store's copy at
  // CATALOG.DRIVE_HANDLER below it); null, logged, when that node holds something else.
  [[nodiscard]] AOstryHaldorDriveHandler* GetCurrentDriveHandler(const CLunexString& session, bool renew);
  // PROJECT.NAME while the project has a file, else the translation of "unnamed".
  CLunexString GetProjectName(const CLunexString& session);
  CLunexString GetCurrentAxisName(const CLunexString& session);
  const CPreferredTypes* GetPreferredTypes(const CLunexString& session);

  // ---- Page texts ----
  void SetLanguage(const CLunexString& session, const CLunexString& language);
  // "ActiveProject", a blank and the name (over 35 characters: 32 and "...").
  void UpdateProjectNameText(const CLunexString& session);
  // "ActiveAxis", a blank and the name (over 28 characters: 26 and "...").
  void UpdateAxisNameText(const CLunexString& session);
  // The version line at dialogVariables.DBVERSION.
  void SetVersionText(const CLunexString& dialogVariables);
  void BuildAdditionalMenuTreeBlock(const CLunexString& session);
  void SetQuickstartPath(const CLunexString& session);
  // The default-units grid of the page for the event (current, metric or British units); false
  // without dimensions.
  [[nodiscard]] bool FillDefaultUnitsPage(const CLunexString& session, const CLunexString& event);
  [[nodiscard]] bool ApplyDefaultUnitsPage(const CLunexString& session);
  // The menu-tree item the dialog highlights, "" for a dialog not in the table; a details page
  // of a direct selection highlights "IDC_ANTRIEBSAUSWAHL_DIREKT".
  CLunexString GetMenuTreeItem(const CLunexString& dialogId, const CLunexString& sessionPath) const;

  // The owned servers and settings, made on first use.
  AOstryHaldorDataServer& GetDataServer();
  AOstryHaldorUnitDataServer& GetUnitDataServer();
  // The presets of the session (its settings below the session path).
  AOstryHaldorPresets& GetPresets(const CLunexString& session);
  CDefaultUnits& GetDefaultUnits();

  // The session's presets from the user INI file; false when it does not exist.
  [[nodiscard]] virtual bool LoadPresets(const CLunexString& session) = 0;
  // The session's presets into the user INI file.
  virtual void SavePresets(const CLunexString& session) = 0;

  bool IsFirstStart() const { return m_firstStart; }
  // The flags of the session; without one, of the session being served.
  bool IsNewProject(const CLunexString& session) const;
  bool HasFile(const CLunexString& session) const;
  CLunexString GetProjectPath(const CLunexString& session) const;
  bool IsNewProject() const;
  bool HasFile() const;

protected:
  // The running application's user INI file; "" before start-up.
  virtual CLunexString GetUserIniFile() const;
  // ---- The catalogue's own pages (handled tells OnEvent that the event was consumed) ----
  [[nodiscard]] virtual bool OnAddressesPageEvent(bool& handled, const CLunexString& session,
                                                  const CLunexString& event);
  [[nodiscard]] virtual bool OnOtherSettingsPageEvent(bool& handled, const CLunexString& session,
                                                      const CLunexString& event) = 0;
  [[nodiscard]] virtual bool OnLanguagesPageEvent(bool& handled, const CLunexString& session,
                                                  const CLunexString& event);
  [[nodiscard]] virtual bool OnDefaultUnitsPageEvent(bool& handled, const CLunexString& session,
                                                     const CLunexString& event);
  [[nodiscard]] virtual bool OnMainPageEvent(const CLunexString& session, const CLunexString& event);
  [[nodiscard]] virtual bool OnAboutPageEvent(const CLunexString& session, const CLunexString& event);
  [[nodiscard]] virtual bool HandleUpdatePage(const CLunexString& session, const CLunexString& event);
  virtual AOstryHaldorDriveHandler* CreateDriveHandler() = 0;
  // "IDC_PROGRAM_LABEL", a blank and the program version at DLGDATA.DLGVARS.MEKASTO_LABEL.
  virtual void SetProgramLabel(const CLunexString& session, bool flag) = 0;

  // Dialog id -> menu-tree item; the derived catalogue fills it.
  std::map<CLunexString, CLunexString> m_menuItems;

  // The factories: each answers a new object the catalogue then owns; never null.
  virtual AOstryHaldorDataServer* CreateDataServer() = 0;
  virtual AOstryHaldorUnitDataServer* CreateUnitDataServer() = 0;
  virtual AOstryHaldorPresets* CreatePresets(const CLunexString& session) = 0;
  // Fills the three controller registries; true.
  virtual bool RegisterControllerFactories() = 0;

private:
  // What one browser session's project has: its file and whether the next project-list INIT
  // starts a new project.
  struct SessionProject {
    // The id of the browser session the entry is for: a store path is taken again by a later
    // session, which must not find the project of the one before.
    CLunexString sessionId;
    CLunexString projectPath;
    bool hasFile = false;
    bool newProject = true;
    // Counts the projects read from files, so that a caller sees whether an open read one.
    unsigned openCount = 0;
  };
  SessionProject& ProjectOf(const CLunexString& session);
  const SessionProject* FindProjectOf(const CLunexString& session) const;
  [[nodiscard]] bool OnStartPageEvent(const CLunexString& session, CLunexString& event, CLunexString& dialog,
                                      bool& handled, bool& stop);
  void OnProjectListEvent(const CLunexString& session, const CLunexString& event, bool& handled);
  // The project list's delete questions, one at a time: "Delete from the list" (a saved project,
  // server mode) and "Delete axis" ask first, naming what they would delete; "Yes" deletes what
  // the question named and the page says what went, "No" deletes nothing and says so, any other
  // event of the page drops the question. handled is set for the events that end here.
  void OnDeleteQuestionEvent(const CLunexString& session, const CLunexString& event, bool& handled);
  // The event of a page of the catalogue or the drive handler, without the file dialog page.
  [[nodiscard]] bool DispatchPageEvent(const CLunexString& sessionPath, const CLunexString& event,
                                       const CLunexString& dialogId);

  // ---- The file dialog page (FileDialogPage.h: an event that asks for a file runs twice) ----
  // What the session's dialog page was opened for: the request, the event that made it and the
  // files offered; the path waiting for the overwrite question's answer.
  struct SessionFileDialog {
    SFileDialogRequest request;
    CLunexString originDialog;
    CLunexString originEvent;
    CLunexString folder;
    std::vector<std::string> files;
    CLunexString replacePath;
  };
  // A request the event made becomes the session's dialog page.
  void OfferFileDialogPage(const CLunexString& session, const CLunexString& event,
                           const CLunexString& dialog);
  [[nodiscard]] bool OnFileDialogPageEvent(const CLunexString& session, const CLunexString& event);
  // The dialog's name (typed, else the file chosen from the list) as a path in its folder; ""
  // with the page's message when it is refused.
  CLunexString ChosenDialogPath(const CLunexString& session, const SessionFileDialog& dialog);
  // The answer goes to the event that opened the dialog, which runs again; the page then leaves.
  [[nodiscard]] bool AnswerFileDialog(const CLunexString& session, int code, const CLunexString& path);
  // The file a save writes: desktop mode asks (unless the project has its file and askAlways is
  // false), the server mode draws a new name and tells the catalogue database. "" for none;
  // failed is set when a server-mode name could not be created.
  CLunexString ChooseSaveFile(const CLunexString& session, bool askAlways, const char* titleKey,
                              bool& failed);
  // Steps shared by the two saves once the axes are in PROJECT.DRIVES: the file written with
  // read-back, the addresses into the settings; false (logged, page error) when not written.
  [[nodiscard]] bool WriteProjectFile(const CLunexString& session, const CLunexString& file);
  void OnSaveFailure(const CLunexString& session, const CLunexString& file, const char* reason);
  // In server mode, removes the file a failed save had the program make, unless it is the
  // project's own file.
  void DropUnwrittenServerFile(const CLunexString& session, const CLunexString& file);
  // The export just written at the full path: the project list says where and links to it as a
  // download (the session's "export" offer).
  void OfferExportDownload(const CLunexString& session, const CLunexString& file);
  // The project list's link to the project's own file: offered while the project has a file that
  // is there, withdrawn otherwise.
  void UpdateProjectDownload(const CLunexString& session);
  // The export's note and link go, with its offer (a new or another project).
  void ClearExportDownload(const CLunexString& session);

  std::unique_ptr<AOstryHaldorDataServer> m_dataServer;
  std::map<CLunexString, std::unique_ptr<AOstryHaldorPresets>> m_presets;
  std::unique_ptr<AOstryHaldorUnitDataServer> m_unitDataServer;
  std::unique_ptr<CDefaultUnits> m_defaultUnits;
  bool m_firstStart = true;
  std::map<CLunexString, SessionProject> m_sessionProjects;
  std::map<CLunexString, SessionFileDialog> m_fileDialogs;
  // The page message an answered dialog's event left, kept for the page it returns to, whose
  // opening would clear it: session -> message.
  std::map<CLunexString, CLunexString> m_dialogReturnMessages;
};
