// RecordSetBindingsTest.cpp - the DBRecSet and ZTable script classes over a real database server
// on a SQLite file: queries and the cursor, the row copied into the value store, Z-tables made,
// bound and re-queried, and the neutral answers without a record set or table.
#include "script/bindings/RecordSetClasses.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNZTable.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSDBValueStore.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "script/bindings/CatalogueValue.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

class CRecordSetTestHost final : public IQNBuiltinHost {
public:
  CRecordSetTestHost(CDBServer* server, CDataServer* dataServer)
      : m_server(server), m_dataServer(dataServer) {}
  CLunexString Translate(const CLunexString& textId) override { return textId; }
  CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString& /*languageId*/) override {
    return textId;
  }
  CLunexString CreateTempFileName(const CLunexString& /*extension*/) override { return {}; }
  CLunexString GetCurrentSessionPath() override { return {}; }
  CDBServer* GetDatabaseServer() override { return m_server; }
  CDataServer* GetDataServer() override { return m_dataServer; }
  int ShowMessageBox(const CLunexString& /*text*/, const CLunexString& /*caption*/,
                     unsigned /*type*/) override {
    return 0;
  }

private:
  CDBServer* m_server;
  CDataServer* m_dataServer;
};

// The catalogue's classes as the Z-table's products find them: one class "MOTOR" with the
// attributes ID and X.
class CRecordSetDataServer final : public IQNPDataServer {
public:
  CRecordSetDataServer() {
    (void)m_motor.SetId("MOTOR");
    (void)m_motor.SetValue("X", CVariant(0), nullptr);
  }
  CQNContainer* FindContainer(const CLunexString& id) override { return id == "MOTOR" ? &m_motor : nullptr; }
  CQNContainer* GetContainer(const CLunexString& id) override { return FindContainer(id); }
  CQNContainer* GetParentContainer(const CLunexString& /*id*/) override { return nullptr; }

private:
  CQNContainer m_motor;
};

// A standard connection on a fresh SQLite file with the table t(n, name) of three rows, the
// test host installed, and the store branch "P" cleared.
class RecordSetTest : public CBuiltinsRunFixture<testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture::SetUp();
    ASSERT_NE(m_server.InitDB("SQLITE;" + m_folder.Str("std.db"), CDBServer::kStandardName), nullptr);
    m_server.SetValueStore(&m_storeView);
    QNB::SetBuiltinHost(&m_host);
    SetApplicationDBServer(&m_server);
    SetCurrentDataServer(&m_dataServer);
    (void)CQNSStore::Remove("P");
    (void)CQNSStore::Remove("I");
    Exec("CREATE TABLE t(n INTEGER, name TEXT)");
    Exec("INSERT INTO t VALUES(1, 'one'), (2, 'two'), (3, 'three')");
  }
  void TearDown() override {
    (void)CQNSStore::Remove("P");
    (void)CQNSStore::Remove("I");
    SetCurrentDataServer(nullptr);
    SetApplicationDBServer(nullptr);
    QNB::SetBuiltinHost(nullptr);
    CBuiltinsRunFixture::TearDown();
  }
  std::string Run(const std::string& text, const char* sessionPath = "S1") {
    return CBuiltinsRunFixture::Run(text, sessionPath);
  }
  void Exec(const char* sql) { ASSERT_TRUE(m_server.Exec(CLunexString(), sql)) << sql; }
  static CQNZTable* StoredZTable(const char* path) {
    IQNObject* object = nullptr;
    return CQNSStore::GetObject(path, object) ? dynamic_cast<CQNZTable*>(object) : nullptr;
  }

  CQNSDBValueStore m_storeView;
  CDBServer m_server;
  CDataServer m_catalogue{&m_server};
  CRecordSetTestHost m_host{&m_server, &m_catalogue};
  CRecordSetDataServer m_dataServer;
};

constexpr const char* kSelectAll = "\"SELECT n, name FROM t ORDER BY n\"";

