// StoreBindingsTest.cpp - the Storage, TechVal and PostVars script classes, run as scripts.
#include "script/bindings/StorageClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/TechvalueTestSupport.h"
#include "script/bindings/TechValClasses.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

// Runs scripts that use Storage, TechVal and PostVars and checks them twice: in the text the
// script echoes and, past the script classes, in CQNSStore itself. A run that is given "S1" binds
// script paths below that node, so what a script calls "DLG" is read back here as "S1.DLG". The
// store is reached through static calls and outlives a single script, so set-up and tear-down both
// remove the OBOBJ node, where temporary Storages keep their copies. Tests that need a restricted
// evaluation or a context they can destroy call EvalString themselves instead of Run.
class StorageClassTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    // The base fixture comes up first here and goes down last in TearDown, so both removals run
    // while it is in place.
    CBuiltinsRunFixture<testing::Test>::SetUp();
    (void)CQNSStore::Remove("OBOBJ");
  }
  void TearDown() override {
    (void)CQNSStore::Remove("OBOBJ");
    CBuiltinsRunFixture<testing::Test>::TearDown();
  }
  static std::string StoreText(const char* path) {
    CLunexString text;
    return CQNSStore::GetString(path, text) ? std::string(text) : "<none>";
  }
};

TEST_F(StorageClassTest, AStorageBindsItsPathBelowTheSessionPath) {
  CLunexString savedName;
  // This entry lies at the root and not below a test's session path, so its former value is kept
  // and put back. The flag tells an entry that was absent from one that held an empty text.
  const bool hadName = CQNSStore::GetString("CATALOG.NAME", savedName);
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.NAME", "Fixture Catalogue"));
  // Outside a session a Storage without a path works on the store's root.
  EXPECT_EQ(Run("s = new Storage(); echo s.getString(\"CATALOG.NAME\"), \"|\", s.getBasePath(), \"|\", "
                "s.ok() ? \"ok\" : \"not ok\";"),
            "Fixture Catalogue||ok");
  // Without this step later tests in the same process would read the fixture's name as the
  // catalogue's.
  if (hadName) {
    EXPECT_TRUE(CQNSStore::SetString("CATALOG.NAME", savedName));
  } else {
    CQNSStore::RemoveIfPresent("CATALOG.NAME");
  }

  EXPECT_EQ(Run("s = new Storage(\"DLG\"); s.setString(\"A\", \"v\"); echo s.getBasePath(), \"|\", "
                "s.ok() ? \"ok\" : \"not ok\";",
                "S1"),
            "DLG|ok");
  // Read from the root, the path carries the session prefix that getBasePath leaves out: the
  // script sees "DLG", the store has "S1.DLG".
  EXPECT_EQ(CQNSStore::GetKind("S1.DLG"), 1);
  EXPECT_EQ(StoreText("S1.DLG.A"), "v");
}

TEST_F(StorageClassTest, KeyMethodsReadAndWriteTheBoundNode) {
  // The nodes are written past the script classes, so the rows below read what the store holds and
  // not what an earlier script call may have left in an object. ARR has two elements, which is why
  // asking for its third key gives an empty text in "0,1,,2".
  ASSERT_TRUE(CQNSStore::SetInt("S1.DLG.ARR[0]", 7));
  ASSERT_TRUE(CQNSStore::SetInt("S1.DLG.ARR[1]", 8));
  ASSERT_TRUE(CQNSStore::SetString("S1.DLG.OBJ.A", "x"));
  ASSERT_TRUE(CQNSStore::SetInt("S1.DLG.OBJ.N", 2));
  ASSERT_TRUE(CQNSStore::SetString("S1.DLG.T", "text"));
  const struct {
    const char* script;
    const char* echo;
  } cases[] = {
      {"echo s.getKey(\"ARR\", 0), \",\", s.getKey(\"ARR\", 1), \",\", s.getKey(\"ARR\", 2), \",\", "
       "s.getSize(\"ARR\");",
       "0,1,,2"},
      // An object node comes back as the script object built from its sub-tree.
      {"o = s.get(\"OBJ\"); echo o.A, o.N + 1, \",\", typeof(s.get(\"NONE\"));", "x3,undefined"},
      {"echo typeof(s.getTechVal(\"T\")), \",\", s.get(\"T\");", "undefined,text"},
      // Three arguments are neither form of setTechVal.
      {"echo s.setTechVal(\"TV\", 1500, \"1/min\") ? \"stored\" : \"refused\", \",\", "
       "s.checkExist(\"TV\") ? \"there\" : \"absent\";",
       "refused,absent"},
      {"s.set(\"O2\", {a: 1, b: \"z\"}); echo s.getString(\"O2.b\"), s.getInt(\"O2.a\");", "z1"},
      {"echo s.copy(\"OBJ\", \"C\") ? s.getString(\"C.A\") : \"no copy\", \",\", "
       "s.move(\"C\", \"M\") ? s.checkExist(\"C\") : \"no move\", \",\", s.delete(\"M\") ? s.getSize(\"M\") "
       ": \"-\";",
       "x,0,0"},
  };
  // Each row binds s anew, but the store carries over from row to row. The last row therefore
  // works on a copy: OBJ is copied to C, C is moved to M, M is deleted, and the echo "x,0,0" shows
  // the copied text, then C gone, then M without members.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.script);
    EXPECT_EQ(Run(std::string("s = new Storage(\"DLG\");\n") + row.script, "S1"), row.echo);
  }
}

