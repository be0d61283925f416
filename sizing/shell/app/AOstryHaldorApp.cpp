// AOstryHaldorApp.cpp - start-up, shut-down, texts, message boxes and table builders of the
// sizing application.
#include "shell/app/AOstryHaldorApp.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "configurator/gui/DialogEventContext.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CIniFile.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/SmallUtilities.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/catalog/QNInternetSession.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"
#include "mechanics/tables/MechanicsTableBuilder.h"
#include "motor-search/MotorSearchRegistration.h"
#include "motor-search/types/CSearchTableBuilder.h"
#include "platform/files/CFileReplacement.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"
#include "results/details/CDetailsTableBuilder.h"
#include "results/drawing/CMechanicsDrawing.h"
#include "results/report/COstryHaldorLL16.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"
#include "selection-client/filters/IPreferredTypeSets.h"
#include "selection-client/search/IDirectSelectionServices.h"
#include "shell/app/CMekastoApplicationShell.h"
#include "shell/app/CMekastoCatalog.h"
#include "shell/app/CMekastoDirectSelectionServices.h"
#include "shell/app/CMekastoScriptMotorSearch.h"
#include "shell/app/COstryHaldorCatalogSystem.h"
#include "shell/app/COstryHaldorMainFrame.h"
#include "shell/app/CSessionPreferredTypeSets.h"
#include "shell/app/FileDialogPage.h"
#include "shell/app/ReportPrinting.h"
#include "shell/app/SelectionWorkerControl.h"
#include "shell/browser/BrowserBuiltins.h"
#include "shell/browser/BrowserLauncher.h"
#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/CMekastoUnitDataServer.h"
#include "shell/data/CPresetChartColors.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/net/ApplicationBuiltins.h"
#include "shell/net/IScriptMotorSearch.h"
#include "shell/reports/RtfTempFileBuiltins.h"
#include "shell/windows/CDirectSelectionProgress.h"
#include "shell/windows/CMKSplashWnd.h"
#include "shell/windows/CMainDialog.h"
#include "shell/windows/CProgressWndControler.h"
#include "shell/windows/CProjectListTableBuilder.h"

namespace {

constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kIconError = 0x10;
constexpr unsigned kIconQuestionMark = 0x20;
constexpr unsigned kIconExclamation = 0x30;

struct TableBuilderEntry {
  std::string_view dialogId;
  ETableBuilderKind kind;
};

constexpr std::array<TableBuilderEntry, 14> kTableBuilders = {{
    {"IDD_MECHANICS", ETableBuilderKind::Mechanics},
    {"IDD_MECHANICS_ROTARY_KNIFE", ETableBuilderKind::Mechanics},
    {"IDD_MECHANICS_ROLLER_FEED", ETableBuilderKind::Mechanics},
    {"IDD_PROJECTLIST", ETableBuilderKind::ProjectList},
    {"IDD_DETAILS_ROTATIVE", ETableBuilderKind::Details},
    {"IDD_DETAILS_MAIN_SPINDLE", ETableBuilderKind::Details},
    {"IDD_DETAILS_S1", ETableBuilderKind::Details},
    {"IDD_DETAILS_LINEAR", ETableBuilderKind::Details},
    {"IDD_MOTORSEARCH_S1", ETableBuilderKind::Search},
    {"IDD_MOTORSEARCH_MAIN_SPINDLE", ETableBuilderKind::Search},
    {"IDD_MOTORSEARCH_ROTATIVE", ETableBuilderKind::Search},
    {"IDD_MOTORSEARCH_ROTARY_KNIFE", ETableBuilderKind::Search},
    {"IDD_MOTORSEARCH_LINEAR", ETableBuilderKind::Search},
    {"IDD_DIRECT_SELECTION", ETableBuilderKind::Search},
}};

// The event that makes the event loop dispatch the main window's posted commands.
constexpr const char* kMainWindowEvent = "main window";

// The catalogue's answer to every page event.
[[nodiscard]] bool ShellCatalogEvent(const CLunexString& sessionPath, const CLunexString& event,
                                     const CLunexString& dialogId) {
  auto* app = dynamic_cast<AOstryHaldorApp*>(CQuindleUIApp::GetRunningApp());
  return app == nullptr || app->GetCatalog().OnEvent(sessionPath, event, dialogId);
}

SelectionWorkerControl& WorkerControl() {
  static SelectionWorkerControl control;
  return control;
}

}  // namespace

void SetSelectionWorkerControl(const SelectionWorkerControl& control) { WorkerControl() = control; }
const SelectionWorkerControl& GetSelectionWorkerControl() { return WorkerControl(); }

