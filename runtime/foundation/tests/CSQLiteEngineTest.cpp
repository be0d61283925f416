// CSQLiteEngineTest.cpp - tests of the SQLite engines, the connection and the in-memory record set.
#include "foundation/data/CSQLiteEngine.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CSQLiteRecSet.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Makes a real SQLite 3 file with the library itself, independent of the engine under test.
void SQLiteTestMakeDatabase(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opens an existing file as well as creating a new one. Some tests rely on this to change a
  // database through a second connection while the engine has it open.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // The message is copied before SQLite's buffer is freed, and the connection is closed before the
  // result is checked. A failing check returns at once and would otherwise leave the connection
  // open.
  const std::string error = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(result, SQLITE_OK) << error;
}

// The numbers 1 to 3 match the insertion order. The three FLAG texts are there for the GetBool
// test, and 10.25 is a price that a double holds exactly.
constexpr const char* kSQLiteTestParts =
    "CREATE TABLE PARTS (ID INTEGER, NAME TEXT, PRICE REAL, FLAG TEXT);"
    "INSERT INTO PARTS VALUES (1, 'Gear', 2.5, 'TRUE');"
    "INSERT INTO PARTS VALUES (2, 'Shaft', 10.25, '10');"
    "INSERT INTO PARTS VALUES (3, 'Bolt', 0.5, 'yes');";

