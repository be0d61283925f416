// SmallUtilitiesTest.cpp - the filter, array and path tests and the wide number text.
#include "foundation/text/SmallUtilities.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"
#include "platform/tests/support/UnprivilegedRun.h"

namespace {

// Table-driven checks of filter matching, list search, file-system probes and the conversion of
// int to UTF-16 text. Rows hold inputs beside expected results, and SCOPED_TRACE names the row
// when a check inside a loop fails. The path test builds its own file and dangling link, and takes
// away the file's permissions last, because the rows before it need a readable file.
TEST(SmallUtilitiesTest, MatchesFilter) {
  // An empty string on either side counts as a match; otherwise the comparison is exact, so
  // neither a prefix nor a different case passes.
  struct Case {
    const char* pattern;
    const char* value;
    bool expected;
  } cases[] = {
      {"*", "abc", true},
      {"abc", "", true},
      {"", "abc", true},
      {"abc", "abc", true},
      {"abc", "ABC", false},
      {"ab", "abc", false},
      {"*c", "abc", false},  // "*" alone, no wildcards
      {"\xC3\xA4", "\xC3\x84", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.value);
    EXPECT_EQ(MatchesFilter(c.pattern, c.value), c.expected);
  }
}

// The lowest matching index wins: ignoring case, "alpha" stops at "Alpha" (0), while the exact
// search goes on to 3. Folding covers non-ASCII letters too.
TEST(SmallUtilitiesTest, FindInArray) {
  CLunexStringList array;
  array.Add("Alpha");
  array.Add("\xC3\x84RGER");  // "ÄRGER"
  array.Add("beta");
  array.Add("alpha");
  struct Case {
    const char* text;
    bool ignoreCase;
    int expected;
  } cases[] = {
      {"alpha", true, 0},          {"alpha", false, 3}, {"\xC3\xA4rger", true, 1},
      {"\xC3\xA4rger", false, -1}, {"BETA", false, -1}, {"gamma", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " ignoreCase " << c.ignoreCase);
    EXPECT_EQ(FindInArray(c.text, array, c.ignoreCase), c.expected);
  }
  EXPECT_EQ(FindInArray("a", CLunexStringList(), true), -1);
}

TEST(SmallUtilitiesTest, PathTests) {
  CTempFolder temp("smallutil");
  const std::string& folder = temp.Path();
  const std::string file = folder + "/file.txt";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // probed.
  std::ofstream(file) << "x";
  // The target is never created, so the false results show that the probes follow links.
  std::filesystem::create_symlink(folder + "/gone", folder + "/dangling");

  struct Case {
    std::string path;
    bool exists;
    bool directory;
    bool regularOrFolder;  // PathHasMode with 0x8000 | 0x4000: either bit is enough
    bool regular;          // PathHasMode with 0x8000
  } cases[] = {
      {file, true, false, true, true},
      {folder, true, true, true, false},
      {folder + "\\file.txt", true, false, true, true},  // "\" is a separator too
      {folder + "/missing", false, false, false, false},
      {folder + "/dangling", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExists(c.path), c.exists);
    EXPECT_EQ(IsDirectory(c.path), c.directory);
    EXPECT_EQ(PathHasMode(c.path, 0x8000 | 0x4000), c.regularOrFolder);
    EXPECT_EQ(PathHasMode(c.path, 0x8000), c.regular);
  }
  // The read bit is required on top of the mask, whatever the mask.
  RunUnprivileged(folder, [&] {
    // Permission bits do not stop root from reading, hence the unprivileged run. The file type is
    // unchanged; only the missing read bit turns PathHasMode false.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(PathHasMode(file, 0x8000));
  });
}

TEST(SmallUtilitiesTest, IntToWideText) {
  EXPECT_EQ(IntToWideText(0), u"0");
  EXPECT_EQ(IntToWideText(-123), u"-123");
  EXPECT_EQ(IntToWideText(INT_MAX), u"2147483647");
  // The magnitude 2147483648 does not fit in an int, so negating before conversion would overflow.
  EXPECT_EQ(IntToWideText(INT_MIN), u"-2147483648");
}

}  // namespace