ETableBuilderKind GetTableBuilderKind(const CLunexString& dialogId) {
  for (const TableBuilderEntry& entry : kTableBuilders) {
    if (entry.dialogId == std::string_view(dialogId)) return entry.kind;
  }
  return ETableBuilderKind::Runtime;
}

CLunexString ReplaceFirstEscapes(CLunexString text) {
  for (const auto& [escape, character] :
       {std::pair{"\\r", '\r'}, std::pair{"\\n", '\n'}, std::pair{"\\t", '\t'}}) {
    const size_t found = text.find(escape);
    if (found != CLunexString::npos) text.replace(found, 2, 1, character);
  }
  return text;
}

unsigned AddDefaultMessageBoxIcon(unsigned style) {
  if ((style & kIconMask) != 0) return style;
  const unsigned buttons = style & 0xF;
  return style |
         (buttons == kMessageBoxOk || buttons == kMessageBoxOkCancel ? kIconExclamation : kIconQuestionMark);
}

AOstryHaldorApp::AOstryHaldorApp(const CLunexString& programFile) : CQuindleUIApp(programFile) {}

AOstryHaldorApp::~AOstryHaldorApp() {
  RemoveProgressWindowFactory();
  DialogEventContext::SetEventHandler(nullptr);
  if (m_applicationShell) {
    SetApplicationShell(nullptr);
    SetAxisPrinter(nullptr);
    SetReportVersionsSource(nullptr);
    SetMechanicsDrawing(nullptr);
    SetMotionChartColorSource(nullptr);
    SetUnitFormatReader(nullptr);
  }
  if (m_directSelectionServices) {
    SetDirectSelectionServices(nullptr);
    SetDirectSelectionProgress(nullptr);
    SetScriptMotorSearchLookup(nullptr);
    SetScriptMotorSearchCatalog(nullptr);
  }
  if (m_preferredTypeSets) SetPreferredTypeSets(nullptr);
}

void AOstryHaldorApp::InstallApplicationShell() {
  AOstryHaldorCatalog& catalog = GetCatalog();
  m_applicationShell =
      std::make_unique<CMekastoApplicationShell>(catalog.GetDefaultUnits(), catalog.GetDataServer());
  SetApplicationShell(m_applicationShell.get());
  SetAxisPrinter(&PrintAxisReport);
  m_applicationShell->SetProjectNameFunction(
      [&catalog](const CLunexString& session) { return catalog.GetProjectName(session); });
  SetReportVersionsSource([](CLunexString& programVersion, CLunexString& databaseVersion) {
    programVersion = GetProgramConfiguration().programVersion;
    databaseVersion = GetProgramConfiguration().driveBaseDatabaseVersion;
  });
  // Stateless: every picture is drawn from what the controller and the database hold.
  static CMechanicsDrawing mechanicsDrawing;
  SetMechanicsDrawing(&mechanicsDrawing);
  // Stateless: the presets are read from the session's store whenever a chart asks.
  static const CPresetChartColors presetChartColors;
  SetMotionChartColorSource(&presetChartColors);
  SetUnitFormatReader(&ReadMekastoUnitFormats);
  m_directSelectionServices = std::make_unique<CMekastoDirectSelectionServices>(catalog);
  SetDirectSelectionServices(m_directSelectionServices.get());
  m_directSelectionProgress = std::make_unique<CDirectSelectionProgress>();
  SetDirectSelectionProgress(m_directSelectionProgress.get());
  SetScriptMotorSearchCatalog(&catalog);
  SetScriptMotorSearchLookup(&FindMekastoScriptMotorSearch);
  m_preferredTypeSets = std::make_unique<CSessionPreferredTypeSets>(catalog);
  SetPreferredTypeSets(m_preferredTypeSets.get());
}

bool AOstryHaldorApp::InitInstance() {
  // The counts only keep the registrations linked in.
  (void)LinkBrowserBuiltins();
  // After the runtime's built-ins, whose "utf8tortf" scripts keep reaching.
  (void)LinkApplicationScriptBuiltins();
  (void)LinkRtfTempFileBuiltins();
  InstallProgressWindowFactory();
  SeedRandomGenerator();
  // Scripts of the runtime's start-up may already reach the mechanics model.
  InstallApplicationShell();
  // The direct selection's lists create the families' calculators and details pages; a list
  // that refuses its functions is logged and does without them.
  (void)RegisterMotorSearchFamilies();
  if (!CQuindleUIApp::InitInstance()) return false;
  RemoveAbandonedProjectSaves();
  GetCatalog().Init();
  DialogEventContext::SetEventHandler(&ShellCatalogEvent);
  // The pages are the program's only windows: the file dialog is one of them.
  InstallFileDialogPage();
  return StartSelectionWorker();
}

