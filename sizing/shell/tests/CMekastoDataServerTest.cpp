// CMekastoDataServerTest.cpp - the application database's queries on the invented database.
#include "shell/data/CMekastoDataServer.h"

#include "foundation/text/CLunexStringList.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

// Runs the application database's queries against the invented database of the shell fixture,
// adding rows with Exec where a case needs them. Answers come back through reference arguments or
// as return values, and many queries also tell by a bool whether they found anything. The tests
// reuse output variables and put stale values into them on purpose, because whether a query
// replaces, clears or extends what it is given is part of what they check. Items copies a result
// list into a vector, so that content and order are compared in one step.
std::vector<CLunexString> Items(CLunexStringList& list) {
  std::vector<CLunexString> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(list[i]);
  return items;
}

class CMekastoDataServerTest : public CShellDatabaseTest {
protected:
  // GoogleTest builds a new fixture for each test, so no test sees the server object of another.
  CMekastoDataServer m_data;
};

// Each pair holds an Fx and its value. The query looks for the nearest row on either side of the
// Fx asked for, and fixed end points stand in where it reads none.
TEST_F(CMekastoDataServerTest, KPStructureBrackets) {
  std::pair<double, double> upper{-1, -1};
  std::pair<double, double> lower{-1, -1};
  ASSERT_TRUE(m_data.GetKPStructurePoints(upper, lower, 0.5));
  EXPECT_EQ(upper, std::make_pair(0.0, 0.0));
  EXPECT_EQ(lower, std::make_pair(1.0, 1.0));

  Exec("MEKASTO_DB",
       "INSERT INTO KP_Structure VALUES (0, 0.7); INSERT INTO KP_Structure VALUES (0.6, 0.9);"
       "INSERT INTO KP_Structure VALUES (0.4, 0.2); INSERT INTO KP_Structure VALUES (1, 0.5);");
  ASSERT_TRUE(m_data.GetKPStructurePoints(upper, lower, 0.5));
  // The rows at 0.6 and 1 lie above 0.5 and those at 0 and 0.4 below it; the nearest of each side
  // wins. The order of insertion plays no part.
  EXPECT_EQ(upper, std::make_pair(0.6, 0.9));
  EXPECT_EQ(lower, std::make_pair(0.4, 0.2));
  // At the ends no row is read, although rows with Fx 0 and 1 exist.
  ASSERT_TRUE(m_data.GetKPStructurePoints(upper, lower, 0.0));
  // The row (0, 0.7) would have given 0.7 as the value, so the 0 shows that the table was not
  // used.
  EXPECT_EQ(upper, std::make_pair(0.0, 0.0));
  EXPECT_EQ(lower, std::make_pair(0.0, 0.0));
  ASSERT_TRUE(m_data.GetKPStructurePoints(upper, lower, 1.0));
  EXPECT_EQ(upper, std::make_pair(1.0, 1.0));
  EXPECT_EQ(lower, std::make_pair(1.0, 1.0));
}

// Minus one stands for no brake digit, both for a motor type whose row does not allow it and for
// an unknown type. HasBrakeOption must agree, and it counts every digit from 0 upwards as an
// option.
TEST_F(CMekastoDataServerTest, BrakeDigitNeedsAllowedExactlyTrue) {
  const struct {
    const char* motorType;
    int digit;
  } cases[] = {{"M1", 12}, {"M2", -1}, {"M3", -1}, {"NONE", -1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.motorType);
    EXPECT_EQ(m_data.GetBrakeDigit(row.motorType), row.digit);
    EXPECT_EQ(m_data.HasBrakeOption(row.motorType), row.digit >= 0);
  }
}

TEST_F(CMekastoDataServerTest, DummyMotorValues) {
  EXPECT_EQ(m_data.GetDummyMotorValue("", "RATED_SPEED"), "3000.5");
  EXPECT_EQ(m_data.GetDummyMotorValue("LINEAR", "RATED_SPEED"), "2");
  // ROTATIVE has no value of its own and does not fall back to the 3000.5 of the empty type. The
  // text is empty, and the number read from it below is 0.
  EXPECT_EQ(m_data.GetDummyMotorValue("ROTATIVE", "RATED_SPEED"), "");
  EXPECT_DOUBLE_EQ(m_data.GetDummyMotorValueAsDouble("", "RATED_SPEED"), 3000.5);
  EXPECT_DOUBLE_EQ(m_data.GetDummyMotorValueAsDouble("ROTATIVE", "RATED_SPEED"), 0.0);
}

