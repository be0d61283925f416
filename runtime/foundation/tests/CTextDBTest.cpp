// CTextDBTest.cpp - tests of the text databases: file layout, loading, table views, record sets.
#include "foundation/data/CTextDB.h"

#include "support/LoggedFolderTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/crypt/CCryptedFile.h"
#include "foundation/data/CTextDBRecset.h"
#include "foundation/data/CTextTable.h"
#include "foundation/data/CodeCellText.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// The archive of a database with the kept value 0x12345678, an empty string list and the two
// tables UNITS (columns ID;NAME, rows "1;Metre" and "2;Inch") and EMPTY (column A, no rows),
// written out byte by byte from the archive layout.
std::string TextDbHandMadeArchive(const std::string& schema = std::string("\x05\0\0\0", 4),
                                  const std::string& secondTag = std::string("\x01\x80", 2)) {
  // Lengths are passed explicitly because the embedded zeros would end a plain literal, and "\x07"
  // stands apart from "1;Metre" because the 1 would be read as part of the hex escape. Tests patch
  // the result by offset: kept value at 4, table count at 10, class schema at 14. The default
  // second tag, 0x8001, refers back to the class that the first table introduced.
  return schema + std::string("\x78\x56\x34\x12", 4)  // kept value
         + std::string("\0\0", 2)                     // string list: none
         + std::string("\x02\0", 2)                   // two tables
         + std::string("\xFF\xFF\x01\0\x0A\0", 6) + "CTextTable" + std::string("\0\0", 2)  // tag, string list
         + "\x05UNITS" + "\x07ID;NAME"                                                     // name, columns
         + std::string("\x02\0\0\0\x01\0\0\0\0\0\0\0", 12)  // 2 rows, 1 block, grow size 0
         + std::string("\x02\0", 2) +
         "\x07"
         "1;Metre" +
         "\x06"
         "2;Inch"  // the block
         + secondTag + std::string("\0\0", 2) +
         "\x05"
         "EMPTY" +
         "\x01"
         "A" +
         std::string("\0\0\0\0\x01\0\0\0\0\0\0\0", 12) + std::string("\0\0", 2);
}

// The file form without gzip framing: the header word, then the scrambled archive.
std::string TextDbUnframedFile(const std::string& archive) {
  std::string file("\x1A\x04", 2);
  // XOR with one fixed value undoes itself, so the same step scrambles and unscrambles. The header
  // word before it stays plain.
  for (char c : archive) file.push_back(static_cast<char>(c ^ CCryptedFile::kScrambleValue));
  return file;
}

class CTextDBTest : public LoggedFolderTest {
protected:
  CTextDBTest() : LoggedFolderTest("textdb") {}
};

