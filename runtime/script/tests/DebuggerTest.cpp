// DebuggerTest.cpp - tests of the script debugger: the protocol's bytes, the client's stops and
// commands against a fake debugger on a loopback port of its own, and the web server's commands.
#include "script/engine/debugger/QNBDebugger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/app/CRuntimeContext.h"
#include "platform/net/TcpClient.h"
#include "platform/net/TcpServer.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/ScriptLimits.h"
#include "script/engine/debugger/DebuggerToken.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/manager/ScriptErrorReport.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/BuiltinsRunFixture.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

using namespace std::chrono_literals;

// Generous: a loaded machine may be slow, and a passing test never waits this long.
constexpr auto kDebuggerTestPatience = 60s;

// The token as a debugger reads it: the first line of the file the engine wrote.
std::string DebuggerTestTokenFromFile() {
  std::ifstream file{std::string(QNB::GetDebuggerTokenPath())};
  std::string token;
  std::getline(file, token);
  return token;
}

// What a fake debugger sends first on a connection the engine opened.
enum class EDebuggerGreeting {
  Token,       // the token message with the token of the file
  WrongToken,  // the token message with another token
  Command,     // a command: no token at all
};
constexpr char kDebuggerTestWrongToken[] = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The debugger outside: accepts connections on a loopback port the system chooses, sends its
// greeting and answers every message with what the test's handler returns (framed; nothing when
// it returns none).
class CFakeDebugger {
public:
  using Handler = std::function<std::vector<std::string>(const std::string& body)>;

  explicit CFakeDebugger(Handler handler, EDebuggerGreeting greeting = EDebuggerGreeting::Token)
      : m_handler(std::move(handler)), m_greeting(greeting) {
    m_listener = OpenTcpListener(false, 0, m_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~CFakeDebugger() {
    m_stop = true;
    m_thread.join();
    if (m_listener != kInvalidSocket) (void)CloseSocket(m_listener);
  }
  CFakeDebugger(const CFakeDebugger&) = delete;
  CFakeDebugger& operator=(const CFakeDebugger&) = delete;

  bool IsListening() const { return m_listener != kInvalidSocket; }
  int Port() const { return m_port; }
  int Connections() const { return m_connections.load(); }
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
  }
  // Waits until count messages came in; false when they did not in time.
  bool WaitForMessages(size_t count) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, kDebuggerTestPatience, [&] { return m_received.size() >= count; });
  }
  // Waits until the engine closed count connections; false when it did not in time.
  bool WaitForClosedConnections(int count) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, kDebuggerTestPatience, [&] { return m_closed >= count; });
  }

private:
  void Serve() {
    int connection = kInvalidSocket;
    std::string buffer;
    while (!m_stop) {
      if (connection == kInvalidSocket) {
        if (m_listener == kInvalidSocket || WaitSocketReadableFor(m_listener, 0, 20000) != 1) continue;
        uint32_t address = 0;
        uint16_t port = 0;
        connection = AcceptTcpConnection(m_listener, address, port);
        if (connection != kInvalidSocket) {
          ++m_connections;
          Greet(connection);
        }
        buffer.clear();
        continue;
      }
      if (WaitSocketReadableFor(connection, 0, 20000) != 1) continue;
      char piece[4096];
      const long count = ReceiveFromSocket(connection, piece, sizeof(piece));
      if (count <= 0) {
        (void)CloseSocket(connection);
        connection = kInvalidSocket;
        {
          std::lock_guard<std::mutex> guard(m_lock);
          ++m_closed;
        }
        m_changed.notify_all();
        continue;
      }
      buffer.append(piece, static_cast<size_t>(count));
      for (;;) {
        size_t start = 0;
        size_t length = 0;
        if (QNB::ParseDebuggerFrame(CLunexString(buffer), start, length) != QNB::EDebuggerFrame::Complete)
          break;
        const std::string body = buffer.substr(start, length);
        buffer.erase(0, start + length);
        const std::vector<std::string> answers = m_handler(body);
        {
          std::lock_guard<std::mutex> guard(m_lock);
          m_received.push_back(body);
        }
        m_changed.notify_all();
        for (const std::string& answer : answers) {
          const CLunexString framed = QNB::FrameDebuggerMessage(CLunexString(answer));
          (void)SendToSocket(connection, framed.data(), framed.size());
        }
      }
    }
    if (connection != kInvalidSocket) (void)CloseSocket(connection);
  }

  void Greet(int connection) {
    std::string greeting = "WAIT\r\n";
    if (m_greeting == EDebuggerGreeting::Token) greeting = "TOKEN\r\n" + DebuggerTestTokenFromFile() + "\r\n";
    if (m_greeting == EDebuggerGreeting::WrongToken)
      greeting = std::string("TOKEN\r\n") + kDebuggerTestWrongToken + "\r\n";
    const CLunexString framed = QNB::FrameDebuggerMessage(CLunexString(greeting));
    (void)SendToSocket(connection, framed.data(), framed.size());
  }

  Handler m_handler;
  EDebuggerGreeting m_greeting;
  int m_closed = 0;  // connections the engine closed, under m_lock
  int m_listener = kInvalidSocket;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<std::string> m_received;
  std::thread m_thread;
};

bool DebuggerTestStartsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// The line after a tag line of a message ("" when the tag is missing).
std::string DebuggerTestSection(const std::string& body, const std::string& tag) {
  const size_t at = body.find(tag + "\r\n");
  if (at == std::string::npos) return "";
  const size_t start = at + tag.size() + 2;
  return body.substr(start, body.find("\r\n", start) - start);
}

