// DatabaseBuiltinsTest.cpp - the database and combo-box built-ins run by the executer over a
// real database server on SQLite files, and one DSN-less ODBC connection.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSDBValueStore.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

class CDatabaseTestHost final : public IQNBuiltinHost {
public:
  explicit CDatabaseTestHost(CDBServer* server) : m_server(server) {}
  CLunexString Translate(const CLunexString& textId) override { return "T:" + textId; }
  CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString& /*languageId*/) override {
    return textId;
  }
  CLunexString CreateTempFileName(const CLunexString& /*extension*/) override { return {}; }
  CLunexString GetCurrentSessionPath() override { return {}; }
  CDBServer* GetDatabaseServer() override { return m_server; }
  int ShowMessageBox(const CLunexString& /*text*/, const CLunexString& /*caption*/,
                     unsigned /*type*/) override {
    return 0;
  }

private:
  CDBServer* m_server;
};

// A standard connection on a fresh SQLite file, the test host installed, and an executer.
class DatabaseBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {
protected:
  void SetUp() override {
    CBuiltinsRunFixture::SetUp();
    ASSERT_NE(m_server.InitDB("SQLITE;" + m_folder.Str("std.db"), CDBServer::kStandardName), nullptr);
    QNB::SetBuiltinHost(&m_host);
    m_server.SetValueStore(&m_storeView);
  }
  void TearDown() override {
    QNB::SetBuiltinHost(nullptr);
    CBuiltinsRunFixture::TearDown();
  }
  // Runs the script text in the ECMA mode under the session path and returns its echo output.
  std::string Run(const std::string& text, const char* sessionPath = "S1") {
    return CBuiltinsRunFixture::Run(text, sessionPath);
  }
  void Exec(const char* sql) { ASSERT_TRUE(m_server.Exec(CLunexString(), sql)) << sql; }

  CQNSDBValueStore m_storeView;
  CDBServer m_server;
  CDatabaseTestHost m_host{&m_server};
};

TEST_F(DatabaseBuiltinsTest, CopyWritesTheCurrentRowBelowTheSessionPath) {
  Exec("CREATE TABLE t(x INTEGER, y TEXT)");
  Exec("INSERT INTO t VALUES(4, 'four')");
  EXPECT_EQ(Run("echo dbselect(\"\", \"SELECT x, y FROM t\", \"R\"); dbcopy(\"R\", \"ROW\")"), "1");
  int x = 0;
  CLunexString y;
  // SQLite record sets name their fields in capitals.
  EXPECT_TRUE(CQNSStore::GetInt("S1.ROW.X", x));
  EXPECT_EQ(x, 4);
  EXPECT_TRUE(CQNSStore::GetString("S1.ROW.Y", y));
  EXPECT_EQ(y, "four");
  // An unknown record set copies nothing.
  EXPECT_EQ(Run("dbcopy(\"NONE\", \"OTHER\"); echo 1"), "1");
  EXPECT_FALSE(CQNSStore::Exists("S1.OTHER"));
}

