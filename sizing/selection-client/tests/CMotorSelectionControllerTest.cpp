// CMotorSelectionControllerTest.cpp - the motor selection's controller: the search against the
// simulated drive and the technical database, the preselection, the stages it logs and the project
// record.
#include "selection-client/motor-selection/CMotorSelectionController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/tests/ContainerTestSupport.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/log/ServerMessages.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "platform/process/Process.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/DirectSelectionTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// Runs the motor search of a scripted controller from candidate list to drive list and checks what
// comes out on each side of it. The fixture seeds the translations and the torque table, pairs the
// controller with a mechanics and a profile, and gives each test an empty report to search into. A
// test scripts candidates or a request failure, sets limits in the global store, calls the search
// and then compares the rows, the message served to the page, the report and the log. Row 0 of a
// search result is the simulated drive, so the expected row counts are one above the number of
// drives kept. The store, the progress, the message handler and the log are shared by the whole
// process, which is why tests clear or restore them around their runs.
constexpr const char* kMotorSearchTranslations = R"(
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_M_MAX', 'No motor reaches the peak torque');
INSERT INTO QNTR_DICTIONARY VALUES ('motor search title', 'Motor search');
INSERT INTO QNTR_DICTIONARY VALUES ('Msg_TooManyCombinations', 'More combinations than can be listed; narrow the filter');
)";

// Torque rows of the preselection table for the family "QTM".
constexpr const char* kMotorSearchPreselectionRows = R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, M_Max TEXT, M_Nenn TEXT, F_max TEXT, F_Nenn TEXT);
INSERT INTO Vorauswahl (typenschluessel, M_Max, M_Nenn) VALUES
  ('QTM01-A', '50', '20'), ('QTM01-B', '80', '10');
)";

// The direct selection's fixture (texts, filter databases, the served session "SN0") with the
// motor search's services and a test controller paired with a rack-and-pinion mechanics and a
// profile controller.
class CMotorSelectionControllerTest : public CDirectSelectionTest {
protected:
  // The base fixture comes first because the server, the connection and the translations used
  // below are its members. The two SQL scripts and the services must then be in place before the
  // filter is chosen and a search runs.
  void SetUp() override {
    CDirectSelectionTest::SetUp();
    // A fatal assertion returns only from the function it stands in, so a failure inside the base
    // SetUp would otherwise let this one carry on with a half-built fixture.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, kMotorSearchTranslations));
    // Loaded after the insert above, so that the rows just added are among the texts that a search
    // looks up.
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    ASSERT_TRUE(
        m_server.Exec(m_server.GetDB(CPreselectionTable::kDatabaseAlias), kMotorSearchPreselectionRows));
    // The prefix has to match the keys inserted above, QTM01-A and QTM01-B, for those rows to
    // serve as torque rows.
    CPreselectionTable::GetInstance().SetTorqueMotorRowsPrefix("QTM");
    SetDirectSelectionServices(&m_searchServices);
    m_controller.SetControllers(&m_mechanics, &m_profile);
    // The starting filter leaves the motor open and fixes the controller; tests that need another
    // choice call Choose again.
    m_controller.Filter().Choose("_ALL_", "RG1", "RGT", {"QTM01-A", "QTM01-B"});
  }
  // A test may have registered a progress object that lives on its own stack, so the global
  // pointer is dropped here before anything else can use it. The two settings go as well, because
  // a test that ends early on a fatal assertion skips its own cleanup.
  void TearDown() override {
    SetDirectSelectionProgress(nullptr);
    for (const char* key : {"PROJECT.SETTINGS.SAVESEARCHRESULTS", "PROJECT.SETTINGS.SEARCHREPORTFILENAME"})
      (void)CQNSStore::Remove(key);
    CDirectSelectionTest::TearDown();
  }
  // Ten candidates of ten motors passing the scripted tester.
  void ScriptTenCandidates() {
    // The digit in the motor name is the candidate's index, which lets a test work out the
    // expected name from the row number.
    m_controller.ScriptCandidates({{"M0", "C", "0.1"},
                                   {"M1", "C", "0.1"},
                                   {"M2", "C", "0.1"},
                                   {"M3", "C", "0.1"},
                                   {"M4", "C", "0.1"},
                                   {"M5", "C", "0.1"},
                                   {"M6", "C", "0.1"},
                                   {"M7", "C", "0.1"},
                                   {"M8", "C", "0.1"},
                                   {"M9", "C", "0.1"}});
  }
  // The controller hands over a raw pointer that the caller owns; wrapping it here frees the list
  // even when an assertion ends the test early. The messages and reasons go to m_report, not to
  // the controller's own report, which RunSearch fills.
  std::unique_ptr<CDrives> Search() { return std::unique_ptr<CDrives>(m_controller.Search(m_report)); }
  // Copied into a plain vector so that a mismatch in order or length shows in one comparison, with
  // both lists printed.
  static std::vector<std::string> Headers(const CDrives& drives) {
    return std::vector<std::string>(drives.Headers().begin(), drives.Headers().end());
  }

  CSearchTestServices m_searchServices;
  // The mechanics and the profile are declared before the controller that is paired with them.
  // Members are destroyed in reverse order, so both are still alive while the controller is torn
  // down.
  CRackAndPinionController m_mechanics;
  CRotaryKnifeProfileBase m_profile;
  CScriptedMotorSelection m_controller;
  CSearchReport m_report;
};

