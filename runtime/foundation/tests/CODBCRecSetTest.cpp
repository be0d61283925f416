// CODBCRecSetTest.cpp - tests of the ODBC connection and record set against a real driver.
//
// Every test talks to the SQLite ODBC driver through the driver manager with a DSN-less connect
// string on a database file the fixture creates (through a writable ODBC connection).
#include "foundation/data/CODBCRecSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/data/CODBCConnection.h"
#include "foundation/data/CTextDB.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// The fixture builds a fresh SQLite database for each test through a writable connection, and the
// tests then read it through connections of their own. Rows of T are picked by K: row 1 is NULL
// but for its key, row 2 holds ordinary values, row 3 holds zeros, negatives and empty values. The
// log is a process-wide singleton, so tests that use it bracket their calls with StartLog and
// StopLog.
class CODBCRecSetTest : public testing::Test {
protected:
  // A fatal assertion here makes googletest skip the test body, so no test runs against a
  // half-filled database.
  void SetUp() override {
    m_connect = "DRIVER={SQLite3};Database=" + m_folder + "/test.db";

    // The writer is local to SetUp and is gone before the test body opens its own connection.
    CODBCConnection writer;
    ASSERT_TRUE(writer.Open(m_connect, false)) << writer.GetLastError();
    // The statements run in this order, since a table has to exist before its INSERT.
    const char* statements[] = {
        "CREATE TABLE T (K INTEGER, ID INTEGER, NAME VARCHAR(20), SMALL SMALLINT, PRICE DOUBLE, FLAG BIT,"
        " CODE TINYINT, NOTE MEMO, STAMP TIMESTAMP, BIG BIGINT, PIC BLOB)",
        // The first row is NULL everywhere but its key: its types must still be the columns' types.
        "INSERT INTO T (K) VALUES (1)",
        "INSERT INTO T VALUES (2, 42, 'Motor', 7, 2.5, 1, 84, 'memo text', '2024-03-12 14:05:30', "
        "12345678901,"
        " x'41420043')",
        "INSERT INTO T VALUES (3, -5, 'Gear', -3, 0, 0, 0, '', '1999-12-31 23:59:59', 1, x'')",
        "CREATE TABLE EMPTY (ID INTEGER)",
        "CREATE TABLE BIG (TXT VARCHAR(30000), MEMO MEMO)",
        // 20,000 characters each: more than one read piece.
        "INSERT INTO BIG VALUES (replace(hex(zeroblob(10000)), '00', 'ab'), replace(hex(zeroblob(10000)), "
        "'00', 'cd'))",
    };
    for (const char* statement : statements)
      ASSERT_TRUE(writer.ExecuteSQL(statement)) << statement << ": " << writer.GetLastError();
  }

  // A fatal assertion can leave a test before it reaches StopLog. Destroying the log here keeps it
  // from staying enabled on this test's file when the next test starts.
  void TearDown() override { QNLogTrace::Destroy(); }

  // A read-only connection on the test database.
  void OpenReader(CODBCConnection& connection) {
    // ASSERT_TRUE returns without a value when it fails and so needs a void function, which is why
    // the connection comes in by reference instead of being returned.
    ASSERT_TRUE(connection.Open(m_connect)) << connection.GetLastError();
  }