TEST_F(StorageClassTest, ABooleanIsStoredOnlyWhereItIsANumber) {
  QNBExecContext context(nullptr, "S1", nullptr, "");
  QNB::OBVal result;
  // Native mode: a boolean is the integer 1.
  QNB::SetMode(QNB::kModeDefault);
  ASSERT_TRUE(
      m_executer->EvalString("s = new Storage(\"DLG\"); s.set(\"B\", true)", &context, result, false, false));
  // Starts at a value the store is not expected to give, so a read that fails can't look like the
  // stored 1.
  int number = -1;
  EXPECT_TRUE(CQNSStore::GetInt("S1.DLG.B", number));
  EXPECT_EQ(number, 1);
  // Full ECMA keeps booleans as their own type, which the store does not take.
  QNB::SetMode(QNB::kModeFullEcmaWord);
  // The evaluation succeeds although the value is not taken: a refused boolean is no script error,
  // and the store has to be asked to see it.
  ASSERT_TRUE(
      m_executer->EvalString("s = new Storage(\"DLG\"); s.set(\"F\", true)", &context, result, false, false));
  EXPECT_FALSE(CQNSStore::Exists("S1.DLG.F"));
  // The refusal concerns the one value; the node the Storage is bound to stays.
  EXPECT_TRUE(CQNSStore::Exists("S1.DLG"));
}

TEST_F(StorageClassTest, AStorageThatCannotBindAnswersNeutrally) {
  // LEAF holds a text, so the path LEAF.X asks for a child below a leaf, and the Storage can't
  // bind to it.
  ASSERT_TRUE(CQNSStore::SetString("S1.LEAF", "x"));
  EXPECT_EQ(
      Run("u = new Storage(\"LEAF.X\");\n"
          "echo u.ok() ? \"ok\" : \"not ok\", \"|\", u.getBasePath(), \"|\", u.getString(\"A\"), \"|\", "
          "u.getInt(\"A\"), \"|\", typeof(u.get(\"A\")), \"|\", u.setString(\"A\", \"v\") ? \"set\" : \"not "
          "set\", "
          "\"|\", u.getSize(\"\"), \"|\", typeof(u.getTechVal(\"A\"));",
          "S1"),
      "not ok|||0|undefined|not set|0|undefined");
  // The failed binding must not have turned the leaf into an object node, which would have lost
  // its text.
  EXPECT_EQ(StoreText("S1.LEAF"), "x");
}

