// ObjBuiltinsMoreTest.cpp - the object built-ins that need the script manager: eval, scripteval
// and stringExecute over texts, their refusal in restricted evaluation, delete, and orbiskinit.
#include "script/engine/objects/ObjBuiltins.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/ExecuterSettings.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/methods/GlobalConversions.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/ExecuterTestSupport.h"

namespace {

class ObjBuiltinsMoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_GT(QNB::LinkObjectBuiltins(), 0);
    ASSERT_GT(QNB::LinkGlobalConversions(), 0);
    // The store may hold nothing there.
    (void)CQNSStore::Remove("CATALOG.ORBISK");
    QNB::SetShowErrorsFlag(false);
    m_executer = std::make_unique<QNBExecuter>();
    // Evaluated texts without a mode directive run in the default mode.
    QNB::SetDefaultMode(QNB::kModeEcmaWord);
    QNB::SetMode(QNB::kModeEcmaWord);
    m_context = std::make_unique<QNBExecContext>(nullptr, nullptr, nullptr, "");
  }
  void TearDown() override {
    m_context.reset();
    m_executer.reset();
    // The store may hold nothing there.
    (void)CQNSStore::Remove("CATALOG.ORBISK");
    QNB::SetDefaultMode(QNB::kModeDefault);
    QNB::SetMode(QNB::kModeDefault);
    QNB::SetShowErrorsFlag(false);
  }
  // The text of the value the evaluation gives; "<failed>" when it did not run.
  std::string Eval(const char* text, bool restricted = false) {
    QNB::OBVal result;
    if (!m_executer->EvalString(text, m_context.get(), result, false, restricted)) return "<failed>";
    return result.GetString(m_context.get());
  }

  CExecuterLogCapture m_log;
  std::unique_ptr<QNBExecuter> m_executer;
  std::unique_ptr<QNBExecContext> m_context;
};

TEST_F(ObjBuiltinsMoreTest, EvalRunsTextsInTheCallingContext) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"r = eval(\"1 + 2\"); r * 2", "6"},
      {"eval(\"q = 5\"); q * 3", "15"},
      {"s = \"y = 4; y + 1\"; scripteval(s) * 10", "50"},
      {"k = 7; eval(\"k + 1\")", "8"},
      {"function twice(v) { return v * 2 }\neval(\"twice(21)\")", "42"},
      // Texts come back whole (a block lets go of its statements' values once it has run).
      {"eval(\"t = 'ab'; t + 'c'\")", "abc"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Eval(row.text), row.value);
  }
}

TEST_F(ObjBuiltinsMoreTest, RestrictedEvaluationRefusesThem) {
  const struct {
    const char* text;
    const char* name;
  } refused[] = {
      {"r = eval(\"r = 9\")", "eval"},
      {"r = 1 + scripteval(\"r = 9\")", "scripteval"},
      {"if (1) { r = [stringExecute(\"$r = 9$\")] }", "stringExecute"},
      {"r = Object.fromDatabase(\"ANY\", \"SELECT 9\")", "Object.fromDatabase"},
  };
  for (const auto& row : refused) {
    SCOPED_TRACE(row.text);
    ASSERT_EQ(Eval("r = 0"), "0");
    EXPECT_EQ(Eval(row.text, true), "<failed>");
    EXPECT_EQ(m_log.Count(std::string("[ORBISK: eval error: restricted function '") + row.name + "']\n"), 1);
    // Nothing of the text ran, the evaluated text included.
    EXPECT_EQ(Eval("r"), "0");
  }
}

TEST_F(ObjBuiltinsMoreTest, StringExecuteEvaluatesAnActiveString) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"stringExecute(\"a$1 + 1$b\")", "a2b"},         {"n = 3; stringExecute(\"n=$n$\")", "n=3"},
      {"\"[\" + stringExecute(\"\") + \"]\"", "[]"},   {"\"[\" + stringExecute() + \"]\"", "[]"},
      {"stringExecute(\"plain text\")", "plain text"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Eval(row.text), row.value);
  }
}

TEST_F(ObjBuiltinsMoreTest, DeleteMakesVariablesAndMembersUndefined) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"a = 5; delete a; typeof a", "undefined"},
      {"b = 5; delete(b); typeof b", "undefined"},
      // The member stays, holding undefined.
      {"o = {x: 1, y: 2}; delete o.x; \"\" + objectmemberexist(o, \"x\") + \":\" + typeof o.x + \":\" + o.y",
       "1:undefined:2"},
      {"p = {a: {b: 3, c: 4}}; delete p.a.b; \"\" + objectsize(p.a) + \":\" + typeof p.a.b + \":\" + p.a.c",
       "2:undefined:4"},
      {"w = [1, 2, 3]; delete w[1]; \"\" + w.length() + \":\" + typeof w[1] + \":\" + w[2]", "3:undefined:3"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Eval(row.text), row.value);
  }
}

TEST_F(ObjBuiltinsMoreTest, OrbiskInitRereadsSettingsAndSetsTheDefaultSession) {
  m_context->SetSessionPath("SN7");
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.ORBISK.EXTRA_VERSION", "-beta"));
  EXPECT_EQ(m_executer->GetVersion(), "2.8.7");
  // Its effects on the version and the session path are what is tested.
  (void)Eval("orbiskinit()");
  EXPECT_EQ(m_executer->GetVersion(), "2.8.7-beta");
  EXPECT_EQ(m_context->GetSessionPath(), "SN1");
  ASSERT_TRUE(CQNSStore::Remove("CATALOG.ORBISK.EXTRA_VERSION"));
  // Its effects on the version and the session path are what is tested.
  (void)Eval("orbiskinit(1, 2)");
  EXPECT_EQ(m_executer->GetVersion(), "2.8.7");
}