TEST_F(DatabaseBuiltinsTest, ExecuteWritesTheResultUnderTheSessionPath) {
  EXPECT_EQ(Run("echo dbexecute(\"\", \"CREATE TABLE t(x)\")"), "1");
  int result = -1;
  EXPECT_TRUE(CQNSStore::GetInt("S1.DBRESULT", result));
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(CQNSStore::Exists("DBRESULT"));
  // A failing statement and an unknown connection both answer false and write 0.
  EXPECT_EQ(Run("echo dbexecute(\"\", \"CREATE TABLE t(x)\"), dbgetlasterror(\"\") != \"\""), "01");
  EXPECT_TRUE(CQNSStore::GetInt("S1.DBRESULT", result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Run("dbexecute(\"\", \"INSERT INTO t VALUES(1)\"); echo dbexecute(\"NONE\", \"DELETE FROM t\")"),
            "0");
  EXPECT_TRUE(CQNSStore::GetInt("S1.DBRESULT", result));
  EXPECT_EQ(result, 0);
}

TEST_F(DatabaseBuiltinsTest, RecordSetsAreReadByNameAndReplacedByTheNextQuery) {
  Exec("CREATE TABLE t(x, y)");
  Exec("INSERT INTO t VALUES(1, 'a')");
  Exec("INSERT INTO t VALUES(2, 'b')");
  Exec("INSERT INTO t VALUES(3, 'c')");
  EXPECT_EQ(
      Run("echo dbselect(\"\", \"SELECT * FROM t ORDER BY x\", \"R\"), \"|\";"
          "echo dbgetstring(\"R\", \"y\"); dbskip(\"R\"); echo dbgetstring(\"R\", \"y\");"
          "dbgo(\"R\", 1); echo dbgetdouble(\"R\", \"x\"); dbgotop(\"R\"); echo dbgetstring(\"R\", \"y\");"
          "dbskip(\"R\"); dbskip(\"R\"); dbskip(\"R\"); echo \"|\", dbiseof(\"R\"), \"|\";"
          "echo dbselect(\"\", \"SELECT y, x FROM t WHERE x = 2\", \"R\"), dbgetstring(\"R\", \"y\"), \"|\";"
          "echo dbgetnumfields(\"R\"), dbgetfieldname(\"R\", 0), dbgetfieldnr(\"R\", \"x\"), \"|\";"
          "echo dbgetfieldname(\"R\", -1), \"|\", dbgetfieldname(\"R\", 2), \"|\";"),
      "3|ab3a|1|1b|2Y1|||");
}

// Unknown names (never opened, or a query on an unknown connection) give the neutral answers.
TEST_F(DatabaseBuiltinsTest, UnknownRecordSetsAnswerNeutrally) {
  Exec("CREATE TABLE t(x)");
  Exec("INSERT INTO t VALUES(5)");
  EXPECT_EQ(
      Run("echo dbselect(\"NONE\", \"SELECT * FROM t\", \"U\"), \"|\";"
          "echo dbiseof(\"U\"), dbgetdouble(\"U\", \"x\"), dbgetfieldnr(\"U\", \"x\"), dbgetnumfields(\"U\"),"
          "\"|\", dbgetfieldname(\"U\", 0), \"|\"; dbskip(\"U\"); dbgo(\"U\", 2); dbgotop(\"U\")"),
      "0|0000||");
  // A record set made in one run is unknown in the next, even in the same session.
  EXPECT_EQ(Run("echo dbselect(\"\", \"SELECT * FROM t\", \"R\"), dbgetnumfields(\"R\")"), "11");
  EXPECT_EQ(Run("echo dbgetnumfields(\"R\"), dbiseof(\"R\")"), "00");
  // An unknown stored statement still leaves a fresh, empty record set.
  EXPECT_EQ(Run("echo dbbuildtable(\"NO_SUCH_ID\", \"B\"), dbiseof(\"B\")"), "01");
}

// Stored statements take the run's dialog variables for their placeholders (quoted by the
// builder) and run on the connection their DATENBANK names.
TEST_F(DatabaseBuiltinsTest, StoredStatementsFillFromTheDialogVariables) {
  Exec("CREATE TABLE P2 (NAME TEXT, CITY TEXT)");
  Exec("CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT)");
  Exec("INSERT INTO SQL_STATEMENTS VALUES ('ON_CITY', 'SELECT NAME FROM P2 WHERE CITY = @CITY', '')");
  Exec("INSERT INTO SQL_STATEMENTS VALUES ('ADD', 'INSERT INTO P2 VALUES (@NAME, @CITY)', '')");
  Exec("INSERT INTO SQL_STATEMENTS VALUES ('ON_OTHER', 'SELECT 1', 'OTHER')");
  Exec(
      "CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context "
      "TEXT)");
  Exec("INSERT INTO SQL_IN_VARS VALUES ('ON_CITY', '@CITY', 'CITY', 'text', 'MASKE')");
  Exec("INSERT INTO SQL_IN_VARS VALUES ('ADD', '@NAME', 'NAME', 'text', 'MASKE')");
  Exec("INSERT INTO SQL_IN_VARS VALUES ('ADD', '@CITY', 'CITY', 'text', 'MASKE')");
  EXPECT_EQ(
      Run("setdlgvar(\"NAME\", \"O'Neil\"); setdlgvar(\"CITY\", \"Bern\");"
          "echo dbexecutestatement(\"ADD\"), dbbuildtable(\"ON_CITY\", \"B\"), dbgetstring(\"B\", \"NAME\"),"
          "\"|\", dbexecutestatement(\"ON_OTHER\"), dbbuildtable(\"ON_OTHER\", \"B\"), dbiseof(\"B\")"),
      "11O'Neil|000");
  int result = -1;
  EXPECT_TRUE(CQNSStore::GetInt("S1.DBRESULT", result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Run("echo dbbuildsql(\"ON_CITY\"), \"|\", dbbuildsql(\"NONE\")"),
            "SELECT NAME FROM P2 WHERE CITY = @CITY|");
}

TEST_F(DatabaseBuiltinsTest, SetStringOnlyLogs) {
  Exec("CREATE TABLE t(x)");
  Exec("INSERT INTO t VALUES('a')");
  EXPECT_EQ(Run("dbselect(\"\", \"SELECT * FROM t\", \"R\"); dbsetstring(\"R\", \"x\", \"b\");"
                "dbsetstring(\"R\", \"x\", \"c\"); echo dbgetstring(\"R\", \"x\")"),
            "a");
  EXPECT_EQ(m_log.Count("Orbisk: dbsetstring() nicht vorhanden!"), 2);
}

// SQLite names a column by its table only while the connection asks for full column names; the
// mode decides whether the record set keeps that qualified name or only the column's.
TEST_F(DatabaseBuiltinsTest, FullColumnModeNamesJoinFieldsByTable) {
  Exec("CREATE TABLE t(x, y)");
  Exec("CREATE TABLE u(x, z)");
  Exec("INSERT INTO t VALUES(1, 'ty')");
  Exec("INSERT INTO u VALUES(1, 'uz')");
  Exec("PRAGMA short_column_names = 0");
  Exec("PRAGMA full_column_names = 1");
  const std::string query = "dbselect(\"\", \"SELECT * FROM t JOIN u ON t.x = u.x\", \"J\");";
  EXPECT_EQ(
      Run("dbfullcolmode(1);" + query + "echo dbgetfieldname(\"J\", 0), \"|\", dbgetstring(\"J\", \"u.z\")"),
      "T.X|uz");
  int mode = 0;
  EXPECT_TRUE(CQNSStore::GetInt("S1.DBFULLCOLMODE", mode));
  EXPECT_EQ(mode, 1);
  // The mode stays for the session; another value gives plain names again.
  EXPECT_EQ(Run(query + "echo dbgetfieldname(\"J\", 2)"), "U.X");
  EXPECT_EQ(
      Run("dbfullcolmode(2);" + query +
          "echo dbgetfieldname(\"J\", 1), dbgetstring(\"J\", \"z\"), \"|\", dbgetstring(\"J\", \"u.z\")"),
      "Yuz|");
}

TEST_F(DatabaseBuiltinsTest, ConnectionsByNameSqliteAndOdbc) {
  const std::string first = m_folder.Str("first.db");
  const std::string second = m_folder.Str("second.db");
  EXPECT_EQ(Run("echo dbconnect(\"A\", \"SQLITE;" + first + "\"), dbexecute(\"A\", \"CREATE TABLE a(v)\")," +
                "dbexecute(\"A\", \"INSERT INTO a VALUES('first')\")," + "dbconnect(\"A\", \"SQLITE;" +
                second + "\"), dbconnect(\"\", \"SQLITE;" + second + "\")"),
            "11100");
  // The second connect kept the first connection.
  EXPECT_EQ(Run("echo dbselect(\"A\", \"SELECT v FROM a\", \"R\"), dbgetstring(\"R\", \"v\")"), "1first");
  EXPECT_EQ(Run("dbdisconnect(\"A\"); echo dbselect(\"A\", \"SELECT v FROM a\", \"R\")"), "0");

  const std::string odbc = "DRIVER={SQLite3};Database=" + first;
  if (Run("echo dbconnect(\"O\", \"" + odbc + "\")") != "1")
    GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  EXPECT_EQ(Run("echo dbselect(\"O\", \"SELECT v FROM a\", \"R\"), dbgetstring(\"R\", \"v\"), "
                "dbgetnumfields(\"R\"),"
                "dbgetfieldnr(\"R\", \"v\"); dbskip(\"R\"); echo dbiseof(\"R\")"),
            "1first101");
  EXPECT_EQ(Run("dbdisconnect(\"O\"); echo dbselect(\"O\", \"SELECT v FROM a\", \"R\")"), "0");
}

// ---- Combo-box builders ----

class ComboBuiltinsTest : public DatabaseBuiltinsTest {
protected:
  void SetUp() override {
    DatabaseBuiltinsTest::SetUp();
    Exec("CREATE TABLE t(a, b)");
    Exec("INSERT INTO t VALUES(1, 'one')");
    Exec("INSERT INTO t VALUES(2, 'x=y')");
    Exec("CREATE TABLE p(name TEXT, city TEXT, size INTEGER)");
    Exec("INSERT INTO p VALUES('O''Neil', 'Aachen', 3)");
    Exec("INSERT INTO p VALUES('Bob', 'Bonn', 5)");
    Exec("INSERT INTO p VALUES('Eve', '', 7)");
    Exec("CREATE TABLE OPERATOREN (ID TEXT, SQL_REPR TEXT, TYPE TEXT)");
    Exec("INSERT INTO OPERATOREN VALUES('OP_NE', '<>', 'REL')");
    Exec("INSERT INTO OPERATOREN VALUES('OP_OR', 'OR', 'LOG')");
  }
};

TEST_F(ComboBuiltinsTest, ItemListsOfTheFormats) {
  struct SCase {
    const char* call;
    const char* expected;
  } cases[] = {
      {"CreateCombobox1(\"xml\", \"SELECT a, b FROM t ORDER BY a\")", "1=one|2=x&amp;equal;y"},
      {"CreateCombobox1(\"Html\", \"SELECT a, b FROM t ORDER BY a\")",
       "<option value=\"1\">one</option>\n<option value=\"2\">x=y</option>\n"},
      {"CreateCombobox1(\"text\", \"SELECT a, b FROM t\")", ""},
      {"CreateCombobox1(\"xml\", \"SELECT a, b FROM missing\")", ""},
      // One column: value and text are the same; translation changes the text only.
      {"CreateCombobox1(\"XML\", \"t\", \"b\", 1, \"b\")", "one=T:one|x=y=T:x&amp;equal;y"},
      {"CreateCombobox1(\"XML\", \"p\", \"city\", 0, \"city DESC\")", "Bonn=Bonn|Aachen=Aachen|="},
      // Stored texts of common paths ending in UNITS, for "XML" only.
      {"CreateCombobox2(\"xml\", \"\", 0, 0, \"F.UNITS\", \"\")", "mm=&amp;lt;mm&amp;gt;|in=in"},
      {"CreateCombobox2(\"html\", \"\", 0, 0, \"F.UNITS\", \"\")", ""},
      {"CreateCombobox2(\"xml\", \"\", 0, 0, \"F.OTHER\", \"\")", ""},
  };
  ASSERT_TRUE(CQNSStore::SetString("S1.F.UNITS", "mm=<mm>|in=in"));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Run(std::string("echo ") + c.call), c.expected);
  }
}

