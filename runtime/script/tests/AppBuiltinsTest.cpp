// AppBuiltinsTest.cpp - the application, dialog, shell and process built-ins run from scripts.
#include "script/builtins/ApplicationBuiltins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "platform/process/Process.h"
#include "script/engine/eval/Callables.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/BuiltinsTestHost.h"

namespace {

class AppBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  void TearDown() override {
    (void)CQNSStore::Remove("CATALOG.INTERNETSERVERINCDMODE");
    CBuiltinsRunFixture::TearDown();
  }
  // An executable shell script in the test folder.
  std::string WriteProgram(const std::string& name, const std::string& body) {
    const std::string path = m_folder.Write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  std::string ReadText(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  CBuiltinsTestHost m_host{m_folder.Str()};
};

// The ids of the running children of this process (from /proc).
std::vector<pid_t> AppChildProcesses() {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (comm) state ppid ...": the command may hold blanks, so read after the last ")".
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == getpid() && state != "Z") children.push_back(std::stoi(name));
  }
  return children;
}

struct SAppRegistration {
  const char* name;
  int argCount;
};

// Both groups as the catalogue of built-ins lists them: names as scripts call them, in
// registration order, with their argument counts (-1: any).
constexpr SAppRegistration kAppApplicationGroup[] = {
    {"exitapp", 0},
    {"singleinstance", 0},
    {"formatprice", 1},
    {"dirsep", 0},
    {"messagebox", 2},
    {"filedialog", 5},
    {"shellexecute", 3},
    {"shellexecuteex", 4},
    {"shellexecuteexblocking", -1},
    {"getlastprocessexitcode", 0},
    {"getcurrentprocessid", 0},
    {"terminateprocess", 1},
    {"getcurrentthreadid", 0},
    {"getlastsyserror", 0},
    {"setexitcode", 1},
};
constexpr SAppRegistration kAppFileGroup[] = {
    {"getinipath", 0},
    {"readinistring", 3},
    {"writeinistring", 4},
    {"readstdinistring", 2},
    {"writestdinistring", 3},
    {"preparefilename", 1},
    {"readfile", 1},
    {"read", 1},
    {"writefile", -1},
    {"write", 2},
    {"getstddirectory", -1},
    {"filecommand", 2},
    {"deletefiles", 2},
    {"copyfile", 3},
    {"movefile", 2},
    {"fileexists", 1},
    {"getdirectory", 2},
    {"getenv", 1},
    {"gettempfile", 2},
    {"getregvalue", 3},
    {"setregvalue", 4},
    {"deleteregvalue", 3},
    {"getusername", 0},
    {"getcomputername", 0},
    {"globalmemorystatus", 0},
    {"createguid", 0},
    {"getcurrentsystemlanguage", -1},
    {"GetFileSize", 1},
    {"GetAbsPath", -1},
};

TEST(AppBuiltinsRegistrationTest, GroupsRegisterInTheirOrderWithTheirCounts) {
  const std::vector<OrbiskUserFn*>& list = GetUserFunctionList();
  for (std::span<const SAppRegistration> group : {std::span<const SAppRegistration>(kAppApplicationGroup),
                                                  std::span<const SAppRegistration>(kAppFileGroup)}) {
    size_t previous = 0;
    for (const SAppRegistration& entry : group) {
      SCOPED_TRACE(entry.name);
      size_t position = list.size();
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->GetName() == entry.name && position == list.size()) position = i;
      }
      ASSERT_LT(position, list.size());
      EXPECT_EQ(list[position]->GetArgCount(), entry.argCount);
      if (&entry != group.data()) {
        EXPECT_EQ(position, previous + 1);
      }
      previous = position;
    }
  }
}

