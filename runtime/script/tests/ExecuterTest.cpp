// ExecuterTest.cpp - tests of the script manager: running scripts by name, the table SCRIPTS,
// change detection, syntax reports, built-in registration and the evaluation of texts.
#include "script/engine/manager/QNBExecuter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

// Built-ins registered only for these tests: a probe that answers 1, a second registration of
// the same name and count that answers 2 and must never be called, and one for any count.
class CExecuterProbeFn final : public OrbiskUserFn {
public:
  CExecuterProbeFn(const char* name, int argCount, int answer)
      : OrbiskUserFn(name, true, argCount), m_answer(answer) {}
  void Run(QNBExecContext& /*context*/, TreeNode& callNode) override {
    callNode.SetValue(QNB::OBVal(m_answer));
  }

private:
  int m_answer;
};
CExecuterProbeFn g_executerProbe("executerprobe", 1, 1);
CExecuterProbeFn g_executerProbeTwice("executerprobe", 1, 2);
CExecuterProbeFn g_executerAnyCount("executeranycount", -1, 7);
// A restricted name with an argument count no real built-in uses.
CExecuterProbeFn g_executerRestrictedProbe("killTimer", 7, 9);

// For the test of two threads: executerhold(0) tells the waiting thread that a script runs and
// keeps that script running a while; executermark(n) appends n to the order of events.
std::mutex g_executerEventsLock;
std::string g_executerEvents;
std::promise<void>* g_executerHolding = nullptr;
class CExecuterHoldFn final : public OrbiskUserFn {
public:
  CExecuterHoldFn() : OrbiskUserFn("executerhold", true, 1) {}
  void Run(QNBExecContext& /*context*/, TreeNode& callNode) override {
    if (g_executerHolding != nullptr) g_executerHolding->set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    callNode.SetValue(QNB::OBVal(0));
  }
};
class CExecuterMarkFn final : public OrbiskUserFn {
public:
  CExecuterMarkFn() : OrbiskUserFn("executermark", true, 1) {}
  void Run(QNBExecContext& context, TreeNode& callNode) override {
    const QNB::OBVal& mark = TreeNode::Eval(callNode.GetChild(1), &context);
    std::lock_guard<std::mutex> hold(g_executerEventsLock);
    g_executerEvents += mark.GetString();
    callNode.SetValue(QNB::OBVal(0));
  }
};
CExecuterHoldFn g_executerHold;
CExecuterMarkFn g_executerMark;

void ExecuterTestWriteTime(const std::string& path, time_t seconds) {
  struct utimbuf times {};
  times.actime = seconds;
  times.modtime = seconds;
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

class ExecuterTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The store may hold nothing there.
    (void)CQNSStore::Remove("CATALOG.ORBISK");
    QNB::SetShowErrorsFlag(false);
    m_executer = std::make_unique<QNBExecuter>();
  }
  void TearDown() override {
    m_executer.reset();
    QNB::SetShowErrorsFlag(false);
  }
  // Runs the script and returns its echo output.
  std::string Run(const char* name) {
    QNB::TextMap texts;
    QNB::OBVal result;
    m_executer->ExecScript(result, &texts, nullptr, name, nullptr);
    return texts["ECHO_BUFFER"];
  }

  CExecuterTempFolder m_folder;
  CExecuterWorkingFolder m_workingFolder{m_folder.Path()};
  CExecuterModeScope m_mode;
  CExecuterLogCapture m_log;
  std::unique_ptr<QNBExecuter> m_executer;
};

TEST_F(ExecuterTest, MissingScriptIsReportedAndNothingRuns) {
  QNB::TextMap texts;
  QNB::OBVal result(5);
  m_executer->ExecScript(result, &texts, nullptr, "nosuch", nullptr);
  EXPECT_EQ(m_log.Count("[ORBISK: exec error, script 'NOSUCH.B' not found!]\n"), 1);
  EXPECT_EQ(m_executer->GetLastStatus(), QNBExecuter::kStatusNotFound);
  // Undefined: in native mode the integer 0.
  EXPECT_TRUE(result.IsUndefined() || (result.IsInteger() && result.ToInt() == 0));
  EXPECT_EQ(texts.count("ECHO_BUFFER"), 0u);
}

