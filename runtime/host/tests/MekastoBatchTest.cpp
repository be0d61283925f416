// MekastoBatchTest.cpp - the program `mekasto` started on small catalogues in a temporary
// program folder: start scripts, the command line, exit status and the headless message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/tests/HostTestSupport.h"

extern char** environ;

namespace {

struct CMekastoRun {
  int status = -1;
  std::string errors;
};

// A program folder holding a copy of the program (its folder is where it finds the catalogue).
class MekastoBatchTest : public ::testing::Test {
protected:
  MekastoBatchTest() {
    std::error_code error;
    std::filesystem::create_hard_link(MEKASTO_PROGRAM, m_folder.PathOf("mekasto"), error);
    if (error) std::filesystem::copy_file(MEKASTO_PROGRAM, m_folder.PathOf("mekasto"));
  }

  // Starts the program with the arguments and waits for it; its stderr is kept.
  CMekastoRun Run(const std::vector<std::string>& arguments) const {
    const std::string program = m_folder.PathOf("mekasto");
    const std::string errorsFile = m_folder.PathOf("stderr.txt");
    std::vector<std::string> texts = {program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // The program's mutexes and user files stay in the test's folder.
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + m_folder.Path(),
                                            "XDG_CONFIG_HOME=" + m_folder.Path(), "PATH=/usr/bin:/bin",
                                            "ASAN_OPTIONS=detect_leaks=1"};
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    CMekastoRun run;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int waitStatus = 0;
    if (waitpid(pid, &waitStatus, 0) == pid && WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
    run.errors = m_folder.Read("stderr.txt");
    return run;
  }

  CHostProgramFolder m_folder;
};

// The run script runs with the path of session 1, so it reads the catalogue's keys from "ROOT.".
// Its answer decides whether start-up ends there (status 0, as meant) or goes on
// to the main window, which this build cannot open (status 1); so the status shows what the
// scripts saw.
TEST_F(MekastoBatchTest, StartScriptsRunAndTheirAnswerDecides) {
  struct CScriptCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;
    int status;
  };
  const std::string versionCheck =
      "return getstring(\"VERSION\", \"ROOT.STOCK\") == \"2.4\" && getstring(\"BUILD\", \"ROOT.STOCK\") == "
      "\"1105\";\n";
  const CScriptCase cases[] = {
      {"batch mode ends after start-up",
       {{"init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"}},
       {},
       0},
      {"without batch mode the main window is missing",
       {{"init.ob", "setstring(\"X\", \"HT\", \"1\");\n"}},
       {},
       1},
      {"run script true ends start-up", {{"RUN_CATALOG.b", "return 1;\n"}}, {}, 0},
      {"run script 0 goes on", {{"RUN_CATALOG.b", "return 0;\n"}}, {}, 1},
      {"run script \"\" goes on", {{"RUN_CATALOG.b", "return \"\";\n"}}, {}, 1},
      {"run script without value goes on", {{"RUN_CATALOG.b", "setstring(\"X\", \"HT\", \"1\");\n"}}, {}, 1},
      {"the runtime's version is in the store", {{"RUN_CATALOG.b", versionCheck}}, {}, 0},
      {"the arguments are in the store",
       {{"RUN_CATALOG.b",
         "return getstring(\"PARAM\", \"ROOT.CATALOG.CMDLINE[1]\") == \"b c\" && "
         "getstring(\"PARAM\", \"ROOT.CATALOG.CMDLINE[0]\") == \"a\";\n"}},
       {"a", "b c"},
       0},
      {"init.ob names the run script",
       {{"init.ob", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"}, {"MYRUN.b", "return 1;\n"}},
       {},
       0},
      {"init.js when there is no init.ob",
       {{"init.js", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"}, {"MYRUN.b", "return 1;\n"}},
       {},
       0},
      {"INIT_CATALOG comes before init.ob",
       {{"INIT_CATALOG.b", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"},
        {"init.ob", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"OTHER\");\n"},
        {"MYRUN.b", "return 1;\n"}},
       {},
       0},
      // A script that is there but does not parse ends the search: init.ob stays unread.
      {"an INIT_CATALOG that does not parse",
       {{"INIT_CATALOG.b", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", ;\n"},
        {"init.ob", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"},
        {"MYRUN.b", "return 1;\n"}},
       {},
       1},
      // A code the run script sets is the program's status, in batch mode and when start-up fails.
      {"setexitcode in batch mode",
       {{"init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"},
        {"RUN_CATALOG.b", "setexitcode(7);\n"}},
       {},
       7},
      {"setexitcode over a failed start-up",
       {{"init.ob", "setstring(\"X\", \"HT\", \"1\");\n"}, {"RUN_CATALOG.b", "setexitcode(7);\n"}},
       {},
       7},
      {"a port without an HTTP server fails",
       {{"init.ob", "setint(\"PORT\", \"CATALOG\", 8080);\n"}, {"RUN_CATALOG.b", "return 1;\n"}},
       {},
       1},
  };
  for (const CScriptCase& row : cases) {
    SCOPED_TRACE(row.name);
    for (const char* name : {"init.ob", "init.js", "INIT_CATALOG.b", "RUN_CATALOG.b", "MYRUN.b"}) {
      std::filesystem::remove(m_folder.PathOf(name));
    }
    for (const auto& [name, text] : row.files) m_folder.Write(name, "#mode(ecma)\n" + text);
    const CMekastoRun run = Run(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.errors;
  }
}

TEST_F(MekastoBatchTest, ADatabaseThatDoesNotOpenShowsItsMessageAndFails) {
  // A run script that ran would end start-up with status 0.
  m_folder.Write("RUN_CATALOG.b", "#mode(ecma)\nreturn 1;\n");
  m_folder.Write(
      "init.ob",
      "#mode(ecma)\n"
      "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"DB1\");\n"
      "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/none/$PROGDIR$.db\");\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 1);
  const std::string shown = "SQLITE;" + m_folder.Path() + "/none/" + m_folder.Path() + ".db";
  EXPECT_NE(run.errors.find("Error: no database connection: (" + shown + ")\n"), std::string::npos)
      << run.errors;
}

}  // namespace
