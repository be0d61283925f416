// TechDataSQLiteTest.cpp - the access layer of the technical database over a copy of the built database.
#include "selection-library/techdata/CSQLiteConnection.h"

#include "platform/automation/SafeArray.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-library/interface/DatabaseSetup.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/techdata/internal/TechDataRows.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Numbers and texts are compared as the same UTF-8 text here, so a match says nothing about the
// Variant type behind it. Tests that care about the type look at vt or lVal instead.
std::string TextOfTechField(const VARIANT& value) { return ToText(value); }

// A private copy of the built database in a temporary folder, removed afterwards.
class TechDataSQLiteTest : public ::testing::Test {
protected:
  // GoogleTest builds a fresh fixture object for each test, so a test may insert rows, drop
  // indexes or drop a whole table without touching another test or the built database. The copy
  // has to exist before Open, because opening a missing file raises an error rather than creating
  // one.
  void SetUp() override {
    m_path = m_folder + "/techdb.db3";
    std::filesystem::copy_file(CORVANE_TECHDB_PATH, m_path);
    m_connection = std::make_unique<CSQLiteConnection>(CDatabaseFactory::OfCurrentThread().NewConnection());
    m_connection->Open(m_path);
  }
  // Closes the connection while its folder still exists; the folder goes away later, when the
  // fixture object itself is destroyed.
  void TearDown() override { m_connection.reset(); }

  // The order of declaration matters: m_folder is initialised from m_tempFolder, and members are
  // destroyed in reverse, so the folder outlives what is declared below it.
  CTempFolder m_tempFolder{"techdata-sqlite"};
  const std::string m_folder = m_tempFolder.Path();
  std::string m_path;
  std::unique_ptr<CSQLiteConnection> m_connection;
};

TEST_F(TechDataSQLiteTest, RecordSetHoldsAllRowsAndMovesBackToTheFirst) {
  // The values bind to the question marks in order, a text and then a 64-bit integer. ORDER BY
  // LFDNR fixes which row comes first, and the cell checks below rely on that.
  std::unique_ptr<CSQLiteRecordSet> rows = m_connection->OpenRecordSet(
      "SELECT LFDNR, WERT, SCHEITEL FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ? AND TDID = ? ORDER BY "
      "LFDNR",
      {SqlText(u"SMQ071B-3000-_"), CSqlParameter(int64_t{2})});
  ASSERT_EQ(8, rows->RecordCount());
  EXPECT_FALSE(rows->IsBOF());
  ASSERT_FALSE(rows->IsEOF());

  // Numbers come back as numbers, texts as texts, NULL as Null.
  EXPECT_EQ(VT_I4, rows->Field(0).vt);
  EXPECT_EQ(1, rows->Field(0).lVal);
  EXPECT_EQ(VT_BSTR, rows->Field(1).vt);
  // Column names are found without regard to case: "wert" reaches WERT and, below, "Scheitel"
  // reaches SCHEITEL. The value consists of digits but stays a text, because it is stored as one.
  EXPECT_EQ("3000", TextOfTechField(rows->Field("wert")));
  EXPECT_EQ(VT_NULL, rows->Field("Scheitel").vt);

  int visited = 0;
  // Eight moves are allowed for eight rows, the last of them stepping from row eight to the end.
  // The ninth, made while already at the end, must raise an error rather than stay there silently.
  for (; !rows->IsEOF(); rows->MoveNext()) ++visited;
  EXPECT_EQ(8, visited);
  EXPECT_THROW(rows->MoveNext(), CBasicError);

  // Comes back from past the end, and after a failed MoveNext, so neither state may spoil the
  // record set for a second pass.
  rows->MoveFirst();
  ASSERT_FALSE(rows->IsEOF());
  rows->MoveNext();
  // The second item carries a crest value; a Variant name or position reaches the same field.
  EXPECT_EQ("3.96", TextOfTechField(rows->Field(CVariantValue::FromUtf8("SCHEITEL").Get())));
  // Positions count from zero in the order of the SELECT list, so 1 is WERT, here that of the
  // second row.
  EXPECT_EQ("2.8", TextOfTechField(rows->Field(CVariantValue(int32_t{1}).Get())));
}

