// CrashGuardTest.cpp - a memory fault ends the process with the guard's lines and status.
#include "platform/process/CrashGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/tests/support/TempFolder.h"

namespace {

std::string CrashReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Deeper than any stack; volatile, so the compiler cannot see the recursion end early.
volatile int g_crashDepthLimit = 1 << 30;

// Recurses until the stack runs out; the volatile buffer keeps every frame.
int CrashRecurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth >= g_crashDepthLimit) return frame[0];
  return CrashRecurse(depth + 1) + frame[0];
}

std::atomic<bool> g_crashTestExiting{false};

TEST(CrashGuardDeathTest, AFaultWritesTheLineAndEnds) {
  struct CCrashCase {
    const char* name;
    bool exiting;
    bool stackOverflow;
    int status;
    const char* logText;
  };
  const CCrashCase cases[] = {
      {"fault", false, false, kCrashExitStatus, "[Fatal exception: access violation]\n"},
      {"fault while exiting", true, false, 0, "[Fatal exception: access violation]\n[Terminate process!]\n"},
      {"stack overflow", false, true, kCrashExitStatus, "[Fatal exception: access violation]\n"},
  };
  for (const CCrashCase& row : cases) {
    SCOPED_TRACE(row.name);
    CTempFolder folder("mekasto-crash");
    const std::string log = folder.PathOf("log.txt");
    EXPECT_EXIT(
        {
          g_crashTestExiting = row.exiting;
          if (!InstallCrashGuard(&g_crashTestExiting)) std::abort();
          SetCrashGuardLogFile(log);
          if (row.stackOverflow) {
            (void)CrashRecurse(0);
          } else {
            std::raise(SIGSEGV);
          }
        },
        ::testing::ExitedWithCode(row.status), "\\[Fatal exception: access violation\\]");
    EXPECT_EQ(CrashReadFile(log), row.logText);
  }
}

}  // namespace
