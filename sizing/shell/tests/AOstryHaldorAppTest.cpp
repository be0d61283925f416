// AOstryHaldorAppTest.cpp - the application object: its start-up pieces, the table builders by
// dialog, the message-box caption, and the program `mekasto` started in batch, server-only and
// main-window mode.
#include "shell/app/AOstryHaldorApp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/tests/HostTestClient.h"
#include "host/tests/HostTestSupport.h"
#include "motor-search/types/CSearchTableBuilder.h"
#include "platform/process/Process.h"
#include "results/details/CDetailsTableBuilder.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/windows/CProjectListTableBuilder.h"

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

// The mechanics dialogs get the mechanics library's builder, the project list and the six search
// dialogs their own, every other dialog (the ids compared with case) the runtime's.
TEST(AOstryHaldorAppTest, TableBuildersByDialog) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  CMekastoApp app{CLunexString(folder.PathOf("mekasto"))};
  std::map<CLunexString, CLunexString> variables;
  enum class EBuilder { Mechanics, ProjectList, Details, Search, Runtime };
  const struct {
    const char* dialog;
    EBuilder builder;
  } cases[] = {
      {"IDD_MECHANICS", EBuilder::Mechanics},
      {"IDD_MECHANICS_ROTARY_KNIFE", EBuilder::Mechanics},
      {"idd_mechanics", EBuilder::Runtime},
      {"IDD_OTHER", EBuilder::Runtime},
      {"IDD_PROJECTLIST", EBuilder::ProjectList},
      {"IDD_DETAILS_ROTATIVE", EBuilder::Details},
      {"IDD_DETAILS_LINEAR", EBuilder::Details},
      {"IDD_DETAILS_S1", EBuilder::Details},
      {"IDD_DETAILS_MAIN_SPINDLE", EBuilder::Details},
      {"IDD_MOTORSEARCH_S1", EBuilder::Search},
      {"IDD_MOTORSEARCH_MAIN_SPINDLE", EBuilder::Search},
      {"IDD_MOTORSEARCH_ROTATIVE", EBuilder::Search},
      {"IDD_MOTORSEARCH_ROTARY_KNIFE", EBuilder::Search},
      {"IDD_MOTORSEARCH_LINEAR", EBuilder::Search},
      {"IDD_DIRECT_SELECTION", EBuilder::Search},
      {"IDD_MOTORSEARCH_s1", EBuilder::Runtime},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.dialog);
    std::unique_ptr<CXMLDialogVarsTransformer> builder(
        app.CreateTableBuilder("SN1", variables, row.dialog, false));
    ASSERT_NE(builder, nullptr);
    const CXMLDialogVarsTransformer& made = *builder;
    const bool search = dynamic_cast<const CSearchTableBuilder*>(&made) != nullptr;
    const bool projectList = dynamic_cast<const CProjectListTableBuilder*>(&made) != nullptr;
    const bool details = dynamic_cast<const CDetailsTableBuilder*>(&made) != nullptr;
    const bool runtime = typeid(made) == typeid(CXMLDialogVarsTransformer);
    EXPECT_EQ(search, row.builder == EBuilder::Search);
    EXPECT_EQ(projectList, row.builder == EBuilder::ProjectList);
    EXPECT_EQ(details, row.builder == EBuilder::Details);
    EXPECT_EQ(runtime, row.builder == EBuilder::Runtime);
  }
}

// Without a catalogue's texts the label is the program's name, never the text id.
TEST(AOstryHaldorAppTest, MessageBoxCaptionIsTheProgramLabelAndVersion) {
  CHostTestScope scope;
  CHostProgramFolder folder;
  CMekastoApp app{CLunexString(folder.PathOf("mekasto"))};
  const struct {
    const char* version;
    const char* caption;
  } cases[] = {{"", "Mekasto"}, {"3.1.0", "Mekasto 3.1.0"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.version);
    GetProgramConfiguration().programVersion = row.version;
    SetMessageBoxHandler(&RecordBox);
    EXPECT_EQ(app.ShowMessageBox("Careful", "ignored", kMessageBoxOk), kAnswerOk);
    SetMessageBoxHandler(nullptr);
    EXPECT_EQ(g_shown.text, "Careful");
    EXPECT_EQ(g_shown.caption, row.caption);
    EXPECT_EQ(g_shown.style & 0xF0u, 0x30u);
  }
  GetProgramConfiguration().programVersion.clear();
}