TEST_F(CMekastoDataServerTest, ProgramVersionText) {
  // The language id chooses the wording before the number: the empty id gives "Version" and "en"
  // gives "Release".
  EXPECT_EQ(m_data.GetProgramVersionText(""), "Version 3.1.0");
  EXPECT_EQ(m_data.GetProgramVersionText("en"), "Release 3.1.0");
  // A language without a column reads no text; the process record's version wins over the table.
  GetProgramConfiguration().programVersion = "9.9";
  EXPECT_EQ(m_data.GetProgramVersionText("fr"), "9.9");
}

TEST_F(CMekastoDataServerTest, LanguageIdIsNeverSql) {
  // The id selects a column, and SQL cannot bind a column name as a parameter. Text that closes
  // the quote and goes on must therefore count as an unknown language, which yields the bare
  // version number just as "fr" does.
  EXPECT_EQ(m_data.GetProgramVersionText("de\" FROM x; --"), "3.1.0");
  EXPECT_EQ(m_data.GetProgramVersionText("de\" FROM x UNION SELECT \"de"), "3.1.0");
}

TEST_F(CMekastoDataServerTest, PrintoutBlocksFallBackToCommon) {
  CLunexStringList blocks;
  ASSERT_TRUE(m_data.ReadPrintoutBlocks(blocks, "ROTATIVE", "DETAIL", true));
  EXPECT_EQ(Items(blocks), (std::vector<CLunexString>{"Project Data", "Motor", "Curves"}));
  // The last argument decides whether the project data block leads the list; the other blocks keep
  // their order.
  ASSERT_TRUE(m_data.ReadPrintoutBlocks(blocks, "ROTATIVE", "DETAIL", false));
  EXPECT_EQ(Items(blocks), (std::vector<CLunexString>{"Motor", "Curves"}));
  EXPECT_FALSE(m_data.ReadPrintoutBlocks(blocks, "S1", "DETAIL", true));
  // The list still held two blocks from the call before, so a failed read has to empty it.
  EXPECT_EQ(blocks.GetSize(), 0);
}

// The first call finds nothing, and must still remove the stale pair.
TEST_F(CMekastoDataServerTest, PrintoutBlockDescriptionTriesAllFourStatements) {
  CTextPairList commands{{"stale", "row"}};
  EXPECT_FALSE(m_data.ReadPrintoutBlockDescription(commands, "Motor", "ROTATIVE", "DETAIL"));
  EXPECT_TRUE(commands.empty());
  // Only the last statement (no type, COMMON) finds the row.
  Exec("MEKASTO_DB",
       "INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motor', 'COMMON', '', 'PRINT', 'TEXT', 1)");
  ASSERT_TRUE(m_data.ReadPrintoutBlockDescription(commands, "Motor", "ROTATIVE", "DETAIL"));
  // The added row names neither ROTATIVE nor DETAIL, so it can be reached only by giving up both
  // the type and the mode.
  EXPECT_EQ(commands, (CTextPairList{{"PRINT", "TEXT"}}));
}

TEST_F(CMekastoDataServerTest, ConfigurationAndDiagramSteps) {
  ProgramConfiguration configuration;
  ASSERT_TRUE(m_data.ReadConfiguration(configuration));
  EXPECT_EQ(configuration.programVersion, "3.1.0");
  EXPECT_EQ(configuration.driveBaseDatabaseVersion, "1.0.7");
  EXPECT_TRUE(configuration.usePreselection);
  EXPECT_FALSE(configuration.detailedPrintoutAllowed);
  EXPECT_TRUE(configuration.freeInputForPumps);

  double step = 0;
  EXPECT_TRUE(m_data.GetNextDiagramStep(step, 1.5));
  EXPECT_DOUBLE_EQ(step, 2.0);
  // No step lies beyond 6.25, so the result is false. The step is then the value asked for and not
  // the 2.0 left by the call before.
  EXPECT_FALSE(m_data.GetNextDiagramStep(step, 6.25));
  EXPECT_DOUBLE_EQ(step, 6.25);
}

