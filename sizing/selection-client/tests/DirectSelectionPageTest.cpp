// DirectSelectionPageTest.cpp - the direct selection's page: its six working points with their
// conditions, the selected row, the page events and the report and details views.
#include "selection-client/direct-selection/ADirectSelectionHandler.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/text/CLunexStringList.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/tests/DirectSelectionTestSupport.h"

namespace {

using DirectSelectionPageTest = CDirectSelectionTest;

// A result list of the given number of drives with distinct motors.
void FillDrives(CDrives& drives, int count) {
  // Names the motors after their index, MOTOR0, MOTOR1 and so on. release() ends the unique_ptr's
  // ownership, so from there on the pointer handed to the list is the one that counts.
  for (int i = 0; i < count; ++i) {
    auto drive = std::make_unique<CDrive>();
    drive->SetString("Motor", CLunexString().Format("MOTOR%d", i));
    drives.Append(drive.release());
  }
}

}  // namespace

// INIT starts the page afresh: whatever the handler held, it ends with six zero points, and the
// page shows them together with the three condition choices of each point.
TEST_F(DirectSelectionPageTest, InitWritesSixPointsWithTheirConditionChoices) {
  CServoRotativeSelectionHandler handler;
  // The handler is first given a non-zero point and then cut to five, so both the zeros on the
  // page and the size of six must come from INIT.
  SetPoints(handler, {{"5", "6", "1"}});
  handler.GetWorkingPoints().resize(5);
  bool handled = false;
  ASSERT_TRUE(handler.OnDialogEvent(handled, kSession, "INIT", "IDD_DIRECT_SELECTION"));
  EXPECT_TRUE(handled);
  ASSERT_EQ(6u, handler.GetWorkingPoints().size());
  for (int point = 1; point <= 6; ++point) {
    SCOPED_TRACE(point);
    const CLunexString number = CLunexString().Format("%d", point);
    // A speed is shown without decimals and a torque with two, hence "0" against "0.00" for the
    // same zero.
    EXPECT_EQ("0", PageValue(("N" + number).c_str()));
    EXPECT_EQ("0.00", PageValue(("M" + number).c_str()));
    EXPECT_EQ("0", PageValue(("CONDITION" + number).c_str()));
    const char* texts[3] = {"below peak torque", "below short-time torque", "below continuous torque"};
    // The id of a choice equals its index in the list, and it is also what CONDITIONn holds: "0"
    // stands for the peak, "1" for the short-time and "2" for the continuous torque.
    for (int item = 0; item < 3; ++item) {
      const CLunexString itemKey = CLunexString().Format("CONDITION%d_ITEMS[%d].", point, item);
      EXPECT_EQ(CLunexString().Format("%d", item), PageValue((itemKey + "id").c_str()));
      EXPECT_EQ(texts[item], PageValue((itemKey + "text").c_str()));
    }
  }
  EXPECT_EQ("false", PageValue("WORKING_POINTS_CHANGED"));
}