void AOstryHaldorApp::RemoveAbandonedProjectSaves() {
  const CLunexString folder = CRuntimeContext::Instance().GetDirectory(true) + "projects";
  const size_t removed = RemoveAbandonedReplacementFiles(folder);
  if (removed > 0) {
    QNLogTrace::GetInstance().GetStream()
        << "[APP: " << removed << " temporary files of saves that were cut off "
        << "removed from " << folder << "]\n";
  }
}

bool AOstryHaldorApp::StartSelectionWorker() {
  const SelectionWorkerControl& control = GetSelectionWorkerControl();
  if (control.start == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "[APP: no drive-selection worker installed]\n";
    return true;
  }
  // A start that fails can leave the worker's thread running: the stop at exit ends it either way.
  m_workerStarted = true;
  CLunexString lastError;
  if (!control.start(lastError)) {
    // An OK box: its answer means nothing.
    (void)ShowMessageBox(lastError, CLunexString(), kMessageBoxOk | kIconError);
    return FailStart();
  }
  return true;
}

int AOstryHaldorApp::ExitInstance() {
  if (m_workerStarted) {
    if (GetSelectionWorkerControl().stop != nullptr) GetSelectionWorkerControl().stop();
    m_workerStarted = false;
  }
  return CQuindleUIApp::ExitInstance();
}

CLunexString AOstryHaldorApp::LookupTranslation(const CLunexString& key, int languageIndex) {
  CLunexString text = CQuindleUIApp::LookupTranslation(key, languageIndex);
  return IsUsingTextsDtx() ? text : ReplaceFirstEscapes(text);
}

CQNCatalogSystem* AOstryHaldorApp::CreateCatalogSystem() {
  return new COstryHaldorCatalogSystem(
      *this, [this](const CLunexString& sessionPath) { return GetCatalog().HoldsUserWork(sessionPath); });
}

CXMLDialogVarsTransformer* AOstryHaldorApp::CreateTableBuilder(
    const CLunexString& sessionPath, std::map<CLunexString, CLunexString>& variables,
    const CLunexString& dialogName, bool markUnresolvedKeys) {
  const ETableBuilderKind kind = GetTableBuilderKind(dialogName);
  if (kind == ETableBuilderKind::Mechanics)
    return CreateMechanicsTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
  if (kind == ETableBuilderKind::ProjectList)
    return new CProjectListTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
  if (kind == ETableBuilderKind::Details)
    return new CDetailsTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
  if (kind == ETableBuilderKind::Search)
    return new CSearchTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
  return CQuindleUIApp::CreateTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
}

int AOstryHaldorApp::ShowMessageBox(const CLunexString& text, const CLunexString& /*caption*/,
                                    unsigned type) {
  // A catalogue without the program's texts (a batch catalogue, say) answers the text id itself,
  // which would stand before every message: the program's name takes its place.
  CLunexString caption = Translate("IDC_PROGRAM_LABEL");
  if (caption == "IDC_PROGRAM_LABEL") caption = "Mekasto";
  const CLunexString& version = GetProgramConfiguration().programVersion;
  if (!version.empty()) caption += " " + version;
  return CQuindleUIApp::ShowMessageBox(text, caption, AddDefaultMessageBoxIcon(type));
}