TEST(TechDataRecordSetTest, FieldNamesFindTheFirstColumnOfTheNameWhereverTheirTextLies) {
  // Two columns of one name in two cases, and one name that is a prefix of another.
  std::vector<std::vector<CVariantValue>> row(1);
  // The cell texts tell the columns apart: the second column holds "name" and the fourth "other
  // name". Asking for "name" must give the cell "name" of the second column, although the fourth
  // column is the one spelled exactly that way, since case is ignored and the first match wins.
  for (const char* cell : {"wert", "name", "NAME2", "other name"})
    row[0].push_back(CVariantValue::FromUtf8(cell));
  const CSQLiteRecordSet rows({"WERT", "NAME", "NAME2", "name"}, std::move(row));
  // One buffer asked for again and again while its text changes, as a reader's reused text does.
  std::string name;
  // The longest name tried has five characters, so the reserved room lets every assign reuse the
  // same buffer. The address then stays the same while the text changes, and a lookup that
  // recognised a name by its address alone would return the previous column.
  name.reserve(8);
  struct SCase {
    const char* name;
    const char* expected;  // the cell found, null: no such column
  };
  const SCase cases[] = {{"NAME", "name"},   {"name", "name"},   {"Wert", "wert"}, {"WERT", "wert"},
                         {"name2", "NAME2"}, {"NAMEX", nullptr}, {"nAmE", "name"}};
  // The second pass asks for every name again after all the others, including the one that raised
  // an error, so anything remembered from the first pass is put to the test.
  for (int pass = 0; pass < 2; ++pass) {
    for (const SCase& entry : cases) {
      SCOPED_TRACE(entry.name);
      name.assign(entry.name);
      if (entry.expected == nullptr) {
        EXPECT_THROW(static_cast<void>(rows.Field(std::string_view(name))), CBasicError);
      } else {
        EXPECT_EQ(entry.expected, TextOfTechField(rows.Field(std::string_view(name))));
        // Asks for the same name at another address, directly after the lookup through the buffer;
        // both must reach the same cell.
        EXPECT_EQ(entry.expected, TextOfTechField(rows.Field(std::string_view(entry.name))));
      }
    }
  }
}

TEST_F(TechDataSQLiteTest, AllRowsAreIndexedByColumnThenRow) {
  std::unique_ptr<CSQLiteRecordSet> rows = m_connection->OpenRecordSet(
      "SELECT KURZTYPE, GERAETETYP FROM KURZTYPEN WHERE KURZTYPE LIKE ? ORDER BY KURZTYPE",
      {SqlText(u"DQ%")});
  CSafeArrayPtr array(rows->AllRows());
  ASSERT_TRUE(array);
  ASSERT_EQ(2u, SafeArrayGetDim(array.Get()));
  // Starts at a value none of the checks on it expects, so a call that reported success without
  // writing a bound would be noticed. Upper bounds are inclusive: two columns numbered 0 and 1
  // give 1.
  int32_t upper = -1;
  ASSERT_EQ(S_OK, SafeArrayGetUBound(array.Get(), 1, &upper));
  EXPECT_EQ(1, upper);  // two columns
  ASSERT_EQ(S_OK, SafeArrayGetUBound(array.Get(), 2, &upper));
  EXPECT_EQ(2, upper);  // three rows: DQC010, DQC025, DQV120
  int32_t lower = -1;
  ASSERT_EQ(S_OK, SafeArrayGetLBound(array.Get(), 2, &lower));
  EXPECT_EQ(0, lower);

  struct SCell {
    int32_t column;
    int32_t row;
    const char* text;
  };
  // These cells would expose swapped dimensions: column 0, row 2 is "DQV120", while the swapped
  // pair would ask for column 2, which lies beyond the upper bound of 1.
  const SCell cells[] = {{0, 0, "DQC010"}, {1, 0, "2"}, {0, 2, "DQV120"}, {1, 2, "3"}};
  for (const SCell& cell : cells) {
    SCOPED_TRACE(cell.text);
    int32_t indices[2] = {cell.column, cell.row};
    CVariantValue element;
    ASSERT_EQ(S_OK, SafeArrayGetElement(array.Get(), indices, element.Ptr()));
    EXPECT_EQ(cell.text, TextOfTechField(element.Get()));
  }
}

