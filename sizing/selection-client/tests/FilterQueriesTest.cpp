// FilterQueriesTest.cpp - the filters' choice lists on invented logic and tolerance tables.
#include "selection-client/filters/FilterQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/data/CDBServer.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/tests/support/TempFolder.h"
#include "selection-client/corvane/CCorvaneDLLWrapper.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// Checks what the filter queries read from two small databases: choice lists, list kinds, parallel
// operation and voltage tolerances. The table fixture opens both databases under the aliases the
// queries use and registers their server application-wide, so a query needs no server argument.
// Further tests split type codes by brake character and, with a worker running, fetch motor and
// controller lists from the library. The brake digit family is shared static state, so tests that
// set it put back an empty family and -1.
constexpr const char* kLogic = R"(
CREATE TABLE Logik_SR (motorkuehlart TEXT, motorkuehlart_zahl TEXT, motorkurztype TEXT, Antriebsfamilie TEXT,
  Versorgung TEXT, Spannung TEXT, Taktfrequenz TEXT, ms TEXT, K TEXT, Regelgeraet TEXT,
  Typenschluesseloption TEXT, anbauart TEXT, Listenart TEXT, parallelbetrieb TEXT);
INSERT INTO Logik_SR VALUES
  ('Luefter', '2', 'QBR', 'DF1', 'SUP1', '560..750', '8', '400', '100', 'RG1', '', 'B05', '5', 'false'),
  ('ohne Luefter', '1', 'QBR', 'DF1', 'SUP1', '400', '4', '1,5', '60', 'RG1', 'OPT', '', '5', 'true'),
  ('ohne Luefter', '1', 'QBR', 'DF2', 'SUP1', '400', '4', '400', '60', 'RG2', '', 'B14', '13', 'false');
CREATE TABLE Logik_SL (motorkuehlart TEXT, motorkurztype TEXT, Antriebsfamilie TEXT, Anordnung TEXT);
INSERT INTO Logik_SL VALUES ('Fluessigkeit', 'LMP', 'DF3', 'Parallel'), ('Fluessigkeit', 'LMQ', 'DF3', 'Seriell');
)";

// Row order matters: 'HVS02' stands before 'HVS02.1-W075', and both are prefixes of
// "HVS02.1-W075-N". The test expects the bounds of the earlier row, -15 and 10, so swapping the
// two would change the result.
constexpr const char* kTolerances = R"(
CREATE TABLE VOLTAGE_TOLERANCE (SUPPLY TEXT, LOWER_BOUND INTEGER, UPPER_BOUND INTEGER);
INSERT INTO VOLTAGE_TOLERANCE VALUES ('XKSUP', -20, 15), ('HVS02', -15, 10), ('HVS02.1-W075', -5, 5),
  ('MHVS0', -1, 1), ('KLM05.1-W075', -5, 5);
)";

class FilterQueriesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Open("filter.db", FilterQueries::kFilterDatabase, kLogic);
    Open("mekasto.db", FilterQueries::kMekastoDatabase, kTolerances);
    // A fatal assertion inside a helper leaves only that helper, so this check keeps SetUp from
    // registering a server whose databases failed to open.
    ASSERT_FALSE(HasFatalFailure());
    SetApplicationDBServer(&m_server);
  }
  void TearDown() override {
    // Deregistered before closing, so the application-wide pointer never outlives the fixture's
    // server.
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }
  void Open(const char* file, const char* alias, const char* statements) {
    OpenClientTestDatabase(m_server, m_folder, file, alias, statements);
  }
  static std::vector<std::string> Entries(const CLunexStringList& list) { return {list.begin(), list.end()}; }

  // Declared before the server, so it is destroyed after it and the folder still exists while the
  // server goes away.
  CTempFolder m_folder;
  CDBServer m_server;
};

TEST_F(FilterQueriesTest, ListsAreDistinctFilteredAndOrdered) {
  CLunexStringList values;
  // A leftover entry proves that the query replaces the list instead of appending to it.
  values.Add("old");
  ASSERT_TRUE(FilterQueries::GetCoolingTypes("ROTATIVE", values));
  // The order fits motorkuehlart_zahl, 1 before 2; insertion order and alphabetical order would
  // both put "Luefter" first. Two rows hold "ohne Luefter", but it appears once.
  EXPECT_EQ((std::vector<std::string>{"ohne Luefter", "Luefter"}), Entries(values));
  // Of the two "ohne Luefter" rows, the drive family DF1 leaves only the one with ms '1,5', which
  // comes back as text with its comma.
  ASSERT_TRUE(FilterQueries::GetMs("ROTATIVE", values, "ohne Luefter", "QBR", "DF1"));
  EXPECT_EQ(std::vector<std::string>{"1,5"}, Entries(values));
  ASSERT_TRUE(FilterQueries::GetK("ROTATIVE", values, "Luefter", "QBR"));
  EXPECT_EQ(std::vector<std::string>{"100"}, Entries(values));
  ASSERT_TRUE(FilterQueries::GetDriveFamilies("ROTATIVE", values, "ohne Luefter", "QBR"));
  EXPECT_EQ((std::vector<std::string>{"DF1", "DF2"}), Entries(values));
  ASSERT_TRUE(FilterQueries::GetRegulators("ROTATIVE", values, "Luefter", "QBR", "DF1", "SUP1", "560..750"));
  EXPECT_EQ(std::vector<std::string>{"RG1"}, Entries(values));
  EXPECT_FALSE(FilterQueries::GetTypeKeyOptions("ROTATIVE", values, "Luefter", "QBR", "DF1"))
      << "empty options are not offered";
  // The list still held "RG1" from the regulator query, so a query that finds nothing also empties
  // it.
  EXPECT_TRUE(Entries(values).empty());
  ASSERT_TRUE(FilterQueries::GetMountings("ROTATIVE", values, "ohne Luefter", "QBR", "DF2"));
  EXPECT_EQ(std::vector<std::string>{"B14"}, Entries(values));
  // Pasted into the statement as text, the quotes would close the literal and the OR would match
  // every row, giving true.
  EXPECT_FALSE(FilterQueries::GetMotorShortTypes("ROTATIVE", values, "x' OR '1'='1"))
      << "the value stays a value";
}

