// MotorSearchPageTest.cpp - the motor-search page's events on a scripted search, the retest of a
// selected drive when the page opens again, the failure report, and the staged search that the
// scripts run type by type.
#include "selection-client/motor-selection/CMotorSelectionController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "selection-client/tests/DirectSelectionTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"

namespace {

// PageText and SetPageText put this name and a dot before a key. The "SN0.QNSUBMITEVENT" removed
// in a test below spells the same prefix out, so the two must change together.
constexpr const char* kPageSession = "SN0";
// The rows go into a dictionary table that the base fixture must already have created. The
// preparation test compares the text 'No motion profile' literally.
constexpr const char* kPageTranslations = R"(
INSERT INTO QNTR_DICTIONARY VALUES ('REASON_NO_MOTION_PROFILE_DATA', 'No motion profile');
INSERT INTO QNTR_DICTIONARY VALUES ('SEARCH_INTERNAL_ERROR', 'Internal error');
)";

// A filter that counts what the page asks of it.
class CCountingFilter : public CScriptedFilter {
public:
  // Returns the counting type, so a cloned filter can still be cast by Counting(). The copy starts
  // with the counts reached so far and counts on its own from there.
  ABaseFilter* Clone() const override { return new CCountingFilter(*this); }
  bool WriteDialog(const CLunexString&) override {
    ++written;
    return true;
  }
  bool OnComboChanged(const CLunexString&, const CLunexString& control, bool) override {
    changed.push_back(std::string(control));
    return true;
  }
  // Grows with each WriteDialog, so the tests compare it with a value read earlier instead of a
  // fixed number.
  int written = 0;
  std::vector<std::string> changed;
};

// CreateFilter and Counting() belong together: the cast there is unchecked and relies on the
// filter being a CCountingFilter. Filter() of the base class returns the same object under its
// scripted type.
class CPageController : public CScriptedMotorSelection {
public:
  CBaseController* Clone() const override { return new CPageController(*this); }
  ABaseFilter* CreateFilter() override { return new CCountingFilter(); }
  // Only counts the call; the base class's version does not run, so nothing it would write can be
  // expected in the store.
  void WritePageValues(const CLunexString&) override { ++pageValuesWritten; }
  CCountingFilter& Counting() { return static_cast<CCountingFilter&>(*GetFilter()); }
  int pageValuesWritten = 0;
};

class CFinishingServices : public CSearchTestServices {
public:
  // Keeps the sessions in call order, so a test can tell how often a selection was finished as
  // well as for which session.
  void FinishSelection(const CLunexString& session) override { finished.push_back(std::string(session)); }
  std::vector<std::string> finished;
};

class CMotorSearchPageTest : public CDirectSelectionTest {
protected:
  void SetUp() override {
    CDirectSelectionTest::SetUp();
    // A failed ASSERT in the base set-up only returns from that function. Without this check the
    // lines below would go on with a half-built fixture.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, kPageTranslations));
    // Must follow the insert, because the load takes the dictionary rows that are in the database
    // at that moment.
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    SetDirectSelectionServices(&m_services);
    m_controller.SetControllers(&m_mechanics, &m_profile);
    ChooseMotors();
  }
  void TearDown() override {
    SetDirectSelectionProgress(nullptr);
    // The CTmpFiles objects are locals of the test bodies and are already destroyed here, so the
    // application must not keep a pointer to one.
    SetApplicationTmpFiles(nullptr);
    // The store is not a member of the fixture, so settings left in it could reach the next test.
    for (const char* key : {"CATALOG.HTMLTEMP", "PROJECT.SETTINGS.SAVESEARCHREPORT"})
      (void)CQNSStore::Remove(key);
    CDirectSelectionTest::TearDown();
  }
  // The user's choices; the page's opening fills the filter's controls from the catalogue, which
  // the tests' databases do not offer them in.
  void ChooseMotors() {
    // Choose replaces the list of offered types as well as the choices. Calling this again after a
    // page opening therefore brings back the single type QTM01-A, whatever the opening left there.
    m_controller.Filter().Choose("_ALL_", "RG1", "RGT", {"QTM01-A"});
    m_controller.Counting().AcceptChecks();
  }
  // Gives back the handled flag, which starts as false. That the controller's own return value is
  // true is expected for each event, including those of other dialogs.
  bool Event(const char* event, const char* dialog = "IDD_MOTORSEARCH_ROTATIVE") {
    bool handled = false;
    EXPECT_TRUE(m_controller.OnDialogEvent(handled, kPageSession, event, dialog));
    return handled;
  }
  // Row 0 of the results is the simulated drive, so n passing motors give n + 1 rows and the first
  // motor stands in row 1. failingMotors is left as it is and must be set before the call.
  void SearchMotors(std::initializer_list<const char*> motors) {
    m_controller.scripted = true;
    m_controller.candidates.clear();
    for (const char* motor : motors) m_controller.candidates.emplace_back(motor, "C", "0.1");
    (void)Event("IDC_ANTRIEB_SUCHEN_BUTTON");
  }
  // An absent key also reads as "", so tests that must tell absent from empty ask
  // CQNSStore::Exists.
  static CLunexString PageText(const char* key) {
    return ClientStoreText(CLunexString(kPageSession) + "." + key);
  }
  static void SetPageText(const char* key, const char* text) {
    ASSERT_TRUE(CQNSStore::SetString(CLunexString(kPageSession) + "." + key, text));
  }
  static CLunexString SelectedRow() { return PageText(CMotorSelectionController::kSelectedRowKey); }