// The answer to a runtime-update message in run mode: the debugger speaks version 6 and resumes.
std::vector<std::string> DebuggerTestResumeUpdate() { return {"PROTOCOL\r\n6\r\n", "RUNTIME UPDATE\r\n"}; }

// debuggerpause() tells the test that the script reached it and waits until the test lets it go.
std::promise<void>* g_debuggerPaused = nullptr;
std::shared_future<void>* g_debuggerRelease = nullptr;
class CDebuggerPauseFn final : public OrbiskUserFn {
public:
  CDebuggerPauseFn() : OrbiskUserFn("debuggerpause", true, 0) {}
  void Run(QNBExecContext& /*context*/, TreeNode& callNode) override {
    if (g_debuggerPaused != nullptr) g_debuggerPaused->set_value();
    if (g_debuggerRelease != nullptr) (void)g_debuggerRelease->wait_for(kDebuggerTestPatience);
    callNode.SetValue(QNB::OBVal(0));
  }
};
CDebuggerPauseFn g_debuggerPause;

// A port on which nothing listens: the system gave it out and it was closed again.
int DebuggerTestClosedPort() {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  if (listener != kInvalidSocket) (void)CloseSocket(listener);
  return port;
}

// Each script runs as "case", in the ECMA mode: row 1 is the mode line, so the script's own rows
// start at ROW 2.
class DebuggerTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  void SetUp() override {
    (void)CQNSStore::Remove("CATALOG.ORBISK");
    (void)CQNSStore::SetString("CATALOG.SOCKETSERVER.ENABLE_DEBUGGER", "true");
    // The debugger is switched on: a token of this test in a folder of its own, where no other
    // test program running at the same time writes one.
    ASSERT_TRUE(QNB::MakeDebuggerToken());
    // A web server port: once the debugger speaks version 6 no runtime updates are needed.
    (void)CQNSStore::SetString("CATALOG.PORT", "8080");
    QNB::SetShowErrorsFlag(false);
    QNB::SetDebugHookSwitch(false);
    CBuiltinsRunFixture::SetUp();
  }
  void TearDown() override {
    CBuiltinsRunFixture::TearDown();
    QNB::SetDebugHookSwitch(false);
    QNB::SetShowErrorsFlag(false);
    QNB::SetDebuggerPortForTests(0);
    (void)CQNSStore::Remove("CATALOG.SOCKETSERVER");
    (void)CQNSStore::Remove("CATALOG.PORT");
    (void)CQNSStore::Remove("DBGT");
  }
  void UseDebugger(const CFakeDebugger& debugger) {
    ASSERT_TRUE(debugger.IsListening());
    QNB::SetDebuggerPortForTests(debugger.Port());
  }

  CScopedEnvironment m_runtimeDir{"XDG_RUNTIME_DIR", m_folder.Str().c_str()};
};

// ---- The protocol's bytes ----------------------------------------------------------------------

TEST(DebuggerProtocolTest, FramesAreWrittenAndReadWithinTheirBounds) {
  EXPECT_EQ(QNB::FrameDebuggerMessage(""),
            "POST ORBISK_DEBUGGER HTTP/1.0\r\nConnection: Keep-Alive\r\nContent-Type: text/plain\r\n"
            "Content-Length: 0\r\n\r\n");
  struct CFrameCase {
    std::string bytes;
    QNB::EDebuggerFrame expected;
    std::string body;
  };
  const CFrameCase cases[] = {
      {"POST X HTTP/1.0\r\nCONTENT-LENGTH: 4\r\n\r\nWAITmore", QNB::EDebuggerFrame::Complete, "WAIT"},
      {"POST X HTTP/1.0\r\nContent-Length: 6\r\n\r\nWAI", QNB::EDebuggerFrame::Incomplete, ""},
      {"POST X HTTP/1.0\r\nContent-Length: 4\r\n", QNB::EDebuggerFrame::Incomplete, ""},
      {"POST X HTTP/1.0\r\nContent-Type: text/plain\r\n\r\nWAIT", QNB::EDebuggerFrame::Invalid, ""},
      {"POST X HTTP/1.0\r\nContent-Length: -1\r\n\r\n", QNB::EDebuggerFrame::Invalid, ""},
      {"POST X HTTP/1.0\r\nContent-Length: 99999999999\r\n\r\n", QNB::EDebuggerFrame::Invalid, ""},
      {"POST X HTTP/1.0\r\nContent-Length: many\r\n\r\n", QNB::EDebuggerFrame::Invalid, ""},
      {"POST X HTTP/1.0\r\nX: " + std::string(QNB::kMaxDebuggerHeader, 'a'), QNB::EDebuggerFrame::Invalid,
       ""},
  };
  for (const CFrameCase& row : cases) {
    SCOPED_TRACE(row.bytes.substr(0, 60));
    size_t start = 0;
    size_t length = 0;
    const QNB::EDebuggerFrame frame = QNB::ParseDebuggerFrame(CLunexString(row.bytes), start, length);
    EXPECT_EQ(frame, row.expected);
    if (frame == QNB::EDebuggerFrame::Complete) {
      EXPECT_EQ(row.bytes.substr(start, length), row.body);
    }
  }
}