TEST_F(RecordSetTest, SelectTakesTwoOrThreeArgumentsAndWalksTheRows) {
  EXPECT_EQ(
      Run(std::string("r = new DBRecSet(); echo r.select(\"STANDARD_DB\", ") + kSelectAll +
          "), r.size(), r.getNumRecs(), \"|\";"
          "echo r.getString(\"name\"); r.skip(); echo r.getString(\"name\"); r.next(); "
          "echo r.getInt(\"n\"); r.go(-1); echo r.getString(\"name\"), \"|\";"
          // One or four arguments, or a connection the server does not know: nothing changes.
          "echo r.select(\"STANDARD_DB\"), r.select(\"STANDARD_DB\", \"SELECT 1\", false, 4), "
          "r.select(\"NONE\", \"SELECT 1\"), r.size(), r.getString(\"name\"), \"|\";"
          "r.skip(); r.skip(); echo r.ok(), r.isEof(), \"|\"; r.goTop(); echo r.ok(), r.getIntFromIdx(0), "
          "r.getStringFromIdx(1), r.getNumFields(), r.getFieldName(1), r.getFieldNr(\"name\"), "
          "r.checkFieldExist(\"nope\"), \"|\";"
          "echo r.setVal(\"name\", \"uno\"), r.getString(\"name\"), r.setValFromIdx(5, \"x\"), \"|\";"
          "r.clear(); echo r.size(), r.ok();"),
      "333|onetwo3two|0003two|01|11one2NAME10|1uno0|00");
}

TEST_F(RecordSetTest, ARecordSetNamedAfterConstructionRunsItsQuery) {
  EXPECT_EQ(Run(std::string("r = new DBRecSet(\"ignored\"); r.DBRecSet(\"STANDARD_DB\", ") + kSelectAll +
                "); echo r.size(), r.getString(\"name\");"),
            "3one");
}

TEST_F(RecordSetTest, CopyToStorageWritesTheRowByColumnType) {
  // With the third argument true the qualified column name "x.y" stays whole and nests.
  EXPECT_EQ(Run("r = new DBRecSet(); echo r.select(\"STANDARD_DB\", \"SELECT 7 AS i, 2.5 AS d, 'v' AS "
                "\\\"x.y\\\"\", "
                "true); r.copyToStorage(\"ROW\"); r.copyToStorage(\"\");"),
            "1");
  int i = 0;
  double d = 0;
  CLunexString text;
  EXPECT_TRUE(CQNSStore::GetInt("S1.ROW.I", i));
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(CQNSStore::GetDouble("S1.ROW.D", d));
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(CQNSStore::GetString("S1.ROW.X.Y", text));
  EXPECT_EQ(text, "v");
  // The empty key writes the row under the session path itself.
  EXPECT_TRUE(CQNSStore::GetInt("S1.I", i));
  EXPECT_TRUE(CQNSStore::GetString("S1.X.Y", text));
  // Two arguments cut the qualifier.
  EXPECT_EQ(Run("r = new DBRecSet(); r.select(\"STANDARD_DB\", \"SELECT 'w' AS \\\"x.y\\\"\"); "
                "r.copyToStorage(\"CUT\"); echo r.getFieldName(0);"),
            "Y");
  EXPECT_TRUE(CQNSStore::GetString("S1.CUT.Y", text));
  EXPECT_EQ(text, "w");
  // No session path and no key: nothing is written anywhere.
  EXPECT_EQ(
      Run("r = new DBRecSet(); echo r.select(\"STANDARD_DB\", \"SELECT 9 AS i\"); r.copyToStorage(\"\");",
          ""),
      "1");
  EXPECT_FALSE(CQNSStore::Exists("I"));
}

TEST_F(RecordSetTest, ARecordSetWithoutAQueryAnswersNeutrally) {
  EXPECT_EQ(
      Run("r = new DBRecSet(); r.goTop(); r.next(); r.go(2); r.delete(); r.copyToStorage(\"E\");"
          "echo r.getNumFields(), r.getFieldNr(\"n\"), \"[\", r.getString(\"n\"), r.getFieldName(0), \"]\", "
          "r.size(), r.ok(), r.isEof(), r.getBool(\"n\"), r.getDouble(\"n\"), r.setVal(\"n\", \"1\");"),
      "0-1[]001000");
  EXPECT_FALSE(CQNSStore::Exists("S1.E"));
}

