// SystemInfoTest.cpp - host name, memory figures, random bytes and removable media.
#include "platform/system/SystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/tests/support/TempFolder.h"

namespace {

TEST(SystemInfoTest, ComputerNameIsTheHostName) {
  char expected[256] = {};
  ASSERT_EQ(gethostname(expected, sizeof expected - 1), 0);
  EXPECT_EQ(GetComputerName(), expected);
}

TEST(SystemInfoTest, MemoryFiguresAreConsistent) {
  CMemoryStatus status;
  ASSERT_TRUE(GetMemoryStatus(status));
  EXPECT_GT(status.totalPhys, 0u);
  EXPECT_LE(status.availPhys, status.totalPhys);
  EXPECT_LE(status.memoryLoad, 100u);
  EXPECT_GE(status.totalPageFile, status.totalPhys);
  EXPECT_GE(status.availPageFile, status.availPhys);
  // The test process itself maps memory, so less than the whole space is free.
  EXPECT_GT(status.totalVirtual, 0u);
  EXPECT_LT(status.availVirtual, status.totalVirtual);
}

TEST(SystemInfoTest, RandomBytesDifferBetweenCalls) {
  std::set<std::string> seen;
  for (int round = 0; round < 8; ++round) {
    unsigned char bytes[16];
    std::memset(bytes, 0, sizeof bytes);
    ASSERT_TRUE(FillRandomBytes(bytes, sizeof bytes));
    seen.emplace(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  EXPECT_EQ(seen.size(), 8u);
}

TEST(SystemInfoTest, RemovableMediaIsJudgedByTheNearestExistingFolder) {
  CTempFolder folder("removable");
  EXPECT_EQ(IsOnRemovableMedia(folder.PathOf("not/there/yet.txt")), IsOnRemovableMedia(folder.Path()));
  EXPECT_EQ(IsOnRemovableMedia("/no/such/folder/file"), IsOnRemovableMedia("/"));
  // proc has no block device; of the other two nothing exists on the way up.
  EXPECT_FALSE(IsOnRemovableMedia("/proc/self"));
  EXPECT_FALSE(IsOnRemovableMedia("no/such/relative/path"));
  EXPECT_FALSE(IsOnRemovableMedia(""));
}

}  // namespace
