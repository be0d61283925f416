// LogFolderTest.cpp - where the log goes when the log folder cannot be written: the state folder.
#include "foundation/files/LogFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// A folder that takes the file keeps it; a read-only one sends it to the private state folder;
// when the state folder cannot be made either, the file stays where it was asked for.
TEST(LogFolder, ReadOnlyFolderFallsBackToTheStateFolder) {
  CTempFolder folder("log-folder");
  ASSERT_EQ(mkdir(folder.PathOf("open").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(folder.PathOf("closed").c_str(), 0555), 0);
  { std::ofstream(folder.PathOf("blocker")) << "a file where a folder would be"; }
  RunUnprivileged(folder.Path(), [&] {
    CScopedEnvironment state("XDG_STATE_HOME", folder.PathOf("state").c_str());
    bool moved = true;
    EXPECT_EQ(ChooseLogFolder(folder.PathOf("open"), "trace.txt", moved), folder.PathOf("open/"));
    EXPECT_FALSE(moved);
    struct stat written {};
    EXPECT_EQ(stat(folder.PathOf("open/trace.txt").c_str(), &written), 0);

    EXPECT_EQ(ChooseLogFolder(folder.PathOf("closed/"), "trace.txt", moved), folder.PathOf("state/mekasto/"));
    EXPECT_TRUE(moved);
    struct stat made {};
    ASSERT_EQ(stat(folder.PathOf("state/mekasto").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    CScopedEnvironment blocked("XDG_STATE_HOME", folder.PathOf("blocker").c_str());
    EXPECT_EQ(ChooseLogFolder(folder.PathOf("closed"), "trace.txt", moved), folder.PathOf("closed/"));
    EXPECT_FALSE(moved);
  });
}

}  // namespace