// The private copy of a temporary Storage: changes stay in it, and it goes with the object.
TEST_F(StorageClassTest, ATemporaryStorageWorksOnAPrivateCopy) {
  ASSERT_TRUE(CQNSStore::SetString("S1.SRC.A", "orig"));
  QNB::SetMode(QNB::kModeEcmaWord);
  // The context is on the heap so that the test can destroy it, and with it the script's
  // variables, while the test itself goes on.
  auto context = std::make_unique<QNBExecContext>(nullptr, "S1", nullptr, "");
  QNB::OBVal result;
  // The result joins three answers: t reads its own change, t has an empty base path, and r, bound
  // to the session path by an empty text, still reads the original below SRC. That makes
  // "changed", an empty part and "orig".
  ASSERT_TRUE(
      m_executer->EvalString("t = new Storage(\"SRC\", true); t.setString(\"A\", \"changed\");\n"
                             "r = new Storage(\"\");\n"
                             "t.getString(\"A\") + \"|\" + t.getBasePath() + \"|\" + r.getString(\"SRC.A\")",
                             context.get(), result, false, false));
  EXPECT_EQ(std::string(result.GetString()), "changed||orig");
  EXPECT_EQ(StoreText("S1.SRC.A"), "orig");
  // The private node is named by the object's id and the session path's key id.
  ASSERT_EQ(CQNSStore::GetCount("OBOBJ"), 1);
  CLunexString privateName;
  ASSERT_TRUE(CQNSStore::GetKeyAt("OBOBJ", 0, privateName));
  const std::string sessionKey = std::to_string(QNB::InternKey("S1"));
  // Strictly longer, because the object's id stands in front of the session key; it also keeps the
  // subtraction in the next check from wrapping around.
  ASSERT_GT(privateName.size(), sessionKey.size());
  EXPECT_EQ(std::string(privateName).substr(privateName.size() - sessionKey.size()), sessionKey);
  // Destroying the context frees t, and the private node goes with it: the count under OBOBJ falls
  // from 1 to 0.
  context.reset();
  EXPECT_EQ(CQNSStore::GetCount("OBOBJ"), 0);
}

TEST_F(StorageClassTest, XmlFilesAreWrittenAndReadOnlyOutsideRestrictedEvaluations) {
  ASSERT_TRUE(CQNSStore::SetString("S1.DLG.A", "v"));
  QNBExecContext context(nullptr, "S1", nullptr, "");
  // "<failed>" stands for a script that did not run to its end. A refused saveXML or loadXML is
  // different: the method answers false, the script goes on and yields its "not" text.
  auto eval = [&](const char* text, bool restricted) {
    QNB::OBVal result;
    if (!m_executer->EvalString(text, &context, result, false, restricted)) return std::string("<failed>");
    return std::string(result.GetString());
  };
  QNB::SetMode(QNB::kModeEcmaWord);
  const std::string file = m_folder.Str("dlg.xml");
  // The empty first argument saves the bound node itself, S1.DLG. Loading it as COPY then puts its
  // member A at S1.DLG.COPY.A.
  const std::string save =
      "s = new Storage(\"DLG\"); s.saveXML(\"\", \"" + file + "\") ? \"saved\" : \"not saved\"";
  const std::string load =
      "s = new Storage(\"DLG\"); s.loadXML(\"COPY\", \"" + file + "\") ? \"loaded\" : \"not loaded\"";

  EXPECT_EQ(eval(save.c_str(), true), "not saved");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'saveXML']\n"), 1);
  EXPECT_EQ(eval(save.c_str(), false), "saved");
  // By now the file exists, so this refusal comes from the restriction and not from a missing
  // file.
  EXPECT_EQ(eval(load.c_str(), true), "not loaded");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'loadXML']\n"), 1);
  EXPECT_FALSE(CQNSStore::Exists("S1.DLG.COPY"));
  EXPECT_EQ(eval(load.c_str(), false), "loaded");
  EXPECT_EQ(StoreText("S1.DLG.COPY.A"), "v");
  // A file that does not load leaves the node as it was.
  EXPECT_EQ(
      eval("s = new Storage(\"DLG\"); s.loadXML(\"COPY\", \"no-such.xml\") ? \"loaded\" : \"not loaded\"",
           false),
      "not loaded");
  EXPECT_EQ(StoreText("S1.DLG.COPY.A"), "v");
}

// ---- TechVal and PostVars ----------------------------------------------------------------------

