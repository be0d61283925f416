// ShellHelpers.cpp - opening files and running programs the way the desktop shell's "open" did.
#include "foundation/files/ShellHelpers.h"

#include <chrono>
#include <string>
#include <vector>

#include "foundation/files/Utf8Conv.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Process.h"

namespace {

// The slice ShellExecuteWait waits before it looks at the clock again.
constexpr int kShellWaitSliceMs = 500;

thread_local int t_lastProcessExitCode = 0;

std::string ShellRepaired(const CLunexString& text) {
  CLunexString repaired(text);
  MakeValidUtf8(repaired);
  return repaired;
}

// What the shell's "open" does with a file: run it, or hand it to the desktop's opener.
struct CShellTarget {
  bool isProgram = false;
  std::string path;  // the program to spawn, or the document or URL to open
};

CShellTarget ClassifyShellTarget(const std::string& file, const std::string& folder) {
  CShellTarget target;
  std::string systemFile = ToSystemPath(file);
  std::string candidate = systemFile;
  if (!folder.empty() && !systemFile.empty() && systemFile[0] != '/') {
    std::string inFolder = ToSystemPath(folder);
    if (inFolder.back() != '/') inFolder += '/';
    inFolder += systemFile;
    if (PathEntryExists(inFolder)) candidate = inFolder;
  }
  CPathStatus status;
  if (StatPath(candidate, status)) {
    target.path = candidate;
    // An executable given by a bare name is still looked up in PATH: programs are never run
    // from the working folder by name alone.
    target.isProgram = IsExecutableFile(candidate);
    return target;
  }
  // Nothing of that name: a URL goes to the opener, a bare name may be a program in PATH.
  target.path = systemFile;
  target.isProgram = systemFile.find("://") == std::string::npos && systemFile.rfind("mailto:", 0) != 0;
  return target;
}

// Starts the target; a document through xdg-open with the document as its one argument.
ProcessId StartShellTarget(const CShellTarget& target, const std::string& parameters,
                           const std::string& folder) {
  if (target.path.empty()) return kNoProcess;
  if (target.isProgram) return SpawnProcess(target.path, SplitCommandLine(parameters), folder);
  return SpawnProcess("xdg-open", {target.path}, folder);
}

}  // namespace

bool ShellOpen(const CLunexString& file, const CLunexString& parameters, const CLunexString& folder,
               int showMode) {
  (void)showMode;
  std::string folderText = ShellRepaired(folder);
  CShellTarget target = ClassifyShellTarget(ShellRepaired(file), folderText);
  if (!target.isProgram) return OpenDocument(target.path);
  ProcessId pid = StartShellTarget(target, ShellRepaired(parameters), folderText);
  if (pid == kNoProcess) return false;
  DetachProcess(pid);
  return true;
}

bool ShellExecuteWait(const CLunexString& file, const CLunexString& parameters, const CLunexString& folder,
                      int showMode, int timeoutMs) {
  (void)showMode;
  std::string folderText = ShellRepaired(folder);
  CShellTarget target = ClassifyShellTarget(ShellRepaired(file), folderText);
  ProcessId pid = StartShellTarget(target, ShellRepaired(parameters), folderText);
  if (pid == kNoProcess) return false;

  int exitCode = 0;
  if (timeoutMs < 0) {
    if (WaitForProcess(pid, kWaitNoLimit, exitCode) != EProcessWait::Exited) return false;
    t_lastProcessExitCode = exitCode;
    return true;
  }

  const auto started = std::chrono::steady_clock::now();
  auto elapsedMs = [&started] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
        .count();
  };
  EProcessWait state = EProcessWait::TimedOut;
  do {
    state = WaitForProcess(pid, kShellWaitSliceMs, exitCode);
  } while (state == EProcessWait::TimedOut && elapsedMs() < timeoutMs);

  if (elapsedMs() >= timeoutMs) {
    // A child that ended in the last slice is already reaped; killing by its id could then hit
    // an unrelated process that got the id.
    // The wait has already failed; a child that cannot be killed has ended by itself meanwhile.
    if (state == EProcessWait::TimedOut) (void)TerminateProcess(pid);
    return false;
  }
  if (state != EProcessWait::Exited) return false;
  t_lastProcessExitCode = exitCode;
  return true;
}

int GetLastProcessExitCode() { return t_lastProcessExitCode; }