// Store values become quoted literals, an empty value adds no condition.
TEST_F(ComboBuiltinsTest, ConditionValuesComeFromTheStoreQuoted) {
  ASSERT_TRUE(CQNSStore::SetString("S1.F.name", "O'Neil"));
  ASSERT_TRUE(CQNSStore::SetString("S1.F.size", ""));
  ASSERT_TRUE(CQNSStore::SetString("S1.G.name", "x' OR '1'='1"));
  EXPECT_EQ(Run("echo CreateCombobox1(\"xml\", \"p\", \"city\", 0, \"\", \"F\", \"name\", \"size\")"),
            "Aachen=Aachen");
  EXPECT_EQ(Run("var c = [\"name\"]; echo CreateCombobox1(\"xml\", \"p\", \"city\", 0, \"\", \"F\", c)"),
            "Aachen=Aachen");
  EXPECT_EQ(Run("echo CreateCombobox1(\"xml\", \"p\", \"city\", 0, \"\", \"G\", \"name\")"), "");
  // Builders 2 and 3: infer column, empty entries left out unless allowed, conditions as text.
  EXPECT_EQ(Run("echo CreateCombobox2(\"xml\", \"p\", 0, 0, \"F\", \"city\", \"name\")"), "Aachen=Aachen");
  EXPECT_EQ(Run("echo CreateCombobox2(\"xml\", \"p\", 0, 0, \"\", \"city\", \"\", \"size > 3\", \"city\")"),
            "Bonn=Bonn");
  EXPECT_EQ(
      Run("echo CreateCombobox3(\"xml\", \"\", \"p\", 0, 1, \"\", \"city\", \"\", \"size > 4\", \"city\")"),
      "=|Bonn=Bonn");
  EXPECT_EQ(Run("echo CreateCombobox3(\"xml\", \"NONE\", \"p\", 0, 1, \"\", \"city\")"), "");
}

