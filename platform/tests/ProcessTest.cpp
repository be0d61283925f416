// ProcessTest.cpp - tests of spawning, waiting, termination, parameter splitting and message boxes.
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// Starts real children and checks what the process functions report about them, along with command
// line splitting, message boxes and the invoking user. A typical test takes an id from
// SpawnProcess, stops if it is kNoProcess, and then lets WaitForProcess or TerminateProcess reap
// the child, after which the id can no longer be waited for. Table tests run their rows through
// one loop, with SCOPED_TRACE naming the row that failed. An installed message box handler
// outlives the call that sets it, so the test using one has to remove it again.
struct CSpawnCase {
  const char* program;
  std::vector<std::string> arguments;
  int exitCode;
};

TEST(ProcessTest, ExitCodesOfFinishedChildren) {
  const CSpawnCase cases[] = {
      {"/bin/true", {}, 0},
      {"/bin/sh", {"-c", "exit 3"}, 3},
      {"sh", {"-c", "exit 255"}, 255},         // looked up in PATH
      {"/bin/sh", {"-c", "kill -9 $$"}, 137},  // 128 + SIGKILL
      // Arguments arrive as given: no shell sees the blank, the semicolon or the dollar.
      {"/bin/sh", {"-c", "test \"$1\" = 'a b;$x'", "sh", "a b;$x"}, 0},
  };
  for (const CSpawnCase& row : cases) {
    // The last argument tells the /bin/sh rows apart. The empty check is needed because back() on
    // an empty vector is undefined.
    SCOPED_TRACE(std::string(row.program) + (row.arguments.empty() ? "" : " " + row.arguments.back()));
    ProcessId pid = SpawnProcess(row.program, row.arguments, "");
    ASSERT_NE(pid, kNoProcess);
    // A child's exit code lies between 0 and 255, so -1 shows up if the wait never stores a
    // result.
    int exitCode = -1;
    ASSERT_EQ(WaitForProcess(pid, kWaitNoLimit, exitCode), EProcessWait::Exited);
    EXPECT_EQ(exitCode, row.exitCode);
    // The child was reaped: its id is no longer ours to wait for.
    EXPECT_EQ(WaitForProcess(pid, 0, exitCode), EProcessWait::Failed);
  }
}

// Both output streams reach the file; an output file that cannot be made starts nothing.
TEST(ProcessTest, OutputGoesToTheNamedFile) {
  CTempFolder temp("processoutput");
  const std::string output = temp.Path() + "/out.txt";
  std::ofstream(output) << "old text that is emptied";
  // Both streams have to share one file position or append. With separate positions starting at 0,
  // "two" would overwrite "one".
  ProcessId pid = SpawnProcess("/bin/sh", {"-c", "echo one; echo two >&2"}, "", output);
  ASSERT_NE(pid, kNoProcess);
  int exitCode = -1;
  ASSERT_EQ(WaitForProcess(pid, kWaitNoLimit, exitCode), EProcessWait::Exited);
  std::ifstream file(output);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "one\ntwo\n");
  EXPECT_EQ(SpawnProcess("/bin/true", {}, "", temp.Path() + "/missing/out.txt"), kNoProcess);
}

TEST(ProcessTest, StartFailuresGiveNoProcess) {
  // A program that cannot be started is reported by the spawn itself, not later as an exit code of
  // a child.
  EXPECT_EQ(SpawnProcess("/nonexistent/program", {}, ""), kNoProcess);
  EXPECT_EQ(SpawnProcess("no-such-program-on-the-path", {}, ""), kNoProcess);
  // The program exists here, so only the working folder can make the start fail.
  EXPECT_EQ(SpawnProcess("/bin/true", {}, "/nonexistent/folder"), kNoProcess);
  EXPECT_EQ(SpawnProcess("", {}, ""), kNoProcess);
  int exitCode = 0;
  EXPECT_EQ(WaitForProcess(kNoProcess, 0, exitCode), EProcessWait::Failed);
  EXPECT_FALSE(TerminateProcess(kNoProcess));
}