TEST_F(CMekastoDataServerTest, ApplicationSelectionAndPictures) {
  CLunexStringList values;
  ASSERT_TRUE(m_data.ReadApplicationSelection(values, "A", false));
  EXPECT_EQ(Items(values), (std::vector<CLunexString>{"P1", "P2"}));
  // The list already holds P1 and P2. Finding two entries again, not four, shows that this query
  // replaces the content.
  ASSERT_TRUE(m_data.ReadApplicationIds(values, true));
  EXPECT_EQ(Items(values), (std::vector<CLunexString>{"P1", "P2"}));
  CLunexString motorSelection;
  EXPECT_TRUE(m_data.GetMotorSelection(motorSelection, "A", "P2"));
  EXPECT_EQ(motorSelection, "M2");

  int left = 0;
  int right = 0;
  CLunexString picture;
  ASSERT_TRUE(m_data.GetConnectionElementPicture(left, right, picture, "MECHANIC", "CRollFeedController"));
  EXPECT_EQ(picture, "pictures\\roll.png");
  EXPECT_EQ(left, 7);
  // Other has no picture of its own and gets the general one of the MECHANIC group. The group NONE
  // has no general picture either, so the next call fails.
  ASSERT_TRUE(m_data.GetConnectionElementPicture(left, right, picture, "MECHANIC", "Other"));
  EXPECT_EQ(picture, "pictures\\all.png");
  EXPECT_FALSE(m_data.GetConnectionElementPicture(left, right, picture, "NONE", "Other"));
}

TEST_F(CMekastoDataServerTest, FallbacksAndAppendingQueries) {
  CTextTripleList links{{"stale", "link", "row"}};
  ASSERT_TRUE(m_data.ReadAdditionalNavigationLinks(links));
  EXPECT_EQ(links, (CTextTripleList{{"L1", "D1", "http://a"}}));

  CLunexStringList headers;
  ASSERT_TRUE(m_data.ReadSimulatedDriveHeaders(headers, "ROTATIVE", true));
  // The same call is made twice because this query appends: the headers come out doubled, and a
  // caller that wants a fresh list must clear it first, as is done below.
  ASSERT_TRUE(m_data.ReadSimulatedDriveHeaders(headers, "ROTATIVE", true));
  EXPECT_EQ(Items(headers), (std::vector<CLunexString>{"H1", "H2", "H1", "H2"}));
  headers.Clear();
  ASSERT_TRUE(m_data.ReadSimulatedDriveHeaders(headers, "ROTATIVE", false));
  EXPECT_EQ(Items(headers), (std::vector<CLunexString>{"H2", "H3"}));

  double motor = 0;
  double inverter = 0;
  ASSERT_TRUE(m_data.GetDCBusEfficiencies(motor, inverter, "X1"));
  EXPECT_DOUBLE_EQ(motor, 0.8);
  // An unknown id is no failure here: the call succeeds and gives default efficiencies.
  ASSERT_TRUE(m_data.GetDCBusEfficiencies(motor, inverter, "NONE"));
  EXPECT_DOUBLE_EQ(inverter, 0.95);

  EXPECT_TRUE(m_data.IsRotaryKnifeCombinationPossible(true, false, false, true, false, false));
  EXPECT_FALSE(m_data.IsRotaryKnifeCombinationPossible(true, true, false, true, false, false));
  // No row is the default one: the first row gives the flags.
  bool flags[6] = {false, true, true, false, true, true};
  // Every flag starts as the opposite of the expected value, so one left unwritten would show. The
  // result is the combination accepted as possible above.
  ASSERT_TRUE(
      m_data.GetDefaultRotaryKnifeCombination(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]));
  EXPECT_EQ(std::vector<bool>(flags, flags + 6), (std::vector<bool>{true, false, false, true, false, false}));
}

}  // namespace
