// UnprivilegedRun.h - runs a test's checks where file permissions apply, also when tests run as root.
//
// Root passes every permission check, so a test that shows how the code meets an unreadable
// file or a read-only folder would prove nothing there. As root, the checks run in a forked child
// that first switches to the unprivileged user kUnprivilegedTestUser (made by
// tools/install-deps.sh); the folder the checks work in is handed to that user beforehand.
// GoogleTest failures in the child are printed as usual and fail the test in the parent.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

inline constexpr const char* kUnprivilegedTestUser = "mekasto-test";

// Runs checks in this process when it is not root; as root, in a child under the unprivileged
// user that owns folder (and everything in it) from now on. Skips the test with the reason when
// that user does not exist.
inline void RunUnprivileged(const std::string& folder, const std::function<void()>& checks) {
  if (geteuid() != 0) {
    checks();
    return;
  }
  const passwd* user = getpwnam(kUnprivilegedTestUser);
  if (user == nullptr) {
    GTEST_SKIP() << "tests run as root and the user " << kUnprivilegedTestUser
                 << " is missing: tools/install-deps.sh makes it";
  }
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  ASSERT_EQ(lchown(folder.c_str(), uid, gid), 0) << folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    ASSERT_EQ(lchown(entry.path().c_str(), uid, gid), 0) << entry.path();
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(2);
    if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0) {
      std::fprintf(stderr, "%s cannot work in %s: a folder above it is closed to that user\n",
                   kUnprivilegedTestUser, folder.c_str());
      _exit(3);
    }
    checks();
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the checks as " << kUnprivilegedTestUser << " failed (wait status " << status << ")";
}