// Gives each test its own folder with a parts database and a log file. The members depend on their
// order: the folder's path is read from m_tempFolder, and m_database comes last so that it is
// destroyed before the folder object.
class CSQLiteEngineTest : public testing::Test {
protected:
  void SetUp() override {
    m_parts = PathOf("parts.db");
    SQLiteTestMakeDatabase(m_parts, kSQLiteTestParts);
    // The log is a shared instance, so one left by an earlier test is dropped before the new file
    // name is set. The name is set before logging is enabled.
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(PathOf("log.txt"));
    QNLogTrace::GetInstance().Enable();
  }
  void TearDown() override { QNLogTrace::Destroy(); }

  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
  // Flushes first, so that lines still held in memory are in the file. The whole log since SetUp
  // is returned, which means that a search can also match a line from an earlier step of the same
  // test.
  std::string Log() {
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(PathOf("log.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Leaves out the log, which is not part of what the engines create, and sorts the names because
  // a directory iterator gives them in no fixed order. Two lists can then be compared directly.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      if (entry.path().filename() != "log.txt") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Opens the record set on the parts database.
  bool QueryParts(CSQLiteRecSet& recSet, const char* sql, bool keepQualified = false) {
    // The database is opened at the first query and stays open, so later queries in the same test
    // run on the same connection.
    if (!m_database.IsOpen() && !m_database.OpenEx(m_parts)) return false;
    return recSet.Open(&m_database, keepQualified, sql);
  }

  CTempFolder m_tempFolder{"sqlite-engine"};
  const std::string m_folder = m_tempFolder.Path();
  std::string m_parts;
  CSQLiteDB m_database;
};

TEST_F(CSQLiteEngineTest, PlainFileOpensAndReadsItsRowsWithTypes) {
  CSQLite3DBBase engine;
  ASSERT_TRUE(engine.Open(m_parts));
  EXPECT_TRUE(engine.IsOpen());
  EXPECT_TRUE(engine.IsLockFree());
  EXPECT_NE(Log().find("SQLITE3: database " + m_parts + " connected successfully\n"), std::string::npos);

  CSQLiteFieldMap names;
  CSQLiteFieldMap types;
  CSQLiteRows rows;
  // The columns are asked for in lower case, but both maps below hold them in upper case. Code
  // that reads these maps directly must use the upper-case spelling.
  ASSERT_TRUE(engine.Query("select id, name, price, flag from parts order by id", names, types, rows, false));
  ASSERT_EQ(rows.size(), 3U);
  // The names map leads from column name to position in the row. The types map uses the same keys:
  // both text columns have 8, the integer column 4 and the real column 6.
  EXPECT_EQ(names, (CSQLiteFieldMap{{"FLAG", 3}, {"ID", 0}, {"NAME", 1}, {"PRICE", 2}}));
  EXPECT_EQ(types, (CSQLiteFieldMap{{"FLAG", 8}, {"ID", 4}, {"NAME", 8}, {"PRICE", 6}}));
  EXPECT_EQ(rows[1].GetAt(1), "Shaft");
  // Values are kept as text whatever the column's type, so the price is compared as a string.
  EXPECT_EQ(rows[1].GetAt(2), "10.25");

  // Extension loading stays off: the SQL function refuses.
  EXPECT_FALSE(engine.Exec("select load_extension('/nonexistent/lib')", false));
  // This is SQLite's own wording for load_extension when extension loading is disabled. A missing
  // library would give a different message, so the text shows that the call was refused before any
  // file was looked for.
  EXPECT_NE(engine.GetLastError().find("not authorized"), std::string::npos) << engine.GetLastError();
}

TEST_F(CSQLiteEngineTest, MissingFileBecomesANewDatabase) {
  const std::string fresh = PathOf("fresh.db");
  {
    // The inner block closes the connection before the file is inspected and opened again.
    CSQLiteDB database;
    ASSERT_TRUE(database.OpenEx(fresh)) << database.GetLastError();
    // SQLite writes its file header with the first change, so the file is recognized as a database
    // only after this statement. Two statements run in one call.
    EXPECT_TRUE(database.ExecuteSQL("create table T (A); insert into T values (5)"));
  }
  EXPECT_TRUE(CSQLite3DBBase::IsSQLite3File(fresh, true));
  CSQLiteDB reopened;
  ASSERT_TRUE(reopened.OpenEx(fresh));
  CSQLiteRecSet recSet;
  ASSERT_TRUE(recSet.Open(&reopened, false, "select A from T"));
  EXPECT_EQ(recSet.GetInt(0), 5);
}

// OpenEx tries SQLite 3 and then SQLite 2, and the last error depends on how the first attempt
// failed. For a path that can't be created it is the SQLite 3 text. For a file with foreign
// content it is the SQLite 2 text.
TEST_F(CSQLiteEngineTest, NamesThatDoNotOpenLeaveNothingBehind) {
  // A file in a folder that does not exist cannot be created.
  const std::string unreachable = PathOf("no-such-folder/missing.db");
  CSQLiteDB database;
  EXPECT_FALSE(database.OpenEx(unreachable));
  EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-folder")));
  EXPECT_EQ(database.GetLastError(), "unable to open database file");
  std::string log = Log();
  // Both attempts must be in the log, one line from each engine.
  EXPECT_NE(log.find("SQLITE3: sqlite3_open error: 'unable to open database file'\n"), std::string::npos)
      << log;
  EXPECT_NE(
      log.find(std::string("SQLITE2: sqlite_open error: '") + CSQLite2DBBase::kNotAvailableText + "'\n"),
      std::string::npos);

  // A file that is no SQLite 3 database fails the SQLite 3 engine silently, then SQLite 2 says why.
  const std::string textFile = PathOf("notes.txt");
  // The unnamed stream is destroyed at the end of this statement, so the text is on disk before
  // the engine opens the file.
  std::ofstream(textFile) << "these are not the bytes of a database\n";
  CSQLite3DBBase engine;
  // The length of the log is remembered because its content from the steps above is still there.
  // An equal length afterwards proves that the engine added nothing.
  const size_t before = Log().size();
  EXPECT_FALSE(engine.Open(textFile));
  EXPECT_EQ(Log().size(), before);
  EXPECT_FALSE(database.OpenEx(textFile));
  EXPECT_EQ(database.GetLastError(), CSQLite2DBBase::kNotAvailableText);
}

// The forms have a prefix, a key that may be left out, and the path. A plain database opens
// through them with or without a key. Content that isn't plain SQLite is refused, as is a missing
// file, which a plain path would have created.
TEST_F(CSQLiteEngineTest, EncryptedFormsOpenPlainFilesAndRefuseTheRest) {
  const std::string encrypted = PathOf("secret.db");
  // An SQLite 3 file starts with a fixed header text, and 64 equal bytes don't match it, so this
  // file can't pass as a plain database.
  std::ofstream(encrypted, std::ios::binary) << std::string(64, '\x5A');
  const std::string missing = PathOf("gone.db");

  struct Case {
    std::string name;
    bool opens;
    const char* extension;  // named in the last error when refused
  };
  const std::vector<Case> cases = {
      {":cerod:KEY:" + m_parts, true, nullptr}, {":cerod::" + m_parts, true, nullptr},
      {":see::" + m_parts, true, nullptr},      {":see:abc:" + m_parts, true, nullptr},
      {":cerod::" + encrypted, false, "CEROD"}, {":cerod:KEY:" + missing, false, "CEROD"},
      {":see:abc:" + encrypted, false, "SEE"},  {":see::" + missing, false, "SEE"},
  };

  // Run in the test folder, where plain SQLite would create a file named after the form.
  struct CWorkingFolderGuard {
    // The folder is saved when the guard is created and restored by its destructor. That also
    // covers an ASSERT in the loop, which leaves the test early.
    std::filesystem::path previous = std::filesystem::current_path();
    ~CWorkingFolderGuard() { std::filesystem::current_path(previous); }
  } guard;
  std::filesystem::current_path(m_folder);
  // Taken after both files were made, so it lists what may legitimately be there. If a form were
  // passed to plain SQLite as a file name, the list after the loop would be longer.
  const std::vector<std::string> entriesBefore = FolderEntries();
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CSQLiteDB database;
    ASSERT_EQ(database.OpenEx(testCase.name), testCase.opens) << database.GetLastError();
    if (testCase.opens) {
      CSQLiteRecSet recSet;
      // Counting the three parts proves that the named file was opened and not a new, empty
      // database.
      ASSERT_TRUE(recSet.Open(&database, false, "select count(*) as N from parts"));
      EXPECT_EQ(recSet.GetInt("N"), 3);
    } else {
      EXPECT_NE(database.GetLastError().find(testCase.extension), std::string::npos)
          << database.GetLastError();
      EXPECT_NE(database.GetLastError().find("encryption extension"), std::string::npos);
    }
  }
  EXPECT_EQ(FolderEntries(), entriesBefore);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The answer is true only for a plain path with nothing at the end of it. An existing folder is
// not missing, and the prefixed forms give false even though the path inside them doesn't exist.
TEST_F(CSQLiteEngineTest, OnlyAPlainPathCanNameAMissingFile) {
  const std::string missing = PathOf("gone.db");
  struct Case {
    std::string name;
    bool missing;
  };
  const std::vector<Case> cases = {
      {missing, true},
      {m_parts, false},
      {m_folder, false},
      {"", false},
      {":memory:", false},
      {":cerod::" + missing, false},
      {":see:key:" + missing, false},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(CSQLite3DBBase::NamesMissingFile(testCase.name), testCase.missing);
  }
}

TEST_F(CSQLiteEngineTest, MemoryAndEmptyNamesOpenPrivateDatabases) {
  // Both names give a database that belongs to one connection. Creating the same table again in
  // the second round works because nothing of the first one is left.
  for (const char* name : {":memory:", ""}) {
    SCOPED_TRACE(name);
    CSQLiteDB database;
    ASSERT_TRUE(database.OpenEx(name));
    EXPECT_TRUE(database.ExecuteSQL("create table T (A); insert into T values (7)"));
    CSQLiteRecSet recSet;
    ASSERT_TRUE(recSet.Open(&database, false, "select A from T"));
    EXPECT_EQ(recSet.GetInt(0), 7);
  }
  EXPECT_NE(Log().find("SQLITE3: database  connected successfully\n"), std::string::npos);
}

// A failed statement leaves SQLite's message as the last error and writes it to the log together
// with the text of the statement.
TEST_F(CSQLiteEngineTest, ExecAndQueryErrorsAreKeptAndLogged) {
  ASSERT_TRUE(m_database.OpenEx(m_parts));
  EXPECT_FALSE(m_database.ExecuteSQL("insert into NOWHERE values (1)"));
  EXPECT_EQ(m_database.GetLastError(), "no such table: NOWHERE");
  EXPECT_NE(
      Log().find("SQLITE3: sqlite3_exec error: 'no such table: NOWHERE', sql-statement: insert into NOWHERE "
                 "values (1)\n"),
      std::string::npos);

  // A failure during stepping shows in finalize.
  ASSERT_TRUE(m_database.ExecuteSQL("create table U (A unique); insert into U values (1)"));
  CSQLiteRecSet recSet;
  // An insert with "returning" gives rows, so it can run as a query. It prepares without error,
  // and the duplicate 1 is noticed only when the statement is stepped.
  EXPECT_FALSE(recSet.Open(&m_database, false, "insert into U values (1) returning A"));
  EXPECT_NE(Log().find("SQLITE3: sqlite3_finalize error: 'UNIQUE constraint failed: U.A'\n"),
            std::string::npos);
}

// A query asked again runs the statement kept from its last run, which holds no lock in between
// (another connection writes meanwhile) and sees every change: rows changed by another connection
// or by its own, a column added, the table dropped.
TEST_F(CSQLiteEngineTest, QueriesAskedAgainSeeEveryChangeInBetween) {
  CSQLite3DBBase engine;
  ASSERT_TRUE(engine.Open(m_parts));
  CSQLiteFieldMap names;
  CSQLiteFieldMap types;
  CSQLiteRows rows;
  // The same text is asked four times below, with changes of a different kind in between.
  const CLunexString sql = "select * from parts where id = 2";
  ASSERT_TRUE(engine.Query(sql, names, types, rows, false));
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].GetAt(1), "Shaft");

  // A statement still holding its read lock would keep this second connection from committing, and
  // the helper would report the error. The added column also changes what "*" stands for, so the
  // kept statement must pick up a fifth field.
  SQLiteTestMakeDatabase(m_parts,
                         "update parts set name = 'Axle' where id = 2;"
                         "alter table parts add column STOCK integer default 7;");
  ASSERT_TRUE(engine.Query(sql, names, types, rows, false));
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].GetAt(1), "Axle");
  ASSERT_EQ(names.count("STOCK"), 1U);
  // The row is older than the column, so it shows the column's default.
  EXPECT_EQ(rows[0].GetAt(names["STOCK"]), "7");

  ASSERT_TRUE(engine.Exec("update parts set price = 11 where id = 2", true));
  ASSERT_TRUE(engine.Query(sql, names, types, rows, false));
  // PRICE is a REAL column, so the integer 11 is stored as a floating-point number and reads back
  // as "11.0".
  EXPECT_EQ(rows[0].GetAt(names["PRICE"]), "11.0");
  // A different text must get its own statement and must not be answered with the rows of the kept
  // one.
  ASSERT_TRUE(engine.Query("select name from parts where id = 1", names, types, rows, false));
  EXPECT_EQ(rows[0].GetAt(0), "Gear");

  SQLiteTestMakeDatabase(m_parts, "drop table parts;");
  EXPECT_FALSE(engine.Query(sql, names, types, rows, false));
  EXPECT_EQ(engine.GetLastError(), "no such table: parts");
}