TEST(DebuggerProtocolTest, ValueTextsAreEscapedBothWays) {
  struct CEscapeCase {
    const char* plain;
    const char* escaped;
  };
  const CEscapeCase cases[] = {
      {"a\\b", "a\\\\b"}, {"a\rb", "a\\rb"}, {"a\nb", "a\\nb"}, {"\r\n\\", "\\r\\n\\\\"}};
  for (const CEscapeCase& row : cases) {
    SCOPED_TRACE(row.escaped);
    EXPECT_EQ(QNB::EscapeDebuggerText(row.plain), row.escaped);
    EXPECT_EQ(QNB::UnescapeDebuggerText(row.escaped), row.plain);
  }
  // A backslash before any other character stays with it.
  EXPECT_EQ(QNB::UnescapeDebuggerText("\\q"), "\\q");
}

TEST(DebuggerProtocolTest, BreakpointRowsNeedTheirBlank) {
  const QNB::DebuggerBreakpoints breakpoints = QNB::ParseDebuggerBreakpoints(
      "a.b\r\n3 7 9\r\nc.b\r\n12 \r\n",
      [](const CLunexString& name, void*) { return name == "a.b" ? int32_t{-10} : int32_t{-20}; }, nullptr);
  const QNB::DebuggerBreakpoints expected = {{3, -10}, {7, -10}, {12, -20}};
  EXPECT_EQ(breakpoints, expected);
}

// ---- Stops ---------------------------------------------------------------------------------------

TEST_F(DebuggerTest, FirstStopReportsPositionVariablesAndCallStack) {
  std::string symtable;
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) return {"SYMTABLE GET\r\narr\r\n0\r\n"};
    if (DebuggerTestStartsWith(body, "SYMTABLE DATA\r\n")) return {"RUN TO BREAKPOINT\r\n"};
    return {};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("b = \"two\\nlines\";\n"
                "a = 1;\n"
                "arr = [1, 2, 3, 4];\n"
                "debug(true, false);\n"
                "c = 3;\n"
                "echo c;\n"),
            "3");
  const std::vector<std::string> received = debugger.Received();
  ASSERT_EQ(received.size(), 2u);
  const std::string& stop = received[0];
  const std::string name =
      m_executer->GetScriptStore().ScriptPathOfKey(m_executer->ScriptKey(m_folder.Str("scripts/case.b")));
  EXPECT_TRUE(DebuggerTestStartsWith(
      stop, "DEBUG\r\n" + name + "\r\n" + std::to_string(getpid()) + "\r\nPROTOCOL\r\n6\r\nAPP DIR\r\n"))
      << stop;
  EXPECT_EQ(DebuggerTestSection(stop, "ROW"), "6");
  EXPECT_NE(stop.find("\r\nDATA\r\nBREAKPOINT\r\nDYN\r\nVARS\r\n"), std::string::npos) << stop;
  // Sorted by name, values escaped, the built-in global names left out.
  const size_t vars = stop.find("VARS\r\n") + 6;
  const std::string dump = stop.substr(vars, stop.find("BREAKPOINTS\r\n") - vars);
  EXPECT_EQ(dump.find("a\t=\t1\r\n"), 0u) << dump;
  EXPECT_NE(dump.find("arr\t=\t"), std::string::npos);
  EXPECT_NE(dump.find("b\t=\ttwo\\nlines\r\n"), std::string::npos);
  EXPECT_EQ(dump.find("echo"), std::string::npos);
  EXPECT_LT(dump.find("arr\t"), dump.find("b\t"));
  // Every parsed script is listed, then the call stack with its global level.
  EXPECT_NE(stop.find("BREAKPOINTS\r\n" + std::string(m_folder.Str("scripts/case.b"))), std::string::npos)
      << stop;
  const size_t callstack = stop.find("CALLSTACK\r\n0\r\n");
  ASSERT_NE(callstack, std::string::npos) << stop;
  EXPECT_NE(stop.find("\r\nGlobal context\r\n_\r\n-1\r\n", callstack), std::string::npos);
  // The array's members, an element named by its index.
  symtable = received[1];
  EXPECT_TRUE(DebuggerTestStartsWith(symtable, "SYMTABLE DATA\r\n")) << symtable;
  EXPECT_NE(symtable.find("[0003]\t=\t4\r\n"), std::string::npos) << symtable;
}

TEST_F(DebuggerTest, LongDumpsJumpToTheirLastMember) {
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (DebuggerTestStartsWith(body, "DEBUG\r\n"))
      return {"SYMTABLE GET\r\nfull\r\n0\r\n", "SYMTABLE GET\r\nlong\r\n0\r\n"};
    if (body.find("[0000]") != std::string::npos && body.find("[0500]") == std::string::npos)
      return {"RUN TO BREAKPOINT\r\n"};
    return {};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("full = [];\nlong = [];\n"
                "for (i = 0; i < 501; i++) full[i] = i;\n"
                "for (i = 0; i < 600; i++) long[i] = i;\n"
                "debug(true, false);\n"
                "echo long[599];\n"),
            "599");
  const std::vector<std::string> received = debugger.Received();
  ASSERT_EQ(received.size(), 3u);
  const auto count = [](const std::string& text) {
    size_t lines = 0;
    for (size_t at = text.find("\r\n["); at != std::string::npos; at = text.find("\r\n[", at + 2)) ++lines;
    return lines;
  };
  // 500 lines and the last member: a table of 501 members is written whole.
  EXPECT_EQ(count(received[1]), 501u);
  EXPECT_NE(received[1].find("\r\n[0499]\t=\t499\r\n[0500]\t=\t500\r\n"), std::string::npos);
  // A longer one skips from its 500th line to its last member.
  EXPECT_EQ(count(received[2]), 501u);
  EXPECT_NE(received[2].find("\r\n[0499]\t=\t499\r\n[0599]\t=\t599\r\n"), std::string::npos) << received[2];
  EXPECT_EQ(received[2].find("[0500]"), std::string::npos);
}