// The program in a temporary program folder: a copy of `mekasto`, with or without the selection
// library beside it, a recording "xdg-open" in its PATH (it appends each address it gets to the
// file "opened"), and its stdout and stderr in files.
class CMekastoProgramTest : public testing::Test {
protected:
  // A program started here registers the selection library in the machine part of the
  // registration store, which every process of this machine shares, and removes it again when it
  // ends: a second program test running beside this one would unregister the library under it.
  // So these tests take turns, whichever test binaries run them.
  void SetUp() override {
    const std::string lockFile =
        (std::filesystem::temp_directory_path() / "mekasto-program-tests.lock").string();
    m_turn = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(m_turn, 0) << lockFile;
    ASSERT_EQ(flock(m_turn, LOCK_EX), 0) << lockFile;
  }
  void TearDown() override {
    if (m_turn >= 0) close(m_turn);
  }

  void CopyProgram(bool withSelectionLibrary) const {
    std::filesystem::copy_file(MEKASTO_PROGRAM, m_folder.PathOf("mekasto"));
    if (withSelectionLibrary) {
      for (const char* file : {"libcorvane.so", "corvane_2003_test.db3", "productcodes.ini"})
        std::filesystem::copy_file(std::string(MEKASTO_PROGRAM_FOLDER) + "/" + file, m_folder.PathOf(file));
    }
    m_folder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> \"" + m_folder.PathOf("opened") + "\"\n");
    std::filesystem::permissions(m_folder.PathOf("bin/xdg-open"), std::filesystem::perms::owner_all);
  }

  pid_t Start(std::vector<std::string> arguments = {}) const {
    std::string program = m_folder.PathOf("mekasto");
    std::vector<std::string> environment = {
        "XDG_RUNTIME_DIR=" + m_folder.Path(), "XDG_CONFIG_HOME=" + m_folder.Path(), "HOME=" + m_folder.Path(),
        "DISPLAY=:99", "PATH=" + m_folder.PathOf("bin") + ":/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<char*> argv = {program.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, m_folder.PathOf("stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, m_folder.PathOf("stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }

  // The exit status; -1 when the program did not end in time (it is killed then).
  static int Wait(pid_t pid, int timeoutMs = 60000) {
    if (pid < 0) return -1;
    int waitStatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t ended = 0;
    while ((ended = waitpid(pid, &waitStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      kill(pid, SIGKILL);
      // The program was killed; only its reaping is wanted.
      (void)waitpid(pid, &waitStatus, 0);
      return -1;
    }
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  }

  // Waits until the file holds the text; whether it does.
  bool WaitForText(const std::string& file, const std::string& text, int timeoutMs = 30000) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_folder.Read(file).find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // init.ob: the log in "logfile.txt", the served folder "html" on the port, and the lines given.
  void WriteInit(int port, const std::string& lines) const {
    m_folder.Write("init.ob",
                   "#mode(ecma)\nlogtracestate(true);\nlogtraceautoflush(true);\n"
                   "setstring(\"NAME\", \"CATALOG\", \"Drives\");\n"
                   "setint(\"THREADS\", \"CATALOG.SOCKETSERVER\", 2);\n"
                   "setstring(\"DOCUMENT_ROOT\", \"CATALOG.SOCKETSERVER\", \"$PROGDIR$/html\");\n"
                   "setint(\"PORT\", \"CATALOG\", " +
                       std::to_string(port) + ");\n" + lines);
  }

  CHostProgramFolder m_folder;
  int m_turn = -1;
};

// A batch run: the run script runs, the worker starts and is stopped at the end (its call log
// closes with the separator line), also when the server start is asked for as well.
TEST_F(CMekastoProgramTest, BatchModeRunsTheScriptsAndStopsTheWorker) {
  CopyProgram(true);
  for (const char* autostart : {"false", "true"}) {
    SCOPED_TRACE(autostart);
    std::filesystem::remove(m_folder.PathOf("marker"));
    std::filesystem::remove(m_folder.PathOf("Corvane_logfile.txt"));
    WriteInit(FreeLoopbackPort(),
              "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
              "setstring(\"AUTOSTARTINTERNETSERVER\", \"CATALOG\", \"" +
                  std::string(autostart) + "\");\n");
    m_folder.Write("RUN_CATALOG.b",
                   "#mode(ecma)\nwritefile(\"" + m_folder.PathOf("marker") + "\", \"ran\");\nreturn 0;\n");
    EXPECT_EQ(Wait(Start()), 0) << m_folder.Read("stderr.txt");
    EXPECT_EQ(m_folder.Read("marker"), "ran");
    const std::string callLog = m_folder.Read("Corvane_logfile.txt");
    const std::string separator = '\n' + std::string(153, '-') + "\n\n";
    ASSERT_GE(callLog.size(), separator.size());
    EXPECT_EQ(callLog.substr(callLog.size() - separator.size()), separator);
  }
}

// Without the selection library the worker does not start: status 1, and the headless message
// box says on stderr, in one plain line, which file is missing where and what to do about it.
TEST_F(CMekastoProgramTest, WithoutTheSelectionLibraryStartUpFails) {
  CopyProgram(false);
  WriteInit(FreeLoopbackPort(), "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
  EXPECT_EQ(Wait(Start()), 1);
  const std::string folder = std::filesystem::canonical(m_folder.Path()).string() + "/";
  EXPECT_EQ(m_folder.Read("stderr.txt"),
            "Mekasto: The selection library " + folder +
                "libcorvane.so is missing. Copy libcorvane.so and its database corvane_2003_test.db3 into " +
                folder + " (the program's folder) and start the program again.\n");
}

// "--help" prints the usage and an unknown option is refused, both before anything starts: no
// log, no server, no selection library (this folder has none, which would fail start-up).
TEST_F(CMekastoProgramTest, HelpAndUnknownOptionsEndTheProgramBeforeStartUp) {
  CopyProgram(false);
  WriteInit(FreeLoopbackPort(), "");
  EXPECT_EQ(Wait(Start({"--help"})), 0) << m_folder.Read("stderr.txt");
  EXPECT_EQ(m_folder.Read("stdout.txt").rfind("usage: mekasto [--port=N] [ARGUMENT...]\n", 0), 0u)
      << m_folder.Read("stdout.txt");
  EXPECT_EQ(m_folder.Read("stderr.txt"), "");
  EXPECT_EQ(Wait(Start({"--bogus"})), 2);
  EXPECT_EQ(m_folder.Read("stderr.txt"),
            "mekasto: unknown option '--bogus' (mekasto --help lists the options)\n");
  EXPECT_EQ(m_folder.Read("stdout.txt"), "");
  EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("logfile.txt"))) << "the catalogue started";
}

TEST_F(CMekastoProgramTest, ServerOnlyModeShowsTheTrayTextsAndEndsOnSigterm) {
  CopyProgram(true);
  const int port = FreeLoopbackPort();
  WriteInit(port,
            "setstring(\"AUTOSTARTINTERNETSERVER\", \"CATALOG\", \"true\");\n"
            "setstring(\"INTERNETSERVERINCDMODE\", \"CATALOG\", \"false\");\n");
  m_folder.Write("html/start.html", "<html>start</html>");
  const pid_t pid = Start();
  ASSERT_GT(pid, 0);
  const std::string serverLine = "Server is running on Port " + std::to_string(port) + "\n";
  EXPECT_TRUE(WaitForText("stdout.txt", serverLine)) << m_folder.Read("stderr.txt");
  const std::string output = m_folder.Read("stdout.txt");
  EXPECT_NE(output.find("Catalog: Drives\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\nQuindle\xC2\xAE RT: V2.4 (B1105), "), std::string::npos) << output;
  EXPECT_TRUE(WaitForText("logfile.txt", "[APP: tooltip: Drives (" + std::to_string(port) + ")]"));
  const std::string answer = ExchangeWithServer(port, "GET /start.html HTTP/1.1\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  kill(pid, SIGTERM);
  EXPECT_EQ(Wait(pid), 0) << m_folder.Read("stderr.txt");
}

// Main-window mode: the start address goes to stdout and once to the launcher; the page's exit
// button posts the close command, which ends the program unless "ONCLOSE_BROWSER" keeps the
// window; in CD mode a modified project makes the close ask about the unsaved drives.
TEST_F(CMekastoProgramTest, MainWindowOpensTheStartAddressAndClosesOnTheExitButton) {
  CopyProgram(true);
  const struct {
    const char* label;
    bool veto;
    bool cdMode;
  } cases[] = {{"plain close", false, false},
               {"ONCLOSE_BROWSER keeps it", true, false},
               {"CD mode asks", false, true}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    for (const char* file : {"opened", "logfile.txt", "ONCLOSE_BROWSER.b"})
      std::filesystem::remove(m_folder.PathOf(file));
    const int port = FreeLoopbackPort();
    WriteInit(port, std::string("setstring(\"INTERNETSERVERINCDMODE\", \"CATALOG\", \"") +
                        (row.cdMode ? "true" : "false") + "\");\n");
    m_folder.Write("PROCESS.b",
                   "#mode(ecma)\nnew_dlg = \"IDD_MAIN\";\n"
                   "setstring(\"PROJECT_MODIFIED_FLAG\", \"DLGDATA.DLGVARS\", \"MODIFIED\");\n");
    if (row.veto) m_folder.Write("ONCLOSE_BROWSER.b", "#mode(ecma)\nreturn true;\n");
    const pid_t pid = Start();
    ASSERT_GT(pid, 0);
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/pantra.php";
    EXPECT_TRUE(WaitForText("opened", address + "\n")) << m_folder.Read("stderr.txt");
    EXPECT_EQ(m_folder.Read("opened"), address + "\n");
    EXPECT_NE(m_folder.Read("stdout.txt").find(address + "\n"), std::string::npos);
    ASSERT_TRUE(WaitForText("logfile.txt", "[SOCKETSERVER: server ready]"));
    // The first request opens the session and its main page; the log names the session.
    (void)ExchangeWithServer(port, "GET /pantra.php HTTP/1.1\r\n\r\n");
    const std::string sessionMark = "// HandleWebRequest()\t sessionid=";
    ASSERT_TRUE(WaitForText("logfile.txt", sessionMark));
    const std::string opened = m_folder.Read("logfile.txt");
    const size_t idStart = opened.find(sessionMark) + sessionMark.size();
    const std::string sessionId = opened.substr(idStart, opened.find(',', idStart) - idStart);
    // The program may close before it answers; its exit is checked below.
    (void)ExchangeWithServer(port, "GET /pantra.php?sessionid=" + sessionId +
                                       "&stateid=1&QNSUBMITEVENT=IDC_EXIT_BUTTON HTTP/1.1\r\n\r\n");
    if (row.veto) {
      EXPECT_TRUE(WaitForText("logfile.txt", "[APP: ONCLOSE_BROWSER keeps the main window]"));
      EXPECT_EQ(kill(pid, 0), 0) << "the program ended despite the veto";
      kill(pid, SIGTERM);
    }
    EXPECT_EQ(Wait(pid), 0) << m_folder.Read("stderr.txt");
    const std::string log = m_folder.Read("logfile.txt");
    EXPECT_EQ(log.find(": MSG_UnsavedDrivesOnExit]") != std::string::npos, row.cdMode) << log;
  }
}