TEST_F(DirectSelectionPageTest, SelectedRowOutsideTheListSelectsNothing) {
  CServoRotativeSelectionHandler handler;
  FillDrives(handler.GetResults(), 2);
  // With two drives the valid rows are 0 and 1. "2" is the first index past the end, and an empty
  // text counts as no row, not as row 0.
  const struct {
    const char* row;
    int index;
  } rows[] = {{"-1", -1}, {"", -1}, {"2", -1}, {"7", -1}, {"1", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    SetPageValue("MOTOR_SELECTED", row.row);
    EXPECT_EQ(row.index, handler.GetSelectedIndex(kSession));
    // Selecting with an index of -1 is allowed and leaves the handler without a selected drive, so
    // callers have to check GetSelectedDrive for null.
    handler.SelectDriveAtIndex(kSession);
    EXPECT_EQ(row.index >= 0, handler.GetSelectedDrive() != nullptr);
  }
}

TEST_F(DirectSelectionPageTest, LeavingEventsReadThePageButDoNotWriteIt) {
  // The flag tells whether the event writes the page back after reading it. The two buttons and
  // EXIT leave the page, REFRESH stays on it.
  const struct {
    const char* event;
    bool written;
  } events[] = {
      {"EXIT", false}, {"IDC_WEITER_BUTTON", false}, {"IDC_ZURUECK_BUTTON", false}, {"REFRESH", true}};
  for (const auto& row : events) {
    SCOPED_TRACE(row.event);
    (void)CQNSStore::Remove(kSession);
    // A new handler with zero points and an emptied session in each round, so the values checked
    // below can come from nothing but this round's page.
    CServoRotativeSelectionHandler handler;
    SetPoints(handler, {});
    // Just the first point is put on the page. The handler must take it over for each of the
    // events, while N2 can exist afterwards only if the handler wrote its own points.
    SetPageValue("N1", "1500");
    SetPageValue("M1", "2.5");
    SetPageValue("CONDITION1", "2");
    bool handled = false;
    ASSERT_TRUE(handler.OnDialogEvent(handled, kSession, row.event, "IDD_DIRECT_SELECTION"));
    EXPECT_EQ("1500", handler.GetWorkingPoints()[0].xValue);
    EXPECT_EQ("2", handler.GetWorkingPoints()[0].condition);
    // Only a written page holds the second point.
    EXPECT_EQ(row.written, CQNSStore::Exists(CLunexString(kPage) + "N2"));
  }
}

TEST_F(DirectSelectionPageTest, PageEventsOfTheDirectSelection) {
  CServoRotativeSelectionHandler handler;
  SetPoints(handler, {});
  bool handled = false;
  // Another dialog: nothing read, nothing written.
  SetPageValue("N1", "1500");
  // The return value and the flag say different things: true means that no error occurred, handled
  // false that the event was for somebody else.
  ASSERT_TRUE(handler.OnDialogEvent(handled, kSession, "IDC_WEITER_BUTTON", "IDD_OTHER"));
  EXPECT_FALSE(handled);
  // N1 on the page says 1500, so a "0" in the handler shows that the page was not read for a
  // foreign dialog.
  EXPECT_EQ("0", handler.GetWorkingPoints()[0].xValue);
  EXPECT_EQ("", Served("QNSUBMITEVENT"));

  // Taking without a selected drive.
  ASSERT_TRUE(handler.OnDialogEvent(handled, kSession, "IDC_WEITER_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_TRUE(handled);
  // The refusal takes three entries: the message for the user, REJECT for the drive, and
  // DO_NOTHING as the submit event in place of a change of page.
  EXPECT_EQ("Select a drive", Served("DLGDATA.DLGVARS.ERROR_MESSAGE"));
  EXPECT_EQ("REJECT", Served("DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"));
  EXPECT_EQ("DO_NOTHING", Served("QNSUBMITEVENT"));

  // Back, and the unfinished-save button left to the enclosing handler.
  ASSERT_TRUE(handler.OnDialogEvent(handled, kSession, "IDC_ZURUECK_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_EQ("SELECTION_PROJECT_LIST", Served("DLGDATA.DLGVARS.CURRENT_STAGE"));
  // The event returns true with handled false, although the dialog is the handler's own; an
  // enclosing handler relies on that to do the saving.
  ASSERT_TRUE(handler.OnDialogEvent(handled, kSession, "IDC_SAVE_UNFINISHED_BUTTON", "IDD_DIRECT_SELECTION"));
  EXPECT_FALSE(handled);
}

TEST_F(DirectSelectionPageTest, ReportAndDetailsViewsOfThePoints) {
  CServoRotativeSelectionHandler handler;
  // The second point has condition "7", which is none of the three choices. Its text comes out
  // empty in the report and in the details, without an error.
  SetPoints(handler, {{"1500", "2.5", "0"}, {"10", "1", "7"}});
  std::vector<CLunexStringList> rows;
  ASSERT_TRUE(handler.WriteReportTable(rows, "Title Working Points"));
  // The title table is a single row of four column headings. The rows are cleared after it, so
  // that the six counted next are the points alone.
  ASSERT_EQ(1u, rows.size());
  ASSERT_EQ(4, rows[0].GetSize());
  EXPECT_EQ("Point", rows[0][0]);
  EXPECT_EQ("M[Nm]", rows[0][1]);
  EXPECT_EQ("n[1/min]", rows[0][2]);
  EXPECT_EQ("Condition", rows[0][3]);
  rows.clear();
  ASSERT_TRUE(handler.WriteReportTable(rows, "Working Points"));
  ASSERT_EQ(6u, rows.size());
  EXPECT_EQ("Point 1", rows[0][0]);
  // The report puts the torque before the speed, while a point holds the speed first: {"1500",
  // "2.5", "0"} becomes "2.50" and then "1500".
  EXPECT_EQ("2.50", rows[0][1]);
  EXPECT_EQ("1500", rows[0][2]);
  EXPECT_EQ("M < Mmax", rows[0][3]);
  EXPECT_EQ("", rows[1][3]);
  // A table name the handler does not know gives false, which lets a caller tell it from a table
  // that was written.
  EXPECT_FALSE(handler.WriteReportTable(rows, "Motion Profile"));

  DetailsLineList lines;
  handler.WriteWorkingPointTable(lines);
  DetailsLineVector ordered;
  lines.ToVector(ordered);
  // Six points with three lines each make 18. Point p, counted from 0, starts at index 3 * p and
  // has its condition at 3 * p + 2, so index 5 is the condition of the second point, the one with
  // the unknown "7".
  ASSERT_EQ(18u, ordered.size());
  EXPECT_EQ("DID_PUNKT1_X", ordered[0].second.id);
  EXPECT_EQ("Point 1 (n):", ordered[0].second.text);
  EXPECT_EQ("Point 1 (Condition):", ordered[2].second.text);
  EXPECT_EQ(4, ordered[2].second.style);
  EXPECT_EQ("", ordered[5].second.value);

  const struct {
    int kind;
    size_t points;
  } kinds[] = {{2, 5}, {3, 0}, {4, 0}, {7, 0}};
  for (const auto& row : kinds) {
    // The vector starts with one point, so a size of 0 shows that GetCurvePoints also empties it
    // for the kinds that have no points here.
    SpeedValuePoints points{{1, 1}};
    handler.GetCurvePoints(points, row.kind);
    EXPECT_EQ(row.points, points.size()) << row.kind;
  }
}
