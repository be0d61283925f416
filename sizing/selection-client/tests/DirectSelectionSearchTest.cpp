// DirectSelectionSearchTest.cpp - the direct selection's search: working points judged against the
// curve of their condition, the speed check, the controller list and the staged search.
#include "selection-client/direct-selection/ADirectSelectionHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/corvane/CCorvaneDLLWrapper.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/DirectSelectionTestSupport.h"

namespace {

// The number exactly, as a page would hold it.
CLunexString NumberText(double value) { return CLunexString().Format("%.17g", value); }

// The servo handler whose library request can be made to fail with a given error text.
class CFailingRequestHandler : public CServoRotativeSelectionHandler {
public:
  // Null: the worker answers.
  const char* requestError = nullptr;

protected:
  // Stands in for the library request. With an error text set it reports failure without asking
  // the worker and leaves the candidates as they were; otherwise the base class does the real
  // request. Search and StagedSearch both come through here, so one setting makes either of them
  // fail.
  bool FindCandidates(CDrives& candidates, const CCorvaneParameters& parameters, const CLunexString& motors,
                      const CLunexString& controllers, CLunexString& error) override {
    if (requestError == nullptr)
      return CServoRotativeSelectionHandler::FindCandidates(candidates, parameters, motors, controllers,
                                                            error);
    error = requestError;
    return false;
  }
};

// The handler fixture with the worker running over the invented technical database.
class DirectSelectionSearchTest : public CDirectSelectionTest {
protected:
  // The order matters: the base fixture sets up the database, translations and services, then the
  // worker starts, and last the filter is read for the invented combination. A failed ASSERT in
  // the base leaves just that function, so HasFatalFailure is asked here to keep the worker from
  // starting over a half-built fixture.
  void SetUp() override {
    CDirectSelectionTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // The folder is set before the worker starts, so that its calls are logged there from the
    // beginning; the preferred-types test reads that log.
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    ASSERT_TRUE(CCorvaneWorker::Start());
    m_brakeData.positions["SMP"] = 14;
    UseInventedCombination(m_handler);
  }
  void TearDown() override {
    // SetUp may have ended before the worker was started, so it is stopped only if it runs. This
    // comes before the base's TearDown, which takes the services away.
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
    CDirectSelectionTest::TearDown();
  }
  // Search returns a raw pointer that the caller has to delete, so it is wrapped at once. Its
  // messages and reasons go to m_report, which the tests clear themselves where an earlier search
  // would disturb the counts.
  std::unique_ptr<CDrives> Search() { return std::unique_ptr<CDrives>(m_handler.Search(m_report)); }
  // The report's messages, to say why a search found nothing.
  std::string Messages() const {
    std::string text;
    const CLunexStringList messages = m_report.GetMessages();
    for (int i = 0; i < messages.GetSize(); ++i) text += std::string(messages[i]) + "\n";
    return text;
  }
  // The library's value of the curve for the first drive at the speed text.
  double CurveValue(const char* speed, const char* curve) {
    // Zero points let a candidate through without a torque demand, so the search yields a drive to
    // ask the curve of. This overwrites the handler's points and writes to m_report, so a test
    // must call it before it sets its own points and must clear the report afterwards.
    m_handler.GetWorkingPoints().assign(6, WorkingPoint());
    std::unique_ptr<CDrives> drives = Search();
    EXPECT_GT(drives->GetRowCount(), 0);
    // The function returns a value, so ASSERT cannot be used in it. After the failed expectation
    // it returns 0, and the callers stop on their own ASSERT_GT(value, 0).
    if (drives->GetRowCount() == 0) return 0;
    const CDrive& drive = *drives->GetDrive(0);
    CWorkingPointsData table;
    // The worker takes addresses, so the texts are held in named locals that live until the call
    // has returned.
    const CLunexString speeds = speed, motor = drive.GetMotor(), controller = drive.GetRegulator(),
                       supply = drive.GetSupply();
    EXPECT_TRUE(CCorvaneWorker::GetWorkingPointData(&table, &speeds, &drive.GetSettings(), &motor,
                                                    &controller, &supply, drive.GetListType()));
    double value = 0;
    // The table was requested for this one speed, so the value is the library's own figure at that
    // speed, and the tests can place their points exactly on it.
    EXPECT_TRUE(table.GetValueAtSpeed(value, speed, curve)) << speed << " " << curve;
    return value;
  }