TEST_F(TechDataSQLiteTest, RowsOrderedByTheirLastColumnsComeAsTheDatabaseOrdersThem) {
  // Keys of every storage class, with ties the next key decides: NULL first, whole numbers and
  // reals by value (2^53 + 1 above the real 2^53, which a double comparison would tie), texts and
  // blobs byte by byte, a shorter prefix first.
  static_cast<void>(m_connection->Execute("CREATE TABLE ORDERCHECK (NAME TEXT, K1, K2)"));
  // K1 and K2 are declared without a type, so SQLite stores each value in the class it was written
  // in. For example, 'real 1', 'whole 1 a' and 'whole 1 b' tie on K1, as 1 equals 1.0. K2 then
  // puts the text 'x' after the number 2, and the first two, still tied, keep their order of
  // insertion through rowid. Among the texts, 'B' precedes 'ab' because the byte of a capital
  // letter is smaller.
  const char* rows[] = {
      "('text b', 'b', 1)",
      "('text B', 'B', 1)",
      "('text ab', 'ab', 1)",
      "('text ä', 'ä', 1)",
      "('empty', '', 1)",
      "('blob 01', x'01', 1)",
      "('blob 0001', x'0001', 1)",
      "('null 2', NULL, 2)",
      "('null 1', NULL, 1)",
      "('null null', NULL, NULL)",
      "('whole 2^53+1', 9007199254740993, 1)",
      "('real 2^53', 9007199254740992.0, 1)",
      "('whole 1 b', 1, 'x')",
      "('real 1', 1.0, 2)",
      "('whole 1 a', 1, 2)",
      "('whole -5', -5, 0)",
      "('min', -9223372036854775808, 0)",
      "('real -1e300', -1e300, 0)",
      "('tie a', 7, 7)",
      "('tie b', 7, 7)",
  };
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    ASSERT_EQ(1, m_connection->Execute(std::string("INSERT INTO ORDERCHECK VALUES ") + row));
  }
  // Reading the names moves the record set to its end, so each set can be passed in once; a second
  // call would return an empty list.
  auto namesOf = [](CSQLiteRecordSet& result) {
    std::vector<std::string> names;
    for (; !result.IsEOF(); result.MoveNext()) names.push_back(TextOfTechField(result.Field(0)));
    return names;
  };
  std::unique_ptr<CSQLiteRecordSet> byDatabase =
      m_connection->OpenRecordSet("SELECT NAME FROM ORDERCHECK ORDER BY K1, K2, rowid");
  // The 3 says how many trailing columns are sort keys: K1, K2 and rowid. They order the rows and
  // are then left out of the result, which is why one field remains. With rowid as the last key no
  // two rows are equal, so 'tie a' and 'tie b' also have one definite order.
  std::unique_ptr<CSQLiteRecordSet> byConnection =
      m_connection->OpenRecordSetOrderedByLastColumns("SELECT NAME, K1, K2, rowid FROM ORDERCHECK", {}, 3);
  EXPECT_EQ(1, byConnection->FieldCount());
  const std::vector<std::string> expected = namesOf(*byDatabase);
  // Without this check two empty lists would compare as equal and the test would pass without
  // having sorted anything.
  ASSERT_EQ(std::size(rows), expected.size());
  EXPECT_EQ(expected, namesOf(*byConnection));
  // Two key columns are asked of a result that has one column, which must be refused.
  EXPECT_THROW(m_connection->OpenRecordSetOrderedByLastColumns("SELECT NAME FROM ORDERCHECK", {}, 2),
               CBasicError);
}

TEST_F(TechDataSQLiteTest, EmptyResultsAndBoundTextsThatLookLikeSql) {
  // A quote in a bound value is part of the value, never of the statement.
  std::unique_ptr<CSQLiteRecordSet> rows = m_connection->OpenRecordSet(
      "SELECT german FROM translation WHERE schluessel = ?", {SqlText(u"Netz' OR '1'='1")});
  // With no rows the set stands before the first row and past the last one at once, and reading a
  // field has no row to read from, so it raises an error.
  EXPECT_TRUE(rows->IsBOF());
  EXPECT_TRUE(rows->IsEOF());
  EXPECT_EQ(0, rows->RecordCount());
  EXPECT_THROW(rows->Field(0), CBasicError);
  CSafeArrayPtr array(rows->AllRows());
  // Starts at 0 because -1 is the expected answer here. An upper bound of -1 over a lower bound of
  // 0 is a dimension of length zero, so a loop running up to the upper bound makes no pass.
  int32_t upper = 0;
  ASSERT_EQ(S_OK, SafeArrayGetUBound(array.Get(), 2, &upper));
  EXPECT_EQ(-1, upper);

  // "Netz" is a stored key, so the empty result above comes from comparing the whole bound text,
  // quote included. Had the text been pasted into the statement, its OR part would have been true
  // for every row. COUNT(*) without GROUP BY gives one row even for no match, so Field(0) can be
  // read directly.
  std::unique_ptr<CSQLiteRecordSet> count = m_connection->OpenRecordSet(
      "SELECT COUNT(*) FROM translation WHERE schluessel = ?", {SqlText(u"Netz")});
  EXPECT_EQ(1, count->Field(0).lVal);
}