TEST_F(AppBuiltinsTest, FormatPriceGroupsAndUsesTheTranslatedSeparators) {
  m_host.m_translations = {{"DEZIMALTRENNER", ","}, {"TAUSENDERTRENNER", "."}};
  const struct {
    const char* number;
    const char* text;
  } rows[] = {
      {"1234567.891", "1.234.567,89"},
      {"-5", "-5,00"},
      {"0", "0,00"},
      {"-0.001", "-0,00"},  // the sign is taken before rounding
      {"999.999", "1.000,00"},
      {"100", "100,00"},
      {"123456", "123.456,00"},
      {"-1000000", "-1.000.000,00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(Run(std::string("echo formatprice(") + row.number + ")"), row.text);
  }
  // The decimal separator goes in first, so a blank in it becomes a thousands separator too.
  m_host.m_translations["DEZIMALTRENNER"] = " ,";
  EXPECT_EQ(Run("echo formatprice(1234.5)"), "1.234.,50");
}

TEST_F(AppBuiltinsTest, ApplicationServicesGoThroughTheHost) {
  EXPECT_EQ(Run("exitapp(); setexitcode(7); setexitcode(3); echo \"on\""), "on");
  EXPECT_EQ(m_host.m_exitRequests, 1);
  EXPECT_EQ(m_host.m_exitCode, 3);
  EXPECT_EQ(m_log.Count("ExitApp() called.\n"), 1);
  m_host.m_instanceFree = true;
  EXPECT_EQ(Run("echo singleinstance() ? 1 : 0"), "1");
  m_host.m_instanceFree = false;
  EXPECT_EQ(Run("echo singleinstance() ? 1 : 0"), "0");
  EXPECT_EQ(Run("echo getcurrentprocessid() == " + std::to_string(getpid()) + " ? 1 : 0"), "1");
  // The thread that runs the script, as the system's own record of that thread names it.
  const std::string thread = Run("echo getcurrentthreadid(), \"|\", readfile(\"/proc/thread-self/stat\")");
  const size_t bar = thread.find('|');
  ASSERT_NE(bar, std::string::npos) << thread;
  EXPECT_EQ(thread.substr(bar + 1, bar + 1), thread.substr(0, bar) + " ") << thread;
}

// The error of the calling thread's last failed system call, with the system's text for it.
TEST_F(AppBuiltinsTest, LastSystemErrorOfTheScriptThread) {
  EXPECT_EQ(Run("filecommand(\"rmdir\", \"/no/such/folder\"); echo getlastsyserror()"),
            "2: No such file or directory");
  EXPECT_EQ(Run("filecommand(\"mkdir\", \"/\"); echo getlastsyserror()"), "17: File exists");
}

// Boxes only in runs that began in CD mode; the caption is the catalogue's name.
TEST_F(AppBuiltinsTest, MessageBoxesNeedCdModeAndFileDialogsCancel) {
  EXPECT_EQ(Run("echo messagebox(\"Hello\", 4)"), "0");
  EXPECT_TRUE(m_host.m_messageBoxes.empty());
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.INTERNETSERVERINCDMODE", "true"));
  EXPECT_EQ(Run("echo messagebox(\"Hello\", 36)"), "6");
  ASSERT_EQ(m_host.m_messageBoxes.size(), 1u);
  EXPECT_EQ(m_host.m_messageBoxes[0].text, "Hello");
  EXPECT_EQ(m_host.m_messageBoxes[0].caption, "Test Catalogue");
  EXPECT_EQ(m_host.m_messageBoxes[0].type, 36u);
  EXPECT_EQ(Run("echo \"[\", filedialog(true, \"txt\", \"a\", \"Text|*.txt|\", \"\"), \"]\""), "[]");
}

TEST_F(AppBuiltinsTest, DirSepIsReadOnce) {
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.OPERATINGSYSTEMINFO.DIRECTORYSEPARATOR", "/"));
  EXPECT_EQ(Run("echo dirsep()"), "/");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.OPERATINGSYSTEMINFO.DIRECTORYSEPARATOR", "\\"));
  EXPECT_EQ(Run("echo dirsep()"), "/");
  (void)CQNSStore::Remove("CATALOG.OPERATINGSYSTEMINFO");
}

// The parameter text is cut into arguments and never seen by a shell: ";", "$(id)" and quotes
// arrive as plain text, and the exit code comes back.
TEST_F(AppBuiltinsTest, BlockingStartPassesPlainArgumentsAndTheExitCode) {
  const std::string program =
      WriteProgram("args.sh", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\nexit 3\n");
  ASSERT_TRUE(CQNSStore::SetString("BT.PROGRAM", program));
  ASSERT_TRUE(CQNSStore::SetString("BT.PARAMETERS", "a;b $(id) \"q r\" \\\"x\\\" `id`"));
  ASSERT_TRUE(CQNSStore::SetString("BT.FOLDER", m_folder.Str()));
  EXPECT_EQ(
      Run("echo shellexecuteexblocking(getstring(\"PROGRAM\", \"BT\"), getstring(\"PARAMETERS\", \"BT\"), "
          "getstring(\"FOLDER\", \"BT\"), 1, 10000) ? 1 : 0, \"|\", getlastprocessexitcode()"),
      "1|3");
  EXPECT_EQ(ReadText(m_folder.Str("args.txt")), "a;b\n$(id)\nq r\n\"x\"\n`id`\n");
  // Four arguments wait up to two minutes; the program is found by its name in the folder.
  EXPECT_EQ(
      Run("echo shellexecuteexblocking(\"args.sh\", \"one\", getstring(\"FOLDER\", \"BT\"), 1) ? 1 : 0"),
      "1");
  EXPECT_EQ(ReadText(m_folder.Str("args.txt")), "one\n");
}

TEST_F(AppBuiltinsTest, BlockingStartRefusesThreeArgumentsAndEndsWhatOutlivesTheTimeOut) {
  const std::string program = WriteProgram("mark.sh", "touch marker\n");
  ASSERT_TRUE(CQNSStore::SetString("BT.PROGRAM", program));
  ASSERT_TRUE(CQNSStore::SetString("BT.FOLDER", m_folder.Str()));
  EXPECT_EQ(Run("echo shellexecuteexblocking(getstring(\"PROGRAM\", \"BT\"), \"\", getstring(\"FOLDER\", "
                "\"BT\")) ? 1 : 0"),
            "0");
  // A started program would have left its marker by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Str("marker")));

  // A time-out leaves the exit code of the last program that ended in time.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(
      Run("echo shellexecuteexblocking(\"/bin/sh\", \"-c \\\"exit 4\\\"\", \"\", 0, 10000) ? 1 : 0, \"|\", "
          "shellexecuteexblocking(\"sleep\", \"5\", \"\", 0, 0) ? 1 : 0, \"|\", getlastprocessexitcode()"),
      "1|0|4");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_TRUE(AppChildProcesses().empty());
}

TEST_F(AppBuiltinsTest, NonBlockingStartsAnswerWhetherSomethingStarted) {
  const std::string program = WriteProgram("mark.sh", "touch \"$1\"\n");
  ASSERT_TRUE(CQNSStore::SetString("BT.PROGRAM", program));
  ASSERT_TRUE(CQNSStore::SetString("BT.MARKER", m_folder.Str("m1")));
  EXPECT_EQ(Run("echo shellexecuteex(getstring(\"PROGRAM\", \"BT\"), getstring(\"MARKER\", \"BT\"), \"\", "
                "5), \"|\", "
                "shellexecuteex(\"/no/such/program\", \"\", \"\", 5)"),
            "1|0");
  ASSERT_TRUE(CQNSStore::SetString("BT.MARKER", m_folder.Str("m2")));
  EXPECT_EQ(Run("shellexecute(getstring(\"PROGRAM\", \"BT\"), getstring(\"MARKER\", \"BT\"), \"\")"), "");
  bool marked = false;
  for (int round = 0; round < 200 && !marked; ++round) {
    marked = std::filesystem::exists(m_folder.Str("m1")) && std::filesystem::exists(m_folder.Str("m2"));
    if (!marked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(marked);
}

TEST_F(AppBuiltinsTest, TerminateProcessEndsAnyListedProcess) {
  const ProcessId pid = SpawnProcess("sleep", {"30"}, "");
  ASSERT_NE(pid, kNoProcess);
  EXPECT_EQ(Run("echo terminateprocess(" + std::to_string(pid) + ")"), "1");
  int exitCode = 0;
  ASSERT_EQ(WaitForProcess(pid, 5000, exitCode), EProcessWait::Exited);
  EXPECT_EQ(exitCode, 128 + SIGKILL);
  EXPECT_EQ(
      Run("echo terminateprocess(" + std::to_string(pid) + "), terminateprocess(0), terminateprocess(-1)"),
      "-1-1-1");
}

}  // namespace
