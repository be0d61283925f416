// ShellHelpersTest.cpp - tests of starting programs and documents and of the timed wait.
#include "foundation/files/ShellHelpers.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using std::chrono::steady_clock;

double SecondsSince(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

// The children of this process whose command name is the given one, zombies included.
int CountChildrenNamed(const std::string& command) {
  int count = 0;
  const std::string parent = std::to_string(getpid());
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
    std::ifstream statFile(entry.path() / "stat");
    std::string line;
    if (!std::getline(statFile, line)) continue;
    // "<pid> (<comm>) <state> <ppid> ..."; the name may hold blanks, so cut at the last ")".
    size_t open = line.find('(');
    size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == parent && line.substr(open + 1, close - open - 1) == command) ++count;
  }
  return count;
}

std::string ShellReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Waits up to five seconds for the file to appear with content.
bool WaitForContent(const std::string& path) {
  for (int round = 0; round < 500; ++round) {
    if (!ShellReadAll(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ShellHelpersTest : public testing::Test {
protected:
  // Puts an xdg-open first in PATH that writes its arguments into "<folder>/opened".
  void InstallFakeOpener() {
    std::filesystem::create_directory(m_folder + "/bin");
    std::string opener = m_folder + "/bin/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << m_folder << "/opened.tmp'\n"
                          << "mv '" << m_folder << "/opened.tmp' '" << m_folder << "/opened'\n";
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    const char* path = std::getenv("PATH");
    m_path.emplace("PATH", m_folder + "/bin:" + (path != nullptr ? path : ""));
  }

  CTempFolder m_tempFolder{"shellhelpers"};
  const std::string m_folder = m_tempFolder.Path();
  std::optional<CScopedEnvironment> m_path;
};

TEST_F(ShellHelpersTest, TimeOutZeroWaitsOneSliceAndKills) {
  auto start = steady_clock::now();
  EXPECT_FALSE(ShellExecuteWait("sleep", "5", "", 1, 0));
  double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 0.4);  // one slice of 500 ms
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(CountChildrenNamed("sleep"), 0);  // killed and reaped: not even a zombie is left
}

TEST_F(ShellHelpersTest, TimeOutZeroIsFalseEvenForAProcessThatEnded) {
  EXPECT_FALSE(ShellExecuteWait("/bin/true", "", "", 1, 0));
}

TEST_F(ShellHelpersTest, TimeOutReachedAfterSeveralSlices) {
  auto start = steady_clock::now();
  EXPECT_FALSE(ShellExecuteWait("sleep", "5", "", 1, 1200));
  double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 1.2);
  EXPECT_LT(seconds, 3.0);  // three slices, not the five seconds of the program
  EXPECT_EQ(CountChildrenNamed("sleep"), 0);
}

TEST_F(ShellHelpersTest, ExitCodesAreKeptPerThread) {
  auto start = steady_clock::now();
  ASSERT_TRUE(ShellExecuteWait("/bin/sh", "-c \"sleep 0.1; exit 7\"", "", 1, 5000));
  EXPECT_LT(SecondsSince(start), 2.0);  // the wait ends with the program
  EXPECT_EQ(GetLastProcessExitCode(), 7);

  int otherThreadCode = -1;
  bool otherThreadResult = false;
  std::thread other([&] {
    otherThreadResult = ShellExecuteWait("sh", "-c \"exit 3\"", "", 1, -1);  // unlimited wait
    otherThreadCode = GetLastProcessExitCode();
  });
  other.join();
  EXPECT_TRUE(otherThreadResult);
  EXPECT_EQ(otherThreadCode, 3);
  EXPECT_EQ(GetLastProcessExitCode(), 7);

  // A program that cannot start leaves the stored code alone.
  EXPECT_FALSE(ShellExecuteWait(m_folder + "/no-such-program", "", "", 1, 1000));
  EXPECT_FALSE(ShellExecuteWait("", "", "", 1, 1000));
  EXPECT_EQ(GetLastProcessExitCode(), 7);
}

TEST_F(ShellHelpersTest, ParametersReachTheProgramWithoutAShell) {
  // A shell reading the parameter text would expand $HOME and split at the semicolon.
  ASSERT_TRUE(ShellExecuteWait("/bin/sh", R"(-c "test \"$1\" = 'a b;$HOME'" sh "a b;$HOME")", "", 1, 5000));
  EXPECT_EQ(GetLastProcessExitCode(), 0);
}

TEST_F(ShellHelpersTest, ProgramsRunInTheFolder) {
  std::string backslashed = m_folder;
  for (char& ch : backslashed) {
    if (ch == '/') ch = '\\';
  }
  ASSERT_TRUE(ShellExecuteWait("\\bin\\sh", "-c \"pwd > where.txt\"", backslashed, 1, 5000));
  EXPECT_EQ(ShellReadAll(m_folder + "/where.txt"), m_folder + "\n");

  // A relative program is looked for in the folder.
  std::string script = m_folder + "/run.sh";
  std::ofstream(script) << "#!/bin/sh\nexit 5\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  ASSERT_TRUE(ShellExecuteWait("run.sh", "", m_folder, 1, 5000));
  EXPECT_EQ(GetLastProcessExitCode(), 5);
}

TEST_F(ShellHelpersTest, ShellOpenStartsAProgramAndReturns) {
  auto start = steady_clock::now();
  ASSERT_TRUE(
      ShellOpen("/bin/sh", "-c \"sleep 0.3; echo done > marker.tmp; mv marker.tmp marker\"", m_folder, 1));
  EXPECT_LT(SecondsSince(start), 0.3);  // does not wait
  EXPECT_TRUE(WaitForContent(m_folder + "/marker"));
  EXPECT_FALSE(ShellOpen(m_folder + "/no-such-program", "", "", 1));
}

TEST_F(ShellHelpersTest, DocumentsGoToTheOpener) {
  InstallFakeOpener();
  std::string document = m_folder + "/report.pdf";
  std::ofstream(document) << "%PDF";
  ASSERT_TRUE(ShellOpen("report.pdf", "ignored", m_folder, 1));
  ASSERT_TRUE(WaitForContent(m_folder + "/opened"));
  EXPECT_EQ(ShellReadAll(m_folder + "/opened"), document + "\n");

  std::filesystem::remove(m_folder + "/opened");
  ASSERT_TRUE(ShellExecuteWait("http://localhost:8080/page?a=1&b=2", "", "", 1, 5000));
  EXPECT_EQ(ShellReadAll(m_folder + "/opened"), "http://localhost:8080/page?a=1&b=2\n");
}

}  // namespace