// Drives the same ten passing candidates through different limits. The list may end because the
// maximum is reached, because the user cancels or because the candidates run out, and in each case
// the drives found so far stay in the list.
TEST_F(CMotorSelectionControllerTest, SearchKeepsPassingDrivesUpToTheMaximumBehindTheSimulatedDrive) {
  struct SCase {
    const char* name;
    const char* maximum;  // null: not set (50)
    int cancelAfter;      // questions answered "no" before the cancel
    // Counts the simulated drive too: a maximum of 3 gives 1 + 3 = 4 rows.
    int rows;
    const char* message;
  };
  // The limit is compared after a drive has been added, so a maximum of 0 still keeps one drive
  // and gives 2 rows, while its message names 0. The unset maximum of 50 lies above the ten
  // candidates, giving 11 rows and no message. With cancelAfter 0 the first question is already
  // answered with a cancel, and it comes after M0 was kept: 2 rows again.
  const SCase cases[] = {
      {"maximum 3: the check counts the found drives", "3", 1000, 4, "Only the first 3 drives are shown"},
      {"maximum 0 stops after the first drive", "0", 1000, 2, "Only the first 0 drives are shown"},
      {"default maximum keeps all ten", nullptr, 1000, 11, ""},
      {"a cancel after the first candidate keeps what was found", nullptr, 0, 2, ""},
  };
  // One progress object serves all the rows. The loop resets its question counter and cancel
  // point, but not its texts or its prepare and stop counts, which are checked over the whole run.
  CCountingProgress progress;
  SetDirectSelectionProgress(&progress);
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    (void)CQNSStore::Remove("SN0");
    (void)CQNSStore::Remove("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT");
    if (row.maximum != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", row.maximum));
    }
    // The cancel point is counted in questions, so the counter must start at zero for each row or
    // earlier rows would use up the allowance.
    progress.questions = 0;
    progress.cancelAfter = row.cancelAfter;
    m_report.Clear();
    ScriptTenCandidates();
    std::unique_ptr<CDrives> drives = Search();
    ASSERT_EQ(row.rows, drives->GetRowCount());
    EXPECT_TRUE(drives->GetDrive(0)->IsSimulated());
    for (int i = 1; i < drives->GetRowCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(drives->GetDrive(i)->IsSimulated());
      // Row 0 is the simulated drive, so row i holds candidate i - 1: M0 stands in row 1. This
      // also shows that the order of the candidates is kept.
      EXPECT_EQ(CLunexString().Format("M%d", i - 1), drives->GetDrive(i)->GetMotor());
      EXPECT_DOUBLE_EQ(90, drives->GetDrive(i)->GetMaximumUtilization());
    }
    EXPECT_EQ(row.message, Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
    // Ten in every row of the table, even where the search stopped after one or three drives: the
    // report counts the drives offered, not those that were tested or kept.
    EXPECT_EQ(10, m_report.GetReasons().GetDriveCount());
    EXPECT_EQ((std::vector<std::string>{"Motor", "Regelgeraet", "Versorgung", "J", "JExt/JM"}),
              Headers(*drives));
    // The texts pile up over the loop, so the front one is the first text of the first row, for
    // candidate M0.
    EXPECT_EQ("Testing M0 with C", progress.texts.front());
  }
  // Each preparation of the progress is matched by a stop, whether the search ended by its limit,
  // by a cancel or by running out of candidates.
  EXPECT_EQ(progress.prepared, progress.stopped);

  // The message's format comes from the translations: one that is not exactly one integer
  // conversion is shown as text with the number after it.
  SetTranslation("Msg_TooManyDrives", "Only %s drives");
  progress.questions = 0;
  // The last row of the table left the cancel point at 0, which would end this search after one
  // drive and never reach the maximum of 3.
  progress.cancelAfter = 1000000;
  (void)CQNSStore::Remove("SN0");
  m_report.Clear();
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "3"));
  ScriptTenCandidates();
  EXPECT_EQ(4, Search()->GetRowCount());
  // A %s fed with an integer would make a formatter read the number as a pointer. The text is
  // therefore taken literally and the 3 is appended after a space.
  EXPECT_EQ("Only %s drives 3", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
}

// Two of the three candidates share motor M1 and differ in the controller, so the cache is tied to
// the motor and not to the row. M2 fails its test, which leaves the simulated drive and the two M1
// rows.
TEST_F(CMotorSelectionControllerTest, SearchComputesTheCacheOfAMotorOnce) {
  m_controller.ScriptCandidates({{"M1", "C1", "0.5"}, {"M1", "C2", "0.5"}, {"M2", "C1", "0.7"}});
  m_controller.failingMotors = {"M2"};
  std::unique_ptr<CDrives> drives = Search();
  ASSERT_EQ(3, drives->GetRowCount());
  // M1 once, M2 once, the simulated drive once.
  EXPECT_EQ(3, m_controller.cacheCalculations);
  // The row carries the key of its cache, the motor's name, and FindCache below takes the same key
  // to find the data.
  EXPECT_EQ("M1", drives->GetDrive(1)->GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1));
  EXPECT_EQ("C2", drives->GetDrive(2)->GetRegulator());
  auto* data = dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData());
  ASSERT_NE(nullptr, data);
  ASSERT_NE(nullptr, data->FindCache("M1"));
  // The 0.5 is the third column of the M1 candidates, so the cache was computed from the
  // candidate's own values.
  EXPECT_DOUBLE_EQ(0.5, static_cast<CScriptedCache*>(data->FindCache("M1"))->m_inertia);
  EXPECT_NE(nullptr, data->FindCache(ACachedTechnicalSearchData::kSimulatedDriveId));
  // M2 is the one candidate that failed, so one drive is counted under this reason; the two M1
  // rows add nothing to it.
  EXPECT_EQ(1, m_report.GetReasons().CountDrivesWithReason(3, 0x10));
}

