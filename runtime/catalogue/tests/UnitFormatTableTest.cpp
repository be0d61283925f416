// UnitFormatTableTest.cpp - the unit format table, number-with-unit texts and technical-value texts.
#include "catalogue/units/UnitFormatTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/tests/TechvalueTestSupport.h"

namespace {

// Each call gives the test a table of its own, filled through Fill like any other, so these cases
// never touch the process-wide table.
UnitFormatTable MakeUnitFormatTestTable(const std::vector<CUnitFormatRow>& rows) {
  UnitFormatTable table;
  table.Fill(rows);
  return table;
}

// The process-wide table's reader: counts its calls and names the units in the "language" set.
int g_unitFormatTestReads = 0;
// The pointer itself is not const: a test points it at another text to stand for a language
// switch.
const char* g_unitFormatTestLanguage = "first";

// Clears the rows before adding its own, so repeated calls would not pile up rows; the counter
// shows how often a table was really read.
bool UnitFormatTestReader(std::vector<CUnitFormatRow>& rows) {
  ++g_unitFormatTestReads;
  rows.clear();
  // The left operand has to be a CLunexString, since two char pointers cannot be added. The
  // language is read at call time and becomes a fixed part of the row's text.
  rows.push_back({"mm", "%.2f", CLunexString("mm-") + g_unitFormatTestLanguage});
  return true;
}

}  // namespace

TEST(UnitFormatTableTest, EmptyTableWritesPlainNumbers) {
  const UnitFormatTable empty;
  // Six significant digits without trailing zeros: 1.5 stays "1.5", while 1234567 has exponent 6,
  // which reaches the precision, and turns into "1.23457e+06".
  EXPECT_EQ(GetUnitFormat(empty, "mm"), "%.6lg");
  EXPECT_EQ(GetUnitDisplayText(empty, "mm"), "");
  // Without a display text neither flag may add anything, not even a space or empty brackets, so
  // all four combinations expect the same text.
  for (bool withUnit : {false, true}) {
    for (bool brackets : {false, true}) {
      SCOPED_TRACE(testing::Message() << withUnit << brackets);
      EXPECT_EQ(FormatValueWithUnit(empty, "mm", withUnit, brackets, 1.5), "1.5");
      EXPECT_EQ(FormatValueWithUnit(empty, "", withUnit, brackets, 1234567.0), "1.23457e+06");
    }
  }
}

TEST(UnitFormatTableTest, UnitFormatsAndDisplayTexts) {
  const UnitFormatTable table = MakeUnitFormatTestTable({
      {"mm", "%.2f", "mm"},
      {"kg", "%.1f", ""},  // no display text
      {"m", "%.3f", "old"},
      {"m", "%.1f", "metre"},  // a later row of the same unit wins
  });
  // 2.25 and 0.25 are exact in binary and lie halfway between two one-decimal results, so printf
  // rounds them to the even digit: "2.2" and "0.2". For "kg" the empty display text drops the
  // brackets as well.
  const struct {
    const char* unit;
    bool withUnit;
    bool brackets;
    double value;
    const char* expected;
  } cases[] = {
      {"mm", true, true, 2.0, "2.00 [mm]"},  {"mm", true, false, 2.0, "2.00 mm"},
      {"mm", false, true, 2.0, "2.00"},      {"kg", true, true, 2.25, "2.2"},
      {"m", true, false, 0.25, "0.2 metre"}, {"rpm", true, true, 0.5, "0.5"},  // not in the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.withUnit << c.brackets);
    EXPECT_EQ(FormatValueWithUnit(table, c.unit, c.withUnit, c.brackets, c.value), c.expected);
  }
  EXPECT_EQ(GetUnitFormat(table, "m"), "%.1f");
  EXPECT_EQ(GetUnitDisplayText(table, "m"), "metre");
  EXPECT_EQ(GetUnitDisplayText(table, "kg"), "");

  // Reading no rows keeps what the table holds.
  UnitFormatTable kept = MakeUnitFormatTestTable({{"mm", "%.2f", "mm"}});
  kept.Fill({});
  EXPECT_EQ(GetUnitFormat(kept, "mm"), "%.2f");
}

TEST(UnitFormatTableTest, FormatsFromTheDatabaseAreCheckedFirst) {
  // Each of these would make printf read or write beyond the one double it gets.
  for (const char* format : {"%s", "%n", "%d", "%.2f %f", "%*f", "%Lf", "%1$f", ""}) {
    SCOPED_TRACE(format);
    const UnitFormatTable table = MakeUnitFormatTestTable({{"u", format, "unit"}});
    // Only the format is given up: the number falls back to the plain form, and the row's display
    // text still follows.
    EXPECT_EQ(FormatValueWithUnit(table, "u", true, true, 2.5), "2.5 [unit]");
  }
  // "%%" prints a percent sign and takes no argument, so this format still uses exactly one double
  // and is accepted.
  const UnitFormatTable table = MakeUnitFormatTestTable({{"pct", "%.1f %%", "pc"}});
  EXPECT_EQ(FormatValueWithUnit(table, "pct", true, false, 12.25), "12.2 % pc");
}

