// CQuindleUIApp.cpp - start-up, shut-down and the services of the runtime's application.
#include "host/app/CQuindleUIApp.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <thread>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNObjectFactory.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSDBValueStore.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CXMLSerializator.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/units/CUnitServer.h"
#include "configurator/bindings/ConfigurationClasses.h"
#include "configurator/builders/CCFGGuiBuilder.h"
#include "configurator/builders/CFGXMLBuilder.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/ConfiguratorInstall.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CTextDB.h"
#include "foundation/data/ConnectSecrets.h"
#include "foundation/files/CAliasServer.h"
#include "foundation/files/CIniFile.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/LocalServerHtml.h"
#include "host/builtins/ConfiguratorBuiltins.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/catalog/QNInternetSession.h"
#include "host/internal/CatalogSettings.h"
#include "host/languages/CQNTranslationTable.h"
#include "host/page/CGUIDBTableBuilder.h"
#include "host/page/CGUITransposedTableBuilder.h"
#include "host/page/CGUIUnitTableBuilder.h"
#include "host/page/CHTMLBOMBuilder.h"
#include "host/page/CQNStorageSubmitHost.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/page/PantraBuiltins.h"
#include "host/page/TextReplacerClass.h"
#include "host/plugins/iquin_impl.h"
#include "host/server/QNFileServing.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "platform/framework/CSplashWindow.h"
#include "platform/process/CrashGuard.h"
#include "platform/process/Process.h"
#include "platform/process/StopSignals.h"
#include "platform/system/SystemInfo.h"
#include "script/builtins/TimerBuiltins.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/plugins/PluginRootFactory.h"

namespace {

// The application that is running; the foundation's context and the store reach it through the
// plain functions below, which cannot carry a pointer of their own.
CQuindleUIApp* g_runningApp = nullptr;

// The error icon of a message box; headless it only travels along.
constexpr unsigned kMessageBoxIconError = 0x10;
// The pause after adding the firewall rule, so that the rule is there when the server listens.
constexpr int kFirewallAddPauseMs = 25;

CLunexString AppTranslate(const CLunexString& key) {
  return g_runningApp != nullptr ? g_runningApp->TranslateCString(key) : key;
}

bool AppIsCDMode() {
  CLunexString text;
  return !CQNSStore::GetString("CATALOG.INTERNETSERVERINCDMODE", text) || CatalogEqualsNoCase(text, "true");
}

bool AppIsDatabaseCopyEnabled() { return CatalogBool("CATALOG.DEFAULTDATABASE.DBCOPY_ENABLED"); }

bool AppIsMetric() { return g_runningApp == nullptr || g_runningApp->IsMetricUnitSystem(); }

}  // namespace

// How often the waits of server-only mode and of the stop-signal relay look at the exiting flag
// and the external browser: "exitapp" ends them within this time.
constexpr int kServerOnlyPollMs = 100;

// While the main window's event loop runs, a stop signal ends it as "exitapp" does.
class CStopSignalRelay {
public:
  CStopSignalRelay(CQuindleUIApp& app, CStopSignalWatch& watch)
      : m_watch(watch), m_thread([this, &app] {
          while (!m_done && !app.IsExiting()) {
            if (m_watch.WaitFor(kServerOnlyPollMs)) {
              app.ExitApplication();
              break;
            }
          }
        }) {}
  ~CStopSignalRelay() {
    m_done = true;
    m_thread.join();
  }
  CStopSignalRelay(const CStopSignalRelay&) = delete;
  CStopSignalRelay& operator=(const CStopSignalRelay&) = delete;

private:
  std::atomic<bool> m_done{false};
  CStopSignalWatch& m_watch;
  std::thread m_thread;
};

CQuindleUIApp::CQuindleUIApp(const CLunexString& programFile)
    : m_programFile(programFile), m_aliasServer(std::make_unique<CAliasServer>()) {
  GetCancelFlag()->store(false);
}

CQuindleUIApp::~CQuindleUIApp() {
  m_stopSignalRelay.reset();
  m_stopSignals.reset();
  m_catalogSystem.reset();
  m_dataServer.reset();
  UninstallConfigurator();
  RemoveStorageSubmitHost();
  RemoveServices();
  m_aliasServer.reset();
  DeleteObjectFactory();
  m_translations.reset();
  m_executer.reset();
  if (m_keyTable != nullptr) {
    QNStringtable::DestroyInstance();
    m_keyTable = nullptr;
  }
  // Closing cannot fail.
  (void)m_dbServer.CloseAll();
  QNLogTrace::Destroy();
  m_instanceMutex.Close();
}

// ---- Start-up ----