  // The controller is declared last and so destroyed first, while the mechanics and profile
  // objects it was given by pointer still exist.
  CFinishingServices m_services;
  CRackAndPinionController m_mechanics;
  CRotaryKnifeProfileBase m_profile;
  CPageController m_controller;
};

TEST_F(CMotorSearchPageTest, TheStoredRowSelectsOnlyAWholeNumberOfAResultRow) {
  SearchMotors({"M1", "M2", "M3", "M4"});
  // The simulated drive and four motors make the valid rows 0 to 4. The stored "5" below is thus
  // the first number past the end.
  ASSERT_EQ(5, m_controller.GetResults().GetRowCount());
  // The texts "2x", "1.5" and " 2" each hold a number that a lenient conversion would accept. They
  // must give -1, not row 2 or 1.
  const struct {
    const char* stored;
    int index;
  } cases[] = {{"7", -1},   {"5", -1},  {"-1", -1}, {"", -1}, {"2x", -1},
               {"1.5", -1}, {" 2", -1}, {"2", 2},   {"0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SetPageText(CMotorSelectionController::kSelectedRowKey, c.stored);
    EXPECT_EQ(c.index, m_controller.GetSelectedIndex(kPageSession));
    (void)Event("IDC_DETAILS_BUTTON");
    if (c.index < 0) {
      EXPECT_FALSE(m_controller.HasSelectedDrive());
    } else {
      // This also holds for row 0: a user may pick the simulated drive explicitly.
      ASSERT_TRUE(m_controller.HasSelectedDrive());
      EXPECT_TRUE(m_controller.GetSelectedDrive()->IsEqual(m_controller.GetResults().GetDrive(c.index)));
    }
  }
}

TEST_F(CMotorSearchPageTest, ASearchSelectsTheFirstFoundDriveOrTheSimulatedOne) {
  SearchMotors({"M1", "M2"});
  // Row 1 is M1, the first found drive; row 0 holds the simulated one.
  EXPECT_EQ("1", SelectedRow());
  EXPECT_EQ("", PageText(CMotorSelectionController::kFailureReportKey));
  EXPECT_GT(m_controller.pageValuesWritten, 0);
  EXPECT_TRUE(CQNSStore::Exists(CLunexString(kPageSession) + "." + CMotorSelectionController::kMotorListKey))
      << "the result table is written back";

  // A drive selected before is selected again where the next search puts it.
  SetPageText(CMotorSelectionController::kSelectedRowKey, "2");
  (void)Event("IDC_DETAILS_BUTTON");
  SearchMotors({"M0", "M1", "M2"});
  // M2 was in row 2; with M0 now in front of it the rows are simulated, M0, M1, M2, so the
  // selection moves to 3 and does not fall back to 1.
  EXPECT_EQ("3", SelectedRow());

  // Set before the search because each tester copies the set when it is created.
  m_controller.failingMotors = {"M0", "M1", "M2"};
  SearchMotors({"M0", "M1", "M2"});
  ASSERT_EQ(1, m_controller.GetResults().GetRowCount());
  EXPECT_EQ("0", SelectedRow());
  // Row 0 is marked on the page, yet no drive counts as selected, unlike when the user picks that
  // row.
  EXPECT_FALSE(m_controller.HasSelectedDrive());
}

TEST_F(CMotorSearchPageTest, EventsReachTheFilterAndThePageIsWrittenUnlessItIsLeft) {
  const int before = m_controller.Counting().written;
  (void)Event("MOTORTYPE_COMBO");
  EXPECT_EQ(std::vector<std::string>{"MOTORTYPE_COMBO"}, m_controller.Counting().changed);
  EXPECT_EQ(before + 1, m_controller.Counting().written);
  for (const char* leaving : {"EXIT", "IDC_ZURUECK_BUTTON", "IDC_ABBRECHEN_BUTTON"}) {
    SCOPED_TRACE(leaving);
    // These events are reported as handled and must not write the page that is being left.
    EXPECT_TRUE(Event(leaving));
    EXPECT_EQ(before + 1, m_controller.Counting().written);
  }
  // Not handled by the controller, yet the page stays open and is written: the count goes from
  // before + 1 to before + 2.
  EXPECT_FALSE(Event("IDC_SAVE_UNFINISHED_BUTTON"));
  EXPECT_EQ(before + 2, m_controller.Counting().written);
  // Another page's events are not the controller's.
  (void)Event("MOTORTYPE_COMBO", "IDD_MECHANICS");
  // Still the one entry from the first event, although the same control name was sent again for
  // the other dialog.
  EXPECT_EQ(1u, m_controller.Counting().changed.size());
}

TEST_F(CMotorSearchPageTest, NextTakesTheSelectedDriveOrKeepsThePageWithAMessage) {
  SearchMotors({"M1"});
  // Overwrites the row 1 that the search has just selected, so that Next finds no drive.
  SetPageText(CMotorSelectionController::kSelectedRowKey, "-1");
  (void)Event("IDC_WEITER_BUTTON");
  // The submit event is replaced so that the page stays open; the two values below give it the
  // refusal and its message.
  EXPECT_EQ("DO_NOTHING", Served("QNSUBMITEVENT"));
  EXPECT_EQ("REJECT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  EXPECT_EQ("Select a drive", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  EXPECT_TRUE(m_services.finished.empty());

  (void)CQNSStore::Remove("SN0.QNSUBMITEVENT");
  SetPageText(CMotorSelectionController::kSelectedRowKey, "1");
  // Read after the refused press, so the comparison below covers the accepted press alone.
  const int written = m_controller.Counting().written;
  (void)Event("IDC_WEITER_BUTTON");
  EXPECT_EQ("ACCEPT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  EXPECT_EQ("", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  // Exactly one entry: the refused press before must not have finished the selection.
  EXPECT_EQ(std::vector<std::string>{kPageSession}, m_services.finished);
  EXPECT_EQ(written, m_controller.Counting().written) << "the page is being left";
}

TEST_F(CMotorSearchPageTest, OpeningThePageRetestsTheSelectionUnlessTheUserComesFromTheDetails) {
  SearchMotors({"M1", "M2"});
  (void)Event("IDC_DETAILS_BUTTON");
  ASSERT_TRUE(m_controller.HasSelectedDrive());
  // The details button leaves this mark, and the next INIT uses it up. It therefore spares one
  // opening from the retest, and the second INIT below tests M1 again.
  EXPECT_EQ("true", PageText(CMotorSelectionController::kNoRetestKey));
  // Back from the details: no retest, even of a motor that would fail now.
  m_controller.failingMotors = {"M1"};
  (void)Event("INIT");
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kPageSession) + "." + CMotorSelectionController::kNoRetestKey));
  EXPECT_TRUE(m_controller.HasSelectedDrive());
  EXPECT_EQ("ACCEPT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  EXPECT_EQ("1", SelectedRow());

  // The axis changed so that the motor fails its tester: selection and results go, the page
  // shows the simulated drive alone.
  (void)Event("INIT");
  EXPECT_FALSE(m_controller.HasSelectedDrive());
  EXPECT_EQ("REJECT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  ASSERT_EQ(1, m_controller.GetResults().GetRowCount());
  EXPECT_TRUE(m_controller.GetResults().GetDrive(0)->IsSimulated());

  // A search that finds the drive again selects its row; the next opening keeps it.
  m_controller.failingMotors.clear();
  // The openings above have refilled the filter's controls, so the choices are made again before
  // the next search.
  ChooseMotors();
  SearchMotors({"M0", "M1"});
  // With M0 in row 1, the drive M1 is in row 2. The mark left by the details button is removed
  // afterwards so that the INIT really retests, and M1 passes now.
  SetPageText(CMotorSelectionController::kSelectedRowKey, "2");
  (void)Event("IDC_DETAILS_BUTTON");
  (void)CQNSStore::Remove(CLunexString(kPageSession) + "." + CMotorSelectionController::kNoRetestKey);
  (void)Event("INIT");
  EXPECT_TRUE(m_controller.HasSelectedDrive());
  EXPECT_EQ("2", SelectedRow());
}

TEST_F(CMotorSearchPageTest, ASearchWithoutDrivesWritesARegisteredFailureReport) {
  CTmpFiles files;
  ASSERT_TRUE(files.SetTempDir(m_folder.Path()));
  SetApplicationTmpFiles(&files);
  // The report's address starts with /tmp/, while its file is looked for in this folder; the test
  // maps one to the other below.
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.Path()));
  m_controller.failingMotors = {"M1"};
  SearchMotors({"M1"});
  const std::string url(PageText(CMotorSelectionController::kFailureReportKey));
  ASSERT_EQ(0u, url.find("/tmp/"));
  // The address has at least the five characters of "/tmp/" by the check above, so size() - 4
  // cannot wrap around.
  ASSERT_EQ(url.size() - 4, url.rfind(".txt"));
  // Dropping the five characters of "/tmp/" leaves the file's name within the folder.
  const std::filesystem::path file = std::filesystem::path(m_folder.Path()) / url.substr(5);
  EXPECT_TRUE(std::filesystem::exists(file));
  files.DeleteAll(false);
  EXPECT_FALSE(std::filesystem::exists(file)) << "the clean-up knows the report";
}