TEST_F(DebuggerTest, ClosuresShowTheScopeTheyWereDefinedIn) {
  // Every stop asks for the closure's scope and steps on: only a stop inside the closure has
  // one, and only there does the reply come.
  std::atomic<int> stops{0};
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (!DebuggerTestStartsWith(body, "DEBUG\r\n")) return {};
    if (stops++ > 20) return {"RUN TO BREAKPOINT\r\n"};
    return {"SYMTABLE GET\r\nclosure_object\r\n", "STEP INTO\r\n"};
  });
  UseDebugger(debugger);
  const std::vector<std::string> rows = {"function make() {",
                                         "  var hidden = 7;",
                                         "  return function (v) {",
                                         "    var inner = v;",
                                         "    return inner + hidden;",
                                         "  };",
                                         "}",
                                         "o = new Object();",
                                         "o.k = 3;",
                                         "o.m = function () {",
                                         "  var mine = this.k;",
                                         "  return mine;",
                                         "};",
                                         "debug(true, false);",
                                         "f = make();",
                                         "r = f(1) + o.m();",
                                         "echo r;"};
  std::string source;
  for (const std::string& row : rows) source += row + "\n";
  EXPECT_EQ(Run(source), "11");
  const std::vector<std::string> received = debugger.Received();
  // Stops by the script's text of their row: whether that scope has a closure object.
  const std::map<std::string, bool> expected = {{"f = make();", false},
                                                {"    var inner = v;", true},
                                                {"    return inner + hidden;", true},
                                                {"  var hidden = 7;", false},
                                                {"  var mine = this.k;", false},
                                                {"  return mine;", false},
                                                {"echo r;", false}};
  std::map<std::string, int> seen;
  for (size_t i = 0; i < received.size(); ++i) {
    const std::string& stop = received[i];
    if (!DebuggerTestStartsWith(stop, "DEBUG\r\n")) continue;
    // ROW 2 is the script's first row.
    const size_t row = static_cast<size_t>(std::stoi(DebuggerTestSection(stop, "ROW")) - 2);
    ASSERT_LT(row, rows.size());
    const auto wanted = expected.find(rows[row]);
    if (wanted == expected.end()) continue;
    SCOPED_TRACE(rows[row]);
    ++seen[rows[row]];
    const size_t vars = stop.find("VARS\r\n");
    const std::string dump = stop.substr(vars, stop.find("CALLSTACK\r\n") - vars);
    EXPECT_EQ(dump.find("\r\nclosure_object\t=\t") != std::string::npos, wanted->second) << dump;
    const bool answered =
        i + 1 < received.size() && DebuggerTestStartsWith(received[i + 1], "SYMTABLE DATA\r\n");
    ASSERT_EQ(answered, wanted->second);
    if (!answered) continue;
    // The closure's scope: the call of make that created it, not the closure's own locals.
    const std::string& scope = received[i + 1];
    EXPECT_NE(scope.find("\r\nhidden\t=\t7\r\n"), std::string::npos) << scope;
    EXPECT_EQ(scope.find("inner\t"), std::string::npos) << scope;
  }
  EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(DebuggerTest, NewerDebuggersGetTheProgramAndTheServerPort) {
  // Each stop announces another version and sets a variable, which sends the stop again.
  const std::vector<std::vector<std::string>> answers = {{"PROTOCOL\r\n3\r\n", "SET\r\nx=2\r\n"},
                                                         {"PROTOCOL\r\n5\r\n", "SET\r\nx=3\r\n"},
                                                         {"RUN TO BREAKPOINT\r\n"}};
  std::atomic<size_t> next{0};
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (!DebuggerTestStartsWith(body, "DEBUG\r\n")) return {};
    const size_t at = next++;
    return at < answers.size() ? answers[at] : std::vector<std::string>{};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("x = 1;\ndebug(true, false);\necho x;\n"), "3");
  const std::vector<std::string> received = debugger.Received();
  ASSERT_EQ(received.size(), 3u);
  const std::string name = DebuggerTestSection(received[0], "DEBUG");
  std::error_code error;
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const std::string folder = CRuntimeContext::Instance().GetDirectory(false);
  const std::string newer =
      "APP DIR\r\n" + folder + "\r\nAPP DIR\r\n" + program + "\r\nSERVER PORT\r\n8080\r\nROW\r\n";
  struct CVersionCase {
    const char* version;
    bool sourcePath;
    bool programAndPort;
  };
  const CVersionCase cases[] = {{"none", true, false}, {"3", false, false}, {"5", false, true}};
  for (size_t i = 0; i < received.size(); ++i) {
    SCOPED_TRACE(cases[i].version);
    const std::string& stop = received[i];
    EXPECT_TRUE(DebuggerTestStartsWith(stop, "DEBUG\r\n")) << stop;
    EXPECT_EQ(stop.find("\r\nSOURCE PATH\r\n" + name + "\r\nROW\r\n") != std::string::npos,
              cases[i].sourcePath)
        << stop;
    EXPECT_EQ(stop.find("\r\n" + newer) != std::string::npos, cases[i].programAndPort) << stop;
    EXPECT_EQ(stop.find("SERVER PORT") != std::string::npos, cases[i].programAndPort);
  }
}

