// orbisk.cpp - the command-line runner of Orbisk scripts: `orbisk [--] FILE`.
//
// Runs one script through the script manager with the process's value store and the process
// log, as the runtime host would, so that scripts can be tried, tested and measured from
// outside. The script's echo output goes to stdout and the process log to stderr: the log is
// written to a file of a private temporary folder (mode 0700) and copied to stderr when the
// run is over, since the log's sink is a file. The file is deferred (QNLogTrace::DeferFile): its
// text waits in memory until the run has lasted kOrbiskLogFileDelay or the log has grown past
// what waits in memory, and only then are the folder and the file made; a run over before that
// writes the text from memory and makes no folder, whose removal on a file system that discards
// freed blocks at once would cost more than the run. The script's folder becomes the script
// folder, so the scripts it runs by name are found beside it. The script runs on the main
// thread, whose stack limit the runner raises to the size of a script thread's stack.
//
// The temporary folder is named "orbisk-<process id>-XXXXXX" and lies in a folder of this user's
// own, "orbisk-user-<user id>" in the system's temporary folder (mode 0700, made with the first
// run folder and removed with the last). A run folder is removed when the run ends and when
// SIGINT or SIGTERM ends it; a run killed otherwise or crashed leaves it behind, so each run
// first removes the folders whose process no longer exists. Only the user's own folder is read
// for them: the system's temporary folder of a busy machine holds many entries, and reading
// them all took a large share of a short run's start.
//
// "--help" prints the usage and ends with status 0; any other argument beginning with "--" is
// refused with one line on stderr and status 2, so a mistyped option is never run as a script.
// "--" ends the options, for a script whose name begins with "--".
//
// Exit status: 0 the script ran (or the usage was asked for); 1 no such script; 2 it did not
// parse (no tree, or a reported syntax error kept it from running), or an option was refused;
// 3 a run-time error ended it; 64 no script named, or more than one.
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "script/ScriptLimits.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr int kOrbiskRan = 0;
constexpr int kOrbiskNotFound = 1;
constexpr int kOrbiskParseError = 2;
constexpr int kOrbiskRuntimeError = 3;
constexpr int kOrbiskOptionRefused = 2;
constexpr int kOrbiskUsage = 64;

constexpr char kOrbiskUsageText[] =
    "usage: orbisk [--] FILE\n"
    "       orbisk --help\n"
    "\n"
    "Runs the Orbisk script FILE with the process's value store. Its echo output goes to stdout,\n"
    "the process log to stderr; the scripts it runs by name are found in FILE's folder.\n"
    "\n"
    "Options:\n"
    "  --help  prints this text and exits\n"
    "  --      ends the options, for a FILE whose name begins with \"--\"\n"
    "\n"
    "Exit status: 0 the script ran, 1 no such script, 2 it did not parse or an option was\n"
    "refused, 3 a run-time error ended it, 64 no FILE or more than one.\n";

constexpr char kOrbiskFolderPrefix[] = "orbisk-";
// Stack limit above a script thread's stack: room for the arguments and the environment, which
// the process's stack holds above its first frame.
constexpr rlim_t kOrbiskStackMargin = 1024 * 1024;
// How long a run keeps its log in memory before the folder and the file are made: a run that
// lasts longer has its log on disk, where it can be read while the run goes on.
constexpr std::chrono::milliseconds kOrbiskLogFileDelay{100};
// The stack of the thread that waits for that moment: it only makes the folder and opens the file.
constexpr size_t kOrbiskLogTimerStack = 256 * 1024;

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

// The user's own folder in the temporary folder: "orbisk-user-<user id>".
std::filesystem::path OrbiskUserFolder(const std::filesystem::path& temp) {
  return temp / ("orbisk-user-" + std::to_string(geteuid()));
}

