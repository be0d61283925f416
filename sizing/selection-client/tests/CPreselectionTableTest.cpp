// CPreselectionTableTest.cpp - brake search, value reading and preselection on an invented table.
#include "selection-client/filters/CPreselectionTable.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "selection-client/data/CBrakeValues.h"
#include "selection-client/filters/CHoldingBrakeOption.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/CDBServer.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Family "QBR" with four brake variants (digit at position 10), linear primary parts "LMP" with
// their secondary parts "LMS", the two-variant family "YVN" and torque rows of "QTM".
constexpr const char* kRows = R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, M4 TEXT, JBR TEXT, M_Max TEXT, M_Nenn TEXT, F_max TEXT,
  F_Nenn TEXT, F_Anz TEXT, Masse_prim TEXT, l_prim TEXT, Masse_rel_sek TEXT, R_12 TEXT, K_F_nenn TEXT,
  P_V_H2O TEXT);
INSERT INTO Vorauswahl (typenschluessel, M4, JBR) VALUES
  ('QBR040-NN1-X', '12', '0,9'), ('QBR040-NN2-X', '1,5', '0.2'), ('QBR040-NN3-X', '4', '0.4'),
  ('QBR040-NN4-X', '6', '0'), ('QBR040-NN5-X', '', '7'), ('QBS040-NN3-X', '4', '0.4'), ('QBS040-NN4-X', '6', '0.6');
INSERT INTO Vorauswahl (typenschluessel, F_Anz, R_12, Masse_prim) VALUES
  ('LMP1A-X-_00', '5200', '2,5', '9'), ('LMP1A-X-100', '', '3', '');
INSERT INTO Vorauswahl (typenschluessel, Masse_rel_sek) VALUES ('LMS1A-300', '4,25');
INSERT INTO Vorauswahl (typenschluessel, Masse_prim) VALUES
  ('YVN010-ABCDEFGT', '11'), ('YVN010-', '99'), ('YVN010-ABCDEFGS', '12');
INSERT INTO Vorauswahl (typenschluessel, M_Max, M_Nenn) VALUES
  ('QTM01-A', '50', '20'), ('QTM01-B', '80', '10'), ('QTM01-C', '30', '30'), ('QTN01-A', '50', '');
)";

// Checks the preselection table and the holding brake option against a small database that the
// fixture opens anew for each of its tests. The table is one shared instance that reads through
// the application-wide database server, so server, layouts and row prefix must be set before a
// test asks for anything. The first tests call the table's lookups directly; the later ones go
// through the option, which turns its kind and value into a required torque answered from the same
// brake rows. The type code helpers and the stored option record run without the fixture, as they
// need no database.
class CPreselectionTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    OpenClientTestDatabase(m_server, m_folder, "filter.db", CPreselectionTable::kDatabaseAlias, kRows);
    // A fatal assertion inside a called helper ends only that helper. Without this check SetUp
    // would go on with a database that did not open.
    ASSERT_FALSE(HasFatalFailure());
    SetApplicationDBServer(&m_server);
    // The table instance outlives each test, so layouts set earlier in the same program would
    // still be there. Clearing them leaves QBR and QBS as the only families with a brake layout,
    // which the LMP1A case of the brake search relies on.
    m_table.ClearLayouts();
    // In "QBR040-NN1-X" the first six characters are "QBR040" and the tenth is the brake digit
    // '1', in line with the 6 and the 10 given here.
    m_table.SetLayout("QBR", {6, 10});
    m_table.SetLayout("QBS", {6, 10});
    m_table.SetTorqueMotorRowsPrefix("QTM");
  }
  void TearDown() override {
    // The server is a member of the fixture and goes away with it, so the application-wide pointer
    // is taken back before the connections are closed.
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  // Members are destroyed in reverse order, so the server goes before the folder that holds its
  // database file. Keep the folder declared first.
  CTempFolder m_folder;
  CDBServer m_server;
  const CQNTechvalue m_noLoad{"37", 0.0};
  CPreselectionTable& m_table = CPreselectionTable::GetInstance();
};

