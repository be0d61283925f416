// CQuindleUIApp.h - the catalogue runtime's application object: start-up and shut-down.
//
// The one application object of the program owns every runtime service (data server, database
// server, path finder, key-name table, script manager, alias server, object factory, translation
// table, catalogue system). InitInstance boots the runtime in a fixed order: program paths,
// instance mutex, process log, services, command line into the store, the catalogue's
// initialisation script (which leaves every start-up setting under "CATALOG."), the catalogue
// mutex, the runtime version, the switches, the user INI file, the databases, translations,
// units and languages, and finally the catalogue's run script. StartUserInterface then chooses
// the mode: batch mode ends after start-up; server-only mode serves until a stop signal (SIGTERM,
// SIGINT), the script built-in "exitapp", or, in CD mode, the end of the external browser
// program; main-window mode opens the system browser on the start URL (the headless desktop's
// main window) and runs the event loop until "exitapp" or a stop signal. ExitInstance takes the
// runtime down and answers the exit status.
//
// Exit status: the code a script set (setexitcode) when it set one; otherwise 1 when start-up
// failed (no catalogue system, a database that did not open, a server or user interface that
// did not start) and 0 when it ended as meant (batch mode, a run script that ended it, a stop).
//
// The application is the built-ins' host (IQNBuiltinHost) and the host services of its catalogue
// system and pages (IQNHostServices), both installed during start-up and taken away in the
// destructor, and it fills the foundation's CRuntimeContext. The store submit's host
// (CQNStorageSubmitHost) is installed with the table builders and goes before them at exit.
// There is one application per process at a time.
//
// Derived applications override the virtual operations; their order is the runtime's contract
// with the sizing application.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "foundation/data/CDBServer.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/CLunexString.h"
#include "host/services/IQNHostServices.h"
#include "platform/framework/CWinApp.h"
#include "platform/process/NamedMutex.h"
#include "platform/process/Process.h"
#include "script/builtins/IQNBuiltinHost.h"

class CAliasServer;
class CDataServer;
class CPathFinder;
class CQNCatalogSystem;
class CQNObjectFactory;
class CQNStorageSubmitHost;
class CQNTranslationTable;
class CSplashWindow;
class CStopSignalRelay;
class CStopSignalWatch;
class CXMLDialogVarsTransformer;
class CXMLSerializator;
class IQNStringTable;
class QNBExecuter;
class QNStringtable;

class CQuindleUIApp : public CWinApp, public IQNBuiltinHost, public IQNHostServices {
public:
  // The store setting naming the firewall program (absolute path); none: no rule is made.
  static constexpr const char* kFirewallProgramKey = "CATALOG.FIREWALL.PROGRAM";

  // programFile: the program's file; empty: the running executable.
  explicit CQuindleUIApp(const CLunexString& programFile = {});
  ~CQuindleUIApp() override;

  // The application whose services are installed (from InitInstance to its destruction); null
  // before and after.
  static CQuindleUIApp* GetRunningApp();

  // ---- The framework's operations ----
  [[nodiscard]] bool InitInstance() override;
  // The event loop under the crash guard.
  int Run() override;
  // The catalogue system's idle answer.
  bool OnIdle(long count) override;
  int ExitInstance() override;