  // Drops whatever log instance exists first, then names the file before enabling, so the log
  // holds only what follows this call.
  void StartLog() {
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_folder + "/log.txt");
    QNLogTrace::GetInstance().Enable();
  }
  // Destroys the log before reading, so nothing is still writing to the file. If the file was
  // never created, the stream yields no characters and the result is an empty string.
  std::string StopLog() {
    QNLogTrace::Destroy();
    std::ifstream in(m_folder + "/log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Must stay declared before m_folder, whose initializer calls Path(); members are initialized in
  // order of declaration.
  CTempFolder m_tempFolder{"odbcrecset"};
  const std::string m_folder = m_tempFolder.Path();
  std::string m_connect;
};

TEST_F(CODBCRecSetTest, FieldTypesComeFromColumnsEvenWhenTheFirstRowIsNull) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset recordset;
  ASSERT_TRUE(recordset.Open(&connection, "SELECT * FROM T ORDER BY K", kRecSetDefaultOpenType,
                             kRecSetDefaultOptions))
      << recordset.GetLastError();
  ASSERT_FALSE(recordset.IsEof());
  ASSERT_EQ(recordset.GetNumFields(), 11);
  // Expected types, in the column order of CREATE TABLE. They must hold while the cursor stands on
  // row 1, where the values give no hint of the type.
  const struct {
    const char* name;
    int type;
  } cases[] = {
      {"K", kFieldTypeLong},         {"ID", kFieldTypeLong},   {"NAME", kFieldTypeText},
      {"SMALL", kFieldTypeLong},  // a short column is read as long
      {"PRICE", kFieldTypeDouble},   {"FLAG", kFieldTypeBool}, {"CODE", kFieldTypeUnsignedChar},
      {"NOTE", kFieldTypeBinary},                              // a memo is binary
      {"STAMP", kFieldTypeDateTime}, {"BIG", kFieldTypeText},  // a 64-bit integer is kept as text
      {"PIC", kFieldTypeBinary},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // GetFieldType also takes an index, as in GetFieldType(0) further down; wrapping the name
    // picks the overload for names.
    EXPECT_EQ(recordset.GetFieldType(CLunexString(row.name)), row.type);
    // A fatal check, because GetField returns a pointer and the lines after the loop dereference
    // it.
    ASSERT_NE(recordset.GetField(row.name), nullptr);
  }
  // The NULL row reads as NULL: neutral values, the null double as an empty text, the null long
  // as its stored value.
  EXPECT_EQ(recordset.GetLong("K"), 1);
  // Only IsNull tells a NULL long from a stored zero, as both read as 0 and "0".
  EXPECT_TRUE(recordset.GetField("ID")->IsNull());
  EXPECT_EQ(recordset.GetLong("ID"), 0);
  EXPECT_EQ(recordset.GetString("ID"), "0");
  EXPECT_EQ(recordset.GetString("PRICE"), "");
  EXPECT_EQ(recordset.GetDouble("PRICE"), 0.0);
  EXPECT_FALSE(recordset.GetBool("FLAG"));
  // A text without characters reads as a space; the empty string set in
  // SetValChangesTheFieldByItsType gives the same.
  EXPECT_EQ(recordset.GetChar("NAME"), ' ');
  EXPECT_EQ(recordset.GetString("NAME"), "");
  // NULL has its own status, distinct from the kInvalid that an unreadable date text produces.
  EXPECT_EQ(recordset.GetDate("STAMP").status, CDBDateTime::kNull);
}

