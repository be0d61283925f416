// Process.cpp - posix_spawn-based child processes, the parameter splitter and the headless message box.
#include "platform/process/Process.h"

#include "platform/PlatformLimits.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Starts, waits for and ends processes through POSIX and Linux calls, looks processes up in /proc,
// and answers message boxes from a table when no handler is installed. Children are handled by id:
// SpawnProcess yields one, and waitpid collects the exit in WaitForProcess, TerminateProcess or
// the thread that DetachProcess starts. Processes that need not be children are reached by a bare
// id in EndProcessById, or through a pidfd in CProcessHandle, which checks the owner before it
// keeps the descriptor. The message-box handler is the only variable state the functions share,
// and it is atomic.
extern char** environ;

namespace {

std::string ProcessPathToSystem(std::string path) {
  for (char& ch : path) {
    if (ch == '\\') ch = '/';
  }
  return path;
}

// Folds a waitpid status into one number. A child that calls exit(3) gives 3, one ended by SIGKILL
// (9) gives 128 + 9 = 137. A child that itself exits with 137 cannot be told apart from the killed
// one.
int ExitCodeFromStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The buttons of each style, in the order the default-button bits count them.
struct CMessageBoxButtons {
  // Slots of answers from count on hold 0, which is no answer; ShowMessageBox compares the default
  // index with count so that it never returns one.
  int count;
  int answers[3];
};
// Indexed directly by the low four bits of a style, so the rows must stay in the order of the
// kMessageBox values 0 to 5.
constexpr CMessageBoxButtons kMessageBoxButtonTable[] = {
    {1, {kAnswerOk, 0, 0}},                            // kMessageBoxOk
    {2, {kAnswerOk, kAnswerCancel, 0}},                // kMessageBoxOkCancel
    {3, {kAnswerAbort, kAnswerRetry, kAnswerIgnore}},  // kMessageBoxAbortRetryIgnore
    {3, {kAnswerYes, kAnswerNo, kAnswerCancel}},       // kMessageBoxYesNoCancel
    {2, {kAnswerYes, kAnswerNo, 0}},                   // kMessageBoxYesNo
    {2, {kAnswerRetry, kAnswerCancel, 0}},             // kMessageBoxRetryCancel
};

// Atomic, so one thread may install a handler while another shows a box.
std::atomic<MessageBoxHandler> g_messageBoxHandler{nullptr};

// The pidfd calls through the system call itself: the C library's header of this release declares
// them without C linkage.
int OpenProcessDescriptor(ProcessId pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0u)); }
// Returns 0, or -1 with errno set. Signal 0 delivers nothing and only tests whether the process
// can still be signalled.
int SignalProcessDescriptor(int descriptor, int signalNumber) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, descriptor, signalNumber, nullptr, 0u));
}

