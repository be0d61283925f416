// FetraClose.cpp - the close request, the wait, the end, and the search by name.
#include "updater/FetraClose.h"

#include "updater/CFetraOptions.h"

#include "platform/files/FileSystem.h"

namespace {

// Closes the program to be updated, chosen by id or by name. CloseTargetProgram reads the options,
// FindProcessByName turns a name into an id, and CloseProcess asks, waits and, unless the wait is
// 0, ends the process.
constexpr int32_t kDefaultKillTimeoutMs = 10000;

}  // namespace

bool CloseProcess(ProcessId pid, int waitMs) {
  CProcessHandle process;
  if (!process.Open(pid, GetInvokingUserId())) return false;
  (void)process.RequestClose();
  if (process.WaitForEnd(waitMs)) return true;
  return waitMs != 0 && process.Terminate();
}

bool FindProcessByName(const std::string& name, ProcessId& pid) {
  if (name.empty()) return false;
  const uid_t user = GetInvokingUserId();
  for (const ProcessId candidate : ListProcessIds()) {
    uid_t owner = 0;
    if (!GetProcessRealUserId(candidate, owner) || owner != user) continue;
    const std::string fileName = GetProcessFileName(candidate);
    if (!fileName.empty() && CompareFileNamesNoCase(fileName, name) == 0) {
      pid = candidate;
      return true;
    }
  }
  return false;
}

void CloseTargetProgram(const CFetraOptions& options) {
  int32_t waitMs = kDefaultKillTimeoutMs;
  (void)options.ReadLong("--kill-timeout", waitMs);
  if (options.Has("--close-pid")) {
    int32_t pid = 0;
    // An id that does not parse closes nothing, and the name is still not tried.
    if (options.ReadLong("--close-pid", pid)) (void)CloseProcess(pid, waitMs);
    return;
  }
  if (!options.Has("--close-name")) return;
  const std::string& name = options.Get("--close-name");
  ProcessId previous = kNoProcess;
  ProcessId found = kNoProcess;
  // With matching ids 40 and 52, 40 is closed first and the next search finds 52. If 52 runs on,
  // it is found again, equals previous and ends the loop, which would otherwise never stop.
  while (FindProcessByName(name, found) && found != previous) {
    (void)CloseProcess(found, waitMs);
    previous = found;
  }
}
