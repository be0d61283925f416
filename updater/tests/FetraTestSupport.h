// FetraTestSupport.h - helpers of the updater's tests: helper programs under chosen names, their
// records, and runs of the built program `fetra` with a TMPDIR of the test's own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/support/TempFolder.h"

extern char** environ;

// Polls the condition every few milliseconds until it holds or the time runs out.
inline bool PollUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

// The lines a helper recorded: its id, then its arguments.
inline std::vector<std::string> RecordLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream text(ReadWholeFile(path));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// A copy of the helper program under the name in the folder (mode 0755, so any user may run it).
inline std::string PlaceHelper(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  std::filesystem::copy_file(FETRA_TEST_HELPER, path, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(path, std::filesystem::perms(0755));
  return path;
}

inline std::string RecordOf(const std::string& helper, pid_t pid) {
  return helper + "." + std::to_string(pid) + ".record";
}

// Starts the helper as a child of the test and waits until it has recorded itself (so its signal
// handling is in place). -1 when it did not start or record.
inline pid_t StartHelper(const std::string& helper, const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> texts = {helper};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  if (!PollUntil([&] { return std::filesystem::exists(RecordOf(helper, pid)); })) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

// How a child ended: the signal that ended it, 0 for an exit, -1 while it still runs (after
// waiting up to timeoutMs).
inline int EndingSignal(pid_t pid, int timeoutMs) {
  int status = 0;
  pid_t ended = 0;
  PollUntil([&] { return (ended = waitpid(pid, &status, WNOHANG)) != 0; }, timeoutMs);
  if (ended != pid) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Ends and reaps a child the test no longer needs. A child reaped already is left alone: its id
// may belong to another process by now.
inline void EndChild(pid_t pid) {
  if (pid <= 0 || waitpid(pid, nullptr, WNOHANG) != 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

struct CFetraRun {
  int exitCode = -1;  // -1 when the program did not end by itself in time
  std::string output;
  std::string errors;
};

// Runs the built program with the arguments, TMPDIR set to the folder's "tmp", the helper folder
// first in PATH, no elevation launcher and the extra environment entries ("NAME=value"); duringRun (when
// given) is called with the program's id once it runs; waits up to timeoutMs. program is the built one unless
// a copy of it is named.
inline CFetraRun RunFetra(const CTempFolder& folder, const std::vector<std::string>& arguments,
                          int timeoutMs = 60000, const std::vector<std::string>& extraEnvironment = {},
                          const std::function<void(pid_t)>& duringRun = nullptr,
                          const std::string& program = FETRA_PROGRAM) {
  std::filesystem::create_directories(folder.PathOf("tmp"));
  std::vector<std::string> texts = {program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"TMPDIR=" + folder.PathOf("tmp"),
                                          "PATH=" + folder.Path() + ":/usr/bin:/bin",
                                          "ASAN_OPTIONS=detect_leaks=1", "HOME=" + folder.Path()};
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  // A test run never asks a person for elevation: unless a test names a launcher, there is none.
  if (std::none_of(extraEnvironment.begin(), extraEnvironment.end(),
                   [](const std::string& entry) { return entry.rfind("FETRA_ELEVATE_WITH=", 0) == 0; })) {
    environment.push_back("FETRA_ELEVATE_WITH=/nonexistent/launcher");
  }
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  const std::string outputFile = folder.PathOf("fetra.stdout");
  const std::string errorsFile = folder.PathOf("fetra.stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  CFetraRun run;
  if (spawned != 0) return run;
  if (duringRun) duringRun(pid);
  int status = 0;
  pid_t ended = 0;
  PollUntil([&] { return (ended = waitpid(pid, &status, WNOHANG)) != 0; }, timeoutMs);
  if (ended != pid) {
    EndChild(pid);
  } else if (WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  }
  run.output = ReadWholeFile(outputFile);
  run.errors = ReadWholeFile(errorsFile);
  return run;
}
