// MekastoBatchTest.cpp - the program `mekasto` started on small catalogues in a temporary
// program folder: start scripts, the command line, exit status and the headless message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/data/CDBServer.h"
#include "host/tests/HostTestClient.h"
#include "host/tests/HostTestSupport.h"

extern char** environ;

namespace {

struct CMekastoRun {
  int status = -1;  // the exit status; -1 when the program did not end by itself in time
  std::string errors;
  std::string output;
};

// A program folder holding a copy of the program (its folder is where it finds the catalogue),
// and a stand-in "xdg-open" in the program's PATH that records the address the main window opens
// and then asks the program to stop, as closing the browser window would.
class MekastoBatchTest : public ::testing::Test {
protected:
  MekastoBatchTest() {
    std::error_code error;
    std::filesystem::create_hard_link(MEKASTO_PROGRAM, m_folder.PathOf("mekasto"), error);
    if (error) std::filesystem::copy_file(MEKASTO_PROGRAM, m_folder.PathOf("mekasto"));
    WriteExecutable("bin/xdg-open",
                    "#!/bin/sh\necho \"$1\" > \"" + m_folder.PathOf("opened") + "\"\nkill -TERM $PPID\n");
  }

  // A script of the catalogue in ECMA mode: in the default (native) mode a call at the top of a
  // script reads as the definition of a function of that name, so none of its lines would run.
  void WriteScript(const std::string& name, const std::string& statements) const {
    m_folder.Write(name, "#mode(ecma)\n" + statements);
  }

  void WriteExecutable(const std::string& name, const std::string& text) const {
    m_folder.Write(name, text);
    std::filesystem::permissions(m_folder.PathOf(name), std::filesystem::perms::owner_all);
  }