TEST_F(CMotorSelectionControllerTest, ADriveTheLibraryOffersTwiceIsKeptOnce) {
  // The run with additional components repeats M1 on C row for row; M1 on C2 and M2 are drives
  // of their own, and so is M1 on C with another inertia.
  m_controller.ScriptCandidates({{"M1", "C", "0.1"},
                                 {"M1", "C", "0.1"},
                                 {"M1", "C2", "0.1"},
                                 {"M2", "C", "0.1"},
                                 {"M1", "C", "0.2"},
                                 {"M2", "C", "0.1"}});
  // Four is chosen so that counting repeats would show. Were the second M1 on C counted, the limit
  // would be reached at M2 with three different drives, and the row with inertia 0.2 would be
  // missing.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "4"));
  std::unique_ptr<CDrives> drives = Search();
  (void)CQNSStore::Remove("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT");
  // Six candidates less two repeats leave four drives, and the simulated one makes five. The kept
  // rows stand in the order in which each drive was first offered.
  ASSERT_EQ(5, drives->GetRowCount());
  const char* expected[][3] = {
      {"M1", "C", "0.1"}, {"M1", "C2", "0.1"}, {"M2", "C", "0.1"}, {"M1", "C", "0.2"}};
  for (int i = 1; i < drives->GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CLunexString(expected[i - 1][0]), drives->GetDrive(i)->GetMotor());
    EXPECT_EQ(CLunexString(expected[i - 1][1]), drives->GetDrive(i)->GetRegulator());
    EXPECT_EQ(CLunexString(expected[i - 1][2]), drives->GetDrive(i)->GetAttribute("J").ToString(-1));
  }
  // Four different drives fill the list: the repeats did not count towards the maximum.
  EXPECT_EQ("Only the first 4 drives are shown", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  EXPECT_EQ(4, m_report.GetReasons().GetDriveCount()) << "each drive offered counts once";
}

// The library's answer converted as it arrives: a row repeats an earlier one of its motor,
// controller and supply when every value reads the same text, whether it came as a number or as
// a text (the inertia in its five decimals); one column apart, or with another supply, it is a
// drive of its own.
TEST_F(CMotorSelectionControllerTest, ARepeatIsARowWhoseValuesReadTheSameAsAnEarlierOne) {
  // Twelve data rows of which eight are kept. 12.5000000001 and the text "12.5" both read 12.5 and
  // repeat the first row, as does an inertia of 0.500001, which reads 0.50000. The text "12.50"
  // equals 12.5 as a number but reads differently, so it stays. Minus zero and zero read "-0" and
  // "0" and are two drives. The last row repeats the third, which shows that a row is compared
  // with all the earlier ones and not just with the first or the previous.
  const CSafeArrayPtr answer = MakeResultArray({
      {Cell("Motor"), Cell("Regelgeraet"), Cell("Versorgung"), Cell("Mmax"), Cell("J"), Cell("nmax")},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.5), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.5000000001), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.500001), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell("12.5"), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell("12.50"), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S2"), Cell(12.5), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.5), Cell(0.500001), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.5), Cell(0.50001), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.5), Cell(0.5), Cell(int32_t{3001})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(-0.0), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(0.0), Cell(0.5), Cell(int32_t{3000})},
      {Cell("M1"), Cell("C"), Cell("S"), Cell(12.500001), Cell(0.5), Cell(int32_t{3000})},
  });
  m_controller.ScriptCandidates({});
  // The controller is given the pointer held by the local array, which it does not outlive safely:
  // the array ends with this test body, the controller with the fixture. That is why the pointer
  // is reset right after the search.
  m_controller.scriptedAnswer = answer.Get();
  std::unique_ptr<CDrives> drives = Search();
  m_controller.scriptedAnswer = nullptr;
  // The values as they read after conversion, in the order of the first appearance; 0.5 is
  // expected as 0.50000 because the inertia takes five decimals.
  const struct {
    const char* supply;
    const char* mmax;
    const char* inertia;
    const char* speed;
  } expected[] = {
      {"S", "12.5", "0.50000", "3000"},  {"S", "12.500001", "0.50000", "3000"},
      {"S", "12.50", "0.50000", "3000"}, {"S2", "12.5", "0.50000", "3000"},
      {"S", "12.5", "0.50001", "3000"},  {"S", "12.5", "0.50000", "3001"},
      {"S", "-0", "0.50000", "3000"},    {"S", "0", "0.50000", "3000"},
  };
  // Asserted fatally because the loop below indexes the expected table by row and would run past
  // its end if the list were longer.
  ASSERT_EQ(drives->GetRowCount(), static_cast<int>(std::size(expected)) + 1);
  for (int i = 1; i < drives->GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *drives->GetDrive(i);
    EXPECT_EQ(expected[i - 1].supply, drive.GetSupply());
    EXPECT_EQ(expected[i - 1].mmax, drive.GetAttribute("Mmax").ToString(-1));
    EXPECT_EQ(expected[i - 1].inertia, drive.GetAttribute("J").ToString(-1));
    EXPECT_EQ(expected[i - 1].speed, drive.GetAttribute("nmax").ToString(-1));
  }
  // The reasons count the drives that remain after repeats are dropped, here eight and not the
  // twelve rows of the answer.
  EXPECT_EQ(static_cast<int>(std::size(expected)), m_report.GetReasons().GetDriveCount());
}