TEST_F(ExecuterTest, ScriptsRunFromFilesOnceParsed) {
  m_folder.Write("scripts/hello.b",
                 "\xEF\xBB\xBF"
                 "#mode(ecma)\r\na = 2\r\necho \"hello \", a * 3\r\n");
  EXPECT_EQ(Run("hello"), "hello 6");
  EXPECT_EQ(m_executer->GetLastStatus(), QNBExecuter::kStatusRan);
  EXPECT_EQ(m_log.Count("[ORBISK: exec '" + m_folder.Str("scripts/hello.b") + "']\n"), 1);
  // The tree is cached: a new text with the old time stamp is not read.
  const std::string file = m_folder.Str("scripts/hello.b");
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  m_folder.Write("scripts/hello.b", "#mode(ecma)\necho \"changed\"");
  ExecuterTestWriteTime(file, before.st_mtime);
  m_executer->GetScriptStore().SetLastCheck(0);
  EXPECT_EQ(Run("hello"), "hello 6");
}

// A sort hands its values to the comparator's parameters straight from the array: a comparator
// may change its parameters without changing the array or the next comparison, whether it is a
// function expression, a named function or one that takes fewer parameters.
TEST_F(ExecuterTest, ASortsComparatorMayChangeItsParameters) {
  m_folder.Write(
      "scripts/sorting.b",
      R"(byText(x, y) { var p = x; var q = y; x = "zz"; y = ""; if (p < q) return -1; if (p > q) return 1; return 0 }
{ a = ["b", "c", "a", "d"]; a.sort(function (x, y) { var p = x; var q = y; x = "zz"; y = ""; if (p < q) return -1; if (p > q) return 1; return 0 })
  echo a.join(), " "
  b = ["y", "w", "x"]; f = byText; b.sort(f); echo b.join(), " "
  o = [{v: 3}, {v: 1}, {v: 2}]; o.sort(function (x, y) { var d = x.v - y.v; x = 0; y = 0; return d })
  echo o[0].v, o[1].v, o[2].v, " "
  n = [3, 1, 2]; n.sort(function (x) { x = 100; return 0 }); echo n.length(), " ", n[0] + n[1] + n[2] })");
  EXPECT_EQ(Run("sorting"), "a,b,c,d w,x,y 123 3 6");
  EXPECT_EQ(m_executer->GetLastStatus(), QNBExecuter::kStatusRan);
}

