// ApplicationBuiltins.cpp - the application, dialog, shell and process built-ins and their table.
//
// The program is reached only through the installed host (IQNBuiltinHost.h); without one these
// built-ins give their neutral answers (no mutex, no message box). Programs and documents are
// started by ShellHelpers: never through a shell, the parameter text cut into an argument vector
// by the desktop platform's quoting rules, so ";", "$(...)" or quotes in it reach the child as
// plain text. There is no desktop, so show modes mean nothing and file dialogs answer cancelled.
#include "script/builtins/ApplicationBuiltins.h"

#include <unistd.h>

#include <charconv>
#include <cmath>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/ShellHelpers.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/WebUtils.h"
#include "platform/process/Process.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The show mode "normal" of shellexecute, which has no argument for it.
constexpr int kAppShowNormal = 1;
// shellexecuteexblocking waits this long when no time-out is given: two minutes.
constexpr int kAppDefaultWaitMs = 120000;
// The file dialog's flags: hide the read-only box, ask before overwriting.
constexpr int kAppFileDialogFlags = 0x4 | 0x2;

CLunexString AppRepaired(const CLunexString& text) {
  CLunexString repaired(text);
  MakeValidUtf8(repaired);
  return repaired;
}

void AppExitApp(QNBExecContext& /*context*/, TreeNode& /*call*/) {
  QNLogTrace::GetInstance().GetStream() << "ExitApp() called.\n";
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->ExitApplication();
}

void AppSingleInstance(QNBExecContext& /*context*/, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  call.SetValue(OBVal(host != nullptr && host->ReopenInstanceMutex()));
}

// Two decimals in the "C" rules, blanks between groups of three integer digits, then the
// translated decimal separator for "." and the translated thousands separator for every blank
// (so a decimal separator holding a blank has it replaced too). The sign is taken before
// rounding: -0.001 keeps its "-".
void AppFormatPrice(QNBExecContext& context, TreeNode& call) {
  const double value = ArgNumber(context, call, 1);
  const bool negative = value < 0;
  char digits[400];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, 2);
  std::string fixed = error == std::errc() ? std::string(digits, end) : std::string("0.00");
  const size_t point = fixed.size() - 3;
  std::string grouped;
  for (size_t i = 0; i < point; ++i) {
    if (i > 0 && (point - i) % 3 == 0) grouped += ' ';
    grouped += fixed[i];
  }
  CLunexString text(grouped + fixed.substr(point));
  (void)text.Replace(".", TranslateTextId("DEZIMALTRENNER").c_str());
  (void)text.Replace(" ", TranslateTextId("TAUSENDERTRENNER").c_str());
  if (negative) text = "-" + text;
  call.SetValue(OBVal(text));
}

// Read once per process: later changes of the store key are not seen.
void AppDirSep(QNBExecContext& /*context*/, TreeNode& call) {
  static const CLunexString separator = [] {
    CLunexString text;
    if (!CQNSStore::GetString("CATALOG.OPERATINGSYSTEMINFO.DIRECTORYSEPARATOR", text) || text.empty())
      text = "\\";
    return text;
  }();
  call.SetValue(OBVal(separator));
}

// Shown only in runs whose CD-mode flag was on when they began; otherwise 0 at once.
void AppMessageBox(QNBExecContext& context, TreeNode& call) {
  const CLunexString text = AppRepaired(ArgText(context, call, 1));
  const int type = ArgInt(context, call, 2);
  IQNBuiltinHost* host = GetBuiltinHost();
  if (!context.IsCdMode() || host == nullptr) return call.SetValue(OBVal(0));
  call.SetValue(OBVal(host->ShowMessageBox(text, host->GetCatalogName(), static_cast<unsigned>(type))));
}

