// CRollFeedIntermittedControllerTest.cpp - the roll-feed page driven as the catalogue
// dispatcher drives it, on the worked stroke: 1 m/s, 4 m/s², 0.05 s to settle, 1 m at most,
// 0.1 m at least, feed angle 90, law "LAW_LINEAR".
#include "profiles/editor/CRollFeedIntermittedController.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "profiles/tests/RollFeedTestSupport.h"

namespace {

// Drives the roll-feed page through the store and its dialog events, and checks what comes back.
// Each test posts field texts under the page's store node, sends a button event, and then reads
// results both from the page object and from the store. The fixture owns the page and the
// temporary files it works with, and the page keeps its state between events, so later steps in a
// test build on earlier ones. The tests cover the stroke with its feed table, the estimate,
// ignored events, saving and loading, and the report tables.
constexpr const char* kFeedSession = "SN0";
constexpr const char* kFeedPage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.";
constexpr const char* kFeedDialog = "IDD_MOTION_PROFILE_ROLL_FEED";
constexpr const char* kFeedTab = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.MOTION_PROFILE_TAB";

// A null unit leaves the field's _UNIT key untouched, which suits selections such as the law or
// the tab's option, as they carry no unit.
void PostFeed(const CLunexString& key, const char* value, const char* unit) {
  SetStoreText(CLunexString(kFeedPage) + key, value);
  if (unit != nullptr) SetStoreText(CLunexString(kFeedPage) + key + "_UNIT", unit);
}

// The worked stroke as the motion-profile tab posts it.
void PostWorkedStroke(const char* velocity) {
  // FEED_TIME_ANGLE picks the angle, so the posted feed time of 0.5 s does not enter the result:
  // the expected cycle follows from 90 degrees alone.
  const struct {
    const char* key;
    const char* value;
    const char* unit;
  } fields[] = {{"SPEED", velocity, "20"},
                {"ACCELERATION", "4", "81"},
                {"TRANSIENT_TIME", "0.05", "16"},
                {"MAX_FEED_LENGTH", "1", "3"},
                {"MIN_FEED_LENGTH", "0.1", "3"},
                {"FEED_ANGLE", "90", "71"},
                {"FEED_TIME", "0.5", "16"},
                {"FEED_TIME_ANGLE", "VALUE_FEED_ANGLE", nullptr},
                {"MOTION_LAW", "LAW_LINEAR", nullptr}};
  for (const auto& field : fields)
    PostFeed(CLunexString("BEWEGUNGSPROFIL.") + field.key, field.value, field.unit);
}

}  // namespace

class CRollFeedControllerTest : public CRollFeedTest {
protected:
  // The base fixture goes first because the temporary directory lies in its folder, and the
  // temporary files are registered before the page is made. If the assertion fails, the page stays
  // null and the test body is not run.
  void SetUp() override {
    CRollFeedTest::SetUp();
    ASSERT_TRUE(m_tmpFiles.SetTempDir(m_folder.Path()));
    SetApplicationTmpFiles(&m_tmpFiles);
    m_page = std::make_unique<CRollFeedIntermittedController>();
  }
  // Undoes SetUp in reverse: the page goes while the temporary files are still registered, and the
  // registration, a plain pointer to a member, is cleared before that member dies.
  void TearDown() override {
    m_page.reset();
    SetApplicationTmpFiles(nullptr);
    CRollFeedTest::TearDown();
  }
  // Tells two results apart: the event's return value is expected to be true here, while the
  // handled flag goes back to the caller. Without a page argument the event goes to the fixture's
  // own page.
  bool Send(const char* event, CRollFeedIntermittedController* page = nullptr) {
    bool handled = false;
    EXPECT_TRUE(
        (page != nullptr ? page : m_page.get())->OnDialogEvent(handled, kFeedSession, event, kFeedDialog));
    return handled;
  }
  // The message is read from the general motion-profile node, not from the roll feed's own node in
  // kFeedPage.
  static CLunexString PageError() { return Text("SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.ERROR_MESSAGE"); }

  CTmpFiles m_tmpFiles;
  std::unique_ptr<CRollFeedIntermittedController> m_page;
};