namespace {

// One line on stdout, whole among other threads' output.
void PrintShellLine(const CLunexString& text) {
  const CLunexString line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void AOstryHaldorApp::OpenStartAddress(const CLunexString& url) {
  PrintShellLine(url);
  (void)LaunchAddress(url);  // no display or no launcher: the address on stdout is all there is
}

void AOstryHaldorApp::OpenServerDialog(const CLunexString& port, bool /*hidden*/) {
  CMainDialog dialog(GetCatalogName(), port);
  dialog.InitDialog();
  PrintShellLine(dialog.GetCatalogText());
  PrintShellLine(dialog.GetServerText());
  QNLogTrace::GetInstance().GetStream()
      << "[APP: " << dialog.GetCatalogText() << "]\n[APP: " << dialog.GetServerText()
      << "]\n[APP: tooltip: " << dialog.GetTooltip() << "]\n";
}

bool PostToMainWindow(unsigned command, std::intptr_t parameter) {
  auto* app = dynamic_cast<AOstryHaldorApp*>(CQuindleUIApp::GetRunningApp());
  return app != nullptr && app->PostToFrame(command, parameter);
}

bool AOstryHaldorApp::InitDocTemplate() {
  const CLunexString title = Translate(CLunexString("IDD_APP_TITLE"));
  (void)CQNSStore::SetString("CATALOG.TITLE", title);  // the root store takes every text key
  auto frame = std::make_unique<COstryHaldorMainFrame>();
  // A new frame has no window yet, so it is always made.
  (void)frame->Create(GetMainWindowWidth(), GetMainWindowHeight());
  m_mainFrame = std::move(frame);
  return true;
}

void AOstryHaldorApp::ShowSplash() {
  // Optional setting: without it the name stays empty and no splash shows.
  CLunexString file = CQNSStore::GetStringOr("CATALOG.SPLASH.FILE", "");
  // A name without a known key stays as it was; the check below finds a missing file.
  if (CPathFinder* finder = GetApplicationPathFinder()) (void)ResolvePathKeyPrefix(*finder, file);
  if (file.IsEmpty() || !PathEntryExists(ToSystemPath(file))) return;
  const CLunexString language = CIniFile(GetIniFilePath(), "LANGUAGES").GetString("LanguageID", "DE");
  auto splash = std::make_unique<CMKSplashWnd>(GetCatalog().GetDataServer().GetProgramVersionText(language));
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (!splash->Show(file)) {
    log.GetStream() << "[APP: the splash picture did not load: " << file << "]\n";
    return;
  }
  log.GetStream() << "[APP: splash: " << splash->GetVersionText() << "]\n";
  SetSplashWindow(std::move(splash));
}

bool AOstryHaldorApp::PostToFrame(unsigned command, std::intptr_t parameter) {
  // The frame is made before the event loop runs and lives until the application goes.
  if (!m_mainFrame ||
      !m_mainFrame->PostMessage(COstryHaldorMainFrame::kSysCommandMessage, command, parameter))
    return false;
  PostEvent(kMainWindowEvent);
  return true;
}

void AOstryHaldorApp::OnEvent(const std::string& event) {
  if (event != kMainWindowEvent || !m_mainFrame) return CQuindleUIApp::OnEvent(event);
  // The count of messages handled is of no use here.
  (void)m_mainFrame->DispatchPostedMessages();
  if (m_mainFrame->TakeCloseRequest()) CloseMainWindow();
}

bool AOstryHaldorApp::RunShellScript(const char* name, const CLunexString& sessionPath) {
  QNBExecuter* executer = GetScriptExecuter();
  if (executer == nullptr || !executer->ScriptExists(name)) return false;
  QNB::TextMap globals;
  QNB::OBVal result;
  executer->ExecScript(result, &globals, sessionPath.c_str(), name, nullptr);
  return result.ToBool();
}

void AOstryHaldorApp::CloseMainWindow() {
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (!IsExiting() && RunShellScript("ONCLOSE_BROWSER", "SN1")) {
    log.GetStream() << "[APP: ONCLOSE_BROWSER keeps the main window]\n";
    return;
  }
  CLunexString session;
  if (CQNCatalogSystem* catalog = GetCatalogSystem()) {
    if (QNInternetSession* newest = catalog->GetSessionAt(catalog->GetSessionCount() - 1))
      session = newest->GetStorePath();
  }
  // A refused key leaves the script "APP" without the event; the close goes on.
  if (!session.empty()) (void)CQNSStore::SetString(session + ".EVENT", "WM_CLOSE");
  // Optional setting: absent means the size is not kept.
  const CLunexString restoreSize = CQNSStore::GetStringOr("CATALOG.RESTOREMAINWINDOWSIZEONSTART", "");
  if (restoreSize.CompareNoCase("true") == 0) {
    CIniFile sizes(GetIniFilePath(), "UI");
    // A user INI file that cannot be written keeps the old size.
    (void)sizes.WriteString("Height", std::to_string(m_mainFrame->GetClientHeight()));
    (void)sizes.WriteString("Width", std::to_string(m_mainFrame->GetClientWidth()));
  }
  if (RunShellScript("APP", session)) {
    log.GetStream() << "[APP: APP keeps the main window]\n";
    return;
  }
  ExitApplication();
}

CMekastoApp::CMekastoApp(const CLunexString& programFile) : AOstryHaldorApp(programFile) {}

CMekastoApp::~CMekastoApp() = default;

AOstryHaldorCatalog& CMekastoApp::GetCatalog() {
  if (!m_catalog) m_catalog = std::make_unique<CMekastoCatalog>();
  return *m_catalog;
}
