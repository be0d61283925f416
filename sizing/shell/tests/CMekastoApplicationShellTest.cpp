// CMekastoApplicationShellTest.cpp - the mechanics model's questions answered by the shell.
#include "shell/app/CMekastoApplicationShell.h"

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "shell/data/CDefaultUnits.h"
#include "shell/data/CMekastoDataServer.h"
#include "shell/data/CMekastoUnitDataServer.h"
#include "shell/tests/ShellTestSupport.h"

namespace {

CLunexString g_closedSession;
void RecordClosedAxis(const CLunexString& session) { g_closedSession = session; }

class CMekastoApplicationShellTest : public CShellDatabaseTest {
protected:
  CMekastoUnitDataServer m_unitServer;
  CDefaultUnits m_units{m_unitServer};
  CMekastoDataServer m_data;
  CMekastoApplicationShell m_shell{m_units, m_data};
};

TEST_F(CMekastoApplicationShellTest, AnswersThroughUnitsAndDatabase) {
  m_units.SetUnit("LENGTH", "4");
  EXPECT_EQ(m_shell.GetDefaultUnit("LENGTH"), "4");
  EXPECT_EQ(m_shell.GetDefaultUnit("MASS"), "28");

  CLunexStringList partners;
  m_shell.GetApplicationPartners("A", false, partners);
  ASSERT_EQ(partners.GetSize(), 2);
  EXPECT_EQ(partners[1], "P2");
  m_shell.GetApplicationPartners("P2", true, partners);
  ASSERT_EQ(partners.GetSize(), 1);
  EXPECT_EQ(partners[0], "A");

  CLunexString motorSelection = "kept";
  EXPECT_FALSE(m_shell.GetMotorSelectionClass("B", "P1", motorSelection));
  EXPECT_EQ(motorSelection, "kept");
  EXPECT_TRUE(m_shell.GetMotorSelectionClass("A", "P1", motorSelection));
  EXPECT_EQ(motorSelection, "M1");

  m_shell.CloseCurrentAxis("SN4");
  m_shell.SetCloseAxisFunction(&RecordClosedAxis);
  m_shell.CloseCurrentAxis("SN5");
  EXPECT_EQ(g_closedSession, "SN5");
}

TEST_F(CMekastoApplicationShellTest, DiagramStepsFromTheDatabase) {
  // The shell database's steps are 1, 5 and 2.
  double step = 0;
  ASSERT_TRUE(m_shell.GetNextDiagramStep(step, 1.5));
  EXPECT_DOUBLE_EQ(step, 2.0);
  // Past the largest step there is none, and the caller's step stays as it was.
  step = 7;
  EXPECT_FALSE(m_shell.GetNextDiagramStep(step, 6.25));
  EXPECT_DOUBLE_EQ(step, 7.0);
}

TEST_F(CMekastoApplicationShellTest, TypicalValuesOfADimension) {
  WriteMechanicsTestDatabase(m_folder.PathOf("application.db"), kMechanicsTestTypicalValues);
  std::vector<CTypicalValue> rows = {{"old", "1", "1"}};
  ASSERT_TRUE(m_shell.ReadTypicalValues("DICHTE", rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "STEEL");
  EXPECT_EQ(rows[0].value, "7.85");
  EXPECT_EQ(rows[0].unit, "77");
  EXPECT_EQ(rows[1].id, "ALU");
  // A dimension without rows, and a value that would widen the query, answer none.
  EXPECT_FALSE(m_shell.ReadTypicalValues("LAENGE", rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(m_shell.ReadTypicalValues("x' OR '1'='1", rows));
}

TEST_F(CMekastoApplicationShellTest, RotaryKnifeCombinationsComeFromTheMekastoDataServer) {
  // The shell database's rows: M2 with W2, and M3 with WK1; neither is the default.
  EXPECT_TRUE(m_shell.IsRotaryKnifeCombinationPossible(true, false, false, true, false, false));
  EXPECT_FALSE(m_shell.IsRotaryKnifeCombinationPossible(false, false, false, false, false, false));
  bool flags[6] = {false, true, true, false, true, true};
  ASSERT_TRUE(
      m_shell.GetDefaultRotaryKnifeCombination(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]));
  EXPECT_EQ(std::vector<bool>(flags, flags + 6), (std::vector<bool>{true, false, false, true, false, false}));

  // Another application's data server knows no rotary-knife combination.
  struct COtherDataServer : AOstryHaldorDataServer {
    CLunexString GetDatabaseName() const override { return "OTHER_DB"; }
  } other;
  CMekastoApplicationShell shell(m_units, other);
  EXPECT_FALSE(shell.IsRotaryKnifeCombinationPossible(true, false, false, true, false, false));
  EXPECT_FALSE(
      shell.GetDefaultRotaryKnifeCombination(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]));
}

TEST_F(CMekastoApplicationShellTest, PrintoutTablesFromTheDatabase) {
  // The fixture's blocks are those of COMMON for the print mode "ROTATIVE": any printout mode
  // falls back to them, in their order.
  std::vector<CLunexString> blocks{"stale"};
  ASSERT_TRUE(m_shell.ReadPrintoutBlocks(blocks, "S1", "ROTATIVE", true));
  EXPECT_EQ(blocks, (std::vector<CLunexString>{"Project Data", "Motor", "Curves"}));
  ASSERT_TRUE(m_shell.ReadPrintoutBlocks(blocks, "S1", "ROTATIVE", false));
  EXPECT_EQ(blocks, (std::vector<CLunexString>{"Motor", "Curves"}));
  EXPECT_FALSE(m_shell.ReadPrintoutBlocks(blocks, "S1", "COMPLETE", true));
  EXPECT_TRUE(blocks.empty());

  // The printout mode's own commands of the print mode come before the common ones.
  Exec("MEKASTO_DB",
       "INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motor', 'S1', 'COMPLETE', 'Data Line', "
       "'Selected Drive', 2)");
  Exec("MEKASTO_DB",
       "INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motor', 'S1', 'COMPLETE', 'Block Header', "
       "'Selected Drive', 1)");
  Exec("MEKASTO_DB",
       "INSERT INTO PRINTOUT_BLOCK_DESCRIPTION VALUES ('Motor', 'COMMON', '', 'Empty Line', '', 1)");
  std::vector<std::pair<CLunexString, CLunexString>> commands;
  ASSERT_TRUE(m_shell.ReadPrintoutBlockDescription(commands, "Motor", "S1", "COMPLETE"));
  EXPECT_EQ(commands, (std::vector<std::pair<CLunexString, CLunexString>>{{"Block Header", "Selected Drive"},
                                                                          {"Data Line", "Selected Drive"}}));
  ASSERT_TRUE(m_shell.ReadPrintoutBlockDescription(commands, "Motor", "SERVO_LINEAR", "NO_DRIVE"));
  EXPECT_EQ(commands, (std::vector<std::pair<CLunexString, CLunexString>>{{"Empty Line", ""}}));

  // The layout file of the mode and language, else the common one of the language.
  Exec("MEKASTO_DB", "CREATE TABLE FormularData (PrintoutMode TEXT, Language TEXT, File TEXT)");
  Exec("MEKASTO_DB", "CREATE TABLE PRINTOUT_FORMULAR (PrintoutMode TEXT, Language TEXT, File TEXT)");
  Exec("MEKASTO_DB", "INSERT INTO FormularData VALUES ('S1', 'EN', 'report_s1_en.xml')");
  Exec("MEKASTO_DB", "INSERT INTO PRINTOUT_FORMULAR VALUES ('COMMON', 'EN', 'report_en.xml')");
  CLunexString file = "stale";
  ASSERT_TRUE(m_shell.GetPrintoutLayoutFile(file, "EN", "S1"));
  EXPECT_EQ(file, "report_s1_en.xml");
  ASSERT_TRUE(m_shell.GetPrintoutLayoutFile(file, "EN", "SERVO_LINEAR"));
  EXPECT_EQ(file, "report_en.xml");
  EXPECT_FALSE(m_shell.GetPrintoutLayoutFile(file, "DE", "S1"));
  EXPECT_EQ(file, "");

  EXPECT_EQ(m_shell.GetProjectName("SN1"), "");
  m_shell.SetProjectNameFunction([](const CLunexString& session) { return "Project of " + session; });
  EXPECT_EQ(m_shell.GetProjectName("SN1"), "Project of SN1");
}

}  // namespace