TEST_F(CRollFeedControllerTest, TheCalculateButtonBuildsTheStrokeAndTheFeedTable) {
  EXPECT_EQ(m_page->GetText("MOTION_PROFILE_TAB"), "BEWEGUNGSPROFIL");
  EXPECT_EQ(m_page->GetApplicationKey(), "ROLL_FEED");
  EXPECT_TRUE(Send("INIT"));
  EXPECT_EQ(Text(kFeedTab), "BEWEGUNGSPROFIL");
  EXPECT_EQ(Text(CLunexString(kFeedPage) + "VORSCHUBTABELLE.VORSCHUBTABELLE_IMAGE").find("/tmp/"), 0u);

  PostWorkedStroke("1");
  EXPECT_TRUE(Send("IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON"));
  // The ramps take 1 / 4 = 0.25 s and 0.125 m each, leaving 0.75 m at 1 m/s. With 0.05 s to settle
  // the feed lasts 1.3 s. That is 90 of 360 degrees, so the cycle is 5.2 s and the second wait is
  // 5.2 - 1.3 = 3.9 s.
  ExpectRollFeedPhases(m_page->GetMotionProfile(), {{"ACCELERATE", 0.25, 0.125},
                                                    {"CONSTANT", 0.75, 0.75},
                                                    {"BRAKE", 0.25, 0.125},
                                                    {"WAIT", 0.05, 0},
                                                    {"WAIT", 3.9, 0}});
  // 60 s / 5.2 s per cycle gives 11.538 strokes a minute.
  EXPECT_NEAR(m_page->GetMotionData().GetData().GetDouble("ID_STROKE_RATE", "99"), 11.538461538461538,
              kRollFeedTolerance);
  EXPECT_EQ(m_page->GetFeedTable().GetRows().size(), 11u);
  // The key follows the table: it gains the suffix once there are rows and loses it below when the
  // table is empty.
  EXPECT_EQ(m_page->GetApplicationKey(), "ROLL_FEED_WITH_FEED_TABLE");
  // Indices start at 0, so 10 is the last of the 11 rows.
  EXPECT_TRUE(CQNSStore::Exists(MakeIndexedKey(CLunexString(kFeedPage) + "VORSCHUBTABELLE.FEED_TABLE", 10)));
  const CQNTechvalue fastest = m_page->GetTechvalue("V_MAX", "21");
  EXPECT_EQ(fastest.GetUnit(), "21");
  EXPECT_NEAR(fastest.GetValue("21"), 60, 1e-9);

  // Rows 0.1 to 0.25 m are triangles, from 0.28 m on trapezes: the ends and both sides of the
  // change.
  ASSERT_EQ(m_page->GetFeedTableCaseCount(), 4);
  // Case 1 is the longest feed, 1 m, so its phases equal those of the stroke itself. Valid indices
  // run from 0 to 3; others give null.
  const std::unique_ptr<CMotionProfile> last = m_page->GetFeedTableCaseProfile(1);
  ASSERT_NE(last, nullptr);
  ExpectRollFeedPhases(*last, {{"ACCELERATE", 0.25, 0.125},
                               {"CONSTANT", 0.75, 0.75},
                               {"BRAKE", 0.25, 0.125},
                               {"WAIT", 0.05, 0},
                               {"WAIT", 3.9, 0}});
  EXPECT_EQ(m_page->GetFeedTableCaseProfile(4), nullptr);
  EXPECT_EQ(m_page->GetFeedTableCaseProfile(-1), nullptr);

  // A refused stroke empties the profile, tells why, and still recomputes the table.
  PostFeed("BEWEGUNGSPROFIL.FEED_ANGLE", "0", "71");
  EXPECT_TRUE(Send("IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON"));
  EXPECT_EQ(m_page->GetMotionProfile().GetPhaseCount(), 0);
  EXPECT_EQ(PageError(), "ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE");
  // The row count does not depend on the feed angle, so an angle of 0 leaves all 11 rows.
  EXPECT_EQ(m_page->GetFeedTable().GetRows().size(), 11u);
  // Without a velocity no row can be made either.
  PostWorkedStroke("0");
  EXPECT_TRUE(Send("IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON"));
  EXPECT_EQ(PageError(), "ERROR_ROLL_FEED_POSITIVE_VELOCITY");
  EXPECT_TRUE(m_page->GetFeedTable().GetRows().empty());
  EXPECT_EQ(m_page->GetApplicationKey(), "ROLL_FEED");
}