TEST_F(CODBCRecSetTest, ValuesConvertByColumnType) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset recordset;
  ASSERT_TRUE(recordset.Open(&connection, "SELECT * FROM T WHERE K >= 2 ORDER BY K", -1, 0));

  EXPECT_EQ(recordset.GetLong("ID"), 42);
  EXPECT_EQ(recordset.GetString("ID"), "42");
  EXPECT_EQ(recordset.GetString("NAME"), "Motor");
  EXPECT_EQ(recordset.GetShort("SMALL"), 7);
  EXPECT_EQ(recordset.GetDouble("PRICE"), 2.5);
  EXPECT_EQ(recordset.GetString("PRICE"), "2.5");
  // Conversion to an integer drops the fraction, so 2.5 gives 2.
  EXPECT_EQ(recordset.GetInt("PRICE"), 2);
  EXPECT_TRUE(recordset.GetBool("FLAG"));
  EXPECT_EQ(recordset.GetString("FLAG"), "T");
  EXPECT_EQ(recordset.GetChar("FLAG"), 'T');
  // One stored byte, three readings: 84 is the character code of T, the number 84, and true
  // because it is not zero.
  EXPECT_EQ(recordset.GetChar("CODE"), 'T');  // 84
  EXPECT_TRUE(recordset.GetBool("CODE"));
  EXPECT_EQ(recordset.GetLong("CODE"), 84);
  EXPECT_EQ(recordset.GetString("NOTE"), "memo text");
  // 12345678901 is above 2147483647, the largest 32-bit value, so reading it as text keeps the
  // digits that a 32-bit long would lose.
  EXPECT_EQ(recordset.GetString("BIG"), "12345678901");
  // The blob has a zero byte between B and C. The expected string is given its length of 4, since
  // building it from the literal alone would stop after AB.
  EXPECT_EQ(recordset.GetString("PIC").Str(), std::string("AB\0C", 4));
  const CDBDateTime stamp = recordset.GetDate("STAMP");
  ASSERT_TRUE(stamp.IsValid());
  EXPECT_EQ(stamp.year, 2024);
  EXPECT_EQ(stamp.month, 3);
  EXPECT_EQ(stamp.day, 12);
  EXPECT_EQ(stamp.hour, 14);
  EXPECT_EQ(stamp.minute, 5);
  EXPECT_EQ(stamp.second, 30);
  EXPECT_EQ(recordset.GetValueWord("ID"), 42U);
  // A double is handed over as its raw bits and not as a number: 2.5 is 1.25 times 2, so the
  // exponent field is 1023 + 1 = 0x400 and the fraction .25 gives the next hex digit, 4.
  EXPECT_EQ(recordset.GetValueWord("PRICE"), 0x4004000000000000ULL);  // the bits of 2.5

  recordset.Next();
  ASSERT_FALSE(recordset.IsEof());
  EXPECT_EQ(recordset.GetLong("ID"), -5);
  EXPECT_EQ(recordset.GetShort("SMALL"), -3);
  EXPECT_FALSE(recordset.GetBool("FLAG"));
  EXPECT_EQ(recordset.GetString("FLAG"), "F");
  EXPECT_EQ(recordset.GetString("PIC"), "");
  // An empty memo is a value and not NULL, although both read as an empty text.
  EXPECT_FALSE(recordset.GetField("NOTE")->IsNull());
  EXPECT_EQ(recordset.GetString("NOTE"), "");
}

TEST_F(CODBCRecSetTest, ValuesLongerThanOneReadPieceArriveWhole) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset recordset;
  ASSERT_TRUE(recordset.Open(&connection, "SELECT TXT, MEMO FROM BIG", -1, 0));
  std::string expectedText;
  std::string expectedMemo;
  // hex(zeroblob(10000)) is 20,000 zeros, and replace turns its 10,000 pairs into "ab" or "cd".
  // The two patterns differ, so a mix-up of the columns would show.
  for (int i = 0; i < 10000; ++i) {
    expectedText += "ab";
    expectedMemo += "cd";
  }
  EXPECT_EQ(recordset.GetString("TXT").Str(), expectedText);
  EXPECT_EQ(recordset.GetString("MEMO").Str(), expectedMemo);
}

