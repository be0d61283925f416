// TextDatabaseSourceTest.cpp - text databases made from their text source.
#include "foundation/data/TextDatabaseSource.h"

#include "support/LoggedFolderTest.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/data/CTextDB.h"
#include "foundation/data/CTextTable.h"

namespace {

class TextDatabaseSourceTest : public LoggedFolderTest {
protected:
  TextDatabaseSourceTest() : LoggedFolderTest("textdbsource") {}
};

// A source with comments, CR LF line ends and two tables is written as a ".dtx" file that the
// reader loads back: the tables, their columns and their rows, fields found by column name.
TEST_F(TextDatabaseSourceTest, SourceReadsBackAsTextDatabase) {
  const CLunexString source =
      "# units of the catalogue\r\n"
      "[UNITSINPROFILE]\r\n"
      "PROFILEIDENT;UNITIDENT;US;SI;CONVERTFACTOR;CONVERTCONSTANT\r\n"
      "LENGTH;mm;0;1;0.001;0\r\n"
      "\r\n"
      "TEMPERATURE;degF;1;0;0.5555555555555556;-32\r\n"
      "[EMPTY]\n"
      "A\n";
  CTextDB built;
  CLunexString error;
  ASSERT_TRUE(BuildTextDatabaseFromSource(source, built, error)) << error;
  const CLunexString file = PathOf("units.dtx");
  ASSERT_TRUE(built.Save(file));

  CTextDB loaded;
  ASSERT_TRUE(loaded.Load(file));
  ASSERT_EQ(loaded.GetTableCount(), 2);
  CTextTable units;
  ASSERT_TRUE(units.OpenTable(loaded, "UNITSINPROFILE"));
  ASSERT_EQ(units.GetRowCount(), 2);
  units.MoveTo(1);
  EXPECT_EQ(std::string(units.GetValue("UNITIDENT").Str()), "degF");
  EXPECT_EQ(units.GetInt("US"), 1);
  EXPECT_DOUBLE_EQ(units.GetDouble("CONVERTCONSTANT"), -32.0);
  CTextTable empty;
  ASSERT_TRUE(empty.OpenTable(loaded, "EMPTY"));
  EXPECT_EQ(empty.GetRowCount(), 0);
}

// A broken source names the line and leaves no table behind, also when earlier tables were fine.
TEST_F(TextDatabaseSourceTest, BrokenSourceNamesTheLine) {
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"1;2\n", "line 1: a row before the first table header"},
      {"[A]\nX;Y\n1;2\n[]\n", "line 4: a table header is \"[NAME]\" with a name"},
      {"[A]\nX;Y\n1;2;3\n", "line 3: the row has another number of fields than the table's columns"},
      {"[A]\n[B]\nX\n", "line 2: the table before has no column list"},
      {"[A]\nX\n[B]\n", "line 3: the last table has no column list"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.source);
    CTextDB database;
    CLunexString error;
    EXPECT_FALSE(BuildTextDatabaseFromSource(row.source, database, error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(database.GetTableCount(), 0);
  }
}

}  // namespace
