// CQNZTableTest.cpp - tests of the Z-table: statement building, queries over the fixture
// catalogue, column reads and writes, parameters.
#include "catalogue/objects/CQNZTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "catalogue/objects/CVariant.h"
#include "catalogue/tests/support/FixtureCatalogue.h"
#include "foundation/data/CDBServer.h"

namespace {

// Runs Z-tables on a fixture catalogue whose server is installed as the application's database
// server for the length of a test. A test describes a table through keys (SQL or SQLID,
// "__PARAM__." entries, input variables), then reads the statement text back as EVALSQL or the
// rows through SIZE and the column names. Reading EVALSQL runs nothing, while the first SIZE or
// column read runs the query if none has run yet. After that the rows stand, even when parameters
// change, until IsCurrent, Query or Execute is called.
class CQNZTableTest : public testing::Test {
protected:
  void SetUp() override {
    OpenFixtureCatalogue(m_fixture, m_server);
    SetApplicationDBServer(&m_server);
  }
  void TearDown() override {
    // The application-wide pointer is cleared first, because m_server is a member and ends with
    // this test object. The tables are locals of the test bodies, so they are already gone here.
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  static CLunexString Text(CQNZTable& table, const char* name) {
    return table.GetValueText(name, nullptr, nullptr);
  }
  // Goes through the "SIZE" key, so it also triggers the first query of a table that has a
  // statement but no rows yet.
  static int Size(CQNZTable& table) {
    CVariant size;
    EXPECT_TRUE(table.GetValue("SIZE", size, nullptr));
    return size.ToInt();
  }
  // A failing ASSERT leaves only this helper; the calling test continues with the failure
  // recorded.
  static void SetParameter(CQNZTable& table, const char* name, const CVariant& value) {
    ASSERT_TRUE(table.SetValue(CLunexString("__PARAM__.") + name, value, nullptr)) << name;
  }
  // Makes a value that has a type but no content. As a parameter it puts no condition into the
  // statement, unlike a typed value such as 3.
  static CVariant NotGiven(int type) {
    CVariant value;
    EXPECT_TRUE(value.SetType(type));
    return value;
  }

  // Declared before the server, so it is destroyed after it.
  CFixtureCatalogue m_fixture;
  CDBServer m_server;
};

TEST_F(CQNZTableTest, NoStatementQueriesNothing) {
  CQNZTable table;
  // Having no statement counts as success with zero rows, not as a failed query.
  EXPECT_TRUE(table.Query(nullptr, false));
  EXPECT_EQ(Size(table), 0);
  EXPECT_EQ(Text(table, "EVALSQL"), "");
  EXPECT_FALSE(table.HasRecSet());
  CVariant type;
  ASSERT_TRUE(table.GetValue("TYPE", type, nullptr));
  EXPECT_EQ(type.ToInt(), 59);
}

TEST_F(CQNZTableTest, ParametersNarrowTheStatementAsASubQuery) {
  CQNZTable table;
  // Both trailing semicolons must go before the text can stand in parentheses as a sub-query.
  ASSERT_TRUE(table.SetValue("SQL", CVariant("SELECT * FROM ZT_PARTS;;"), nullptr));
  SetParameter(table, "A", CVariant(3));
  SetParameter(table, "B", CVariant("O'Neil"));
  // From here on no parameter reaches the WHERE clause: C has no content, E is an empty text, and
  // X-Y and ID are left out although they have values.
  SetParameter(table, "C", NotGiven(CVariant::kTypeString));
  SetParameter(table, "E", CVariant(""));
  SetParameter(table, "X-Y", CVariant("1; DROP TABLE ZT_PARTS"));
  SetParameter(table, "ID", CVariant("7"));
  // The number stays bare, while the text is quoted and its apostrophe doubled, so O'Neil becomes
  // 'O''Neil'.
  EXPECT_EQ(Text(table, "EVALSQL"), "SELECT * FROM (SELECT * FROM ZT_PARTS) WHERE A = 3 AND B = 'O''Neil'");
  // Reading the statement runs no query.
  EXPECT_FALSE(table.HasRecSet());

  CQNZTable plain;
  ASSERT_TRUE(plain.SetValue("SQL", CVariant("SELECT * FROM ZT_PARTS;"), nullptr));
  // With no parameters there is no wrapping, and the text comes back unchanged, semicolon
  // included.
  EXPECT_EQ(Text(plain, "EVALSQL"), "SELECT * FROM ZT_PARTS;");
}

TEST_F(CQNZTableTest, StoredStatementWithParameterReadsRows) {
  CQNZTable table;
  ASSERT_TRUE(table.SetValue("SQLID", CVariant("ZT_PARTS_ALL"), nullptr));
  EXPECT_EQ(Size(table), 3);
  EXPECT_EQ(Text(table, "NAME"), "Alpha");
  table.MoveNext();
  EXPECT_EQ(Text(table, "NAME"), "O'Neil");

  SetParameter(table, "KIND", CVariant("b"));
  // Reads do not compare statements: the old rows stand until the table is told.
  EXPECT_EQ(Size(table), 3);
  // Answers false for the outdated rows, and the next read sees the narrowed result: Alpha and
  // Gamma are of kind b, O'Neil is of kind a.
  EXPECT_FALSE(table.IsCurrent(true));
  EXPECT_EQ(Size(table), 2);
  EXPECT_EQ(Text(table, "NAME"), "Alpha");
  table.MoveNext();
  EXPECT_EQ(Text(table, "NAME"), "Gamma");
  table.MoveNext();
  CVariant value;
  // The third MoveNext since the new query has passed the last of two rows: GetValue fails and the
  // text form is empty.
  EXPECT_FALSE(table.GetValue("NAME", value, nullptr));
  EXPECT_EQ(Text(table, "NAME"), "");

  // Takes KIND out of the filter again. With KIND = 'b' still in force the name O'Neil would match
  // no row.
  SetParameter(table, "KIND", NotGiven(CVariant::kTypeString));
  SetParameter(table, "NAME", CVariant("O'Neil"));
  ASSERT_TRUE(table.Execute("UPDATE", nullptr));
  EXPECT_EQ(Size(table), 1);
  EXPECT_EQ(Text(table, "ID"), "2");

  SetParameter(table, "NAME", CVariant("nobody"));
  // UPDATE reports false when the query finds no row, yet the table can still be asked for its
  // size, which is 0.
  EXPECT_FALSE(table.Execute("UPDATE", nullptr));
  EXPECT_EQ(Size(table), 0);

  EXPECT_TRUE(table.Execute("CLEAR", nullptr));
  EXPECT_FALSE(table.HasRecSet());
  EXPECT_FALSE(table.Execute("OTHER", nullptr));
}

TEST_F(CQNZTableTest, InputVariablesFillTheStoredStatement) {
  CQNZTable table;
  ASSERT_TRUE(table.SetValue("SQLID", CVariant("ZT_PARTS_OF_KIND"), nullptr));
  table.SetInputVariables("KIND=a");
  EXPECT_EQ(Text(table, "EVALSQL"), "SELECT ID, NAME, KIND FROM ZT_PARTS WHERE KIND = 'a' ORDER BY ID");
  EXPECT_EQ(Size(table), 1);
  EXPECT_EQ(Text(table, "NAME"), "O'Neil");
  // An evaluation context's parameters take the input variables' place.
  CContextTextMap parameters{{"KIND", "b"}};
  CContextInfo context;
  context.SetParameters(&parameters);
  // The input variables still say KIND=a, which gave one row; the context's KIND=b gives two.
  EXPECT_TRUE(table.Query(&context, true));
  EXPECT_EQ(table.GetNumRecs(), 2);
  context.SetParameters(nullptr);
}

TEST_F(CQNZTableTest, ColumnTemplatesAndTheContainersOwnEntries) {
  CQNZTable table;
  ASSERT_TRUE(table.SetValue("SQLID", CVariant("ZT_PARTS_ALL"), nullptr));
  // No query has run yet, so this sets the template of the column rather than a field. Its 0.0
  // only lends the type: the read below returns the row's 1.5 as a double.
  ASSERT_TRUE(table.SetValue("POWER", CVariant(0.0), nullptr));
  CVariant value;
  ASSERT_TRUE(table.GetValue("POWER", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeDouble);
  EXPECT_DOUBLE_EQ(value.ToDouble(), 1.5);
  EXPECT_FALSE(table.GetValue("POWER.RAW", value, nullptr));
  // A column without template reads as the field text.
  ASSERT_TRUE(table.GetValue("ID", value, nullptr));
  EXPECT_EQ(value.GetType(), CVariant::kTypeString);
  EXPECT_EQ(value.GetText(), "1");
  // Names that are not result columns are the container's.
  EXPECT_EQ(Text(table, "SQLID"), "ZT_PARTS_ALL");

  // Writes go to the current row's field.
  EXPECT_TRUE(table.SetValueText("NAME", "Zed", nullptr));
  EXPECT_EQ(Text(table, "NAME"), "Zed");
  EXPECT_FALSE(table.SetValueText("NAME.SUB", "Y", nullptr));
  // The same call as before the query now changes the current row's field, because the result has
  // a column of that name.
  EXPECT_TRUE(table.SetValue("POWER", CVariant(9.25), nullptr));
  EXPECT_EQ(Text(table, "POWER"), "9.25");
  // Skipping 3 from the first of three rows leaves no current row, so the write is refused.
  table.Skip(3);
  EXPECT_FALSE(table.SetValueText("NAME", "late", nullptr));
}

TEST_F(CQNZTableTest, ParameterValueListsAndClearing) {
  CQNZTable table;
  ASSERT_TRUE(table.SetValue("SQLID", CVariant("ZT_PARTS_ALL"), nullptr));
  EXPECT_FALSE(table.GetParameterValueLists(*std::make_unique<std::map<CLunexString, CLunexString>>()));
  EXPECT_TRUE(table.ClearParameter("KIND"));  // no parameters yet
  EXPECT_TRUE(table.AddParameter("KIND", ""));
  EXPECT_TRUE(table.AddParameter("KIND", ""));
  ASSERT_NE(table.GetParameterContainer(), nullptr);
  // An added parameter is not given: the statement stays as it was.
  EXPECT_EQ(Text(table, "EVALSQL"), "SELECT ID, NAME, KIND, POWER FROM ZT_PARTS ORDER BY ID;");
  ASSERT_TRUE(table.Query(nullptr, false));
  table.MoveNext();
  std::map<CLunexString, CLunexString> lists;
  // The list is gathered from the rows: their kinds b, a, b become the distinct pairs "a=a|b=b" in
  // ascending order.
  ASSERT_TRUE(table.GetParameterValueLists(lists));
  EXPECT_EQ(lists["KIND"], "a=a|b=b");
  // The cursor is back on the second row.
  EXPECT_EQ(Text(table, "NAME"), "O'Neil");

  SetParameter(table, "KIND", CVariant("a"));
  SetParameter(table, "ID", CVariant("keep"));
  EXPECT_NE(Text(table, "EVALSQL").find("KIND = 'a'"), std::string::npos);
  // Once a parameter container exists, an unknown name is an error; without one, clearing
  // succeeds.
  EXPECT_FALSE(table.ClearParameter("MISSING"));
  // The empty name clears all parameters except ID, which keeps its value and still adds no
  // condition.
  EXPECT_TRUE(table.ClearParameter(""));
  EXPECT_EQ(Text(table, "EVALSQL"), "SELECT ID, NAME, KIND, POWER FROM ZT_PARTS ORDER BY ID;");
  EXPECT_EQ(table.GetParameterContainer()->GetValueText("ID", nullptr, nullptr), "keep");
}

TEST_F(CQNZTableTest, CloneCopiesTheDescriptionNotTheRows) {
  CQNZTable table;
  ASSERT_TRUE(table.SetValue("SQLID", CVariant("ZT_PARTS_OF_KIND"), nullptr));
  table.SetInputVariables("KIND=b");
  ASSERT_TRUE(table.Query(nullptr, false));
  std::unique_ptr<IQNObject> copy(table.Clone());
  auto* clone = dynamic_cast<CQNZTable*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_FALSE(clone->HasRecSet());
  EXPECT_FALSE(clone->IsCurrent(false));
  // The clone runs its own query here; two rows show that it took over both the statement id and
  // KIND=b.
  EXPECT_EQ(Size(*clone), 2);
}

}  // namespace
