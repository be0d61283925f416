// CUtf8PathStatTest.cpp - tests of the path-status object, its write probes and path forms.
#include "foundation/files/CUtf8PathStat.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class CUtf8PathStatTest : public testing::Test {
protected:
  std::string Write(const std::string& relativePath, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(m_folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  CTempFolder m_tempFolder{"pathstat"};
  const std::string m_folder = m_tempFolder.Path();
};

TEST_F(CUtf8PathStatTest, MaskTests) {
  std::string file = Write("file.txt", "12345");
  struct Case {
    std::string path;
    unsigned mask;
    bool passes;
  };
  // A path passes when its mode holds every bit of the mask. The file's mode is 0x8180, so 0x8100
  // passes and 0x4000 does not. A missing path has mode 0, which fails 0x8000 but passes the mask
  // 0.
  const Case cases[] = {
      {file, 0x8100, true},
      {file, 0x8180, true},
      {file, 0x4000, false},
      {m_folder, 0x4100, true},
      {m_folder + "/", 0x4100, true},  // the trailing separator is dropped for the query
      {m_folder + "\\", 0x4000, true},
      {m_folder, 0x8000, false},
      {m_folder + "/missing", 0x8000, false},
      {m_folder + "/missing", 0, true},  // an empty mask asks nothing
      {"/", 0x4100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.mask));
    // A new object for each row, because one that is used again keeps size and times from the path
    // before.
    CUtf8PathStat pathStat(c.mask);
    EXPECT_EQ(TestPathUtf8(c.path, pathStat, true), c.passes);
  }
  CUtf8PathStat pathStat(file, 0x8000);
  // Compares the whole mode, 0x8180, while a mask test would let further bits go unnoticed.
  EXPECT_EQ(pathStat.GetMode(), 0x8000u | 0x0100u | 0x0080u);
  EXPECT_EQ(pathStat.GetSize(), 5);
}

// A path stored unread is qualified and expanded as a read one, while its status stays unasked.
TEST_F(CUtf8PathStatTest, APathStoredUnreadIsFormedLikeAReadOne) {
  const std::string file = Write("Sub/file.txt", "12345");
  CUtf8PathStat unread(0x8000);
  unread.SetPathUnread(file);
  EXPECT_EQ(unread.GetUtf8(), file);
  // The file exists, but its status was never read: the mode is 0, and so the mask 0x8000 fails.
  EXPECT_EQ(unread.GetMode(), 0u);
  EXPECT_FALSE(unread.TestMask());
  // Given in another letter case and with a "." part, it expands to the stored path.
  unread.SetPathUnread(m_folder + "/sub/./file.txt");
  ASSERT_TRUE(unread.ExpandPathByFind());
  EXPECT_EQ(unread.GetUtf8(), file);
  // Invalid UTF-8 is repaired as the reading constructor repairs it.
  const CLunexString invalid("a\xE4");
  CUtf8PathStat repaired(0);
  repaired.SetPathUnread(invalid);
  // This check shows that a repair took place. Without it the next one would also hold if neither
  // way repaired anything.
  EXPECT_NE(repaired.GetUtf8(), invalid);
  EXPECT_EQ(repaired.GetUtf8(), CUtf8PathStat(invalid, 0).GetUtf8());
}

TEST_F(CUtf8PathStatTest, AMissingPathKeepsTheLastSizeAndTimes) {
  std::string file = Write("file.txt", "12345");
  CUtf8PathStat pathStat(file, 0x8000);
  int64_t written = pathStat.GetWriteTime();
  EXPECT_GT(written, 0);
  // The object already holds the status of an existing file. The failed query clears the mode but
  // not size or times, so a caller must look at the result or the mode before using the size.
  EXPECT_FALSE(TestPathUtf8(m_folder + "/missing", pathStat, true));
  EXPECT_EQ(pathStat.GetMode(), 0u);
  EXPECT_EQ(pathStat.GetSize(), 5);
  EXPECT_EQ(pathStat.GetWriteTime(), written);
}