// Reads a small /proc file whole (up to kMaxProcessInfoBytes); empty when it cannot be read.
std::string ReadProcessInfoFile(const std::string& path) {
  std::string text;
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return text;
  char buffer[4096];
  ssize_t got = 0;
  // /proc files report no useful size, so the file is read until read returns 0. The limit is
  // tested before each read, so the last piece may carry the text past it by less than one buffer.
  while (text.size() < kMaxProcessInfoBytes && (got = read(descriptor, buffer, sizeof(buffer))) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      // A read error ends the loop but keeps what was read before it.
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  close(descriptor);
  return text;
}

std::string_view FileNameOfPath(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Builds the argument vector and a list of file actions, which the child carries out in the order
// they were added, before the program is executed. Every early return after the init must destroy
// the actions.
ProcessId SpawnProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder, const std::string& outputFile) {
  if (program.empty()) return kNoProcess;
  std::string programPath = ProcessPathToSystem(program);
  std::string folder = ProcessPathToSystem(workingFolder);

  // The vector holds bare pointers into programPath and argumentCopies, because posix_spawnp wants
  // writable char pointers. Neither may be changed or go out of scope before the call. The two
  // extra places are for the program text and the closing null.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(programPath.data());
  std::vector<std::string> argumentCopies(arguments);
  for (std::string& argument : argumentCopies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return kNoProcess;
  // Added before the output file is opened, so a relative outputFile is resolved in the new
  // working folder, not in the caller's.
  if (!folder.empty() && posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return kNoProcess;
  }
  const std::string outputPath = ProcessPathToSystem(outputFile);
  // Descriptor 2 becomes a duplicate of 1 instead of a second open of the file: both then share
  // one write position, and output and error text do not overwrite each other.
  if (!outputPath.empty() && (posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                                               O_WRONLY | O_CREAT | O_TRUNC, 0600) != 0 ||
                              posix_spawn_file_actions_adddup2(&actions, 1, 2) != 0)) {
    posix_spawn_file_actions_destroy(&actions);
    return kNoProcess;
  }
  pid_t pid = kNoProcess;
  // glibc reports a failed exec (and a failed chdir) as the result of posix_spawnp itself.
  int result = posix_spawnp(&pid, programPath.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return result == 0 ? pid : kNoProcess;
}

// Without a limit it blocks in waitpid; otherwise it polls with WNOHANG until a deadline. Negative
// time-outs other than kWaitNoLimit count as 0. The child is looked at before the clock, so even a
// time-out of 0 collects a child that has already ended.
EProcessWait WaitForProcess(ProcessId pid, int timeoutMs, int& exitCode) {
  if (pid <= 0) return EProcessWait::Failed;
  if (timeoutMs == kWaitNoLimit) {
    int status = 0;
    pid_t result;
    do {
      result = waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result != pid) return EProcessWait::Failed;
    exitCode = ExitCodeFromStatus(status);
    return EProcessWait::Exited;
  }
  // waitpid has no time-out; look, then sleep a little longer each round (1 ms up to 20 ms) so
  // that short children are reaped quickly and long waits stay cheap.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    pid_t result = waitpid(pid, &status, WNOHANG);
    if (result == pid) {
      exitCode = ExitCodeFromStatus(status);
      return EProcessWait::Exited;
    }
    if (result < 0 && errno != EINTR) return EProcessWait::Failed;
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return EProcessWait::TimedOut;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // The time left is cut to whole milliseconds, so 0.4 ms becomes 0; the added millisecond
    // carries the sleep past the deadline instead of spinning through empty sleeps.
    std::this_thread::sleep_for(std::min(pause, left + std::chrono::milliseconds(1)));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

bool TerminateProcess(ProcessId pid) {
  if (pid <= 0) return false;
  // Only a child of ours may be killed: waitpid with WNOHANG tells, and reaps one that just ended.
  int status = 0;
  // A result of 0 means a child that still runs. Until it is reaped its id stays taken, so the
  // kill below reaches it even if it ends in between. When the probe itself reaps the child, its
  // exit status is dropped.
  pid_t probe = waitpid(pid, &status, WNOHANG);
  if (probe == pid) return true;
  if (probe < 0) return false;
  if (kill(pid, SIGKILL) != 0) return false;
  pid_t result;
  do {
    result = waitpid(pid, &status, 0);
  } while (result < 0 && errno == EINTR);
  return result == pid;
}

EEndProcess EndProcessById(ProcessId pid) {
  // kill with 0 or a negative id signals process groups or every process: never wanted here.
  if (pid <= 0) return EEndProcess::NotFound;
  struct stat entry {};
  const std::string procEntry = "/proc/" + std::to_string(pid);
  if (stat(procEntry.c_str(), &entry) != 0) return EEndProcess::NotFound;
  if (kill(pid, SIGKILL) == 0) return EEndProcess::Ended;
  // A process that ends between the stat and the kill gives ESRCH, which is reported as NotFound.
  return errno == EPERM ? EEndProcess::Denied : EEndProcess::NotFound;
}

bool GetProcessRealUserId(ProcessId pid, uid_t& user) {
  if (pid <= 0) return false;
  const std::string status = ReadProcessInfoFile("/proc/" + std::to_string(pid) + "/status");
  // The leading newline ties the match to the start of a line; the 5 added below is the length of
  // this text.
  const size_t line = status.find("\nUid:");
  if (line == std::string::npos) return false;
  size_t pos = line + 5;
  while (pos < status.size() && (status[pos] == ' ' || status[pos] == '\t')) ++pos;
  unsigned long value = 0;
  // The line lists the real, effective, saved and file-system ids. Parsing stops at the first
  // character that is no digit, so "1000 0 0 0" gives the real id 1000. The caller's variable is
  // written only on success.
  const auto [end, error] = std::from_chars(status.data() + pos, status.data() + status.size(), value);
  if (error != std::errc() || end == status.data() + pos) return false;
  user = static_cast<uid_t>(value);
  return true;
}

CProcessHandle::~CProcessHandle() { Close(); }

void CProcessHandle::Close() {
  if (m_descriptor >= 0) close(m_descriptor);
  m_descriptor = -1;
}

// The descriptor is stored only after all checks pass, so a failed call leaves the object closed,
// also when it held a process before.
bool CProcessHandle::Open(ProcessId pid, uid_t user) {
  Close();
  if (pid <= 0) return false;
  const int descriptor = OpenProcessDescriptor(pid);
  if (descriptor < 0) return false;
  // The owner is read by id, so the id might have passed to another process between the open and
  // the read; a signal 0 through the pidfd fails once the opened process has ended, and while it
  // lives its id cannot be reused.
  uid_t owner = 0;
  if (!GetProcessRealUserId(pid, owner) || owner != user || SignalProcessDescriptor(descriptor, 0) != 0) {
    close(descriptor);
    return false;
  }
  m_descriptor = descriptor;
  return true;
}

bool CProcessHandle::RequestClose() {
  return m_descriptor >= 0 && SignalProcessDescriptor(m_descriptor, SIGTERM) == 0;
}

// A pidfd becomes readable when its process ends, which works for processes that are not children.
// Nothing is reaped here, so a child still needs its waitpid. An object that holds nothing counts
// as ended.
bool CProcessHandle::WaitForEnd(int timeoutMs) {
  if (m_descriptor < 0) return true;
  if (timeoutMs < 0) {
    pollfd entry{m_descriptor, POLLIN, 0};
    int ready;
    while ((ready = poll(&entry, 1, -1)) < 0 && errno == EINTR) {
    }
    return ready > 0;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Recomputed each round, so an interrupted poll does not start the time-out anew: a signal 200
    // ms into a 500 ms wait leaves about 300 ms.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    pollfd entry{m_descriptor, POLLIN, 0};
    // The time left is kept at 0 or above, because poll takes a negative time-out as no limit.
    const int ready = poll(&entry, 1, static_cast<int>(std::max<long long>(left, 0)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
    if (ready == 0 && left <= 0) return false;
  }
}

bool CProcessHandle::Terminate() {
  if (m_descriptor < 0) return false;
  // ESRCH means the process has already ended, so it is no failure; the wait below then confirms
  // it.
  if (SignalProcessDescriptor(m_descriptor, SIGKILL) != 0 && errno != ESRCH) return false;
  return WaitForEnd(kMaxTerminateWaitMs);
}

// PKEXEC_UID is looked at only when the real user id is 0. The whole text must be a number: "1000"
// is taken, while "1000x" or an empty text leaves the real id.
uid_t GetInvokingUserId() {
  const uid_t real = getuid();
  if (real != 0) return real;
  const char* launcher = std::getenv("PKEXEC_UID");
  if (launcher == nullptr || *launcher == '\0') return real;
  const std::string_view text(launcher);
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The highest uid_t value, (uid_t)-1, is refused because system calls use it to mean no user;
  // this also rejects numbers too large for the type.
  if (error != std::errc() || end != text.data() + text.size() || value > static_cast<uid_t>(-1) - 1)
    return real;
  return static_cast<uid_t>(value);
}

std::vector<ProcessId> ListProcessIds() {
  std::vector<ProcessId> ids;
  DIR* folder = opendir("/proc");
  if (folder == nullptr) return ids;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name(entry->d_name);
    ProcessId pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be a positive number, which skips entries such as "self" and "meminfo".
    // The list is a snapshot: a process in it may be gone when the caller uses its id.
    if (error == std::errc() && end == name.data() + name.size() && pid > 0) ids.push_back(pid);
  }
  closedir(folder);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string GetProcessFileName(ProcessId pid) {
  if (pid <= 0) return std::string();
  const std::string entry = "/proc/" + std::to_string(pid);
  std::vector<char> buffer(kMaxProgramPathBytes);
  // readlink writes no terminating zero, so the text is always taken by the returned length.
  const ssize_t length = readlink((entry + "/exe").c_str(), buffer.data(), buffer.size() - 1);
  if (length > 0) {
    std::string_view target(buffer.data(), static_cast<size_t>(length));
    // The kernel marks a program whose file was replaced or removed while it runs.
    constexpr std::string_view kDeletedMark = " (deleted)";
    // With the mark cut off, "/usr/bin/tool (deleted)" gives "tool", the same name as before the
    // file was replaced.
    if (target.size() > kDeletedMark.size() && target.ends_with(kDeletedMark)) {
      target.remove_suffix(kDeletedMark.size());
    }
    return std::string(FileNameOfPath(target));
  }
  // Another user's process hides its executable's link; its command line is open to everybody.
  const std::string commandLine = ReadProcessInfoFile(entry + "/cmdline");
  // The arguments in cmdline are separated by zero bytes, so the view made from c_str() ends after
  // the first one. A kernel thread's empty command line gives an empty name.
  const std::string_view first(commandLine.c_str());
  return std::string(FileNameOfPath(first));
}

// Starts one thread that blocks until the child ends. From here on the id belongs to that thread:
// a WaitForProcess or TerminateProcess on it would compete for the same exit.
void DetachProcess(ProcessId pid) {
  if (pid <= 0) return;
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Walks the text once, with inQuotes deciding whether a blank separates. The text a\b "c d"e ""
// \"x gives four arguments: a\b, then c de, then an empty one, then "x.
std::vector<std::string> SplitCommandLine(const std::string& parameters) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;  // an argument has begun (it may still be empty: "")
  bool inQuotes = false;
  for (size_t i = 0; i < parameters.size(); ++i) {
    char ch = parameters[i];
    // Tested before the plain quote, so an escaped quote does not toggle inQuotes; the extra step
    // of i skips the quote just taken.
    if (ch == '\\' && i + 1 < parameters.size() && parameters[i + 1] == '"') {
      current += '"';
      inArgument = true;
      ++i;
    } else if (ch == '"') {
      inQuotes = !inQuotes;
      inArgument = true;
    } else if ((ch == ' ' || ch == '\t') && !inQuotes) {
      // inArgument, not the length of current, decides, so runs of blanks add nothing while ""
      // still adds an empty argument.
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += ch;
      inArgument = true;
    }
  }
  // The last argument has no blank after it; an unclosed quote also ends here, with the rest of
  // the text in it.
  if (inArgument) arguments.push_back(current);
  return arguments;
}

bool OpenDocument(const std::string& path) {
  if (path.empty()) return false;
  ProcessId pid = SpawnProcess("xdg-open", {ProcessPathToSystem(path)}, std::string());
  if (pid == kNoProcess) return false;
  DetachProcess(pid);
  return true;
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned style) {
  // The handler is loaded once into a local, so a reset to null by another thread cannot fall
  // between the test and the call.
  if (MessageBoxHandler handler = g_messageBoxHandler.load()) return handler(text, caption, style);
  std::string line = caption.empty() ? text : caption + ": " + text;
  if (line.empty() || line.back() != '\n') line += '\n';
  // One fwrite keeps the box's text whole among other threads' stderr output.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);

  unsigned buttons = style & 0xFu;
  if (buttons >= std::size(kMessageBoxButtonTable)) return kAnswerOk;
  const CMessageBoxButtons& row = kMessageBoxButtonTable[buttons];
  int defaultIndex = static_cast<int>((style >> 8) & 0xFu);
  // Style 0x104 is row 4 (yes, no) with default index 1 and returns kAnswerNo. Style 0x201 asks
  // for index 2 in a row of two buttons, so the first answer, kAnswerOk, is returned.
  return row.answers[defaultIndex < row.count ? defaultIndex : 0];
}

void SetMessageBoxHandler(MessageBoxHandler handler) { g_messageBoxHandler.store(handler); }

std::string GetLogonUserName() {
  std::vector<char> buffer(kMaxPasswordEntryBytes);
  passwd record{};
  passwd* found = nullptr;
  // A user without an entry gives result 0 with found left null, so both are tested. The name
  // points into buffer and is copied into the returned string before the buffer goes.
  if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_name == nullptr) {
    return std::string();
  }
  return found->pw_name;
}

std::string GetExecutablePath() {
  std::vector<char> buffer(kMaxProgramPathBytes);
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}