TEST_F(RecordSetTest, RestrictedEvaluationsRunNoSqlOfTheirOwn) {
  QNBExecContext context(nullptr, "S1", nullptr, "");
  auto eval = [&](const char* text, bool restricted) { return Eval(context, text, restricted); };
  QNB::SetMode(QNB::kModeEcmaWord);
  ASSERT_EQ(eval("function rows() { r = new DBRecSet(); return typeof(r.select) }\n\"defined\"", false),
            "defined");
  // Refused, the object stays a plain one without methods.
  EXPECT_EQ(eval("rows()", true), "undefined");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'DBRecSet']\n"), 1);
  EXPECT_EQ(eval("rows()", false), "function");
  // Objects made outside reach no SQL of the restricted text: a ZTable's select and a DBRecSet's.
  ASSERT_EQ(eval("r = new DBRecSet(); z = new ZTable(\"\", \"\", \"Q\"); \"made\"", false), "made");
  EXPECT_EQ(eval("\"\" + z.select(\"STANDARD_DB\", \"SELECT n FROM t\") + r.select(\"STANDARD_DB\", \"SELECT "
                 "n FROM t\") "
                 "+ z.size() + r.size()",
                 true),
            "0000");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'select']\n"), 2);
  EXPECT_EQ(eval("\"\" + z.select(\"STANDARD_DB\", \"SELECT n FROM t\") + r.select(\"STANDARD_DB\", \"SELECT "
                 "n FROM t\")",
                 false),
            "33");
}

TEST_F(RecordSetTest, AZTableIsMadeOwnedOrBoundAtItsStorePath) {
  const struct {
    const char* name;
    const char* script;
    const char* echo;
  } cases[] = {
      {"two arguments refuse the class", "z = new ZTable(\"P\", \"-1\"); echo typeof(z.ok);", "undefined"},
      {"an owned empty table",
       "z = new ZTable(\"\", \"\", \"Q1\"); echo z.getValue(\"SQLID\"), z.ok(), z.size();", "Q100"},
      {"nothing at the path to bind",
       "z = new ZTable(\"P.Z\", \"-1\", \"Q1\"); echo z.ok(), z.resetParameter(\"\");", "00"},
      {"made at the path and bound again",
       "z = new ZTable(\"P.Z\", \"\", \"Q2\"); w = new ZTable(\"P.Z\", \"-1\", \"other\"); "
       "echo z.getValue(\"SQLID\"), w.getValue(\"SQLID\"), w.resetParameter(\"\");",
       "Q2Q21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.script, ""), c.echo);
  }
  // The store path keeps its dot when the session path is empty.
  CQNZTable* stored = StoredZTable(".P.Z");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetValueText("SQLID", nullptr, nullptr), "Q2");
  // With a session path the table lies below it; the store owns it after the script.
  EXPECT_EQ(Run("z = new ZTable(\"Z\", \"\", \"Q3\"); echo z.getValue(\"SQLID\");"), "Q3");
  ASSERT_NE(StoredZTable("S1.Z"), nullptr);
}

