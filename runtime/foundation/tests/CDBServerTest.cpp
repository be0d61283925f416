// CDBServerTest.cpp - tests of the database server: connect strings, queries, stored statements.
#include "foundation/data/CDBServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CODBCConnection.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/CSQLiteEngine.h"
#include "foundation/data/CTextDB.h"
#include "foundation/data/IDBValueStore.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/ServerMessages.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Runs CDBServer against real databases in a temporary folder, which this helper fills through
// sqlite3 directly. The tests go from opening connect strings under names, through plain queries,
// to stored statements, whose texts lie in SQL_STATEMENTS and whose placeholders lie in
// SQL_IN_VARS. A stored text has its line feeds decoded and its tabs and comments removed before
// values go in, formatted by their declared kind. Values come from a mask, a value store or a
// search object, and fakes play the last two. The fixture creates the catalogue file but does not
// open it, so tests that need it call OpenCatalogue first.
void DBServerTestMakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // With the create flag a file that already exists is opened as it is, so a second call adds
  // tables to it; the test of the alternatives does this with the catalogue.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // Copied before sqlite3_free gives back the buffer, because the assertion at the end still
  // prints the text.
  const std::string error = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(result, SQLITE_OK) << error;
}

// The catalogue database of the stored-statement tests. SQL texts are written as SQL_STATEMENTS
// holds them: a line feed is the two characters backslash and n.
constexpr const char* kDBServerTestCatalogue = R"SQL(
CREATE TABLE PEOPLE (NAME TEXT, AGE INTEGER, CITY TEXT);
INSERT INTO PEOPLE VALUES ('O''Neil', 40, 'Bern');
INSERT INTO PEOPLE VALUES ('Smith', 25, 'Basel');
INSERT INTO PEOPLE VALUES ('@AGE', 33, 'Chur');
CREATE TABLE SQL_STATEMENTS (id TEXT, sql_statement TEXT, DATENBANK TEXT);
INSERT INTO SQL_STATEMENTS VALUES ('BY_NAME',
  'SELECT NAME FROM PEOPLE -- the one asked for\nWHERE NAME = @NAME AND AGE >'||char(9)||'@AGE', '');
INSERT INTO SQL_STATEMENTS VALUES ('BY_CITY',
  'SELECT NAME FROM PEOPLE WHERE CITY = @CITY AND AGE > @MIN AND NAME <> @NAME', '');
