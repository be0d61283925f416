// CUtf8FindFilesTest.cpp - tests of the look-ahead directory search with UTF-8 names.
#include "foundation/files/CUtf8FindFiles.h"
#include "platform/tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

class CUtf8FindFilesTest : public testing::Test {
protected:
  // Makes missing parent folders as well. The temporary stream closes at the end of the statement,
  // so size and times are settled when the path is returned.
  std::string Write(const std::string& relativePath, const std::string& content) {
    std::filesystem::path path = std::filesystem::path(m_folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Every name the usual loop reads, with how often it was read.
  static std::map<std::string, int> ReadAllMatches(CUtf8FindFiles& find, const CLunexString& pattern) {
    std::map<std::string, int> seen;
    // FindNextFile makes the next match current and tells whether another one follows, so the name
    // is read after the call and before the result is tested. With two matches it returns true for
    // the first and false for the second. Stopping at false without reading would lose the last
    // name.
    for (bool more = find.FindFile(pattern); more;) {
      more = find.FindNextFile();
      // Counting, instead of collecting in a set, makes a match that is read twice visible.
      ++seen[find.GetFileName()];
    }
    return seen;
  }

  CTempFolder m_tempFolder{"findfiles"};
  const std::string m_folder = m_tempFolder.Path();
};

TEST_F(CUtf8FindFilesTest, NoMatchLeavesNoEntry) {
  Write("a.txt", "a");
  CUtf8FindFiles find;
  EXPECT_FALSE(find.FindFile(m_folder + "/*.png"));
  EXPECT_EQ(find.GetFileName(), "");
  EXPECT_EQ(find.GetFilePath(), "");
  EXPECT_EQ(find.GetFileURL(), "");
  // A value that no getter would produce by itself: it must still be 42 after three failed calls,
  // so a failure leaves the argument untouched.
  int64_t time = 42;
  EXPECT_FALSE(find.GetLastWriteTime(time));
  EXPECT_FALSE(find.GetLastAccessTime(time));
  EXPECT_FALSE(find.GetCreationTime(time));
  EXPECT_EQ(time, 42);
  EXPECT_EQ(find.GetLength(), 0);
  EXPECT_FALSE(find.IsDirectory());
  EXPECT_FALSE(find.IsReadOnly());
  EXPECT_FALSE(find.IsDots());
  EXPECT_FALSE(find.FindNextFile());

  // The same object is searched again after a failure. A missing folder and an empty pattern both
  // count as no match.
  EXPECT_FALSE(find.FindFile(m_folder + "/missing/*.*"));
  EXPECT_FALSE(find.FindFile(""));
}

TEST_F(CUtf8FindFilesTest, TheLoopSeesEachMatchOnce) {
  Write("one.txt", "1");
  Write("two.txt", "22");
  // The pattern "*.txt" must find this one too, since letter case does not matter.
  Write("three.TXT", "333");
  Write("other.dat", "");
  CUtf8FindFiles find;
  std::map<std::string, int> seen = ReadAllMatches(find, m_folder + "/*.txt");
  EXPECT_EQ(seen, (std::map<std::string, int>{{"one.txt", 1}, {"three.TXT", 1}, {"two.txt", 1}}));

  // "*.*" lists everything, the dots included.
  seen = ReadAllMatches(find, m_folder + "/*.*");
  EXPECT_EQ(seen,
            (std::map<std::string, int>{
                {".", 1}, {"..", 1}, {"one.txt", 1}, {"other.dat", 1}, {"three.TXT", 1}, {"two.txt", 1}}));
}

TEST_F(CUtf8FindFilesTest, OneMatchAndAfterTheEnd) {
  Write("only.txt", "x");
  CUtf8FindFiles find;
  ASSERT_TRUE(find.FindFile(m_folder + "/ONLY.*"));
  EXPECT_EQ(find.GetFileName(), "only.txt");  // the stored name, whatever the pattern's case
  // False here means that nothing follows the match, not that there is no match. The next call
  // steps past it and clears the entry.
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "only.txt");  // still the last match
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "");  // now there is none
  EXPECT_FALSE(find.FindNextFile());
}