TEST_F(TechDataSQLiteTest, TransactionsCommitAndRollBack) {
  const char* update = "UPDATE TECHNISCHEDATEN SET WERT = ? WHERE TYPENSCHLUESSEL = ? AND TDID = 5";
  const char* query = "SELECT WERT FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'BREMSE-LB09' AND LFDNR = 1";

  m_connection->BeginTransaction();
  // Execute returns the number of rows changed, also inside a transaction that is rolled back
  // afterwards.
  EXPECT_EQ(4, m_connection->Execute(update, {SqlText(u"0"), SqlText(u"BREMSE-LB09")}));
  m_connection->RollbackTransaction();
  // The temporary record set lives until the end of the full expression, so its field may be used
  // here but must not be kept beyond this statement.
  EXPECT_EQ("9.0", TextOfTechField(m_connection->OpenRecordSet(query)->Field(0)));

  // SQLite does not nest transactions, so this second one can begin only because the rollback
  // really ended the first.
  m_connection->BeginTransaction();
  EXPECT_EQ(4, m_connection->Execute(update, {SqlText(u"9.5"), SqlText(u"BREMSE-LB09")}));
  m_connection->CommitTransaction();
  // A second connection to the file sees the committed value.
  CSQLiteConnection other(CDatabaseFactory::OfCurrentThread().NewConnection());
  other.Open(m_path);
  EXPECT_EQ("9.5", TextOfTechField(other.OpenRecordSet(query)->Field(0)));
}

TEST_F(TechDataSQLiteTest, FailuresCarryTheDatabaseMessage) {
  struct SFailure {
    const char* name;
    std::function<void()> step;
    const char* messagePart;
  };
  // Each step fails at a different point: while the statement is prepared, when a field is looked
  // up in a good result, when values are bound, or when the file is opened. All of them must
  // arrive as the same error number and source, and only the description differs.
  const SFailure failures[] = {
      {"syntax", [&] { m_connection->OpenRecordSet("SELEC 1"); }, "syntax error"},
      {"unknown table", [&] { m_connection->OpenRecordSet("SELECT * FROM NOSUCHTABLE"); }, "no such table"},
      {"unknown column", [&] { m_connection->OpenRecordSet("SELECT 1 AS a")->Field("b"); },
       "no column named b"},
      {"parameter count", [&] { m_connection->OpenRecordSet("SELECT ?"); }, "parameters"},
      {"missing file",
       [&] {
         CSQLiteConnection missing(CDatabaseFactory::OfCurrentThread().NewConnection());
         missing.Open(m_folder + "/none.db3");
       },
       "unable to open"},
  };
  for (const SFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    // The error is caught by hand because its number, source and text are all examined. An
    // exception of another type passes this handler and fails the test through GoogleTest.
    try {
      failure.step();
      ADD_FAILURE() << "no error raised";
    } catch (const CBasicError& error) {
      EXPECT_EQ(kErrorTechDatabase, error.Number());
      EXPECT_EQ(kSourceTechDatabase, error.Source());
      EXPECT_NE(std::string::npos, error.Description().find(failure.messagePart)) << error.Description();
    }
  }
  // Opening a missing file never creates one.
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/none.db3"));
}

TEST_F(TechDataSQLiteTest, KeptStatementsServeEveryUseWithItsOwnValues) {
  // The same texts again and again: every use binds its own values, and a use that failed, in
  // its binding or in a step, leaves the statement ready for the next one.
  const char* count = "SELECT COUNT(*) FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ?";
  // abs of the smallest 64-bit integer overflows, since 9223372036854775808 does not fit. SQLite
  // reports that while the statement runs, not while it is prepared, so this reaches the failure
  // in a step.
  const char* absolute = "SELECT abs(?)";
  EXPECT_EQ(4, m_connection->OpenRecordSet(count, {SqlText(u"BREMSE-LB09")})->Field(0).lVal);
  EXPECT_EQ(0, m_connection->OpenRecordSet(count, {SqlText(u"NO-SUCH-CODE")})->Field(0).lVal);
  // No value is given for the one parameter. The same text must count 4 again right afterwards,
  // neither failing nor reusing the value bound before.
  EXPECT_THROW(m_connection->OpenRecordSet(count), CBasicError);
  EXPECT_EQ(4, m_connection->OpenRecordSet(count, {SqlText(u"BREMSE-LB09")})->Field(0).lVal);
  EXPECT_THROW(m_connection->OpenRecordSet(absolute, {CSqlParameter(std::numeric_limits<int64_t>::min())}),
               CBasicError);
  EXPECT_EQ(5, m_connection->OpenRecordSet(absolute, {CSqlParameter(int64_t{-5})})->Field(0).lVal);

  // A statement kept for one file is never run on the next one the connection opens.
  const std::string other = m_folder + "/other.db3";
  std::filesystem::copy_file(m_path, other);
  {
    // The inner block closes the writer before m_connection opens the changed copy.
    CSQLiteConnection writer(CDatabaseFactory::OfCurrentThread().NewConnection());
    writer.Open(other);
    EXPECT_EQ(4, writer.Execute("DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = ?",
                                {SqlText(u"BREMSE-LB09")}));
  }
  // Open on a connection that is already open switches it to the new file. The two files differ in
  // the brake rows, so a statement left over from the first file would show itself by answering 4
  // instead of 0. Switching back checks the other direction.
  m_connection->Open(other);
  EXPECT_EQ(0, m_connection->OpenRecordSet(count, {SqlText(u"BREMSE-LB09")})->Field(0).lVal);
  m_connection->Open(m_path);
  EXPECT_EQ(4, m_connection->OpenRecordSet(count, {SqlText(u"BREMSE-LB09")})->Field(0).lVal);
}