TEST_F(CRollFeedControllerTest, TheEstimateIsCalculatedAndAppliedToTheStroke) {
  EXPECT_TRUE(Send("INIT"));
  PostFeed("ESTIMATE_DYNAMICS.STROKE_RATE", "30", "99");
  PostFeed("ESTIMATE_DYNAMICS.FEED_ANGLE", "90", "71");
  PostFeed("ESTIMATE_DYNAMICS.MAX_FEED_LENGTH", "1", "3");
  PostFeed("ESTIMATE_DYNAMICS.TRANSIENT_TIME", "0.05", "16");
  PostFeed("ESTIMATE_DYNAMICS.FEED_TIME_ANGLE", "VALUE_FEED_ANGLE", nullptr);
  SetStoreText(kFeedTab, "ESTIMATE_DYNAMICS");
  EXPECT_TRUE(Send("IDC_ESTIMATE_DYNAMICS_CALCULATE_BUTTON"));
  // Read back from the page after the event, in the page's six digits.
  EXPECT_NEAR(m_page->GetEstimate().GetData().GetDouble("ID_POLYNOM2_SPEED", "20"), 4.444444444444445, 1e-5);
  EXPECT_EQ(Text(CLunexString(kFeedPage) + "ESTIMATE_DYNAMICS.ESTIMATE_DYNAMICS_ERROR_MESSAGE"), "");
  EXPECT_EQ(m_page->GetText("MOTION_PROFILE_TAB"), "ESTIMATE_DYNAMICS");

  // Applied without a selected line: no law, no velocity, and the rebuild refuses.
  EXPECT_TRUE(Send("IDC_ESTIMATE_DYNAMICS_APPLY_BUTTON"));
  EXPECT_EQ(Text(kFeedTab), "BEWEGUNGSPROFIL");
  EXPECT_EQ(m_page->GetText("MOTION_PROFILE_TAB"), "BEWEGUNGSPROFIL");
  EXPECT_EQ(m_page->GetMotionProfile().GetPhaseCount(), 0);
  EXPECT_EQ(m_page->GetMotionData().GetMotionLaw(), "");
  EXPECT_EQ(PageError(), "ERROR_ROLL_FEED_POSITIVE_VELOCITY");

  // The linear line: a triangle over 1 m to 2 m in 0.45 s plus the settling.
  PostFeed("ESTIMATE_DYNAMICS.ESTIMATE_DYNAMICS_TABLE", "0", nullptr);
  EXPECT_TRUE(Send("IDC_ESTIMATE_DYNAMICS_APPLY_BUTTON"));
  EXPECT_EQ(m_page->GetMotionData().GetMotionLaw(), "LAW_LINEAR");
  // The estimated length of 1 m becomes the minimum and twice that the maximum.
  EXPECT_EQ(m_page->GetMotionData().GetData().GetDouble("ID_MIN_FEED_LENGTH", "3"), 1);
  EXPECT_EQ(m_page->GetMotionData().GetData().GetDouble("ID_MAX_FEED_LENGTH", "3"), 2);
  EXPECT_GT(m_page->GetMotionProfile().GetPhaseCount(), 0);
}

TEST_F(CRollFeedControllerTest, OtherEventsAreLeftAlone) {
  for (const char* event : {"IDC_VORGABE_CALCULATE_BUTTON", "SOMETHING_ELSE"}) {
    SCOPED_TRACE(event);
    bool handled = false;
    // Called directly rather than through Send, so the flag shows what this handler alone does
    // with the event.
    m_page->OnOtherEvent(handled, kFeedSession, event, kFeedDialog);
    EXPECT_FALSE(handled);
  }
  bool handled = false;
  // A button the page knows is still ignored when it comes from another dialog.
  m_page->OnOtherEvent(handled, kFeedSession, "IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON", "IDD_OTHER");
  EXPECT_FALSE(handled);
}