TEST_F(DebuggerTest, CommandsOfAStopReadAndChangeTheScript) {
  (void)CQNSStore::SetString("DBGT.LIST[0]", "a");
  (void)CQNSStore::SetString("DBGT.LIST[1]", "b");
  (void)CQNSStore::SetString("DBGT.LIST[2]", "c");
  (void)CQNSStore::SetString("DBGT.NAME", "va\"l");
  ASSERT_EQ(CQNSStore::GetKind("DBGT.LIST"), kNodeArray);
  // The answers to each message in turn: "PROTOCOL" has no reply, so the "SET" after it comes
  // with it.
  const std::vector<std::vector<std::string>> commands = {{"STORAGE GET\r\nDBGT\r\n"},
                                                          {"SET\r\nx=5\r\n"},
                                                          {"PROTOCOL\r\n2\r\n", "SET\r\no=7\r\n"},
                                                          {"EVAL\r\n1+2"},
                                                          {"EVAL\r\n// note\r\nx*2"},
                                                          {"GET SOURCE\r\n"},
                                                          {"STORAGE SET\r\nDBGT.NAME\r\nnew\\nline\r\n"},
                                                          {"STORAGE GET TYPE\r\nDBGT.LIST\r\n"},
                                                          {"RUN TO BREAKPOINT\r\n"}};
  std::atomic<size_t> next{0};
  CFakeDebugger debugger([&](const std::string&) -> std::vector<std::string> {
    const size_t at = next++;
    return at < commands.size() ? commands[at] : std::vector<std::string>{};
  });
  UseDebugger(debugger);
  const std::string longText(200, 'w');
  const std::string source =
      "x = 1;\no = [1];\nlong = \"" + longText + "\";\ndebug(true, false);\necho x, \":\", o[0];\n";
  EXPECT_EQ(Run(source), "5:1");
  const std::vector<std::string> received = debugger.Received();
  ASSERT_EQ(received.size(), 9u);
  // The children in the store's key order.
  EXPECT_TRUE(DebuggerTestStartsWith(received[1], "STORAGE DATA\r\nDBGT\r\n")) << received[1];
  EXPECT_NE(received[1].find("\r\nLIST[0000]\r\nLIST[0001]\r\nLIST[0002]\r\n"), std::string::npos)
      << received[1];
  EXPECT_NE(received[1].find("\r\nNAME.\"va\"l\"\r\n"), std::string::npos) << received[1];
  EXPECT_EQ(received[1].size(), std::string("STORAGE DATA\r\nDBGT\r\n").size() + 3 * 12 + 13);
  // A number variable takes the number, and a new stop message shows it; an object stays.
  EXPECT_TRUE(DebuggerTestStartsWith(received[2], "DEBUG\r\n"));
  EXPECT_NE(received[2].find("\r\nx\t=\t5\r\n"), std::string::npos) << received[2];
  EXPECT_NE(received[3].find("\r\no\t=\t"), std::string::npos);
  EXPECT_EQ(received[3].find("\r\no\t=\t7"), std::string::npos) << received[3];
  // Values are cut to 128 characters once the debugger announced version 2, whole before.
  EXPECT_NE(received[0].find("\r\nlong\t=\t" + longText + "\r\n"), std::string::npos);
  EXPECT_NE(received[3].find("\r\nlong\t=\t" + longText.substr(0, 128) + "\r\n"), std::string::npos);
  EXPECT_EQ(received[4], "EVAL RESULT\r\n1+2\r\n3");
  EXPECT_EQ(received[5], "EVAL RESULT\r\n// note\\r\\nx*2\r\n10");
  // Store values are written unescaped; a node's type goes by its kind.
  EXPECT_EQ(received[7], "WAIT\r\n");
  CLunexString written;
  EXPECT_TRUE(CQNSStore::GetString("DBGT.NAME", written));
  EXPECT_EQ(written, "new\nline");
  EXPECT_EQ(received[8], "STORAGE DATA TYPE\r\nDBGT.LIST\r\nQNS_ARRAY\r\n");
  // The source as the script manager keeps it (its normalised text).
  EXPECT_TRUE(DebuggerTestStartsWith(
      received[6], "SOURCE\r\n" + DebuggerTestSection(received[0], "DEBUG") + "\r\n#mode(ecma)\n" + source))
      << received[6];
}

TEST_F(DebuggerTest, BreakpointRowsStopOncePerVisit) {
  std::atomic<int> stops{0};
  std::string name;
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (!DebuggerTestStartsWith(body, "DEBUG\r\n")) return {};
    if (stops++ == 0) {
      name = DebuggerTestSection(body, "DEBUG");
      // Engine rows (one less than ROW): the row of three statements and the loop body.
      return {"PROTOCOL\r\n6\r\n", "RUN TO BREAKPOINT\r\n" + name + "\r\n3 5 \r\n"};
    }
    return {"RUN TO BREAKPOINT\r\n" + name + "\r\n3 5 \r\n"};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("debug(true, false);\n"
                "n = 0;\n"
                "a = 1; b = 2; c = 3;\n"
                "for (i = 0; i < 3; i++) {\n"
                "  n = n + 1;\n"
                "}\n"
                "echo n;\n"),
            "3");
  const std::vector<std::string> received = debugger.Received();
  std::vector<std::string> rows;
  for (const std::string& body : received) rows.push_back(DebuggerTestSection(body, "ROW"));
  const std::vector<std::string> expected = {"3", "4", "6", "6", "6"};
  EXPECT_EQ(rows, expected);
}