TEST(ProcessTest, ChildRunsInTheWorkingFolder) {
  CTempFolder temp("processtest");
  const std::string& folder = temp.Path();
  // The child tests for "marker" by its relative name, so exit code 0 proves that it runs in this
  // folder.
  std::ofstream(folder + "/marker").put('x');
  std::string backslashed = folder;
  for (char& ch : backslashed) {
    if (ch == '/') ch = '\\';
  }
  for (const std::string& given : {folder, backslashed}) {
    SCOPED_TRACE(given);
    ProcessId pid = SpawnProcess("/bin/sh", {"-c", "test -f marker"}, given);
    ASSERT_NE(pid, kNoProcess);
    int exitCode = -1;
    ASSERT_EQ(WaitForProcess(pid, kWaitNoLimit, exitCode), EProcessWait::Exited);
    EXPECT_EQ(exitCode, 0);
  }
}

TEST(ProcessTest, TimeOutThenTermination) {
  ProcessId pid = SpawnProcess("sleep", {"5"}, "");
  ASSERT_NE(pid, kNoProcess);
  auto start = std::chrono::steady_clock::now();
  int exitCode = -1;
  // The child sleeps for 5 s, so a wait of 100 ms has to run out first.
  EXPECT_EQ(WaitForProcess(pid, 100, exitCode), EProcessWait::TimedOut);
  // A time-out leaves the caller's exit code untouched.
  EXPECT_EQ(exitCode, -1);
  EXPECT_TRUE(TerminateProcess(pid));
  // Staying below 3 s shows that the child was ended early and did not finish its 5 s sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Terminated and reaped: gone, not even a zombie.
  EXPECT_EQ(WaitForProcess(pid, 0, exitCode), EProcessWait::Failed);
  // Signal 0 delivers nothing and only asks whether the id exists; a zombie would still give 0.
  EXPECT_EQ(kill(pid, 0), -1);
}