TEST_F(TechDataSQLiteTest, OpeningAddsTheMissingReadIndexes) {
  const char* indexes =
      "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'TECHNISCHEDATEN_CODE%' ORDER BY "
      "name";
  // Runs the query anew on each call, so it shows the indexes as they are at that moment in the
  // file m_connection has open.
  auto indexNames = [&] {
    std::vector<std::string> names;
    for (auto rows = m_connection->OpenRecordSet(indexes); !rows->IsEOF(); rows->MoveNext())
      names.push_back(TextOfTechField(rows->Field(0)));
    return names;
  };
  const std::vector<std::string> both = {"TECHNISCHEDATEN_CODE", "TECHNISCHEDATEN_CODE_NOCASE"};
  EXPECT_EQ(both, indexNames());
  m_connection->Execute("DROP INDEX TECHNISCHEDATEN_CODE");
  m_connection->Execute("DROP INDEX TECHNISCHEDATEN_CODE_NOCASE");
  EXPECT_TRUE(indexNames().empty());
  // Opening the same path again is enough to bring the indexes back; no new connection object is
  // needed.
  m_connection->Open(m_path);
  EXPECT_EQ(both, indexNames());

  // A database the indexes cannot be made in still opens and reads; the reason is logged.
  m_connection->Execute("DROP TABLE TECHNISCHEDATEN");
  // Capturing starts just before Open and ends right after it, so the text holds what this one
  // call wrote to stderr.
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(m_connection->Open(m_path));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos,
            log.find("Corvane: offline_sqlite: index TECHNISCHEDATEN_CODE not created: no such table"))
      << log;
  EXPECT_EQ(
      1,
      m_connection->OpenRecordSet("SELECT COUNT(*) FROM translation WHERE schluessel = ?", {SqlText(u"Netz")})
          ->Field(0)
          .lVal);
}