// In the full-ECMA mode, where booleans are values of their own.
TEST(CatalogueValueTest, AVariantBecomesTheScriptValueOfItsType) {
  CExecuterModeScope mode;
  QNB::SetMode(QNB::kModeFullEcmaWord);
  CQNContainer object;
  const struct {
    const char* name;
    CVariant value;
    const char* kind;
    const char* text;
  } cases[] = {
      {"bool", CVariant(true), "boolean", "true"},
      {"double", CVariant(0.25), "number", "0.25"},
      {"int", CVariant(12), "integer", "12"},
      {"unsigned", CVariant(7u), "integer", "7"},
      {"string", CVariant("x"), "string", "x"},
      {"no value", CVariant(), "integer", "0"},
      {"object", CVariant(static_cast<IQNObject*>(&object)), "integer", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QNB::OBVal value = QNB::ScriptValueOfVariant(c.value);
    const char* kind = value.IsBoolean()   ? "boolean"
                       : value.IsInteger() ? "integer"
                       : value.IsNumber()  ? "number"
                       : value.IsString()  ? "string"
                                           : "other";
    EXPECT_STREQ(kind, c.kind);
    EXPECT_EQ(std::string(value.GetString()), c.text);
  }
}

// A prototype names the data server's class, whose values the new table copies.
TEST_F(RecordSetTest, AZTableMadeFromAPrototypeCopiesTheClass) {
  CQNContainer* drive = m_catalogue.GetContainer("DRIVE");
  ASSERT_NE(drive, nullptr);
  ASSERT_TRUE(drive->SetValue("POWER", CVariant(750), nullptr));
  EXPECT_EQ(
      Run("z = new ZTable(\"\", \"DRIVE\", \"Q1\"); echo z.getValue(\"POWER\"), z.getValue(\"SQLID\");"),
      "750Q1");
}

TEST_F(RecordSetTest, AZTableGivesItsValuesByTypeAndRunsItsQueryWhenAsked) {
  auto* table = new CQNZTable();
  (void)table->SetId("MOTOR");
  (void)table->SetValue("SQL", CVariant("SELECT n AS x FROM t ORDER BY n"), nullptr);
  (void)table->SetValue("FLAG", CVariant(true), nullptr);
  (void)table->SetValue("RATIO", CVariant(0.25), nullptr);
  (void)table->SetValue("COUNT", CVariant(12), nullptr);
  (void)table->SetValue("CHILD.A", CVariant(1), nullptr);
  ASSERT_TRUE(CQNSStore::SetObject("S1.P", table, false));
  EXPECT_EQ(
      Run("z = new ZTable(\"P\", \"-1\", \"\"); echo z.getValue(\"FLAG\") === true, z.getValue(\"RATIO\"), "
          "z.getValue(\"COUNT\") + 1, z.getValue(\"SQL\").length > 0, z.getValue(\"CHILD\"), "
          "z.getValue(\"MISSING\"), \"|\", z.getValueAsString(\"RATIO\", \"%.3f\"), \"|\", "
          "z.getValueAsString(\"COUNT\", \"\");"),
      "10.2513100|0.250|12");
  EXPECT_EQ(Run("z = new ZTable(\"P\", \"-1\", \"\"); echo z.update(false), z.size(), z.getInt(\"x\"), \"|\";"
                "z.next(); echo z.instProduct(\"PROD\"), \"|\";"),
            "131|1|");
  // The product is a copy of the class filled from the current row.
  IQNObject* product = nullptr;
  ASSERT_TRUE(CQNSStore::GetObject("S1.PROD", product));
  EXPECT_EQ(product->GetValueText("X", nullptr, nullptr), "2");
  // Not forced, a current table keeps its rows; forced, it runs the query again.
  Exec("INSERT INTO t VALUES(4, 'four')");
  EXPECT_EQ(
      Run("z = new ZTable(\"P\", \"-1\", \"\"); echo z.update(false), z.size(), z.update(true), z.size();"),
      "1314");
}

TEST_F(RecordSetTest, AZTableWhoseStoreNodeWentAnswersNeutrally) {
  EXPECT_EQ(Run("z = new ZTable(\"P\", \"\", \"Q1\"); echo z.getValue(\"SQLID\"); delete(\"P\", \"\");"
                "echo \"|\", z.getValue(\"SQLID\"), z.ok(), z.update(true), z.size(), z.getFieldNr(\"x\"), "
                "z.instProduct(\"Q\"), z.resetParameter(\"\"), z.isEof();"),
            "Q1|0000-1001");
  EXPECT_EQ(StoredZTable("S1.P"), nullptr);
}

}  // namespace