  // Members are destroyed in reverse order, so with the environment declared first, the handler
  // and the report are gone before it is.
  CCorvaneTestEnvironment m_environment;
  CFailingRequestHandler m_handler;
  CSearchReport m_report;
};

TEST_F(DirectSelectionSearchTest, ZeroPointsGiveTheCandidatesCutToTheMaximum) {
  // A null maximum leaves the setting out, which gives the default. The invented database yields
  // one drive, so "2" is not reached, whereas "1" is. The message comes as soon as the maximum is
  // reached, even though no drive had to be dropped.
  const struct {
    const char* maximum;
    int rows;
    const char* message;
  } cases[] = {{nullptr, 1, ""}, {"2", 1, ""}, {"1", 1, "Only the first 1 drives are shown"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.maximum == nullptr ? "default" : row.maximum);
    (void)CQNSStore::Remove("SN0");
    (void)CQNSStore::Remove("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT");
    if (row.maximum != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", row.maximum));
    }
    m_handler.GetWorkingPoints().assign(6, WorkingPoint());
    std::unique_ptr<CDrives> drives = Search();
    ASSERT_EQ(row.rows, drives->GetRowCount()) << Messages();
    // The report is not cleared between the rounds, yet the count stays at 1: a search sets the
    // number of tested drives anew and does not add to the last one.
    EXPECT_EQ(1, m_report.GetReasons().GetDriveCount());
    EXPECT_TRUE(m_report.GetReasons().IsDirectSelection());
    EXPECT_EQ("ROTATIVE", m_report.GetReasons().GetListName());
    for (int i = 0; i < drives->GetRowCount(); ++i) {
      EXPECT_EQ("SMP080C-____-0", drives->GetDrive(i)->GetUIMotor());
      EXPECT_EQ("DQS010", drives->GetDrive(i)->GetSettings().GetController());
    }
    EXPECT_EQ(row.message, Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  }
}

TEST_F(DirectSelectionSearchTest, PointsAreJudgedAgainstTheCurveOfTheirCondition) {
  // Ties the condition a user picks to the curve it is judged by and to the bit noted on failure:
  // "0" to Mmax and 4, "1" to MKB and 2, "2" to Md and 1.
  const struct {
    const char* condition;
    const char* curve;
    unsigned flag;
  } conditions[] = {{"0", "Mmax", 4}, {"1", "MKB", 2}, {"2", "Md", 1}};
  for (const auto& condition : conditions) {
    SCOPED_TRACE(condition.curve);
    const double value = CurveValue("1000", condition.curve);
    ASSERT_GT(value, 0);
    // The limit belongs to the allowed range: a torque equal to the curve passes, one that is 0.01
    // higher fails.
    for (const bool above : {false, true}) {
      SCOPED_TRACE(above ? "above" : "on the curve");
      // CurveValue has already searched with this report, and so has the round before, so their
      // reasons must go before the drives are counted.
      m_report.Clear();
      // NumberText writes 17 significant digits, enough to read back the same double. With fewer,
      // the text could be rounded to just above the curve and the point meant to lie on it would
      // fail.
      SetPoints(m_handler, {{"1000", NumberText(above ? value + 0.01 : value), condition.condition}});
      std::unique_ptr<CDrives> drives = Search();
      if (!above) {
        ASSERT_GT(drives->GetRowCount(), 0);
        // The drive carries the table it was judged by. It has one row, for speed 1000; the five
        // zero points that SetPoints fills in add none.
        EXPECT_EQ(1, drives->GetDrive(0)->GetWorkingPoints().GetRowCount());
        EXPECT_EQ(0, m_report.GetReasons().CountDrivesWithReason(3, 0xFFFFFFFF));
      } else {
        // Drives whose curve lies above the first one's may still pass; the first fails with
        // the flag of its condition only.
        EXPECT_GE(m_report.GetReasons().CountDrivesWithReason(3, condition.flag), 1);
        // The mask is the complement of the expected flag, for flag 4 it is 0xFFFFFFFB, so a count
        // of 0 means that no drive was rejected for another curve as well.
        EXPECT_EQ(0, m_report.GetReasons().CountDrivesWithReason(3, ~condition.flag));
        EXPECT_EQ(0, drives->GetRowCount());
      }
    }
  }
}

TEST_F(DirectSelectionSearchTest, PointsBelowTheSmallestSpeedAreCheckedAgainstItsRow) {
  // The limit is taken from the row of the smallest speed, because the speed of 0.005 used below
  // lies under it and has no row of its own.
  const double standstill = CurveValue(CWorkingPointsData::kSmallestSpeedText, "Mmax");
  ASSERT_GT(standstill, 0);
  for (const bool above : {false, true}) {
    SCOPED_TRACE(above ? "above" : "below");
    m_report.Clear();
    // Half the limit must pass and a hundred times the limit must fail. Both lie far from the
    // curve, so the test depends on which row is used and not on rounding.
    SetPoints(m_handler, {{"0.005", NumberText(above ? standstill * 100 : standstill / 2), "0"}});
    std::unique_ptr<CDrives> drives = Search();
    if (above) {
      EXPECT_EQ(0, drives->GetRowCount());
      // Condition "0" means the Mmax curve, hence flag 4 here as well.
      EXPECT_EQ(1, m_report.GetReasons().CountDrivesWithReason(3, 4));
    } else {
      EXPECT_EQ(1, drives->GetRowCount());
    }
  }
}

TEST_F(DirectSelectionSearchTest, SpeedCheckAndControllerList) {
  // The highest speed still allowed is 100000 itself; half a revolution more is refused. The
  // tested speed stands in the second point, behind a harmless 10, so a check of the first point
  // alone would not be enough.
  const struct {
    const char* speed;
    bool passes;
    const char* error;
  } speeds[] = {{"100000", true, ""}, {"100000.5", false, "Speed too big"}};
  for (const auto& row : speeds) {
    SCOPED_TRACE(row.speed);
    SetPoints(m_handler, {{"10", "1", "0"}, {row.speed, "1", "2"}});
    CLunexString error;
    EXPECT_EQ(row.passes, m_handler.CheckSpeeds(error, kSession));
    EXPECT_EQ(row.error, error);
  }

  // For motor type TXB with controller "_ALL_" the list holds the motor type itself, for SMP it
  // holds the controller type DQS. Both calls use the same parameters and the same text, so the
  // second result also shows that the list is replaced and not extended.
  CCorvaneParameters parameters;
  parameters.SetMotorType("TXB");
  parameters.SetController("_ALL_");
  CLunexString controllers;
  EXPECT_TRUE(m_handler.BuildControllerList(controllers, parameters, *m_handler.GetFilter(), true));
  EXPECT_EQ("TXB", controllers);
  parameters.SetMotorType("SMP");
  parameters.SetControllerType("DQS");
  EXPECT_TRUE(m_handler.BuildControllerList(controllers, parameters, *m_handler.GetFilter(), false));
  EXPECT_EQ("DQS", controllers);
}

TEST_F(DirectSelectionSearchTest, PreferredTypesWithoutMotorsStopBeforeTheLibrary) {
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "true"));
  const CLunexString log =
      CLunexString(m_environment.Folder().Path()) + "/" + CCorvaneDLLWrapper::kLogFileName;
  // The log already holds the calls made since the worker started. Remembering its size lets the
  // check below look at nothing but what this search added.
  const size_t logSize = ReadTextFile(log).size();
  std::unique_ptr<CDrives> drives = Search();
  EXPECT_EQ(0, drives->GetRowCount());
  EXPECT_EQ("No preferred motor", m_report.GetErrorText());
  // FindeKombinationen is the library's combination search; its absence from the new part of the
  // log shows that the search ended before that request, not after an empty answer.
  EXPECT_EQ(std::string::npos, ReadTextFile(log).substr(logSize).find("FindeKombinationen"));
}

