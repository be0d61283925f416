// RollFeedTableTest.cpp - the roll feed's feed table, its load cases and the dynamics estimate,
// on the worked stroke: law "LAW_LINEAR", 1 m/s, 4 m/s², 0.05 s to settle, feed angle 90.
//
// The ramps cover 0.125 m each, so feeds up to 0.25 m are triangles: 0.2 m takes 2·√(0.2/4) s
// and peaks at √(0.2·4) m/s; 1 m is a trapeze of 1.25 s at 1 m/s. The estimate at 30 strokes a
// minute has a cycle of 2 s and, with the angle 90, a window of 0.5 s: a triangle over 1 m in
// 0.45 s peaks at 2/0.45 m/s and 4/0.45² m/s².
#include "profiles/special/CRollFeedFeedTableData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "profiles/special/CRollFeedEstimateDynamicsData.h"
#include "profiles/tests/RollFeedTestSupport.h"

namespace {

// The page keys below begin with this session's name, so it has to change together with them.
constexpr const char* kRollFeedSession = "SN0";
constexpr const char* kTablePage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.VORSCHUBTABELLE";
constexpr const char* kEstimatePage = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROLL_FEED.ESTIMATE_DYNAMICS";
constexpr const char* kProjectNode = "PROJECT.ROLL_FEED.FEED_TABLE_DATA";

// Sets how many intervals the table is divided into. That is not the number of rows: "2" gives
// three lengths.
void SetFeedRowCount(const char* text) {
  SetStoreText(CLunexString(kRollFeedSession) + ".PROJECT.SETTINGS.ROLL_FEED_TABLE_ROWCOUNT", text);
}

// Takes the smallest length first, whereas Calculate wants the largest first. The true makes the
// stroke rate follow the angle of 90 and not the feed time of 0.5 s, the opposite sense of the
// byTime flags in the estimate tests.
void CalculateWorked(CRollFeedFeedTableData& table, double minimum, double maximum) {
  table.Calculate(kRollFeedSession, CQNTechvalue("3", maximum), CQNTechvalue("3", minimum),
                  CQNTechvalue("16", 0.5), CQNTechvalue("71", 90), CQNTechvalue("16", 0.05),
                  CQNTechvalue("20", 1), CQNTechvalue("81", 4), true, kLawLinear);
}

// Fills just the length and the shape; the other fields keep the defaults of the row type.
RollFeedTableRow FeedRow(double length, bool triangle) {
  RollFeedTableRow row;
  row.feedLength = length;
  row.triangle = triangle;
  return row;
}

// Writes three of the six fields that Save stores, which is enough for Load to take the row. The
// time of 10 + i tells the rows apart, and row 0 alone is a triangle.
void StoreFeedRow(int i, double length) {
  const CLunexString key = MakeIndexedKey(CLunexString(kProjectNode) + ".FEED_TABLE.TABLE", i);
  ASSERT_TRUE(CQNSStore::SetDouble(key + ".FEED_LENGTH", length));
  ASSERT_TRUE(CQNSStore::SetDouble(key + ".FEED_Time", 10 + i));
  ASSERT_TRUE(CQNSStore::SetBool(key + ".IS_TRIANGLE", i == 0));
}

// Width and height from a PNG file's header; 0 when it is none.
std::pair<unsigned, unsigned> FeedPngSize(const CLunexString& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return {0, 0};
  // A PNG file starts with an 8-byte signature, then the length and type of its first chunk, 4
  // bytes each. Width and height follow at 16 and 20, so 24 bytes are enough.
  unsigned char header[24] = {};
  const size_t read = std::fread(header, 1, sizeof header, f);
  // Closed before the checks, so that the returns below need no clean-up.
  std::fclose(f);
  if (read != sizeof header || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  // PNG numbers have their highest byte first. The bytes become unsigned before the shift, as a
  // byte of 128 or more moved up by 24 would not fit a signed int. Example: 0, 0, 3, 7 gives 3·256
  // + 7 = 775.
  const auto big = [&header](int at) {
    return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) | (unsigned(header[at + 2]) << 8) |
           unsigned(header[at + 3]);
  };
  return {big(16), big(20)};
}

}  // namespace