  // Starts the program with the arguments; its stdout and stderr go to files. -1 when it did not
  // start.
  pid_t Start(const std::vector<std::string>& arguments) const {
    const std::string program = m_folder.PathOf("mekasto");
    const std::string outputFile = m_folder.PathOf("stdout.txt");
    const std::string errorsFile = m_folder.PathOf("stderr.txt");
    std::vector<std::string> texts = {program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // The program's mutexes and user files stay in the test's folder.
    std::vector<std::string> environment = {
        "XDG_RUNTIME_DIR=" + m_folder.Path(), "XDG_CONFIG_HOME=" + m_folder.Path(),
        "PATH=" + m_folder.PathOf("bin") + ":/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=1"};
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
  }

  // Waits up to the time for the program to end; one that runs on is killed (status -1).
  CMekastoRun Wait(pid_t pid, int timeoutMs = 60000) const {
    CMekastoRun run;
    if (pid < 0) return run;
    int waitStatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pid_t ended = 0;
    while ((ended = waitpid(pid, &waitStatus, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
      kill(pid, SIGKILL);
      // Reaps the killed child; its status does not matter.
      (void)waitpid(pid, &waitStatus, 0);
    } else if (ended == pid && WIFEXITED(waitStatus)) {
      run.status = WEXITSTATUS(waitStatus);
    }
    run.errors = m_folder.Read("stderr.txt");
    run.output = m_folder.Read("stdout.txt");
    return run;
  }

  CMekastoRun Run(const std::vector<std::string>& arguments) const { return Wait(Start(arguments)); }

  // init.ob of server-only mode on the port, serving the folder "html" (server-only mode serves
  // only permitted folders, which the program folder is not), with the further lines given.
  void WriteServerOnlyInit(int port, const std::string& lines) const {
    WriteScript("init.ob",
                "setstring(\"AUTOSTARTINTERNETSERVER\", \"CATALOG\", \"true\");\n"
                "setint(\"THREADS\", \"CATALOG.SOCKETSERVER\", 2);\n"
                "setstring(\"DOCUMENT_ROOT\", \"CATALOG.SOCKETSERVER\", \"$PROGDIR$/html\");\n"
                "setint(\"PORT\", \"CATALOG\", " +
                    std::to_string(port) + ");\n" + lines);
  }

  // Whether the server at the port answers GET /hello.txt with its file, asked until it does or
  // the time runs out.
  static bool ServesHello(int port, int timeoutMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string answer = ExchangeWithServer(port, "GET /hello.txt HTTP/1.1\r\n\r\n", 2000);
      if (answer.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && answer.size() >= 2 &&
          answer.compare(answer.size() - 2, 2, "hi") == 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  CHostProgramFolder m_folder;
};

// The run script runs with the path of session 1, so it reads the catalogue's keys from "ROOT.".
// Its answer decides whether start-up ends there or goes on to the main window, whose browser
// the stand-in xdg-open records (and closes); so the opened address shows what the scripts saw.
TEST_F(MekastoBatchTest, StartScriptsRunAndTheirAnswerDecides) {
  struct CScriptCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> arguments;
    int status;
    bool mainWindow;
  };
  const std::string versionCheck =
      "return getstring(\"VERSION\", \"ROOT.STOCK\") == \"2.4\" && getstring(\"BUILD\", \"ROOT.STOCK\") == "
      "\"1105\";\n";
  const std::string port = std::to_string(FreeLoopbackPort());
  const CScriptCase cases[] = {
      {"batch mode ends after start-up",
       {{"init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"}},
       {},
       0,
       false},
      {"without batch mode the main window opens",
       {{"init.ob", "setstring(\"X\", \"HT\", \"1\");\n"}},
       {},
       0,
       true},
      {"run script true ends start-up", {{"RUN_CATALOG.b", "return 1;\n"}}, {}, 0, false},
      {"run script 0 goes on", {{"RUN_CATALOG.b", "return 0;\n"}}, {}, 0, true},
      {"run script \"\" goes on", {{"RUN_CATALOG.b", "return \"\";\n"}}, {}, 0, true},
      {"run script without value goes on",
       {{"RUN_CATALOG.b", "setstring(\"X\", \"HT\", \"1\");\n"}},
       {},
       0,
       true},
      {"the runtime's version is in the store", {{"RUN_CATALOG.b", versionCheck}}, {}, 0, false},
      {"the arguments are in the store",
       {{"RUN_CATALOG.b",
         "return getstring(\"PARAM\", \"ROOT.CATALOG.CMDLINE[1]\") == \"b c\" && "
         "getstring(\"PARAM\", \"ROOT.CATALOG.CMDLINE[0]\") == \"a\";\n"}},
       {"a", "b c"},
       0,
       false},
      {"init.ob names the run script",
       {{"init.ob", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"}, {"MYRUN.b", "return 1;\n"}},
       {},
       0,
       false},
      {"init.js when there is no init.ob",
       {{"init.js", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"}, {"MYRUN.b", "return 1;\n"}},
       {},
       0,
       false},
      {"INIT_CATALOG comes before init.ob",
       {{"INIT_CATALOG.b", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"},
        {"init.ob", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"OTHER\");\n"},
        {"MYRUN.b", "return 1;\n"}},
       {},
       0,
       false},
      // A script that is there but does not parse ends the search: init.ob stays unread, so
      // MYRUN is not the run script and start-up goes on.
      {"an INIT_CATALOG that does not parse",
       {{"INIT_CATALOG.b", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", ;\n"},
        {"init.ob", "setstring(\"RUN_SCRIPT\", \"CATALOG.INIT\", \"MYRUN\");\n"},
        {"MYRUN.b", "return 1;\n"}},
       {},
       0,
       true},
      // A code the run script sets is the program's status, in batch mode and after the main window.
      {"setexitcode in batch mode",
       {{"init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"},
        {"RUN_CATALOG.b", "setexitcode(7);\n"}},
       {},
       7,
       false},
      {"setexitcode before the main window",
       {{"init.ob", "setstring(\"X\", \"HT\", \"1\");\n"}, {"RUN_CATALOG.b", "setexitcode(7);\n"}},
       {},
       7,
       true},
      // The server starts before the run script, which then ends start-up (and the server with it).
      {"a port starts the server and the run script still decides",
       {{"init.ob", "setint(\"PORT\", \"CATALOG\", " + port + ");\n"},
        {"RUN_CATALOG.b", "return getint(\"PORT\", \"ROOT.CATALOG\") == " + port + ";\n"}},
       {},
       0,
       false},
  };
  for (const CScriptCase& row : cases) {
    SCOPED_TRACE(row.name);
    for (const char* name : {"init.ob", "init.js", "INIT_CATALOG.b", "RUN_CATALOG.b", "MYRUN.b"}) {
      std::filesystem::remove(m_folder.PathOf(name));
    }
    std::filesystem::remove(m_folder.PathOf("opened"));
    for (const auto& [name, text] : row.files) WriteScript(name, text);
    const CMekastoRun run = Run(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.errors;
    EXPECT_EQ(m_folder.Read("opened"), row.mainWindow ? "http://127.0.0.1:80/pantra.php\n" : "");
  }
}

// The catalogue's run script makes objects of the script classes the bindings register; its exit
// code says whether they came out as made.
TEST_F(MekastoBatchTest, TheRunScriptMakesObjectsOfTheBoundClasses) {
  WriteScript("init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
  WriteScript("RUN_CATALOG.b",
              "e = new TypeError(\"x\");\na = new Array(3);\n"
              "if (e.message == \"x\" && e.name == \"TypeError\" && a.length() == 3) setexitcode(7);\n"
              "else setexitcode(1);\nreturn 1;\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 7) << run.errors;
}

// Without a catalogue function "_split", a regular expression splits through the RegExp object
// itself; a Crypt gives its text back.
TEST_F(MekastoBatchTest, TheRunScriptSplitsByARegExpAndEncryptsWithACrypt) {
  WriteScript("init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
  WriteScript("RUN_CATALOG.b",
              "p = \"a1b2\".split(/\\d/);\nc = new Crypt();\nh = c.encrypt(\"round trip\");\n"
              "if (p.length() == 3 && p[0] == \"a\" && p[1] == \"b\" && p[2] == \"\" && h.length() == 32 &&\n"
              "    c.decrypt(h) == \"round trip\") setexitcode(7);\n"
              "else setexitcode(1);\nreturn 1;\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 7) << run.errors;
}

// The run script writes a file in the temporary folder, reads it back, finds it and deletes it
// with the file classes; the exit code says whether all of it agreed.
TEST_F(MekastoBatchTest, TheRunScriptWorksWithFilesThroughTheFileClasses) {
  WriteScript("init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
  WriteScript("RUN_CATALOG.b",
              "f = new FileName();\np = f.getTempFile(\"txt\", FileName.getSysTempDir());\n"
              "written = FileStream.writeFile(p, \"abc\") && FileStream.readFile(p) == \"abc\";\n"
              "s = new FindFiles();\nfound = s.findFile(p) && s.getFileName() == f.getFullName();\n"
              "s.close();\ngone = FileName.deleteFile(p) && !FileName.fileExists(p);\n"
              "FileStream.writeFile(\"" +
                  m_folder.PathOf("used.txt") +
                  "\", p);\n"
                  "if (written && found && gone) setexitcode(7);\nelse setexitcode(1);\nreturn 1;\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 7) << run.errors;
  const std::string used = m_folder.Read("used.txt");
  ASSERT_FALSE(used.empty());
  EXPECT_EQ(used.substr(used.size() - 4), ".txt") << used;
  EXPECT_FALSE(std::filesystem::exists(used)) << used;
}

// The run script counts the rows of a table of the catalogue's own database through a DBRecSet
// (its exit status) and the elements of a catalogue file through a SaxXMLParser (the line it
// writes to the log).
TEST_F(MekastoBatchTest, TheRunScriptCountsDatabaseRowsAndTheElementsOfACatalogueFile) {
  {
    CDBServer server;
    ASSERT_NE(server.InitDB("SQLITE;" + m_folder.PathOf("catalog.db"), "CATDB"), nullptr);
    ASSERT_TRUE(server.Exec("CATDB", "CREATE TABLE motors(id TEXT)"));
    ASSERT_TRUE(server.Exec("CATDB", "INSERT INTO motors VALUES('M1'), ('M2'), ('M3'), ('M4'), ('M5')"));
  }
  m_folder.Write("catalog.xml", "<catalog><motor id='M1'/><motor id='M2'><note>x</note></motor></catalog>");
  WriteScript("init.ob",
              "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
              "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"CATDB\");\n"
              "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/catalog.db\");\n");
  WriteScript("RUN_CATALOG.b",
              "r = new DBRecSet();\nrows = r.select(\"CATDB\", \"SELECT id FROM motors\");\n"
              "p = new SaxXMLParser();\nelements = 0;\n"
              "p.startElement = function() { elements++ };\n"
              "parsed = p.parseFile(\"" +
                  m_folder.PathOf("catalog.xml") +
                  "\");\n"
                  "logtracefile(\"" +
                  m_folder.PathOf("log.txt") +
                  "\");\nlogtracestate(1);\n"
                  "logtraceln(\"catalogue elements: \" + elements + (parsed ? \" parsed\" : \" failed\"));\n"
                  "setexitcode(rows);\nreturn 1;\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 5) << run.errors;
  const std::string log = m_folder.Read("log.txt");
  EXPECT_NE(log.find("catalogue elements: 4 parsed\n"), std::string::npos) << log << run.errors;
}

// Over the configurator's fixture catalogue (with the object ID1) the run script opens a
// configuration by its id and replaces a placeholder with a dialog variable; its exit status
// says whether both answered as made.
TEST_F(MekastoBatchTest, TheRunScriptOpensAConfigurationAndReplacesAPlaceholder) {
  ASSERT_EQ(
      WriteConfiguratorCatalogue(
          m_folder.PathOf("configurator.db"),
          "INSERT INTO QNTR_CFG_OBJECT VALUES ('ID1', 'TXT_ID1', '', '', '', '', '', '', '');\n"
          "INSERT INTO QNTR_CFG_OBJECT_STRUCTURE (QNCR_IDENT_CFG_OBJECT, QNCR_OBJ_IDENT, QNCR_ID_OBJ_TYPE,"
          " QNCR_SORT, QNCR_VIEW_LEVEL) VALUES ('ID1', 'NAME', '2', 1, 1);\n"),
      "");
  WriteScript("init.ob",
              "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
              "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"CFG\");\n"
              "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/configurator.db\");\n"
              "setstring(\"ID\", \"CATALOG.DEFAULTDATABASE\", \"CFG\");\n");
  // The run script first caches the configurator's object descriptions, as a catalogue that
  // describes its classes loads them (the fixture catalogue describes none: they stay empty).
  WriteScript("RUN_CATALOG.b",
              "dscopy(\"CFGOBJ\", \"LOADED.A\");\ndscopy(\"CFGOBJITEM_OBJ\", \"LOADED.B\");\n"
              "dscopy(\"CFGOBJITEM_ATTR\", \"LOADED.C\");\n"
              "c = new Configuration(\"ID1\");\nsetdlgvar(\"N\", \"v\");\nr = new TextReplacer();\n"
              "r.init(\"\", \"\", false);\nseen = c.getID() + \"|\" + r.exec(\"x $N$ y\");\n"
              "writefile(\"" +
                  m_folder.PathOf("seen.txt") +
                  "\", seen);\n"
                  "if (seen == \"ID1|x v y\") setexitcode(7);\nelse setexitcode(1);\nreturn 1;\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 7) << run.errors;
  EXPECT_EQ(m_folder.Read("seen.txt"), "ID1|x v y");
}

// "--help" and a refused option end the program before the catalogue starts (whose run script
// would end it with status 5); every other form of argument reaches the scripts as given.
TEST_F(MekastoBatchTest, TheCommandLineIsAnsweredBeforeTheCatalogueStarts) {
  WriteScript("init.ob", "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n");
  // The run script records the first four arguments, each in brackets.
  std::string record = "writefile(\"" + m_folder.PathOf("arguments") + "\", \"\"";
  for (const char* index : {"0", "1", "2", "3"})
    record += std::string(" + \"[\" + getstring(\"PARAM\", \"ROOT.CATALOG.CMDLINE[") + index + "]\") + \"]\"";
  WriteScript("RUN_CATALOG.b", record + ");\nsetexitcode(5);\nreturn 1;\n");
  const std::string refusal = " (mekasto --help lists the options)\n";
  struct CCommandLineCase {
    std::vector<std::string> arguments;
    int status;
    std::string errors;  // exactly
    std::string seen;    // the arguments the run script saw; empty when it did not run
  };
  const CCommandLineCase cases[] = {
      {{"--bogus"}, 2, "mekasto: unknown option '--bogus'" + refusal, ""},
      {{"a", "--verbose", "b"}, 2, "mekasto: unknown option '--verbose'" + refusal, ""},
      {{"--port"}, 2, "mekasto: unknown option '--port'" + refusal, ""},
      {{"--port=http"}, 2, "mekasto: '--port=http' needs a port number from 1 to 65535" + refusal, ""},
      {{"--port=70000"}, 2, "mekasto: '--port=70000' needs a port number from 1 to 65535" + refusal, ""},
      {{"--port=0"}, 2, "mekasto: '--port=0' needs a port number from 1 to 65535" + refusal, ""},
      {{"--port=8123", "a", "-x", "b c"}, 5, "", "[--port=8123][a][-x][b c]"},
      {{"--", "--verbose", "--help"}, 5, "", "[--][--verbose][--help][]"},
  };
  for (const CCommandLineCase& row : cases) {
    SCOPED_TRACE(row.arguments.front());
    std::filesystem::remove(m_folder.PathOf("arguments"));
    const CMekastoRun run = Run(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.errors;
    EXPECT_EQ(run.errors, row.errors);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(m_folder.Read("arguments"), row.seen);
  }
  const std::vector<std::string> helpCases[] = {{"--help"}, {"a", "--help", "--bogus"}};
  for (const std::vector<std::string>& arguments : helpCases) {
    SCOPED_TRACE(arguments.size());
    std::filesystem::remove(m_folder.PathOf("arguments"));
    const CMekastoRun run = Run(arguments);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("usage: mekasto [--port=N] [ARGUMENT...]\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\n  --port=N  "), std::string::npos) << run.output;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(m_folder.Read("arguments"), "") << "the catalogue did not start";
  }
}

TEST_F(MekastoBatchTest, ADatabaseThatDoesNotOpenShowsItsMessageAndFails) {
  // A run script that ran would end start-up with status 0.
  WriteScript("RUN_CATALOG.b", "return 1;\n");
  WriteScript("init.ob",
              "setstring(\"NAME\", \"CATALOG.DATABASE[0]\", \"DB1\");\n"
              "setstring(\"CONNECT\", \"CATALOG.DATABASE[0]\", \"SQLITE;$PROGDIR$/none/$PROGDIR$.db\");\n");
  const CMekastoRun run = Run({});
  EXPECT_EQ(run.status, 1);
  const std::string shown = "SQLITE;" + m_folder.Path() + "/none/" + m_folder.Path() + ".db";
  EXPECT_NE(run.errors.find("Error: no database connection: (" + shown + ")\n"), std::string::npos)
      << run.errors;
}

// Server-only mode serves until it is told to stop: by SIGTERM, by SIGINT, or by a script that
// calls exitapp (here a script page); each ends the program in order, with status 0.
TEST_F(MekastoBatchTest, ServerOnlyModeServesUntilItIsStopped) {
  struct CStopCase {
    const char* name;
    int signalNumber;  // 0: the script page /stop.orb calls exitapp
  };
  const CStopCase cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"exitapp", 0}};
  m_folder.Write("html/hello.txt", "hi");
  WriteScript("html/stop.orb", "exitapp();\nRESULT = \"bye\";\n");
  for (const CStopCase& row : cases) {
    SCOPED_TRACE(row.name);
    const int port = FreeLoopbackPort();
    WriteServerOnlyInit(port,
                        "setstring(\"INTERNETSERVERINCDMODE\", \"CATALOG\", \"false\");\n"
                        "setstring(\"TYPE\", \"MIMETYPE.ORB\", \"application/x-httpd-orbisk\");\n");
    const pid_t pid = Start({});
    ASSERT_GT(pid, 0);
    const bool served = ServesHello(port);
    EXPECT_TRUE(served) << m_folder.Read("stderr.txt");
    // A server that never came up is stopped all the same, so the program ends.
    // Otherwise the stop request ends the program; its answer is not needed, the exit status below is.
    if (row.signalNumber != 0 || !served)
      kill(pid, row.signalNumber != 0 ? row.signalNumber : SIGTERM);
    else
      (void)ExchangeWithServer(port, "GET /stop.orb HTTP/1.1\r\n\r\n");
    const CMekastoRun run = Wait(pid);
    EXPECT_EQ(run.status, 0) << run.errors;
  }
}

// In CD mode server-only mode starts the external browser program and serves as long as it runs.
TEST_F(MekastoBatchTest, ServerOnlyCDModeServesWhileTheExternalBrowserRuns) {
  m_folder.Write("html/hello.txt", "hi");
  // The browser records its arguments and runs until the test leaves the file "quit".
  WriteExecutable("VOVedurad.exe",
                  "#!/bin/sh\necho \"$@\" > browser-arguments\n"
                  "while [ ! -e quit ]; do sleep 0.05; done\n");
  const int port = FreeLoopbackPort();
  WriteServerOnlyInit(port, "setstring(\"TITLE\", \"CATALOG\", \"Drives\");\n");
  const pid_t pid = Start({});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(ServesHello(port)) << m_folder.Read("stderr.txt");
  std::string arguments;
  for (int i = 0; i < 250 && arguments.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    arguments = m_folder.Read("browser-arguments");
  }
  EXPECT_EQ(arguments.rfind("/url=http://127.0.0.1:" + std::to_string(port) + "/Varmik.php", 0), 0u)
      << arguments;
  EXPECT_NE(arguments.find(" /FRAME_TITLE=Drives /SHOW_CONTEXT_MENU /ALLOW_F5 /ALLOW_BACKSPACE"),
            std::string::npos)
      << arguments;
  // Still serving after a while: start-up did not end with the browser's start.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(ServesHello(port, 2000));
  m_folder.Write("quit", "");
  const CMekastoRun run = Wait(pid);
  EXPECT_EQ(run.status, 0) << run.errors;
}

// The catalogue's "plugins" folder holds the test plug-ins; its run script calls methods of an
// e-mail, a dynamic, an FTP and a compress plug-in made from the settings: the FTP file time
// 2^53 + 1 arrives as the nearest number, setType answers the plug-in's boolean. A plug-in folder outside the
// program folder is refused with the loader's line in the process log, and the call of a method the failed
// object lacks ends the run script with the status it set first.
TEST_F(MekastoBatchTest, TheRunScriptCallsPluginsFromTheProgramFolder) {
  for (const char* plugin : {TEST_MAIL_PLUGIN, TEST_DYN_PLUGIN, TEST_FTP_PLUGIN, TEST_COMPRESS_PLUGIN}) {
    std::filesystem::create_directories(m_folder.PathOf("plugins"));
    std::filesystem::copy_file(
        plugin, m_folder.PathOf("plugins/" + std::filesystem::path(plugin).filename().string()));
  }
  const std::string outside = std::filesystem::path(TEST_MAIL_PLUGIN).parent_path().string();
  WriteScript(
      "RUN_CATALOG.b",
      "setexitcode(1);\nm = new email_plugin();\nd = new dyn_plugin();\nf = new ftp_plugin();\n"
      "z = new compress_plugin();\n"
      "if (m.setValue(\"k\", \"v\") == \"set\" && d.m(4) == 40 &&\n"
      "    f.getFileMTime(\"a\") - 9007199254740000 == 992 && z.setType(\"zip\") && !z.setType(\"tar\"))\n"
      "  setexitcode(7);\nreturn 1;\n");
  for (const std::string& path : {std::string("$PROGDIR$/plugins"), outside}) {
    SCOPED_TRACE(path);
    std::filesystem::remove(m_folder.PathOf("log.txt"));
    WriteScript("init.ob",
                "logtracefile(\"" + m_folder.PathOf("log.txt") +
                    "\");\nlogtracestate(true);\n"
                    "setstring(\"BATCHMODE\", \"CATALOG\", \"true\");\n"
                    "setstring(\"PATH\", \"PLUGINS\", \"" +
                    path +
                    "\");\n"
                    "setstring(\"LIBFILE\", \"PLUGINS.EMAIL_PLUGIN\", \"libtestmail.so\");\n"
                    "setstring(\"LIBCLASS\", \"PLUGINS.EMAIL_PLUGIN\", \"Mail\");\n"
                    "setstring(\"LIBFILE\", \"PLUGINS.DYN_PLUGIN\", \"libtestdyn.so\");\n"
                    "setstring(\"LIBCLASS\", \"PLUGINS.DYN_PLUGIN\", \"Dyn\");\n"
                    "setstring(\"LIBFILE\", \"PLUGINS.FTP_PLUGIN\", \"libtestftp.so\");\n"
                    "setstring(\"LIBCLASS\", \"PLUGINS.FTP_PLUGIN\", \"Ftp\");\n"
                    "setstring(\"LIBFILE\", \"PLUGINS.COMPRESS_PLUGIN\", \"libtestcompress.so\");\n"
                    "setstring(\"LIBCLASS\", \"PLUGINS.COMPRESS_PLUGIN\", \"Zip\");\n");
    const CMekastoRun run = Run({});
    const std::string log = m_folder.Read("log.txt");
    const std::string refusal =
        "[Plugin Loader exception: Plug-in folder '" + outside + "' is not inside the program folder)]";
    if (path == outside) {
      EXPECT_EQ(run.status, 1) << run.errors;
      EXPECT_NE(log.find(refusal), std::string::npos) << log;
    } else {
      EXPECT_EQ(run.status, 7) << run.errors << log;
      EXPECT_EQ(log.find("[Plugin Loader"), std::string::npos) << log;
    }
  }
}

}  // namespace