TEST_F(DebuggerTest, BreakpointStatementStopsWhenItsConditionFails) {
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (DebuggerTestStartsWith(body, "RUNTIME UPDATE\r\n")) return DebuggerTestResumeUpdate();
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) return {"RUN TO BREAKPOINT\r\n"};
    return {};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("debug(true);\n"
                "x = 5;\n"
                "breakpoint(\"positive\", x > 0);\n"
                "x = 0;\n"
                "breakpoint(\"positive\", x > 0);\n"
                "echo x;\n"),
            "0");
  std::vector<std::string> stops;
  for (const std::string& body : debugger.Received()) {
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) stops.push_back(body);
  }
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(DebuggerTestSection(stops[0], "ROW"), "6");
  EXPECT_EQ(DebuggerTestSection(stops[0], "BREAKPOINT"), "positive");
}

TEST_F(DebuggerTest, SteppingSkipsCalledFunctionsAndEvaluatedTexts) {
  struct CStepCase {
    const char* command;
    std::vector<std::string> rows;  // the ROW of each stop
  };
  const CStepCase cases[] = {
      // Over the call: the next stop is the caller's next row.
      {"STEP OVER\r\n", {"6", "7", "8", "9"}},
      // Into it: the function's rows (its block opens on row 2) and back, never the evaluated
      // text's.
      {"STEP INTO\r\n", {"6", "2", "3", "4", "6", "7", "8", "9"}},
  };
  for (const CStepCase& row : cases) {
    SCOPED_TRACE(row.command);
    std::atomic<int> stops{0};
    CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
      if (!DebuggerTestStartsWith(body, "DEBUG\r\n")) return {};
      return {stops++ < 10 ? row.command : "RUN TO BREAKPOINT\r\n"};
    });
    UseDebugger(debugger);
    QNB::SetDebugHookSwitch(false);
    m_executer->AttachDebugger();
    EXPECT_EQ(Run("function f() {\n"
                  "  var y = 1;\n"
                  "  return y + 1;\n"
                  "}\n"
                  "debug(true, false); a = f(); n = 0;\n"
                  "eval(\"q = 1;\\nq = 2;\"); m = 0;\n"
                  "b = a + q;\n"
                  "echo b;\n"),
              "4");
    std::vector<std::string> rows;
    for (const std::string& body : debugger.Received()) rows.push_back(DebuggerTestSection(body, "ROW"));
    EXPECT_EQ(rows, row.rows);
  }
}

// Each call statement stops on its own row, the last statement of the script too, not on the row
// of the statement after it.
TEST_F(DebuggerTest, SteppingStopsAtEachCallOnItsOwnRow) {
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (!DebuggerTestStartsWith(body, "DEBUG\r\n")) return {};
    return {"STEP OVER\r\n"};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("function f(x) { n = n + x }\n"
                "debug(true, false);\n"
                "n = 0;\n"
                "f(1);\n"
                "f(2);\n"
                "echo n;\n"
                "f(3)"),
            "3");
  std::vector<std::string> rows;
  for (const std::string& body : debugger.Received()) rows.push_back(DebuggerTestSection(body, "ROW"));
  EXPECT_EQ(rows, (std::vector<std::string>{"4", "5", "6", "7", "8"}));
}

// ---- Failures ------------------------------------------------------------------------------------

TEST_F(DebuggerTest, NoListenerSwitchesTheHookOff) {
  QNB::SetDebuggerPortForTests(DebuggerTestClosedPort());
  EXPECT_EQ(Run("debug(true);\na = 1;\nb = 2;\nc = a + b;\necho c;\n"), "3");
  // One try at the first statement; the hook is off for the rest.
  EXPECT_EQ(m_log.Count("QNBDebugger::initSocketConnection SOCKET_ERROR\n"), 1);
}

// The engine's connection goes to whatever listens on the debugger's port: a peer that does not
// first prove it holds the token gets nothing, neither the stop nor the script's source.
TEST_F(DebuggerTest, PeersWithoutTheTokenAreClosedBeforeTheEngineSendsAnything) {
  const std::string path = QNB::GetDebuggerTokenPath();
  EXPECT_EQ(path, m_folder.Str() + "/orbisk-debugger-token");
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(DebuggerTestTokenFromFile().size(), 64u);
  struct CGreetingCase {
    const char* name;
    EDebuggerGreeting greeting;
    const char* logLine;
  };
  const CGreetingCase cases[] = {
      {"wrong token", EDebuggerGreeting::WrongToken, "[ORBISK: debugger connection refused: wrong token]\n"},
      {"no token", EDebuggerGreeting::Command,
       "[ORBISK: debugger connection refused: its first message is no token message]\n"},
  };
  for (const CGreetingCase& row : cases) {
    SCOPED_TRACE(row.name);
    QNB::SetDebugHookSwitch(false);
    CFakeDebugger debugger(
        [](const std::string&) { return std::vector<std::string>{"RUN TO BREAKPOINT\r\n"}; }, row.greeting);
    UseDebugger(debugger);
    // The script runs on without the debugger, at once: the refusal switches the hook off.
    EXPECT_EQ(Run("debug(true, false);\na = 1;\necho a;\n"), "1");
    ASSERT_TRUE(debugger.WaitForClosedConnections(1));
    EXPECT_EQ(debugger.Connections(), 1);
    EXPECT_TRUE(debugger.Received().empty());
    EXPECT_EQ(m_log.Count(row.logLine), 1);
  }
  EXPECT_EQ(m_log.Count(kDebuggerTestWrongToken), 0);
  // A script error is not sent to a peer without the token either.
  QNB::SetDebugHookSwitch(false);
  CFakeDebugger listener([](const std::string&) { return std::vector<std::string>{}; },
                         EDebuggerGreeting::WrongToken);
  UseDebugger(listener);
  ASSERT_NE(m_executer->GetDebugger(), nullptr);
  EXPECT_FALSE(m_executer->GetDebugger()->ShowMessage("broken", "OPEN FILE"));
  EXPECT_TRUE(listener.Received().empty());
}