// GoogleTest requires all tests of one suite to share a fixture class, so the tests that need this
// fixture's server and connection get a suite name apart from the plain TEST cases.
class UnitFormatTableTechvalueTest : public CTechvalueUnitTablesTest {};

TEST_F(UnitFormatTableTechvalueTest, TechnicalValuesInTheirOwnOrAGivenUnit) {
  const UnitFormatTable table =
      MakeUnitFormatTestTable({{"m", "%.2f", "metre"}, {"mm", "%.0f", "millimetre"}});
  CQNTechvalue distance("m", 2.0);
  ASSERT_EQ(distance.GetUnitProfile(), "DIST_P");
  EXPECT_EQ(FormatTechValueText(distance, table, true, true), "2.00 [metre]");
  EXPECT_EQ(FormatTechValueText(distance, table, true, false), "2.00 metre");
  EXPECT_EQ(FormatTechValueText(distance, table, false, true), "2.00");
  // The value is converted before formatting: 2 m becomes 2000 mm, written with the "%.0f" and
  // display text of "mm", not those of "m".
  EXPECT_EQ(FormatTechValueText(distance, table, "mm", true, false), "2000 millimetre");
  // The conversion does not depend on the table: 2 m still becomes 0.002 km, but without a "km"
  // row it is written plainly and without a unit.
  EXPECT_EQ(FormatTechValueText(distance, table, "km", true, true), "0.002");
  // Changing the unit converts the stored value rather than relabelling it, so the same distance
  // now reads 2000.
  distance.SetUnit("mm");
  EXPECT_EQ(FormatTechValueText(distance, table, true, true), "2000 [millimetre]");
}

TEST_F(UnitFormatTableTechvalueTest, ReadsTheFormatsOfTheApplicationDatabase) {
  // The stale row makes the emptiness check meaningful: a failed read has to clear what the caller
  // passed in.
  std::vector<CUnitFormatRow> rows{{"stale", "", ""}};
  // No UNIT_FORMATTING table yet.
  EXPECT_FALSE(ReadUnitFormatsFromDatabase(rows));
  EXPECT_TRUE(rows.empty());

  // The two "mm" records differ only in REMARK, which is not part of what is read, so three
  // records give two rows.
  ASSERT_TRUE(m_server.Exec(m_connection,
                            "CREATE TABLE UNIT_FORMATTING (UNIT TEXT, FORMAT TEXT, REMARK TEXT);"
                            "INSERT INTO UNIT_FORMATTING VALUES ('mm', '%.2f', 'a');"
                            "INSERT INTO UNIT_FORMATTING VALUES ('mm', '%.2f', 'b');"
                            "INSERT INTO UNIT_FORMATTING VALUES ('kN', '%.3f', 'c');"));
  ASSERT_TRUE(ReadUnitFormatsFromDatabase(rows));
  ASSERT_EQ(rows.size(), 2u);  // distinct unit and format
  const UnitFormatTable table = MakeUnitFormatTestTable(rows);
  // Without a unit translator a unit's display text is its identifier.
  EXPECT_EQ(FormatValueWithUnit(table, "kN", true, true, 1.0), "1.000 [kN]");
  EXPECT_EQ(FormatValueWithUnit(table, "mm", true, false, 2.0), "2.00 mm");

  // A table that exists but holds no records counts as a failed read too, and the two rows of the
  // previous read must go.
  ASSERT_TRUE(m_server.Exec(m_connection, "DELETE FROM UNIT_FORMATTING;"));
  EXPECT_FALSE(ReadUnitFormatsFromDatabase(rows));
  EXPECT_TRUE(rows.empty());
}

TEST(UnitFormatTableTest, ProcessTableIsBuiltOnceOnFirstUse) {
  // The reader has to be set before the first GetUnitFormatTable call in the process; if the table
  // had been built earlier, the read count would stay 0.
  SetUnitFormatReader(&UnitFormatTestReader);
  UnitFormatTable& table = GetUnitFormatTable();
  SetUnitFormatReader(nullptr);
  EXPECT_EQ(g_unitFormatTestReads, 1);
  EXPECT_EQ(FormatValueWithUnit(table, "mm", true, true, 2.0), "2.00 [mm-first]");

  // A language switch afterwards leaves the texts of the first use.
  g_unitFormatTestLanguage = "second";
  // Comparing addresses shows that later calls return the same object, not an equal copy.
  EXPECT_EQ(&GetUnitFormatTable(), &table);
  EXPECT_EQ(g_unitFormatTestReads, 1);
  EXPECT_EQ(GetUnitDisplayText(GetUnitFormatTable(), "mm"), "mm-first");
}