// Whether the open folder is one only this user can enter and change: a folder of another user
// of that name (the temporary folder is shared) is never used nor read.
bool OrbiskIsPrivateFolder(int folder) {
  struct stat status {};
  return fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
         (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// Removes the run folders that runs killed hard or crashed left behind in the user's folder: real
// folders (no links) named for a process that no longer exists. A missing user's folder (no run
// of this user lasted long enough to make one, or every such run ended well) costs one failed
// open.
void OrbiskRemoveStaleFolders(const std::filesystem::path& temp) {
  const std::filesystem::path user = OrbiskUserFolder(temp);
  const int userFolder = open(user.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (userFolder < 0) return;
  if (!OrbiskIsPrivateFolder(userFolder)) {
    (void)close(userFolder);
    return;
  }
  // fdopendir takes the descriptor over, closedir closes it.
  DIR* folder = fdopendir(userFolder);
  if (folder == nullptr) {
    (void)close(userFolder);
    return;
  }
  std::vector<std::filesystem::path> stale;
  while (const dirent* entry = readdir(folder)) {
    const pid_t owner = OrbiskFolderOwner(entry->d_name);
    if (owner <= 0 || owner == getpid()) continue;
    struct stat status {};
    if (fstatat(userFolder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid()) {
      continue;
    }
    // EPERM: the process exists under another user; only ESRCH says it is gone.
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    stale.push_back(user / entry->d_name);
  }
  closedir(folder);
  std::error_code error;
  for (const auto& path : stale) std::filesystem::remove_all(path, error);
  // Emptied, the user's folder goes too (another run's folder in it keeps it).
  if (!stale.empty()) (void)rmdir(user.c_str());
}

// The log and the folder of this run once they are made (null before), for the signal handler,
// which may only make async-signal-safe calls. Heap copies kept until the process ends (the
// handler may run until then) rather than two arrays of PATH_MAX: those would be two pages of
// zeroed data that every start faults in. Set by whichever thread makes the folder, the folder
// last.
std::atomic<const char*> g_orbiskLogFile{nullptr};
std::atomic<const char*> g_orbiskFolder{nullptr};

std::atomic<const char*> g_orbiskUserFolder{nullptr};

extern "C" void OrbiskOnSignal(int signalNumber) {
  // A signal handler can do nothing about a file it cannot remove; the user's folder stays
  // while another run's folder is in it.
  if (const char* logFile = g_orbiskLogFile.load()) (void)unlink(logFile);
  if (const char* folder = g_orbiskFolder.load()) (void)rmdir(folder);
  if (const char* userFolder = g_orbiskUserFolder.load()) (void)rmdir(userFolder);
  // The handler was installed with SA_RESETHAND: the signal now ends the process as it would
  // have without it.
  (void)raise(signalNumber);
}

// SIGINT and SIGTERM remove the folder before they end the process. A signal the caller set to
// be ignored (a background job of a shell) stays ignored.
void OrbiskRemoveFolderOnSignals(const std::string& userFolder, const std::string& folder,
                                 const std::string& logFile) {
  if (folder.size() >= PATH_MAX || logFile.size() >= PATH_MAX) return;
  const char* const userFolderCopy = strdup(userFolder.c_str());
  const char* const folderCopy = strdup(folder.c_str());
  const char* const logFileCopy = strdup(logFile.c_str());
  if (userFolderCopy == nullptr || folderCopy == nullptr || logFileCopy == nullptr) return;
  g_orbiskUserFolder.store(userFolderCopy);
  g_orbiskLogFile.store(logFileCopy);
  g_orbiskFolder.store(folderCopy);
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

// The folder and the log file of this run, once made: written under the log's lock (by the
// deferred file's preparation), read by the end of the run after a call into the log.
struct SOrbiskLogFolder {
  std::filesystem::path temp;
  std::string userFolder;
  std::string folder;
  std::string logFile;
};
SOrbiskLogFolder g_orbiskLogFolder;

// How often a run tries again to make its folder when the user's folder it was made in went away
// at once: the last run of the user removing it as it ended.
constexpr int kOrbiskFolderTries = 3;

// Makes the run's private folder in the user's folder (made first when missing) and names the
// log's file in it: the preparation of the deferred file. False, the log staying in memory, when
// no folder can be made, or the user's folder is not this user's alone.
bool OrbiskMakeLogFolder() {
  SOrbiskLogFolder& made = g_orbiskLogFolder;
  const std::string user = OrbiskUserFolder(made.temp).string();
  for (int attempt = 0; attempt < kOrbiskFolderTries; ++attempt) {
    if (mkdir(user.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
    const int userFolder = open(user.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (userFolder < 0) {
      if (errno == ENOENT) continue;
      return false;
    }
    const bool isPrivate = OrbiskIsPrivateFolder(userFolder);
    (void)close(userFolder);
    if (!isPrivate) return false;
    std::string folder = user + "/" + kOrbiskFolderPrefix + std::to_string(getpid()) + "-XXXXXX";
    if (mkdtemp(folder.data()) != nullptr) {
      made.userFolder = user;
      made.folder = folder;
      break;
    }
    if (errno != ENOENT) return false;
  }
  if (made.folder.empty()) return false;
  made.logFile = made.folder + "/log.txt";
  OrbiskRemoveFolderOnSignals(made.userFolder, made.folder, made.logFile);
  QNLogTrace::GetInstance().SetFileName(made.logFile);
  return true;
}

// Opens the deferred log file once the run has lasted kOrbiskLogFileDelay, unless the run ended
// first. Its thread waits on its own, detached: the end of the run stops the timer without
// waiting for that thread to be scheduled, and the thread keeps its share of the timer until it
// is done with it.
class COrbiskLogTimer {
public:
  // The running timer; null when no thread can be made.
  static std::shared_ptr<COrbiskLogTimer> Start() {
    auto timer = std::make_shared<COrbiskLogTimer>();
    auto* share = new std::shared_ptr<COrbiskLogTimer>(timer);
    pthread_attr_t attributes;
    bool started = pthread_attr_init(&attributes) == 0;
    if (started) {
      started = pthread_attr_setstacksize(&attributes, kOrbiskLogTimerStack) == 0 &&
                pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
      pthread_t thread;
      started = started && pthread_create(&thread, &attributes, &COrbiskLogTimer::Wait, share) == 0;
      pthread_attr_destroy(&attributes);
    }
    if (started) return timer;
    delete share;
    return nullptr;
  }
  // After Stop the timer opens no file; a file it is opening is open when Stop returns.
  void Stop() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stopped = true;
  }

private:
  static void* Wait(void* argument) {
    const std::unique_ptr<std::shared_ptr<COrbiskLogTimer>> share(
        static_cast<std::shared_ptr<COrbiskLogTimer>*>(argument));
    COrbiskLogTimer& timer = **share;
    std::unique_lock<std::mutex> hold(timer.m_lock);
    if (!timer.m_wake.wait_for(hold, kOrbiskLogFileDelay, [&timer] { return timer.m_stopped; })) {
      QNLogTrace::GetInstance().OpenDeferredFile();
    }
    return nullptr;
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_stopped = false;
};

// A run that a run-time error ends leaves no echo text in the run's text map; the runner keeps
// what the script had echoed when the error was reported, so that the output before the error
// is written as it would have been. The last report is the one that ended the run: a nested
// run that failed earlier was reported before it, and the outer run's own end comes last.
QNB::ExecHooks g_orbiskEngineHooks;
CLunexString g_orbiskEchoAtError;

void OrbiskReportRuntimeError(const CLunexString& message, TreeNode* node, QNBExecContext& context) {
  g_orbiskEchoAtError = context.GetEchoText();
  if (g_orbiskEngineHooks.reportRuntimeError != nullptr) {
    g_orbiskEngineHooks.reportRuntimeError(message, node, context);
  }
}

int OrbiskRun(const CLunexString& file) {
  QNBExecuter executer;
  CLunexString folder;
  // A folder the store refuses keeps the script path it had.
  if (executer.ScriptDirectory(file, folder)) (void)executer.SetScriptPath(folder);
  // The executer installed its hooks when it was made; the runner's report wraps its own.
  g_orbiskEngineHooks = QNB::GetExecHooks();
  QNB::ExecHooks hooks = g_orbiskEngineHooks;
  hooks.reportRuntimeError = &OrbiskReportRuntimeError;
  QNB::SetExecHooks(hooks);

  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, nullptr, file, nullptr);
  const CLunexString& echo = executer.LastRunFailed() ? g_orbiskEchoAtError : texts["ECHO_BUFFER"];
  std::cout << echo;
  std::cout.flush();

  if (executer.LastRunFailed()) return kOrbiskRuntimeError;
  const int status = executer.GetLastStatus();
  if (status == QNBExecuter::kStatusNotFound) return kOrbiskNotFound;
  if (status == QNBExecuter::kStatusParseError || !executer.GetRunFlag()) return kOrbiskParseError;
  return kOrbiskRan;
}

// Lets this thread's stack grow as large as a script thread's, so that the engine runs the
// script here instead of on a thread made and joined for it; the arguments and the environment
// at the top of the stack take their share of the limit, hence the margin. Programs the script
// starts inherit the larger limit. A hard limit below that size leaves the limit as it is, and
// the run goes to a thread.
void OrbiskAllowScriptStack() {
  constexpr rlim_t kWanted = QNB::kScriptStackSize + kOrbiskStackMargin;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kWanted) {
    return;
  }
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kWanted) return;
  limit.rlim_cur = kWanted;
  // Refused, the limit stays as it was and the engine makes its thread.
  (void)setrlimit(RLIMIT_STACK, &limit);
}

// The script the command line names, or the exit status when it names none to run: the usage
// asked for, an option refused, or no single script.
int OrbiskScriptArgument(int argc, char** argv, std::string& file) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && argument == "--help") {
      std::cout << kOrbiskUsageText;
      std::cout.flush();
      return kOrbiskRan;
    } else if (!optionsEnded && argument.rfind("--", 0) == 0) {
      std::cerr << "orbisk: unknown option '" << argument << "' (orbisk --help lists the options)\n";
      return kOrbiskOptionRefused;
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 1 || files[0].empty()) {
    std::cerr << "usage: orbisk [--] FILE (orbisk --help tells more)\n";
    return kOrbiskUsage;
  }
  file = files[0];
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Where the stack limit keeps the script off this thread, it runs on a thread of its own while
  // this one waits, so one script allocates at a time: a second heap arena for that thread would
  // only map and fault in fresh memory beside the pages this thread has already touched.
  (void)mallopt(M_ARENA_MAX, 1);
  std::string script;
  if (const int status = OrbiskScriptArgument(argc, argv, script); status >= 0) return status;
  OrbiskAllowScriptStack();
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (!error) OrbiskRemoveStaleFolders(temp);
  // The folder is made later, if at all: a temporary folder that takes none is refused now, as a
  // failing folder would have been.
  if (error || faccessat(AT_FDCWD, temp.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    std::cerr << "orbisk: no temporary folder for the log\n";
    return kOrbiskUsage;
  }
  g_orbiskLogFolder.temp = temp;
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.SetTimeStampMode(false);
  log.SetAutoFlush(true);
  log.DeferFile(&OrbiskMakeLogFolder);
  log.Enable();
  const std::shared_ptr<COrbiskLogTimer> timer = COrbiskLogTimer::Start();
  // Without a thread to wait the file is made at once, as a long run would have it.
  if (timer == nullptr) log.OpenDeferredFile();
  const int exitStatus = OrbiskRun(script);
  if (timer != nullptr) timer->Stop();
  std::string waiting;
  const bool inMemory = log.TakeDeferredText(waiting);
  QNLogTrace::Destroy();
  const SOrbiskLogFolder& made = g_orbiskLogFolder;
  if (inMemory) {
    std::cerr << waiting;
  } else {
    std::ifstream written(made.logFile, std::ios::binary);
    std::cerr << written.rdbuf();
  }
  std::cerr.flush();
  // The folder holds the log alone, unless something else was put there: then all of it goes.
  if (!made.folder.empty() && (unlink(made.logFile.c_str()) != 0 || rmdir(made.folder.c_str()) != 0)) {
    std::filesystem::remove_all(made.folder, error);
  }
  // The user's folder stays while another run's folder is in it.
  if (!made.userFolder.empty()) (void)rmdir(made.userFolder.c_str());
  return exitStatus;
}