// An "EVAL" that does not end holds the script lock: past its time limit it ends, whatever its
// loops, calls, `try` blocks and evaluated texts, and the script or the web server goes on.
TEST_F(DebuggerTest, EndlessEvaluationsEndAfterTheTimeLimit) {
  (void)CQNSStore::SetString("CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT", "1");
  m_executer->AttachDebugger();
  QNBDebugger& client = *m_executer->GetDebugger();
  const char* const endless[] = {
      "while (true) {}",
      "do { n = 1; } while (n == 1);",
      "try { while (true) {} } catch (e) {} while (true) {}",
      // No loop: two calls a level, 200 levels deep.
      "d = 0;\nfunction twice() { if (d < 200) { d = d + 1; twice(); twice(); d = d - 1; } }\ntwice();",
      "while (true) { eval(\"while (true) {}\"); }",
  };
  const char* const ended =
      "[ORBISK: debugger EVAL ended: it ran longer than 1 s (CATALOG.ORBISK.DEBUG_EVAL_TIMEOUT)]";
  int count = 0;
  for (const char* source : endless) {
    SCOPED_TRACE(source);
    std::future<std::string> web = std::async(std::launch::async, [&] {
      CLunexString reply;
      client.HandleHttpCommand(source, "EVAL", reply);
      return std::string(reply);
    });
    ASSERT_EQ(web.wait_for(kDebuggerTestPatience), std::future_status::ready);
    EXPECT_EQ(web.get(), "FAILED");
    EXPECT_EQ(m_log.Count(ended), ++count);
  }
  // A quick one is untouched, and so is a script that runs longer afterwards.
  CLunexString reply;
  client.HandleHttpCommand("1+1", "EVAL", reply);
  EXPECT_EQ(reply, "EVAL RESULT\r\n1+1\r\n2");
  // On the engine's own connection the reply says why the evaluation ended, and the stopped
  // script goes on.
  const std::vector<std::vector<std::string>> commands = {{"PROTOCOL\r\n6\r\n", "EVAL\r\nwhile (true) {}"},
                                                          {"RUN TO BREAKPOINT\r\n"}};
  std::atomic<size_t> next{0};
  CFakeDebugger debugger([&](const std::string&) -> std::vector<std::string> {
    const size_t at = next++;
    return at < commands.size() ? commands[at] : std::vector<std::string>{};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("x = 1;\ndebug(true, false);\nfor (i = 0; i < 3; i++) x = x + 1;\necho x;\n"), "4");
  const std::vector<std::string> received = debugger.Received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1], "EVAL RESULT\r\nwhile (true) {}\r\nError, evaluation time limit of 1 s passed");
}

TEST_F(DebuggerTest, SilentDebuggerLetsTheScriptResumeAfterTheTimeOut) {
  // A time-out below the smallest keeps 5 seconds.
  (void)CQNSStore::SetString("CATALOG.ORBISK.DEBUG_TIMEOUT", "4");
  m_executer->Init();
  ASSERT_EQ(m_executer->GetDebugTimeout(), 5);
  CFakeDebugger debugger([](const std::string&) { return std::vector<std::string>{}; });
  UseDebugger(debugger);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("debug(true, false);\na = 1;\necho a;\n"), "1");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 4900ms);
  ASSERT_EQ(debugger.Received().size(), 1u);
  EXPECT_TRUE(DebuggerTestStartsWith(debugger.Received()[0], "DEBUG\r\n"));
}

TEST_F(DebuggerTest, RunTimeErrorsGoToTheDebuggerWithoutACommandLoop) {
  CFakeDebugger debugger([](const std::string& body) -> std::vector<std::string> {
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) return {"RUN TO BREAKPOINT\r\n"};
    // Anything the engine does not read as a resume: a loop would wait for more.
    if (DebuggerTestStartsWith(body, "SHOW MESSAGE\r\n")) return {"WAIT\r\n"};
    return {};
  });
  UseDebugger(debugger);
  (void)Run("debug(true, false);\na = 1;\nthrow \"broken\";\n");
  const std::vector<std::string> received = debugger.Received();
  ASSERT_EQ(received.size(), 2u);
  const std::string& message = received[1];
  EXPECT_TRUE(DebuggerTestStartsWith(message, "SHOW MESSAGE\r\nCOMMAND\r\nOPEN FILE\t")) << message;
  const size_t text = message.find("\r\nTEXT\r\n");
  ASSERT_NE(text, std::string::npos);
  EXPECT_NE(message.find("broken", text), std::string::npos);
  EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
  EXPECT_EQ(message.find('\n', text + 8), message.size() - 1) << "the text is escaped";
}

TEST_F(DebuggerTest, ClosingApplicationLetsAStoppedScriptGo) {
  std::atomic<bool>& closing = CRuntimeContext::Instance().GetCancelFlag();
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    // The application starts to close while the script is stopped; the debugger says nothing.
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) closing = true;
    return {"WAIT\r\n"};
  });
  UseDebugger(debugger);
  (void)Run("debug(true, false);\na = 1;\nb = 2;\n");
  closing = false;
  ASSERT_NE(m_executer->GetDebugger(), nullptr);
  EXPECT_EQ(m_executer->GetDebugger()->GetMode(), QNBDebugger::kModeDetached);
  EXPECT_EQ(debugger.Received().size(), 1u);
  EXPECT_FALSE(QNB::IsDebugHookSwitchOn());
}

