// Process.h - child processes started from an argument vector, and the headless message box.
//
// Programs are started with posix_spawn and an explicit argument vector, never through a shell,
// so no text given here is ever interpreted as a command. Texts that arrive as one Windows-style
// parameter string are cut into arguments by SplitCommandLine first. A started child must end in
// exactly one of WaitForProcess (until it reports Exited), TerminateProcess or DetachProcess;
// otherwise it stays a zombie until the program exits.
//
// The program runs without a desktop: a message box writes its text to stderr and answers the
// default button. A graphical shell may install a handler that shows real boxes instead.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

using ProcessId = pid_t;
inline constexpr ProcessId kNoProcess = -1;
// A time-out for WaitForProcess that never expires.
inline constexpr int kWaitNoLimit = -1;

// Starts the program with the arguments (argv[0] is the program text itself, the arguments
// follow). A program without "/" is looked up in PATH. "\" in the program and the working folder
// becomes "/"; an empty working folder keeps the caller's. Returns the child's id, or kNoProcess
// when it could not be started (no such program, not executable, no such folder). With an
// outputFile, the child's standard output and error go to that file (created or emptied, mode
// 0600); when it cannot be opened the child does not start.
[[nodiscard]] ProcessId SpawnProcess(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingFolder,
                                     const std::string& outputFile = std::string());

enum class EProcessWait {
  Exited,    // the child ended and was reaped; the exit code is set
  TimedOut,  // still running; wait again, terminate or detach it
  Failed,    // no such child of this process (already reaped, or never started)
};

// Waits up to timeoutMs milliseconds (kWaitNoLimit: as long as it takes, 0: just look) for the
// child to end. On Exited, exitCode receives its exit status (0..255), or 128 plus the signal
// number when a signal ended it, and the id must not be used again. exitCode is left alone otherwise.
[[nodiscard]] EProcessWait WaitForProcess(ProcessId pid, int timeoutMs, int& exitCode);

// The login name of the user this process runs as (the password database's entry of the real
// user id); empty when the system cannot tell.
std::string GetLogonUserName();

// The file of the running program, links resolved (the kernel's /proc/self/exe); empty when the
// kernel does not tell.
std::string GetExecutablePath();

// Ends the child at once (SIGKILL) and reaps it. False when it is no child of this process.
[[nodiscard]] bool TerminateProcess(ProcessId pid);

// What EndProcessById did.
enum class EEndProcess {
  Ended,     // the process was sent SIGKILL
  Denied,    // it exists but belongs to a user this process may not signal
  NotFound,  // no process has that id (ids of 0 and below name none)
};

// Ends any process of the system, child or not: the id must be listed in /proc, then it gets
// SIGKILL. A child of this process stays to be reaped by whoever waits for it (a detached child
// reaps itself). The own id ends the program.
[[nodiscard]] EEndProcess EndProcessById(ProcessId pid);

// A process of the system held through a pidfd: the close request, the wait and the end reach
// the very process that was opened, even when it ends meanwhile and its id is given to another
// one. Only processes whose real user id is the given user's are opened, so a program running
// with more rights (as root) never reaches another user's process through it.
class CProcessHandle {
public:
  CProcessHandle() = default;
  ~CProcessHandle();
  CProcessHandle(const CProcessHandle&) = delete;
  CProcessHandle& operator=(const CProcessHandle&) = delete;

  // Opens the process (closing one held before). False when it is gone, its real user id is not
  // user, or the system offers no pidfd (ids of 0 and below name none).
  [[nodiscard]] bool Open(ProcessId pid, uid_t user);
  bool IsOpen() const { return m_descriptor >= 0; }
  void Close();

  // Asks the process to close (SIGTERM). False when it could not be signalled (it has ended).
  [[nodiscard]] bool RequestClose();
  // Waits up to timeoutMs milliseconds (0: just look, below 0: as long as it takes) for the
  // process to end; true when it has.
  [[nodiscard]] bool WaitForEnd(int timeoutMs);
  // Ends the process at once (SIGKILL) and waits up to kMaxTerminateWaitMs for it to be gone.
  // True when it has ended.
  [[nodiscard]] bool Terminate();

private:
  int m_descriptor = -1;
};

// The user whose processes a program may close: the real user id, or, when that is root, the
// user an elevation launcher names in PKEXEC_UID (a decimal user id).
uid_t GetInvokingUserId();

// The real user id of the process, from /proc. False when it is gone.
[[nodiscard]] bool GetProcessRealUserId(ProcessId pid, uid_t& user);

// The ids of the processes the system lists in /proc, in ascending order.
std::vector<ProcessId> ListProcessIds();

// The file name (without folder) of the program the process runs: of its executable's link,
// else, where that link cannot be read, of the first word of its command line. Empty when
// neither can be read (the process is gone, or is a kernel thread).
std::string GetProcessFileName(ProcessId pid);

// Lets the child run on by itself: its exit is collected in the background, so it leaves no
// zombie. For programs started and never waited for (a log server, a document viewer).
void DetachProcess(ProcessId pid);

// Cuts a Windows-style parameter text into arguments: blanks (space, tab) separate arguments;
// double quotes group text with blanks into one argument and are removed ("" gives an empty
// argument); a backslash before a double quote makes it a literal quote, inside quotes or not;
// every other backslash is kept as it is; quoted and unquoted pieces that touch form one argument.
std::vector<std::string> SplitCommandLine(const std::string& parameters);

// Opens a document with the desktop's default application (xdg-open). True when the opener was
// started; whether a viewer then shows the document is not known here.
[[nodiscard]] bool OpenDocument(const std::string& path);

// Message-box styles and answers, the desktop values the callers pass around. The low four bits
// of a style choose the buttons, bits 8..11 the default button; other bits (icons) do not matter.
inline constexpr unsigned kMessageBoxOk = 0x0;
inline constexpr unsigned kMessageBoxOkCancel = 0x1;
inline constexpr unsigned kMessageBoxAbortRetryIgnore = 0x2;
inline constexpr unsigned kMessageBoxYesNoCancel = 0x3;
inline constexpr unsigned kMessageBoxYesNo = 0x4;
inline constexpr unsigned kMessageBoxRetryCancel = 0x5;
inline constexpr unsigned kMessageBoxDefaultButton2 = 0x100;
inline constexpr unsigned kMessageBoxDefaultButton3 = 0x200;

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

using MessageBoxHandler = int (*)(const std::string& text, const std::string& caption, unsigned style);

// Shows a message box through the installed handler; without one, writes "caption: text" (just
// the text when the caption is empty) and a line end to stderr and returns the answer of the
// style's default button. The caller writes the text to the process log where it wants it there.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned style);

// Installs the handler that shows message boxes (null restores the headless one).
void SetMessageBoxHandler(MessageBoxHandler handler);