TEST_F(CUtf8PathStatTest, WidePathsAndRepair) {
  std::string file = Write("K\xC3\xA4se.txt", "x");
  // Widening byte by byte is right for ASCII only, which the folder path is taken to be; the
  // umlaut comes from the wide literal.
  std::u16string wide = std::u16string(m_folder.begin(), m_folder.end()) + u"/K\u00E4se.txt";
  CUtf8PathStat fromWide(wide);
  // No mask was given, so this is the default of the constructor that takes a wide path.
  EXPECT_EQ(fromWide.GetMask(), 0x8100u);
  EXPECT_TRUE(fromWide.TestMask());
  EXPECT_EQ(fromWide.GetUtf8(), file);
  // The result tells whether the new path passes the object's mask. A failure is not lasting: the
  // next call with a good path succeeds.
  EXPECT_FALSE(fromWide.SetWidePath(wide + u".missing"));
  EXPECT_TRUE(fromWide.SetWidePath(wide));

  CUtf8PathStat pathStat(0x8100);
  // The last argument asks for repair. With it the lone byte E4 becomes a-umlaut and the file is
  // found; without it the bytes are used as they are and match nothing.
  EXPECT_TRUE(TestPathUtf8(m_folder + "/K\xE4se.txt", pathStat, true));
  EXPECT_FALSE(TestPathUtf8(m_folder + "/K\xE4se.txt", pathStat, false));
}

TEST_F(CUtf8PathStatTest, TrailingSeparatorStrip) {
  CUtf8PathStat pathStat(m_folder + "/", 0x4000);
  pathStat.StripTrailingSeparator();
  EXPECT_EQ(pathStat.GetUtf8(), m_folder);
  CUtf8PathStat root("/", 0x4000);
  // The root consists of its separator alone, and stripping that would leave an empty path.
  root.StripTrailingSeparator();
  EXPECT_EQ(root.GetUtf8(), "/");
  CUtf8PathStat plain(m_folder, 0x4000);
  plain.StripTrailingSeparator();
  EXPECT_EQ(plain.GetUtf8(), m_folder);
}

TEST_F(CUtf8PathStatTest, FullPaths) {
  Write("Data/Motor.PNG", "");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(m_folder.c_str()), 0);
  // Backslashes become slashes, "." is dropped and "x" cancels against "..", though no folder "x"
  // exists. That leaves "Data/Motor.PNG" below the working folder.
  CUtf8PathStat relative("Data\\.\\x\\..\\Motor.PNG", 0);
  bool wasRelative = relative.QualifyPath();
  CUtf8PathStat lowered("data/motor.png", 0);
  CLunexString expanded = lowered.GetFullPath(false);
  // The separator at the end survives the expansion, as a slash.
  CUtf8PathStat folder("DATA\\", 0);
  CLunexString expandedFolder = folder.GetFullPath(false);
  // Expansion takes the stored case as far as entries exist: "data" becomes "Data", while
  // "missing/motor.png" is kept as given.
  CUtf8PathStat partly("data/missing/motor.png", 0);
  CLunexString expandedPartly = partly.GetFullPath(false);
  // Relative paths are resolved against the working folder, so every call that needs it is made
  // before this line and the results are checked after it.
  ASSERT_EQ(chdir(cwd), 0);

  EXPECT_TRUE(wasRelative);
  EXPECT_EQ(relative.GetUtf8(), m_folder + "/Data/Motor.PNG");
  EXPECT_EQ(expanded, m_folder + "/Data/Motor.PNG");  // the stored case
  EXPECT_EQ(expandedFolder, m_folder + "/Data/");
  EXPECT_EQ(expandedPartly, m_folder + "/Data/missing/motor.png");

  CUtf8PathStat absolute(m_folder + "/Data/Motor.PNG", 0);
  EXPECT_FALSE(absolute.QualifyPath());
  EXPECT_EQ(absolute.GetFullPath(true), m_folder + "/Data/Motor.PNG");
  EXPECT_EQ(absolute.GetShortPath(), m_folder + "/Data/Motor.PNG");

  CUtf8PathStat empty(0);
  // With no path there is nothing to expand, and the call reports false.
  EXPECT_FALSE(empty.ExpandPathByFind());
}

TEST_F(CUtf8PathStatTest, NamesAndAppending) {
  Write("sub/name.ext", "");
  CUtf8PathStat pathStat(m_folder + "\\sub\\name.ext", 0);
  EXPECT_EQ(pathStat.GetNamePart(), "name.ext");

  CUtf8PathStat folder(m_folder + "/sub", 0x8000);
  // The status is read again after appending: the folder itself fails the mask 0x8000, the file
  // inside passes it.
  EXPECT_TRUE(folder.AppendName("name.ext"));
  EXPECT_EQ(folder.GetUtf8(), m_folder + "/sub/name.ext");
  CUtf8PathStat slashed(m_folder + "/sub/", 0x8000);
  // The path is changed even though the result is false, and the slash already there is not
  // doubled.
  EXPECT_FALSE(slashed.AppendName("missing"));
  EXPECT_EQ(slashed.GetUtf8(), m_folder + "/sub/missing");
  EXPECT_EQ(slashed.GetMode(), 0u);
}

