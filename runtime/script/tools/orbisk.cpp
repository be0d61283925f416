// orbisk.cpp - the command-line runner of Orbisk scripts: `orbisk FILE`.
//
// Runs one script through the script manager with the process's value store and the process
// log, as the runtime host would, so that scripts can be tried, tested and measured from
// outside. The script's echo output goes to stdout and the process log to stderr: the log is
// written to a file of a private temporary folder (mode 0700) and copied to stderr when the
// run is over, since the log's sink is a file. The script's folder becomes the script folder, so
// the scripts it runs by name are found beside it.
//
// The temporary folder is named "orbisk-<process id>-XXXXXX". It is removed when the run ends
// and when SIGINT or SIGTERM ends it; a run killed otherwise or crashed leaves it behind, so each
// run first removes the folders of this user whose process no longer exists.
//
// Exit status: 0 the script ran; 1 no such script; 2 it did not parse (no tree, or a reported
// syntax error kept it from running); 3 a run-time error ended it; 64 wrong usage.
#include <dirent.h>
#include <malloc.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr int kOrbiskRan = 0;
constexpr int kOrbiskNotFound = 1;
constexpr int kOrbiskParseError = 2;
constexpr int kOrbiskRuntimeError = 3;
constexpr int kOrbiskUsage = 64;

constexpr char kOrbiskFolderPrefix[] = "orbisk-";

// The process id in a folder name "orbisk-<pid>-XXXXXX"; 0 for any other name.
pid_t OrbiskFolderOwner(const std::string& name) {
  const size_t prefixLength = sizeof kOrbiskFolderPrefix - 1;
  if (name.compare(0, prefixLength, kOrbiskFolderPrefix) != 0) return 0;
  const size_t dash = name.find('-', prefixLength);
  if (dash == std::string::npos || dash == prefixLength || dash > prefixLength + 9 ||
      name.size() != dash + 7) {
    return 0;
  }
  pid_t pid = 0;
  for (size_t i = prefixLength; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// Removes the temporary folders that runs killed hard or crashed left behind: real folders (no
// links) of this user, named for a process that no longer exists.
// The names are read with readdir and tested before any path is built: the temporary folder
// of a busy machine holds many entries, and this runs at every start.
void OrbiskRemoveStaleFolders(const std::filesystem::path& temp) {
  std::vector<std::filesystem::path> stale;
  DIR* folder = opendir(temp.c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = readdir(folder)) {
    const pid_t owner = OrbiskFolderOwner(entry->d_name);
    if (owner <= 0 || owner == getpid()) continue;
    const std::filesystem::path path = temp / entry->d_name;
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid()) {
      continue;
    }
    // EPERM: the process exists under another user; only ESRCH says it is gone.
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    stale.push_back(path);
  }
  closedir(folder);
  std::error_code error;
  for (const auto& path : stale) std::filesystem::remove_all(path, error);
}

// The log and the folder of this run, for the signal handler, which may only make
// async-signal-safe calls. Heap copies kept until the process ends (the handler may run until
// then) rather than two arrays of PATH_MAX: those would be two pages of zeroed data that every
// start faults in.
const char* g_orbiskLogFile = nullptr;
const char* g_orbiskFolder = nullptr;

extern "C" void OrbiskOnSignal(int signalNumber) {
  // A signal handler can do nothing about a file it cannot remove.
  (void)unlink(g_orbiskLogFile);
  (void)rmdir(g_orbiskFolder);
  // The handler was installed with SA_RESETHAND: the signal now ends the process as it would
  // have without it.
  (void)raise(signalNumber);
}

// SIGINT and SIGTERM remove the folder before they end the process. A signal the caller set to
// be ignored (a background job of a shell) stays ignored.
void OrbiskRemoveFolderOnSignals(const std::string& folder, const std::string& logFile) {
  if (folder.size() >= PATH_MAX || logFile.size() >= PATH_MAX) return;
  g_orbiskFolder = strdup(folder.c_str());
  g_orbiskLogFile = strdup(logFile.c_str());
  if (g_orbiskFolder == nullptr || g_orbiskLogFile == nullptr) return;
  struct sigaction action {};
  action.sa_handler = OrbiskOnSignal;
  sigemptyset(&action.sa_mask);
  // A valid signal number is always added to the set.
  (void)sigaddset(&action.sa_mask, SIGINT);
  (void)sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = SA_RESETHAND;
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    // Without the handler the signal ends the run as it would anyway, leaving the folder for the next start
    // to clear.
    (void)sigaction(signalNumber, &action, nullptr);
  }
}

int OrbiskRun(const CLunexString& file) {
  QNBExecuter executer;
  CLunexString folder;
  // A folder the store refuses keeps the script path it had.
  if (executer.ScriptDirectory(file, folder)) (void)executer.SetScriptPath(folder);

  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, nullptr, file, nullptr);
  std::cout << texts["ECHO_BUFFER"];
  std::cout.flush();

  if (executer.LastRunFailed()) return kOrbiskRuntimeError;
  const int status = executer.GetLastStatus();
  if (status == QNBExecuter::kStatusNotFound) return kOrbiskNotFound;
  if (status == QNBExecuter::kStatusParseError || !executer.GetRunFlag()) return kOrbiskParseError;
  return kOrbiskRan;
}

}  // namespace

int main(int argc, char** argv) {
  // The script runs on a thread of its own (for its larger stack) while this thread waits, so
  // one script allocates at a time: a second heap arena for that thread would only map and
  // fault in fresh memory beside the pages this thread has already touched.
  (void)mallopt(M_ARENA_MAX, 1);
  if (argc != 2 || argv[1][0] == '\0') {
    std::cerr << "usage: orbisk FILE\n";
    return kOrbiskUsage;
  }
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (!error) OrbiskRemoveStaleFolders(temp);
  std::string folder = (temp / (kOrbiskFolderPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
  if (error || mkdtemp(folder.data()) == nullptr) {
    std::cerr << "orbisk: no temporary folder for the log\n";
    return kOrbiskUsage;
  }
  const std::string logFile = folder + "/log.txt";
  OrbiskRemoveFolderOnSignals(folder, logFile);
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.SetFileName(logFile);
  log.SetTimeStampMode(false);
  log.SetAutoFlush(true);
  log.Enable();
  const int exitStatus = OrbiskRun(argv[1]);
  QNLogTrace::Destroy();
  std::ifstream written(logFile, std::ios::binary);
  std::cerr << written.rdbuf();
  std::cerr.flush();
  written.close();
  // The folder holds the log alone, unless something else was put there: then all of it goes.
  if (unlink(logFile.c_str()) != 0 || rmdir(folder.c_str()) != 0) std::filesystem::remove_all(folder, error);
  return exitStatus;
}
