// CFetraTempAreaTest.cpp - the private area, the clean-up list's format, purging and adding.
#include "updater/CFetraTempArea.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/tests/support/ScopedEnvironment.h"
#include "updater/FetraFiles.h"
#include "updater/tests/FetraTestSupport.h"

namespace {

// UTF-16LE bytes of an ASCII text.
std::string Utf16Bytes(const std::string& text) {
  std::string bytes;
  for (const char ch : text) {
    bytes += ch;
    // Low byte first, then a zero high byte: "a" becomes 61 00. This holds for ASCII alone.
    bytes += '\0';
  }
  return bytes;
}

// Builds the exact bytes expected of a clean-up list: the byte order mark FF FE, then each line
// with CR LF. The tail is added without a line end, to imitate a list whose last line was cut off.
// ListBytes({"a"}) gives FF FE 61 00 0D 00 0A 00.
std::string ListBytes(const std::vector<std::string>& lines, const std::string& tail = "") {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return "\xFF\xFE" + Utf16Bytes(text + tail);
}

class CFetraTempAreaTest : public ::testing::Test {
protected:
  CFetraTempAreaTest() : m_temp("TMPDIR", m_folder.Path()) {}

  std::string UserFolder() const { return m_folder.PathOf("fetra-" + std::to_string(geteuid())); }
  std::string Area() const { return UserFolder() + "/_fetr"; }
  std::string ListPath() const { return Area() + "/_fetr_cleanup.txt"; }