TEST_F(CUtf8PathStatTest, SetModeTogglesReadOnly) {
  std::string file = Write("file.txt", "x");
  CUtf8PathStat pathStat(file, 0);
  struct stat status {};
  // Without the bit 0x0080 the write permission goes for owner, group and others; 0x0180 brings it
  // back for the owner at least.
  ASSERT_TRUE(pathStat.SetMode(0x0100));
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0222, 0u);
  ASSERT_TRUE(pathStat.SetMode(0x0180));
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_NE(status.st_mode & S_IWUSR, 0u);
  CUtf8PathStat missing(m_folder + "/missing", 0);
  EXPECT_FALSE(missing.SetMode(0x0180));
}

TEST_F(CUtf8PathStatTest, WriteAccessProbes) {
  std::string file = Write("file.txt", "content");
  CUtf8PathStat existing(file, 0);
  EXPECT_TRUE(existing.TestWriteAccess());
  std::ifstream in(file);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "content");  // the probe does not touch the file

  CUtf8PathStat missing(m_folder + "/new.txt", 0);
  EXPECT_TRUE(missing.TestWriteAccess());
  // The probe succeeded for a file that did not exist, and must leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/new.txt"));

  CUtf8PathStat folder(m_folder, 0);
  EXPECT_FALSE(folder.TestWriteAccess());  // exists, but is no file
  // Missing parent folders are not made for the probe, so it fails.
  CUtf8PathStat inMissingFolder(m_folder + "/no/such/file", 0);
  EXPECT_FALSE(inMissingFolder.TestWriteAccess());
}

TEST_F(CUtf8PathStatTest, WritableDirectoryLeavesNoMarker) {
  CUtf8PathStat folder(m_folder, 0);
  EXPECT_TRUE(folder.IsWritableDirectory());
  // The name of the probe's marker file. It must be gone again after a successful check.
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/._fs_chk"));

  // A marker that was there before is the user's: it stays.
  Write("._fs_chk", "mine");
  EXPECT_TRUE(folder.IsWritableDirectory());
  EXPECT_TRUE(std::filesystem::exists(m_folder + "/._fs_chk"));

  std::string file = Write("file.txt", "");
  CUtf8PathStat notAFolder(file, 0);
  EXPECT_FALSE(notAFolder.IsWritableDirectory());
  // /proc takes no new files, not even from root: the medium is effectively read-only.
  if (std::filesystem::exists("/proc/self")) {
    CUtf8PathStat proc("/proc", 0);
    EXPECT_FALSE(proc.IsWritableDirectory());
  }
}

TEST_F(CUtf8PathStatTest, ReadOnlyFolderForAnOrdinaryUser) {
  // Root may write into a folder of mode 0555, so the refusal can be seen only without its rights.
  RunUnprivileged(m_folder, [&] {
    std::filesystem::create_directory(m_folder + "/locked");
    ASSERT_EQ(chmod((m_folder + "/locked").c_str(), 0555), 0);
    CUtf8PathStat folder(m_folder + "/locked", 0);
    EXPECT_FALSE(folder.IsWritableDirectory());
    chmod((m_folder + "/locked").c_str(), 0755);
  });
}

TEST_F(CUtf8PathStatTest, ComparePaths) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string here(cwd);
  EXPECT_EQ(ComparePaths("Data/Motor.PNG", "data/motor.png"), 0);
  EXPECT_EQ(ComparePaths("a\\b", "a/b"), 0);
  // The relative path is completed with the working folder, then "." and the last separator are
  // dropped, so both sides become here + "/x/y".
  EXPECT_EQ(ComparePaths("x/y/", here + "/x/./y"), 0);
  EXPECT_EQ(ComparePaths("/a/b/", "/A/B"), 0);
  EXPECT_NE(ComparePaths("/a/b", "/a/c"), 0);
  // The result also gives an order, not just equality: "b" sorts before "c", so it is negative.
  EXPECT_LT(ComparePaths("/a/b", "/a/c"), 0);
}

}  // namespace