TEST_F(CMotorSelectionControllerTest, SearchWritesItsStagesOnlyWhenTheirCategoryIsOn) {
  // Static because the message handler below captures nothing and can reach only such a variable.
  // It keeps its contents between repeated runs of the test in one process, hence the clear.
  static std::vector<std::string> shown;
  shown.clear();
  SetMessageBoxHandler([](const std::string& text, const std::string&, unsigned) {
    shown.push_back(text);
    return kAnswerOk;
  });
  // Four candidates, the second of which fails; the maximum of two stops before the fourth.
  auto search = [this] {
    m_controller.ScriptCandidates(
        {{"M1", "C1", "0.5"}, {"M2", "C1", "0.7"}, {"M3", "C1", "0.5"}, {"M4", "C1", "0.5"}});
    // Failing M2 makes the three counts of the logged line differ: 4 candidates, 3 tested (M1, M2,
    // M3) and 2 kept (M1, M3). A mix-up between them would show.
    m_controller.failingMotors = {"M2"};
    // The simulated drive plus M1 and M3. The result is the same whether or not the stages are
    // written.
    EXPECT_EQ(3, Search()->GetRowCount());
  };
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "2"));
  search();
  EXPECT_TRUE(shown.empty()) << "the category is off";

  EnableServerMessage("MOTOR_SEARCH", kServerMessageBox);
  search();
  // The category and the handler are switched back before the assertions, since a fatal one would
  // leave the test with both still set for whatever runs next.
  EnableServerMessage("MOTOR_SEARCH", 0);
  SetMessageBoxHandler(nullptr);
  (void)CQNSStore::Remove("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT");
  // One message for the whole search, not one per stage; shown[0] below relies on it.
  ASSERT_EQ(1u, shown.size());
  // The scripted tester posts no working-point request of its own.
  const std::regex line(
      R"(motor search: candidates 4, tested 3, kept 2; library request [0-9]+\.[0-9] ms; candidate tests )"
      R"([0-9]+\.[0-9] ms, working-point requests 0 of them in 0\.0 ms; search [0-9]+\.[0-9] ms)");
  // The durations vary from run to run, so the pattern fixes just their form with one decimal,
  // while the counts must match exactly. The working-point time is literal 0.0 because no such
  // request is made.
  EXPECT_TRUE(std::regex_match(shown[0], line)) << shown[0];
}

// Two ways to get no drives from the library: the request is made and fails, or it is never made.
// They differ in what Search returns, a list holding the simulated drive in the first case and an
// empty list in the second.
TEST_F(CMotorSelectionControllerTest, FailedRequestGivesTheSimulatedDriveWithTheDefaultHeaders) {
  m_controller.ScriptCandidates({});
  m_controller.failRequest = true;
  std::unique_ptr<CDrives> drives = Search();
  ASSERT_EQ(1, drives->GetRowCount());
  EXPECT_TRUE(drives->GetDrive(0)->IsSimulated());
  // With no answer there are no columns to take over, so a default set is used; JExt/JM stands
  // last, as it does behind the columns of a successful answer.
  EXPECT_EQ((std::vector<std::string>{"Motor", "Regelgeraet", "Mmax", "JExt/JM"}), Headers(*drives));
  const CLunexStringList messages = m_report.GetMessages();
  EXPECT_EQ((std::vector<std::string>{"scripted request failed"}),
            std::vector<std::string>(messages.begin(), messages.end()));

  // Without a detailed motion profile nothing is asked and the list is empty; the run then
  // builds the simulated result.
  m_controller.detailedProfile = false;
  // Remembered so that the comparison below shows that no further request went out, whatever the
  // first search had counted.
  const int requests = m_controller.requests;
  EXPECT_EQ(0, Search()->GetRowCount());
  EXPECT_EQ(requests, m_controller.requests);
  // RunSearch stores its result in the controller and fills the controller's own report, so the
  // checks below read GetResults and GetSearchReport rather than the local list and m_report.
  m_controller.RunSearch();
  ASSERT_EQ(1, m_controller.GetResults().GetRowCount());
  EXPECT_TRUE(m_controller.GetResults().GetDrive(0)->IsSimulated());
  // This list comes from the run and not from a search, and its headers lack the JExt/JM column
  // that the failed request had.
  EXPECT_EQ((std::vector<std::string>{"Motor", "Regelgeraet", "Mmax"}), Headers(m_controller.GetResults()));
  EXPECT_EQ("BuildTechnicalSearchData:", m_controller.GetSearchReport().GetLines()[0]);
}

