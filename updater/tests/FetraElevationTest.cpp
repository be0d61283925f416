// FetraElevationTest.cpp - the built program `fetra` and its elevated restart, with a recording
// stand-in for the elevation launcher: as root, and as the user nobody.
#include "updater/FetraElevation.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "updater/tests/FetraTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
// Nothing listens on the discard port of loopback, so a download there fails at once.
constexpr const char* kNowhere = "--url=http://127.0.0.1:9/u.7z";
constexpr int kLauncherExitCode = 7;

class FetraElevationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Every user may enter the folder and write where the runs write.
    fs::permissions(m_folder.Path(), fs::perms(0755));
    for (const char* name : {"tmp", "records", "open"}) {
      fs::create_directories(m_folder.PathOf(name));
      fs::permissions(m_folder.PathOf(name), fs::perms(0777));
    }
    WriteWholeFile(m_launcher, "#!/bin/sh\nprintf '%s\\n' \"$@\" >" + m_record + "\nexit " +
                                   std::to_string(kLauncherExitCode) + "\n");
    fs::permissions(m_launcher, fs::perms(0755));
  }

  // Runs fetra with the arguments as the user nobody (setpriv), the launcher stand-in chosen.
  CFetraRun RunAsNobody(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"--reuid=nobody", "--regid=nogroup", "--clear-groups", FETRA_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunFetra(m_folder, all, 60000, {std::string(kElevationLauncherVariable) + "=" + m_launcher},
                    nullptr, kSetpriv);
  }

  // Why the runs as nobody cannot happen here; empty when they can.
  static std::string NobodyMissing() {
    if (geteuid() != 0) return "the test does not run as root, so it cannot become nobody";
    if (::access(kSetpriv, X_OK) != 0) return "setpriv is not installed";
    if (getpwnam("nobody") == nullptr) return "there is no user nobody";
    return std::string();
  }

  CTempFolder m_folder{"fetra-elevation"};
  const std::string m_launcher = m_folder.PathOf("launcher");
  const std::string m_record = m_folder.PathOf("records/launched");
};

TEST_F(FetraElevationTest, AsRootNoLauncherIsCalledEvenWhenAskedFor) {
  if (geteuid() != 0) GTEST_SKIP() << "the test does not run as root";
  const CFetraRun run = RunFetra(m_folder, {kNowhere, "--run-elevated", "--hide"}, 60000,
                                 {std::string(kElevationLauncherVariable) + "=" + m_launcher});
  // The run went on here: the download failed.
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_FALSE(fs::exists(m_record));
}

// As nobody, the launcher starts fetra again exactly when it is asked for or when the target or
// the extract folder cannot be written; the first instance then ends with the launcher's code.
TEST_F(FetraElevationTest, AsAUserTheLauncherRestartsTheRunWhenRightsAreMissing) {
  if (const std::string missing = NobodyMissing(); !missing.empty()) GTEST_SKIP() << missing;
  // Owned by root and not writable for others.
  const std::string closed = m_folder.PathOf("closed");
  fs::create_directories(closed);
  struct CRow {
    const char* name;
    std::vector<std::string> arguments;
    bool launched;
  };
  const std::vector<CRow> rows = {
      {"asked for",
       {kNowhere, "--run-elevated", "--hide", "--target-path=" + m_folder.PathOf("open/u.7z")},
       true},
      {"writable target and folder",
       {kNowhere, "--hide", "--target-path=" + m_folder.PathOf("open/u.7z"),
        "--extract-to=" + m_folder.PathOf("open/install")},
       false},
      {"extract folder not writable",
       {kNowhere, "--hide", "--target-path=" + m_folder.PathOf("open/u.7z"), "--extract-to=" + closed},
       true},
  };
  for (const CRow& row : rows) {
    SCOPED_TRACE(row.name);
    fs::remove(m_record);
    const CFetraRun run = RunAsNobody(row.arguments);
    if (row.launched) {
      EXPECT_EQ(run.exitCode, kLauncherExitCode) << run.errors;
      std::vector<std::string> expected = {FETRA_PROGRAM};
      expected.insert(expected.end(), row.arguments.begin(), row.arguments.end());
      EXPECT_EQ(RecordLines(m_record), expected);
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.errors;
      EXPECT_FALSE(fs::exists(m_record));
    }
  }
}

}  // namespace