TEST_F(CUtf8FindFilesTest, PathsAndUrls) {
  Write("Sub/Motor.PNG", "");
  CUtf8FindFiles find;
  // The folder is matched without case as well; the path keeps the pattern's folder text.
  CLunexString backslashed = m_folder + "\\sub\\";
  // The folder on disk is "Sub" and the file "Motor.PNG". The folder part comes back as written in
  // the pattern, the name as stored.
  ASSERT_TRUE(find.FindFile(backslashed + "motor.png"));
  EXPECT_EQ(find.GetFileName(), "Motor.PNG");
  EXPECT_EQ(find.GetFilePath(), backslashed + "Motor.PNG");
  // The URL turns backslashes into slashes but keeps the pattern's "sub".
  EXPECT_EQ(find.GetFileURL(), "file://" + m_folder + "/sub/Motor.PNG");

  // The last separator of either kind ends the folder part.
  CLunexString mixed = m_folder + "\\Sub/";
  ASSERT_TRUE(find.FindFile(mixed + "*.png"));
  EXPECT_EQ(find.GetFilePath(), mixed + "Motor.PNG");

  // No folder part: the working folder, and the path is the name.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // The working folder belongs to the whole process, so the results are stored first and checked
  // once the old folder is back.
  ASSERT_EQ(chdir((m_folder + "/Sub").c_str()), 0);
  bool found = find.FindFile("*.png");
  CLunexString path = find.GetFilePath();
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_TRUE(found);
  EXPECT_EQ(path, "Motor.PNG");
}

TEST_F(CUtf8FindFilesTest, AttributesTimesAndSize) {
  std::string file = Write("data.bin", "12345");
  // The two times differ, so getters that mixed them up would be noticed.
  timeval times[2] = {{1000000000, 0}, {1100000000, 0}};  // access, write
  ASSERT_EQ(utimes(file.c_str(), times), 0);
  std::string locked = Write("locked.txt", "");
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  Write(".config", "");
  std::filesystem::create_directory(m_folder + "/folder");

  CUtf8FindFiles find;
  ASSERT_TRUE(find.FindFile(m_folder + "/data.bin"));
  EXPECT_TRUE(find.IsArchived());
  EXPECT_FALSE(find.IsDirectory());
  EXPECT_FALSE(find.IsHidden());
  EXPECT_FALSE(find.IsReadOnly());
  EXPECT_FALSE(find.IsSystem());
  EXPECT_EQ(find.GetLength(), 5);
  int64_t time = 0;
  ASSERT_TRUE(find.GetLastWriteTime(time));
  EXPECT_EQ(time, 1100000000);
  ASSERT_TRUE(find.GetLastAccessTime(time));
  EXPECT_EQ(time, 1000000000);
  // Only success is checked, because utimes cannot set a creation time to compare with.
  EXPECT_TRUE(find.GetCreationTime(time));

  ASSERT_TRUE(find.FindFile(m_folder + "/locked.txt"));
  EXPECT_TRUE(find.IsReadOnly());
  ASSERT_TRUE(find.FindFile(m_folder + "/.config"));
  EXPECT_TRUE(find.IsHidden());
  ASSERT_TRUE(find.FindFile(m_folder + "/folder"));
  EXPECT_TRUE(find.IsDirectory());
  EXPECT_FALSE(find.IsArchived());
  EXPECT_FALSE(find.IsDots());
  EXPECT_EQ(find.GetLength(), 0);

  ASSERT_TRUE(find.FindFile(m_folder + "/.."));
  EXPECT_TRUE(find.IsDots());
  // ".." begins with a dot like ".config", yet it does not count as hidden.
  EXPECT_FALSE(find.IsHidden());
}

TEST_F(CUtf8FindFilesTest, Utf8NamesAndRepairedPatterns) {
  Write("K\xC3\xA4se.txt", "");
  CUtf8FindFiles find;
  ASSERT_TRUE(find.FindFile(m_folder + "/k\xC3\x84SE.*"));  // A-umlaut matches a-umlaut
  // Compared as std::string, so the bytes of the stored name must match exactly.
  EXPECT_EQ(static_cast<const std::string&>(find.GetFileName()), "K\xC3\xA4se.txt");
  // The byte E4 followed by "s" is not valid UTF-8. Read as Latin-1 it is a-umlaut, which becomes
  // C3 A4 and so matches the stored name.
  ASSERT_TRUE(find.FindFile(m_folder + "/K\xE4se.txt"));  // a Latin-1 pattern is repaired first
  EXPECT_EQ(static_cast<const std::string&>(find.GetFileName()), "K\xC3\xA4se.txt");
}

}  // namespace