TEST_F(CMotorSearchPageTest, BackFromThePageOfTheReasonsTheSearchLinksItsReportAgain) {
  CTmpFiles files;
  ASSERT_TRUE(files.SetTempDir(m_folder.Path()));
  SetApplicationTmpFiles(&files);
  ASSERT_TRUE(CQNSStore::SetString("CATALOG.HTMLTEMP", m_folder.Path()));
  m_controller.failingMotors = {"M1"};
  SearchMotors({"M1"});
  ASSERT_NE("", PageText(CMotorSelectionController::kFailureReportKey));
  const CLunexString page =
      CLunexString(kPageSession) + "." + CMotorSelectionController::kFailureReportPageKey;
  const CLunexString back = CLunexString(kPageSession) + "." + CMotorSelectionController::kBackFromReportKey;

  // The button fills the page of the reasons; the search page is left for it.
  (void)Event(CMotorSelectionController::kFailureReportEvent);
  // One candidate was scripted, M1; the simulated drive is not counted as tested.
  EXPECT_EQ("1", ClientStoreText(page + ".DRIVES_TESTED"));
  EXPECT_NE("", ClientStoreText(page + ".REASONS[0].TEXT"));
  // This key tells the next INIT to keep the report. It lasts until that INIT uses it, or until
  // the reasons page is left by another event than its back button.
  EXPECT_TRUE(CQNSStore::Exists(back));
  // "Back" there: the search page opens again with the search without result and its report.
  (void)Event("INIT", CMotorSelectionController::kFailureReportDialog);
  (void)Event("IDC_ZURUECK_BUTTON", CMotorSelectionController::kFailureReportDialog);
  (void)Event("INIT");
  EXPECT_EQ(0u, std::string(PageText(CMotorSelectionController::kFailureReportKey)).find("/tmp/"));
  EXPECT_FALSE(CQNSStore::Exists(back));
  EXPECT_EQ(1, m_controller.GetResults().GetRowCount());

  // Left by the navigation instead, the search page opens later without the old report.
  (void)Event(CMotorSelectionController::kFailureReportEvent);
  (void)Event("IDC_START", CMotorSelectionController::kFailureReportDialog);
  EXPECT_FALSE(CQNSStore::Exists(back));
  (void)Event("INIT");
  EXPECT_EQ("", PageText(CMotorSelectionController::kFailureReportKey));
}