TEST_F(CODBCRecSetTest, FieldLookupIgnoresCaseAndRenamesDuplicates) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset recordset;
  ASSERT_TRUE(
      recordset.Open(&connection, "SELECT ID, ID, ID AS ID2, NAME AS lowerName FROM T WHERE K = 2", -1, 0));
  // The second ID collides and becomes ID2. The third column asks for ID2, finds it taken by then
  // and becomes ID22. The alias lowerName is kept in upper case.
  ASSERT_EQ(recordset.GetNumFields(), 4);
  EXPECT_EQ(recordset.GetFieldName(0), "ID");
  EXPECT_EQ(recordset.GetFieldName(1), "ID2");
  EXPECT_EQ(recordset.GetFieldName(2), "ID22");
  EXPECT_EQ(recordset.GetFieldName(3), "LOWERNAME");
  // Index 4 is one past the last field and gives an empty name.
  EXPECT_EQ(recordset.GetFieldName(4), "");
  for (const char* spelling : {"lowername", "LOWERNAME", "LowerName"}) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(recordset.GetFieldNr(spelling), 3);
    EXPECT_TRUE(recordset.CheckFieldExist(CString(spelling)));
    EXPECT_EQ(recordset.GetString(spelling), "Motor");
  }
  EXPECT_EQ(recordset.GetFieldNr("id22"), 2);
  // Unknown names and indexes give neutral values.
  EXPECT_EQ(recordset.GetFieldNr("NOSUCH"), -1);
  EXPECT_FALSE(recordset.CheckFieldExist(CString("NOSUCH")));
  EXPECT_EQ(recordset.GetLong("NOSUCH"), 0);
  EXPECT_EQ(recordset.GetString("NOSUCH"), "");
  EXPECT_EQ(recordset.GetFieldType(CLunexString("NOSUCH")), kFieldTypeNone);
  // The old content shows that a failed GetVal clears its output instead of leaving it alone.
  CLunexString value = "stale";
  EXPECT_FALSE(recordset.GetVal(9, value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(recordset.SetVal(-1, "1"));
  // With several columns made from ID, the plain name finds the first one.
  EXPECT_TRUE(recordset.GetVal(CLunexString("id"), value));
  EXPECT_EQ(value, "42");
}

TEST_F(CODBCRecSetTest, ScrollableCursorCountsAndMoves) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset recordset;
  ASSERT_TRUE(recordset.Open(&connection, "SELECT K FROM T ORDER BY K", -1, 0));
  EXPECT_FALSE(recordset.IsForwardOnly());
  // Open already stands on the first row, so one row has been reached. GetNumRecs then has to walk
  // to the end to find the total, which moves the cursor and raises GetCount to 3.
  EXPECT_EQ(recordset.GetCount(), 1);  // rows reached so far
  EXPECT_EQ(recordset.GetNumRecs(), 3);
  EXPECT_TRUE(recordset.IsEof());  // counting walks to the end
  EXPECT_EQ(recordset.GetCount(), 3);
  // At the end there is no current row, so the position is -1 and reading or setting a field is
  // refused.
  EXPECT_EQ(recordset.GetPosition(), -1);
  CLunexString value;
  EXPECT_FALSE(recordset.GetVal(0, value));  // no current row
  EXPECT_FALSE(recordset.SetVal(0, "9"));

  // The moves form one chain, each starting where the one before it stopped, so reordering them
  // changes the expected keys. Absolute positions count from zero: 0 is key 1 and 2 is key 3. Next
  // from the last row reaches the end, Previous from there returns to key 3, and position 5 lies
  // past the three rows and ends at the end again.
  const struct {
    int32_t n;
    int16_t direction;
    int32_t expectedKey;  // 0: at the end
  } moves[] = {
      {0, kMoveFirst, 1},    {2, kMoveRelative, 3}, {-1, kMoveRelative, 2}, {0, kMoveAbsolute, 1},
      {2, kMoveAbsolute, 3}, {0, kMovePrevious, 2}, {0, kMoveLast, 3},      {1, kMoveNext, 0},
      {0, kMovePrevious, 3}, {5, kMoveAbsolute, 0},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(testing::Message() << "move " << move.n << " direction " << move.direction);
    recordset.Move(move.n, move.direction);
    if (move.expectedKey == 0) {
      EXPECT_TRUE(recordset.IsEof());
    } else {
      ASSERT_FALSE(recordset.IsEof());
      EXPECT_EQ(recordset.GetLong("K"), move.expectedKey);
    }
  }
  // The last move left the cursor at the end; GoTop brings it back to a row.
  recordset.GoTop();
  EXPECT_EQ(recordset.GetLong("K"), 1);
  recordset.Skip(1);
  EXPECT_EQ(recordset.GetLong("K"), 2);
}

TEST_F(CODBCRecSetTest, EmptyAndForwardOnlyResults) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset empty;
  ASSERT_TRUE(empty.Open(&connection, "SELECT ID FROM EMPTY", -1, 0));
  EXPECT_TRUE(empty.IsEof());
  EXPECT_EQ(empty.GetCount(), 0);
  // An empty result answers -1 here, while GetCount answers 0; code that tests for zero rows must
  // not mix up the two.
  EXPECT_EQ(empty.GetNumRecs(), -1);
  EXPECT_EQ(empty.GetNumFields(), 1);
  // Field count and type are known even without a row.
  EXPECT_EQ(empty.GetFieldType(0), kFieldTypeLong);

  CODBCRecordset forward;
  ASSERT_TRUE(
      forward.Open(&connection, "SELECT K FROM T ORDER BY K", kODBCOpenForwardOnly, kODBCOptionReadOnly));
  EXPECT_TRUE(forward.IsForwardOnly());
  EXPECT_EQ(forward.GetNumRecs(), 1);  // the rows fetched so far, without walking
  // The two steps reach row 3, and GetCount follows to 3 as the rows are fetched.
  forward.Next();
  forward.Next();
  EXPECT_EQ(forward.GetLong("K"), 3);
  EXPECT_EQ(forward.GetCount(), 3);
  forward.GoTop();  // a forward-only result does not go back
  EXPECT_EQ(forward.GetLong("K"), 3);
  forward.Move(-1, kMoveRelative);  // refused, the cursor stays
  EXPECT_EQ(forward.GetLong("K"), 3);
  forward.Next();
  EXPECT_TRUE(forward.IsEof());
}