// A sort's comparator keeps its activation from one comparison to the next; whatever a call does
// to it (a closure holding it, eval adding to it, an error, a sort or a recursion inside, the
// function redefined) the next comparison sees what a fresh activation would show.
TEST_F(ExecuterTest, ComparatorsOfASortSeeAFreshActivationEachTime) {
  struct SCase {
    const char* name;
    const char* script;
    const char* echo;
  };
  const SCase cases[] = {
      {"plain", "plain(p, q) { return p - q; }\n{ a = [5, 3, 12, 7, 1]; a.sort(plain); show(a) }",
       "1,3,5,7,12,"},
      {"closure",
       "cap(p, q) { g = function(b) { return p - b; }; return g(q); }\n"
       "{ a = [5, 3, 12, 7, 1]; a.sort(cap); show(a) }",
       "1,3,5,7,12,"},
      {"eval",
       "ev(p, q) { eval(\"var z = q - p\"); return z; }\n{ a = [5, 3, 12, 7, 1]; a.sort(ev); show(a) }",
       "12,7,5,3,1,"},
      {"local",
       "local(p, q) { var d = q - p; return d; }\n"
       "{ a = [5, 3, 12, 7, 1]; a.sort(local); show(a); a.sort(local); show(a) }",
       "12,7,5,3,1,12,7,5,3,1,"},
      {"error",
       "th(p, q) { if (p == 7 || q == 7) throw \"seven\"; return p - q; }\nplain(p, q) { return p - q; }\n"
       "{ a = [5, 3, 12, 7, 1]; try { a.sort(th); } catch (e) { echo e, \"|\"; } a.sort(plain); show(a) }",
       "seven|1,3,5,7,12,"},
      {"nested",
       "plain(p, q) { return p - q; }\nnest(p, q) { var t = [3, 1, 2]; t.sort(plain); return p - q + t[0] - "
       "1; }\n"
       "{ a = [5, 3, 12, 7, 1]; a.sort(nest); show(a) }",
       "1,3,5,7,12,"},
      {"recursion",
       "deep(p, q) { if (p > 100) return 0; return deep(p + 50, q) + p - q; }\n"
       "{ a = [5, 3, 12, 7, 1]; a.sort(deep); show(a) }",
       "1,7,12,3,5,"},
      {"redefined",
       "self(p, q) { self = function(a, b) { return b - a; }; return p - q; }\n"
       "{ a = [5, 3, 12, 7, 1]; a.sort(self); show(a); echo \"|\"; a.sort(self); show(a) }",
       "1,3,5,7,12,|12,7,5,3,1,"},
      {"outer",
       "{ k = 3; a = [5, 3, 12, 7, 1]; a.sort(function (x, y) { k = k + 1; return (x % k) - (y % k); }); "
       "show(a); echo k }",
       "1,3,12,5,7,18"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("comparator_") + c.name;
    m_folder.Write(
        "scripts/" + name + ".b",
        std::string("show(list) { for (var i = 0; i < list.length; i++) echo list[i], \",\"; }\n") +
            c.script);
    EXPECT_EQ(Run(name.c_str()), c.echo);
    EXPECT_EQ(m_executer->GetLastStatus(), QNBExecuter::kStatusRan);
  }
}

TEST_F(ExecuterTest, TheHandedValuesAreTheDialogVariablesOfTheRunAndOfItsNestedScripts) {
  m_folder.Write("scripts/outer.b",
                 "#mode(ecma)\nsetdlgvar(\"A\", \"x\");\nscriptexec(\"inner\");\n"
                 "echo getdlgvar(\"C\");\n");
  m_folder.Write("scripts/inner.b", "#mode(ecma)\nsetdlgvar(\"C\", getdlgvar(\"B\") + \"!\");\n");
  QNB::TextMap values{{"A", "1"}, {"B", "2"}};
  QNB::TextSet requestNames{"A", "B"};
  QNB::OBVal result;
  m_executer->ExecScript(result, &values, nullptr, "outer", nullptr, false, &requestNames);
  EXPECT_EQ(values["A"], "x");
  EXPECT_EQ(values["C"], "2!") << "the nested script read and wrote the same table";
  EXPECT_EQ(values["ECHO_BUFFER"], "2!");
  // What a script set is no longer the browser's value; what it did not touch still is.
  EXPECT_EQ(requestNames, (QNB::TextSet{"B"}));
}

TEST_F(ExecuterTest, AnEditedScriptIsParsedAgain) {
  const std::string file = m_folder.Write("scripts/edit.b", "echo \"one\"");
  ExecuterTestWriteTime(file, 1000000);
  EXPECT_EQ(Run("edit"), "one");
  m_folder.Write("scripts/edit.b", "echo \"two\"");
  ExecuterTestWriteTime(file, 1000100);
  // Within the check interval the old tree runs.
  EXPECT_EQ(Run("edit"), "one");
  m_executer->GetScriptStore().SetLastCheck(0);
  EXPECT_EQ(Run("edit"), "two");
  EXPECT_EQ(m_log.Count("[ORBISK: script '" + file + "' has changed, clear cache flag set.]\n"), 1);
  EXPECT_EQ(m_log.Count("[ORBISK: clear cache...  "), 1);
  EXPECT_EQ(Run("edit"), "two");
}

TEST_F(ExecuterTest, ScriptsComeFromTheTableScripts) {
  CDBServer server;
  SetApplicationDBServer(&server);
  const std::string file = m_folder.Write("catalog.db3", "");
  ASSERT_NE(server.InitDB("SQLITE;" + file, CDBServer::kStandardName), nullptr);
  ASSERT_TRUE(server.Exec(CLunexString(), "CREATE TABLE SCRIPTS (ID TEXT, CONTENT TEXT)"));
  ASSERT_TRUE(server.Exec(CLunexString(),
                          "INSERT INTO SCRIPTS VALUES ('STORED.B', '#mode(ecma)\r\nx = 40\r\necho x + 2')"));
  EXPECT_EQ(Run("stored"), "42");
  EXPECT_EQ(m_executer->GetLastStatus(), QNBExecuter::kStatusRan);
  EXPECT_EQ(Run("stored"), "42");
  SetApplicationDBServer(nullptr);
}

TEST_F(ExecuterTest, SyntaxReportListsTheLinesAroundTheError) {
  std::string content = "#mode(ecma)\r\nx = 1;\r\ny = @\r\n";
  for (int line = 4; line <= 15; ++line)
    content += 'z' + std::to_string(line) + " = " + std::to_string(line) + ";\r\n";
  const std::string file = m_folder.Write("scripts/broken.b", "\xEF\xBB\xBF" + content);
  QNB::OBVal result;
  m_executer->ExecScript(result, nullptr, nullptr, "broken", nullptr);
  const std::string fullLog = m_log.Text();
  // The first report block of the log.
  const size_t blockStart = fullLog.find("[ORBISK: ****");
  ASSERT_NE(blockStart, std::string::npos) << fullLog;
  const std::string log = fullLog.substr(blockStart, fullLog.find("]\n", blockStart) + 2 - blockStart);
  std::string lines = "1\t:#mode(ecma)\n2\t:x = 1;\n3=>\t:y = @\n";
  for (int line = 4; line <= 13; ++line)
    lines += std::to_string(line) + "\t:z" + std::to_string(line) + " = " + std::to_string(line) + ";\n";
  EXPECT_NE(log.find("[ORBISK: *************************************\nOrbisk error in file " + file + ":\n"),
            std::string::npos)
      << log;
  // Line 3 starts at byte 20 of the normalised text (the mark and the CRs gone); the error is
  // found at the '@' (byte 24), after which the parser stands: column 6.
  EXPECT_NE(log.find("Position:\t row=3\t col= 6\n\n" + lines + "]\n"), std::string::npos) << log;
  // In ecma mode a reported syntax error keeps the tree from running.
  EXPECT_FALSE(m_executer->GetRunFlag());
}

TEST_F(ExecuterTest, ErrorCountsAreKeptPerScript) {
  m_folder.Write("scripts/many.b", "#mode(ecma)\nx = @\ny = @\nz = @\n");
  m_folder.Write("scripts/single.b", "#mode(ecma)\nw = @\n");
  QNB::OBVal result;
  m_executer->ExecScript(result, nullptr, nullptr, "many", nullptr);
  EXPECT_EQ(m_log.Count("Orbisk error in file " + m_folder.Str("scripts/many.b")), 2);
  EXPECT_EQ(m_executer->GetErrorCount("many"), 3);
  m_executer->ExecScript(result, nullptr, nullptr, "single", nullptr);
  EXPECT_EQ(m_log.Count("Orbisk error in file " + m_folder.Str("scripts/single.b")), 1);
  m_executer->ClearCache(true);
  EXPECT_EQ(m_executer->GetErrorCount("many"), 0);
}

// A syntax error is always counted. Native mode with error messages off neither reports it nor
// keeps the tree from running (the error node yields false); with messages on, and in ecma
// mode, it is reported and the tree does not run. (A parse ended at a limit is reported in every
// mode and its tree never runs: the orbisk case operator_chain_too_long.)
TEST_F(ExecuterTest, SyntaxErrorsByModeAndSetting) {
  const struct {
    const char* name;
    bool showErrors;
    const char* script;
    const char* echo;
    const char* reported;  // empty: nothing reported
  } cases[] = {
      {"nativequiet", false, "main {\n  x = @\n  echo \"ran\"\n}\n", "ran", ""},
      {"nativeshown", true, "main {\n  x = @\n  echo \"ran\"\n}\n", "", "Syntax error, expected: '('\n"},
      {"ecmaquiet", false, "#mode(ecma)\nx = @\necho \"ran\"\n", "",
       "Illegal char/token in expression: '@'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QNB::SetShowErrorsFlag(c.showErrors);
    m_folder.Write(std::string("scripts/") + c.name + ".b", c.script);
    const int blocksBefore =
        m_log.Count("[ORBISK: *************************************\nOrbisk error in file");
    EXPECT_EQ(Run(c.name), c.echo);
    const int blocks =
        m_log.Count("[ORBISK: *************************************\nOrbisk error in file") - blocksBefore;
    EXPECT_GE(m_executer->GetErrorCount(c.name), 1);
    if (*c.reported == '\0') {
      EXPECT_EQ(blocks, 0) << m_log.Text();
      EXPECT_TRUE(m_executer->GetRunFlag());
    } else {
      EXPECT_GE(blocks, 1) << m_log.Text();
      EXPECT_EQ(m_log.Count(m_folder.Str(std::string("scripts/") + c.name + ".b") + ":\n" + c.reported), 1)
          << m_log.Text();
      EXPECT_FALSE(m_executer->GetRunFlag());
    }
  }
}

TEST_F(ExecuterTest, AScriptOfAnotherThreadWaitsForTheRunningOne) {
  // The first script runs a nested evaluation (its own thread takes the lock again) and holds
  // the run while the second thread asks for its own run, which must wait for the first to end.
  m_folder.Write("scripts/first.b",
                 "#mode(ecma)\nexecutermark(eval(\"1\"))\nexecuterhold(0)\nexecutermark(2)\n");
  m_folder.Write("scripts/second.b", "#mode(ecma)\nexecutermark(3)\n");
  g_executerEvents.clear();
  std::promise<void> holding;
  g_executerHolding = &holding;
  std::thread second([&] {
    holding.get_future().wait();
    QNB::OBVal result;
    m_executer->ExecScript(result, nullptr, nullptr, "second", nullptr);
  });
  // Only that the two runs do not overlap is tested here.
  (void)Run("first");
  second.join();
  g_executerHolding = nullptr;
  EXPECT_EQ(g_executerEvents, "123");
  EXPECT_EQ(m_executer->GetLastStatus(), QNBExecuter::kStatusRan);
}

TEST_F(ExecuterTest, BuiltinsAreRegisteredOncePerNameAndCount) {
  m_folder.Write("scripts/probe.b", "#mode(ecma)\necho executerprobe(0), executeranycount(1, 2, 3)");
  EXPECT_EQ(Run("probe"), "17");
  EXPECT_EQ(m_log.Count("[ORBISK: User function 'executerprobe' already known.]\n"), 1);
  EXPECT_EQ(m_executer->FindUserFunction("executerprobe", 1), &g_executerProbe);
  EXPECT_EQ(m_executer->FindUserFunction("executeranycount", 5), &g_executerAnyCount);
  EXPECT_EQ(m_executer->FindUserFunction("executerprobe", 2), nullptr);
}

// Texts evaluated in a context of their own.
class ExecuterEvalTest : public ExecuterTest {
protected:
  void SetUp() override {
    ExecuterTest::SetUp();
    m_context = std::make_unique<QNBExecContext>(nullptr, nullptr, nullptr, "");
  }
  void TearDown() override {
    m_context.reset();
    ExecuterTest::TearDown();
  }
  std::unique_ptr<QNBExecContext> m_context;
};

TEST_F(ExecuterEvalTest, TextsGiveTheirValue) {
  QNB::OBVal result;
  ASSERT_TRUE(m_executer->EvalString("a = 6; a * 7", m_context.get(), result, false, false));
  EXPECT_EQ(result.GetString(), "42");
  ASSERT_TRUE(m_executer->EvalString("a + 1", m_context.get(), result, false, false));
  EXPECT_EQ(result.GetString(), "7");
  const size_t logBefore = m_log.Text().size();
  EXPECT_FALSE(m_executer->EvalString("()", m_context.get(), result, false, false));
  EXPECT_FALSE(m_executer->EvalString("", m_context.get(), result, false, false));
  EXPECT_FALSE(m_executer->EvalString("a", 0, m_context.get(), result, false, false));
  EXPECT_EQ(m_log.Text().size(), logBefore);
  EXPECT_EQ(m_executer->EvalToString("2 * 21", nullptr), "42");
  EXPECT_EQ(m_executer->EvalToString("", nullptr), "");
}

TEST_F(ExecuterEvalTest, FailedTextsRaiseAnEvalError) {
  QNB::OBVal result;
  EXPECT_FALSE(m_executer->EvalString("x = (1 + ;", m_context.get(), result, false, false));
  EXPECT_EQ(m_log.Count("[ORBISK: EvalError, parse failed, source: x = (1 + ;...]\n"), 1);
  EXPECT_FALSE(m_executer->EvalString("b = 1; { c = 2", m_context.get(), result, false, false));
  EXPECT_EQ(m_log.Count("[ORBISK: EvalError, "), 2);
  // The evaluation leaves the run flag as it found it.
  EXPECT_TRUE(m_executer->GetRunFlag());
}

TEST_F(ExecuterEvalTest, RestrictedTextsRefuseRestrictedCallsAnywhere) {
  QNB::OBVal result;
  const struct {
    const char* text;
    const char* name;
  } refused[] = {
      {"r = readfile(\"secret.txt\")", "readfile"},
      {"r = 1; q = 2 + writefile(\"out.txt\", \"x\") * 3", "writefile"},
      {"if (1) { r = [1, shellexecute(\"rm\")] }", "shellexecute"},
      {"r = 3; scriptexec(\"other\")", "scriptexec"},
      {"r = stringExecute(\"<<x>>\")", "stringExecute"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.text);
    ASSERT_TRUE(m_executer->EvalString("r = 0", m_context.get(), result, false, false));
    EXPECT_FALSE(m_executer->EvalString(row.text, m_context.get(), result, false, true));
    EXPECT_EQ(m_log.Count(std::string("[ORBISK: eval error: restricted function '") + row.name + "']\n"), 1);
    // Nothing of the text ran.
    ASSERT_TRUE(m_executer->EvalString("r", m_context.get(), result, false, false));
    EXPECT_EQ(result.GetString(), "0");
  }
  ASSERT_TRUE(m_executer->EvalString("r = 5 * 5", m_context.get(), result, false, true));
  EXPECT_EQ(result.GetString(), "25");
}

TEST_F(ExecuterEvalTest, RestrictedTextsRefuseRestrictedCallsOfFunctionsTheyCall) {
  QNB::SetMode(QNB::kModeEcmaWord);
  QNB::OBVal result;
  // The function's tree outlives the evaluation that defined it.
  ASSERT_TRUE(m_executer->EvalString("function callsIt() { return killTimer(1, 2, 3, 4, 5, 6, 7) }",
                                     m_context.get(), result, false, false));
  ASSERT_TRUE(m_executer->EvalString("callsIt()", m_context.get(), result, false, false));
  EXPECT_EQ(result.GetString(), "9");
  result = QNB::OBVal(0);
  // The refused call and its log line are what is tested; the result is checked below.
  (void)m_executer->EvalString("callsIt()", m_context.get(), result, false, true);
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'killTimer']\n"), 1);
  EXPECT_NE(result.GetString(), "9");
}

TEST(ExecuterObjectTextTest, ObjectTextShapes) {
  const struct {
    const char* text;
    bool looks;
  } cases[] = {{"{}", false},    {"{a:1}", true}, {"[1,2] \n", true},
               {"{a:1]", false}, {"x{}", false},  {"[1", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(QNBExecuter::LooksLikeObjectText(row.text), row.looks);
  }
}

}  // namespace
