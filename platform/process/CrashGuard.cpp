// CrashGuard.cpp - SIGSEGV/SIGBUS handler on an alternate stack.
#include "platform/process/CrashGuard.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The stack the handler runs on; a stack overflow has used up the thread's own. SIGSTKSZ is no
// constant on newer C libraries, so the size is fixed here, large enough for the handler and
// the sanitizers' own frames.
constexpr size_t kCrashStackSize = 64 * 1024;

const std::atomic<bool>* g_crashExitingFlag = nullptr;
char g_crashLogFile[PATH_MAX];
alignas(16) char g_crashStack[kCrashStackSize];

constexpr char kFatalLine[] = "[Fatal exception: access violation]\n";
constexpr char kTerminateLine[] = "[Terminate process!]\n";

void CrashWrite(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

extern "C" void CrashGuardHandler(int /*signalNumber*/) {
  const bool exiting = g_crashExitingFlag != nullptr && g_crashExitingFlag->load(std::memory_order_relaxed);
  int logFd = -1;
  if (g_crashLogFile[0] != '\0')
    logFd = open(g_crashLogFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  for (const int fd : {STDERR_FILENO, logFd}) {
    if (fd < 0) continue;
    CrashWrite(fd, kFatalLine, sizeof kFatalLine - 1);
    if (exiting) CrashWrite(fd, kTerminateLine, sizeof kTerminateLine - 1);
  }
  _exit(exiting ? 0 : kCrashExitStatus);
}

}  // namespace

bool InstallCrashGuard(const std::atomic<bool>* exitingFlag) {
  g_crashExitingFlag = exitingFlag;
  stack_t stack{};
  stack.ss_sp = g_crashStack;
  stack.ss_size = sizeof g_crashStack;
  if (sigaltstack(&stack, nullptr) != 0) return false;
  struct sigaction action {};
  action.sa_handler = CrashGuardHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (const int signalNumber : {SIGSEGV, SIGBUS}) {
    if (sigaction(signalNumber, &action, nullptr) != 0) return false;
  }
  return true;
}

void SetCrashGuardLogFile(const std::string& path) {
  if (path.size() >= sizeof g_crashLogFile) return;
  std::memcpy(g_crashLogFile, path.c_str(), path.size() + 1);
}