TEST_F(CPreselectionTableTest, FindBrakeChoosesTheSmallestSufficientHoldingTorque) {
  struct SCase {
    double required;
    double torque;
    double inertia;
    char digit;
  };
  // Numeric order 1.5, 4, 6, 12 (not the text order "1,5", "12", "4", "6").
  const SCase cases[] = {
      {1.0, 1.5, 0.2, '2'}, {5.0, 6.0, 0.0, '4'}, {6.0, 6.0, 0.0, '4'}, {7.0, 12.0, 0.9, '1'}};
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.required);
    char digit = 'x';
    CQNTechvalue inertia;
    CQNTechvalue torque;
    // The code asked for carries a "2x" marker and the brake digit 9, which no row has. The search
    // must therefore drop the marker and look at all brake variants of the motor, not at the row
    // of the given digit.
    ASSERT_TRUE(m_table.FindBrake(digit, inertia, torque, "2x QBR040-NN9-X", testCase.required));
    EXPECT_EQ("37", torque.GetUnit());
    EXPECT_DOUBLE_EQ(testCase.torque, torque.GetValue("37"));
    EXPECT_EQ("69", inertia.GetUnit());
    // The row with 6 has an inertia of 0 and is still a valid answer: a requirement of 5 or of
    // exactly 6 finds it, so an inertia of 0 does not mean that no brake was found.
    EXPECT_DOUBLE_EQ(testCase.inertia, inertia.GetValue("69"));
    EXPECT_EQ(testCase.digit, digit);
  }
  char digit = 'x';
  // The -1 is a value no row holds, so it shows whether a failed search wrote to its outputs.
  CQNTechvalue inertia("69", -1.0);
  CQNTechvalue torque("37", -1.0);
  // The strongest brake of the family holds 12, so 12.5 finds nothing.
  EXPECT_FALSE(m_table.FindBrake(digit, inertia, torque, "QBR040", 12.5));
  EXPECT_FALSE(m_table.FindBrake(digit, inertia, torque, "LMP1A-X-100", 0.0)) << "no layout for the family";
  EXPECT_EQ('x', digit);
  EXPECT_DOUBLE_EQ(-1.0, torque.GetValue("37"));
}

TEST_F(CPreselectionTableTest, ValuesComeOnlyFromAFittingRow) {
  CQNTechvalue value;
  EXPECT_TRUE(m_table.GetAttractionForce(value, "LMP1A-X-700")) << "'_' in the table matches any character";
  EXPECT_EQ("33", value.GetUnit());
  EXPECT_DOUBLE_EQ(5200.0, value.GetValue("33"));
  EXPECT_TRUE(m_table.GetWindingResistance(value, "LMP1A-X-100")) << "the first fitting row in table order";
  EXPECT_EQ("1", value.GetUnit());
  // Two rows fit this code, "LMP1A-X-_00" with 2.5 and "LMP1A-X-100" with 3. Getting 2.5 shows
  // that an exact code has no precedence over an earlier row with a wildcard.
  EXPECT_DOUBLE_EQ(2.5, value.GetValue("1"));

  value = CQNTechvalue("33", -1.0);
  EXPECT_FALSE(m_table.GetAttractionForce(value, "LMP1A-X-1000")) << "rows exist, none has the length";
  EXPECT_FALSE(m_table.GetForceConstant(value, "LMP1A-X-100")) << "no row has the column";
  EXPECT_FALSE(m_table.GetSecondaryMass(value, "<ohne>"));
  EXPECT_EQ("33", value.GetUnit());
  EXPECT_DOUBLE_EQ(-1.0, value.GetValue("33"));

  // The primary part's code is turned into LMS1A, whose row is "LMS1A-300". That row's ending
  // differs from "-X-100", so secondary parts cannot be matched by the whole code as primary parts
  // are.
  EXPECT_TRUE(m_table.GetSecondaryMass(value, "LMP1A-X-100"));
  EXPECT_EQ("82", value.GetUnit());
  EXPECT_DOUBLE_EQ(4.25, value.GetValue("82"));
  // The same code ending in S is asked for twice: true gives 12 from the row ending in S, false
  // gives 11 from the row ending in T. The short row "YVN010-" with 99 must not be taken in either
  // case.
  EXPECT_TRUE(m_table.GetPrimaryMass(value, "YVN010-ABCDEFGS", true));
  EXPECT_EQ("28", value.GetUnit());
  EXPECT_DOUBLE_EQ(12.0, value.GetValue("28"));
  EXPECT_TRUE(m_table.GetPrimaryMass(value, "YVN010-ABCDEFGS", false));
  EXPECT_DOUBLE_EQ(11.0, value.GetValue("28"));
  EXPECT_TRUE(m_table.GetPrimaryMass(value, "LMP1A-X-100", false)) << "other families take the first row";
  EXPECT_DOUBLE_EQ(9.0, value.GetValue("28"));
}