// The error text decides the outcome. An overflow puts a translated message on the page and a line
// in the log; another error does neither. Both leave the simulated drive alone in the list and the
// library's own text in the report.
TEST_F(CMotorSelectionControllerTest, ACombinationTableOverflowIsShownAndLogged) {
  struct SCase {
    const char* error;
    const char* message;
    bool logged;
  };
  const SCase cases[] = {
      {"FindeKombinationen: Overflow", "More combinations than can be listed; narrow the filter", true},
      // Any other failure keeps the page without a word, the reasons behind its link.
      {"FindeKombinationen: Division by zero", "", false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.error);
    // A fresh log for each row, so a line written for the overflow cannot be found again when the
    // next row expects none.
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(m_folder.PathOf("overflow-log.txt").c_str());
    QNLogTrace::GetInstance().Enable();
    (void)CQNSStore::Remove("SN0");
    m_report.Clear();
    m_controller.ScriptCandidates({});
    m_controller.failRequest = true;
    m_controller.requestError = row.error;
    std::unique_ptr<CDrives> drives = Search();
    m_controller.failRequest = false;
    // The file is read while the log is still open, so whatever it holds back must be written out
    // first.
    QNLogTrace::GetInstance().Flush();
    std::ifstream in(m_folder.PathOf("overflow-log.txt"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QNLogTrace::Destroy();
    std::filesystem::remove(m_folder.PathOf("overflow-log.txt"));

    // The log has been read, closed down and its file removed by now, so a fatal failure here
    // leaves no log enabled for later tests.
    ASSERT_EQ(1, drives->GetRowCount());
    EXPECT_TRUE(drives->GetDrive(0)->IsSimulated());
    EXPECT_EQ(CLunexString(row.message), Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
    const std::string line =
        std::string("CMotorSelectionController::Search(): ") + row.error +
        ": the library found more combinations than its table holds, no drive is shown\n";
    // Compares in both directions: the line must be there for the overflow and must be absent for
    // the other error. The whole log is printed on a mismatch.
    EXPECT_EQ(row.logged, log.find(line) != std::string::npos) << log;
    const CLunexStringList messages = m_report.GetMessages();
    EXPECT_EQ((std::vector<std::string>{row.error}),
              std::vector<std::string>(messages.begin(), messages.end()));
  }
}

TEST_F(CMotorSelectionControllerTest, TheWorkerAnswersFromTheTechnicalDatabase) {
  // Declared before the stop guard and so destroyed after it: the worker is stopped while the
  // environment and the folder for its call log still exist.
  CCorvaneTestEnvironment environment;
  CCorvaneWorker::SetCallLogFolder(environment.Folder().Path());
  // A worker left running would keep the program from ending after a failed assertion.
  struct CWorkerStop {
    // Stops the worker on each way out of the test, including a fatal assertion, and asks first
    // whether it runs because the start itself may have failed. The check is an EXPECT since a
    // fatal assertion cannot be used in a destructor.
    ~CWorkerStop() {
      if (CCorvaneWorker::GetInstance().IsRunning()) {
        EXPECT_TRUE(CCorvaneWorker::Stop());
      }
      CCorvaneWorker::SetCallLogFolder("");
    }
  } stopWorker;
  ASSERT_TRUE(CCorvaneWorker::Start());
  // One motor the database knows and one it does not, asked of the same running worker. The known
  // one comes first, so its success cannot hide an error left over from the other.
  for (const char* motor : {"SMP080", "NO-SUCH-MOTOR"}) {
    SCOPED_TRACE(motor);
    ReadInventedCombination(m_controller.Filter(), motor, "DQS010");
    // Leaves the test if the helper failed, because its fatal assertions end the helper alone and
    // the search would then run with an incomplete filter.
    ASSERT_FALSE(HasFatalFailure());
    // Reset for each motor so that the expected 2 further down means one cache for the motor and
    // one for the simulated drive.
    m_controller.cacheCalculations = 0;
    m_report.Clear();
    std::unique_ptr<CDrives> drives = Search();
    const bool known = std::string(motor) == "SMP080";
    // More than one row means that at least one drive stands behind the simulated one, which must
    // hold for the known motor and must not for the other.
    ASSERT_EQ(known, drives->GetRowCount() > 1);
    EXPECT_TRUE(drives->GetDrive(0)->IsSimulated());
    EXPECT_EQ("JExt/JM", drives->Headers()[drives->Headers().GetSize() - 1]);
    if (known) {
      // Every row the library offers is of the one motor, whose cache is computed once.
      for (int i = 1; i < drives->GetRowCount(); ++i) {
        EXPECT_EQ("SMP080C-____-_", drives->GetDrive(i)->GetMotor());
        // Position 0 means the name begins with the controller asked for; what follows it may
        // differ from row to row.
        EXPECT_EQ(0, drives->GetDrive(i)->GetRegulator().Find("DQS010"));
      }
      EXPECT_EQ(2, m_controller.cacheCalculations);
      EXPECT_EQ(0, m_report.GetMessages().GetSize());
      // The library's run with the additional component repeats the main run for this
      // controller and supply; each drive is one row.
      for (int i = 1; i < drives->GetRowCount(); ++i) {
        // Starting at i + 1 compares each pair once and never a drive with itself.
        for (int j = i + 1; j < drives->GetRowCount(); ++j)
          EXPECT_FALSE(drives->GetDrive(i)->IsEqual(drives->GetDrive(j))) << "rows " << i << " and " << j;
      }
    } else {
      EXPECT_EQ((std::vector<std::string>{"Motor", "Regelgeraet", "Mmax", "JExt/JM"}), Headers(*drives));
      CLunexString error;
      // The call also fills the variable passed in. The text is checked for content first, since
      // two empty strings would satisfy the comparison with the report.
      ASSERT_FALSE(CCorvaneWorker::GetLastError(error).IsEmpty());
      const CLunexStringList messages = m_report.GetMessages();
      EXPECT_EQ((std::vector<std::string>{std::string(error)}),
                std::vector<std::string>(messages.begin(), messages.end()));
    }
  }
}

// Each row sets up a filter and a required torque, asks for the preselection directly and then
// searches. The direct call shows the code and the motor list; the search shows whether the
// library was asked and which text the user gets.
TEST_F(CMotorSelectionControllerTest, PreselectionDecidesWhatTheLibraryIsAskedFor) {
  struct SCase {
    const char* name;
    bool usePreselection;
    const char* preferred;  // PROJECT.SETTINGS.USE_PREFERRED_TYPES
    const char* motor;
    const char* controller;
    const char* controllerType;
    std::initializer_list<const char*> offered;
    // Compared with the M_Max column of the table. At 60 the 50 of QTM01-A falls short and the 80
    // of QTM01-B suffices, so one motor is left; at 95 neither suffices.
    double requiredMaximum;
    // The code alone does not tell whether the library is asked: -10 comes with a request in the
    // first row and without one in the last, where the missing controller family prevents it.
    int32_t code;
    // The motor list joined with ':'. The entry _ALL_ among the offered types is a choice and no
    // motor, so it is left out: A, B and _ALL_ give "A:B". When no motor reaches the maximum the
    // list still names both.
    const char* motors;
    int requests;
    // Held apart from the error text: a torque that no motor reaches is told here, a missing
    // preferred motor or controller there. No row fills both.
    const char* preselectionText;
    const char* errorText;
  };
  // One row per case: the rows stay on one line each to read as a table.
  // clang-format off
  const SCase cases[] = {
      {"preselection off, all motors", false, "false", "_ALL_", "RG1", "RGT", {"A", "B", "_ALL_"}, 10, -10,
       "A:B", 1, "", ""},
      {"a fixed motor", true, "false", "X", "RG1", "RGT", {"QTM01-A"}, 10, -3, "X", 1, "", ""},
      {"a maximum no motor reaches", true, "false", "_ALL_", "RG1", "RGT", {"QTM01-A", "QTM01-B"}, 95, 1,
       "QTM01-A:QTM01-B", 0, "No motor reaches the peak torque", ""},
      {"the table narrows the offered types", true, "false", "_ALL_", "RG1", "RGT", {"QTM01-A", "QTM01-B"},
       60, 0, "QTM01-B", 1, "", ""},
      {"preferred types offering none", false, "true", "_ALL_", "RG1", "RGT", {"_ALL_"}, 0, 100, "", 0, "",
       "No preferred motor"},
      {"no controller family", false, "false", "_ALL_", "_ALL_", "", {"A"}, 0, -10, "A", 0, "",
       "No preferred controller"},
  };
  // clang-format on
  m_controller.ScriptCandidates({{"A", "RG1", "0.1"}});
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    m_searchServices.usePreselection = row.usePreselection;
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", row.preferred));
    m_controller.Filter().Choose(row.motor, row.controller, row.controllerType, row.offered);
    m_controller.requiredMaximum = row.requiredMaximum;
    // Below the rated torques of both table rows, 20 and 10, so the maximum alone decides which
    // motors remain.
    m_controller.requiredRated = 5;
    CLunexString motors;
    EXPECT_EQ(row.code, m_controller.PreselectWithFilter(motors));
    EXPECT_EQ(row.motors, motors);
    // Cleared together with the request counter so that the texts and the count checked below stem
    // from this row's search and not from an earlier row.
    m_report.Clear();
    m_controller.requests = 0;
    (void)Search();
    EXPECT_EQ(row.requests, m_controller.requests);
    EXPECT_EQ(row.preselectionText, m_report.GetPreselectionText());
    EXPECT_EQ(row.errorText, m_report.GetErrorText());
  }
  // A code without a text of its own gives an empty string.
  EXPECT_EQ("", m_controller.GetPreselectionErrorText(4));

  // The scripts' motor list is the preselection's, split at ':'; a failed one raises the flag.
  m_searchServices.usePreselection = false;
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  m_controller.Filter().Choose("_ALL_", "RG1", "RGT", {"A", "B"});
  bool error = false;
  CLunexStringList types;
  // The return value stays true even when the preselection fails; the failure shows in the flag,
  // as the second call below checks.
  ASSERT_TRUE(m_controller.GetMotorsForScript(error, types));
  EXPECT_FALSE(error);
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), std::vector<std::string>(types.begin(), types.end()));
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "true"));
  m_controller.Filter().Choose("_ALL_", "RG1", "RGT", {});
  ASSERT_TRUE(m_controller.GetMotorsForScript(error, types));
  EXPECT_TRUE(error);
  // The same list still held A and B from the first call, so a failed preselection must empty it
  // rather than leave it untouched.
  EXPECT_EQ(0, types.GetSize());
  EXPECT_EQ("No preferred motor", m_controller.GetSearchReport().GetErrorText());
}