TEST_F(TechDataSQLiteTest, PatternRangeTestKeepsExactlyTheRowsLikeMatches) {
  // Stored patterns of every shape: exact codes in both cases, wildcards first, inside and last,
  // a prefix of the code, a longer code, non-ASCII letters (LIKE folds ASCII letters only).
  const char16_t* patterns[] = {u"SMX100A-2000-0",
                                u"smx100a-2000-0",
                                u"SMX100A-____-_",
                                u"SMX1%",
                                u"%",
                                u"_MX100A-2000-0",
                                u"SMX100A-2000-0%",
                                u"SMX100A-2000-0_",
                                u"SMX100B-%",
                                u"SMX%0",
                                u"S%X%",
                                u"SMX",
                                u"ÄBC-1",
                                u"äBC-1",
                                u"ÄB_-_",
                                u"",
                                u"SMX100A-2000-01"};
  for (const char16_t* pattern : patterns) {
    // The TDID 9999 marks the inserted patterns, and the comparisons below select on it, so both
    // sides look at the same small set of rows.
    m_connection->Execute("INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR) VALUES (?, 9999, 1)",
                          {SqlText(pattern)});
  }
  const char16_t* codes[] = {u"SMX100A-2000-0",
                             u"Smx100A-2000-0",
                             u"SMX100A-2000-01",
                             u"SMX100B-6000-3",
                             u"SMX",
                             u"ÄBC-1",
                             u"äBC-1",
                             u"",
                             u"QXP%_"};
  // Ordering by rowid makes two results comparable as plain vectors. The condition becomes part of
  // the statement text, while its values travel separately as parameters, in the order of their
  // question marks.
  auto rowids = [&](const std::string& condition, const std::vector<CSqlParameter>& parameters) {
    std::vector<int32_t> found;
    auto rows = m_connection->OpenRecordSet(
        "SELECT t.rowid FROM TECHNISCHEDATEN t WHERE t.TDID = 9999 AND " + condition + " ORDER BY t.rowid",
        parameters);
    for (; !rows->IsEOF(); rows->MoveNext()) found.push_back(rows->Field(0).lVal);
    return found;
  };
  // Each code through the ranges, and through the candidates named from the stored wildcard
  // codes of a kept read transaction.
  auto expectLikeRows = [&](const char16_t* code, const std::vector<std::string>* wildcardCodes) {
    SCOPED_TRACE(Utf16ToUtf8(code) + (wildcardCodes != nullptr ? " (candidates)" : " (ranges)"));
    std::string condition;
    std::vector<CSqlParameter> parameters;
    AppendTechDataPatternMatch(condition, parameters, code, wildcardCodes);
    const std::vector<int32_t> expected = rowids("? LIKE t.TYPENSCHLUESSEL", {SqlText(code)});
    EXPECT_EQ(expected, rowids(condition, parameters));
    return expected.size();
  };
  EXPECT_EQ(nullptr, m_connection->WildcardTypeCodes()) << "no read transaction is kept";
  size_t matches = 0;
  for (const char16_t* code : codes) matches += expectLikeRows(code, nullptr);
  // Nine codes need more than 18 matches in total. This keeps the comparisons above from passing
  // merely because both sides were empty.
  EXPECT_GT(matches, std::size(codes) * 2) << "the table should make most codes match several patterns";
  m_connection->KeepReadTransaction(true);
  for (const char16_t* code : codes) expectLikeRows(code, m_connection->WildcardTypeCodes());
  // A write ends the read transaction, so the next one reads the wildcard codes of the file anew.
  m_connection->Execute("INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR) VALUES (?, 9999, 1)",
                        {SqlText(u"SMX100A-2%")});
  // The list is asked for again after the write instead of using a pointer obtained before it,
  // because the write ended the read transaction that list belonged to.
  const std::vector<std::string>* wildcardCodes = m_connection->WildcardTypeCodes();
  ASSERT_NE(nullptr, wildcardCodes);
  EXPECT_NE(wildcardCodes->end(), std::find(wildcardCodes->begin(), wildcardCodes->end(), "SMX100A-2%"));
  EXPECT_GT(expectLikeRows(u"SMX100A-2000-0", wildcardCodes), 0u);
  // The kept read transaction has to end before the other connection writes, as it would hold the
  // file and the commit would fail with SQLITE_BUSY.
  m_connection->KeepReadTransaction(false);

  // A code another connection commits meanwhile is among them in the next read transaction.
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &other));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(other,
                                    "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR) "
                                    "VALUES ('SMX200B-3%', 9999, 2)",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(other);
  m_connection->KeepReadTransaction(true);
  wildcardCodes = m_connection->WildcardTypeCodes();
  ASSERT_NE(nullptr, wildcardCodes);
  EXPECT_NE(wildcardCodes->end(), std::find(wildcardCodes->begin(), wildcardCodes->end(), "SMX200B-3%"));
  EXPECT_GT(expectLikeRows(u"SMX200B-3000-0", wildcardCodes), 0u);
  m_connection->KeepReadTransaction(false);

  // The range test is answered by the index, not by a scan of every row.
  std::string condition;
  std::vector<CSqlParameter> parameters;
  // No wildcard codes are passed, so the plan examined is that of the range form.
  AppendTechDataPatternMatch(condition, parameters, u"SMX100A-2000-0");
  std::string plan;
  // EXPLAIN QUERY PLAN returns the steps SQLite would take instead of the rows. A step over a
  // whole table reads "SCAN", one that uses an index to find rows reads "SEARCH".
  for (auto rows = m_connection->OpenRecordSet(
           "EXPLAIN QUERY PLAN SELECT t.rowid FROM TECHNISCHEDATEN t WHERE " + condition, parameters);
       !rows->IsEOF(); rows->MoveNext())
    plan += TextOfTechField(rows->Field("detail")) + "\n";
  EXPECT_NE(std::string::npos, plan.find("TECHNISCHEDATEN_CODE_NOCASE")) << plan;
  EXPECT_EQ(std::string::npos, plan.find("SCAN t")) << plan;
}