TEST_F(FilterQueriesTest, ListKindsAndParallelOperation) {
  // Starting from -1, a value no row holds, shows that a false result leaves the output untouched.
  int32_t kind = -1;
  EXPECT_FALSE(FilterQueries::GetListKinds("ROTATIVE", kind, "ohne Luefter", "_ALL_"));
  EXPECT_EQ(-1, kind);
  EXPECT_TRUE(FilterQueries::GetListKinds("ROTATIVE", kind, "Luefter", "QBR"));
  EXPECT_EQ(5, kind);
  // One parallel row is enough: DF1 has parallelbetrieb 'true' and DF2 'false' for this cooling
  // type and motor.
  EXPECT_TRUE(FilterQueries::GetParallelDriveFamilies("ROTATIVE", "ohne Luefter", "QBR"));
  EXPECT_FALSE(FilterQueries::GetParallelDriveFamilies("ROTATIVE", "Luefter", "QBR"));
  // The linear table has no parallelbetrieb column; here Anordnung decides, 'Parallel' for LMP and
  // 'Seriell' for LMQ.
  EXPECT_TRUE(FilterQueries::GetParallelDriveFamilies("LINEAR", "Fluessigkeit", "LMP"));
  EXPECT_FALSE(FilterQueries::GetParallelDriveFamilies("LINEAR", "Fluessigkeit", "LMQ"));
}

TEST_F(FilterQueriesTest, VoltageToleranceOfTheSupply) {
  struct SCase {
    const char* supply;
    bool result;
    int32_t lower;
    int32_t upper;
  };
  const SCase cases[] = {
      {"", true, -10, 10},
      {"HVS02.1-W075-N", true, -15, 10},  // the first row in table order that is a prefix
      {"KLM05", true, -5, 5},             // only a row that starts with the whole supply
      {"HVS", true, -15, 10},             // a row starting with the whole supply
      {"XKS", true, -20, 15},
      {"HVS9", true, -10, 10},  // rows holding "HVS" are selected, none matches
      {"QQQ", false, -10, 10},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.supply);
    // Zero is not an expected bound in any case, so the default of -10 to 10 must be written by
    // the call, even for "QQQ", where it returns false.
    int32_t lower = 0;
    int32_t upper = 0;
    EXPECT_EQ(testCase.result, FilterQueries::GetVoltageTolerance(lower, upper, testCase.supply));
    EXPECT_EQ(testCase.lower, lower);
    EXPECT_EQ(testCase.upper, upper);
  }
}

TEST(FilterQueriesBrakeTest, CodesSplitByTheirBrakeCharacter) {
  // Position 4 counts from zero: "QBR00-X" has '0' there and "QBR01-X" has '1', while "QBR0" ends
  // at index 3.
  FilterQueries::SetBrakeDigitFamily("QBR", 4);
  CLunexStringList codes;
  for (const char* code : {"QBR00-X", "QBR01-X", "QBR", "QBR0"}) codes.Add(code);
  CLunexStringList without;
  FilterQueries::AppendByBrake(without, codes, "QBR", false);
  EXPECT_EQ((std::vector<std::string>{"QBR00-X", "QBR", "QBR0"}),
            std::vector<std::string>(without.begin(), without.end()))
      << "a code too short for the character has no brake";
  CLunexStringList with;
  FilterQueries::AppendByBrake(with, codes, "QBR", true);
  EXPECT_EQ(std::vector<std::string>{"QBR01-X"}, std::vector<std::string>(with.begin(), with.end()));
  CLunexStringList other;
  // Codes are split only for the family that was set. For "LMP" all four pass, although a brake is
  // asked for.
  FilterQueries::AppendByBrake(other, codes, "LMP", true);
  EXPECT_EQ(4, other.GetSize());
  FilterQueries::SetBrakeDigitFamily("", -1);

  CLunexStringList types;
  // No worker is started in this test, yet the call succeeds for "TXB" with the wildcard alone.
  EXPECT_TRUE(FilterQueries::GetRegulatorTypes("", "", "TXB", "", 400.0, types));
  EXPECT_EQ(std::vector<std::string>{"_ALL_"}, std::vector<std::string>(types.begin(), types.end()));
}