TEST_F(CSQLiteEngineTest, TopOneIsRewrittenToLimit) {
  CSQLiteRecSet recSet;
  // The descending order puts number 3 first. If the keyword were dropped without a limit, the
  // name would still be "Bolt", so the row count of 1 is the check that proves the rewriting.
  ASSERT_TRUE(QueryParts(recSet, "SELECT TOP 1 * FROM PARTS ORDER BY ID DESC"));
  EXPECT_EQ(recSet.GetNumRecs(), 1);
  EXPECT_EQ(recSet.GetString("NAME"), "Bolt");
  // A column list after the keyword keeps its blank.
  ASSERT_TRUE(QueryParts(recSet, "SELECT TOP 1 NAME FROM PARTS ORDER BY ID DESC"));
  EXPECT_EQ(recSet.GetNumRecs(), 1);
  EXPECT_EQ(recSet.GetString("NAME"), "Bolt");

  // The exact text that ran shows in the error line of a query that fails after the rewriting.
  EXPECT_FALSE(QueryParts(recSet, "SELECT TOP 1 * FROM MISSING"));
  // "TOP 1" is taken out of the front and "LIMIT 1" is put at the end of the statement.
  EXPECT_NE(Log().find("sql-statement: SELECT * FROM MISSING LIMIT 1\n"), std::string::npos) << Log();

  // OpenOnEngine runs the text as given.
  EXPECT_FALSE(recSet.OpenOnEngine(*m_database.GetEngine(), false, "SELECT TOP 1 * FROM PARTS"));
}