void AppFileDialog(QNBExecContext& context, TreeNode& call) {
  const bool open = ArgTruth(context, call, 1);
  const CLunexString extension = ArgText(context, call, 2);
  const CLunexString name = ArgText(context, call, 3);
  const CLunexString filter = ArgText(context, call, 4);
  const CLunexString folder = ArgText(context, call, 5);
  CLunexString chosen;
  if (FileDialogUtf8(open, extension, name, filter, folder, kAppFileDialogFlags, chosen) != kFileDialogOk)
    chosen.clear();
  call.SetValue(OBVal(chosen));
}

void AppShellExecute(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString parameters = ArgText(context, call, 2);
  const CLunexString folder = ArgText(context, call, 3);
  (void)ShellOpen(file, parameters, folder, kAppShowNormal);
}

void AppShellExecuteEx(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString parameters = ArgText(context, call, 2);
  const CLunexString folder = ArgText(context, call, 3);
  const int show = ArgInt(context, call, 4);
  call.SetValue(OBVal(ShellOpen(file, parameters, folder, show) ? 1 : 0));
}

// With fewer than four arguments nothing starts. The time-out (fifth argument, milliseconds)
// defaults to two minutes; negative waits without limit.
void AppShellExecuteExBlocking(QNBExecContext& context, TreeNode& call) {
  if (ArgCount(call) < 4) return call.SetValue(OBVal(false));
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString parameters = ArgText(context, call, 2);
  const CLunexString folder = ArgText(context, call, 3);
  const int show = ArgInt(context, call, 4);
  const int timeoutMs = ArgCount(call) >= 5 ? ArgInt(context, call, 5) : kAppDefaultWaitMs;
  call.SetValue(OBVal(ShellExecuteWait(file, parameters, folder, show, timeoutMs)));
}

void AppGetLastProcessExitCode(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(GetLastProcessExitCode()));
}

void AppGetCurrentProcessId(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(static_cast<int>(getpid())));
}

void AppGetCurrentThreadId(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(static_cast<int>(gettid())));
}

// 1 ended, 0 not allowed, -1 no such process.
void AppTerminateProcess(QNBExecContext& context, TreeNode& call) {
  const int pid = ArgInt(context, call, 1);
  switch (EndProcessById(pid)) {
    case EEndProcess::Ended:
      return call.SetValue(OBVal(1));
    case EEndProcess::Denied:
      return call.SetValue(OBVal(0));
    case EEndProcess::NotFound:
      break;
  }
  call.SetValue(OBVal(-1));
}

void AppGetLastSysError(QNBExecContext& /*context*/, TreeNode& call) {
  call.SetValue(OBVal(GetLastErrorText()));
}

void AppSetExitCode(QNBExecContext& context, TreeNode& call) {
  const int exitCode = ArgInt(context, call, 1);
  if (IQNBuiltinHost* host = GetBuiltinHost()) host->SetExitCode(exitCode);
}

constexpr SBuiltinRow kApplicationBuiltins[] = {
    {"exitapp", false, 0, true, AppExitApp},
    {"singleinstance", true, 0, true, AppSingleInstance},
    {"formatprice", true, 1, true, AppFormatPrice},
    {"dirsep", true, 0, true, AppDirSep},
    {"messagebox", true, 2, true, AppMessageBox},
    {"filedialog", true, 5, true, AppFileDialog},
    {"shellexecute", false, 3, true, AppShellExecute},
    {"shellexecuteex", true, 4, true, AppShellExecuteEx},
    {"shellexecuteexblocking", true, -1, true, AppShellExecuteExBlocking},
    {"getlastprocessexitcode", true, 0, true, AppGetLastProcessExitCode},
    {"getcurrentprocessid", true, 0, true, AppGetCurrentProcessId},
    {"terminateprocess", true, 1, true, AppTerminateProcess},
    {"getcurrentthreadid", true, 0, true, AppGetCurrentThreadId},
    {"getlastsyserror", true, 0, true, AppGetLastSysError},
    {"setexitcode", false, 1, true, AppSetExitCode},
};

const CBuiltinTable g_applicationBuiltins(kApplicationBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkApplicationBuiltins() {
  return static_cast<int>(g_applicationBuiltins.Size());
}

}  // namespace QNB
