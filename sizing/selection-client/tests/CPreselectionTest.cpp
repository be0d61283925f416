// CPreselectionTest.cpp - the preselection of offered motor types over an invented table.
#include "selection-client/motor-selection/CPreselection.h"

#include <gtest/gtest.h>

#include "foundation/data/CDBServer.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/CCorvaneParameters.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// Torque rows of "QTM01", the rows "QTM2..." that stand for the integrated-servo family (motor
// at 3-6, winding at 9-10) and force rows of "LMP1A".
constexpr const char* kPreselectionRows = R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, M_Max TEXT, M_Nenn TEXT, F_max TEXT, F_Nenn TEXT);
INSERT INTO Vorauswahl (typenschluessel, M_Max, M_Nenn) VALUES
  ('QTM01-A', '50', '20'), ('QTM01-B', '80', '10'), ('QTM01-C', '30', '30'),
  ('QTM2150--W1', '60', '25'), ('QTM2270--W2', '90', '40');
INSERT INTO Vorauswahl (typenschluessel, F_max, F_Nenn) VALUES
  ('LMP1A-100', '900', '300'), ('LMP1A-200', '2000', '800');
)";

// Runs the preselection from the user's parameters to the joined list of motor types. Each case
// sets motor, type and size, picks a rotary or linear filter and passes the offered types with two
// maxima and a rated value. The table finds the rows that reach these values, and only offered
// types among them end up in the text. The fixture must set the database server and the row prefix
// first, since the table is a shared instance.
class CPreselectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    OpenClientTestDatabase(m_server, m_folder, "filter.db", CPreselectionTable::kDatabaseAlias,
                           kPreselectionRows);
    ASSERT_FALSE(HasFatalFailure());
    SetApplicationDBServer(&m_server);
    // The prefix stays in the shared table instance, so it is set here and not left to whichever
    // test ran before.
    CPreselectionTable::GetInstance().SetTorqueMotorRowsPrefix("QTM");
  }
  void TearDown() override {
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  CTempFolder m_folder;
  CDBServer m_server;
};

TEST_F(CPreselectionTest, SelectsOfferedTypesReachingTheRequiredValues) {
  struct SCase {
    const char* name;
    const char* motor;
    const char* motorType;
    const char* motorSize;
    bool linear;
    std::vector<std::string> offered;
    double maximumA;
    double maximumB;
    double rated;
    int32_t code;
    const char* motors;  // "kept" when the output must stay untouched
  };
  // The order differs from the table's on purpose: results follow the offered list, so with all
  // three types passing the text is "QTM01-C:QTM01-A:QTM01-B", without the "_ALL_" entry.
  const std::vector<std::string> rotary{"QTM01-C", "_ALL_", "QTM01-A", "QTM01-B"};
  // Code 0 says that table rows passed, not that a type is left: for 70 and 5 QTM01-B passes, but
  // only QTM01-C is offered, so the text becomes empty. The size limits the rows: 60 and 25 would
  // be met by "QTM2150--W1", yet with size QTM01 the result is 3. In the integrated servo case
  // "TXB-123452270xW1" is kept although no row joins 2270 with W1, while 9999, W3 and the code
  // that is too short drop out.
  const SCase cases[] = {
      {"fixed motor", "QTM01-A", "QTM", "QTM01", false, rotary, 1, 1, 1, -3, "kept"},
      {"no offered types", "_ALL_", "QTM", "QTM01", false, {}, 1, 1, 1, -4, "kept"},
      // The larger maximum decides: with 10 alone QTM01-C would pass too.
      {"larger maximum", "_ALL_", "QTM", "QTM01", false, rotary, 10, 45, 15, 0, "QTM01-A"},
      {"negative maxima count as 0", "", "QTM", "QTM01", false, rotary, -100, -5, 5, 0,
       "QTM01-C:QTM01-A:QTM01-B"},
      {"only offered types", "_ALL_", "QTM", "QTM01", false, {"QTM01-B"}, 0, 0, 5, 0, "QTM01-B"},
      {"offered type failing", "_ALL_", "QTM", "QTM01", false, {"QTM01-C"}, 70, 0, 5, 0, ""},
      {"family when all sizes", "_ALL_", "QTM", "_ALL_", false, rotary, 70, 0, 5, 0, "QTM01-B"},
      {"maximum out of reach", "_ALL_", "QTM", "QTM01", false, rotary, 95, 0, 1, 1, "kept"},
      {"rated out of reach", "_ALL_", "QTM", "QTM01", false, rotary, 10, 0, 45, 2, "kept"},
      {"both out of reach", "_ALL_", "QTM", "QTM01", false, rotary, 60, 0, 25, 3, "kept"},
      {"no rows", "_ALL_", "QTM", "QXX", false, rotary, 1, 1, 1, -1, "kept"},
      {"linear list reads forces",
       "_ALL_",
       "LMP",
       "LMP1A",
       true,
       {"LMP1A-100", "LMP1A-200"},
       1000,
       0,
       100,
       0,
       "LMP1A-200"},
      {"rotary list reads torques", "_ALL_", "LMP", "LMP1A", false, {"LMP1A-100"}, 1, 0, 1, -1, "kept"},
      // Motor pieces {2150, 2270} and windings {W1, W2} are matched independently.
      {"integrated servo",
       "_ALL_",
       "TXB",
       "TXB01.",
       false,
       {"TXB-123452150xW1", "TXB-123452270xW1", "TXB-123459999xW1", "TXB-12345215", "TXB-123452150xW3",
        "_ALL_"},
       55,
       0,
       22,
       0,
       "TXB-123452150xW1:TXB-123452270xW1"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    CCorvaneParameters parameters;
    parameters.SetMotor(testCase.motor);
    parameters.SetMotorType(testCase.motorType);
    parameters.SetMotorSize(testCase.motorSize);
    CDirectServoRotativeFilter rotaryFilter;
    CDirectServoLinearFilter linearFilter;
    // The cast gives both branches the common base type, which two sibling classes lack. The
    // reference then binds to the chosen filter itself, without a copy.
    const ABaseFilter& filter =
        testCase.linear ? static_cast<const ABaseFilter&>(linearFilter) : rotaryFilter;
    CLunexStringList offered;
    for (const std::string& type : testCase.offered) offered.Add(type);
    // A starting text tells an output left alone from one that was emptied, which a blank start
    // could not.
    CLunexString motors = "kept";
    EXPECT_EQ(testCase.code,
              CPreselection(parameters, filter)
                  .SelectMotors(motors, offered, testCase.maximumA, testCase.maximumB, testCase.rated));
    EXPECT_EQ(testCase.motors, motors);
  }
}

// The "_ALL_" entry is dropped together with its separator, wherever it stands, so no stray colon
// is left at either end.
TEST(CPreselectionJoinTest, JoinTypeListLeavesOutAll) {
  const struct {
    std::vector<std::string> items;
    const char* joined;
  } cases[] = {{{"_ALL_", "A", "B"}, "A:B"}, {{"_ALL_"}, ""}, {{}, ""}, {{"A", "_ALL_"}, "A"}};
  for (const auto& testCase : cases) {
    CLunexStringList list;
    for (const std::string& item : testCase.items) list.Add(item);
    EXPECT_EQ(testCase.joined, JoinTypeList(list));
  }
}

}  // namespace