// The library and its database beside the test program answer through a running worker.
class FilterQueriesLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the start, so that the log the last test reads is written to the environment's
    // folder.
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    ASSERT_TRUE(CCorvaneWorker::Start());
  }
  void TearDown() override {
    EXPECT_TRUE(CCorvaneWorker::Stop());
    CCorvaneWorker::SetCallLogFolder("");
    FilterQueries::SetBrakeDigitFamily("", -1);
  }
  static std::vector<std::string> Entries(const CLunexStringList& list) { return {list.begin(), list.end()}; }

  CCorvaneTestEnvironment m_environment;
};

TEST_F(FilterQueriesLibraryTest, LibraryListsGetTheWildcardInFrontWhateverTheResult) {
  CLunexStringList sizes;
  EXPECT_TRUE(FilterQueries::GetMotorSizes(sizes, "", "", "JQD"));
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "JQD4N1"}), Entries(sizes));
  CLunexStringList none;
  EXPECT_FALSE(FilterQueries::GetMotorSizes(none, "", "", "QQQ"));
  EXPECT_EQ(std::vector<std::string>{"_ALL_"}, Entries(none));

  // Brake mode 0 keeps codes without a brake and 1 those with one; -1 and 7 do not filter. The
  // result tells whether the library found types, not whether any survived the split: mode 1
  // leaves only the wildcard and still returns true.
  struct SCase {
    const char* size;
    int brakeMode;
    bool result;
    std::vector<std::string> types;
  };
  // "JQD4N10-____-_" has a "0" at the family's brake position 6 and a "1" at 5.
  const SCase cases[] = {
      {"_ALL_", -1, true, {"_ALL_", "JQD4N10-____-_"}},
      {"JQD4N1", 0, true, {"_ALL_", "JQD4N10-____-_"}},
      {"_ALL_", 1, true, {"_ALL_"}},
      {"_ALL_", 7, true, {"_ALL_", "JQD4N10-____-_"}},
      {"QQQ", -1, false, {"_ALL_"}},
  };
  FilterQueries::SetBrakeDigitFamily("JQD", 6);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.size) + " " + std::to_string(testCase.brakeMode));
    CLunexStringList types;
    types.Add("old");
    EXPECT_EQ(testCase.result, FilterQueries::GetMotorTypes(types, "", "", "JQD", testCase.size, "",
                                                            testCase.brakeMode, 400.0));
    EXPECT_EQ(testCase.types, Entries(types));
  }
  // Moving the position from 6 to 5 makes the same code count as braked, so mode 1 now keeps it.
  FilterQueries::SetBrakeDigitFamily("JQD", 5);
  CLunexStringList withBrake;
  EXPECT_TRUE(FilterQueries::GetMotorTypes(withBrake, "", "", "JQD", "_ALL_", "", 1, 400.0));
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "JQD4N10-____-_"}), Entries(withBrake));

  CLunexStringList controllers;
  EXPECT_TRUE(FilterQueries::GetRegulatorTypes("", "", "", "RGX01", 400.0, controllers));
  EXPECT_EQ((std::vector<std::string>{"_ALL_", "RGX01-A-0000-000-01", "RGX01-A-0000-000-02",
                                      "RGX01-A-0000-000-03"}),
            Entries(controllers));
}

TEST_F(FilterQueriesLibraryTest, TheSizeSeriesReachesTheWorkersWrapper) {
  // SetUp has already started a worker; the catalogue data must be in place before a start to
  // reach the new one.
  ASSERT_TRUE(CCorvaneWorker::Stop());
  GetSelectionCatalogueData().sizeControllerFamily = "JQD";
  GetSelectionCatalogueData().sizeControllers = {{"DF9", "RGX01"}};
  ASSERT_TRUE(CCorvaneWorker::Start());
  // Reset before the queries, so the controller in the log can only come from what the worker took
  // over at its start. It also keeps the shared data from reaching later tests.
  GetSelectionCatalogueData() = CSelectionCatalogueData();
  CLunexStringList sizes;
  (void)FilterQueries::GetMotorSizes(sizes, "", "DF9", "JQD");
  (void)FilterQueries::GetMotorSizes(sizes, "", "DF1", "JQD");
  const std::string log =
      ReadTextFile(m_environment.Folder().Path() + "/" + CCorvaneDLLWrapper::kLogFileName);
  // The first query's drive family DF9 is mapped to RGX01; the second asks for DF1, which has no
  // entry, and logs an empty controller.
  EXPECT_NE(std::string::npos, log.find("\t\tKT: JQD\n\t\tRegler: RGX01\n"));
  EXPECT_NE(std::string::npos, log.find("\t\tKT: JQD\n\t\tRegler: \n")) << "other drive families go without";
}

}  // namespace