INSERT INTO SQL_STATEMENTS VALUES ('IDS', 'SELECT @ID2, @ID, @ID2X', '');
INSERT INTO SQL_STATEMENTS VALUES ('ADD_PERSON', 'INSERT INTO PEOPLE VALUES (@NAME, @AGE, @CITY)', '');
INSERT INTO SQL_STATEMENTS VALUES ('ON_OTHER', 'SELECT V FROM OTHER_T', 'OTHER');
INSERT INTO SQL_STATEMENTS VALUES ('ON_NOWHERE', 'SELECT 1', 'NOWHERE');
INSERT INTO SQL_STATEMENTS VALUES ('O''Brien', 'SELECT 7 AS N', '');
INSERT INTO SQL_STATEMENTS VALUES ('BY_WORDS', 'SELECT ID FROM @TABLES WHERE @WORDS AND N = @N', '');
CREATE TABLE SQL_IN_VARS (SQL_ID TEXT, sql_in_var TEXT, prog_var TEXT, format TEXT, prog_context TEXT);
INSERT INTO SQL_IN_VARS VALUES ('BY_NAME', '@NAME', 'NAME', 'Text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('BY_NAME', '@AGE', 'AGE', 'number', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('BY_CITY', '@CITY', 'CITY', 'text', 'ADDR');
INSERT INTO SQL_IN_VARS VALUES ('BY_CITY', '@MIN', 'MIN', 'int', 'LIMITS');
INSERT INTO SQL_IN_VARS VALUES ('BY_CITY', '@NAME', 'NAME', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('IDS', '@ID', 'ID', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('IDS', '@ID2', 'ID2', 'int', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('ADD_PERSON', '@NAME', 'NAME', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('ADD_PERSON', '@AGE', 'AGE', 'number', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('ADD_PERSON', '@CITY', 'CITY', 'text', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('BY_WORDS', '@TABLES', 'Tables', 'SQL', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('BY_WORDS', '@WORDS', 'Words', 'sql', 'MASKE');
INSERT INTO SQL_IN_VARS VALUES ('BY_WORDS', '@N', 'N', 'number', 'MASKE');
)SQL";

// The value store as a map of paths to texts; records what was written, with its kind.
class CFakeValueStore : public IDBValueStore {
public:
  bool GetText(const CLunexString& path, CLunexString& text) override {
    const auto found = m_values.find(path);
    if (found == m_values.end()) return false;
    text = found->second;
    return true;
  }
  void EnsureObjectNode(const CLunexString& path) override { m_objectNodes.push_back(path); }
  // The kind goes in front of the value, so a test sees which setter was called as well as what it
  // got: true becomes bool:1.
  void SetBool(const CLunexString& path, bool value) override {
    m_written[path] = value ? "bool:1" : "bool:0";
  }
  void SetInt(const CLunexString& path, int value) override {
    m_written[path] = "int:" + std::to_string(value);
  }
  void SetDouble(const CLunexString& path, double value) override {
    m_written[path] = "double:" + std::to_string(value);
  }
  void SetText(const CLunexString& path, const CLunexString& value) override {
    m_written[path] = "text:" + value;
  }

  // Reads come from m_values and writes go to m_written, so what the server writes does not answer
  // a later GetText.
  std::map<CLunexString, CLunexString> m_values;
  std::map<CLunexString, std::string> m_written;
  std::vector<CLunexString> m_objectNodes;
};

class CDBServerTest : public testing::Test {
protected:
  void SetUp() override {
    m_catalogue = PathOf("catalogue.db");
    DBServerTestMakeDatabase(m_catalogue, kDBServerTestCatalogue);
    // The trace is one shared instance, so an old one is destroyed before this test sets its own
    // file.
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(PathOf("log.txt"));
    QNLogTrace::GetInstance().Enable();
    m_server.SetValueStore(&m_store);
  }
  void TearDown() override {
    EXPECT_TRUE(m_server.CloseAll());
    QNLogTrace::Destroy();
  }

  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
  // Flush comes first because the file is read through a separate stream, which cannot see lines
  // still held in memory.
  std::string Log() {
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(PathOf("log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void OpenCatalogue() {
    ASSERT_NE(m_server.InitDB("SQLITE;" + m_catalogue, CDBServer::kStandardName), nullptr);
  }
  // The NAME column of every row of the stored statement run with the mask.
  std::vector<std::string> SelectNames(const char* id, const CStatementVariableMap& mask) {
    CDBRecSet handle;
    // No row is a valid answer here; the names are what the callers compare.
    (void)m_server.SelectStatement(id, handle, "", mask, false);
    std::vector<std::string> names;
    for (handle.GoTop(); !handle.IsEof(); handle.Next()) names.push_back(handle.GetString("NAME").Str());
    return names;
  }

  // The order of these members matters. m_folder is taken from m_tempFolder, and destruction runs
  // in reverse, so the server goes before the store it points to and before the folder.
  CTempFolder m_tempFolder{"dbserver"};
  const std::string m_folder = m_tempFolder.Path();
  std::string m_catalogue;
  CFakeValueStore m_store;
  CDBServer m_server;
};

// Each database has one WHICH row naming it, so the row that comes back tells which alternative
// was opened. Alternatives are separated by a bar and tried from the left. One may repeat the
// SQLITE; prefix or carry DBQ=, and $PROGDIR$ stands for the program folder.
TEST_F(CDBServerTest, SQLiteAlternativesOpenTheFirstThatExists) {
  const std::string other = PathOf("other.db");
  DBServerTestMakeDatabase(other, "CREATE TABLE WHICH (V TEXT); INSERT INTO WHICH VALUES ('other');");
  DBServerTestMakeDatabase(m_catalogue,
                           "CREATE TABLE WHICH (V TEXT); INSERT INTO WHICH VALUES ('catalogue');");
  // Existing is not enough to be chosen. The text is longer than the 16-byte header of an SQLite
  // file, so its content and not its size rules it out.
  const std::string notADatabase = PathOf("notes.txt");
  std::ofstream(notADatabase) << "plain text that is surely longer than sixteen bytes\n";

  const CLunexString savedProgramFolder = CRuntimeContext::Instance().GetDirectory(false);
  CRuntimeContext::Instance().SetProgramFolder(m_folder);
  struct Case {
    std::string connect;
    const char* expected;  // the WHICH row of the database that opened
  };
  const std::vector<Case> cases = {
      {"SQLITE;DBQ=" + PathOf("missing.db") + "|$PROGDIR$/other.db", "other"},
      {"SQLITE;" + m_catalogue + "|" + other, "catalogue"},
      {"SQLITE;" + notADatabase + "|" + PathOf("gone.db") + "|SQLITE;DBQ=" + other, "other"},
      {"SQLITE;$PROGDIR$/catalogue.db", "catalogue"},
      {"SQLITE;" + PathOf("missing.db") + "|SQLITE;" + other, "other"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.connect);
    CDBConnection* connection = m_server.InitDB(testCase.connect, "DB");
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(m_server.GetDB("DB"), connection);
    CDBRecSet handle;
    EXPECT_EQ(m_server.Select("DB", "SELECT V FROM WHICH", handle, false), 1);
    EXPECT_EQ(handle.GetString("V"), testCase.expected);
    EXPECT_TRUE(m_server.CloseDB("DB"));
  }
  CRuntimeContext::Instance().SetProgramFolder(savedProgramFolder);
  // Alternatives that were passed over must not be left behind as new, empty files.
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing.db")));
  EXPECT_FALSE(std::filesystem::exists(PathOf("gone.db")));
  EXPECT_FALSE(m_server.CloseDB("DB"));
}

// Missing files are skipped, except that the last alternative may be created. With first.db and
// second.db both missing, second.db is made and first.db is not.
TEST_F(CDBServerTest, LastAlternativeBecomesANewDatabase) {
  struct Case {
    std::string connect;
    std::string created;
  };
  const std::vector<Case> cases = {
      {"SQLITE;" + PathOf("new.db"), PathOf("new.db")},
      {"SQLITE;DBQ=" + PathOf("first.db") + "|" + PathOf("second.db"), PathOf("second.db")},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.connect);
    ASSERT_NE(m_server.InitDB(testCase.connect, "NEW"), nullptr) << m_server.GetLastError("NEW");
    // SQLite writes the file header only with the first content, so a table is needed before the
    // file can be checked.
    EXPECT_TRUE(m_server.Exec("NEW", "CREATE TABLE T (A); INSERT INTO T VALUES (1)"));
    EXPECT_TRUE(m_server.CloseDB("NEW"));
    std::ifstream file(testCase.created, std::ios::binary);
    std::string header(15, '\0');
    file.read(header.data(), 15);
    EXPECT_EQ(header, "SQLite format 3");
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("first.db")));
}

TEST_F(CDBServerTest, ConnectStringWithoutAWorkingAlternativeBindsNothing) {
  // Neither can be opened: the first is missing, the second lies in a folder that does not exist.
  const std::string connect = "SQLITE;" + PathOf("a.db") + "|" + PathOf("none/b.db");
  EXPECT_EQ(m_server.InitDB(connect, "DB"), nullptr);
  EXPECT_EQ(m_server.GetDB("DB"), nullptr);
  // The error can be asked under a name that was never bound. rfind with position 0 tests the
  // beginning of the text; the message also carries the connect string and SQLite's own reason.
  const CLunexString error = m_server.GetLastError("DB");
  EXPECT_EQ(error.rfind("Error InitDB: ", 0), 0U) << error;
  EXPECT_NE(error.find(connect), std::string::npos);
  EXPECT_NE(error.find("unable to open database file"), std::string::npos);
  EXPECT_NE(Log().find("Error InitDB: "), std::string::npos);

  // An encrypted form of a file that is no plain database is refused with the reason.
  const std::string secret = PathOf("secret.db");
  std::ofstream(secret, std::ios::binary) << std::string(64, 'x');
  EXPECT_EQ(m_server.InitDB("SQLITE;:cerod::" + secret, "DB"), nullptr);
  EXPECT_NE(m_server.GetLastError("DB").find("CEROD"), std::string::npos) << m_server.GetLastError("DB");

  // A trailing "|" gives an empty alternative: a private temporary database.
  CDBConnection* temporary = m_server.InitDB("SQLITE;" + PathOf("a.db") + "|", "TEMP");
  ASSERT_NE(temporary, nullptr);
  EXPECT_TRUE(m_server.Exec("TEMP", "CREATE TABLE T (A)"));
}

TEST_F(CDBServerTest, NamesAreBoundOnce) {
  OpenCatalogue();
  CDBConnection* first = m_server.GetDB(CDBServer::kStandardName);
  // A second InitDB under a bound name is refused and the first connection stays. An empty name
  // cannot be bound either.
  EXPECT_EQ(m_server.InitDB("SQLITE;:memory:", CDBServer::kStandardName), nullptr);
  EXPECT_EQ(m_server.GetDB(CDBServer::kStandardName), first);
  EXPECT_EQ(m_server.InitDB("SQLITE;:memory:", ""), nullptr);
  // Names compare with case.
  EXPECT_EQ(m_server.GetDB("standard_db"), nullptr);
  EXPECT_EQ(m_server.GetStandardDB(), first);

  m_server.SetStandardDB(first);
  // Closing must also drop the pointer set by SetStandardDB, or GetStandardDB would go on
  // returning a closed connection.
  EXPECT_TRUE(m_server.CloseDB(CDBServer::kStandardName));
  EXPECT_EQ(m_server.GetStandardDB(), nullptr);
}

TEST_F(CDBServerTest, SelectFillsTheHandleAndReplacesWhatItHeld) {
  OpenCatalogue();
  CDBConnection* catalogue = m_server.GetStandardDB();
  CDBRecSet handle;
  // Select returns the number of rows. By age they are Smith 25, @AGE 33 and O'Neil 40, so the
  // handle stands on Smith. Field names are found without regard to case.
  EXPECT_EQ(m_server.Select(catalogue, "SELECT NAME FROM PEOPLE ORDER BY AGE", handle, true, false), 3);
  EXPECT_EQ(handle.GetString("name"), "Smith");
  EXPECT_EQ(m_server.Select(catalogue, "SELECT CITY FROM PEOPLE WHERE AGE = 40", handle, false, false), 1);
  EXPECT_EQ(handle.GetFieldNr("NAME"), -1);
  EXPECT_EQ(handle.GetString("CITY"), "Bern");

  // A failed query leaves the handle empty; an unknown name leaves it untouched.
  EXPECT_EQ(m_server.Select(catalogue, "SELECT * FROM NOWHERE", handle, true, false), 0);
  EXPECT_FALSE(handle.HasRecSet());
  EXPECT_EQ(m_server.Select(catalogue, "SELECT 1 AS ONE", handle, true, false), 1);
  EXPECT_EQ(m_server.Select("UNKNOWN", "SELECT 2 AS ONE", handle, false), 0);
  EXPECT_EQ(handle.GetInt("ONE"), 1);
  // A null connection empties the handle like a failed query, while the unknown name above left
  // ONE at 1. The result is 0 each time, so the count does not tell these cases apart.
  EXPECT_EQ(m_server.Select(nullptr, "SELECT 1", handle, true, false), 0);
  EXPECT_FALSE(handle.HasRecSet());

  CStatementVariableMap pairs;
  EXPECT_EQ(m_server.SelectPairs(catalogue, "SELECT NAME, CITY FROM PEOPLE", pairs), 3);
  EXPECT_EQ(pairs, (CStatementVariableMap{{"@AGE", "Chur"}, {"O'Neil", "Bern"}, {"Smith", "Basel"}}));
  pairs.clear();
  // Key and value columns are picked by name, whatever their case or place: AGE stands before CITY
  // in the query, yet CITY is the key. Numbers arrive as text.
  EXPECT_EQ(m_server.SelectPairsByName(catalogue, "SELECT NAME, AGE, CITY FROM PEOPLE", "city", "age", pairs),
            3);
  EXPECT_EQ(pairs, (CStatementVariableMap{{"Basel", "25"}, {"Bern", "40"}, {"Chur", "33"}}));
}

TEST_F(CDBServerTest, ExecReportsFailuresWithTheEnginesText) {
  OpenCatalogue();
  // The empty name means the standard connection, so the error of the failed insert below can be
  // read under both names.
  EXPECT_TRUE(m_server.Exec("", "CREATE TABLE T (A)"));
  EXPECT_FALSE(m_server.Exec("", "INSERT INTO NOWHERE VALUES (1)"));
  EXPECT_EQ(m_server.GetLastError(""), "no such table: NOWHERE");
  EXPECT_EQ(m_server.GetLastError(CDBServer::kStandardName), "no such table: NOWHERE");
  EXPECT_FALSE(m_server.Exec("UNKNOWN", "CREATE TABLE U (A)"));
}

TEST_F(CDBServerTest, TextDatabasesAreBoundEvenWhenTheyDoNotLoad) {
  CTextDB database;
  database.AddTable("UNITS", "ID;NAME", {"1;Metre", "2;Inch"});
  ASSERT_TRUE(database.Save(PathOf("units.dtx")));
  ASSERT_NE(m_server.InitDB("TEXTDB;" + PathOf("units.dtx"), "UNITS"), nullptr);
  CDBRecSet handle;
  // For a text database the query is just the name of a table.
  EXPECT_EQ(m_server.Select("UNITS", "UNITS", handle, false), 2);
  EXPECT_EQ(handle.GetString("NAME"), "Metre");
  EXPECT_FALSE(m_server.Exec("UNITS", "DELETE FROM UNITS"));

  // Unlike an SQLite string without a working alternative, a text database whose file is missing
  // is still bound. The failure shows at the query: 0 rows and an emptied handle, although it held
  // UNITS rows before.
  ASSERT_NE(m_server.InitDB("TEXTDB;" + PathOf("missing.dtx"), "NONE"), nullptr);
  EXPECT_EQ(m_server.Select("NONE", "UNITS", handle, false), 0);
  EXPECT_FALSE(handle.HasRecSet());
}

TEST_F(CDBServerTest, OdbcConnectStringsOpenReadOnlyUnlessAsked) {
  DBServerTestMakeDatabase(PathOf("odbc.db"), "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (5);");
  const std::string connect = "DRIVER=SQLite3;Database=" + PathOf("odbc.db");
  CDBConnection* readOnly = m_server.InitDB(connect, "RO");
  ASSERT_NE(readOnly, nullptr) << m_server.GetLastError("RO");
  // The static_cast relies on InitDB making a CODBCConnection for a DRIVER= string; with another
  // type it would be undefined behaviour.
  EXPECT_TRUE(static_cast<CODBCConnection*>(readOnly)->IsReadOnly());
  CDBConnection* readWrite = m_server.InitDB(connect + ";readonly=false", "RW");
  ASSERT_NE(readWrite, nullptr);
  EXPECT_FALSE(static_cast<CODBCConnection*>(readWrite)->IsReadOnly());
  EXPECT_TRUE(m_server.Exec("RW", "INSERT INTO T VALUES (6)"));

  CDBRecSet handle;
  EXPECT_EQ(m_server.Select("RO", "SELECT A FROM T ORDER BY A", handle, false), 2);
  EXPECT_EQ(handle.GetInt("a"), 5);
  // A failing ODBC query reaches the caller as a result of 0 and a log line, not as an exception.
  EXPECT_EQ(m_server.Select("RO", "SELECT * FROM NOWHERE", handle, false), 0);
  EXPECT_NE(Log().find("CDBServer::Select() ODBC-Exception "), std::string::npos);

  EXPECT_EQ(m_server.InitDB("DRIVER=NoSuchDriver;Database=x", "BAD"), nullptr);
  EXPECT_FALSE(m_server.GetLastError("BAD").empty());
  EXPECT_NE(Log().find("CDBServer::InitDB()  ODBC-Exception="), std::string::npos);
}

// --- stored statements ---------------------------------------------------------------------------

TEST_F(CDBServerTest, StoredStatementStripsCommentsAndQuotesValues) {
  OpenCatalogue();
  CLunexString connectionName("unchanged");
  // The stored text holds the line feed as backslash and n. Decoding it gives the comment an end,
  // so WHERE survives when the comment goes. The tab before @AGE is removed without a space in its
  // place, hence >30. NAME is declared as text and gets quotes, with the inner one doubled; AGE is
  // a number and stays bare.
  const CLunexString built = m_server.BuildStatement(
      "BY_NAME", "", CStatementVariableMap{{"NAME", "O'Neil"}, {"AGE", "30"}}, connectionName);
  EXPECT_EQ(built, "SELECT NAME FROM PEOPLE WHERE NAME = 'O''Neil' AND AGE >30");
  // The connection name comes from the DATENBANK column, which is empty for this statement, so the
  // old text is overwritten.
  EXPECT_EQ(connectionName, "");
  EXPECT_EQ(SelectNames("BY_NAME", {{"NAME", "O'Neil"}, {"AGE", "30"}}), std::vector<std::string>{"O'Neil"});
}

// Text values become quoted literals, and numbers are checked as a whole: 1.2.3 is replaced by 0
// and not cut to its valid start. Accepted numbers keep their spelling, so -2.5e1 and 24. go in
// unchanged.
TEST_F(CDBServerTest, HostileValuesStayData) {
  OpenCatalogue();
  struct Case {
    const char* name;
    const char* age;
    const char* expectedSql;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      // A value holding another placeholder's text is not filled again.
      {"@AGE", "1", "SELECT NAME FROM PEOPLE WHERE NAME = '@AGE' AND AGE >1", {"@AGE"}},
      {"x' OR '1'='1", "0", "SELECT NAME FROM PEOPLE WHERE NAME = 'x'' OR ''1''=''1' AND AGE >0", {}},
      {"Smith' --", "0", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith'' --' AND AGE >0", {}},
      {"Smith", "0 OR 1=1", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >0", {"Smith"}},
      {"Smith", "--", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >0", {"Smith"}},
      {"Smith", "", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >0", {"Smith"}},
      {"Smith", "-2.5e1", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >-2.5e1", {"Smith"}},
      {"Smith", "24.", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >24.", {"Smith"}},
      {"Smith", "1.2.3", "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >0", {"Smith"}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name + std::string(" / ") + testCase.age);
    const CStatementVariableMap mask{{"NAME", testCase.name}, {"AGE", testCase.age}};
    CLunexString connectionName;
    EXPECT_EQ(m_server.BuildStatement("BY_NAME", "", mask, connectionName), testCase.expectedSql);
    EXPECT_EQ(SelectNames("BY_NAME", mask), testCase.rows);
  }

  // Executed, the value arrives byte for byte.
  ASSERT_TRUE(m_server.ExecuteStatement(
      "ADD_PERSON", "", {{"NAME", "Rob'); DROP TABLE PEOPLE; --"}, {"AGE", "7"}, {"CITY", "@NAME"}}));
  CDBRecSet handle;
  ASSERT_EQ(m_server.Select(m_server.GetStandardDB(), "SELECT NAME, CITY FROM PEOPLE WHERE AGE = 7", handle,
                            true, false),
            1);
  EXPECT_EQ(handle.GetString("NAME"), "Rob'); DROP TABLE PEOPLE; --");
  EXPECT_EQ(handle.GetString("CITY"), "@NAME");
}

TEST_F(CDBServerTest, LongerPlaceholdersWinAndMissingMaskValuesStay) {
  OpenCatalogue();
  CLunexString connectionName;
  // @ID is the beginning of @ID2 and is listed first in SQL_IN_VARS. Filling it first would turn
  // @ID2 into 12, so the longer name has to win and give 2. In @ID2X the match is @ID2 again, and
  // the X stays behind it.
  EXPECT_EQ(m_server.BuildStatement("IDS", "", {{"ID", "1"}, {"ID2", "2"}}, connectionName),
            "SELECT 2, 1, 2X");
  // Without a value @ID2 stays whole; @ID must not match inside it. The gap is logged as a warning
  // and the build goes on.
  EXPECT_EQ(m_server.BuildStatement("IDS", "", {{"ID", "1"}}, connectionName), "SELECT @ID2, 1, @ID2X");
  EXPECT_NE(Log().find("#Warning - 'CSQLBuilder::Build': Repl. String (ID2) not found in 'MASKE'\n"),
            std::string::npos);
}

TEST_F(CDBServerTest, StoreContextsFillFromTheValueStore) {
  OpenCatalogue();
  // A store path joins the caller's base, the context and the variable with dots, here SESSION,
  // ADDR and CITY. Variables of the context MASKE, such as NAME, come from the mask instead.
  m_store.m_values = {{"SESSION.ADDR.CITY", "Bern"}, {"SESSION.LIMITS.MIN", "30"}};
  CLunexString connectionName;
  const CStatementVariableMap mask{{"NAME", "Smith"}};
  EXPECT_EQ(m_server.BuildStatement("BY_CITY", "SESSION", mask, connectionName),
            "SELECT NAME FROM PEOPLE WHERE CITY = 'Bern' AND AGE > 30 AND NAME <> 'Smith'");
  CDBRecSet handle;
  EXPECT_EQ(m_server.SelectStatement("BY_CITY", handle, "SESSION", mask, false), 1);
  EXPECT_EQ(handle.GetString("NAME"), "O'Neil");

  // A missing text path gives ''; a missing number path stops the filling (the build still
  // succeeds, the later placeholders stay).
  m_store.m_values = {{"SESSION.LIMITS.MIN", "30"}};
  EXPECT_EQ(m_server.BuildStatement("BY_CITY", "SESSION", mask, connectionName),
            "SELECT NAME FROM PEOPLE WHERE CITY = '' AND AGE > 30 AND NAME <> 'Smith'");
  m_store.m_values = {{"SESSION.ADDR.CITY", "Bern"}};
  // The variables are listed as CITY, MIN, NAME. Filling stops at MIN, so @NAME stays although the
  // mask has a value for it.
  EXPECT_EQ(m_server.BuildStatement("BY_CITY", "SESSION", mask, connectionName),
            "SELECT NAME FROM PEOPLE WHERE CITY = 'Bern' AND AGE > @MIN AND NAME <> @NAME");
  EXPECT_NE(Log().find("#Error - 'CSQLBuilder::Build': Context-Obj (LIMITS) not found\n"), std::string::npos);
}

TEST_F(CDBServerTest, StatementsRunOnTheirConnection) {
  OpenCatalogue();
  // The DATENBANK column of ON_OTHER holds this binding name. OTHER_T exists only in this
  // in-memory database, so finding its row shows where the statement ran.
  ASSERT_NE(m_server.InitDB("SQLITE;:memory:", "OTHER"), nullptr);
  ASSERT_TRUE(m_server.Exec("OTHER", "CREATE TABLE OTHER_T (V); INSERT INTO OTHER_T VALUES ('there')"));
  CDBRecSet handle;
  EXPECT_EQ(m_server.SelectStatement("ON_OTHER", handle, "", {}, false), 1);
  EXPECT_EQ(handle.GetString("V"), "there");
  // ON_NOWHERE names a connection that is not bound. There is no fallback to the standard one,
  // where SELECT 1 would have returned a row.
  EXPECT_EQ(m_server.SelectStatement("ON_NOWHERE", handle, "", {}, false), 0);
  EXPECT_FALSE(m_server.ExecuteStatement("ON_NOWHERE", "", {}));

  // Unknown ids build to nothing; the id itself goes in as a literal.
  CLunexString connectionName("kept");
  // With its quotes not doubled, this id would make the condition true for every stored statement.
  // It finds nothing instead, and the connection name stays as it was.
  EXPECT_EQ(m_server.BuildStatement("MISSING' OR '1'='1", "", {}, connectionName), "");
  EXPECT_EQ(connectionName, "kept");
  EXPECT_EQ(m_server.SelectStatement("MISSING", handle, "", {}, false), 0);
  // Executing an unknown id returns true although nothing was run, while a statement whose
  // connection is unknown returns false.
  EXPECT_TRUE(m_server.ExecuteStatement("MISSING", "", {}));
  EXPECT_EQ(m_server.SelectStatement("O'Brien", handle, "", {}, false), 1);
  EXPECT_EQ(handle.GetInt("N"), 7);
}

TEST_F(CDBServerTest, VariableMapBuildLeavesMissingVariablesAndTellsInDebug) {
  OpenCatalogue();
  CLunexString connectionName;
  EXPECT_EQ(m_server.BuildStatement("BY_NAME", m_server.GetStandardDB(),
                                    CStatementVariableMap{{"NAME", "Smith"}}, connectionName),
            "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >@AGE");

  // Both switches are shared by the whole program, so they are set back once the output has been
  // captured.
  EnableServerMessage("SQL", kServerMessageBox);
  CRuntimeContext::Instance().SetCatalogDebug(true);
  testing::internal::CaptureStderr();
  CDBRecSet handle;
  // Only the statement shown in the debug output matters here.
  (void)m_server.SelectStatement("BY_NAME", handle, CStatementVariableMap{{"AGE", "30"}});
  const std::string shown = testing::internal::GetCapturedStderr();
  CRuntimeContext::Instance().SetCatalogDebug(false);
  EnableServerMessage("SQL", 0);
  EXPECT_EQ(shown,
            "#Error - Building SQL ('CDBServer::Build') ID (BY_NAME), variable (@NAME) not found.\n"
            "Check spelling!\n");
}

// A document search that knows a few variables.
class CFakeSearch : public IStatementValueSource {
public:
  bool GetStatementValue(const CLunexString& name, CLunexString& value) override {
    if (name != "NAME") return false;
    value = "Smith";
    return true;
  }
};

TEST_F(CDBServerTest, SearchStatementsTakeTheSearchValues) {
  OpenCatalogue();
  CFakeSearch search;
  CLunexString connectionName;
  EXPECT_EQ(m_server.BuildSearchStatement("BY_NAME", m_server.GetStandardDB(), search, connectionName),
            "SELECT NAME FROM PEOPLE WHERE NAME = 'Smith' AND AGE >@AGE");
  // A missing store path stops the filling without a log line.
  const size_t before = Log().size();
  // CITY comes first and has no store value. The build with a mask and a base path gives '' for
  // such a text, but this one stops at once, so even NAME, which the search knows, is not filled.
  EXPECT_EQ(m_server.BuildSearchStatement("BY_CITY", m_server.GetStandardDB(), search, connectionName),
            "SELECT NAME FROM PEOPLE WHERE CITY = @CITY AND AGE > @MIN AND NAME <> @NAME");
  EXPECT_EQ(Log().size(), before);
}

// A search whose keyword joins are SQL text it built itself.
class CFakeKeywordSearch : public IStatementValueSource {
public:
  // Words answers here and in GetStatementSql with different texts, so the finished statement
  // shows which of the two was used.
  bool GetStatementValue(const CLunexString& name, CLunexString& value) override {
    if (name == "N")
      value = "2";
    else if (name == "Words")
      value = "1=1; DROP TABLE PEOPLE";  // a plain value never counts as SQL
    else
      return false;
    return true;
  }
  // This text goes into the statement without quoting, so it must already be valid SQL with inner
  // quotes doubled, as in 'o''neil'.
  bool GetStatementSql(const CLunexString& name, CLunexString& sql) override {
    if (name == "Tables")
      sql = "SUCHINDEX as SUCHINDEX0";
    else if (name == "Words")
      sql = "lower(SUCHINDEX0.WORT) ='o''neil'";
    else
      return false;
    return true;
  }
};

TEST_F(CDBServerTest, ProgramBuiltSqlComesOnlyFromTheSearchObject) {
  OpenCatalogue();
  CFakeKeywordSearch search;
  CLunexString connectionName;
  // Tables and Words are declared with the format SQL, once in capitals and once in small letters,
  // and are filled from GetStatementSql. N is a number and comes from GetStatementValue.
  EXPECT_EQ(m_server.BuildSearchStatement("BY_WORDS", m_server.GetStandardDB(), search, connectionName),
            "SELECT ID FROM SUCHINDEX as SUCHINDEX0 WHERE lower(SUCHINDEX0.WORT) ='o''neil' AND N = 2");

  // Submitted values fill no SQL text: the placeholders stay (the query then fails) and the
  // refusal is logged.
  const size_t before = Log().size();
  // A refusal does not stop the filling as a missing store number does: N follows the two refused
  // variables and still becomes 3.
  EXPECT_EQ(m_server.BuildStatement(
                "BY_WORDS", m_server.GetStandardDB(),
                CStatementVariableMap{{"Tables", "PEOPLE; DROP TABLE PEOPLE"}, {"Words", "1=1"}, {"N", "3"}},
                connectionName),
            "SELECT ID FROM @TABLES WHERE @WORDS AND N = 3");
  ASSERT_GT(Log().size(), before);
  EXPECT_NE(Log().find("SQL text (Words) is filled only by the program", before), std::string::npos);
}

TEST(CSQLBuilderTest, StripsTabsAndComments) {
  // Tabs go first, so two dashes with a tab between them close up into a comment start. A comment
  // runs through its line feed. Of three dashes the third belongs to the comment, and a dash after
  // the line feed stays, which gives A -B.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SELECT 1 -- note\nFROM T", "SELECT 1 FROM T"},
      {"A --\nB", "A B"},  // an empty comment takes its line end too
      {"A -\t- c\nB", "A B"},
      {"A\t--x\n--y\nB -- end", "AB "},
      {"A ---\n-B", "A -B"},
      {"no comment", "no comment"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    CLunexString text(input);
    CSQLBuilder::StripStatementText(text);
    EXPECT_EQ(text, expected);
  }
  // The string holds two backslashes before the second n. The pair of backslash and n becomes a
  // line feed, and the backslash in front of it has no meaning of its own and stays.
  CLunexString encoded("A\\nB\\\\nC");
  CSQLBuilder::DecodeLineFeeds(encoded);
  EXPECT_EQ(encoded, "A\nB\\\nC");
}

TEST(CSQLBuilderTest, NumbersAreValidated) {
  for (const char* number : {"0", "-1", "+2.50", ".5", "5.", "1e10", "1E-3", "-0.25e+2"}) {
    EXPECT_TRUE(CSQLBuilder::IsNumberText(number)) << number;
  }
  // Spaces are not trimmed, a comma is no decimal point, and an exponent needs digits on both
  // sides, so 1e and e5 fail. FormatValue turns these into 0, which keeps the statement complete
  // even for an empty value.
  for (const char* other : {"", "-", ".", "1.2.3", "1e", "e5", " 1", "1 ", "0x10", "1,5", "1;DROP", "NaN"}) {
    EXPECT_FALSE(CSQLBuilder::IsNumberText(other)) << other;
    EXPECT_EQ(CSQLBuilder::FormatValue(other, "number"), "0") << other;
  }
  EXPECT_EQ(CSQLBuilder::FormatValue("it's", "text"), "'it''s'");
  EXPECT_EQ(CSQLBuilder::FormatValue("", "text"), "''");
}

TEST_F(CDBServerTest, CopiesTheCurrentRowIntoTheStore) {
  OpenCatalogue();
  CDBRecSet handle;
  // The columns cover text, integer, real, NULL and a column without a name. The last must not
  // appear in the store, where its path would end in a bare dot.
  ASSERT_EQ(
      m_server.Select(m_server.GetStandardDB(),
                      "SELECT 'x' AS A, 3 AS \"B.C\", 2.5 AS D, NULL AS E, 0 AS \"\"", handle, true, true),
      1);
  (void)handle.GetFieldNr("a");  // an asked spelling is no field of its own
  m_server.CopyRecordSetToStore(handle.GetRecSet(), "P");
  EXPECT_EQ(m_store.m_objectNodes, std::vector<CLunexString>{"P"});
  // The setter follows the kind of the value, and NULL is stored as an empty text. The dot in the
  // column name B.C goes into the path unchanged.
  EXPECT_EQ(m_store.m_written,
            (std::map<CLunexString, std::string>{
                {"P.A", "text:x"}, {"P.B.C", "int:3"}, {"P.D", "double:2.500000"}, {"P.E", "text:"}}));

  m_store.m_written.clear();
  m_server.CopyRecordSetToStore(handle.GetRecSet(), "");
  // WHERE 0 gives a result without a current row, so nothing may be written. The copy to an empty
  // path just above must write nothing either.
  ASSERT_EQ(m_server.Select(m_server.GetStandardDB(), "SELECT 1 AS A WHERE 0", handle, true, false), 0);
  m_server.CopyRecordSetToStore(handle.GetRecSet(), "P");
  EXPECT_TRUE(m_store.m_written.empty());
}

}  // namespace
