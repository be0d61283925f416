// CApplicationShellStandInTest.cpp - default units, the application-database queries and the
// recording drive handler of the application shell's stand-in.
#include "mechanics/axis/CApplicationShellStandIn.h"

#include <gtest/gtest.h>

#include "foundation/text/CLunexStringList.h"
#include "host/tests/HostTestSupport.h"
#include "mechanics/tests/AxisTestSupport.h"

namespace {

using CApplicationShellStandInTest = CAxisTest;

// Copies the list into a vector so that one comparison covers the length, the order and
// duplicates, and a failure prints the whole content.
std::vector<CLunexString> Items(const CLunexStringList& list) {
  std::vector<CLunexString> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(list[i]);
  return items;
}

}  // namespace

// The first three units are the ones SetUp passed to the shell. ANGULAR_SPEED is not among them,
// so its answer comes from the base unit; an empty quantity has neither and gives an empty text.
TEST_F(CApplicationShellStandInTest, DefaultUnitsComeFromTheTableElseFromTheBaseUnit) {
  EXPECT_EQ(m_shell->GetDefaultUnit("LENGTH"), "4");
  EXPECT_EQ(m_shell->GetDefaultUnit("DENSITY"), "77");
  EXPECT_EQ(m_shell->GetDefaultUnit("INERTIA"), "69");
  EXPECT_EQ(m_shell->GetDefaultUnit("ANGULAR_SPEED"), "63");
  EXPECT_EQ(m_shell->GetDefaultUnit(""), "");
}

TEST_F(CApplicationShellStandInTest, QueriesAnswerInDatabaseOrderWithNamesAsValues) {
  CLunexString motorSelection = "kept";
  EXPECT_TRUE(m_shell->GetMotorSelectionClass("A", "P2", motorSelection));
  EXPECT_EQ(motorSelection, "M2");
  EXPECT_FALSE(m_shell->GetMotorSelectionClass("B", "P1", motorSelection));
  // The quotes belong to the name and match no row. Were the name pasted into the query text, its
  // OR part would change the condition. The failed lookups also leave the M2 of the first call in
  // place.
  EXPECT_FALSE(m_shell->GetMotorSelectionClass("A' OR '1'='1", "P1", motorSelection));
  EXPECT_EQ(motorSelection, "M2");

  // One list serves all the calls, so each of them has to replace the content: without that the
  // second answer would have four entries, and B, which has no partners, would not end with an
  // empty list.
  CLunexStringList list;
  m_shell->GetApplicationKinds(false, list);
  EXPECT_EQ(Items(list), (std::vector<CLunexString>{"A", "B"}));
  m_shell->GetApplicationKinds(true, list);
  EXPECT_EQ(Items(list), (std::vector<CLunexString>{"P1", "P2"}));
  m_shell->GetApplicationPartners("A", false, list);
  EXPECT_EQ(Items(list), (std::vector<CLunexString>{"P1", "P2"}));
  m_shell->GetApplicationPartners("P2", true, list);
  EXPECT_EQ(Items(list), (std::vector<CLunexString>{"A"}));
  m_shell->GetApplicationPartners("B", false, list);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(CApplicationShellStandInTest, AMissingDatabaseAnswersNoRowsAndIsLogged) {
  // Has to be there before the shell is built, so that the log text it collects includes the
  // shell's message about the file.
  CHostTestScope scope;
  CApplicationShellStandIn shell(m_folder.PathOf("missing.db"), {});
  CLunexStringList list;
  shell.GetApplicationKinds(false, list);
  EXPECT_EQ(list.GetSize(), 0);
  CLunexString motorSelection;
  EXPECT_FALSE(shell.GetMotorSelectionClass("A", "P1", motorSelection));
  EXPECT_NE(scope.LogText().find("CApplicationShellStandIn() cannot open the application database"),
            std::string::npos);
  shell.CloseCurrentAxis("SN4");
  EXPECT_EQ(shell.GetClosedAxisSessions(), (std::vector<CLunexString>{"SN4"}));
}

TEST_F(CApplicationShellStandInTest, RotaryKnifeCombinations) {
  const std::string file = m_folder.PathOf("combinations.db");
  WriteMechanicsTestDatabase(file, kMechanicsTestRotaryKnifeCombinations);
  CApplicationShellStandIn shell(file, {});
  // Each set of flags is looked up as a whole: m2 alone is possible and w2 with wk1 is possible,
  // but the three together in the last row are not.
  const struct {
    bool m2, m3, m4, w2, wk1, wk2;
    bool possible;
  } cases[] = {
      {false, false, false, false, false, false, true}, {false, false, false, true, true, false, true},
      {false, false, false, true, true, true, true},    {true, false, false, false, false, false, true},
      {false, true, false, false, false, false, false}, {false, false, false, true, false, false, false},
      {true, false, false, true, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m2 << c.m3 << c.m4 << c.w2 << c.wk1 << c.wk2);
    EXPECT_EQ(shell.IsRotaryKnifeCombinationPossible(c.m2, c.m3, c.m4, c.w2, c.wk1, c.wk2), c.possible);
  }
  // The default row wins over the first one.
  bool flags[6] = {true, true, true, true, true, true};
  // All six flags start as true, so six false values prove that the call wrote every one of them.
  ASSERT_TRUE(
      shell.GetDefaultRotaryKnifeCombination(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]));
  EXPECT_EQ(std::vector<bool>(flags, flags + 6), std::vector<bool>(6, false));

  // Without a default row the first row answers; without rows nothing does.
  const std::string other = m_folder.PathOf("first.db");
  WriteMechanicsTestDatabase(other, kMechanicsTestRotaryKnifeCombinations);
  // Runs on the file the line before has filled and takes the default mark from its rows; it has
  // to come before the shell reads the file.
  WriteMechanicsTestDatabase(other, "UPDATE QM_COMBINATIONS SET DEFLT = 0");
  CApplicationShellStandIn first(other, {});
  ASSERT_TRUE(
      first.GetDefaultRotaryKnifeCombination(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]));
  EXPECT_EQ(std::vector<bool>(flags, flags + 6), (std::vector<bool>{false, false, false, true, true, false}));
  const std::string none = m_folder.PathOf("none.db");
  WriteMechanicsTestDatabase(none, kMechanicsTestRotaryKnifeCombinations);
  WriteMechanicsTestDatabase(none, "DELETE FROM QM_COMBINATIONS");
  CApplicationShellStandIn empty(none, {});
  EXPECT_FALSE(
      empty.GetDefaultRotaryKnifeCombination(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]));
  // A failed call leaves the flags alone: these are still the values of the first row from the
  // call before.
  EXPECT_EQ(std::vector<bool>(flags, flags + 6), (std::vector<bool>{false, false, false, true, true, false}));
  EXPECT_FALSE(empty.IsRotaryKnifeCombinationPossible(false, false, false, false, false, false));
}
