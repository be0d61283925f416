// NamedMutexTest.cpp - tests of named mutexes: holders, the last holder, the lock file's place.
#include "platform/process/NamedMutex.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/process/Process.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

namespace {

TEST(NamedMutexTest, EachCreateTellsWhetherAnotherHolderHadTheName) {
  CTempFolder folder("mekasto-mutex");
  CScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", folder.Path().c_str());
  CNamedMutex first;
  CNamedMutex second;
  CNamedMutex other;
  ASSERT_TRUE(first.Create("_opt_mekasto_mekasto"));
  EXPECT_FALSE(first.AlreadyExisted());
  ASSERT_TRUE(second.Create("_opt_mekasto_mekasto"));
  EXPECT_TRUE(second.AlreadyExisted());
  ASSERT_TRUE(other.Create("CATALOG"));
  EXPECT_FALSE(other.AlreadyExisted());

  // The last-instance test: close the own hold and create again.
  second.Close();
  ASSERT_TRUE(second.Create("_opt_mekasto_mekasto"));
  EXPECT_TRUE(second.AlreadyExisted()) << "the first holder still holds the name";
  first.Close();
  second.Close();
  ASSERT_TRUE(second.Create("_opt_mekasto_mekasto"));
  EXPECT_FALSE(second.AlreadyExisted()) << "nobody else holds the name any more";
}

TEST(NamedMutexTest, AHoldEndsWithItsProcess) {
  CTempFolder folder("mekasto-mutex");
  CScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", folder.Path().c_str());
  const std::string path = CNamedMutex::PathFor("child-held");
  // The child keeps a shared lock on the file, as another instance would: the shell opens it,
  // flock locks that open file, and the shell becomes sleep, still holding it. The flock process
  // shares the open file too, so the test waits until it has ended: the shell writes the ready file
  // itself (a built-in, no further process) only after flock returned.
  const std::string ready = path + ".ready";
  ProcessId child = SpawnProcess(
      "/bin/sh", {"-c", "exec 9>>\"$1\" && flock -s 9 && : >\"$2\" && exec sleep 30", "sh", path, ready}, "");
  ASSERT_NE(child, kNoProcess);
  bool seen = false;
  // Up to 10 s: a loaded machine can take seconds to start the shell and flock.
  for (int i = 0; i < 500 && !seen; ++i) {
    if (access(ready.c_str(), F_OK) == 0) {
      CNamedMutex probe;
      ASSERT_TRUE(probe.Create("child-held"));
      seen = probe.AlreadyExisted();
    }
    if (!seen) usleep(20000);
  }
  EXPECT_TRUE(seen);
  ASSERT_TRUE(TerminateProcess(child));
  CNamedMutex after;
  ASSERT_TRUE(after.Create("child-held"));
  EXPECT_FALSE(after.AlreadyExisted());
}

TEST(NamedMutexTest, LockFilesStayInTheirFolder) {
  CTempFolder folder("mekasto-mutex");
  struct CFolderCase {
    const char* runtimeDir;
    const char* tmpDir;
    std::string expectedFolder;
  };
  const CFolderCase cases[] = {
      {folder.Path().c_str(), "/var/tmp", folder.Path()},
      {nullptr, "/var/tmp", "/var/tmp"},
      {"relative/dir", nullptr, "/tmp"},
      {nullptr, nullptr, "/tmp"},
  };
  for (const CFolderCase& row : cases) {
    SCOPED_TRACE(row.expectedFolder);
    CScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", row.runtimeDir);
    CScopedEnvironment tmpDir("TMPDIR", row.tmpDir);
    EXPECT_EQ(CNamedMutex::PathFor("../../etc/x"), row.expectedFolder + "/mekasto-mutex-.._.._etc_x");
  }
  CScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", folder.Path().c_str());
  const std::string longName(400, 'n');
  const std::string longPath = CNamedMutex::PathFor(longName);
  EXPECT_LT(longPath.size() - folder.Path().size(), 255u);
  EXPECT_NE(longPath, CNamedMutex::PathFor(longName + "m"));

  CNamedMutex mutex;
  ASSERT_TRUE(mutex.Create("mode"));
  struct stat status {};
  ASSERT_EQ(stat(CNamedMutex::PathFor("mode").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(NamedMutexTest, ALinkInPlaceOfTheLockFileIsRefused) {
  CTempFolder folder("mekasto-mutex");
  CScopedEnvironment runtimeDir("XDG_RUNTIME_DIR", folder.Path().c_str());
  ASSERT_EQ(symlink(folder.PathOf("target").c_str(), CNamedMutex::PathFor("linked").c_str()), 0);
  CNamedMutex mutex;
  EXPECT_FALSE(mutex.Create("linked"));
  EXPECT_FALSE(mutex.IsOpen());
  struct stat status {};
  EXPECT_NE(stat(folder.PathOf("target").c_str(), &status), 0) << "no file made through the link";
}

}  // namespace
