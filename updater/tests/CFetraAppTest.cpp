// CFetraAppTest.cpp - the command line: joining, keys, first occurrence, flags and numbers.
#include "updater/CFetraApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks how a command line becomes CFetraOptions: which pieces are joined or split into key and
// value, how stored text is read as numbers, and what the usage text must mention. Parsed serves
// the table of the first test: it puts a program path in front, as the parser expects the whole
// argument vector, fills fresh options and returns their map, so a row lists just what follows the
// program. The number test parses one line and reads its values back through ReadLong,
// ReadUnsigned and ReadDouble. No test starts the application; the static functions are called
// directly.
std::map<std::string, std::string, std::less<>> Parsed(const std::vector<std::string>& arguments) {
  std::vector<std::string> withProgram = {"/opt/fetra"};
  withProgram.insert(withProgram.end(), arguments.begin(), arguments.end());
  CFetraOptions options;
  CFetraApp::ParseCommandLine(withProgram, options);
  return options.Entries();
}

TEST(CFetraAppTest, CommandLineBecomesTheOptionMap) {
  using Map = std::map<std::string, std::string, std::less<>>;
  struct CCase {
    std::vector<std::string> arguments;
    // Compared as a whole map, so an extra key fails the row as surely as a missing one.
    Map expected;
  };
  const CCase cases[] = {
      // An unquoted path cut at its blank is joined back without it.
      {{"--target-path=/x/Old", "Files/u.7z"}, {{"--target-path", "/x/OldFiles/u.7z"}}},
      {{"--url=http://a/1", "--url=http://b/2"}, {{"--url", "http://a/1"}}},
      {{"--url=http://h/a?x=1&y=2"}, {{"--url", "http://h/a?x=1&y=2"}}},
      {{"--", "--hide"}, {{"--", ""}, {"--hide", ""}}},
      {{"--hide=abc", "--HIDE"}, {{"--hide", "abc"}, {"--HIDE", ""}}},
      {{"--exec="}, {{"--exec", ""}}},
      // Text before the first option is an option of its own; "=" in it splits it likewise.
      {{"stray", "text=1", "--hide"}, {{"straytext", "1"}, {"--hide", ""}}},
      {{}, {}},
      {{"", "--a"}, {{"--a", ""}}},
  };
  for (const CCase& row : cases) {
    // The row without arguments has no front(), so it needs a label of its own.
    SCOPED_TRACE(row.arguments.empty() ? std::string("(none)") : row.arguments.front());
    EXPECT_EQ(Parsed(row.arguments), row.expected);
  }
}

TEST(CFetraAppTest, NumbersReadAsTheFormattedScanReadsThem) {
  CFetraOptions options;
  CFetraApp::ParseCommandLine(
      {"fetra", "--req-timeout=abc", "--kill-timeout= 250x", "--close-pid=-12", "--rt-replace=-1",
       "--temp-cleanup-h=0.5h", "--a=1e3", "--b=99999999999", "--c=\t+7", "--d=", "--e=1,5"},
      options);
  struct CLongCase {
    const char* key;
    bool read;
    int32_t value;
  };
  // Leading blanks and trailing text are tolerated (" 250x" gives 250), too large a number stops
  // at INT32_MAX, and text without a number counts as not read.
  const CLongCase longs[] = {{"--req-timeout", false, 10000},
                             {"--kill-timeout", true, 250},
                             {"--close-pid", true, -12},
                             {"--b", true, INT32_MAX},
                             {"--c", true, 7},
                             {"--d", false, 10000},
                             {"--absent", false, 10000}};
  for (const CLongCase& row : longs) {
    SCOPED_TRACE(row.key);
    // Set anew for each row: a failed read must leave the caller's default of 10000 untouched.
    int32_t value = 10000;
    EXPECT_EQ(options.ReadLong(row.key, value), row.read);
    EXPECT_EQ(value, row.value);
  }
  uint32_t pid = 0;
  EXPECT_TRUE(options.ReadUnsigned("--rt-replace", pid));
  EXPECT_EQ(pid, 0xFFFFFFFFu) << "a minus sign wraps as the scan does";
  double hours = 24.0;
  EXPECT_TRUE(options.ReadDouble("--temp-cleanup-h", hours));
  EXPECT_EQ(hours, 0.5);
  EXPECT_TRUE(options.ReadDouble("--a", hours));
  EXPECT_EQ(hours, 1000.0);
  EXPECT_TRUE(options.ReadDouble("--e", hours));
  EXPECT_EQ(hours, 1.0) << "the decimal point is the C locale's";
  // "abc" is stored under this key, so an option that is present but holds no number also reads as
  // false.
  EXPECT_FALSE(options.ReadDouble("--req-timeout", hours));
}

TEST(CFetraAppTest, UsageNamesTheOptionsAndEveryExitCode) {
  const std::string usage = CFetraApp::UsageText();
  for (const char* option :
       {"--url", "--target-path", "--extract-to", "--close-pid", "--close-name", "--kill-timeout",
        "--shell-exec", "--exec", "--hide", "--temp-cleanup-h", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // The blanks on both sides keep a digit inside a longer number or a word from passing as an exit
  // code.
  for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  ", "  5  "}) {
    EXPECT_NE(usage.find(code), std::string::npos) << code;
  }
}

}  // namespace
