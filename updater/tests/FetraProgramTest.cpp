// FetraProgramTest.cpp - the built program `fetra`: its help, the main road without a URL, a
// failed download, and the example of README.md as a new user runs it.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "updater/tests/FetraTestSupport.h"

namespace {

// The records the helpers copied to the name left in the folder.
std::vector<std::string> RecordsOf(const std::string& folder, const std::string& name) {
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    // The dot ends the name and the match must start at 0: for "marker", "marker.12.record"
    // counts, but neither the helper "marker" itself nor "old-marker.12.record" does.
    if (file.rfind(name + ".", 0) == 0 && file.ends_with(".record")) records.push_back(entry.path().string());
  }
  return records;
}

// The process id keeps test processes running side by side from closing each other's helpers by
// name.
std::string UniqueHelperName() { return "helper-" + std::to_string(getpid()); }

class FetraProgramTest : public ::testing::Test {
protected:
  CTempFolder m_folder{"fetra-program"};
};

TEST_F(FetraProgramTest, HelpPrintsUsageAndRunsNothing) {
  const std::string marker = PlaceHelper(m_folder.Path(), "marker");
  const CFetraRun run = RunFetra(m_folder, {"--help", "--shell-exec=" + marker});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.output.find("--close-name=NAME"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Exit codes:"), std::string::npos);
  // An absence cannot be polled for, so a helper started by mistake gets this time to write its
  // record.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(RecordsOf(m_folder.Path(), "marker").empty()) << "nothing was started";
}

// Without a URL the whole chain closes one program and starts another.
TEST_F(FetraProgramTest, WithoutAUrlItClosesOneProgramAndStartsAnother) {
  const std::string name = UniqueHelperName();
  // StartHelper returns only once the helper has recorded itself, so the close request meets a
  // helper with its signal handling in place.
  const pid_t helper = StartHelper(PlaceHelper(m_folder.Path(), name));
  ASSERT_GT(helper, 0);
  const std::string marker = PlaceHelper(m_folder.Path(), "marker");
  // The program and its arguments travel as one text; the quotes must keep "b c" together when
  // fetra splits it.
  const CFetraRun run = RunFetra(m_folder, {"--close-name=" + name, "--shell-exec=" + marker + " a \"b c\""});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(EndingSignal(helper, 20000), SIGTERM);
  std::vector<std::string> records;
  // The marker is no child of the test and may still be starting when fetra has ended, so its
  // record is waited for.
  ASSERT_TRUE(PollUntil([&] { return !(records = RecordsOf(m_folder.Path(), "marker")).empty(); }));
  const std::vector<std::string> lines = RecordLines(records.front());
  // The first recorded line is the process id, which differs from run to run; only the arguments
  // after it are compared.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), (std::vector<std::string>{"a", "b c"}));
  // Does nothing when EndingSignal has already reaped the helper; it ends one that was not closed.
  EndChild(helper);
}

TEST_F(FetraProgramTest, AFailedDownloadWithExecStartsNothing) {
  const std::string marker = PlaceHelper(m_folder.Path(), "marker");
  const std::string stale = m_folder.PathOf("old-marker");
  // A runnable helper already lies at the target path, so starting it in spite of the failed
  // download would leave an "old-marker" record.
  std::filesystem::copy_file(marker, stale);
  const CFetraRun run =
      RunFetra(m_folder, {"--url=http://127.0.0.1:9/u.7z", "--target-path=" + stale,
                          "--extract-to=" + m_folder.PathOf("install"), "--exec=now", "--hide"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("Download failed."), std::string::npos) << run.errors;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(RecordsOf(m_folder.Path(), "old-marker").empty()) << "the old target was not started";
}

// SIGTERM is the dialog's close request: the run ends at once, before the program it would start.
TEST_F(FetraProgramTest, ACloseRequestEndsTheRunBeforeItsLastStep) {
  const std::string marker = PlaceHelper(m_folder.Path(), "marker");
  // RunFetra blocks until the program ends, so the signal has to come from a second thread.
  std::thread closer([this] {
    // The area is made after the signal watch is in place.
    const std::string area = m_folder.PathOf("tmp/fetra-" + std::to_string(geteuid()) + "/_fetr");
    // Without the area in time no signal is sent, and the exit code check below fails.
    if (!PollUntil([&area] { return std::filesystem::exists(area); })) return;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::error_code ignored;
      // Entries that are no process, or whose link may not be read, give an error and are passed
      // over.
      const std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", ignored);
      if (!ignored && exe == std::filesystem::path(FETRA_PROGRAM)) {
        // The test's own TMPDIR tells this run from other runs of the same program.
        const std::string environment = ReadWholeFile((entry.path() / "environ").string());
        if (environment.find("TMPDIR=" + m_folder.PathOf("tmp")) != std::string::npos) {
          // The folder's name is the process id. "self" does not get here, since its link leads to
          // the test program.
          kill(std::stoi(entry.path().filename().string()), SIGTERM);
        }
      }
    }
  });
  const CFetraRun run = RunFetra(m_folder, {"--shell-exec=" + marker});
  // The thread uses the fixture's folder and must be finished before the test leaves; destroying a
  // joinable thread would end the whole test program.
  closer.join();
  EXPECT_EQ(run.exitCode, 3) << run.errors;
  EXPECT_TRUE(RecordsOf(m_folder.Path(), "marker").empty());
}

// The example of README.md, run as printed (with this build's program and the test's folder).
TEST_F(FetraProgramTest, TheReadmeExampleDoesWhatItSays) {
  const std::string readme = ReadWholeFile(FETRA_README);
  const std::string start = "    mkdir -p /tmp/fetra-try\n";
  const size_t from = readme.find(start);
  ASSERT_NE(from, std::string::npos) << "README.md lost its Fetra example";
  // The example reaches to the first blank line after its first command.
  const size_t to = readme.find("\n\n", from);
  std::string script = readme.substr(from, to - from);
  const auto replaceAll = [&script](const std::string& what, const std::string& with) {
    for (size_t at; (at = script.find(what)) != std::string::npos;) script.replace(at, what.size(), with);
  };
  // Takes the four spaces of the indented block from the lines that follow a line break; the first
  // line has none before it and is cut by the substr below.
  replaceAll("\n    ", "\n");
  script = script.substr(4);
  replaceAll("build/release/updater/program/fetra", FETRA_PROGRAM);
  replaceAll("/tmp/fetra-try", m_folder.PathOf("try"));
  // "set -e" stops at the first failing command, so its status reaches the check below. Relative
  // paths land in the test's folder.
  WriteWholeFile(m_folder.PathOf("example.sh"), "set -e\ncd " + m_folder.Path() + "\n" + script + "\n");
  const std::string output = m_folder.PathOf("example.out");
  const std::string command = "TMPDIR=" + m_folder.Path() + " bash " + m_folder.PathOf("example.sh") + " >" +
                              output + " 2>&1 </dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadWholeFile(output);
  // A program the script started may still be writing to the inherited output after bash has
  // ended, so both texts are waited for.
  EXPECT_TRUE(PollUntil([&] {
    const std::string text = ReadWholeFile(output);
    return text.find("Version 2 started") != std::string::npos && text.find("status 0") != std::string::npos;
  })) << ReadWholeFile(output);
  // The old program was closed: no process of that name is left.
  EXPECT_TRUE(PollUntil([] { return std::system("pgrep -x old-editor -U $(id -u) >/dev/null") != 0; }));
}

}  // namespace