  // ---- The runtime's operations, in their contract order ----
  virtual void InitProgramPaths();                                                            // 1
  virtual void UpdateFirewallRule(bool add);                                                  // 2
  virtual void StoreRuntimeVersion();                                                         // 3
  virtual CLunexString LookupTranslation(const CLunexString& key, int languageIndex);         // 4
  CLunexString TranslateForLanguage(const CLunexString& key, const CLunexString& languageId)  // 5
      override;
  virtual CLunexString TranslateCString(const CLunexString& key);               // 6
  virtual CLunexString TranslateText(const char* key);                          // 7
  CLunexString Translate(const CLunexString& key, bool flag) override;          // 8
  CLunexString TranslateUnitText(const CLunexString& key, bool flag) override;  // 9
  CTmpFiles* GetTempFiles() override;                                           // 10
  CQNCatalogSystem* GetCatalogSystem() override;                                // 11
  QNBExecuter* GetScriptExecuter() override;                                    // 12
  virtual QNStringtable* GetKeyTable();                                         // 13
  CDBServer* GetDBServer() override;                                            // 14
  bool IsMetricUnitSystem() const override;                                     // 15
  CDataServer* GetDataServer() override;                                        // 16
  CAliasServer* GetAliasServer() override;                                      // 17
  // The web server's document root, and the URL path of a file below it or below one of its
  // virtual directories' folders (the path made full first; ServedFolderUrl).
  CLunexString GetDocumentRoot() override;
  [[nodiscard]] bool GetWebPath(const CLunexString& path, CLunexString& urlPath) override;
  ISProfileXMLBuilder* GetSearchProfileBuilder(const CLunexString& sessionPath,
                                               std::map<CLunexString, CLunexString>& variables,
                                               const CLunexString& profile, const CLunexString& mask,
                                               bool create) override;
  virtual void CreateObjectFactory();                                             // 18
  virtual void DeleteObjectFactory();                                             // 19
  CXMLDialogVarsTransformer* CreateTableBuilder(const CLunexString& sessionPath,  // 20
                                                std::map<CLunexString, CLunexString>& variables,
                                                const CLunexString& dialogName,
                                                bool markUnresolvedKeys) override;
  // Serves until a stop signal or "exitapp"; in CD mode with an external browser program that
  // started, until that program ends. True.
  [[nodiscard]] virtual bool RunServerOnly();                                          // 21
  void CloseSplash() override;                                                         // 22
  virtual void PrepareUserIniFile();                                                   // 23
  virtual CQNCatalogSystem* CreateCatalogSystem();                                     // 24
  [[nodiscard]] virtual bool LoadCatalog();                                            // 25
  [[nodiscard]] virtual bool InitDocTemplate();                                        // 26
  virtual void ShowSplash();                                                           // 27
  virtual void OnFrameworkHook(void* /*first*/, void* /*second*/, void* /*third*/) {}  // 28
  virtual void ReadCatalogName();                                                      // 29

  // ---- Modes and services ----
  // The runtime's table builders, registered by name with the dialog-template expander, and the
  // store submit's host that hands them the submitted tables.
  void RegisterTableBuilders();
  // Batch mode: false (start-up over). Server-only mode: RunServerOnly, then false. Otherwise
  // StartMainWindow.
  [[nodiscard]] bool StartUserInterface();
  // The main-window settings (size, start URL: "CATALOG.UI.START_URL", else the local server's
  // "/pantra.php" at "CATALOG.PORT", 80 for none); InitDocTemplate, then OpenStartAddress on the
  // start URL; stop signals end the event loop. True.
  [[nodiscard]] bool StartMainWindow();
  // Shows the start URL in the main window: headless, the system browser opens it (xdg-open; a
  // desktop without it is logged, not fatal). Derived applications hand it to their own launcher.
  virtual void OpenStartAddress(const CLunexString& url);
  // The tray dialog of server-only mode (hidden in CD mode, where the external browser runs):
  // headless, the log says what a shown one would tell. Derived applications show their own.
  virtual void OpenServerDialog(const CLunexString& port, bool hidden);
  // Starts the external browser program "VOVedurad.exe" of the program folder on the local
  // server's pages and records its process. False when one is recorded already or it does not
  // start (logged).
  [[nodiscard]] bool StartExternalBrowser(const CLunexString& port, const CLunexString& noCenterOnRefresh,
                                          const CLunexString& minimumBrowserVersion);
  // "CATALOG.INIFILE.PATH" (placeholders replaced; empty: the program folder) + "/" +
  // "CATALOG.INIFILE.NAME" (empty: the program's name + ".ini").
  CLunexString GetIniFilePath() override;
  // Sets the exiting flag and asks the event loop to end.
  void ExitApplication() override;
  // The program's arguments into "CATALOG.CMDLINE[i-1].PARAM".
  void StoreCommandLine();

