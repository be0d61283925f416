// FetraFilesTest.cpp - writability as the install and the area see it (read-only for root too),
// path normalisation and file identities.
#include "updater/FetraFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "updater/tests/FetraTestSupport.h"

namespace {

// Tries the file helpers on real files in a temporary folder, made anew for each test with its
// fixture. The first test is one running sequence: the modes one step leaves are the starting
// point of the next, so its steps cannot be reordered freely. The second checks paths, identities
// and decoded text.
class FetraFilesTest : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const { return m_folder.PathOf(name); }
  unsigned Permissions(const std::string& name) const { return FileMode(Path(name)) & 0777; }

  CTempFolder m_folder{"fetra-files"};
};

TEST_F(FetraFilesTest, WritabilityOfFilesAndFolders) {
  WriteWholeFile(Path("plain"), "x");
  WriteWholeFile(Path("readonly"), "x");
  ASSERT_EQ(chmod(Path("readonly").c_str(), 0444), 0);
  std::filesystem::create_directory(Path("folder"));

  // Read-only by its mode, whatever the rights of the caller (root included).
  EXPECT_FALSE(IsFileWritable(Path("readonly")));
  EXPECT_TRUE(IsFileWritable(Path("plain")));
  EXPECT_TRUE(IsFileWritable(Path("missing"))) << "nothing there counts as writable";

  // Leave to change modes (the second argument) does not make a folder pass as a file.
  EXPECT_FALSE(IsPathWritable(Path("folder"), true));
  EXPECT_FALSE(IsPathWritable(Path("readonly"), false));
  EXPECT_EQ(Permissions("readonly"), 0444u) << "not changed without leave";
  EXPECT_TRUE(IsPathWritable(Path("missing"), false));
  EXPECT_FALSE(std::filesystem::exists(Path("missing"))) << "the probe file is removed again";
  EXPECT_TRUE(IsPathWritable(Path("readonly"), true));
  EXPECT_EQ(Permissions("readonly"), 0644u) << "the owner got write permission";

  // The call with leave above ended at 0644, so the write bit must go again before
  // MakeFileWritable has anything to change.
  ASSERT_EQ(chmod(Path("readonly").c_str(), 0444), 0);
  EXPECT_TRUE(MakeFileWritable(Path("readonly")));
  EXPECT_EQ(Permissions("readonly"), 0644u);

  // Owner write is the bit 0200: 0555 becomes 0755, as 0444 became 0644 above.
  ASSERT_EQ(chmod(Path("folder").c_str(), 0555), 0);
  EXPECT_FALSE(CanWriteInDirectory(Path("folder"), false));
  EXPECT_TRUE(CanWriteInDirectory(Path("folder"), true));
  EXPECT_EQ(Permissions("folder"), 0755u);
  EXPECT_FALSE(std::filesystem::exists(Path("folder/_fetr"))) << "the probe is removed again";
  EXPECT_TRUE(CanWriteInDirectory(Path("new"), false));
  EXPECT_FALSE(std::filesystem::exists(Path("new"))) << "the probe folder is removed again";
  EXPECT_FALSE(CanWriteInDirectory(Path("plain"), true)) << "a file is no folder";

  // The backslash counts as a separator, missing parents are made, and the folder stays.
  EXPECT_TRUE(IsDirectoryWritable(Path("deep\\er/still/")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("deep/er/still")));
}

TEST_F(FetraFilesTest, PathsNamesAndIdentities) {
  const std::string here = CurrentDirectory();
  struct CCase {
    std::string path;
    bool strip;
    std::string expected;
  };
  // A relative path is completed with the current folder. Stripping takes the closing slash,
  // except from the root, which stays "/".
  const CCase cases[] = {
      {"", true, here},
      {"a\\b//c/", true, here + "/a/b/c"},
      {"a\\b//c/", false, here + "/a/b/c/"},
      {"/", true, "/"},
      {"/x/../y", true, "/y"},
  };
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(NormalizePath(row.path, row.strip), row.expected);
  }
  EXPECT_EQ(FileNamePart("C:\\cache\\u[1].7z"), "u[1].7z");
  EXPECT_EQ(FileNamePart("/a/b.txt"), "b.txt");
  EXPECT_EQ(FileNamePart("b.txt"), "b.txt");

  // Two bytes of UTF-16 little-endian mark and four for "hi" make six, so a limit of 100 admits
  // the file and 3 refuses it. The explicit lengths keep the zero bytes.
  WriteWholeFile(Path("file"), "\xFF\xFE" + std::string("h\0i\0", 4));
  ASSERT_EQ(link(Path("file").c_str(), Path("hard").c_str()), 0);
  WriteWholeFile(Path("other"), std::string("h\0", 2));
  // A hard link is a second name for the same inode, hence one identity.
  EXPECT_EQ(FileIndexOf(Path("file")), FileIndexOf(Path("hard")));
  EXPECT_NE(FileIndexOf(Path("file")), FileIndexOf(Path("other")));
  EXPECT_EQ(FileIndexOf(Path("missing")), CFileIndex());

  std::u16string text;
  ASSERT_TRUE(ReadTextFile(Path("file"), 100, text));
  EXPECT_EQ(text, u"hi");
  EXPECT_FALSE(ReadTextFile(Path("file"), 3, text)) << "longer than allowed";
  EXPECT_FALSE(ReadTextFile(Path("missing"), 100, text));
}

}  // namespace