// Saves a selection under a store node and loads it into new controllers, in three forms: with the
// results, without them and with an older version number.
TEST_F(CMotorSelectionControllerTest, ProjectRecordKeepsTheSelectionAndTheResults) {
  m_controller.ScriptCandidates({{"M1", "C1", "0.5"}, {"M2", "C1", "0.7"}});
  m_controller.RunSearch();
  ASSERT_EQ(3, m_controller.GetResults().GetRowCount());
  // Row 0 is the simulated drive and row 1 is M1, so this selects M2. Choosing the last row makes
  // a load that simply took the first drive fail.
  m_controller.SetSelectedDrive(m_controller.GetResults().GetDrive(2));
  const CLunexString node = "TMP.CLIENT_TEST.AXIS";
  ASSERT_TRUE(m_controller.Save(node));
  double version = 0;
  ASSERT_TRUE(CQNSStore::GetDouble(node + ".__VERSION__", version));
  EXPECT_DOUBLE_EQ(5.0, version);
  for (const char* key : {"IS_SELECTION", "SELECTED_DRIVE", "HEADER_SIZE", "RESULT_ARRAY_SIZE",
                          "RESULTS.RESULT_ARRAY[0]", "FILTER"})
    EXPECT_TRUE(CQNSStore::Exists(node + "." + key)) << key;

  CScriptedMotorSelection loaded;
  // The loading controller is paired before Load, as the saved one was before its search.
  loaded.SetControllers(&m_mechanics, &m_profile);
  ASSERT_TRUE(loaded.Load(node));
  ASSERT_TRUE(loaded.HasSelectedDrive());
  EXPECT_EQ("M2", loaded.GetSelectedDrive()->GetMotor());
  EXPECT_EQ(3, loaded.GetResults().GetRowCount());
  auto* data = dynamic_cast<ACachedTechnicalSearchData*>(loaded.GetSearchData());
  ASSERT_NE(nullptr, data);
  ASSERT_NE(nullptr, data->FindCache("M2"));
  // The 0.7 travelled from the M2 candidate through the cache and the record into the new
  // controller, so the cached data is restored and not just the names.
  EXPECT_DOUBLE_EQ(0.7, static_cast<CScriptedCache*>(data->FindCache("M2"))->m_inertia);
  // M1 was not selected, yet its cache is there too, since its drive is among the saved results.
  EXPECT_NE(nullptr, data->FindCache("M1"));

  // Without the results in the project the list stays empty, which is no failure.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.SAVESEARCHRESULTS", "false"));
  (void)CQNSStore::Remove(node);
  // The old record was removed first; otherwise the RESULT_ARRAY_SIZE written by the first save
  // would still be there and the check below would fail.
  ASSERT_TRUE(m_controller.Save(node));
  EXPECT_FALSE(CQNSStore::Exists(node + ".RESULT_ARRAY_SIZE"));
  CScriptedMotorSelection withoutResults;
  withoutResults.SetControllers(&m_mechanics, &m_profile);
  EXPECT_TRUE(withoutResults.Load(node));
  EXPECT_EQ(0, withoutResults.GetResults().GetRowCount());
  // The selected drive is kept apart from the result list, so it survives when the results are not
  // saved.
  EXPECT_TRUE(withoutResults.HasSelectedDrive());

  // An older record keeps nothing.
  ASSERT_TRUE(CQNSStore::SetDouble(node + ".__VERSION__", 4.9));
  CScriptedMotorSelection older;
  older.SetControllers(&m_mechanics, &m_profile);
  // 4.9 lies below the 5.0 that Save writes, and the load refuses the whole record: neither the
  // selected drive nor a result may be taken over, although the record holds a selected drive.
  EXPECT_FALSE(older.Load(node));
  EXPECT_FALSE(older.HasSelectedDrive());
  EXPECT_EQ(0, older.GetResults().GetRowCount());
}