class CMotorStagedSearchTest : public CMotorSearchPageTest {
protected:
  // The stages need this call first: it leaves the simulated drive as the only result row and sets
  // stop when a search makes no sense. The message is dropped here.
  void Prepare(bool& stop) {
    CLunexString message;
    ASSERT_TRUE(m_controller.StagedBuildTechnicalSearchData(message, stop, kPageSession));
  }
  // Ten drives of one motor type, all passing.
  void ScriptTen() {
    // All ten pass only while failingMotors is empty.
    m_controller.scripted = true;
    m_controller.candidates.clear();
    for (int i = 0; i < 10; ++i)
      m_controller.candidates.emplace_back(std::string(CLunexString().Format("M%d", i)), "C", "0.1");
  }
};

TEST_F(CMotorStagedSearchTest, AFullResultListStopsTheStagesAndTheScriptGetsOnlyTheRowsItHolds) {
  // The limit includes the simulated drive: five rows are row 0 and M0 to M3, so the script gets
  // four of the ten candidates.
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.MAX_SEARCHRESULT_COUNT", "5"));
  bool stop = false;
  Prepare(stop);
  EXPECT_FALSE(stop);
  // Nothing is selected between the preparation and FinishSearch, although row 0 exists.
  EXPECT_EQ("-1", SelectedRow());
  ASSERT_EQ(1, m_controller.GetResults().GetRowCount());

  ScriptTen();
  bool cancelled = false;
  CLunexString message;
  CLunexStringList headers;
  std::vector<CLunexStringList> rows;
  ASSERT_TRUE(m_controller.SearchForScript(cancelled, message, headers, rows, stop, kPageSession, "QTM01"));
  EXPECT_EQ(5, m_controller.GetResults().GetRowCount()) << "the simulated drive counts";
  EXPECT_TRUE(stop);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ("Only the first 5 drives are shown", message);
  ASSERT_EQ(4u, rows.size()) << "the rows the result list took";
  EXPECT_GT(headers.GetSize(), 0) << "the first stage gives the headers";

  // A stage after the list is full adds nothing, hands the script nothing and gives no headers.
  message.Empty();
  rows.clear();
  // Reset so that the true expected below comes from the second stage. The headers are not cleared
  // here, so their size of 0 shows that the stage itself emptied them.
  stop = false;
  ASSERT_TRUE(m_controller.SearchForScript(cancelled, message, headers, rows, stop, kPageSession, "QTM02"));
  EXPECT_EQ(0, headers.GetSize());
  EXPECT_TRUE(rows.empty());
  EXPECT_TRUE(stop);
  EXPECT_EQ(5, m_controller.GetResults().GetRowCount());

  int selected = -1;
  CLunexString report;
  ASSERT_TRUE(m_controller.FinishSearch(report, selected, kPageSession));
  EXPECT_EQ(1, selected);
  EXPECT_EQ("1", SelectedRow());
  ASSERT_TRUE(m_controller.HasSelectedDrive());
  EXPECT_EQ("M0", m_controller.GetSelectedDrive()->GetMotor());
  EXPECT_TRUE(report.IsEmpty());
}