bool CQuindleUIApp::InitInstance() {
  // The host's built-ins join the script library's before any script runs.
  (void)QNB::LinkHostBuiltins();
  (void)QNB::LinkConfiguratorBuiltins();
  (void)QNB::RegisterTextReplacerClass();
  (void)QNB::RegisterConfigurationClasses();
  InitProgramPaths();
  // The firewall rule is made once the catalogue has named its program (after LoadCatalog): no
  // setting exists before the initialisation script has run.
  // A mutex that cannot be made only weakens the last-instance test; nothing is reported.
  (void)m_instanceMutex.Create(m_mutexName);
  (void)QNLogTrace::Create();
  CreateObjectFactory();
  // Before the data server initialises: it makes its condition server through the configurator.
  InstallConfigurator();
  m_dataServer = std::make_unique<CDataServer>(&m_dbServer);
  (void)m_dataServer->Init();  // true: it only makes the auxiliary servers
  // Objects read from a store file (a saved project) find their shared operators through the
  // current data server; without it a technical value read back lost its unit conversion. The
  // data server's full load, which would set it too, reads catalogue tables a sizing catalogue
  // does not have.
  if (GetCurrentDataServer() == nullptr) SetCurrentDataServer(m_dataServer.get());
  m_pathFinder = std::make_unique<CPathFinder>();
  m_keyTable = &QNStringtable::Instance();
  m_executer = std::make_unique<QNBExecuter>();
  m_translations = std::make_unique<CQNTranslationTable>(m_dbServer, m_dataServer.get());
  InstallServices();
  StoreCommandLine();
  if (!LoadCatalog()) return FailStart();
  UpdateFirewallRule(true);
  const CLunexString catalogName = CatalogText("CATALOG.NAME");
  // Its state is not tested: it only marks the catalogue as running for other programs.
  if (!catalogName.empty()) (void)m_catalogNameMutex.Create(catalogName);
  StoreRuntimeVersion();
  m_serializer = std::make_unique<CXMLSerializator>();
  SetStoreSerializator(m_serializer.get());
  return InitAfterCatalog();
}

bool CQuindleUIApp::InitAfterCatalog() {
  m_cdModeText = CatalogText("CATALOG.INTERNETSERVERINCDMODE");
  m_useTextsDtx = CatalogBool("CATALOG.USETEXTSDTX");
  m_defaultLanguageId = CatalogText("CATALOG.DEFAULTLANGUAGE.ID");
  m_defaultDatabaseId = CatalogText("CATALOG.DEFAULTDATABASE.ID");
  m_loadDatabasesBeforeSplash = CatalogText("CATALOG.SPLASH.LOADDATABASESBEFORESHOWINGSPLASH") == "true";
  const bool cdMode = CatalogEqualsNoCase(m_cdModeText, "true");
  if (!m_loadDatabasesBeforeSplash && cdMode) ShowSplash();
  PrepareUserIniFile();
  // The user INI file becomes the profile that INI calls without a file name use, but only when
  // it is named like an INI file; otherwise the application keeps its own.
  const CLunexString iniPath = GetIniFilePath();
  const bool namedLikeIni =
      iniPath.find(".ini") != std::string::npos || iniPath.find(".INI") != std::string::npos;
  CRuntimeContext::Instance().SetProfilePath(namedLikeIni ? iniPath : CLunexString());
  ReadStartSwitches();

  CIniFile languages(iniPath, "LANGUAGES");
  const CLunexString startLanguage = languages.GetString("LanguageID", m_defaultLanguageId);
  m_metric = languages.GetString("MeasurementID", "SI") != "US";

  if (!OpenCatalogDatabases()) return FailStart();
  m_dbServer.SetStandardDB(m_dbServer.GetDB(m_defaultDatabaseId));
  m_languages = {"de", "en"};
  // The configurator's static extra information hangs off its prototype class; a catalogue that
  // has not loaded that class has none, and nothing is read.
  (void)m_dataServer->LoadStaticExtraInfo(m_dataServer->FindContainer("CFG_STATICEXTRAINFO"));
  // The data server's operator translator uses the attribute context unless told otherwise;
  // without the translator there is nothing to tell.
  (void)m_dataServer->SetAttributeContextInTranslation(
      !CatalogEqualsNoCase(CatalogText("CATALOG.NOATTRCONTEXTINTRANSLATION"), "true"));
  LoadTranslations();
  if (m_loadDatabasesBeforeSplash && cdMode) ShowSplash();
  LoadUnits();

  m_translations->SetDefaultLanguageId(m_defaultLanguageId);
  if (!m_translations->SetDefaultLanguageID(m_defaultLanguageId)) {
    CLunexString checked = m_defaultLanguageId;
    if (m_translations->CheckLanguageID(checked)) {
      m_defaultLanguageId = checked;
      m_translations->SetDefaultLanguageId(checked);
    }
  }
  m_translations->SetLanguage(startLanguage);
  CRuntimeContext::Instance().SetNumberLocale(m_translations->GetLocaleText());
  ReadCatalogName();
  RegisterTableBuilders();

  // A server that runs until it is told to stop can be told so as soon as it serves, which is
  // before the mode starts: the stop signals are caught from here on.
  if (!m_batchMode) m_stopSignals = std::make_unique<CStopSignalWatch>();
  if (!m_catalogSystem->RunCatalog()) {
    // A run script that answers true ends start-up as meant; a server that does not start fails it.
    return m_catalogSystem->HasServerStartFailed() ? FailStart() : false;
  }
  return true;
}