TEST_F(CSQLiteEngineTest, FieldLookupIgnoresCaseButTypesByNameDoNot) {
  CSQLiteRecSet recSet;
  ASSERT_TRUE(QueryParts(recSet, "select id, name, price, flag from parts order by id"));
  EXPECT_EQ(recSet.GetFieldNr("id"), 0);
  EXPECT_EQ(recSet.GetFieldNr("Name"), 1);
  EXPECT_EQ(recSet.GetFieldNr("name"), 1);
  EXPECT_EQ(recSet.GetFieldNr("missing"), -1);
  EXPECT_TRUE(recSet.CheckFieldExist("price"));
  // The argument is made a CLunexString to ask by name. This look-up takes only the stored
  // upper-case spelling, so "id" finds no type while GetFieldNr("id") above finds the field.
  EXPECT_EQ(recSet.GetFieldType(CLunexString("id")), kFieldTypeNone);
  EXPECT_EQ(recSet.GetFieldType(CLunexString("ID")), kFieldTypeLong);
  EXPECT_EQ(recSet.GetFieldType(2), kFieldTypeDouble);
  // The four fields have the numbers 0 to 3, so 4 is the first one out of range.
  EXPECT_EQ(recSet.GetFieldType(4), kFieldTypeNone);
  // Asked spellings do not become field names.
  EXPECT_EQ(recSet.GetFieldName(0), "ID");
  // The look-ups above used "Name", "name" and "missing". The map must still have its four
  // entries, so a look-up may not insert what it was asked for.
  EXPECT_EQ(recSet.GetNameMap().size(), 4U);

  EXPECT_EQ(recSet.GetInt("id"), 1);
  EXPECT_DOUBLE_EQ(recSet.GetDouble("PRICE"), 2.5);
  EXPECT_FLOAT_EQ(recSet.GetFloat("price"), 2.5F);
  EXPECT_EQ(recSet.GetChar("name"), 'G');
  // A field that doesn't exist reads as 0 or as no text and raises no error. Callers that must
  // tell the difference need CheckFieldExist.
  EXPECT_EQ(recSet.GetInt("missing"), 0);
  EXPECT_EQ(recSet.GetString("missing"), "");

  // GetBool: "TRUE" and "10" are true, "yes" is not.
  const std::vector<bool> expected = {true, true, false};
  for (size_t row = 0; row < expected.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(recSet.GetBool("FLAG"), expected[row]);
    recSet.Next();
  }
  EXPECT_TRUE(recSet.IsEof());
  // Past the last row there is nothing to read, and the getter answers false.
  EXPECT_FALSE(recSet.GetBool("FLAG"));
}