TEST_F(CPreselectionTableTest, PreselectionResultCodes) {
  struct SCase {
    const char* prefix;
    double maximum;
    double rated;
    int result;
    std::vector<std::string> appended;
  };
  // The QTM01 rows hold maximum and rated torques of 50/20, 80/10 and 30/30. Asking for 40 and 15
  // leaves only QTM01-A. No maximum reaches 90 (code 1) and no rated value reaches 40 (code 2);
  // for 60 and 25 one row has the maximum and another the rated value, but none has both (code 3).
  // QBR040 gives -1 although it has rows, because they hold no torques in M_Max and M_Nenn.
  const SCase cases[] = {
      {"QTM01", 40.0, 15.0, 0, {"QTM01-A"}},
      {"TXB01.", 40.0, 15.0, 0, {"QTM01-A"}},  // the torque family reads the rows of its stand-in
      {"QTM01", 90.0, 1.0, 1, {}},
      {"QTM01", 10.0, 40.0, 2, {}},
      {"QTM01", 60.0, 25.0, 3, {}},
      {"NONE", 1.0, 1.0, -1, {}},
      {"QTN01", 40.0, 1.0, -2, {}},  // maxima reach it, no row has a rated value
      {"QBR040", 0.0, 0.0, -1, {}},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.prefix);
    CLunexStringList types;
    // An entry present before the call shows that matches are appended and that the list is not
    // cleared, whatever the result code.
    types.Add("kept");
    EXPECT_EQ(testCase.result, m_table.SelectMotorsByForceOrTorque(testCase.prefix, types, false,
                                                                   testCase.maximum, testCase.rated));
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), testCase.appended.begin(), testCase.appended.end());
    EXPECT_EQ(expected, std::vector<std::string>(types.begin(), types.end()));
  }
}

// A parallel marker counts only at the start of a code, so the "2x" inside "QB2xR040" stays. The
// wildcard works in either argument but stands for exactly one character, hence "ABC" does not
// match "ABC_".
TEST(CPreselectionTableCodesTest, ParallelMarkersWildcardsAndNumbers) {
  EXPECT_EQ("QBR040-NN1", CPreselectionTable::StripParallelPrefix("2x QBR040-NN1"));
  EXPECT_EQ("QBR040-NN1", CPreselectionTable::StripParallelPrefix(" 2 x QBR040-NN1"));
  EXPECT_EQ("QB2xR040", CPreselectionTable::StripParallelPrefix("QB2xR040"));
  EXPECT_TRUE(CPreselectionTable::TypeCodesMatch("AB_D", "ABCD"));
  EXPECT_TRUE(CPreselectionTable::TypeCodesMatch("ABCD", "A_CD"));
  EXPECT_FALSE(CPreselectionTable::TypeCodesMatch("ABC", "ABC_"));
  EXPECT_FALSE(CPreselectionTable::TypeCodesMatch("ABCD", "ABCE"));
  EXPECT_EQ("LMS1A", CPreselectionTable::GetSecondaryTypeCode("LMP1A"));
  EXPECT_DOUBLE_EQ(1.5, CPreselectionTable::ParseNumber("1,5"));
  EXPECT_DOUBLE_EQ(-1.5, CPreselectionTable::ParseNumber("-1.5"));
  EXPECT_DOUBLE_EQ(0.0, CPreselectionTable::ParseNumber("abc"));
}

// For kWeightMoment the value is a factor on the weight moment: 1.5 times 4.0 needs 6, which the
// brake with digit 4 just holds, while 1.5 times 4.1 needs 6.15 and fails. For kAtLeast the value
// is itself the required torque.
TEST_F(CPreselectionTableTest, BrakeOptionRequiresASufficientBrake) {
  struct SCase {
    const char* kind;
    double value;
    double weightMoment;
    bool satisfied;
    char digit;
  };
  // The motor's brakes hold 4 and 6.
  const SCase cases[] = {
      {CHoldingBrakeOption::kAtLeast, 5.0, 0.0, true, '4'},
      {CHoldingBrakeOption::kAtLeast, 7.0, 0.0, false, 'x'},
      {CHoldingBrakeOption::kWeightMoment, 1.5, 4.0, true, '4'},
      {CHoldingBrakeOption::kWeightMoment, 1.5, 4.1, false, 'x'},
      {CHoldingBrakeOption::kWeightMoment, 1.0, 3.0, true, '3'},
      {CHoldingBrakeOption::kNone, 99.0, 0.0, true, 'x'},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.kind) + " " + std::to_string(testCase.value));
    CHoldingBrakeOption option;
    option.Set(testCase.kind, testCase.value);
    char digit = 'x';
    // With kNone the option is satisfied without choosing a brake, so true alone does not mean
    // that the digit was written.
    EXPECT_EQ(testCase.satisfied,
              option.IsSatisfied(digit, CQNTechvalue("37", testCase.weightMoment), "QBS040-NN0-X", "CTRL"));
    EXPECT_EQ(testCase.digit, digit);
  }
}