TEST_F(TechDataSQLiteTest, WildcardCodesAreTheDistinctStoredCodesWithAWildcardWithOrWithoutTheIndex) {
  // Codes that differ in case or in one character, some stored twice, beside the shipped ones.
  for (const char16_t* code : {u"SMX100A-2%", u"smx100a-2%", u"SMX100A-3%", u"SMX100A-2%", u"SMX100A-2_",
                               u"SMX100A-2000-0", u"_", u"%%"}) {
    m_connection->Execute("INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR) VALUES (?, 9999, 1)",
                          {SqlText(code)});
  }
  auto distinctCodes = [&] {
    std::vector<std::string> codes;
    auto rows = m_connection->OpenRecordSet(
        "SELECT DISTINCT TYPENSCHLUESSEL FROM TECHNISCHEDATEN WHERE instr(TYPENSCHLUESSEL, '%') > 0 OR "
        "instr(TYPENSCHLUESSEL, '_') > 0 ORDER BY TYPENSCHLUESSEL");
    for (; !rows->IsEOF(); rows->MoveNext()) codes.push_back(TextOfTechField(rows->Field("TYPENSCHLUESSEL")));
    return codes;
  };
  const std::vector<std::string> expected = distinctCodes();
  // Six different texts with a wildcard were inserted, so more than six means that shipped codes
  // are compared too.
  ASSERT_GT(expected.size(), 6u);
  // The pass with the index must come first: the second pass drops it, and nothing in this test
  // creates it again.
  for (const bool index : {true, false}) {
    SCOPED_TRACE(index ? "through the index" : "without the index");
    if (!index) m_connection->Execute("DROP INDEX TECHNISCHEDATEN_CODE");
    m_connection->KeepReadTransaction(true);
    const std::vector<std::string>* codes = m_connection->WildcardTypeCodes();
    ASSERT_NE(nullptr, codes);
    // The list is const and its order is not part of what is tested, so a copy is sorted.
    // std::string compares byte by byte, which has to agree with the ORDER BY of the expected
    // list.
    std::vector<std::string> sorted = *codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(expected, sorted);
    m_connection->KeepReadTransaction(false);
  }
}

TEST_F(TechDataSQLiteTest, KeptReadTransactionHoldsTheFileUntilItEndsAndLetsWritesThrough) {
  const char* query = "SELECT WERT FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'BREMSE-LB09' AND LFDNR = 1";
  const char* update =
      "UPDATE TECHNISCHEDATEN SET WERT = ? WHERE TYPENSCHLUESSEL = 'BREMSE-LB09' AND LFDNR = 1";
  // Another program writing the file: it can commit only while no read transaction holds it.
  sqlite3* outside = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &outside));
  // Returns the SQLite result code. The raw handle has no busy timeout, so a held file shows up at
  // once as SQLITE_BUSY instead of a wait.
  auto outsideWrite = [&](const char* value) {
    const std::string statement = std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value +
                                  "' WHERE TYPENSCHLUESSEL = 'BREMSE-LB09' AND LFDNR = 1";
    return sqlite3_exec(outside, statement.c_str(), nullptr, nullptr, nullptr);
  };

  // This call by itself takes no lock; the transaction starts with the first read, which is why
  // the outside write just below still succeeds.
  m_connection->KeepReadTransaction(true);
  EXPECT_EQ(SQLITE_OK, outsideWrite("7.0")) << "nothing is held before the first read";
  EXPECT_EQ("7.0", TextOfTechField(m_connection->OpenRecordSet(query)->Field(0)));
  EXPECT_EQ(SQLITE_BUSY, outsideWrite("8.0")) << "the reads after the first one share its transaction";
  EXPECT_EQ("7.0", TextOfTechField(m_connection->OpenRecordSet(query)->Field(0)));

  // A write of the connection itself is committed at once, and so is an explicit transaction.
  EXPECT_EQ(1, m_connection->Execute(update, {SqlText(u"9.5")}));
  CSQLiteConnection other(CDatabaseFactory::OfCurrentThread().NewConnection());
  other.Open(m_path);
  EXPECT_EQ("9.5", TextOfTechField(other.OpenRecordSet(query)->Field(0)));
  EXPECT_EQ("9.5", TextOfTechField(m_connection->OpenRecordSet(query)->Field(0)));
  // The read just above opened a kept read transaction again. SQLite refuses to begin a
  // transaction inside another, so this works only if the kept one is ended first.
  m_connection->BeginTransaction();
  EXPECT_EQ(1, m_connection->Execute(update, {SqlText(u"6.5")}));
  m_connection->CommitTransaction();
  EXPECT_EQ("6.5", TextOfTechField(other.OpenRecordSet(query)->Field(0)));

  // The read after the commit opened a new read transaction; ending it frees the file.
  EXPECT_EQ("6.5", TextOfTechField(m_connection->OpenRecordSet(query)->Field(0)));
  EXPECT_EQ(SQLITE_BUSY, outsideWrite("5.0"));
  m_connection->KeepReadTransaction(false);
  // Also shows that the reads through the other connection, which was not asked to keep a
  // transaction, have left no lock behind.
  EXPECT_EQ(SQLITE_OK, outsideWrite("5.0"));
  EXPECT_EQ("5.0", TextOfTechField(m_connection->OpenRecordSet(query)->Field(0)));
  EXPECT_EQ(SQLITE_OK, outsideWrite("4.0")) << "a read outside a kept transaction holds nothing";
  sqlite3_close(outside);
}