  // A file in the area whose modification time lies ageSeconds back.
  void PlaceAged(const std::string& name, int ageSeconds) const {
    const std::string path = Area() + "/" + name;
    WriteWholeFile(path, "x");
    const time_t then = std::time(nullptr) - ageSeconds;
    // The first entry is the access time, the second the modification time; both are set to the
    // same moment.
    const timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // Must stay declared before m_temp, whose initialiser takes this folder's path for TMPDIR;
  // members are built in this order.
  CTempFolder m_folder{"fetra-area"};
  CScopedEnvironment m_temp;
};

TEST_F(CFetraTempAreaTest, TemporaryNamesAreListedInTheListFormat) {
  CFetraTempArea area;
  area.InitTempArea("_fetr", 24);
  ASSERT_EQ(area.GetArea(), Area());
  struct stat status {};
  ASSERT_EQ(stat(UserFolder().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  const std::string first = area.TempNameForPath("/cache/u.7z");
  const std::string second = area.TempNameForPath("C:\\cache\\w[1].7z");
  // The area's path is escaped so that a dot or bracket in it matches literally. What follows is
  // "0", two hex digits, "_" and the file name, for example "03f_u.7z"; the second name shows that
  // a backslash also ends a folder part.
  const std::regex pattern(std::regex_replace(Area(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           "/0[0-9a-f]{2}_(u|w\\[1\\])\\.7z");
  EXPECT_TRUE(std::regex_match(first, pattern)) << first;
  EXPECT_TRUE(std::regex_match(second, pattern)) << second;
  // The list holds bare file names, not paths, in the order they were handed out.
  EXPECT_EQ(ReadWholeFile(ListPath()), ListBytes({FileNamePart(first), FileNamePart(second)}));

  // Contained anywhere in the list's text: not added again.
  area.AddToCleanupList("u.7z");
  area.AddToCleanupList(FileNamePart(first));
  area.AddToCleanupList("");
  EXPECT_EQ(ReadWholeFile(ListPath()), ListBytes({FileNamePart(first), FileNamePart(second)}));
}

TEST_F(CFetraTempAreaTest, PurgeDeletesWhatIsOlderThanTheLimitAndOnlyPlainNames) {
  std::filesystem::create_directories(Area());
  // create_directories leaves the mode to the umask, so the folder gets the 0700 that the area
  // gives its own user folder.
  ASSERT_EQ(chmod(UserFolder().c_str(), 0700), 0);
  // A minute on either side of the half hour: a second's margin failed whenever the check's load
  // held the test up for longer between placing the files and the purge.
  PlaceAged("0a1_old.7z", 1800 + 60);
  PlaceAged("0a2_young.7z", 1800 - 60);
  WriteWholeFile(m_folder.PathOf("victim"), "keep");
  // Seen from the area, "../../victim" is the file just written beside the user folder.
  // "0a3_gone.7z" was never made: its line must go although there is nothing to delete.
  const std::string list =
      ListBytes({"0a1_old.7z", "0a2_young.7z", "0a3_gone.7z", "../../victim", "..", ""}, "0a2_young.7z-tail");
  struct CCase {
    const char* hours;
    bool purged;
  };
  // Zero and negative limits switch the purge off. They run first, so both aged files are still
  // there for 0.5 hours, which is 1800 seconds: the file aged 1860 goes, the one aged 1740 stays.
  for (const CCase& row : {CCase{"0", false}, CCase{"-1", false}, CCase{"0.5", true}}) {
    SCOPED_TRACE(row.hours);
    WriteWholeFile(ListPath(), list);
    CFetraTempArea area;
    area.InitTempArea("_fetr", std::stod(row.hours));
    if (!row.purged) {
      EXPECT_EQ(ReadWholeFile(ListPath()), list) << "the list is not even rewritten";
      EXPECT_TRUE(std::filesystem::exists(Area() + "/0a1_old.7z"));
      continue;
    }
    EXPECT_FALSE(std::filesystem::exists(Area() + "/0a1_old.7z"));
    EXPECT_TRUE(std::filesystem::exists(Area() + "/0a2_young.7z"));
    EXPECT_EQ(ReadWholeFile(m_folder.PathOf("victim")), "keep")
        << "a line that leaves the area deletes nothing";
    // The last line lacks its line end: it is neither looked at nor kept.
    EXPECT_EQ(ReadWholeFile(ListPath()), ListBytes({"0a2_young.7z"}));
  }
}

TEST_F(CFetraTempAreaTest, AnAddedNameDropsAnUnendedLastLine) {
  CFetraTempArea area;
  area.InitTempArea("_fetr", 24);
  // Written after InitTempArea, so its purge can't drop "0b1_a.7z", a file that doesn't exist. The
  // name surviving below shows that adding reads the list from disk again.
  WriteWholeFile(ListPath(), ListBytes({"0b1_a.7z"}, "half"));
  area.AddToCleanupList("0b2_b.7z");
  EXPECT_EQ(ReadWholeFile(ListPath()), ListBytes({"0b1_a.7z", "0b2_b.7z"}));
}

TEST_F(CFetraTempAreaTest, AUserFolderThatIsALinkOrAnotherUsersIsNotUsed) {
  CTempFolder elsewhere("fetra-elsewhere");
  // The link takes the very name the area would use, so following it would create folders in
  // elsewhere.
  ASSERT_EQ(symlink(elsewhere.Path().c_str(), UserFolder().c_str()), 0);
  {
    CFetraTempArea area;
    area.InitTempArea("_fetr", 24);
    EXPECT_NE(area.GetArea(), Area());
    // The replacement is still made below TMPDIR and starts with "fetra-", but has another name.
    EXPECT_EQ(area.GetArea().rfind(m_folder.Path() + "/fetra-", 0), 0u) << area.GetArea();
    EXPECT_TRUE(std::filesystem::is_directory(area.GetArea()));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path())) << "nothing was made through the link";
  }
  // Removes the link itself, not the folder it points to, and frees the name for the second half.
  ASSERT_EQ(unlink(UserFolder().c_str()), 0);
  if (geteuid() != 0) GTEST_SKIP() << "a folder of another user can only be made as root";
  std::filesystem::create_directory(UserFolder());
  // The test runs as user 0 here, so any other owner will do; 65534 needs no account, as chown
  // takes the bare number.
  ASSERT_EQ(chown(UserFolder().c_str(), 65534, 65534), 0);
  CFetraTempArea area;
  area.InitTempArea("_fetr", 24);
  EXPECT_NE(area.GetArea(), Area());
  EXPECT_TRUE(std::filesystem::is_empty(UserFolder()));
}

}  // namespace
