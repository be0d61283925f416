#include "shell/app/AOstryHaldorApp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/tests/HostTestSupport.h"
#include "platform/process/Process.h"
#include "shell/data/ProgramConfiguration.h"

extern char** environ;

namespace {

struct ShownBox {
  std::string text;
  std::string caption;
  unsigned style = 0;
};
ShownBox g_shown;

int RecordBox(const std::string& text, const std::string& caption, unsigned style) {
  g_shown = {text, caption, style};
  return kAnswerOk;
}

}  // namespace

TEST(AOstryHaldorAppTest, StartUpPieces) {
  const struct {
    const char* dialogId;
    ETableBuilderKind kind;
  } builders[] = {
      {"IDD_PROJECTLIST", ETableBuilderKind::ProjectList},
      {"idd_projectlist", ETableBuilderKind::Runtime},
      {"IDD_OTHER", ETableBuilderKind::Runtime},
      {"IDD_MECHANICS_ROLLER_FEED", ETableBuilderKind::Mechanics},
      {"IDD_DETAILS_S1", ETableBuilderKind::Details},
      {"IDD_DIRECT_SELECTION", ETableBuilderKind::Search},
  };
  for (const auto& row : builders) {
    SCOPED_TRACE(row.dialogId);
    EXPECT_EQ(GetTableBuilderKind(row.dialogId), row.kind);
  }

  const struct {
    const char* text;
    const char* expected;
  } escapes[] = {
      {"a\\nb\\nc", "a\nb\\nc"},
      {"\\t\\r\\n", "\t\r\n"},
      {"no escapes", "no escapes"},
  };
  for (const auto& row : escapes) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(std::string(ReplaceFirstEscapes(row.text)), row.expected);
  }

  const struct {
    unsigned style;
    unsigned expected;
  } icons[] = {
      {kMessageBoxOk, 0x30},          {kMessageBoxOkCancel, 0x31},  {kMessageBoxYesNo, 0x24},
      {kMessageBoxRetryCancel, 0x25}, {kMessageBoxOk | 0x10, 0x10},
  };
  for (const auto& row : icons) EXPECT_EQ(AddDefaultMessageBoxIcon(row.style), row.expected) << row.style;
}

TEST(AOstryHaldorAppTest, MessageBoxCaptionIsTheProgramLabelAndVersion) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  CMekastoApp app{CLunexString(folder.PathOf("mekasto"))};
  GetProgramConfiguration().programVersion.clear();
  SetMessageBoxHandler(&RecordBox);
  EXPECT_EQ(app.ShowMessageBox("Careful", "ignored", kMessageBoxOk), kAnswerOk);
  SetMessageBoxHandler(nullptr);
  EXPECT_EQ(g_shown.text, "Careful");
  EXPECT_EQ(g_shown.caption, "IDC_PROGRAM_LABEL ");
  EXPECT_EQ(g_shown.style & 0xF0u, 0x30u);
}

// The program on a catalogue of its own, without the selection library beside it: batch mode wins
// over the server start, the run script runs, and the worker that cannot start ends start-up
// with status 1 and its last error on stderr (the headless message box).
TEST(AOstryHaldorAppTest, BatchModeWinsAndEndsAfterTheStartScripts) {
  CHostProgramFolder folder;
  std::error_code error;
  std::filesystem::copy_file(MEKASTO_PROGRAM, folder.PathOf("mekasto"), error);
  ASSERT_FALSE(error) << error.message();
  folder.Write("init.ob",
               "#mode(ecma)\n"
               "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
               "setstring(\"AUTOSTARTINTERNETSERVER\", \"CATALOG\", \"true\");\n");
  folder.Write("RUN_CATALOG.b", "#mode(ecma)\nreturn 0;\n");
  std::string program = folder.PathOf("mekasto");
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + folder.Path(),
                                          "XDG_CONFIG_HOME=" + folder.Path(), "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, folder.PathOf("stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int waitStatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pid_t ended = 0;
  while ((ended = waitpid(pid, &waitStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (ended == 0) {
    kill(pid, SIGKILL);
    (void)waitpid(pid, &waitStatus, 0);
    FAIL() << "the program did not end: batch mode lost to the server start";
  }
  ASSERT_TRUE(WIFEXITED(waitStatus));
  EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
  const std::string errors = folder.Read("stderr.txt");
  EXPECT_NE(errors.find("IDC_PROGRAM_LABEL : CCorvaneDLLWrapper::Init()"), std::string::npos) << errors;
}
