// AOstryHaldorApp.h - the sizing application's layer over the catalogue runtime's application.
//
// Start-up: the shell's answers for the lower libraries are installed first (the mechanics
// model's application shell, the unit formats), then the runtime's start-up runs (scripts,
// databases, translations, web server, run script), then the application catalogue's Init
// (controller registries, program configuration), then the drive-selection worker; the caller
// then lets the runtime choose the mode (batch ends, server-only serves, otherwise the main
// window). Shut-down stops the worker, when it was started, before the runtime goes down; the
// installed answers are taken away with the application.
//
// Also the application's message boxes (an icon by default and the program's caption), its
// text post-processing and the table builder chosen by dialog id.
#pragma once

#include <cstdint>
#include <memory>

#include "host/app/CQuindleUIApp.h"

class AOstryHaldorCatalog;
class CMekastoApplicationShell;
class CMekastoCatalog;
class CDirectSelectionProgress;
class CMekastoDirectSelectionServices;
class COstryHaldorMainFrame;
class CSessionPreferredTypeSets;

// The page-table builder a dialog id gets, compared exactly.
enum class ETableBuilderKind { Mechanics, ProjectList, Details, Search, Runtime };
ETableBuilderKind GetTableBuilderKind(const CLunexString& dialogId);

// The first "\r", the first "\n" and the first "\t" (each written as two characters) replaced by
// carriage return, line feed and tab; later ones stay.
CLunexString ReplaceFirstEscapes(CLunexString text);

// The style with the default icon when it has none: exclamation for OK and OK/Cancel, question
// for the other button sets.
unsigned AddDefaultMessageBoxIcon(unsigned style);

// Posts a system command to the running application's main window, from any thread; false when
// no main window exists (before main-window mode, in batch and server-only mode).
[[nodiscard]] bool PostToMainWindow(unsigned command, std::intptr_t parameter);

class AOstryHaldorApp : public CQuindleUIApp {
public:
  explicit AOstryHaldorApp(const CLunexString& programFile = {});
  ~AOstryHaldorApp() override;

  bool InitInstance() override;
  int ExitInstance() override;
  // Starts the drive-selection worker; false, after a message box with its last error, when it
  // does not start.
  [[nodiscard]] virtual bool StartSelectionWorker();
  // The temporary files that saves killed while they wrote left in the folder "projects" go (a
  // save still running keeps its own); the log says how many went.
  void RemoveAbandonedProjectSaves();
  // The application catalogue, made on the first call and owned by the application.
  virtual AOstryHaldorCatalog& GetCatalog() = 0;

  CLunexString LookupTranslation(const CLunexString& key, int languageIndex) override;
  CQNCatalogSystem* CreateCatalogSystem() override;
  CXMLDialogVarsTransformer* CreateTableBuilder(const CLunexString& sessionPath,
                                                std::map<CLunexString, CLunexString>& variables,
                                                const CLunexString& dialogName,
                                                bool markUnresolvedKeys) override;
  // Caption: the translation of "IDC_PROGRAM_LABEL" ("Mekasto" when the catalogue has no text
  // for it), a blank and the program version (neither when there is no version).
  int ShowMessageBox(const CLunexString& text, const CLunexString& caption, unsigned type) override;
  // The window title (the translation of "IDD_APP_TITLE", also "CATALOG.TITLE") and the main
  // frame, whose close asks the catalogue ("ONCLOSE_BROWSER") and then the script "APP". True.
  bool InitDocTemplate() override;
  // The splash picture of "CATALOG.SPLASH.FILE" (a leading path key resolved) with the
  // application database's version line in the user's language; nothing when the file does not
  // exist or its picture does not load.
  void ShowSplash() override;
  // The start address on stdout, then to the launcher (BrowserLauncher.h).
  void OpenStartAddress(const CLunexString& url) override;
  // The tray dialog's two texts on stdout and in the log, its tooltip in the log.
  void OpenServerDialog(const CLunexString& port, bool hidden) override;

  // The posted commands of the main window; a close it lets through closes it.
  [[nodiscard]] bool PostToFrame(unsigned command, std::intptr_t parameter);

protected:
  void OnEvent(const std::string& event) override;

private:
  // The close of the main frame: "ONCLOSE_BROWSER" (session 1) answering true keeps it; else the
  // newest session's "EVENT" becomes "WM_CLOSE", the window size is kept when asked for, and
  // "APP" (newest session) answering true keeps it; otherwise the application exits.
  void CloseMainWindow();
  // The script's result as a truth value; false when it does not exist.
  [[nodiscard]] bool RunShellScript(const char* name, const CLunexString& sessionPath);

  std::unique_ptr<COstryHaldorMainFrame> m_mainFrame;
  // The mechanics model's questions answered through the catalogue's units and data server.
  void InstallApplicationShell();

  std::unique_ptr<CMekastoApplicationShell> m_applicationShell;
  // The direct selection's questions answered through the catalogue.
  std::unique_ptr<CMekastoDirectSelectionServices> m_directSelectionServices;
  std::unique_ptr<CDirectSelectionProgress> m_directSelectionProgress;
  // The motor filters' preferred types: those of the served session's drive handler.
  std::unique_ptr<CSessionPreferredTypeSets> m_preferredTypeSets;
  // Set once the worker's start was asked for; the exit then stops it.
  bool m_workerStarted = false;
};

// The product: the application object of the program "mekasto".
class CMekastoApp : public AOstryHaldorApp {
public:
  explicit CMekastoApp(const CLunexString& programFile = {});
  ~CMekastoApp() override;
  AOstryHaldorCatalog& GetCatalog() override;

private:
  std::unique_ptr<CMekastoCatalog> m_catalog;
};