TEST_F(CMotorStagedSearchTest, AMotorTypeWithoutCandidatesIsReportedAndLeavesTheList) {
  bool stop = false;
  Prepare(stop);
  m_controller.scripted = true;
  m_controller.failRequest = true;
  bool first = false, cancelled = false;
  CLunexString message;
  // The caller owns the returned list, hence the unique_ptr.
  std::unique_ptr<CDrives> stage(
      m_controller.StagedSearch(message, first, cancelled, stop, kPageSession, "QTM09"));
  ASSERT_NE(nullptr, stage);
  EXPECT_EQ(0, stage->GetRowCount());
  EXPECT_TRUE(first);
  EXPECT_FALSE(stop);
  EXPECT_EQ(1, m_controller.GetResults().GetRowCount());
  const CLunexStringList messages = m_controller.GetSearchReport().GetMessages();
  ASSERT_EQ(1, messages.GetSize());
  // The motor type, a colon and the library's error text, which is requestError of the scripted
  // controller.
  EXPECT_EQ("QTM09: scripted request failed", messages[0]);

  // Only the first stage that got this far sets the flag.
  m_controller.failRequest = false;
  ScriptTen();
  // Reset by hand: the failed stage already counted as the first, so this one must leave the flag
  // false even though it is the first to find drives.
  first = false;
  stage.reset(m_controller.StagedSearch(message, first, cancelled, stop, kPageSession, "QTM01"));
  EXPECT_FALSE(first);
  EXPECT_EQ(10, stage->GetRowCount());
}