TEST_F(CODBCRecSetTest, RowIteratorOfAHandleReachesTheLastRow) {
  CODBCConnection connection;
  OpenReader(connection);
  CDBRecSet handle;
  auto* recordset = new CODBCRecordset();
  handle.SetRecSet(recordset);
  ASSERT_TRUE(handle.Open(&connection, "SELECT K FROM T ORDER BY K", -1, 0));
  // The iterator and the handle share one cursor, so after each iterator step the handle reads the
  // row just reached. Declared after the handle, the iterator is destroyed before it.
  std::unique_ptr<CQNTRowIterator> rows(handle.CreateIterator());
  ASSERT_TRUE(rows->First());
  EXPECT_EQ(handle.GetLong("k"), 1);
  ASSERT_TRUE(rows->Next());
  EXPECT_EQ(handle.GetLong("k"), 2);
  ASSERT_TRUE(rows->Last());
  EXPECT_EQ(handle.GetLong("k"), 3);
  ASSERT_TRUE(rows->Previous());
  EXPECT_EQ(handle.GetLong("k"), 2);
}

TEST_F(CODBCRecSetTest, SetValChangesTheFieldByItsType) {
  CODBCConnection connection;
  OpenReader(connection);
  CODBCRecordset recordset;
  ASSERT_TRUE(
      recordset.Open(&connection, "SELECT ID, NAME, PRICE, FLAG, STAMP, PIC FROM T WHERE K = 2", -1, 0));
  // A failed lookup would give -1, which SetVal refuses, so the assertions below would catch a
  // missing column.
  const int id = recordset.GetFieldNr("ID");
  const int name = recordset.GetFieldNr("NAME");
  const int price = recordset.GetFieldNr("PRICE");
  const int flag = recordset.GetFieldNr("FLAG");
  const int stamp = recordset.GetFieldNr("STAMP");

  // Long 70000: the short keeps the low 16 bits, the character the low byte.
  ASSERT_TRUE(recordset.SetVal(id, "70000"));
  EXPECT_EQ(recordset.GetLong(id), 70000);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(recordset.GetShort(id), 4464);
  EXPECT_EQ(recordset.GetChar(id), 'p');  // 0x70
  EXPECT_EQ(recordset.GetDouble(id), 70000.0);

  // Double 300.7: integers truncate, the character is the low byte of 300.
  ASSERT_TRUE(recordset.SetVal(price, "300.7"));
  EXPECT_EQ(recordset.GetLong(price), 300);
  EXPECT_EQ(recordset.GetChar(price), ',');  // 300 & 0xFF = 44
  EXPECT_TRUE(recordset.GetBool(price));
  EXPECT_EQ(recordset.GetString(price), "300.7");

  // In these rows a text is true when it begins with T or 1, and its character is the first one,
  // or a space when it is empty. Numbers are read from the front as far as they go, after leading
  // blanks: "  42abc" gives 42. For "2.5e1" the long stops at the dot with 2, while the double
  // takes the exponent and gives 25.
  const struct {
    const char* text;
    bool asBool;
    char asChar;
    int32_t asLong;
    double asDouble;
  } texts[] = {
      {"T", true, 'T', 0, 0.0},     {"1x", true, '1', 1, 1.0},         {"F", false, 'F', 0, 0.0},
      {"", false, ' ', 0, 0.0},     {"  42abc", false, ' ', 42, 42.0}, {"2.5e1", false, '2', 2, 25.0},
      {"-7", false, '-', -7, -7.0},
  };
  for (const auto& row : texts) {
    SCOPED_TRACE(row.text);
    ASSERT_TRUE(recordset.SetVal(name, row.text));
    EXPECT_EQ(recordset.GetBool(name), row.asBool);
    EXPECT_EQ(recordset.GetChar(name), row.asChar);
    EXPECT_EQ(recordset.GetLong(name), row.asLong);
    EXPECT_EQ(recordset.GetDouble(name), row.asDouble);
    EXPECT_EQ(recordset.GetString(name), row.text);
  }

  ASSERT_TRUE(recordset.SetVal(flag, "F"));
  EXPECT_FALSE(recordset.GetBool(flag));
  ASSERT_TRUE(recordset.SetVal(flag, "T"));
  EXPECT_EQ(recordset.GetString(flag), "T");

  // A date text reads back through its own text form, in whatever locale the user has.
  ASSERT_TRUE(recordset.SetVal(stamp, "2001-02-03 04:05:06"));
  // The shown text is fed back in and not compared with a literal, because its form depends on the
  // locale.
  CLunexString shown;
  ASSERT_TRUE(recordset.GetVal(stamp, shown));
  ASSERT_TRUE(recordset.SetVal(stamp, shown));
  const CDBDateTime date = recordset.GetDate(stamp);
  ASSERT_TRUE(date.IsValid()) << shown;
  EXPECT_EQ(date.year, 2001);
  EXPECT_EQ(date.month, 2);
  EXPECT_EQ(date.day, 3);
  EXPECT_EQ(date.hour, 4);
  EXPECT_EQ(date.minute, 5);
  EXPECT_EQ(date.second, 6);
  // SetVal succeeds even though the text is no date. The field then shows a zero date and reports
  // kInvalid, not kNull.
  ASSERT_TRUE(recordset.SetVal(stamp, "31.02.not a date"));
  EXPECT_EQ(recordset.GetString(stamp), "00.00.0000");
  EXPECT_EQ(recordset.GetDate(stamp).status, CDBDateTime::kInvalid);

  // Binary values stay as they are; the data source never changes.
  ASSERT_TRUE(recordset.SetVal(recordset.GetFieldNr("PIC"), "XYZ"));
  EXPECT_EQ(recordset.GetString("PIC").Str(), std::string("AB\0C", 4));
  // Opening again reads the row afresh: 42 and 2.5 come back instead of 70000 and 300.7, so SetVal
  // changed only the values in memory.
  ASSERT_TRUE(recordset.Open(&connection, "SELECT ID, PRICE FROM T WHERE K = 2", -1, 0));
  EXPECT_EQ(recordset.GetLong("ID"), 42);
  EXPECT_EQ(recordset.GetDouble("PRICE"), 2.5);
}