// A column's type comes from the first row and not from its declaration. V is declared INTEGER,
// but its first value is NULL, so it counts as text.
TEST_F(CSQLiteEngineTest, NullFirstRowTypesTheColumnAsText) {
  ASSERT_TRUE(m_database.OpenEx(m_parts));
  ASSERT_TRUE(
      m_database.ExecuteSQL("create table N (K INTEGER, V INTEGER);"
                            "insert into N values (1, NULL); insert into N values (2, 42);"));
  CSQLiteRecSet recSet;
  ASSERT_TRUE(recSet.Open(&m_database, false, "select K, V from N order by K"));
  EXPECT_EQ(recSet.GetFieldType(CLunexString("V")), kFieldTypeText);
  EXPECT_EQ(recSet.GetFieldType(0), kFieldTypeLong);
  // Filled beforehand to show that reading a NULL overwrites the old content.
  CLunexString value("unchanged");
  // A NULL counts as a value that was read, so the call succeeds. It fails only when there is no
  // such row or field.
  EXPECT_TRUE(recSet.GetVal(1, value));
  EXPECT_EQ(value, "");
  recSet.Next();
  EXPECT_EQ(recSet.GetInt("V"), 42);
  // The type stays as it was set, even with the cursor on the row that holds 42. The getter above
  // converts the value without regard to it.
  EXPECT_EQ(recSet.GetFieldType(1), kFieldTypeText);
}