void CQuindleUIApp::ReadStartSwitches() {
  m_serverOnlyMode = CatalogBool("CATALOG.AUTOSTARTINTERNETSERVER");
  m_batchMode = CatalogBool("CATALOG.BATCHMODE");
  m_urlEncode = CatalogBool("CATALOG.URLENCODE");
  if (CQNSStore::Exists("CATALOG.RESIZABLE")) m_resizable = CatalogBool("CATALOG.RESIZABLE");
  m_discardPreviousXml = !CatalogEqualsNoCase(CatalogText("CATALOG.KEEPPREVXML"), "true");
  m_noLeadingDelimiterInAlias = CatalogBool("CATALOG.NOLEADINGDELIMINALIAS");
  m_debug = CatalogBool("CATALOG.DEBUG");
  m_editDataSource = CatalogBool("CATALOG.EDITDATASRC");
  m_pantraXP = CatalogEqualsNoCase(CatalogText("CATALOG.PANTRA.VERSION"), "XP");
  m_configDebug = CatalogBool("CATALOG.CONFIG.DEBUG");
  m_evaluateConditions = !CatalogEqualsNoCase(CatalogText("CATALOG.CONFIG.DISABLECONDITIONS"), "false");
  m_ignoreUnassignedAttributes = CatalogBool("CATALOG.CONFIG.IGNOREUNASSIGNEDATTRIBUTESINCONDITIONS");
  m_disableBom = CatalogBool("CATALOG.CONFIG.DISABLEBOM");
  CConfiguratorSwitches::SetConditionsOn(m_evaluateConditions);
  CConfiguratorSwitches::SetBomDisabled(m_disableBom);
  CConfiguratorSwitches::SetIgnoreUnassignedAttributes(m_ignoreUnassignedAttributes);
  CConfiguratorSwitches::SetConditionEffectFlags(
      CConfiguratorSwitches::ParseConditionEffectFlags(CatalogText("CATALOG.CONFIG.CONDITIONEFFECTFLAG")));
  int strategy = 0;
  if (CQNSStore::GetInt("CATALOG.CONFIG.NEXTREQUIREDATTRSTRATEGY", strategy) && strategy >= 1) {
    m_nextRequiredAttributeStrategy = strategy;
    CConfiguratorSwitches::SetNextRequiredAttributeStrategy(strategy);
  }
  CConfiguratorSwitches::SetPantraXPLayout(m_pantraXP);
  CConfiguratorSwitches::SetNoLeadingDelimiterInAlias(m_noLeadingDelimiterInAlias);
  if (m_configDebug) {
    // The grids show raw values and attribute names; the conditions keep reading RAW.
    CConfiguratorSwitches::SetDisplayKey("RAW");
    CConfiguratorSwitches::SetLabelTranslation(false);
  }
  CRuntimeContext::Instance().SetCatalogDebug(m_debug);
}

bool CQuindleUIApp::OpenCatalogDatabases() {
  const int count = CQNSStore::GetCount("CATALOG.DATABASE");
  for (int i = 0; i < count; ++i) {
    const CLunexString element = "CATALOG.DATABASE[" + std::to_string(i) + "]";
    const CLunexString name = CatalogText(element + ".NAME");
    const CLunexString connect = ReplaceProgramAndTempFolders(CatalogText(element + ".CONNECT"));
    if (m_dbServer.InitDB(connect, name) != nullptr) continue;
    // Keys and passwords of the connect string never reach a message or the log.
    const CLunexString shown = MaskConnectSecrets(connect);
    ShowMessageBox("Error: no database connection: (" + shown + ")", m_catalogName, kMessageBoxIconError);
    QNLogTrace::GetInstance().GetStream()
        << "[Error: no database connection: " << name << " (" << shown << ")]\n";
    return false;
  }
  return true;
}

void CQuindleUIApp::LoadTranslations() {
  if (m_useTextsDtx) {
    m_textTable = m_dataServer->GetStringTable(CLunexString("QNTR_DICTIONARY"));
    m_translations->SetTextTable(m_textTable);
  } else {
    m_translations->LoadTranslateTable();
  }
}

void CQuindleUIApp::LoadUnits() {
  CTextDB units;
  // A unit table that does not load leaves the unit server's tables as they are.
  if (units.Load(GetDirectory(true) + "qnunits.dtx")) (void)CQNSUnitServer::Instance().LoadUnitTable(units);
}

void CQuindleUIApp::RegisterTableBuilders() {
  // Each registration takes the builder over; the registry deletes them at exit.
  auto* bill = new CHTMLBOMBuilder();
  bill->SetLayout(CGUITableBuilder::kLayoutHtml);
  // Registering an extension always succeeds.
  (void)CXMLDialogVarsTransformer::RegisterBuilderExtension("BOM", bill);
  (void)CXMLDialogVarsTransformer::RegisterBuilderExtension("SDBTABLE", new CGUIDBTableBuilder());
  auto* units = new CGUIUnitTableBuilder();
  units->SetLayout(CGUITableBuilder::kLayoutSortable);
  // Registering an extension always succeeds.
  (void)CXMLDialogVarsTransformer::RegisterBuilderExtension("UNITTABLE", units);
  (void)CXMLDialogVarsTransformer::RegisterBuilderExtension("TABLE_TRANSPOSED",
                                                            new CGUITransposedTableBuilder());
  (void)CXMLDialogVarsTransformer::RegisterBuilderExtension("CFGTABLE", new CFGXMLBuilder());
  if (!m_storageSubmitHost) m_storageSubmitHost = std::make_unique<CQNStorageSubmitHost>(*this);
  SetStorageSubmitHost(m_storageSubmitHost.get());
}

