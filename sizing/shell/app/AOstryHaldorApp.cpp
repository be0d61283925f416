// AOstryHaldorApp.cpp - start-up, shut-down, texts, message boxes and table builders of the
// sizing application.
#include "shell/app/AOstryHaldorApp.h"

#include <array>
#include <string_view>

#include "foundation/log/QNLogTrace.h"
#include "platform/process/Process.h"
#include "shell/app/COstryHaldorCatalogSystem.h"
#include "shell/app/ControllerFactories.h"
#include "shell/app/SelectionWorkerControl.h"
#include "shell/data/ProgramConfiguration.h"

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

bool AOstryHaldorApp::InitInstance() {
  if (!CQuindleUIApp::InitInstance()) return false;
  (void)RegisterControllerFactories();
  return StartSelectionWorker();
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

CQNCatalogSystem* AOstryHaldorApp::CreateCatalogSystem() { return new COstryHaldorCatalogSystem(*this); }

CXMLDialogVarsTransformer* AOstryHaldorApp::CreateTableBuilder(
    const CLunexString& sessionPath, std::map<CLunexString, CLunexString>& variables,
    const CLunexString& dialogName, bool markUnresolvedKeys) {
  // The mechanics, project-list, details and search builders (GetTableBuilderKind) come with
  // their pages; until then the runtime's expander builds those pages too.
  return CQuindleUIApp::CreateTableBuilder(sessionPath, variables, dialogName, markUnresolvedKeys);
}

int AOstryHaldorApp::ShowMessageBox(const CLunexString& text, const CLunexString& /*caption*/,
                                    unsigned type) {
  const CLunexString caption =
      Translate("IDC_PROGRAM_LABEL") + " " + GetProgramConfiguration().programVersion;
  return CQuindleUIApp::ShowMessageBox(text, caption, AddDefaultMessageBoxIcon(type));
}