TEST_F(CODBCRecSetTest, ReadOnlyConnectionsDoNotWrite) {
  CODBCConnection reader;
  OpenReader(reader);
  EXPECT_TRUE(reader.IsReadOnly());
  EXPECT_EQ(reader.GetConnectString(), m_connect);
  StartLog();
  EXPECT_FALSE(reader.ExecuteSQL("INSERT INTO EMPTY VALUES (1)"));
  EXPECT_NE(reader.GetLastError().Find("read-only"), -1);
  CODBCRecordset recordset;
  ASSERT_TRUE(recordset.Open(&reader, "SELECT K FROM T ORDER BY K", -1, 0));
  // The call gives no result to check, so the refusal is proved by the log line and by the count
  // of 3 below.
  recordset.Delete();
  const std::string log = StopLog();
  EXPECT_NE(log.find("[CODBCConnection: cannot execute: the connection is read-only]"), std::string::npos)
      << log;
  EXPECT_NE(log.find("[CODBCRecordset: Delete: the record set is read-only]"), std::string::npos) << log;
  EXPECT_EQ(recordset.GetNumRecs(), 3);

  CODBCConnection writer;
  ASSERT_TRUE(writer.Open(m_connect, false));
  EXPECT_FALSE(writer.IsReadOnly());
  // The same INSERT that the reader refused succeeds here, so the refusal came from the
  // connection's mode and not from the statement.
  EXPECT_TRUE(writer.ExecuteSQL("INSERT INTO EMPTY VALUES (1)"));
  EXPECT_TRUE(writer.ExecuteSQL("UPDATE EMPTY SET ID = 2 WHERE ID = 99"));  // no row touched is no failure
  ASSERT_TRUE(recordset.Open(&reader, "SELECT ID FROM EMPTY", -1, 0));
  // One row is the writer's; a second would mean that the refused INSERT had got through.
  EXPECT_EQ(recordset.GetNumRecs(), 1);
}