TEST_F(CMotorStagedSearchTest, AStageTakingTheHeadersOfASearchedListHasTheInertiaRatioOnce) {
  // The page's search leaves its list with the ratio's head; a stage without candidates takes
  // the list's heads.
  SearchMotors({"M1"});
  ASSERT_GE(m_controller.GetResults().Headers().Find(CMotorSelectionController::kInertiaRatioHeader), 0);
  m_controller.failRequest = true;
  bool first = false, cancelled = false, stop = false;
  CLunexString message;
  std::unique_ptr<CDrives> stage(
      m_controller.StagedSearch(message, first, cancelled, stop, kPageSession, "QTM09"));
  ASSERT_NE(nullptr, stage);
  const CLunexStringList& headers = stage->Headers();
  // The four scripted heads and the ratio at the end. Appending the ratio without looking for it
  // would list "JExt/JM" twice, as the searched list already has it.
  EXPECT_EQ((std::vector<std::string>{"Motor", "Regelgeraet", "Versorgung", "J", "JExt/JM"}),
            std::vector<std::string>(headers.begin(), headers.end()));
}

TEST_F(CMotorStagedSearchTest, FinishingWithOnlyTheSimulatedDriveDropsTheSelectionAndReportsTheFailure) {
  CTmpFiles files;
  ASSERT_TRUE(files.SetTempDir(m_folder.Path()));
  SetApplicationTmpFiles(&files);
  SearchMotors({"M1"});
  (void)Event("IDC_DETAILS_BUTTON");
  ASSERT_TRUE(m_controller.HasSelectedDrive());
  bool stop = false;
  Prepare(stop);
  EXPECT_FALSE(m_controller.HasSelectedDrive()) << "the preparation drops the selection";
  int selected = -1;
  CLunexString report;
  // No stage ran after the preparation, so the list holds the simulated drive alone and finishing
  // takes the path of a failed search.
  ASSERT_TRUE(m_controller.FinishSearch(report, selected, kPageSession));
  EXPECT_EQ(-1, selected);
  EXPECT_EQ(0u, std::string(report).find("/tmp/"));
  EXPECT_EQ(report, PageText(CMotorSelectionController::kFailureReportKey));
}

TEST_F(CMotorStagedSearchTest, APreparationWithoutMotionProfileStops) {
  // Must precede Prepare, because the search data copies this flag when the controller creates it.
  m_controller.detailedProfile = false;
  bool stop = false;
  Prepare(stop);
  // The preparation still returns true, which Prepare asserts; the stop flag alone tells the
  // script not to run any stage.
  EXPECT_TRUE(stop);
  EXPECT_EQ("No motion profile", m_controller.GetSearchReport().GetErrorText());
  ASSERT_EQ(1, m_controller.GetResults().GetRowCount());
  EXPECT_TRUE(m_controller.GetResults().GetDrive(0)->IsSimulated());
}

}  // namespace
