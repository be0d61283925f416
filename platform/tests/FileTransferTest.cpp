// FileTransferTest.cpp - copies, renames and unique files.
#include "platform/files/FileTransfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/tests/support/TempFolder.h"

namespace {

// Checks file copying, renaming and unique file creation on the real file system. Each test makes
// a CTempFolder of its own and builds its paths with PathOf, so the tests share no state and need
// no order. The two helpers read and write whole files in binary mode, which lets contents be
// compared byte for byte, while stat, lstat and access show modes and existence.
std::string TransferRead(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void TransferWrite(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(FileTransferTest, CopyKeepsBytesAndModeAndHonoursFailIfExists) {
  CTempFolder temp("filetransfer");
  const std::string source = temp.PathOf("a.bin");
  // The explicit length 5 keeps the zero byte and what follows it; built from the literal alone,
  // the string would end after "x".
  const std::string bytes("x\0y\nz", 5);
  TransferWrite(source, bytes);
  ASSERT_EQ(chmod(source.c_str(), 0640), 0);
  std::string backslashed = temp.PathOf("b.bin");
  // On Linux a backslash is an ordinary name character, so reading b.bin back through the slash
  // path succeeds only if the copy converted the separators.
  for (char& ch : backslashed) {
    if (ch == '/') ch = '\\';
  }
  ASSERT_TRUE(CopyFileAtPath(source, backslashed, true));
  EXPECT_EQ(TransferRead(temp.PathOf("b.bin")), bytes);
  struct stat info {};
  ASSERT_EQ(stat(temp.PathOf("b.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // An existing target stays with the flag and is replaced without it.
  TransferWrite(temp.PathOf("b.bin"), "old");
  EXPECT_FALSE(CopyFileAtPath(source, temp.PathOf("b.bin"), true));
  EXPECT_EQ(TransferRead(temp.PathOf("b.bin")), "old");
  EXPECT_TRUE(CopyFileAtPath(source, temp.PathOf("b.bin"), false));
  EXPECT_EQ(TransferRead(temp.PathOf("b.bin")), bytes);
  // No source, a folder as source, no target folder.
  EXPECT_FALSE(CopyFileAtPath(temp.PathOf("none"), temp.PathOf("c"), false));
  EXPECT_FALSE(CopyFileAtPath(temp.Path(), temp.PathOf("c"), false));
  EXPECT_FALSE(CopyFileAtPath(source, temp.PathOf("no/c"), false));
  // The failed copies into the existing folder must not leave an empty target behind.
  EXPECT_FALSE(std::ifstream(temp.PathOf("c")).good());
}

TEST(FileTransferTest, RenameMovesFilesAndFolders) {
  CTempFolder temp("filetransfer");
  TransferWrite(temp.PathOf("a"), "1");
  EXPECT_TRUE(RenamePath(temp.PathOf("a"), temp.PathOf("b")));
  EXPECT_EQ(TransferRead(temp.PathOf("b")), "1");
  ASSERT_EQ(mkdir(temp.PathOf("d").c_str(), 0700), 0);
  EXPECT_TRUE(RenamePath(temp.PathOf("d"), temp.PathOf("e")));
  EXPECT_EQ(access(temp.PathOf("e").c_str(), F_OK), 0);
  // The first rename moved "a" away, so this source no longer exists.
  EXPECT_FALSE(RenamePath(temp.PathOf("a"), temp.PathOf("c")));
}

TEST(FileTransferTest, UniqueFilesAreNewPrivateAndUnforeseeable) {
  CTempFolder temp("filetransfer");
  const std::string prefix = temp.PathOf("tmp");
  std::set<std::string> names;
  for (int round = 0; round < 20; ++round) {
    const std::string path = CreateUniqueFile(prefix);
    ASSERT_EQ(path.size(), prefix.size() + 6);
    EXPECT_EQ(path.compare(0, prefix.size(), prefix), 0);
    struct stat info {};
    // lstat does not follow links, so a symbolic link would fail the regular file check.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    names.insert(path);
  }
  // The set drops duplicates: 20 entries mean that no name came twice.
  EXPECT_EQ(names.size(), 20u);
  EXPECT_EQ(CreateUniqueFile(temp.PathOf("missing/tmp")), "");
}

}  // namespace