  // ---- IQNBuiltinHost ----
  CLunexString Translate(const CLunexString& textId) override;
  CLunexString CreateTempFileName(const CLunexString& extension) override;
  CLunexString GetCurrentSessionPath() override;
  CDBServer* GetDatabaseServer() override { return &m_dbServer; }
  CLunexString CreateSession() override;
  CLunexString GetSessionPathOfId(const CLunexString& sessionId) override;
  std::vector<CLunexString> GetAllSessionPaths() override;
  CLunexString GetSessionDialogId(const CLunexString& sessionId, const CLunexString& stateId) override;
  void SetSessionDialogId(const CLunexString& sessionId, const CLunexString& stateId,
                          const CLunexString& dialogId) override;
  void LoadDefaultSessionValues(const CLunexString& path) override;
  CLunexString GetLanguage() override { return m_translations ? GetCurrentLanguage() : CLunexString(); }
  void SetLanguage(const CLunexString& languageId) override;
  void ReloadTranslationTable() override;
  CLunexString TranslateFlagged(const CLunexString& textId, bool flag) override {
    return Translate(textId, flag);
  }
  CLunexString TranslateOperator(const CLunexString& text, bool flag) override;
  // The configurator's GUI meta variables (without the percent tokens) and focus marker.
  CLunexString ReplaceGuiMetaVars(const CLunexString& text) override;
  void EnableFocusMarker(bool on) override;
  // Inside the document root (QNFileServing) or an alias server's folder, by real path.
  [[nodiscard]] bool ReadCatalogueFile(const CLunexString& name, CLunexString& content) override;
  // The catalogue system's HTTP server lock; null without a server.
  std::mutex* GetServerLock() override;
  int ShowMessageBox(const CLunexString& text, const CLunexString& caption, unsigned type) override;
  void SetExitCode(int exitCode) override;
  CLunexString GetCatalogName() override { return m_catalogName; }
  [[nodiscard]] bool ReopenInstanceMutex() override;

  // ---- Accessors ----
  bool IsDynamicTranslation() const override;
  void SetMetricUnitSystem(bool metric) override { m_metric = metric; }
  const CLunexString& GetCurrentLanguage() const override;
  void SetCurrentLanguage(const CLunexString& languageId) override;
  int GetCurrentLanguageIndex() const;
  void SetCurrentLanguageIndex(int index);
  bool UseWidePaths() const { return m_widePaths; }
  // Whether texts come from the text database ("CATALOG.USETEXTSDTX").
  bool IsUsingTextsDtx() const { return m_useTextsDtx; }
  bool IsExiting() const;
  std::atomic<bool>* GetCancelFlag();
  CLunexString GetDirectory(bool trailingSeparator) const override;
  CLunexString ReplaceProgramAndTempFolders(CLunexString text) const override;
  // The system's temporary folder, without a trailing separator ("$TEMP$").
  CLunexString GetSystemTempFolder() const;
  const CLunexString& GetProgramFile() const { return m_programFile; }
  const CLunexString& GetMutexName() const { return m_mutexName; }
  const std::vector<CLunexString>& GetLanguageList() const { return m_languages; }
  CQNTranslationTable& GetTranslationTable() { return *m_translations; }
  int GetExitCode() const { return m_exitCode; }
  const CLunexString& GetStartUrl() const { return m_startUrl; }
  int GetMainWindowWidth() const { return m_width; }
  int GetMainWindowHeight() const { return m_height; }
  bool IsBrowserHidden() const { return m_hideBrowser; }
  // The external browser program's process (in main-window mode the program's own); kNoProcess
  // when none was started.
  ProcessId GetBrowserProcess() const { return m_browserProcess; }