void CQuindleUIApp::RemoveStorageSubmitHost() {
  if (!m_storageSubmitHost) return;
  if (GetStorageSubmitHost() == m_storageSubmitHost.get()) SetStorageSubmitHost(nullptr);
  m_storageSubmitHost.reset();
}

bool CQuindleUIApp::FailStart() {
  m_startFailed = true;
  return false;
}

void CQuindleUIApp::InstallServices() {
  g_runningApp = this;
  CRuntimeContext& context = CRuntimeContext::Instance();
  context.SetTranslator(AppTranslate);
  context.SetCDModeProbe(AppIsCDMode);
  context.SetDatabaseCopyProbe(AppIsDatabaseCopyEnabled);
  CQNSStore::SetMetricUnitSystemProbe(AppIsMetric);
  SetApplicationDBServer(&m_dbServer);
  // Stored statements read their placeholders from the value store, and copies write into it.
  static CQNSDBValueStore storeView;
  m_dbServer.SetValueStore(&storeView);
  SetApplicationTmpFiles(&m_tmpFiles);
  SetApplicationPathFinder(m_pathFinder.get());
  QNB::SetBuiltinHost(this);
  SetHostServices(this);
  SetPluginRootFactory(iquin_impl::Create);
  m_hostInstalled = true;
}

void CQuindleUIApp::RemoveServices() {
  if (!m_hostInstalled) return;
  SetPluginRootFactory(nullptr);
  SetHostServices(nullptr);
  QNB::SetBuiltinHost(nullptr);
  SetApplicationPathFinder(nullptr);
  SetApplicationTmpFiles(nullptr);
  SetApplicationDBServer(nullptr);
  CQNSStore::SetMetricUnitSystemProbe(nullptr);
  CRuntimeContext& context = CRuntimeContext::Instance();
  context.SetTranslator(nullptr);
  context.SetCDModeProbe(nullptr);
  context.SetDatabaseCopyProbe(nullptr);
  context.SetProfilePath(CLunexString());
  SetStoreSerializator(nullptr);
  g_runningApp = nullptr;
  m_hostInstalled = false;
}

// ---- The event loop ----

int CQuindleUIApp::Run() {
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (log.IsEnabled()) SetCrashGuardLogFile(MakeAbsolutePath(ToSystemPath(log.GetFileName())));
  // Without the guard a fault ends the program all the same, only without its line.
  (void)InstallCrashGuard(GetCancelFlag());
  return CWinApp::Run();
}

bool CQuindleUIApp::OnIdle(long /*count*/) { return m_catalogSystem != nullptr && m_catalogSystem->OnIdle(); }

// ---- Shut-down ----

int CQuindleUIApp::ExitInstance() {
  GetCancelFlag()->store(true);
  // Timer scripts take the server lock and run through the script manager: both go below.
  QNB::StopScriptTimers();
  m_stopSignalRelay.reset();
  m_stopSignals.reset();
  if (m_splash) CloseSplash();
  if (!m_serverOnlyMode && m_translations && !m_translations->GetCurrentLanguage().empty()) {
    CIniFile languages(GetIniFilePath(), "LANGUAGES");
    // A user INI file that cannot be written keeps its old language.
    (void)languages.WriteString("LanguageID", m_translations->GetCurrentLanguage());
  }
  if (m_catalogSystem) (void)m_catalogSystem->StopWebServer();  // true: there is nothing to fail
  RemoveStorageSubmitHost();
  CXMLDialogVarsTransformer::DeleteBuilderExtensions();
  CXMLDialogVarsTransformer::DeleteSearchProfileBuilders();
  SetApplicationPathFinder(nullptr);
  m_pathFinder.reset();
  SetStoreSerializator(nullptr);
  m_serializer.reset();
  const bool keepFirewallRule = CatalogBool("CATALOG.KEEPFWCFG");
  if (ReopenInstanceMutex() && !keepFirewallRule) UpdateFirewallRule(false);
  if (m_startFailed && !m_exitCodeSet) m_exitCode = 1;
  return m_exitCode;
}

void CQuindleUIApp::ExitApplication() {
  GetCancelFlag()->store(true);
  PostEvent(kExitEvent);
}

// ---- The operations ----

void CQuindleUIApp::InitProgramPaths() {
  if (m_programFile.empty()) m_programFile = CLunexString(GetExecutablePath());
  CRuntimeContext& context = CRuntimeContext::Instance();
  context.SetProgramFile(m_programFile);
  m_programFolder = context.GetDirectory(false);
  m_mutexName = context.GetMutexName();
  const size_t slash = m_programFile.rfind('/');
  context.SetApplicationName(m_programFile.substr(slash == std::string::npos ? 0 : slash + 1));
  // A folder that cannot be entered leaves the working folder as it was; relative paths of the
  // catalogue then miss, as they would on a folder that is gone.
  (void)SetCurrentFolder(m_programFolder);
}