TEST_F(ComboBuiltinsTest, OptionObjectAndStoredOperators) {
  ASSERT_TRUE(CQNSStore::SetString("S1.F.size", "5"));
  // Without "Format" the list is XML, without "DBID" it comes from the standard connection.
  EXPECT_EQ(Run("var o = {DataSource: \"p\", Infer: \"city\", OrderBy: \"city\"}; echo CreateCombobox4(o)"),
            "Aachen=Aachen|Bonn=Bonn");
  struct SCase {
    const char* op;
    const char* expected;
  } cases[] = {
      {"<>", "Aachen=Aachen"}, {"OP_NE", "Aachen=Aachen"}, {"OP_OR", ""},     {"<", "Aachen=Aachen"},
      {">=", "Bonn=Bonn"},     {"like", "Bonn=Bonn"},      {"", "Bonn=Bonn"}, {") OR 1=1 --", ""},
      {"<> '' OR size =", ""}, {"= 5 OR 1", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.op);
    ASSERT_TRUE(CQNSStore::SetString("S1.F.OP", c.op));
    EXPECT_EQ(Run("var o = {DataSource: \"p\", Infer: \"city\", CommonPath: \"F\","
                  "Conditions: {c: {Attr: \"size\", OpPath: \"OP\"}}}; echo CreateCombobox4(o)"),
              c.expected);
  }
  EXPECT_EQ(m_log.Count("combobox operator refused"), 4);
  // A plain member names a column compared with "=", an operator given as it stands is used.
  EXPECT_EQ(Run("var o = {Format: \"html\", DataSource: \"p\", Infer: \"city\", CommonPath: \"F\","
                "Conditions: {c: \"size\"}}; echo CreateCombobox4(o)"),
            "<option value=\"Bonn\">Bonn</option>\n");
  EXPECT_EQ(Run("var o = {DataSource: \"p\", Infer: \"city\", CommonPath: \"F\","
                "Conditions: {c: {Attr: \"size\", Op: \"<\"}}}; echo CreateCombobox4(o)"),
            "Aachen=Aachen");
  EXPECT_EQ(Run("echo DSsetInstFlags(1, 2), \"|\", CreateTable1(1, 2, {a: 1})"), "0|");
}

}  // namespace
