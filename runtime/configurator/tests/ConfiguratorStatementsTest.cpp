// ConfiguratorStatementsTest.cpp - the configurator's statements on the fixture catalogue.
#include "configurator/model/ConfiguratorStatements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/data/IRecSet.h"

namespace {

// Runs the text of the query builders against the fixture's SQLite catalogue and compares the rows
// that come back, not the SQL itself. Most checks go through Column, which runs one query on the
// standard connection and returns a single named column in row order, so order and duplicates are
// compared too. Where field positions or the row count matter, a test calls Select itself and
// reads by index. The expected texts come from the inserts in kConfiguratorCatalogue, so a change
// there can change results here.
class ConfiguratorStatementsTest : public ConfiguratorFixture {
protected:
  // The named column of every row of the query.
  std::vector<std::string> Column(const CLunexString& sql, const char* column) {
    CDBRecSet rows;
    // A statement that fails gives no rows, which the tests compare.
    (void)m_dbServer.Select(m_dbServer.GetStandardDB(), sql, rows, true, false);
    std::vector<std::string> texts;
    const int field = rows.GetFieldNr(column);
    for (rows.GoTop(); !rows.IsEof(); rows.Next()) {
      // A fresh text for each row keeps a failed read from repeating the previous row's value.
      CLunexString text;
      EXPECT_TRUE(rows.GetVal(field, text));
      texts.push_back(text);
    }
    return texts;
  }
};

TEST_F(ConfiguratorStatementsTest, StructureRowsSortByTheAbsoluteSortValueAndKeepDistinctGuiRows) {
  // The sort values are SHAFT 3, ROTOR -5 and FRAME 7, so by absolute value 3 < 5 < 7. ROTOR comes
  // twice because its two GUI rows differ in control type.
  EXPECT_EQ(Column(BuildConfigAttributeQuery("MOTOR"), "ATTRIBUTE"),
            (std::vector<std::string>{"SHAFT", "ROTOR", "ROTOR", "FRAME"}));
  EXPECT_EQ(Column(BuildConfigAttributeQuery("MOTOR"), "CONTROL_TYPE"),
            (std::vector<std::string>{"", "EDIT", "CHECK", ""}));
  // No complex row: an empty CONDID.
  EXPECT_EQ(Column(BuildConfigAttributeQuery("MOTOR"), "CONDID"), (std::vector<std::string>{"", "", "", ""}));
  // Identifiers go in as literals.
  EXPECT_EQ(Column(BuildConfigAttributeQuery("MOTOR'S"), "ATTRIBUTE"), std::vector<std::string>{"HIDDEN"});
  // The doubled quote keeps the whole text one identifier; otherwise '1'='1' would hold for every
  // row.
  EXPECT_TRUE(Column(BuildConfigAttributeQuery("x' OR '1'='1"), "ATTRIBUTE").empty());
}

TEST_F(ConfiguratorStatementsTest, ObjectRowsAndViewLevels) {
  EXPECT_EQ(Column(BuildConfigObjectQuery("MOTOR"), "1"), std::vector<std::string>{"TXT_MOTOR"});
  EXPECT_EQ(Column(BuildConfigObjectQuery("MOTOR"), "META_SCRIPT"), std::vector<std::string>{"MotorMeta"});
  EXPECT_EQ(Column(BuildConfigObjectQuery("MOTOR"), "CFG_CONTROL"), std::vector<std::string>{"GRID"});
  // Above level 1 by absolute value: -2 and 3, the smallest of which is -2.
  CDBRecSet rows;
  ASSERT_EQ(
      m_dbServer.Select(m_dbServer.GetStandardDB(), BuildNextViewLevelQuery("MOTOR", 1), rows, true, false),
      1);
  CLunexString level;
  ASSERT_TRUE(rows.GetVal(0, level));
  EXPECT_EQ(level, "-2");
  // The level goes in with its stored sign, -2, as the previous query returned it.
  ASSERT_EQ(m_dbServer.Select(m_dbServer.GetStandardDB(), BuildViewLevelAttributesQuery("MOTOR", -2), rows,
                              true, false),
            1);
  CLunexString attribute;
  CLunexString objectType;
  ASSERT_TRUE(rows.GetVal(0, attribute) && rows.GetVal(1, objectType));
  EXPECT_EQ(attribute + "/" + objectType, "ROTOR/0");
}

TEST_F(ConfiguratorStatementsTest, ValuesByAliasAndStaticExtraInformation) {
  CDBRecSet rows;
  ASSERT_EQ(m_dbServer.Select(m_dbServer.GetStandardDB(), BuildValuesByAliasQuery("HIGH"), rows, true, false),
            1);
  CLunexString object;
  CLunexString attribute;
  CLunexString value;
  ASSERT_TRUE(rows.GetVal(1, object) && rows.GetVal(2, attribute) && rows.GetVal(3, value));
  EXPECT_EQ(object + "." + attribute + "." + value, "MOTOR.VOLTAGE.400V");
  // The general row has a NULL object, which leaves nothing before the underscore; the row of M1
  // must not appear.
  EXPECT_EQ(Column(GetStaticExtraInfoQuery(), "ID"), std::vector<std::string>{"_COLOR"});
  // A NULL value (A_TRUE) and an empty one (A_ZERO) both mark an attribute row. The condition '0'
  // doesn't drop A_ZERO, since the query only selects and evaluates nothing.
  EXPECT_EQ(Column(BuildPreconditionAttributeQuery("P1"), "QNCR_ATTRIBUTE"),
            (std::vector<std::string>{"A_TRUE", "A_ZERO"}));
  EXPECT_EQ(Column(BuildPreconditionValueQuery("P1"), "QNCR_ATTRIBUTE"), std::vector<std::string>{"V_ROW"});
}

}  // namespace