void CQuindleUIApp::UpdateFirewallRule(bool add) {
  const CLunexString program = CatalogText(kFirewallProgramKey);
  if (program.empty()) return;
  if (program[0] != '/') {
    QNLogTrace::GetInstance().GetStream()
        << "[APP: firewall program is no absolute path, not started: " << program << "]\n";
    return;
  }
  const ProcessId pid = SpawnProcess(program, {add ? "--add" : "--remove", m_programFile}, "");
  if (pid == kNoProcess) return;
  DetachProcess(pid);
  if (add) std::this_thread::sleep_for(std::chrono::milliseconds(kFirewallAddPauseMs));
}

void CQuindleUIApp::StoreRuntimeVersion() {
  // The root store takes every text key.
  (void)CQNSStore::SetString("STOCK.VERSION", kRuntimeVersionText);
  (void)CQNSStore::SetString("STOCK.BUILD", kRuntimeBuildText);
}

CLunexString CQuindleUIApp::LookupTranslation(const CLunexString& key, int languageIndex) {
  return m_translations->LookupTranslation(key, languageIndex);
}

CLunexString CQuindleUIApp::TranslateForLanguage(const CLunexString& key, const CLunexString& languageId) {
  return m_translations ? m_translations->TranslateForLanguage(key, languageId) : key;
}

CLunexString CQuindleUIApp::TranslateCString(const CLunexString& key) {
  return m_translations ? m_translations->TranslateCString(key) : key;
}

CLunexString CQuindleUIApp::TranslateText(const char* key) { return Translate(CLunexString(key), true); }

CLunexString CQuindleUIApp::Translate(const CLunexString& key, bool flag) {
  return m_translations ? m_translations->Translate(key, flag) : key;
}

CLunexString CQuindleUIApp::TranslateUnitText(const CLunexString& key, bool flag) {
  return m_translations ? m_translations->TranslateUnitText(key, flag) : key;
}

CLunexString CQuindleUIApp::TranslateOperator(const CLunexString& text, bool flag) {
  return m_translations ? m_translations->TranslateOperator(text, flag) : text;
}

std::mutex* CQuindleUIApp::GetServerLock() {
  return m_catalogSystem ? m_catalogSystem->GetServerLock() : nullptr;
}

CTmpFiles* CQuindleUIApp::GetTempFiles() { return &m_tmpFiles; }
CQNCatalogSystem* CQuindleUIApp::GetCatalogSystem() { return m_catalogSystem.get(); }
QNBExecuter* CQuindleUIApp::GetScriptExecuter() { return m_executer.get(); }
QNStringtable* CQuindleUIApp::GetKeyTable() { return m_keyTable; }
CDBServer* CQuindleUIApp::GetDBServer() { return &m_dbServer; }
bool CQuindleUIApp::IsMetricUnitSystem() const { return m_metric; }
CDataServer* CQuindleUIApp::GetDataServer() { return m_dataServer.get(); }
CAliasServer* CQuindleUIApp::GetAliasServer() { return m_aliasServer.get(); }

CLunexString CQuindleUIApp::GetDocumentRoot() { return ::GetDocumentRoot(); }

bool CQuindleUIApp::GetWebPath(const CLunexString& path, CLunexString& urlPath) {
  if (path.empty()) return false;
  CUtf8PathStat status(path, 0);
  return ServedFolderUrl(status.GetFullPath(true), urlPath);
}

void CQuindleUIApp::CreateObjectFactory() { m_objectFactory = &CQNObjectFactory::Instance(); }

void CQuindleUIApp::DeleteObjectFactory() {
  // The factory is the catalogue's process-wide one; the application only lets go of it.
  m_objectFactory = nullptr;
}

CXMLDialogVarsTransformer* CQuindleUIApp::CreateTableBuilder(const CLunexString& sessionPath,
                                                             QNB::TextMap& variables,
                                                             const CLunexString& dialogName,
                                                             bool markUnresolvedKeys) {
  return new CXMLDialogVarsTransformer(sessionPath, variables, dialogName, markUnresolvedKeys);
}

// The builders live in the expanders' process-wide cache, so they outlive the expander made here.
ISProfileXMLBuilder* CQuindleUIApp::GetSearchProfileBuilder(const CLunexString& sessionPath,
                                                            std::map<CLunexString, CLunexString>& variables,
                                                            const CLunexString& profile,
                                                            const CLunexString& mask, bool create) {
  const std::unique_ptr<CXMLDialogVarsTransformer> expander(
      CreateTableBuilder(sessionPath, variables, profile, false));
  if (expander == nullptr) return nullptr;
  return create ? expander->GetSearchProfileBuilder(mask, profile)
                : expander->FindSearchProfileBuilder(mask, profile);
}

