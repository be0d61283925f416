// ProcessTest.cpp - tests of spawning, waiting, termination, parameter splitting and message boxes.
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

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
    SCOPED_TRACE(std::string(row.program) + (row.arguments.empty() ? "" : " " + row.arguments.back()));
    ProcessId pid = SpawnProcess(row.program, row.arguments, "");
    ASSERT_NE(pid, kNoProcess);
    int exitCode = -1;
    ASSERT_EQ(WaitForProcess(pid, kWaitNoLimit, exitCode), EProcessWait::Exited);
    EXPECT_EQ(exitCode, row.exitCode);
    // The child was reaped: its id is no longer ours to wait for.
    EXPECT_EQ(WaitForProcess(pid, 0, exitCode), EProcessWait::Failed);
  }
}

TEST(ProcessTest, StartFailuresGiveNoProcess) {
  EXPECT_EQ(SpawnProcess("/nonexistent/program", {}, ""), kNoProcess);
  EXPECT_EQ(SpawnProcess("no-such-program-on-the-path", {}, ""), kNoProcess);
  EXPECT_EQ(SpawnProcess("/bin/true", {}, "/nonexistent/folder"), kNoProcess);
  EXPECT_EQ(SpawnProcess("", {}, ""), kNoProcess);
  int exitCode = 0;
  EXPECT_EQ(WaitForProcess(kNoProcess, 0, exitCode), EProcessWait::Failed);
  EXPECT_FALSE(TerminateProcess(kNoProcess));
}

TEST(ProcessTest, ChildRunsInTheWorkingFolder) {
  CTempFolder temp("processtest");
  const std::string& folder = temp.Path();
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
  EXPECT_EQ(WaitForProcess(pid, 100, exitCode), EProcessWait::TimedOut);
  EXPECT_EQ(exitCode, -1);
  EXPECT_TRUE(TerminateProcess(pid));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Terminated and reaped: gone, not even a zombie.
  EXPECT_EQ(WaitForProcess(pid, 0, exitCode), EProcessWait::Failed);
  EXPECT_EQ(kill(pid, 0), -1);
}

TEST(ProcessTest, DetachedChildLeavesNoZombie) {
  ProcessId pid = SpawnProcess("/bin/true", {}, "");
  ASSERT_NE(pid, kNoProcess);
  DetachProcess(pid);
  // A zombie still answers kill(pid, 0); a reaped process does not.
  bool gone = false;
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
    testing::internal::CaptureStderr();
    int answer = ShowMessageBox("Disk full", "Mekasto", row.style);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mekasto: Disk full\n");
    EXPECT_EQ(answer, row.answer);
  }
  testing::internal::CaptureStderr();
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

int AnswerNoFromHandler(const std::string&, const std::string&, unsigned) { return kAnswerNo; }

TEST(ProcessTest, InstalledMessageBoxHandlerReplacesHeadlessBox) {
  SetMessageBoxHandler(&AnswerNoFromHandler);
  testing::internal::CaptureStderr();
  int answer = ShowMessageBox("Question", "", kMessageBoxYesNo);
  std::string written = testing::internal::GetCapturedStderr();
  SetMessageBoxHandler(nullptr);
  EXPECT_EQ(answer, kAnswerNo);
  EXPECT_EQ(written, "");
}

}  // namespace
