// CrashGuard.h - the last words of a process that meets a memory fault.
//
// A memory fault (SIGSEGV, also a stack overflow, and SIGBUS) cannot be survived on Linux: the
// faulting instruction would run again. The guard's handler runs on an alternate stack, so a
// stack overflow reaches it too; it writes "[Fatal exception: access violation]" and a line end
// to stderr and to the log file named here, and ends the process at once. When the application's
// exiting flag is set it also writes "[Terminate process!]" and ends with status 0 (the
// application was going anyway); otherwise the status is kCrashExitStatus. The handler makes
// only async-signal-safe calls: the texts are fixed and the file name is copied beforehand.
#pragma once

#include <atomic>
#include <string>

inline constexpr int kCrashExitStatus = 1;

// Installs the handlers for the calling thread's process; the flag (may be null) must live until
// the process ends. Installing again replaces the flag. False when the alternate stack or a
// handler cannot be installed.
[[nodiscard]] bool InstallCrashGuard(const std::atomic<bool>* exitingFlag);
// The file the handler appends its lines to (empty: stderr only). A name too long for the
// handler's buffer is ignored.
void SetCrashGuardLogFile(const std::string& path);