bool CQuindleUIApp::RunServerOnly() {
  const CLunexString port = CatalogText("CATALOG.PORT");
  const bool cdMode = CatalogEqualsNoCase(CatalogText("CATALOG.INTERNETSERVERINCDMODE"), "true");
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (!m_stopSignals) m_stopSignals = std::make_unique<CStopSignalWatch>();
  CStopSignalWatch& stopSignals = *m_stopSignals;
  bool browserRuns = cdMode && StartExternalBrowser(port, CatalogText("CATALOG.NO_CENTER_WINDOW_ON_REFRESH"),
                                                    CatalogText("CATALOG.MIN_IE_VER"));
  OpenServerDialog(port, browserRuns);
  while (!IsExiting() && !stopSignals.WaitFor(kServerOnlyPollMs)) {
    int exitCode = 0;
    if (browserRuns && WaitForProcess(m_browserProcess, 0, exitCode) != EProcessWait::TimedOut) {
      log.GetStream() << "[APP: the external browser ended]\n";
      m_browserProcess = kNoProcess;
      break;
    }
  }
  if (stopSignals.GetSignal() != 0)
    log.GetStream() << "[APP: stop signal " << stopSignals.GetSignal() << "]\n";
  // A browser that still runs when the server stops is left to its user.
  if (m_browserProcess != kNoProcess) DetachProcess(m_browserProcess);
  m_browserProcess = kNoProcess;
  return true;
}

bool CQuindleUIApp::StartExternalBrowser(const CLunexString& port, const CLunexString& noCenterOnRefresh,
                                         const CLunexString& minimumBrowserVersion) {
  if (m_browserProcess != kNoProcess) return false;
  const CLunexString title = CatalogText("CATALOG.TITLE");
  const CLunexString icon = CatalogText("CATALOG.ICON");
  const CLunexString host = kLocalServerHostName;
  CLunexString commandLine = " /url=http://" + host + ":" + port + "/Varmik.php" +
                             CLunexString(GetComputerName()) + ":" + port + "/pantra.php";
  commandLine += " /FRAME_TITLE=" + (title.empty() ? CLunexString("$HTML_TITLE$") : title);
  commandLine += icon.empty() ? CLunexString(" ") : " /ICON=" + icon;
  commandLine += " /SHOW_CONTEXT_MENU /ALLOW_F5 /ALLOW_BACKSPACE";
  if (!noCenterOnRefresh.empty()) commandLine += " /NO_CENTER_WINDOW_ON_REFRESH";
  if (!minimumBrowserVersion.empty()) commandLine += " /MIN_IE_VER=" + minimumBrowserVersion;
  if (!icon.empty()) commandLine += " /ICON=" + icon;
  const CLunexString program = GetDirectory(true) + "VOVedurad.exe";
  const ProcessId browser = SpawnProcess(program, SplitCommandLine(commandLine), GetDirectory(false));
  if (browser == kNoProcess) {
    QNLogTrace::GetInstance().GetStream() << "[APP: the external browser " << program << " did not start]\n";
    return false;
  }
  m_browserProcess = browser;
  return true;
}

void CQuindleUIApp::SetSplashWindow(std::unique_ptr<CSplashWindow> splash) { m_splash = std::move(splash); }

void CQuindleUIApp::CloseSplash() {
  if (!m_splash) return;
  m_splash->Close();
  m_splash.reset();
}

void CQuindleUIApp::PrepareUserIniFile() {
  const CLunexString fileName = CatalogText("CATALOG.INIFILE.NAME");
  const std::string templateFile = ToSystemPath(GetDirectory(true) + fileName);
  const std::string target = ToSystemPath(GetIniFilePath());
  CLunexString folder = ReplaceFolderPlaceholders(CatalogText("CATALOG.INIFILE.PATH"));
  if (folder.empty()) folder = GetDirectory(false);
  const std::string systemFolder = ToSystemPath(folder);
  const auto folderReady = [&systemFolder] {
    CPathStatus status;
    if (StatPath(systemFolder, status) && (status.mode & kPathModeDirectory) != 0) return true;
    int error = 0;
    return CreateFolderChain(systemFolder, 0700, error);
  };
  CPathStatus status;
  const bool templateExists =
      !fileName.empty() && StatPath(templateFile, status) && (status.mode & kPathModeRegular) != 0;
  // Failures are not reported: the file is then made empty below, or the program folder used.
  if (templateExists && !PathEntryExists(target) && folderReady()) {
    (void)CopyFileAtPath(templateFile, target, /*failIfExists=*/true);
  }
  if (!PathEntryExists(target) && folderReady()) (void)CreateNewFile(target);
  if (!PathEntryExists(target)) (void)CQNSStore::SetString("CATALOG.INIFILE.PATH", "$PROGDIR$");
}

CQNCatalogSystem* CQuindleUIApp::CreateCatalogSystem() { return new CQNCatalogSystem(*this); }

bool CQuindleUIApp::LoadCatalog() {
  if (m_catalogSystem) {
    (void)m_catalogSystem->StopWebServer();  // true: there is nothing to fail
    m_catalogSystem.reset();
  }
  m_catalogSystem.reset(CreateCatalogSystem());
  if (!m_catalogSystem) return false;
  m_catalogSystem->InitCatalog("catalog.xws");
  return true;
}

bool CQuindleUIApp::InitDocTemplate() { return false; }