TEST_F(CMotorSelectionControllerTest, ACopyIsIndependentOfItsSource) {
  m_controller.ScriptCandidates({{"M1", "C1", "0.5"}});
  m_controller.RunSearch();
  m_controller.SetSelectedDrive(m_controller.GetResults().GetDrive(1));
  // Makes sure the source has report lines, without which the check for an empty report in the
  // copy would prove nothing.
  ASSERT_GT(m_controller.GetSearchReport().GetLines().GetSize(), 0);
  {
    // The copy lives in a scope of its own. When it is destroyed at the closing brace it frees its
    // parts, and anything still shared with the source would be gone before the checks that
    // follow.
    std::unique_ptr<CBaseController> copy(m_controller.Clone());
    auto* selection = dynamic_cast<CScriptedMotorSelection*>(copy.get());
    ASSERT_NE(nullptr, selection);
    // The report belongs to the run that wrote it and is not copied, unlike the results and the
    // selected drive.
    EXPECT_EQ(0, selection->GetSearchReport().GetLines().GetSize());
    ASSERT_TRUE(selection->HasSelectedDrive());
    // Different addresses show that the selected drive, the search data and the filter were
    // duplicated and not just pointed to.
    EXPECT_NE(m_controller.GetSelectedDrive(), selection->GetSelectedDrive());
    EXPECT_NE(m_controller.GetSearchData(), selection->GetSearchData());
    EXPECT_NE(m_controller.GetFilter(), selection->GetFilter());
    EXPECT_EQ(2, selection->GetResults().GetRowCount());
    // The mechanics is the exception: the copy refers to the same object, because a selection is
    // paired with its mechanics and does not own it.
    EXPECT_EQ(&m_mechanics, selection->GetMechanicsController());
  }
  // The copy is gone; the source's parts are all still its own.
  EXPECT_EQ("M1", m_controller.GetSelectedDrive()->GetMotor());
  EXPECT_EQ("ROTATIVE", m_controller.GetFilter()->GetListName());
  EXPECT_NE(nullptr,
            dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData())->FindCache("M1"));
  EXPECT_EQ(2, m_controller.GetResults().GetRowCount());
}

TEST_F(CMotorSelectionControllerTest, TheAxisPairsItsControllersAndTheMassIsTheMechanics) {
  // The axis creates its controllers from names, so the three classes are registered before
  // CreateControllers looks them up.
  RegisterControllerClass(GetMechanicsControllerRegistry(), CRackAndPinionController::kRuntimeClass);
  RegisterControllerClass(GetMotionProfileControllerRegistry(), CRotaryKnifeProfileBase::kRuntimeClass);
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), CScriptedMotorSelection::kRuntimeClass);
  CAxisDesignController axis;
  ASSERT_TRUE(axis.CreateControllers("CRackAndPinionController", "CMPRotaryKnifeController",
                                     "CScriptedMotorSelection", false));
  auto* selection = dynamic_cast<CScriptedMotorSelection*>(axis.GetMotorSelectionController());
  ASSERT_NE(nullptr, selection);
  // The pairing is done by the axis while creating: no SetControllers is called here, yet the
  // selection already refers to the axis's own mechanics and profile.
  EXPECT_EQ(axis.GetMechanicsController(), selection->GetMechanicsController());
  EXPECT_EQ(axis.GetMotionProfileController(), selection->GetMotionProfileController());
  EXPECT_FALSE(axis.IsDirectSelection());
  EXPECT_FALSE(axis.HasSelectedDrive());

  axis.GetMechanicsController()->SetString("MID_SHIFTED_MASS", "12");
  axis.GetMechanicsController()->SetString("MID_SHIFTED_MASS_UNIT", "28");
  // Without a phase the moved mass is that of the mechanics alone. Value and unit are stored
  // separately, and the result is read back in the same unit, so no conversion enters the number.
  EXPECT_DOUBLE_EQ(12, selection->GetMovedMass(nullptr).GetValue("28"));
  CPhaseTechnicalValues phase;
  phase.additionalMass = CQNTechvalue("28", 5);
  // The 12 of the mechanics and the 5 of the phase add up to 17.
  EXPECT_DOUBLE_EQ(17, selection->GetMovedMass(&phase).GetValue("28"));
  // Without mechanics the moved mass is the phase's alone.
  EXPECT_DOUBLE_EQ(5, CScriptedMotorSelection().GetMovedMass(&phase).GetValue("28"));
  // An additional mass that is not a number makes the sum invalid: 0, not the shifted mass.
  phase.additionalMass = CQNTechvalue("28", std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(0, selection->GetMovedMass(&phase).GetValue("28"));

  EXPECT_TRUE(selection->IsMotorSearchDialog("IDD_MOTORSEARCH_LINEAR"));
  EXPECT_FALSE(selection->IsMotorSearchDialog("IDD_DETAILS_ROTATIVE"));
}