TEST_F(CTextDBTest, WriterProducesTheArchiveLayout) {
  CTextDB database;
  database.AddTable("UNITS", "ID;NAME", {"1;Metre", "2;Inch"});
  database.AddTable("EMPTY", "A", {});
  const std::string path = PathOf("layout.dtx");
  ASSERT_TRUE(database.Save(path));

  // Ten bytes of gzip header (magic 1F 8B, method 8 for deflate, no flags, time 0, extra flags 0,
  // system 3), then the header word, still plain and ahead of the deflate stream.
  EXPECT_EQ(ReadBytes(path).substr(0, 12), std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03\x1A\x04", 12));
  CCryptedFile file(path);
  std::vector<uint8_t> archive;
  ASSERT_TRUE(file.ReadAll(archive));
  // A new database keeps the value 0.
  std::string expected = TextDbHandMadeArchive();
  expected.replace(4, 4, std::string("\0\0\0\0", 4));
  EXPECT_EQ(std::string(archive.begin(), archive.end()), expected);
}

TEST_F(CTextDBTest, HandMadeFileLoadsAndSavesBackUnchanged) {
  const std::string path = PathOf("handmade.dtx");
  WriteBytes(path, TextDbUnframedFile(TextDbHandMadeArchive()));
  CTextDB database;
  ASSERT_TRUE(database.Load(path));
  EXPECT_TRUE(database.IsLoaded());
  EXPECT_EQ(database.GetFileName(), path);
  EXPECT_EQ(database.GetKeptValue(), 0x12345678);
  ASSERT_EQ(database.GetTableCount(), 2);
  CTextTable* units = database.FindTable("UNITS");
  ASSERT_NE(units, nullptr);
  EXPECT_TRUE(units->IsLoaded());
  EXPECT_EQ(units->GetRowCount(), 2);
  EXPECT_EQ(units->GetColumnName(1), "NAME");
  ASSERT_NE(database.FindTable("EMPTY"), nullptr);
  EXPECT_EQ(database.FindTable("EMPTY")->GetRowCount(), 0);

  const std::string again = PathOf("again.dtx");
  ASSERT_TRUE(database.Save(again));
  // The archives are compared rather than the files, because the input had no gzip framing while
  // Save adds it.
  CCryptedFile file(again);
  std::vector<uint8_t> archive;
  ASSERT_TRUE(file.ReadAll(archive));
  EXPECT_EQ(std::string(archive.begin(), archive.end()), TextDbHandMadeArchive());
}

// A cell changed on a loaded table is cell-coded into its line, survives the file and is read
// back coded through the record set; decoding gives the original text.
TEST_F(CTextDBTest, RoundTripWithCellCoding) {
  CTextDB database;
  database.AddTable("UNIT_TRANSLATIONS", "ID;TEXT;FACTOR", {"m;Metre;1", "in;Inch;0,0254"});
  CTextTable* table = database.FindTable("UNIT_TRANSLATIONS");
  ASSERT_NE(table, nullptr);
  table->MoveFirst();
  // A raw ";" would split the cell in two, so the text is coded on the way in: ";" becomes "@S",
  // the newline "\N" and the trailing space "@L", while the space before "c" stays.
  ASSERT_TRUE(table->SetValue("TEXT", "a;b\n c "));
  const std::string path = PathOf("round.dtx");
  ASSERT_TRUE(database.Save(path));

  CTextDBObj connection;
  ASSERT_TRUE(connection.OpenFile(path));
  CDBRecSet handle;
  handle.SetRecSet(new CTextDBRecset);
  ASSERT_TRUE(handle.Open(&connection, false, "UNIT_TRANSLATIONS"));
  EXPECT_EQ(handle.GetNumRecs(), 2);
  EXPECT_EQ(handle.GetNumFields(), 3);
  EXPECT_EQ(handle.GetPosition(), 0);
  EXPECT_EQ(handle.GetString("ID"), "m");
  // The getter returns the stored form; a caller that needs the original text must decode it with
  // CodeCellText and true.
  CString text = handle.GetString("TEXT");
  EXPECT_EQ(text, "a@Sb\\N c@L");
  CodeCellText(text, true);
  EXPECT_EQ(text, "a;b\n c ");
  EXPECT_DOUBLE_EQ(handle.GetDouble("FACTOR"), 1.0);
  handle.Next();
  EXPECT_EQ(handle.GetString("TEXT"), "Inch");
  EXPECT_DOUBLE_EQ(handle.GetDouble("FACTOR"), 0.0254);
  handle.Next();
  EXPECT_TRUE(handle.IsEof());
}

TEST_F(CTextDBTest, DamagedFilesLoadNoTables) {
  const std::string goodPath = PathOf("good.dtx");
  {
    CTextDB writer;
    writer.AddTable("UNITS", "ID;NAME", {"1;Metre", "2;Inch"});
    ASSERT_TRUE(writer.Save(goodPath));
  }
  const std::string good = ReadBytes(goodPath);
  const std::string archive = TextDbHandMadeArchive();
  std::string wrongWord = good;
  // This file is framed, so its header word starts at byte 10, right after the gzip header.
  wrongWord[10] = 0x1B;
  std::string tooManyTables = archive;
  // Byte 10 of the archive is the low byte of the table count, after schema (4 bytes), kept value
  // (4) and string list count (2). Three tables are now announced but two follow.
  tooManyTables[10] = 0x03;
  std::string wrongClassName = archive;
  // The replacement has the same length, so the stored name length still fits and only the name is
  // wrong.
  wrongClassName.replace(wrongClassName.find("CTextTable"), 10, "CTextTablX");
  std::string wrongClassSchema = archive;
  // Byte 14 is the low byte of the class schema, behind the table count and the FF FF that
  // introduces a new class.
  wrongClassSchema[14] = 0x02;
  struct Case {
    const char* name;
    std::string file;
  };
  // The cuts hit different layers. A gzip trailer has eight bytes, checksum and length, so losing
  // three leaves the compressed data whole, and the load must still fail.
  const Case cases[] = {
      {"wrong header word", wrongWord},
      {"file cut after the header word", good.substr(0, 12)},
      {"file cut in the deflate stream", good.substr(0, good.size() / 2)},
      {"file cut in the trailer", good.substr(0, good.size() - 3)},
      {"wrong schema", TextDbUnframedFile(TextDbHandMadeArchive(std::string("\x06\0\0\0", 4)))},
      {"archive cut in a row", TextDbUnframedFile(archive.substr(0, archive.find("Metre")))},
      {"archive cut in the second table", TextDbUnframedFile(archive.substr(0, archive.size() - 3))},
      {"more tables counted than stored", TextDbUnframedFile(tooManyTables)},
      {"unknown class", TextDbUnframedFile(wrongClassName)},
      {"other class schema", TextDbUnframedFile(wrongClassSchema)},
      {"a null table",
       TextDbUnframedFile(TextDbHandMadeArchive(std::string("\x05\0\0\0", 4), std::string("\0\0", 2)))},
      {"a tag naming no class",
       TextDbUnframedFile(TextDbHandMadeArchive(std::string("\x05\0\0\0", 4), std::string("\x05\x80", 2)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("damaged.dtx");
    WriteBytes(path, c.file);
    CTextDB database;
    // The database is filled first, so the zero count after the failed load proves that the old
    // tables are dropped.
    ASSERT_TRUE(database.Load(goodPath));
    ASSERT_EQ(database.GetTableCount(), 1);
    EXPECT_FALSE(database.Load(path));
    EXPECT_EQ(database.GetTableCount(), 0);
    EXPECT_EQ(database.FindTable("UNITS"), nullptr);
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_FALSE(database.LoadFromMemory(c.file.data(), c.file.size(), "memory"));
    EXPECT_EQ(database.GetTableCount(), 0);
  }
}

TEST_F(CTextDBTest, LoadFailuresAreLogged) {
  const std::string path = PathOf("schema.dtx");
  WriteBytes(path, TextDbUnframedFile(TextDbHandMadeArchive(std::string("\x06\0\0\0", 4))));
  StartLog();
  CTextDB database;
  EXPECT_FALSE(database.Load(path));
  // Here the file layer reports the error, not the database: system error 2 means that there is no
  // such file.
  EXPECT_FALSE(database.Load(PathOf("missing.dtx")));
  const std::string log = StopLog();
  EXPECT_NE(log.find("[CTextDB: schema 6 instead of 5: " + path + "]"), std::string::npos);
  EXPECT_NE(log.find("[CCryptedFile: cannot open (system error 2): " + PathOf("missing.dtx") + "]"),
            std::string::npos);
}

// A connection whose file does not load is bound all the same; every table lookup on it fails.
TEST_F(CTextDBTest, ConnectionWithoutDatabase) {
  CTextDBObj connection;
  // A new connection already counts as open, and a failed Open does not change that. Close does,
  // and GetDatabase then returns null.
  EXPECT_TRUE(connection.IsOpen());
  EXPECT_FALSE(connection.Open(PathOf("missing.dtx")));
  EXPECT_TRUE(connection.IsOpen());
  CTextDBRecset recordSet;
  EXPECT_FALSE(recordSet.Open(&connection, false, "UNITS"));
  EXPECT_TRUE(recordSet.IsEof());
  connection.Close();
  EXPECT_FALSE(connection.IsOpen());
  EXPECT_EQ(connection.GetDatabase(), nullptr);
  EXPECT_FALSE(connection.OpenFile(PathOf("missing.dtx")));
  EXPECT_FALSE(
      recordSet.Open(&connection, PathOf("x").c_str(), kRecSetDefaultOpenType, kRecSetDefaultOptions));
}

// The record set's view of tables built in memory: the database is the only state it needs.
class CTextDBRecsetTest : public testing::Test {
protected:
  // Opens a record set on the table through a connection whose database holds it.
  void Open(const char* name, const char* columns, const std::vector<CString>& lines) {
    // A new connection already has a database, so the table can be added without loading a file.
    m_connection.GetDatabase()->AddTable(name, columns, lines);
    m_recordSet = std::make_unique<CTextDBRecset>();
    ASSERT_TRUE(m_recordSet->Open(&m_connection, false, name));
  }

  // Declared before the record set so that it is destroyed after it: members go in reverse order,
  // and the record set was opened on this connection.
  CTextDBObj m_connection;
  std::unique_ptr<CTextDBRecset> m_recordSet;
};

TEST_F(CTextDBRecsetTest, MissingFieldsReadEmpty) {
  // The lines have an empty cell in the middle, too few cells, and a fourth cell that belongs to
  // no column.
  Open("T", "A;B;C", {"1;;3", "1", "1;2;3;4"});
  IRecSet& rs = *m_recordSet;
  struct Row {
    const char* a;
    const char* b;
    const char* c;
  };
  const Row expected[] = {{"1", "", "3"}, {"1", "", ""}, {"1", "2", "3"}};
  for (const Row& row : expected) {
    SCOPED_TRACE(rs.GetPosition());
    ASSERT_FALSE(rs.IsEof());
    EXPECT_EQ(rs.GetString("A"), row.a);
    EXPECT_EQ(rs.GetString("B"), row.b);
    EXPECT_EQ(rs.GetString("C"), row.c);
    rs.Next();
  }
  EXPECT_TRUE(rs.IsEof());
  CLunexString value("stale");
  // The cursor is past the last row and there is no field 3. GetVal reports this and also clears
  // the value, so "stale" does not survive.
  EXPECT_FALSE(rs.GetVal(3, value));
  EXPECT_TRUE(value.empty());
}

TEST_F(CTextDBRecsetTest, OnlyFieldsBeyondTheFirstThirdParseTheRow) {
  // Nine columns put the limit at 9 / 3 = 3: fields 0 to 2 are read without parsing the row, and
  // field 3 is the first to parse it.
  m_connection.GetDatabase()->AddTable("NINE", "C0;C1;C2;C3;C4;C5;C6;C7;C8", {"a;b;c;d;e;f;g;h;i", "j;k;l"});
  CTextTable view;
  ASSERT_TRUE(view.OpenTable(*m_connection.GetDatabase(), "NINE"));
  EXPECT_EQ(view.GetReadMode(), 1);
  view.MoveFirst();
  EXPECT_EQ(view.GetValue(0), "a");
  EXPECT_EQ(view.GetValue(2), "c");
  EXPECT_FALSE(view.IsRowParsed());
  EXPECT_EQ(view.GetValue(3), "d");
  EXPECT_TRUE(view.IsRowParsed());
  EXPECT_EQ(view.GetValue(8), "i");
  EXPECT_EQ(view.GetValue(1), "b");
  view.Next();
  // The parsed state belongs to one row and must be dropped on a move, or the old cells would
  // answer for the new row.
  EXPECT_FALSE(view.IsRowParsed());
  EXPECT_EQ(view.GetValue(2), "l");
  // The second line has only three cells, so field 8 reads empty, as do 9 and -1, which lie
  // outside the columns.
  EXPECT_EQ(view.GetValue(8), "");
  EXPECT_EQ(view.GetValue(9), "");
  EXPECT_EQ(view.GetValue(-1), "");
}

TEST_F(CTextDBRecsetTest, CursorMoves) {
  Open("T", "N", {"0", "1", "2"});
  IRecSet& rs = *m_recordSet;
  rs.Move(2, kMoveFirst);  // any direction moves to row n
  EXPECT_EQ(rs.GetInt("N"), 2);
  rs.Next();
  EXPECT_TRUE(rs.IsEof());
  // Running off the end leaves the position on the last row, so GetPosition alone does not tell
  // whether a row can be read. The getter returns 0 here, not the 2 of that row.
  EXPECT_EQ(rs.GetPosition(), 2);
  EXPECT_EQ(rs.GetInt("N"), 0);
  // The skip counts from position 2: 2 - 5 is below zero, so the cursor stops at row 0 and the end
  // state is lifted.
  rs.Skip(-5);
  EXPECT_FALSE(rs.IsEof());
  EXPECT_EQ(rs.GetPosition(), 0);
  rs.Skip(1);
  EXPECT_EQ(rs.GetInt("N"), 1);
  rs.GoTop();
  EXPECT_EQ(rs.GetPosition(), 0);
  rs.Delete();  // a view is never changed
  EXPECT_EQ(rs.GetNumRecs(), 3);
  EXPECT_EQ(rs.GetCount(), 3);
  rs.MoveNext();
  // This form of Open succeeds without moving the cursor: MoveNext had reached row 1, and N still
  // reads 1 after Open and Clear.
  EXPECT_TRUE(rs.Open(kRecSetDefaultOpenType, "ignored", kRecSetDefaultOptions));
  rs.Clear();
  EXPECT_EQ(rs.GetInt("N"), 1);

  CDBRecSet handle;
  handle.SetRecSet(new CTextDBRecset);
  ASSERT_TRUE(handle.Open(&m_connection, false, "T"));
  std::unique_ptr<CQNTRowIterator> iterator(handle.CreateIterator());
  std::vector<int> seen;
  // The iterator moves the handle's own cursor, so the values are read through the handle. First
  // and Next return whether they reached a row, which ends the loop after the third.
  for (bool onRow = iterator->First(); onRow; onRow = iterator->Next()) seen.push_back(handle.GetInt("N"));
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(iterator->Last());
  EXPECT_EQ(handle.GetInt("N"), 2);
}

TEST_F(CTextDBRecsetTest, EmptyTableStandsOnNoRow) {
  Open("EMPTY", "A;B", {});
  IRecSet& rs = *m_recordSet;
  EXPECT_TRUE(rs.IsEof());
  EXPECT_EQ(rs.GetPosition(), -1);
  EXPECT_EQ(rs.GetNumRecs(), 0);
  EXPECT_EQ(rs.GetNumFields(), 2);
  // With no rows there is nothing to clamp to, so a target before, at or past the start leaves the
  // position at -1.
  for (int32_t row : {-1, 0, 3}) {
    rs.Move(row, kMoveAbsolute);
    EXPECT_TRUE(rs.IsEof());
    EXPECT_EQ(rs.GetPosition(), -1);
  }
  CLunexString value;
  EXPECT_FALSE(rs.GetVal(0, value));
}

TEST_F(CTextDBRecsetTest, NamesOfTablesAndFields) {
  Open("UNITS", "Id;Name", {"1;Metre"});
  IRecSet& rs = *m_recordSet;
  CTextDBRecset other;
  // Table names are matched with case, so "units" does not find "UNITS". The field lookups below
  // are equally strict, except for SetVal.
  EXPECT_FALSE(other.Open(&m_connection, false, "units"));
  EXPECT_FALSE(other.Open(&m_connection, false, nullptr));

  EXPECT_EQ(rs.GetFieldNr("Name"), 1);
  EXPECT_EQ(rs.GetFieldNr("NAME"), -1);
  EXPECT_TRUE(rs.CheckFieldExist("Id"));
  EXPECT_FALSE(rs.CheckFieldExist("ID"));
  EXPECT_EQ(rs.GetFieldName(0), "Id");
  EXPECT_TRUE(rs.GetFieldName(2).IsEmpty());
  EXPECT_EQ(rs.GetFieldType(CLunexString("Name")), kFieldTypeText);
  EXPECT_EQ(rs.GetFieldType(CLunexString("NAME")), kFieldTypeNone);
  EXPECT_EQ(rs.GetFieldType(2), kFieldTypeNone);
  // SetVal finds "NAME" ignoring case, and then refuses: a record set never changes its table.
  EXPECT_FALSE(rs.SetVal(CLunexString("NAME"), "Yard"));
  EXPECT_FALSE(rs.SetVal(1, "Yard"));
  EXPECT_EQ(rs.GetString("Name"), "Metre");
  // This is null even though the cursor stands on a row, so cells have to be read through the
  // getters.
  EXPECT_EQ(rs.GetCurrentRow(), nullptr);
}

// A connection of another kind is refused.
TEST_F(CTextDBRecsetTest, OtherConnectionsAreRefused) {
  // This connection reports itself open and lets Open succeed, so only its type can be the reason
  // for the refusal.
  class COtherConnection : public CDBConnection {
  public:
    bool Open(const CLunexString&) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
  };
  COtherConnection other;
  CTextDBRecset recordSet;
  EXPECT_FALSE(recordSet.Open(&other, false, "T"));
  EXPECT_FALSE(recordSet.Open(nullptr, false, "T"));
}

TEST_F(CTextDBRecsetTest, TypedGettersConvertTheText) {
  Open("T", "TEXT;INT;BIG;DEC;COMMA;HUGE", {"Metre;42abc;70000;-2.5e1;2,5;1e300"});
  IRecSet& rs = *m_recordSet;
  EXPECT_EQ(rs.GetChar("TEXT"), 'M');
  // The conversion takes the leading number and ignores the rest. Text without one, such as
  // "Metre" below, gives 0.
  EXPECT_EQ(rs.GetInt("INT"), 42);
  EXPECT_EQ(rs.GetLong("BIG"), 70000);
  EXPECT_EQ(rs.GetShort("BIG"), 4464);  // 70000 cut to 16 bits
  EXPECT_EQ(rs.GetInt("TEXT"), 0);
  EXPECT_DOUBLE_EQ(rs.GetDouble("DEC"), -25.0);
  EXPECT_DOUBLE_EQ(rs.GetDouble("COMMA"), 2.5);
  EXPECT_FLOAT_EQ(rs.GetFloat("COMMA"), 2.5F);
  // 1e300 is beyond the float range of about 3.4e38, so the result is infinity.
  EXPECT_EQ(rs.GetFloat("HUGE"), HUGE_VALF);
  EXPECT_FALSE(rs.GetBool("INT"));
  EXPECT_EQ(rs.GetChar("MISSING"), '\0');
}

TEST(CTextTableTest, LoadedTableChanges) {
  CTextDB database;
  CTextTable* table = database.AddTable("T", "A;B;C", {"1;2;3", "4;5;6", "7"});
  ASSERT_NE(table, nullptr);
  // A newly added table stands on no row until the first move, so there is no line to replace.
  EXPECT_FALSE(table->SetRowLine("before any move"));
  table->MoveFirst();
  EXPECT_EQ(table->GetValue(2), "3");
  // The column UNKNOWN is skipped without failing the call, A and C keep their cells, and the ";"
  // in the new B is coded so that the line still has three cells.
  ASSERT_TRUE(table->SetValues({{"B", "x;y"}, {"UNKNOWN", "z"}}));
  EXPECT_EQ(table->GetValue(0), "1");
  EXPECT_EQ(table->GetValue(1), "x@Sy");
  EXPECT_EQ(table->GetValue(2), "3");

  table->MoveLast();
  // The line "7" has only one cell. Setting C fills the gap with an empty B, so that "z" lands in
  // the third cell.
  ASSERT_TRUE(table->SetValue("C", "z"));
  EXPECT_EQ(table->GetValue(1), "");
  EXPECT_EQ(table->GetValue(2), "z");

  // Deleting the last row moves to the new last row; the cursor's line is read afresh.
  table->MoveTo(1);
  // Reading the cell before the delete matters: "7;;z" then moves up into row 1, and getting "z"
  // instead of "6" shows that nothing read earlier is reused.
  EXPECT_EQ(table->GetValue(2), "6");
  ASSERT_TRUE(table->DeleteRow());
  EXPECT_EQ(table->GetRowCount(), 2);
  EXPECT_EQ(table->GetPosition(), 1);
  EXPECT_EQ(table->GetValue(2), "z");
  // Row 1 is now the last, so the cursor falls back to 0 and stays valid. Deleting the one
  // remaining row then sets the end state and position -1.
  ASSERT_TRUE(table->DeleteRow());
  EXPECT_EQ(table->GetPosition(), 0);
  EXPECT_FALSE(table->IsEof());
  ASSERT_TRUE(table->DeleteRow());
  EXPECT_EQ(table->GetRowCount(), 0);
  EXPECT_TRUE(table->IsEof());
  EXPECT_EQ(table->GetPosition(), -1);
  EXPECT_FALSE(table->DeleteRow());
}

TEST(CTextTableTest, ViewsDoNotChange) {
  CTextDB database;
  database.AddTable("T", "A", {"1", "2"});
  CTextTable view;
  ASSERT_TRUE(view.OpenTable(database, "T"));
  view.MoveFirst();
  // The cursor stands on a row, so the refusals come from the table being a view and not from a
  // missing position.
  EXPECT_FALSE(view.SetValue("A", "x"));
  EXPECT_FALSE(view.SetRowLine("x"));
  EXPECT_FALSE(view.DeleteRow());
  EXPECT_EQ(view.GetValue(0), "1");
  EXPECT_EQ(view.GetRowCount(), 2);
  // Opening another name resets the view; a name that is not there leaves it unopened.
  EXPECT_FALSE(view.OpenTable(database, "U"));
  // The failed open does not keep "T" in place: row count, name and read mode are reset too, so a
  // caller must check the result before reading on.
  EXPECT_FALSE(view.IsOpen());
  EXPECT_EQ(view.GetRowCount(), 0);
  EXPECT_TRUE(view.GetName().IsEmpty());
  EXPECT_EQ(view.GetReadMode(), 0);
}

}  // namespace