TEST_F(CSQLiteEngineTest, EmptyResultHasNoFields) {
  CSQLiteRecSet recSet;
  // A query without rows succeeds. Callers must look at IsEof or the row count to notice that
  // nothing was found.
  ASSERT_TRUE(QueryParts(recSet, "select id, name from parts where id > 100"));
  EXPECT_TRUE(recSet.IsEof());
  EXPECT_EQ(recSet.GetNumRecs(), 0);
  // The query names two columns, yet none are known, because the fields are set up from the first
  // row. Even CheckFieldExist then says no.
  EXPECT_EQ(recSet.GetNumFields(), 0);
  EXPECT_EQ(recSet.GetFieldNr("ID"), -1);
  EXPECT_FALSE(recSet.CheckFieldExist("ID"));
  EXPECT_EQ(recSet.GetCurrentRow(), nullptr);
}

// Cutting the part before the dot turns both columns into "ID". The later one wins, so "ID" reads
// column 1 and gives 2. Column 0 loses its name but still counts as a field and can be read by its
// number.
TEST_F(CSQLiteEngineTest, QualifiedNamesAreCutUnlessKept) {
  const char* sql =
      "select a.ID as \"a.ID\", b.ID as \"b.ID\" from parts a, parts b where a.ID = 1 and b.ID = 2";
  CSQLiteRecSet recSet;
  ASSERT_TRUE(QueryParts(recSet, sql));
  EXPECT_EQ(recSet.GetFieldNr("ID"), 1);
  EXPECT_EQ(recSet.GetInt("ID"), 2);
  EXPECT_EQ(recSet.GetFieldName(0), "");
  EXPECT_EQ(recSet.GetFieldName(1), "ID");
  EXPECT_EQ(recSet.GetNumFields(), 2);

  // With the names kept, both columns can be told apart, and the look-up still ignores case.
  ASSERT_TRUE(QueryParts(recSet, sql, true));
  EXPECT_EQ(recSet.GetInt("A.ID"), 1);
  EXPECT_EQ(recSet.GetInt("b.id"), 2);
  EXPECT_EQ(recSet.GetFieldName(0), "A.ID");
}