// The unit tables of the technical-value tests with a speed in revolutions per minute and per
// second.
class TechValClassTest : public CBuiltinsRunFixture<CTechvalueUnitTablesTest> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture<CTechvalueUnitTablesTest>::SetUp();
    // The factors lead to rad/s: one 1/min is 2 pi / 60 = 0.10472 and one 1/s is 2 pi = 6.28319.
    // So 1500 1/min are 157.08 rad/s, which are 25 1/s, the pair of numbers the tests below
    // expect.
    ASSERT_TRUE(
        m_server.Exec(m_connection,
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('ROTATION', 'rad/s', 0, 1, 1, 1, 0);"
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('ROTATION', '1/min', 1, 1, 0, "
                      "0.10471975511965977, 0);"
                      "INSERT INTO QNTR_DIMENSIONS VALUES ('ROTATION', '1/s', 0, 1, 0, "
                      "6.283185307179586, 0);"
                      "INSERT INTO QNTR_UNITPROFILES VALUES ('PRF_SPEED', '1/min', 1, 1, 1, '%.0f', 1);"
                      "INSERT INTO QNTR_UNITPROFILES VALUES ('PRF_SPEED', '1/s', 0, 0, 0, '%.2f', 2);"));
    // Both servers are shared instances, so they are reset after the inserts; otherwise they could
    // answer from what they held before these rows existed.
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
  }
};

TEST_F(TechValClassTest, ATechValReadsItsQuantityInAnyUnit) {
  // The unit system and the lower-case "value" both answer with an empty text, hence the three
  // bars in a row. The last number comes back as "2.50", with the two decimals that the profile
  // row of the selected unit 1/s asks for.
  EXPECT_EQ(Run("t = new TechVal(1500, \"1/min\"); t.setSelectedUnit(\"1/s\");\n"
                "echo t.get(), \"|\", t.get(\"1/min\"), \"|\", t.getSelectedUnitID(), \"|\", "
                "t.getProfileID(), \"|\", "
                "t.getCurrentUnitSystem(), \"|\", t.getValue(\"value\"), \"|\";\n"
                "t.setValue(\"BASEVALUE\", \"2.5\"); echo t.getValue(\"BASEVALUE\");"),
            "25|1500|1/s|PRF_SPEED|||2.50");
  // Without arguments there is no technical value: a plain object without methods.
  EXPECT_EQ(Run("t = new TechVal(); echo typeof(t), \"|\", typeof(t.get);"), "object|undefined");
}

TEST_F(TechValClassTest, StorageKeepsATechValAndGivesItBack) {
  // setTechVal takes either a number with unit and profile or a TechVal object; the plain 5
  // without a unit is neither and is refused.
  EXPECT_EQ(
      Run("s = new Storage(\"DLG\");\n"
          "echo s.setTechVal(\"N\", 1500, \"1/min\", \"PRF_SPEED\") ? \"stored\" : \"refused\", \"|\";\n"
          "t = s.getTechVal(\"N\"); echo t.get(), \"|\", t.get(\"1/s\"), \"|\", s.get(\"N\"), \"|\";\n"
          "t.setSelectedUnit(\"1/s\"); echo s.setTechVal(\"M\", t) ? \"stored\" : \"refused\", \"|\", "
          "s.setTechVal(\"X\", 5) ? \"stored\" : \"refused\";",
          "S1"),
      "stored|1500|25|1500|stored|refused");
  double number = 0;
  CLunexString unit, profile;
  ASSERT_TRUE(CQNSStore::GetTechVal("S1.DLG.M", number, unit, profile));
  // The number is stored in the unit selected on t, so M holds 25 with 1/s and not the 1500 it was
  // made from. The conversion goes through floating-point factors, hence the tolerance.
  EXPECT_NEAR(number, 25, 1e-9);
  EXPECT_EQ(unit, "1/s");
  EXPECT_FALSE(CQNSStore::Exists("S1.DLG.X"));
}

// After clear and update the object still answers motor and 12, while getdlgvar gives an empty
// text for NAME. The object's members are thus its own values from creation and don't follow the
// dialog variables afterwards.
TEST_F(StorageClassTest, PostVarsMirrorTheSubmittedValuesAtCreation) {
  QNB::TextMap texts = {{"NAME", "motor"}, {"VALUE", "12"}};
  EXPECT_EQ(RunScriptWith(texts,
                          "#mode(ecma)\np = new PostVars(); echo p.NAME, \"|\", p.VALUE, \"|\";\n"
                          "p.clear(); p.update(); echo p.NAME, \"|\", p.VALUE, \"|\", getdlgvar(\"NAME\");",
                          "S1", nullptr),
            "motor|12|motor|12|");
}

}  // namespace