void CQuindleUIApp::ShowSplash() {
  CLunexString picture = CatalogText("CATALOG.SPLASH.FILE");
  if (m_pathFinder) (void)ResolvePathKeyPrefix(*m_pathFinder, picture);  // a plain path stays as it is
  CPathStatus status;
  if (picture.empty() || !StatPath(ToSystemPath(picture), status)) return;
  auto splash = std::make_unique<CSplashWindow>();
  if (!splash->Show(picture)) return;
  m_splash = std::move(splash);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

void CQuindleUIApp::ReadCatalogName() {
  const CLunexString name = CatalogText("CATALOG.NAME");
  if (!name.empty()) m_catalogName = name;
}

// ---- Modes ----

bool CQuindleUIApp::StartUserInterface() {
  if (m_batchMode) return false;
  if (m_serverOnlyMode) {
    (void)RunServerOnly();  // it ends start-up either way
    return false;
  }
  return StartMainWindow();
}

bool CQuindleUIApp::StartMainWindow() {
  CLunexString width, height;
  if (CatalogEqualsNoCase(CatalogText("CATALOG.RESTOREMAINWINDOWSIZEONSTART"), "true")) {
    const CIniFile sizes(GetIniFilePath(), "UI");
    height = sizes.GetString("Height", "");
    width = sizes.GetString("Width", "");
  }
  if (width.empty()) width = CatalogText("CATALOG.WIDTH");
  if (height.empty()) height = CatalogText("CATALOG.HEIGHT");
  m_width = width.empty() ? 810 : std::atoi(width.c_str());
  m_height = height.empty() ? 605 : std::atoi(height.c_str());
  CLunexString port = CatalogText("CATALOG.PORT");
  if (port.empty() || port == "0") port = "80";
  m_startUrl = CatalogText("CATALOG.UI.START_URL");
  if (m_startUrl.empty())
    m_startUrl = "http://" + CLunexString(kLocalServerHostName) + ":" + port + "/pantra.php";
  // Closing the browser's window may stop the program at once: the relay is ready before it opens.
  if (!m_stopSignals) m_stopSignals = std::make_unique<CStopSignalWatch>();
  m_stopSignalRelay = std::make_unique<CStopSignalRelay>(*this, *m_stopSignals);
  // The window's title and frame before the window opens (derived applications make them).
  (void)InitDocTemplate();
  OpenStartAddress(m_startUrl);
  m_browserProcess = getpid();
  m_hideBrowser = CatalogBool("CATALOG.UI.HIDE_BROWSER");
  return true;
}

void CQuindleUIApp::OpenServerDialog(const CLunexString& port, bool hidden) {
  if (!hidden) QNLogTrace::GetInstance().GetStream() << "[APP: Server is running on Port " << port << "]\n";
}

void CQuindleUIApp::OpenStartAddress(const CLunexString& url) {
  if (!OpenDocument(url)) {
    QNLogTrace::GetInstance().GetStream()
        << "[APP: no browser opened on " << url << ": xdg-open is not available]\n";
  }
}

CLunexString CQuindleUIApp::GetIniFilePath() {
  CLunexString folder = ReplaceFolderPlaceholders(CatalogText("CATALOG.INIFILE.PATH"));
  if (folder.empty()) folder = GetDirectory(true);
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  CLunexString fileName = CatalogText("CATALOG.INIFILE.NAME");
  if (fileName.empty()) {
    const size_t slash = m_programFile.rfind('/');
    fileName = m_programFile.substr(slash == std::string::npos ? 0 : slash + 1);
    fileName.Replace("exe", "ini");
    if (fileName.find(".ini") == std::string::npos) fileName += ".ini";
  }
  return folder + fileName;
}

void CQuindleUIApp::StoreCommandLine() {
  const std::vector<std::string>& arguments = GetArguments();
  for (size_t i = 1; i < arguments.size(); ++i) {
    // The root store takes every text key.
    (void)CQNSStore::SetString("CATALOG.CMDLINE[" + std::to_string(i - 1) + "].PARAM", arguments[i]);
  }
}

CLunexString CQuindleUIApp::ReplaceProgramAndTempFolders(CLunexString text) const {
  text.Replace("$PROGDIR$", GetDirectory(false).c_str());
  text.Replace("$TEMP$", GetSystemTempFolder().c_str());
  return text;
}

CLunexString CQuindleUIApp::ReplaceFolderPlaceholders(CLunexString text) const {
  text.Replace("$PROGDIR$", GetDirectory(false).c_str());
  text.Replace("$USER_APPDATA$", GetSpecialFolder(ESpecialFolder::Config).c_str());
  text.Replace("$COMMON_APPDATA$", GetSpecialFolder(ESpecialFolder::SharedData).c_str());
  return text;
}

// ---- Built-in host ----

CLunexString CQuindleUIApp::Translate(const CLunexString& textId) { return TranslateCString(textId); }

CLunexString CQuindleUIApp::ReplaceGuiMetaVars(const CLunexString& text) {
  CLunexString expanded = text;
  CCFGGuiBuilder::ExpandGuiMetaVars(expanded, false);
  return expanded;
}

void CQuindleUIApp::EnableFocusMarker(bool on) { CCFGGuiBuilder::SetFocusMarkerOn(on); }

bool CQuindleUIApp::ReadCatalogueFile(const CLunexString& name, CLunexString& content) {
  content.clear();
  CLunexString path = name;
  // A name without an alias stays as it is.
  (void)m_aliasServer->AliasToPath(path);
  std::string realPath;
  if (!ResolveServedFilePath(path, m_aliasServer->GetFolders(), realPath)) return false;
  return ReadTextFile(realPath, content);
}

CLunexString CQuindleUIApp::CreateTempFileName(const CLunexString& extension) {
  return m_tmpFiles.CreateTempName(extension);
}

CQuindleUIApp* CQuindleUIApp::GetRunningApp() { return g_runningApp; }

CLunexString CQuindleUIApp::CreateSession() {
  if (!m_catalogSystem) return {};
  QNInternetSession* session = m_catalogSystem->OpenSession();
  return session != nullptr ? session->GetStorePath() : CLunexString();
}

CLunexString CQuindleUIApp::GetSessionPathOfId(const CLunexString& sessionId) {
  QNInternetSession* session = m_catalogSystem ? m_catalogSystem->FindSession(sessionId) : nullptr;
  if (session == nullptr) return {};
  session->SetBusyState(QNInternetSession::kBusyWaiting);
  m_catalogSystem->SetCurrentSessionNumber(session->GetNumber());
  return session->GetStorePath();
}

std::vector<CLunexString> CQuindleUIApp::GetAllSessionPaths() {
  std::vector<CLunexString> paths;
  if (!m_catalogSystem) return paths;
  for (int i = 1; i < m_catalogSystem->GetSessionCount(); ++i) {
    if (QNInternetSession* session = m_catalogSystem->GetSessionAt(i))
      paths.push_back(session->GetStorePath());
  }
  return paths;
}

CLunexString CQuindleUIApp::GetSessionDialogId(const CLunexString& sessionId, const CLunexString& stateId) {
  QNInternetSession* session = m_catalogSystem ? m_catalogSystem->FindSession(sessionId) : nullptr;
  return session != nullptr ? session->GetDialogOfState(stateId) : CLunexString();
}

void CQuindleUIApp::SetSessionDialogId(const CLunexString& sessionId, const CLunexString& stateId,
                                       const CLunexString& dialogId) {
  QNInternetSession* session = m_catalogSystem ? m_catalogSystem->FindSession(sessionId) : nullptr;
  if (session != nullptr) session->SetDialogOfState(stateId, dialogId);
}

void CQuindleUIApp::LoadDefaultSessionValues(const CLunexString& path) {
  QNInternetSession::LoadDefaultSessionValues(path);
}

void CQuindleUIApp::SetLanguage(const CLunexString& languageId) {
  if (m_translations) SetCurrentLanguage(languageId);
}

void CQuindleUIApp::ReloadTranslationTable() {
  if (!m_translations) return;
  m_translations->FreeTranslationTable();
  LoadTranslations();
}

CLunexString CQuindleUIApp::GetCurrentSessionPath() {
  if (!m_catalogSystem) return {};
  QNInternetSession* session = m_catalogSystem->GetSessionAt(m_catalogSystem->GetCurrentSessionNumber());
  return session != nullptr ? session->GetStorePath() : CLunexString();
}

int CQuindleUIApp::ShowMessageBox(const CLunexString& text, const CLunexString& caption, unsigned type) {
  QNLogTrace::GetInstance().GetStream() << "[APP: message box: " << text << "]\n";
  return ::ShowMessageBox(text, caption, type);
}

void CQuindleUIApp::SetExitCode(int exitCode) {
  m_exitCode = exitCode;
  m_exitCodeSet = true;
}

bool CQuindleUIApp::ReopenInstanceMutex() {
  m_instanceMutex.Close();
  return m_instanceMutex.Create(m_mutexName) && !m_instanceMutex.AlreadyExisted();
}

// ---- Accessors ----

bool CQuindleUIApp::IsDynamicTranslation() const {
  return m_translations != nullptr && m_translations->IsDynamicTranslation();
}

const CLunexString& CQuindleUIApp::GetCurrentLanguage() const { return m_translations->GetCurrentLanguage(); }

void CQuindleUIApp::SetCurrentLanguage(const CLunexString& languageId) {
  m_translations->SetLanguage(languageId);
}

int CQuindleUIApp::GetCurrentLanguageIndex() const { return m_translations->GetCurrentLanguageIndex(); }

void CQuindleUIApp::SetCurrentLanguageIndex(int index) { m_translations->SetCurrentLanguageIndex(index); }

bool CQuindleUIApp::IsExiting() const { return CRuntimeContext::Instance().GetCancelFlag().load(); }

std::atomic<bool>* CQuindleUIApp::GetCancelFlag() { return &CRuntimeContext::Instance().GetCancelFlag(); }

CLunexString CQuindleUIApp::GetDirectory(bool trailingSeparator) const {
  if (!trailingSeparator || m_programFolder.empty() || m_programFolder.back() == '/') return m_programFolder;
  return m_programFolder + "/";
}

CLunexString CQuindleUIApp::GetSystemTempFolder() const { return GetSpecialFolder(ESpecialFolder::Temp); }