TEST_F(DirectSelectionSearchTest, StagedSearchKeepsTheHandlerListAndTheStageAlike) {
  m_handler.GetWorkingPoints().assign(6, WorkingPoint());
  // The points go to the page before the preparation, which is given the session and not the
  // points.
  m_handler.WritePageValues(kSession);
  CLunexString error;
  bool stop = false;
  // Success and stop are separate answers: the call can return true and still ask the caller to
  // stop, so both are checked.
  ASSERT_TRUE(m_handler.PrepareStagedSearch(error, stop, kSession));
  ASSERT_FALSE(stop) << error;

  // A stage that finds nothing gives the list the catalogue's default headers.
  CLunexString message;
  bool headersSet = false, cancelled = false;
  // The motor name matches nothing, so no drive can supply the headers. They come from
  // ReadDefaultHeaders of the test services, which gives three for the list "ROTATIVE", and
  // headersSet tells the caller that they are new.
  std::unique_ptr<CDrives> stage(
      m_handler.StagedSearch(message, headersSet, cancelled, stop, "NO-SUCH-MOTOR"));
  EXPECT_EQ(0, stage->GetRowCount());
  EXPECT_TRUE(headersSet);
  ASSERT_EQ(3, m_handler.GetResults().Headers().GetSize());
  EXPECT_EQ("Motor", m_handler.GetResults().Headers()[0]);

  // The maximum reached by a stage: the drive that reached it is in both lists.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "2"));
  // The maximum applies to the handler's list over all stages, not to one stage. Each stage finds
  // one drive: after the first the list holds 1 of 2 and the search goes on, after the second it
  // holds 2 and stop is set.
  stage.reset(m_handler.StagedSearch(message, headersSet, cancelled, stop, "SMP080"));
  EXPECT_FALSE(stop);
  ASSERT_EQ(1, stage->GetRowCount());
  stage.reset(m_handler.StagedSearch(message, headersSet, cancelled, stop, "SMP080"));
  EXPECT_TRUE(stop);
  // Reaching the maximum is an ordinary end: stop is set, but cancelled stays false.
  EXPECT_FALSE(cancelled);
  EXPECT_EQ("Only the first 2 drives are shown", message);
  ASSERT_EQ(1, stage->GetRowCount());
  ASSERT_EQ(2, m_handler.GetResults().GetRowCount());
  // Index 1 is the place of the second stage's drive. A stage that returned the drive without
  // adding it to the handler's list, or the other way round, would fail here.
  EXPECT_TRUE(stage->GetDrive(0)->IsEqual(m_handler.GetResults().GetDrive(1)));
}