TEST_F(TechDataSQLiteTest, KeptReadValuesLastOnlyWhileTheFileStaysAsItWas) {
  struct CKeptCount final : CKeptReadValue {
    explicit CKeptCount(int32_t count) : count(count) {}
    int32_t count;
  };
  // Counts how often the reading callback runs. It goes to 1 with the first kept value, stays
  // there across the next transaction, and rises to 2 after the own write, 3 after the other
  // connection's commit and 4 after Open.
  int reads = 0;
  // The number of brake rows, as a kept value: -1 when none is kept.
  auto keptCount = [&] {
    const std::shared_ptr<const CKeptReadValue> kept = m_connection->KeptReadValue("brake rows", [&] {
      ++reads;
      return std::make_unique<CKeptCount>(
          m_connection
              ->OpenRecordSet("SELECT count(*) FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'BREMSE-LB09'")
              ->Field(0)
              .lVal);
    });
    // The cast is unchecked, so it relies on the key "brake rows" being used for this one type.
    return kept != nullptr ? static_cast<const CKeptCount&>(*kept).count : -1;
  };
  const char* insert =
      "INSERT INTO TECHNISCHEDATEN (TYPENSCHLUESSEL, TDID, LFDNR) VALUES ('BREMSE-LB09', 5, 9)";
  EXPECT_EQ(-1, keptCount()) << "no read transaction is kept";
  EXPECT_EQ(0, reads);

  m_connection->KeepReadTransaction(true);
  const int32_t count = keptCount();
  EXPECT_GT(count, 0);
  EXPECT_EQ(count, keptCount());
  m_connection->KeepReadTransaction(false);
  m_connection->KeepReadTransaction(true);
  EXPECT_EQ(count, keptCount()) << "the file did not change between the transactions";
  EXPECT_EQ(1, reads);

  // The connection's own write, another connection's commit and another file are read anew.
  m_connection->Execute(insert);
  EXPECT_EQ(count + 1, keptCount());
  m_connection->KeepReadTransaction(false);
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &other));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(other, insert, nullptr, nullptr, nullptr));
  sqlite3_close(other);
  m_connection->KeepReadTransaction(true);
  EXPECT_EQ(count + 2, keptCount());
  // Opening drops the kept values even when the path is the same, so the count is read a fourth
  // time. The wish to keep read transactions survives Open; otherwise the next call would give -1.
  m_connection->Open(m_path);
  EXPECT_EQ(count + 2, keptCount());
  EXPECT_EQ(4, reads);

  // A read that fails keeps nothing; the next call reads again.
  EXPECT_THROW(
      m_connection->KeptReadValue("failing",
                                  [&]() -> std::unique_ptr<CKeptReadValue> {
                                    // The query raises the error, so the return after it is not
                                    // reached. With the declared return type, it gives the
                                    // callback the form KeptReadValue takes.
                                    m_connection->OpenRecordSet("SELECT no_such_column FROM TECHNISCHEDATEN");
                                    return nullptr;
                                  }),
      CBasicError);
  // Uses the same key as the failed read, so getting 7 shows that the failure left no entry under
  // it.
  const std::shared_ptr<const CKeptReadValue> kept =
      m_connection->KeptReadValue("failing", [] { return std::make_unique<CKeptCount>(7); });
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(7, static_cast<const CKeptCount&>(*kept).count);
  // What a holder has outlives the connection's forgetting it.
  m_connection->Execute(insert);
  // The shared pointer keeps the object alive after the write has made the connection drop its own
  // reference.
  EXPECT_EQ(7, static_cast<const CKeptCount&>(*kept).count);
  m_connection->KeepReadTransaction(false);
}

}  // namespace