// The details assistant of the test controller; its series is the filter's drive family.
class CSeriesAssistant : public CDetailsAssistent {};

// Goes through the places a report can end up in: the working folder under its default or a
// configured name, the state folder when the working folder cannot be written, and nowhere outside
// CD mode.
TEST_F(CMotorSelectionControllerTest, ReportFileTakesABareNameOnly) {
  CTestLogCapture log;
  // The current folder belongs to the whole process, so it is remembered here and restored at the
  // end of the test.
  const std::filesystem::path previous = std::filesystem::current_path();
  // One level below the test's own folder, so that a report escaping through "../" would still
  // land inside that folder, where the test looks for it.
  const std::filesystem::path working = std::filesystem::path(m_folder.PathOf("work"));
  std::filesystem::create_directories(working);
  std::filesystem::current_path(working);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.SAVESEARCHREPORT", "true"));
  m_controller.ScriptCandidates({{"M1", "C1", "0.5"}});
  m_controller.RunSearch();
  const std::string report = ReadTextFile("SearchReport.txt");
  // Position 0 means that the report begins with these lines; the rest of its text is left open.
  EXPECT_EQ(0u, report.find("BuildTechnicalSearchData:\n Mechanical Input Data\n")) << report;
  EXPECT_EQ(std::string::npos, report.find('\r'));
  EXPECT_EQ('\n', report.back());

  // A step up, a subfolder, a backslash path and a drive prefix. Each one names more than a bare
  // file, so the report falls back to SearchReport.txt and the rejected name is logged.
  for (const char* name : {"../x.txt", "sub/x.txt", "..\\x.txt", "C:x.txt"}) {
    SCOPED_TRACE(name);
    // Removed before each run, so that finding the file afterwards proves that this run wrote it.
    std::filesystem::remove("SearchReport.txt");
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.SEARCHREPORTFILENAME", name));
    m_controller.RunSearch();
    EXPECT_FALSE(std::filesystem::exists(working.parent_path() / "x.txt"));
    EXPECT_TRUE(std::filesystem::exists("SearchReport.txt"));
    EXPECT_NE(std::string::npos, log.Text().find(std::string("the search report name \"") + name));
  }
  // A working folder that takes no file (here: one that is gone) sends the report to the
  // per-user state folder, with one log line.
  {
    // Limited to this block because the per-user state folder is looked for inside the
    // environment's folder, which the path read below is built from.
    CCorvaneTestEnvironment environment;
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.SEARCHREPORTFILENAME", "gone.txt"));
    const std::filesystem::path gone = working / "gone";
    std::filesystem::create_directories(gone);
    // The folder is entered before it is removed, since a folder that no longer exists cannot be
    // made the current one.
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    m_controller.RunSearch();
    // Back to an existing folder before any more file access, as relative paths cannot be resolved
    // from a folder that is gone.
    std::filesystem::current_path(working);
    const std::string moved = ReadTextFile(environment.Folder().PathOf("state/mekasto/gone.txt"));
    EXPECT_EQ(0u, moved.find("BuildTechnicalSearchData:\n"));
    EXPECT_NE(std::string::npos, log.Text().find("./gone.txt is not writable, the search report goes to"));
    (void)CQNSStore::Remove("PROJECT.SETTINGS.SEARCHREPORTFILENAME");
  }
  // Outside CD mode nothing is written.
  std::filesystem::remove("SearchReport.txt");
  // The probe is replaced for the one run and reset before the check, so a failing expectation
  // does not leave the process outside CD mode. The SAVESEARCHREPORT setting is still on, which
  // makes the mode the sole reason for the missing file.
  CRuntimeContext::Instance().SetCDModeProbe([] { return false; });
  m_controller.RunSearch();
  CRuntimeContext::Instance().SetCDModeProbe(nullptr);
  EXPECT_FALSE(std::filesystem::exists("SearchReport.txt"));
  std::filesystem::current_path(previous);
  (void)CQNSStore::Remove("PROJECT.SETTINGS.SAVESEARCHREPORT");
}

TEST_F(CMotorSelectionControllerTest, ShortDescriptionEscapesCatalogueTexts) {
  // Supplies the details assistant through which the filter's drive family reaches the description
  // as the motor series.
  class CDescribedSelection : public CScriptedMotorSelection {
  public:
    CDetailsAssistent* CreateDetailsAssistant() override { return new CSeriesAssistant(); }
  };
  CAxisDesignController axis;
  CDescribedSelection selection;
  selection.SetOwner(&axis);
  selection.SetControllers(&m_mechanics, &m_profile);
  // The family contains a quote, a less-than sign and an ampersand, the characters that would end
  // the attribute or break the markup if they were written as they are.
  static_cast<CScriptedFilter*>(selection.GetFilter())->SetDriveFamily("A\"<&B");
  CDrive drive;
  drive.SetString("Regelgeraet", "C<&>1");
  selection.SetSelectedDrive(&drive);
  std::ostringstream out;
  EXPECT_TRUE(selection.WriteShortDescription(out, "  "));
  const std::string text = out.str();
  // Cuts off the first line, so the checks below concern the opening element and not whatever may
  // follow it.
  const std::string line = text.substr(0, text.find('\n'));
  EXPECT_EQ(0u, line.find("  <ShortDescription MotorSeries=\"A&quot;&lt;&amp;B\" Motor="));
  EXPECT_NE(std::string::npos, line.find(" Controller=\"C&lt;&amp;&gt;1\" "));
  // The closing text is searched from the front and must be found exactly at the end of the line,
  // so the element has no content and nothing trails it.
  EXPECT_EQ(line.size() - std::string(" ></ShortDescription>").size(), line.find(" ></ShortDescription>"));
}

}  // namespace