// Native mode finds value methods through the script manager; there a plain name given to sort
// names the script's function of two arguments.
TEST_F(ObjBuiltinsMoreTest, NativeSortTakesAFunctionName) {
  QNB::SetDefaultMode(QNB::kModeDefault);
  QNB::SetMode(QNB::kModeDefault);
  CExecuterTempFolder folder;
  CExecuterWorkingFolder working{folder.Path()};
  folder.Write("scripts/sorting.b",
               "down(x, y) { return y - x }\n"
               "{ a = [1, 3, 2, 5, 4]; a.sort(down); b = [9, 10, 1]; b.sort(); echo a.join(\",\"), \" \", "
               "b.join(\",\") }\n");
  QNB::TextMap texts;
  QNB::OBVal result;
  m_executer->ExecScript(result, &texts, nullptr, "sorting", nullptr);
  // Without a comparator the texts decide, so 10 comes before 9.
  EXPECT_EQ(texts["ECHO_BUFFER"], "5,4,3,2,1 1,10,9") << m_log.Text();
}

// In native mode a value method that does not handle its call makes the call fail: a regular
// expression without the script's helper function is such a call; with the helper it runs.
// Without a script function of the name the RegExp answers itself; a script function wins.
TEST_F(ObjBuiltinsMoreTest, NativeRegExpMethodsPreferTheScriptFunction) {
  QNB::SetDefaultMode(QNB::kModeDefault);
  QNB::SetMode(QNB::kModeDefault);
  CExecuterTempFolder folder;
  CExecuterWorkingFolder working{folder.Path()};
  folder.Write("scripts/nohelper.b", "{ x = \"abc\".search(/b/); echo \"after \", x }\n");
  folder.Write("scripts/helper.b",
               "_search(re, s) { return 7 }\n{ x = \"abc\".search(/b/); echo \"after \", x }\n");
  QNB::OBVal result;
  QNB::TextMap missing;
  m_executer->ExecScript(result, &missing, nullptr, "nohelper", nullptr);
  EXPECT_EQ(missing["ECHO_BUFFER"], "after 1") << m_log.Text();
  EXPECT_EQ(m_log.Count("unknown function: "), 0);
  QNB::TextMap found;
  m_executer->ExecScript(result, &found, nullptr, "helper", nullptr);
  EXPECT_EQ(found["ECHO_BUFFER"], "after 7") << m_log.Text();
}

// Rows of a private SQLite database as the application's database server gives them.
class ObjBuiltinsDatabaseTest : public ObjBuiltinsMoreTest {
protected:
  void SetUp() override {
    ObjBuiltinsMoreTest::SetUp();
    // An empty file is an empty SQLite database.
    const std::string file = m_folder.Write("parts.db", "");
    ASSERT_NE(m_server.InitDB(CLunexString("SQLITE;") + file.c_str(), "PARTS_DB"), nullptr);
    ASSERT_TRUE(m_server.Exec(CLunexString("PARTS_DB"),
                              "CREATE TABLE parts (id INTEGER, name TEXT, price REAL, note TEXT)"));
    ASSERT_TRUE(m_server.Exec(CLunexString("PARTS_DB"), "INSERT INTO parts VALUES (1, 'Pump', 12.5, NULL)"));
    ASSERT_TRUE(m_server.Exec(CLunexString("PARTS_DB"), "INSERT INTO parts VALUES (2, 'Valve', 3.25, 'x')"));
    SetApplicationDBServer(&m_server);
  }
  void TearDown() override {
    SetApplicationDBServer(nullptr);
    ObjBuiltinsMoreTest::TearDown();
  }
  CExecuterTempFolder m_folder;
  CDBServer m_server;
};

TEST_F(ObjBuiltinsDatabaseTest, RowsBecomeObjectsOrArrays) {
  // The record set names its fields in upper case.
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"r = Object.fromDatabase(\"PARTS_DB\", \"SELECT id, name, price FROM parts ORDER BY id\"); "
       "\"\" + r.length() + \":\" + r[0].NAME + \":\" + r[1].ID * 10 + \":\" + r[1].PRICE * 4 + \":\" + "
       "objecttype(r[0])",
       "2:Pump:20:13:Object"},
      {"r = Object.fromDatabase(\"PARTS_DB\", \"SELECT id, name FROM parts ORDER BY id\", true); "
       "r[1][1] + \":\" + objectisarray(r[1]) + \":\" + r[0][0]",
       "Valve:1:1"},
      // With qualified names kept, a dotted column name becomes a member name with "_".
      {"r = Object.fromDatabase(\"PARTS_DB\", \"SELECT name AS \\\"p.n\\\", note FROM parts ORDER BY id\", "
       "false, true); "
       "r[0].P_N + \":\" + r[1].NOTE",
       "Pump:x"},
      {"r = Object.fromDatabase(\"PARTS_DB\", \"SELECT nothing FROM nowhere\"); \"\" + r.length() + "
       "objecttype(r)",
       "0Array"},
      {"r = Object.fromDatabase(\"NO_SUCH_DB\", \"SELECT 1\"); \"\" + r.length()", "0"},
      {"typeof Object.fromDatabase(\"PARTS_DB\")", "undefined"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Eval(row.text), row.value);
  }
}

}  // namespace