TEST_F(DebuggerTest, SwitchedOffDebuggerNeverConnects) {
  (void)CQNSStore::SetString("CATALOG.SOCKETSERVER.ENABLE_DEBUGGER", "false");
  CFakeDebugger debugger(
      [](const std::string&) { return std::vector<std::string>{"RUN TO BREAKPOINT\r\n"}; });
  UseDebugger(debugger);
  EXPECT_EQ(Run("debug(true, false);\na = 1;\necho a;\n"), "1");
  (void)Run("debug(true);\nthrow \"broken\";\n");
  EXPECT_EQ(m_executer->GetDebugger(), nullptr);
  EXPECT_EQ(debugger.Connections(), 0);
  EXPECT_EQ(m_log.Count("debug(true) ignored"), 1);
  CLunexString reply;
  EXPECT_FALSE(QNB::HandleDebuggerRequest("", "BREAK_ALL", reply));
}

// ---- Commands of the web server ------------------------------------------------------------------

TEST_F(DebuggerTest, HttpCommandsAnswerAndSetTheMode) {
  m_executer->AttachDebugger();
  QNBDebugger& client = *m_executer->GetDebugger();
  struct CHttpCase {
    const char* command;
    const char* data;
    const char* reply;
    int mode;
  };
  const CHttpCase cases[] = {
      {"BREAK_ALL", "", "BREAK_ALL", QNBDebugger::kModeBreakAll},
      {"RUN_TO_CURSOR", "", "RUN_TO_CURSOR", QNBDebugger::kModeRun},
      {"WAIT", "", "WAIT", QNBDebugger::kModeWait},
      {"RUNTIME_UPDATE", "", "RUNTIME_UPDATE", QNBDebugger::kModeRuntimeUpdate},
      // With data the breakpoints change and the mode stays.
      {"RUN_TO_BREAKPOINT", "RUN_TO_BREAKPOINT\r\nx.b\r\n1 \r\n", "RUN_TO_BREAKPOINT",
       QNBDebugger::kModeRuntimeUpdate},
      {"STEP", "", "FAILED", QNBDebugger::kModeRuntimeUpdate},
  };
  for (const CHttpCase& row : cases) {
    SCOPED_TRACE(row.command);
    CLunexString reply;
    client.HandleHttpCommand(row.data, row.command, reply);
    EXPECT_EQ(reply, row.reply);
    EXPECT_EQ(client.GetMode(), row.mode);
  }
  // An evaluation from a thread that runs no script.
  std::string eval;
  std::string failed;
  std::thread web([&] {
    CLunexString reply;
    client.HandleHttpCommand("1+1", "EVAL", reply);
    eval = reply;
    client.HandleHttpCommand("1+", "EVAL", reply);
    failed = reply;
  });
  web.join();
  EXPECT_EQ(eval, "EVAL RESULT\r\n1+1\r\n2");
  EXPECT_EQ(failed, "FAILED");
}

TEST_F(DebuggerTest, HttpBreakAllStopsTheNextStatement) {
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (DebuggerTestStartsWith(body, "RUNTIME UPDATE\r\n")) return DebuggerTestResumeUpdate();
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) return {"RUN TO BREAKPOINT\r\n"};
    return {};
  });
  UseDebugger(debugger);
  std::promise<void> paused;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  g_debuggerPaused = &paused;
  g_debuggerRelease = &released;
  std::thread script(
      [&] { EXPECT_EQ(Run("debug(true);\na = 1;\ndebuggerpause();\nz = 2;\necho z;\n"), "2"); });
  ASSERT_EQ(paused.get_future().wait_for(kDebuggerTestPatience), std::future_status::ready);
  CLunexString reply;
  ASSERT_TRUE(QNB::HandleDebuggerRequest("", "BREAK_ALL", reply));
  EXPECT_EQ(reply, "BREAK_ALL");
  release.set_value();
  script.join();
  g_debuggerPaused = nullptr;
  g_debuggerRelease = nullptr;
  std::vector<std::string> stops;
  for (const std::string& body : debugger.Received()) {
    if (DebuggerTestStartsWith(body, "DEBUG\r\n")) stops.push_back(DebuggerTestSection(body, "ROW"));
  }
  EXPECT_EQ(stops, std::vector<std::string>{"5"});
}

TEST_F(DebuggerTest, HttpCommandsWaitForTheStopsCommandLoop) {
  std::mutex orderLock;
  std::vector<std::string> order;
  const auto note = [&](const std::string& event) {
    std::lock_guard<std::mutex> guard(orderLock);
    order.push_back(event);
  };
  std::vector<std::thread> web;
  CFakeDebugger debugger([&](const std::string& body) -> std::vector<std::string> {
    if (!DebuggerTestStartsWith(body, "DEBUG\r\n") || !web.empty()) return {};
    // Two commands arrive while the script is stopped; they may run only once it resumed.
    for (const char* command : {"RUN_TO_BREAKPOINT", "RUN_TO_CURSOR"}) {
      web.emplace_back([&, command] {
        CLunexString reply;
        ASSERT_TRUE(QNB::HandleDebuggerRequest("", command, reply));
        note("reply " + std::string(reply));
      });
    }
    std::this_thread::sleep_for(100ms);
    note("resume");
    return {"RUN TO BREAKPOINT\r\n"};
  });
  UseDebugger(debugger);
  EXPECT_EQ(Run("debug(true, false);\na = 1;\necho a;\n"), "1");
  for (std::thread& thread : web) thread.join();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], "resume");
  EXPECT_EQ(debugger.Received().size(), 1u);
}

}  // namespace