TEST_F(CRollFeedControllerTest, TheProjectKeepsTheTabTheBlocksAndTheTable) {
  EXPECT_TRUE(Send("INIT"));
  PostWorkedStroke("1");
  // Selects the other tab before calculating, so that the saved tab differs from the one INIT
  // shows on a new page.
  SetStoreText(kFeedTab, "ESTIMATE_DYNAMICS");
  EXPECT_TRUE(Send("IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON"));
  ASSERT_TRUE(m_page->Save("SN0.SAVED"));
  EXPECT_EQ(CQNSStore::GetIntOr("SN0.SAVED.FEED_TABLE_DATA.FEED_TABLE.SIZE", 0), 11);

  CRollFeedIntermittedController loaded;
  ASSERT_TRUE(loaded.Load("SN0.SAVED"));
  EXPECT_EQ(loaded.GetText("MOTION_PROFILE_TAB"), "ESTIMATE_DYNAMICS");
  EXPECT_EQ(loaded.GetFeedTable().GetRows().size(), 11u);
  // Blanked so that the tab found after INIT must have been written by the loaded page, not left
  // over from the first one.
  SetStoreText(kFeedTab, "");
  EXPECT_TRUE(Send("INIT", &loaded));
  EXPECT_EQ(Text(kFeedTab), "ESTIMATE_DYNAMICS");

  // A table saved without its version is recomputed from the loaded stroke, not shown.
  ASSERT_TRUE(CQNSStore::Delete("SN0.SAVED.FEED_TABLE_DATA.FEED_TABLE"));
  // The page's own copy goes too, so the last check can tell that loading recomputes the table
  // without writing it to the page.
  ASSERT_TRUE(CQNSStore::Delete(CLunexString(kFeedPage) + "VORSCHUBTABELLE.FEED_TABLE"));
  CRollFeedIntermittedController old;
  ASSERT_TRUE(old.Load("SN0.SAVED"));
  EXPECT_EQ(old.GetFeedTable().GetRows().size(), 11u);
  EXPECT_FALSE(old.GetFeedTable().IsOldVersion());
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kFeedPage) + "VORSCHUBTABELLE.FEED_TABLE"));
}

TEST_F(CRollFeedControllerTest, TheReportTables) {
  PostWorkedStroke("1");
  EXPECT_TRUE(Send("IDC_BEWEGUNGSPROFIL_CALCULATE_BUTTON"));
  const struct {
    const char* title;
    size_t rows, cells;
  } sections[] = {{"Motion Profile Total", 3, 4}, {"Feed Table Total", 2, 4},     {"Feed Table Data", 11, 6},
                  {"Motion Profile", 5, 6},       {"Title Motion Profile", 1, 6}, {"Title Feed Table", 1, 6}};
  // The data tables have one row per feed length (11) and per phase (5); their titles are separate
  // tables of one row with the same six cells.
  for (const auto& section : sections) {
    SCOPED_TRACE(section.title);
    ReportRows rows;
    ASSERT_TRUE(m_page->WriteReportTable(section.title, rows));
    ASSERT_EQ(rows.size(), section.rows);
    EXPECT_EQ(rows[0].size(), section.cells);
  }
  ReportRows rows;
  ASSERT_TRUE(m_page->WriteReportTable("Title Feed Table", rows));
  EXPECT_EQ(rows[0][0], "FTTitle Feed Length");
  EXPECT_EQ(rows[0][5], "FTTitle Profile");
  rows.clear();
  ASSERT_TRUE(m_page->WriteReportTable("Motion Profile", rows));
  // Rows follow the phases: 3 is the settling wait, and 1 is the constant phase, whose speed cell
  // shows 1 m/s.
  EXPECT_EQ(rows[3][0], "WAIT/direction forward");
  EXPECT_EQ(rows[1][4], FormatValueWithUnit(GetUnitFormatTable(), "20", true, false, 1));
  // An unknown title is refused by the return value.
  EXPECT_FALSE(m_page->WriteReportTable("Something", rows));
}