  // The start-up switches (defaults until InitInstance reads them).
  bool IsServerOnlyMode() const { return m_serverOnlyMode; }
  bool IsBatchMode() const { return m_batchMode; }
  bool IsUrlEncoding() const { return m_urlEncode; }
  bool IsResizable() const { return m_resizable; }
  bool IsDiscardPreviousXml() const override { return m_discardPreviousXml; }
  bool IsNoLeadingDelimiterInAlias() const override { return m_noLeadingDelimiterInAlias; }
  bool IsDebug() const { return m_debug; }
  bool IsEditDataSource() const { return m_editDataSource; }
  bool IsPantraXP() const { return m_pantraXP; }
  bool IsConfigDebug() const { return m_configDebug; }
  bool IsConfigConditionsEvaluated() const { return m_evaluateConditions; }
  bool IsConfigIgnoringUnassignedAttributes() const { return m_ignoreUnassignedAttributes; }
  bool IsConfigBomDisabled() const { return m_disableBom; }
  int GetConfigNextRequiredAttributeStrategy() const { return m_nextRequiredAttributeStrategy; }

protected:
  // The application's own splash window, shown already; CloseSplash closes and deletes it.
  void SetSplashWindow(std::unique_ptr<CSplashWindow> splash);
  // Start-up ends here as failed: the exit status becomes 1 unless a script set one. False.
  [[nodiscard]] bool FailStart();

private:
  // Steps 12 to 30 of start-up, after the catalogue's initialisation script.
  [[nodiscard]] bool InitAfterCatalog();
  void ReadStartSwitches();
  [[nodiscard]] bool OpenCatalogDatabases();
  void LoadTranslations();
  void LoadUnits();
  // Installs and removes the application in the process-wide registries below the host.
  void InstallServices();
  void RemoveServices();
  // The store submit's host; removed before the table builders go.
  void RemoveStorageSubmitHost();
  CLunexString ReplaceFolderPlaceholders(CLunexString text) const;

  CLunexString m_programFile;
  CLunexString m_programFolder;
  CLunexString m_mutexName;
  CNamedMutex m_instanceMutex;
  CNamedMutex m_catalogNameMutex;
  std::vector<CLunexString> m_languages;
  bool m_useTextsDtx = false;
  IQNStringTable* m_textTable = nullptr;
  std::unique_ptr<CSplashWindow> m_splash;
  CTmpFiles m_tmpFiles;
  CDBServer m_dbServer;
  std::unique_ptr<CPathFinder> m_pathFinder;
  std::unique_ptr<CQNCatalogSystem> m_catalogSystem;
  std::unique_ptr<QNBExecuter> m_executer;
  QNStringtable* m_keyTable = nullptr;
  std::unique_ptr<CDataServer> m_dataServer;
  std::unique_ptr<CAliasServer> m_aliasServer;
  CQNObjectFactory* m_objectFactory = nullptr;
  std::unique_ptr<CQNTranslationTable> m_translations;
  std::unique_ptr<CXMLSerializator> m_serializer;
  std::unique_ptr<CQNStorageSubmitHost> m_storageSubmitHost;
  CLunexString m_defaultLanguageId;
  CLunexString m_cdModeText;
  CLunexString m_defaultDatabaseId;
  bool m_loadDatabasesBeforeSplash = false;
  bool m_metric = true;
  bool m_widePaths = true;
  bool m_serverOnlyMode = false;
  bool m_batchMode = false;
  bool m_urlEncode = false;
  bool m_resizable = true;
  bool m_discardPreviousXml = true;
  bool m_debug = false;
  bool m_editDataSource = false;
  bool m_pantraXP = false;
  bool m_noLeadingDelimiterInAlias = false;
  bool m_browserPluginInUse = false;
  bool m_hideBrowser = false;
  bool m_configDebug = false;
  bool m_evaluateConditions = true;
  bool m_ignoreUnassignedAttributes = false;
  bool m_disableBom = false;
  int m_nextRequiredAttributeStrategy = 0;
  int m_exitCode = 0;
  bool m_exitCodeSet = false;
  bool m_startFailed = false;
  bool m_hostInstalled = false;
  // The external browser of server-only CD mode; in main-window mode the program's own id.
  ProcessId m_browserProcess = kNoProcess;
  // Stop signals (SIGTERM, SIGINT), caught outside batch mode from the server's start to the
  // end; the relay turns them into ExitApplication while the main window's event loop runs.
  std::unique_ptr<CStopSignalWatch> m_stopSignals;
  std::unique_ptr<CStopSignalRelay> m_stopSignalRelay;
  // Main-window settings.
  CLunexString m_startUrl;
  int m_width = 0;
  int m_height = 0;
  CLunexString m_printHeader = "&w&b&p/&P";
  CLunexString m_printFooter = "&b&b&d";
  double m_printMargin = 5.0;
  CLunexString m_catalogName = "Script Message";
};