TEST_F(CSQLiteEngineTest, CursorMovesDeletesAndEditsRows) {
  CSQLiteRecSet recSet;
  ASSERT_TRUE(QueryParts(recSet, "select ID from parts order by ID"));
  struct Step {
    int32_t n;
    int16_t direction;
    int32_t position;
  };
  // The cursor starts at 0 of three rows. Last goes to 2, previous to 1, first to 0, next to 1,
  // absolute 2 to 2, and relative -2 back to 0. The direction 99 is unknown and leaves the cursor
  // where it is, in spite of its 5.
  const std::vector<Step> steps = {{0, kMoveLast, 2}, {0, kMovePrevious, 1}, {0, kMoveFirst, 0},
                                   {0, kMoveNext, 1}, {2, kMoveAbsolute, 2}, {-2, kMoveRelative, 0},
                                   {5, 99, 0}};
  for (const Step& step : steps) {
    recSet.Move(step.n, step.direction);
    EXPECT_EQ(recSet.GetPosition(), step.position) << step.direction;
  }
  // Before the first row the cursor stands on no row.
  recSet.Move(0, kMovePrevious);
  // IsEof means that the cursor stands on no row, at either end of the set.
  EXPECT_TRUE(recSet.IsEof());
  EXPECT_EQ(recSet.GetInt(0), 0);
  CLunexString value("x");
  // Without a row the call fails and also clears the caller's text, so no old value is left
  // behind.
  EXPECT_FALSE(recSet.GetVal(0, value));
  EXPECT_EQ(value, "");

  // A skip far past the end, even twice, stops past the last row; one step back returns to it.
  recSet.Skip(std::numeric_limits<int32_t>::max());
  // From a position of 3, adding 2147483647 doesn't fit in 32 bits. The cursor must be held just
  // past the last row, or the step back below would not land on it.
  recSet.Skip(std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(recSet.IsEof());
  recSet.Move(0, kMovePrevious);
  EXPECT_EQ(recSet.GetInt(0), 3);

  recSet.GoTop();
  recSet.Skip(1);
  // The cursor stands on number 2 when it is deleted. The rows behind move up, so it now stands on
  // number 3 without having moved. A loop that deletes must not call Next after a deletion, or it
  // skips a row.
  recSet.Delete();
  EXPECT_EQ(recSet.GetNumRecs(), 2);
  EXPECT_EQ(recSet.GetInt(0), 3);
  ASSERT_NE(recSet.GetCurrentRow(), nullptr);
  EXPECT_EQ(recSet.GetCurrentRow()->GetAt(0), "3");
  EXPECT_TRUE(recSet.SetVal(0, "9"));
  EXPECT_EQ(recSet.GetValueRef("id"), "9");
  // The query gave a single field, number 0, so setting field 1 is refused.
  EXPECT_FALSE(recSet.SetVal(1, "9"));
  recSet.Next();
  EXPECT_TRUE(recSet.IsEof());
  // Past the end there is no row to change.
  EXPECT_FALSE(recSet.SetVal(0, "9"));

  recSet.Clear();
  EXPECT_EQ(recSet.GetNumRecs(), 0);
  EXPECT_EQ(recSet.GetPosition(), 0);
  // This overload reports success even for a text that is no SQL.
  EXPECT_TRUE(recSet.Open(0, "anything", 0));
}

TEST_F(CSQLiteEngineTest, IntegerGettersReadLeadingDigitsAndClamp) {
  ASSERT_TRUE(m_database.OpenEx(":memory:"));
  CSQLiteRecSet recSet;
  ASSERT_TRUE(
      recSet.Open(&m_database, false,
                  "select '  -42abc' as A, 'abc' as B, '99999999999' as C, '70000' as D, '3,5' as E"));
  EXPECT_EQ(recSet.GetInt("A"), -42);
  EXPECT_EQ(recSet.GetLong("B"), 0);
  EXPECT_EQ(recSet.GetInt("C"), 2147483647);
  EXPECT_EQ(recSet.GetShort("D"), 32767);
  // StrToDouble reads the first "," as the decimal point.
  EXPECT_DOUBLE_EQ(recSet.GetDouble("E"), 3.5);
}

// An engine whose file counts as lying on a CD drive.
class CCDRomSQLite3DBBase : public CSQLite3DBBase {
protected:
  // Claims a CD drive for any path, so the copying can be tested without such a drive.
  bool IsOnCDRomDrive(const CLunexString&) const override { return true; }
};

// Adds to the engine fixture what a copy needs: a folder for temporary files, the application's
// pointer to them and a probe that answers yes.
class CSQLiteCopyTest : public CSQLiteEngineTest {
protected:
  void SetUp() override {
    // The base part comes first, because it creates the database and the log that the copy tests
    // use. An overridden SetUp replaces the base version, so it must be called here.
    CSQLiteEngineTest::SetUp();
    std::filesystem::create_directory(PathOf("tmp"));
    ASSERT_TRUE(m_tmpFiles.SetTempDir(PathOf("tmp")));
    // The application gets a pointer to a member of this fixture. TearDown must take it back
    // before the member is destroyed.
    SetApplicationTmpFiles(&m_tmpFiles);
    CRuntimeContext::Instance().SetDatabaseCopyProbe([] { return true; });
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetDatabaseCopyProbe(nullptr);
    // The flag lives in the shared context and one test sets it. It is cleared here because
    // TearDown also runs after a failed check, so later copies aren't cancelled.
    CRuntimeContext::Instance().GetCancelFlag() = false;
    SetApplicationTmpFiles(nullptr);
    CSQLiteEngineTest::TearDown();
  }

  CTmpFiles m_tmpFiles;
};

TEST_F(CSQLiteCopyTest, DatabaseOnCDIsOpenedFromATemporaryCopy) {
  CCDRomSQLite3DBBase engine;
  ASSERT_TRUE(engine.Open(m_parts));
  const CLunexString copy = engine.GetCopyPath();
  // Stops the test when no copy was made, as the cut of the last four characters below needs a
  // text at least that long.
  ASSERT_FALSE(copy.empty());
  // A search limited to position 0 tests whether the path begins with the temporary folder.
  EXPECT_EQ(copy.rfind(PathOf("tmp/"), 0), 0U) << copy;
  EXPECT_EQ(copy.substr(copy.size() - 4), ".db3");
  EXPECT_EQ(engine.GetPath(), copy);
  EXPECT_TRUE(std::filesystem::exists(copy.c_str()));
  const std::string log = Log();
  EXPECT_NE(log.find("SQLITE3: copy '" + m_parts + "' to '" + std::string(copy) + "'\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("SQLITE3: file copied successfully\n"), std::string::npos);
  // Changes go to the copy, never to the file on the CD.
  EXPECT_TRUE(engine.Exec("delete from parts", true));
  // Closing removes the copy along with the connection, and the deleted rows go with it.
  engine.Close();
  EXPECT_FALSE(std::filesystem::exists(copy.c_str()));
  // An ordinary engine opens the source file directly. Its three rows show that the deletion above
  // reached only the copy.
  CSQLite3DBBase original;
  ASSERT_TRUE(original.Open(m_parts));
  CSQLiteFieldMap names;
  CSQLiteFieldMap types;
  CSQLiteRows rows;
  ASSERT_TRUE(original.Query("select * from parts", names, types, rows, false));
  EXPECT_EQ(rows.size(), 3U);
}

TEST_F(CSQLiteCopyTest, FailedCopyFallsBackToTheFileOnTheCD) {
  // Set before opening, so the copy is cancelled. Open must still succeed by using the source file
  // itself, and the empty copy path tells a caller that this happened.
  CRuntimeContext::Instance().GetCancelFlag() = true;
  CCDRomSQLite3DBBase engine;
  ASSERT_TRUE(engine.Open(m_parts));
  EXPECT_EQ(engine.GetCopyPath(), "");
  EXPECT_EQ(engine.GetPath(), m_parts);
  EXPECT_NE(Log().find("SQLITE3: copy file error! errorcode = "), std::string::npos);
  // The partial copy is not left in the temporary folder.
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("tmp")));
}

}  // namespace