TEST_F(CODBCRecSetTest, FailuresAnswerFalseAndKeepTheDriverMessage) {
  CODBCConnection connection;
  StartLog();
  EXPECT_FALSE(connection.Open("DRIVER={NoSuchOdbcDriver};Database=x.db"));
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_FALSE(connection.GetLastError().IsEmpty());
  EXPECT_FALSE(connection.ExecuteSQL("SELECT 1"));

  CODBCRecordset recordset;
  EXPECT_FALSE(recordset.Open(&connection, "SELECT 1", -1, 0));  // not open
  EXPECT_FALSE(recordset.Open(-1, "SELECT 1", 0));               // nothing to reopen on
  CTextDBObj textDatabase;
  EXPECT_FALSE(recordset.Open(&textDatabase, "SELECT 1", -1, 0));  // another kind of connection

  // The same connection object opens normally after its earlier failure.
  OpenReader(connection);
  EXPECT_FALSE(recordset.Open(&connection, true, "SELECT K FROM T"));  // not supported
  EXPECT_FALSE(recordset.Open(&connection, "SELECT * FROM NOSUCHTABLE", -1, 0));
  EXPECT_NE(recordset.GetLastError().Find("no such table"), -1) << recordset.GetLastError();
  // A failed Open leaves the driver's message on the connection as well as on the record set.
  EXPECT_EQ(connection.GetLastError(), recordset.GetLastError());
  EXPECT_TRUE(recordset.IsEof());
  EXPECT_EQ(recordset.GetNumFields(), 0);
  EXPECT_FALSE(recordset.Open(&connection, "SELECT K FROM T", 7, 0));  // unknown open type
  const std::string log = StopLog();
  EXPECT_NE(log.find("[CODBCConnection: cannot connect: "), std::string::npos) << log;
  EXPECT_NE(log.find("no such table"), std::string::npos) << log;

  // The third Open reopens on the connection given before.
  ASSERT_TRUE(recordset.Open(&connection, "SELECT K FROM T ORDER BY K", -1, 0));
  // This form takes no connection and uses the one from the Open just before it; the name Gear
  // proves that the new query ran.
  ASSERT_TRUE(recordset.Open(kODBCOpenSnapshot, "SELECT NAME FROM T WHERE K = 3", 0));
  EXPECT_EQ(recordset.GetString("NAME"), "Gear");
}

TEST_F(CODBCRecSetTest, ClosingTheConnectionFirstLeavesAnEmptyRecordset) {
  // Held by pointer so that the test can destroy the connection while the record sets still exist.
  auto connection = std::make_unique<CODBCConnection>();
  OpenReader(*connection);
  CODBCRecordset first;
  CODBCRecordset second;
  ASSERT_TRUE(first.Open(connection.get(), "SELECT K FROM T", -1, 0));
  ASSERT_TRUE(second.Open(connection.get(), "SELECT ID FROM T", -1, 0));
  second.Clear();  // gives its statement back before the connection goes
  // At this point first still has an open result and second has already been cleared, so both
  // orders of release are covered.
  connection.reset();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_TRUE(first.IsEof());
  EXPECT_EQ(first.GetNumFields(), 0);
  EXPECT_EQ(first.GetLong("K"), 0);
  // Moving and counting on the detached record set must do no harm; it behaves like an empty
  // result, with -1 from GetNumRecs.
  first.Next();
  EXPECT_EQ(first.GetNumRecs(), -1);
  // The record set no longer has a connection to reopen on, so the form without one fails.
  EXPECT_FALSE(first.Open(-1, "SELECT K FROM T", 0));
}

}  // namespace