TEST_F(CPreselectionTableTest, BrakeOptionWithoutALoadAndForSpecialPairs) {
  // The pair rule refuses a controller code starting with SMALL01 together with a QBS motor of
  // size 030 or 040.
  CHoldingBrakeOption::SetSpecialPairs({"SMALL01", "QBS", {"030", "040"}});
  CHoldingBrakeOption option;
  option.Set(CHoldingBrakeOption::kWeightMoment, 1.5);
  char digit = 'x';
  SetApplicationDBServer(nullptr);  // no table access
  // With no database server set, these three answers must come from the pair rule alone. Size 050
  // and the controller BIG01 each fall outside it and pass.
  EXPECT_TRUE(option.CheckMotor(digit, "QBS050-NN0-X", "SMALL01-X"));
  EXPECT_TRUE(option.CheckMotor(digit, "QBS040-NN0-X", "BIG01"));
  EXPECT_FALSE(option.CheckMotor(digit, "QBS040-NN0-X", "SMALL01-X"));
  SetApplicationDBServer(&m_server);
  option.Set(CHoldingBrakeOption::kAtLeast, 5.0);
  // A brake holding 6 would satisfy the required 5, but the pair is refused all the same.
  EXPECT_FALSE(option.IsSatisfied(digit, CQNTechvalue("37", 0.0), "QBS040-NN0-X", "SMALL01-X"));
  EXPECT_TRUE(option.CheckMotor(digit, "QBS040-NN0-X", "BIG01"));
  EXPECT_EQ('4', digit);
  // The pairs are static and so shared by every option. Left in place, they would make later tests
  // refuse these motors.
  CHoldingBrakeOption::SetSpecialPairs({});
}

TEST_F(CPreselectionTableTest, BrakeValuesOfTheChosenBrake) {
  CHoldingBrakeOption option;
  option.Set(CHoldingBrakeOption::kAtLeast, 5.0);
  CBrakeValues brake;
  // Set beforehand so that the false expected below must have been written by the call.
  brake.selected = true;
  ASSERT_TRUE(option.GetBrakeValues(brake, "QBR040-NN0-X", m_noLoad));
  EXPECT_FALSE(brake.selected) << "the brake found has no inertia";
  EXPECT_DOUBLE_EQ(6.0, brake.torque);
  EXPECT_EQ('4', brake.digit);

  option.Set(CHoldingBrakeOption::kAtLeast, 3.0);
  ASSERT_TRUE(option.GetBrakeValues(brake, "QBR040-NN0-X", m_noLoad));
  EXPECT_TRUE(brake.selected);
  EXPECT_DOUBLE_EQ(0.4, brake.inertia);

  // No brake holds 50, and the whole record must then keep the values of the previous brake.
  const CBrakeValues before = brake;
  option.Set(CHoldingBrakeOption::kAtLeast, 50.0);
  EXPECT_FALSE(option.GetBrakeValues(brake, "QBR040-NN0-X", m_noLoad));
  EXPECT_EQ(before, brake);

  CQNTechvalue inertia("69", -1.0);
  CQNTechvalue torque("37", -1.0);
  option.Set(CHoldingBrakeOption::kWeightMoment, 2.0);
  EXPECT_TRUE(option.FindBrake(inertia, torque, "QBR040-NN0-X", CQNTechvalue("37", 2.5)));
  EXPECT_DOUBLE_EQ(6.0, torque.GetValue("37")) << "2 times a weight moment of 2.5";
  // After the reset no brake is demanded: the call succeeds and writes 0 over the 6 found before,
  // so success with a torque of 0 means that no brake is needed.
  option.Reset();
  EXPECT_TRUE(option.FindBrake(inertia, torque, "QBR040-NN0-X", m_noLoad));
  EXPECT_DOUBLE_EQ(0.0, inertia.GetValue("69"));
  EXPECT_DOUBLE_EQ(0.0, torque.GetValue("37"));
}

TEST(CHoldingBrakeOptionTest, StoredRecordFallsBackToTheDefaults) {
  CHoldingBrakeOption option;
  option.Set(CHoldingBrakeOption::kAtLeast, 2.5);
  ASSERT_TRUE(option.Save("BRAKE_TEST.A"));
  CHoldingBrakeOption loaded;
  ASSERT_TRUE(loaded.Load("BRAKE_TEST.A"));
  EXPECT_EQ(CHoldingBrakeOption::kAtLeast, loaded.GetKind());
  EXPECT_DOUBLE_EQ(2.5, loaded.GetValue());

  ASSERT_TRUE(CQNSStore::SetString("BRAKE_TEST.B.HOLDINGBRAKE_TYPE", ""));
  ASSERT_TRUE(CQNSStore::SetDouble("BRAKE_TEST.B.HOLDINGBRAKE_VALUE", 0.0));
  // The object still holds kAtLeast and 2.5 from the first record, so the defaults expected here
  // must be set by Load itself.
  ASSERT_TRUE(loaded.Load("BRAKE_TEST.B"));
  EXPECT_EQ(CHoldingBrakeOption::kNone, loaded.GetKind());
  EXPECT_DOUBLE_EQ(CHoldingBrakeOption::kDefaultValue, loaded.GetValue());
}

}  // namespace