TEST(ProcessTest, DetachedChildLeavesNoZombie) {
  ProcessId pid = SpawnProcess("/bin/true", {}, "");
  ASSERT_NE(pid, kNoProcess);
  DetachProcess(pid);
  // A zombie still answers kill(pid, 0); a reaped process does not.
  bool gone = false;
  // Reaping may happen a little after DetachProcess returns, so this polls for about 2 s at most
  // (200 rounds of 10 ms). ESRCH is required because kill can also fail with EPERM for a process
  // that exists.
  for (int round = 0; round < 200 && !gone; ++round) {
    gone = kill(pid, 0) == -1 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST(ProcessTest, SplitCommandLineTable) {
  struct CSplitCase {
    const char* text;
    std::vector<std::string> arguments;
  };
  // Quotes group blanks and disappear, even inside a word: x"a b"y becomes the one argument xa by.
  // An empty pair still gives an empty argument, while blanks alone give none. A backslash before
  // a quote makes the quote literal, but before other characters it stays, which keeps
  // C:\dir\file.txt whole. A quote left open runs to the end of the text.
  const CSplitCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a", {"a"}},
      {"  a  b\tc ", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"x\"a b\"y", {"xa by"}},
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      {"a\\\"b", {"a\"b"}},
      {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},
      {"\"open end", {"open end"}},
      {" --logserver-port 4711 --mutex \"_usr_bin_my app\"",
       {"--logserver-port", "4711", "--mutex", "_usr_bin_my app"}},
  };
  for (const CSplitCase& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(SplitCommandLine(row.text), row.arguments);
  }
}

TEST(ProcessTest, HeadlessMessageBoxWritesStderrAndAnswersDefaultButton) {
  struct CBoxCase {
    unsigned style;
    int answer;
  };
  // The default button counts by position within the button set: the third of Yes, No, Cancel
  // answers Cancel, and the second of Abort, Retry, Ignore answers Retry.
  const CBoxCase cases[] = {
      {kMessageBoxOk, kAnswerOk},
      {kMessageBoxOkCancel | kMessageBoxDefaultButton2, kAnswerCancel},
      {kMessageBoxYesNo, kAnswerYes},
      {kMessageBoxYesNo | kMessageBoxDefaultButton2, kAnswerNo},
      {kMessageBoxYesNoCancel | kMessageBoxDefaultButton3, kAnswerCancel},
      {kMessageBoxAbortRetryIgnore | kMessageBoxDefaultButton2, kAnswerRetry},
      {kMessageBoxRetryCancel | 0x10u, kAnswerRetry},          // an icon bit changes nothing
      {kMessageBoxOk | kMessageBoxDefaultButton3, kAnswerOk},  // no third button: the first
  };
  for (const CBoxCase& row : cases) {
    SCOPED_TRACE(row.style);
    // GetCapturedStderr also ends the capture, so each row has to start a new one before its call.
    testing::internal::CaptureStderr();
    int answer = ShowMessageBox("Disk full", "Mekasto", row.style);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mekasto: Disk full\n");
    EXPECT_EQ(answer, row.answer);
  }
  testing::internal::CaptureStderr();
  // An empty title drops the "title: " prefix, and text that already ends in a line break gets no
  // second one.
  ShowMessageBox("Line\n", "", kMessageBoxOk);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Line\n");
}

// Any process, not only a child, is ended by id; ids that name no process are told apart from
// processes of other users.
TEST(ProcessTest, EndProcessByIdEndsListedProcessesOnly) {
  ProcessId pid = SpawnProcess("sleep", {"30"}, "");
  ASSERT_NE(pid, kNoProcess);
  EXPECT_EQ(EndProcessById(pid), EEndProcess::Ended);
  int exitCode = -1;
  // EndProcessById signals but does not reap, so the child's status is still there to collect: 128
  // + 9 = 137.
  ASSERT_EQ(WaitForProcess(pid, 5000, exitCode), EProcessWait::Exited);
  EXPECT_EQ(exitCode, 128 + SIGKILL);
  // Reaped: no longer listed. 0 and negative ids would signal process groups.
  for (ProcessId none : {pid, ProcessId{0}, ProcessId{-1}, kNoProcess}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(EndProcessById(none), EEndProcess::NotFound);
  }
  CTempFolder temp("endprocess");
  // The first process belongs to root; an ordinary user may not signal it.
  RunUnprivileged(temp.Path(), [] { EXPECT_EQ(EndProcessById(1), EEndProcess::Denied); });
}

// Answers No, whereas the headless box would answer Yes to a plain Yes/No question, so the result
// shows which of the two replied.
int AnswerNoFromHandler(const std::string&, const std::string&, unsigned) { return kAnswerNo; }

TEST(ProcessTest, InstalledMessageBoxHandlerReplacesHeadlessBox) {
  SetMessageBoxHandler(&AnswerNoFromHandler);
  testing::internal::CaptureStderr();
  int answer = ShowMessageBox("Question", "", kMessageBoxYesNo);
  std::string written = testing::internal::GetCapturedStderr();
  // Removed before the checks, so later tests get the headless box again.
  SetMessageBoxHandler(nullptr);
  EXPECT_EQ(answer, kAnswerNo);
  EXPECT_EQ(written, "");
}

// A handle reaches the process it opened: a close request ends an ordinary one, one that ignores
// it ends only when terminated, and once the process is gone nothing more is signalled.
TEST(ProcessTest, ProcessHandleClosesWaitsAndTerminatesTheOpenedProcess) {
  ProcessId obedient = SpawnProcess("sleep", {"30"}, "");
  ASSERT_NE(obedient, kNoProcess);
  CProcessHandle handle;
  ASSERT_TRUE(handle.Open(obedient, getuid()));
  // A limit of 0 only asks for the state; false means the process is still running.
  EXPECT_FALSE(handle.WaitForEnd(0));
  EXPECT_TRUE(handle.RequestClose());
  // The handle notices the end before the child is reaped and leaves the exit status for
  // WaitForProcess below.
  EXPECT_TRUE(handle.WaitForEnd(10000));
  int exitCode = -1;
  ASSERT_EQ(WaitForProcess(obedient, 5000, exitCode), EProcessWait::Exited);
  EXPECT_EQ(exitCode, 128 + SIGTERM);
  // Reaped, its id free for another process: the handle still names the ended one.
  EXPECT_FALSE(handle.RequestClose());
  EXPECT_TRUE(handle.WaitForEnd(0));
  EXPECT_FALSE(handle.Open(obedient, getuid())) << "an id nobody has is not opened";

  CTempFolder temp("processhandle");
  const std::string ready = temp.PathOf("ready");
  // An ignored signal stays ignored across exec, so sleep ignores SIGTERM too and keeps the
  // shell's id. The ready file is written only after the trap is set; a close request sent earlier
  // could still end the shell.
  ProcessId stubborn = SpawnProcess("sh", {"-c", "trap '' TERM; : > '" + ready + "'; exec sleep 30"}, "");
  ASSERT_NE(stubborn, kNoProcess);
  while (!std::filesystem::exists(ready)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(handle.Open(stubborn, getuid()));
  // True means the request was sent, not that the process obeyed it.
  EXPECT_TRUE(handle.RequestClose());
  EXPECT_FALSE(handle.WaitForEnd(100)) << "the close request is ignored";
  EXPECT_TRUE(handle.Terminate());
  ASSERT_EQ(WaitForProcess(stubborn, 5000, exitCode), EProcessWait::Exited);
  EXPECT_EQ(exitCode, 128 + SIGKILL);
  handle.Close();
  EXPECT_FALSE(handle.IsOpen());
}

TEST(ProcessTest, ProcessHandleOpensOnlyProcessesOfTheGivenUser) {
  ProcessId child = SpawnProcess("sleep", {"30"}, "");
  ASSERT_NE(child, kNoProcess);
  CProcessHandle handle;
  // The child runs under this test's own user, so the next higher user id cannot match.
  EXPECT_FALSE(handle.Open(child, getuid() + 1)) << "another user's process";
  EXPECT_FALSE(handle.Open(0, getuid()));
  EXPECT_FALSE(handle.Open(-1, getuid()));
  // The same handle can still be opened after refused attempts.
  EXPECT_TRUE(handle.Open(child, getuid()));
  EXPECT_TRUE(TerminateProcess(child));
}

TEST(ProcessTest, ProcessListAndProgramFileNames) {
  ProcessId child = SpawnProcess("sleep", {"30"}, "");
  ASSERT_NE(child, kNoProcess);
  const std::vector<ProcessId> ids = ListProcessIds();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_NE(std::find(ids.begin(), ids.end(), getpid()), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), child), ids.end());
  // Depends on the test program's file name; renaming the build target breaks this check.
  EXPECT_EQ(GetProcessFileName(getpid()), "platform_tests");
  EXPECT_EQ(GetProcessFileName(child), "sleep");
  EXPECT_TRUE(TerminateProcess(child));
  EXPECT_EQ(GetProcessFileName(child), "") << "reaped: gone from the list";
  EXPECT_EQ(GetProcessFileName(0), "");
}

TEST(ProcessTest, InvokingUserIsTheRealUserOrUnderRootTheLaunchersUser) {
  struct CCase {
    const char* launcherUser;
    uid_t expectedUnderRoot;
  };
  // Under root only a complete, non-negative number is accepted. "12x" is not read as 12; like an
  // empty, negative or unset value it falls back to the real user, 0.
  const CCase cases[] = {{nullptr, 0}, {"1234", 1234}, {"", 0}, {"12x", 0}, {"-5", 0}};
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.launcherUser != nullptr ? row.launcherUser : "(unset)");
    CScopedEnvironment launcher("PKEXEC_UID", row.launcherUser);
    // Without root the variable is ignored, so every row, even "1234", expects the real user id.
    EXPECT_EQ(GetInvokingUserId(), getuid() == 0 ? row.expectedUnderRoot : getuid());
  }
}

}  // namespace
