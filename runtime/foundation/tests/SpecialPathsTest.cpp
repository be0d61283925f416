// SpecialPathsTest.cpp - tests of the folders behind the path keys.
#include "foundation/files/SpecialPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/CRuntimeContext.h"
#include "platform/tests/support/ScopedEnvironment.h"

namespace {

// Resolves path keys under controlled environment variables and compares the text with and without
// a closing separator. Each test sets up its surroundings first and then hands a table to
// ExpectSpecialPaths, so the variables must be in place before that call. Text that is no key is
// also expected to succeed.
struct CSpecialPathCase {
  const char* key;
  bool trailingSeparator;
  std::string expected;
};

void ExpectSpecialPaths(const std::vector<CSpecialPathCase>& cases) {
  for (const CSpecialPathCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.trailingSeparator ? " with separator" : ""));
    // The old content proves that the result replaces it, which matters most for the row expecting
    // an empty string.
    CLunexString out("previous");
    EXPECT_TRUE(GetSpecialPath(c.key, out, c.trailingSeparator));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(SpecialPathsTest, KeysFromTheEnvironment) {
  CScopedEnvironment home("HOME", "/home/tester");
  // Closing separators are stripped before the flag is applied, so the doubled slash here and the
  // backslash below both end as one "/" or none.
  CScopedEnvironment config("XDG_CONFIG_HOME", "/srv/config//");
  CScopedEnvironment tmp("TMPDIR", "/var/tmp/x\\");
  ExpectSpecialPaths({
      {"WINDOWS", false, "/srv/config"},
      {"WINDOWS", true, "/srv/config/"},
      {"SYSTEM", false, "/usr/lib"},
      {"SYSTEM", true, "/usr/lib/"},
      {"TEMP", false, "/var/tmp/x"},
      {"TEMP", true, "/var/tmp/x/"},
  });
}

TEST(SpecialPathsTest, DefaultsWithoutVariables) {
  CScopedEnvironment home("HOME", "/home/tester");
  CScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
  CScopedEnvironment tmp("TMPDIR", nullptr);
  ExpectSpecialPaths({
      {"WINDOWS", false, "/home/tester/.config"},
      {"TEMP", true, "/tmp/"},
  });
  // The root keeps its one separator.
  CScopedEnvironment rootTmp("TMPDIR", "/");
  // Stripping would leave an empty path and appending would give "//", so both flags yield the
  // same text.
  ExpectSpecialPaths({{"TEMP", false, "/"}, {"TEMP", true, "/"}});
}

TEST(SpecialPathsTest, WorkingAndProgramFolders) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  std::string here(cwd);
  // The program folder depends on where the test binary lies, so the expected value is asked for
  // at run time.
  std::string program = CRuntimeContext::Instance().GetDirectory(false);
  std::string programWithSeparator = CRuntimeContext::Instance().GetDirectory(true);
  ExpectSpecialPaths({
      {"CURRENT", false, here == "/" ? "/" : here},
      {"CURRENT", true, here == "/" ? "/" : here + "/"},
      {"PROG", false, program},
      {"PROGDIR", true, programWithSeparator},
  });
}

TEST(SpecialPathsTest, OtherTextsComeBackAsTheyAre) {
  // Only the end of the text changes: inner backslashes stay, while an added separator is "/".
  // Empty text stays empty even with the flag, so it never turns into the root.
  ExpectSpecialPaths({
      {"C:\\data\\", false, "C:\\data"},
      {"C:\\data\\", true, "C:\\data/"},
      {"relative/dir", false, "relative/dir"},
      {"windows", false, "windows"},  // keys compare exactly
      {"Temp", true, "Temp/"},
      {"", true, ""},
  });
}

}  // namespace