class CRollFeedTableTest : public CRollFeedTest {};

TEST_F(CRollFeedTableTest, TheTableRunsInEqualStepsFromTheSmallestToTheLargestLength) {
  // Ten intervals from 0.1 to 0.5 give steps of 0.04 and eleven lengths. No interval leaves the
  // smallest length alone, a negative setting leaves nothing. Four intervals from 0 step by 0.125,
  // and the row for 0 drops out.
  const struct {
    const char* name;
    const char* setting;  // nullptr: not set
    double minimum;
    std::vector<double> lengths;
  } cases[] = {
      {"default ten intervals",
       nullptr,
       0.1,
       {0.1, 0.14, 0.18, 0.22, 0.26, 0.3, 0.34, 0.38, 0.42, 0.46, 0.5}},
      {"no interval", "0", 0.1, {0.1}},
      {"negative setting", "-1", 0.1, {}},
      {"a smallest length of 0 is left out", "4", 0, {0.125, 0.25, 0.375, 0.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting stays in the store for the following rows, so the row without one has to remain
    // first.
    if (c.setting != nullptr) SetFeedRowCount(c.setting);
    CRollFeedFeedTableData table;
    CalculateWorked(table, c.minimum, 0.5);
    ASSERT_EQ(table.GetRows().size(), c.lengths.size());
    for (size_t i = 0; i < c.lengths.size(); ++i) {
      EXPECT_NEAR(table.GetRows()[i].feedLength, c.lengths[i], kRollFeedTolerance) << i;
    }
    if (c.lengths.size() > 1) {
      // Compared exactly: the last length is the given maximum, free of the rounding that adding
      // up steps could bring.
      EXPECT_EQ(table.GetRows().back().feedLength, 0.5);
    }
    // The version is set even when the table has no rows.
    EXPECT_EQ(table.GetVersion(), 2);
  }
  // A setting beyond what a table is divided into is taken as the bound.
  SetFeedRowCount("2147483647");
  // The largest int would otherwise ask for billions of rows; the setting is capped at 1000
  // intervals.
  EXPECT_EQ(CRollFeedFeedTableData::GetRowCountSetting(kRollFeedSession), 1000);
}

TEST_F(CRollFeedTableTest, ARowTellsTheStrokesTimeRateAndPeaks) {
  // The time includes the settling: 2·√(0.2/4) + 0.05 = 0.497 s for the triangle and 1.25 + 0.05 s
  // for the trapeze. The triangle stays below the allowed 1 m/s but still uses the full 4 m/s².
  const struct {
    const char* name;
    double length, time, speed, acceleration;
    bool triangle;
  } cases[] = {
      {"triangle", 0.2, 0.4972135954999579, 0.894427190999916, 4, true},
      {"trapeze", 1, 1.3, 1, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQNTechvalue time, rate, speed, acceleration;
    // Starts as the opposite of the expected answer, so the check below fails unless ComputeRow
    // writes it.
    bool triangle = !c.triangle;
    ASSERT_TRUE(CRollFeedFeedTableData::ComputeRow(CQNTechvalue("3", c.length), CQNTechvalue("16", 0.5),
                                                   CQNTechvalue("71", 90), CQNTechvalue("16", 0.05),
                                                   CQNTechvalue("20", 1), CQNTechvalue("81", 4), true,
                                                   kLawLinear, time, rate, speed, acceleration, triangle));
    EXPECT_EQ(triangle, c.triangle);
    EXPECT_NEAR(time.GetValue("16"), c.time, kRollFeedTolerance);
    // The feed takes 90 of the cycle's 360 degrees, which gives 15/time: about 30.2 strokes per
    // minute for the triangle and 11.5 for the trapeze.
    EXPECT_NEAR(rate.GetValue("99"), 60.0 * 90 / (360 * c.time), kRollFeedTolerance);
    EXPECT_NEAR(speed.GetValue("20"), c.speed, kRollFeedTolerance);
    EXPECT_NEAR(acceleration.GetValue("81"), c.acceleration, kRollFeedTolerance);
  }
  CQNTechvalue time, rate, speed, acceleration;
  bool triangle = false;
  // A length of 0 makes no stroke, in line with the table that leaves out its row for 0.
  EXPECT_FALSE(CRollFeedFeedTableData::ComputeRow(CQNTechvalue("3", 0), CQNTechvalue("16", 0.5),
                                                  CQNTechvalue("71", 90), CQNTechvalue("16", 0.05),
                                                  CQNTechvalue("20", 1), CQNTechvalue("81", 4), true,
                                                  kLawLinear, time, rate, speed, acceleration, triangle));
  // Without a velocity no trapeze can be made: the row is left out.
  CRollFeedFeedTableData table;
  table.Calculate(kRollFeedSession, CQNTechvalue("3", 1), CQNTechvalue("3", 0.5), CQNTechvalue("16", 0.5),
                  CQNTechvalue("71", 90), CQNTechvalue("16", 0.05), CQNTechvalue("20", 0),
                  CQNTechvalue("81", 4), true, kLawLinear);
  // The lengths from 0.5 to 1 m all drop out; a failed row leaves no gap or placeholder.
  EXPECT_TRUE(table.GetRows().empty());
}

TEST_F(CRollFeedTableTest, TheTableIsSavedWithItsVersionAndLoadedAsFarAsRowsAreStored) {
  CRollFeedFeedTableData table;
  CalculateWorked(table, 0.1, 0.5);
  ASSERT_TRUE(table.Save(kProjectNode));
  const CLunexString node = kProjectNode;
  EXPECT_EQ(CQNSStore::GetIntOr(node + ".FEED_TABLE.VERSION", 0), 2);
  // Ten intervals make eleven rows, so the last index below is 10.
  EXPECT_EQ(CQNSStore::GetIntOr(node + ".FEED_TABLE.SIZE", 0), 11);
  const CLunexString last = MakeIndexedKey(node + ".FEED_TABLE.TABLE", 10);
  for (const char* field :
       {"FEED_LENGTH", "FEED_Time", "STROKE_RATE", "MAX_SPEED", "MAX_ACC", "IS_TRIANGLE"}) {
    EXPECT_TRUE(CQNSStore::Exists(last + "." + field)) << field;
  }
  CRollFeedFeedTableData loaded;
  ASSERT_TRUE(loaded.Load(kProjectNode));
  ASSERT_EQ(loaded.GetRows().size(), 11u);
  // Exact comparison: the doubles have to come back from the store without loss.
  EXPECT_EQ(loaded.GetRows()[3].feedLength, table.GetRows()[3].feedLength);
  // Row 3 is 0.1 + 3·0.04 = 0.22 m, below the 0.25 m where trapezes begin.
  EXPECT_EQ(loaded.GetRows()[3].triangle, true);
  EXPECT_EQ(loaded.GetRows()[10].time, table.GetRows()[10].time);
  EXPECT_FALSE(loaded.IsOldVersion());

  // Three rows are stored each time while SIZE claims something else. SIZE is no more than an
  // upper bound: loading ends where the stored rows end, and a negative size loads none.
  const struct {
    const char* name;
    int size;
    size_t rows;
  } sizes[] = {
      {"as stored", 3, 3}, {"a forged size", std::numeric_limits<int>::max(), 3}, {"negative", -4, 0}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.name);
    // Removes the eleven rows saved above; otherwise the oversized case would find more than the
    // three written here.
    ASSERT_TRUE(CQNSStore::Delete(node + ".FEED_TABLE"));
    ASSERT_TRUE(CQNSStore::SetInt(node + ".FEED_TABLE.VERSION", 2));
    ASSERT_TRUE(CQNSStore::SetInt(node + ".FEED_TABLE.SIZE", c.size));
    for (int i = 0; i < 3; ++i) StoreFeedRow(i, 0.1 * (i + 1));
    ASSERT_TRUE(loaded.Load(kProjectNode));
    // The same object is loaded again and again, so Load has to replace its rows and not add to
    // them.
    ASSERT_EQ(loaded.GetRows().size(), c.rows);
    for (size_t i = 0; i < c.rows; ++i) {
      EXPECT_NEAR(loaded.GetRows()[i].feedLength, 0.1 * double(i + 1), kRollFeedTolerance);
      EXPECT_EQ(loaded.GetRows()[i].time, 10.0 + double(i));
      EXPECT_EQ(loaded.GetRows()[i].triangle, i == 0);
    }
  }
  // Without a version the table is one to recompute.
  ASSERT_TRUE(CQNSStore::Delete(node + ".FEED_TABLE.VERSION"));
  // Load still answers true without a version; the caller has to ask IsOldVersion to learn that
  // the table needs computing again.
  ASSERT_TRUE(loaded.Load(kProjectNode));
  EXPECT_TRUE(loaded.GetRows().empty());
  EXPECT_TRUE(loaded.IsOldVersion());
}

TEST_F(CRollFeedTableTest, TheLoadCasesAreTheEndsAndTheLastChangeToATrapeze) {
  // The expected indices come in a fixed order: first row, last row, last triangle, first trapeze,
  // each index once. With one triangle and two trapezes the last triangle is row 0, already taken,
  // which leaves 0, 2, 1. Without a change of shape the two ends remain, and a single row is
  // listed once.
  const struct {
    const char* name;
    std::vector<bool> triangles;
    std::vector<int> cases;
  } tables[] = {
      {"triangles then trapezes", {true, true, false, false}, {0, 3, 1, 2}},
      {"trapezes only", {false, false, false, false, false}, {0, 4}},
      {"change at the second row", {true, false, false}, {0, 2, 1}},
      {"change at the last row", {true, true, false}, {0, 2, 1}},
      {"one row", {false}, {0}},
      {"none", {}, {}},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.name);
    CRollFeedFeedTableData table;
    for (size_t i = 0; i < t.triangles.size(); ++i) {
      const RollFeedTableRow row = FeedRow(0.1 * double(i + 1), t.triangles[i]);
      // Time, rate and peaks are the same for each row, so the selection can rest on nothing but
      // position, length and shape.
      table.AddRow(CQNTechvalue("3", row.feedLength), CQNTechvalue("16", 1), CQNTechvalue("99", 10),
                   CQNTechvalue("20", 1), CQNTechvalue("81", 4), row.triangle);
    }
    std::vector<int> cases;
    // The answer is false just when there is no row to choose from.
    EXPECT_EQ(table.SelectCases(cases), !t.cases.empty());
    EXPECT_EQ(cases, t.cases);
  }
}

TEST_F(CRollFeedTableTest, ACaseProfileIsTheRowsStrokeSettlingAndRest) {
  // One interval gives exactly two rows: the 0.2 m triangle at index 0 and the 1 m trapeze at
  // index 1.
  SetFeedRowCount("1");
  CRollFeedFeedTableData table;
  CalculateWorked(table, 0.2, 1);
  ASSERT_EQ(table.GetRows().size(), 2u);
  const std::unique_ptr<CMotionProfile> trapeze =
      table.BuildCaseProfile(1, CQNTechvalue("16", 0.05), kLawLinear);
  ASSERT_NE(trapeze, nullptr);
  // 1.3 s of a cycle of 5.2 s with the angle 90.
  ExpectRollFeedPhases(*trapeze, {{"ACCELERATE", 0.25, 0.125},
                                  {"CONSTANT", 0.75, 0.75},
                                  {"BRAKE", 0.25, 0.125},
                                  {"WAIT", 0.05, 0},
                                  {"WAIT", 3.9, 0}});
  const std::unique_ptr<CMotionProfile> triangle =
      table.BuildCaseProfile(0, CQNTechvalue("16", 0.05), kLawLinear);
  ASSERT_NE(triangle, nullptr);
  // Half of 2·√(0.2/4) s for each ramp, which covers half of the 0.2 m.
  const double half = 0.4472135954999579 / 2;
  // With the angle 90 the feed and its settling fill a quarter of the cycle, so the rest is three
  // times their 0.497 s.
  ExpectRollFeedPhases(*triangle, {{"ACCELERATE", half, 0.1},
                                   {"BRAKE", half, 0.1},
                                   {"WAIT", 0.05, 0},
                                   {"WAIT", 3 * 0.4972135954999579, 0}});
  // With two rows, -1 and 2 are the nearest indices outside the table; both give no profile.
  EXPECT_EQ(table.BuildCaseProfile(-1, CQNTechvalue("16", 0.05), kLawLinear), nullptr);
  EXPECT_EQ(table.BuildCaseProfile(2, CQNTechvalue("16", 0.05), kLawLinear), nullptr);
}

TEST_F(CRollFeedTableTest, ThePageGetsTheRowsAndTheDiagram) {
  CTmpFiles tmpFiles;
  ASSERT_TRUE(tmpFiles.SetTempDir(m_folder.Path()));
  // This registers a pointer to a local object, so it has to be taken back before the test ends;
  // the nullptr further down does that.
  SetApplicationTmpFiles(&tmpFiles);
  CRollFeedFeedTableData table;
  CalculateWorked(table, 0.1, 0.5);
  table.WriteRowsToPage(kRollFeedSession);
  const CLunexString row = MakeIndexedKey(CLunexString(kTablePage) + ".FEED_TABLE", 10);
  EXPECT_EQ(GetStoreText(row + ".LENGTH"), FormatValueWithUnit(GetUnitFormatTable(), "3", true, false, 0.5));
  // Despite its name, the field TOTAL_TRAVEL shows the stroke rate, formatted with that value's
  // unit.
  EXPECT_EQ(GetStoreText(row + ".TOTAL_TRAVEL"),
            FormatValueWithUnit(GetUnitFormatTable(), "99", true, false, table.GetRows()[10].strokeRate));
  // The last row is 0.5 m, long enough for a trapeze; row 0 with 0.1 m is a triangle.
  EXPECT_EQ(GetStoreText(row + ".PROFILE"), "VALUE_TRAPEZ");
  EXPECT_EQ(GetStoreText(MakeIndexedKey(CLunexString(kTablePage) + ".FEED_TABLE", 0) + ".PROFILE"),
            "VALUE_TRIANGLE");

  table.WriteImage(kRollFeedSession);
  const CLunexString url = GetStoreText(CLunexString(kTablePage) + ".VORSCHUBTABELLE_IMAGE");
  ASSERT_EQ(url.find("/tmp/"), 0u);
  // The page holds an address below "/tmp/". Cutting those five characters leaves the file name,
  // which is looked up in the folder given to tmpFiles.
  const CLunexString file = CLunexString(m_folder.Path().c_str()) + "/" + url.substr(5).c_str();
  EXPECT_EQ(FeedPngSize(file), std::make_pair(775u, 270u));

  // A calculation and the defaults empty the page's table.
  table.SetDefaults();
  // SetDefaults has to clear the page as well as the object, or the page would go on showing rows
  // the table no longer has.
  EXPECT_FALSE(CQNSStore::Exists(CLunexString(kTablePage) + ".FEED_TABLE"));
  EXPECT_TRUE(table.GetRows().empty());
  // Without a place for pictures the page shows the empty one.
  SetApplicationTmpFiles(nullptr);
  table.WriteImage(kRollFeedSession);
  EXPECT_EQ(GetStoreText(CLunexString(kTablePage) + ".VORSCHUBTABELLE_IMAGE"), "/QNImages/leer.gif");
}

TEST_F(CRollFeedTableTest, TheReportRowsOfTheTable) {
  SetFeedRowCount("2");
  CRollFeedFeedTableData table;
  std::vector<CLunexStringList> rows;
  // An empty table has no rows to report and answers false.
  EXPECT_FALSE(table.GetTableRows(rows));
  CalculateWorked(table, 0.2, 1);
  ASSERT_TRUE(table.GetTotalsRows(rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "IDC_MIN_VORSCHUBLAENGE_LABEL");
  EXPECT_EQ(rows[0][3], FormatTechValueText(CQNTechvalue("3", 1), GetUnitFormatTable(), true, false));
  EXPECT_EQ(rows[1][0], "IDC_RASTER_LABEL");
  // Emptied first, so that the count below covers the table's rows alone.
  rows.clear();
  ASSERT_TRUE(table.GetTableRows(rows));
  ASSERT_EQ(rows.size(), 3u);
  // Six cells per row. Cell 1 is the stroke time including the settling, 1.3 s for the 1 m row,
  // and cell 5 names the shape.
  ASSERT_EQ(rows[2].GetSize(), 6);
  EXPECT_EQ(rows[2][1], FormatValueWithUnit(GetUnitFormatTable(), "16", true, false, 1.3));
  EXPECT_EQ(rows[0][5], "VALUE_TRIANGLE");
  EXPECT_EQ(rows[2][5], "VALUE_TRAPEZ");
}

class CRollFeedEstimateTest : public CRollFeedTest {
protected:
  // 30 strokes a minute, the angle 90, 1 m at most.
  static void SetWorkedEstimate(CRollFeedEstimateDynamicsData& estimate) {
    CMotionPhaseData& values = estimate.GetData();
    values.SetDouble("ID_STROKE_RATE", 30, "99");
    values.SetDouble("ID_FEED_ANGLE", 90, "71");
    values.SetDouble("ID_MAX_FEED_LENGTH", 1, "3");
    // Not used while the feed angle is selected. Neither the selection nor the settling time is
    // set here, so the worked window of 0.5 − 0.05 s rests on the block's defaults.
    values.SetDouble("ID_FEED_TIME", 0.3, "16");
  }
  static CLunexString EstimateError() {
    return GetStoreText(CLunexString(kEstimatePage) + ".ESTIMATE_DYNAMICS_ERROR_MESSAGE");
  }
};

TEST_F(CRollFeedEstimateTest, EachLawGetsThePeaksOfATriangleInTheFeedWindow) {
  CRollFeedEstimateDynamicsData estimate;
  SetWorkedEstimate(estimate);
  // Left over on purpose: a successful estimate has to empty the error text.
  SetStoreText(CLunexString(kEstimatePage) + ".ESTIMATE_DYNAMICS_ERROR_MESSAGE", "stale");
  ASSERT_TRUE(estimate.Estimate(kRollFeedSession));
  EXPECT_EQ(EstimateError(), "");
  // The POLYNOM2 fields carry the linear law's line: 2·1/0.45 m/s and 4·1/0.45² m/s².
  EXPECT_NEAR(estimate.GetData().GetDouble("ID_POLYNOM2_SPEED", "20"), 4.444444444444445, kRollFeedTolerance);
  EXPECT_NEAR(estimate.GetData().GetDouble("ID_POLYNOM2_ACCELERATION", "81"), 19.753086419753085,
              kRollFeedTolerance);
  // Over the same distance and time every law peaks at the same speed; its acceleration scales
  // with its factor CA (4 for the linear law in the fixture's factor table).
  const struct {
    const char* speed;
    const char* acceleration;
    double ca;
  } laws[] = {{"ID_POLYNOM3_SPEED", "ID_POLYNOM3_ACCELERATION", 6},
              {"ID_POLYNOM5_SPEED", "ID_POLYNOM5_ACCELERATION", 5.7735},
              {"ID_SIMPLE_SINE_SPEED", "ID_SIMPLE_SINE_ACCELERATION", 4.9348}};
  for (const auto& law : laws) {
    SCOPED_TRACE(law.speed);
    EXPECT_NEAR(estimate.GetData().GetDouble(law.speed, "20"), 4.444444444444445, 1e-9);
    // For the factor 6 this is 19.753·6/4 = 29.63 m/s².
    EXPECT_NEAR(estimate.GetData().GetDouble(law.acceleration, "81"), 19.753086419753085 * law.ca / 4, 1e-9);
  }
  // The selected line goes back with the inputs.
  SetStoreText(CLunexString(kEstimatePage) + ".ESTIMATE_DYNAMICS_TABLE", "0");
  // Speed and acceleration start at -1, a value no estimate yields, so it shows whether the call
  // wrote them.
  CQNTechvalue feedTime, feedAngle, maxLength, transient, speed("20", -1), acceleration("81", -1);
  CLunexString law;
  bool byTime = true;
  ASSERT_TRUE(estimate.GetSelectedEstimate(feedTime, feedAngle, maxLength, transient, speed, acceleration,
                                           law, byTime, kRollFeedSession));
  EXPECT_EQ(law, kLawLinear);
  EXPECT_FALSE(byTime);
  EXPECT_NEAR(speed.GetValue("20"), 4.444444444444445, kRollFeedTolerance);
  EXPECT_EQ(maxLength.GetValue("3"), 1);
  // No line selected: true, no law, the caller's values.
  SetStoreText(CLunexString(kEstimatePage) + ".ESTIMATE_DYNAMICS_TABLE", "");
  // Put back to -1, as the call above has overwritten it.
  speed = CQNTechvalue("20", -1);
  ASSERT_TRUE(estimate.GetSelectedEstimate(feedTime, feedAngle, maxLength, transient, speed, acceleration,
                                           law, byTime, kRollFeedSession));
  // A true result does not mean that a line was chosen; the caller has to look for an empty law
  // before using the values.
  EXPECT_EQ(law, "");
  EXPECT_EQ(speed.GetValue("20"), -1);
}

TEST_F(CRollFeedEstimateTest, AnEstimateThatCannotBeMadeKeepsItsLines) {
  // Each row changes one input of the worked estimate. An angle of 400 asks for 2·400/360 = 2.22 s
  // and a feed time of 2.5 s is longer still, both beyond the cycle of 2 s. The smallest length is
  // checked too, although the peaks are worked out from the largest.
  const struct {
    const char* name;
    const char* value;
    double number;
    const char* unit;
    bool byTime;
    const char* message;
  } cases[] = {
      // 2 s · 90/360 = 0.5 s, all of it settling.
      {"window equal to the settling", "ID_TRANSIENT_TIME", 0.5, "16", false,
       "ERROR_ROLL_FEED_PRESSING_TIME_BIGGER_TRANSIENT_TIME"},
      {"feed time beyond the cycle", "ID_FEED_TIME", 2.5, "16", true,
       "ERROR_ROLL_FEED_CYCLE_TIME_SMALLER_PRESSING_TIME"},
      {"feed angle beyond the cycle", "ID_FEED_ANGLE", 400, "71", false,
       "ERROR_ROLL_FEED_CYCLE_TIME_SMALLER_PRESSING_TIME"},
      {"no stroke rate", "ID_STROKE_RATE", 0, "99", false, "ERROR_ROLL_FEED_POSITIVE_STROKE_RATE"},
      {"negative smallest length", "ID_MIN_FEED_LENGTH", -1, "3", false,
       "ERROR_ROLL_FEED_POSITIVE_MIN_FEED_LENGTH"},
      {"no feed time", "ID_FEED_TIME", 0, "16", true, "ERROR_ROLL_FEED_POSITIVE_PRESSING_TIME"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRollFeedEstimateDynamicsData estimate;
    SetWorkedEstimate(estimate);
    // A marker for an earlier result: a refused estimate must leave it in place.
    estimate.GetData().SetDouble("ID_POLYNOM2_SPEED", 7, "20");
    estimate.GetData().SetDouble(c.value, c.number, c.unit);
    // The feed time rows need the selection switched, because the estimate starts out with the
    // feed angle selected.
    estimate.GetData().AddPlainValue("ID_SELECTION_TA",
                                     CVariant(c.byTime ? "VALUE_FEED_TIME" : "VALUE_FEED_ANGLE"));
    EXPECT_FALSE(estimate.Estimate(kRollFeedSession));
    EXPECT_EQ(EstimateError(), c.message);
    EXPECT_EQ(estimate.GetData().GetDouble("ID_POLYNOM2_SPEED", "20"), 7);
  }
  // A block that lost its largest length has nothing to estimate for.
  CRollFeedEstimateDynamicsData estimate;
  SetWorkedEstimate(estimate);
  // A missing value is reported like one that is not positive.
  estimate.GetData().RemoveValue("ID_MAX_FEED_LENGTH");
  EXPECT_FALSE(estimate.Estimate(kRollFeedSession));
  EXPECT_EQ(EstimateError(), "ERROR_ROLL_FEED_POSITIVE_MAX_FEED_LENGTH");
  // No marker was set on this block, so an untouched speed reads 0.
  EXPECT_EQ(estimate.GetData().GetDouble("ID_POLYNOM2_SPEED", "20"), 0);
}