TEST_F(DirectSelectionSearchTest, ADriveWhoseWorkingPointRequestFailsIsNotTaken) {
  m_handler.GetWorkingPoints().assign(6, WorkingPoint());
  std::unique_ptr<CDrives> drives = Search();
  ASSERT_GT(drives->GetRowCount(), 0);
  // A real drive of which just the motor name is changed, so the request for its working points is
  // what fails, not some other missing setting.
  CDrive unknown(*drives->GetDrive(0));
  unknown.SetString("Motor", "NO-SUCH-MOTOR");
  m_handler.GetResults().Assign(*drives);
  // The list gets the same unknown motor, because the page selects its drive from there by row.
  m_handler.GetResults().GetDrive(0)->SetString("Motor", "NO-SUCH-MOTOR");
  SetPoints(m_handler, {{"1000", "0.5", "0"}});
  m_handler.SetSelectedDrive(&unknown);
  // The point itself is low, 0.5 at speed 1000, and the drive with its own motor passes it further
  // down. The refusal therefore comes from the failed request: without a curve a drive counts as
  // failing.
  EXPECT_FALSE(m_handler.TestDrive());

  // Taking it through the page: the points count as changed, the drive is tested and refused.
  m_handler.DeleteSelectedDrive();
  m_handler.WritePageValues(kSession);
  SetPageValue("MOTOR_SELECTED", "0");
  bool handled = false;
  EXPECT_TRUE(m_handler.OnDialogEvent(handled, kSession, "IDC_WEITER_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_EQ("The drive misses the points", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  EXPECT_EQ("REJECT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  EXPECT_EQ("DO_NOTHING", Served("QNSUBMITEVENT"));
  // FinishSelection was not called, so the refused drive did not get past this page.
  EXPECT_TRUE(m_services.finished.empty());

  // The same drive with its own motor is taken.
  CServoRotativeSelectionHandler taker;
  UseInventedCombination(taker);
  // These drives come from the search above and still have their own motor name; the change was
  // made in the other handler's list.
  taker.GetResults().Assign(*drives);
  SetPoints(taker, {{"1000", "0.5", "0"}});
  taker.WritePageValues(kSession);
  SetPageValue("MOTOR_SELECTED", "0");
  (void)CQNSStore::Remove("SN0");
  EXPECT_TRUE(taker.OnDialogEvent(handled, kSession, "IDC_WEITER_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_EQ("ACCEPT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  // One entry with the page's session: the selection was finished once and for the right session.
  EXPECT_EQ(std::vector<std::string>{kSession}, m_services.finished);
}

TEST_F(DirectSelectionSearchTest, ACombinationTableOverflowIsShownAndLogged) {
  // Both texts name the same library call. What makes the difference is the overflow, which the
  // user can do something about by narrowing the filter, so that case alone gets a message and a
  // log line.
  const struct {
    const char* error;
    const char* message;
    bool logged;
  } cases[] = {
      {"FindeKombinationen: Overflow", "More combinations than can be listed; narrow the filter", true},
      // Any other failure keeps the page without a word, the reasons behind its link.
      {"FindeKombinationen: Division by zero", "", false},
  };
  const std::string logFile = m_environment.Folder().PathOf("overflow-log.txt");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.error);
    // The log is a single shared instance. It is dropped first so that settings of earlier tests
    // do not remain, and then opened on this test's own file.
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(logFile.c_str());
    QNLogTrace::GetInstance().Enable();
    (void)CQNSStore::Remove("SN0");
    // From here on each library request of this handler fails with the text, until it is set back
    // to null after the stage.
    m_handler.requestError = row.error;

    // The search button of the page.
    m_handler.GetWorkingPoints().assign(6, WorkingPoint());
    m_handler.WritePageValues(kSession);
    bool handled = false;
    ASSERT_TRUE(
        m_handler.OnDialogEvent(handled, kSession, "IDC_ANTRIEB_SUCHEN_BUTTON", "IDD_DIRECT_SELECTION"));
    EXPECT_EQ(0, m_handler.GetResults().GetRowCount());
    EXPECT_EQ(row.message, Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
    const CLunexStringList messages = m_handler.GetSearchReport().GetMessages();
    // The library's text reaches the report in both cases, once and unchanged, even where the page
    // shows no message.
    EXPECT_EQ((std::vector<std::string>{row.error}),
              std::vector<std::string>(messages.begin(), messages.end()));

    // A stage of the staged search says it in its message.
    CLunexString error, message;
    bool stop = false, headersSet = false, cancelled = false;
    // The preparation succeeds although the requests are set to fail; the failure shows up in the
    // stage, which returns an empty list and not null.
    ASSERT_TRUE(m_handler.PrepareStagedSearch(error, stop, kSession));
    ASSERT_FALSE(stop) << error;
    std::unique_ptr<CDrives> stage(m_handler.StagedSearch(message, headersSet, cancelled, stop, "SMP080"));
    EXPECT_EQ(0, stage->GetRowCount());
    EXPECT_EQ(row.message, message);
    m_handler.requestError = nullptr;

    // The lines have to be in the file before it is read, and the logger is dropped before the
    // file is removed, so that it no longer uses it.
    QNLogTrace::GetInstance().Flush();
    const std::string log = ReadTextFile(logFile);
    QNLogTrace::Destroy();
    std::filesystem::remove(logFile);
    for (const char* caller :
         {"ADirectSelectionHandler::Search()", "ADirectSelectionHandler::StagedSearch()"}) {
      // The whole line is compared, with the name of the function, the library's text and the line
      // end, for example "ADirectSelectionHandler::Search(): FindeKombinationen: Overflow: the
      // library found ...".
      const std::string line =
          std::string(caller) + ": " + row.error +
          ": the library found more combinations than its table holds, no drive is shown\n";
      // Compares presence with the expected flag, so the same check covers both cases: for the
      // overflow both callers must have written their line, for the division neither.
      EXPECT_EQ(row.logged, log.find(line) != std::string::npos) << caller << "\n" << log;
    }
  }
}

}  // namespace
