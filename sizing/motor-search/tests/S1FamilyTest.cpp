// S1FamilyTest.cpp - the S1 search's filter check of the operating speed, and the S1 tester's
// cache key, utilisation and refusal of every candidate.
#include <gtest/gtest.h>

#include <memory>

#include "motion/evaluation/CSearchReport.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "motor-search/types/s1/CS1TechnicalTester.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/FilterQueries.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Checks three parts of the S1 search: the filter's speed check, the cache key with the
// utilisation figures, and the tester's refusal of candidates. The filter test writes texts to the
// dialog page, has the filter read them back and compares the verdict and message of its
// validation. The tester tests need no dialog: they build drives, load points and a working-point
// table in memory and construct the tester with null pointers. Each table-driven case starts from
// fresh input, so one row cannot influence the next.
class CS1FilterTest : public CFilterTest {};

TEST_F(CS1FilterTest, TheSpeedIsCheckedBeforeTheCommonChecks) {
  struct SCase {
    const char* speed;
    const char* tolerance;
    const char* error;
  };
  // The tolerance bounds were never filled: only a tolerance of 0 passes the common check, and an
  // empty one gives its own message, which a refused speed must hide.
  const SCase cases[] = {
      {"1", "0", ""},
      {"30000", "0", ""},
      {"1500abc", "0", ""},
      {"0.5", "", "Speed from 1 to 30000"},
      {"30000.5", "", "Speed from 1 to 30000"},
      {"-5", "", "Speed from 1 to 30000"},
      {"abc", "", "Speed from 1 to 30000"},
      {"", "", "No speed"},
      {"1500abc", "", "No tolerance"},
  };
  CS1Filter filter;
  const CLunexString page = filter.GetPagePath(kBase);
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.speed + std::string(" / ") + testCase.tolerance);
    // The reset comes before the two writes and the read after them, because the verdict must rest
    // on this row's texts and not on those of the row before.
    ASSERT_TRUE(filter.ResetDialog(kBase));
    SetPage(page, "DREHZAHL", testCase.speed);
    SetPage(page, "SPANNUNGSTOLERANZ_EDIT", testCase.tolerance);
    ASSERT_TRUE(filter.ReadDialog(kBase));
    // A speed message replaces what the text held; the common checks expect it empty.
    const bool speedMessage = std::string(testCase.error).find("peed") != std::string::npos;
    // Looking for "peed" matches both "Speed from 1 to 30000" and "No speed", whatever the
    // capital; the "No tolerance" row therefore starts with an empty text.
    CLunexString error = speedMessage ? "left from before" : "";
    EXPECT_EQ(testCase.error[0] == '\0', filter.Validate(error, kBase));
    EXPECT_EQ(testCase.error, error);
  }
  // The copy is an S1 filter too, and the kind picks the S1 logic table.
  const std::unique_ptr<ABaseFilter> copy(filter.Clone());
  ASSERT_NE(dynamic_cast<CS1Filter*>(copy.get()), nullptr);
  EXPECT_EQ("S1", copy->GetListName());
  EXPECT_STREQ("Logik_S1", FilterQueries::GetLogicTable(copy->GetListName()));
}

// A null inertia leaves its attribute unset, which is how the key test gets a drive with JM alone
// or with neither value.
CDrive MakeS1Drive(const char* motor, const char* j, const char* jm) {
  CDrive drive;
  drive.SetString("Motor", motor);
  if (j != nullptr) drive.SetString("J", j);
  if (jm != nullptr) drive.SetString("JM", jm);
  return drive;
}

TEST(CS1TechnicalTesterTest, EachMotorHasItsOwnCacheKey) {
  const CDrive withBoth = MakeS1Drive("QAS100", "0.02", "0.5");
  const CDrive first = MakeS1Drive("QAS100", nullptr, "0.01");
  const CDrive second = MakeS1Drive("QAS200", nullptr, "0.01");
  const CDrive neither = MakeS1Drive("QAS300", nullptr, nullptr);
  EXPECT_EQ("0.02|QAS100", GetS1DriveId(&withBoth)) << "J before JM";
  EXPECT_EQ("0.01|QAS100", GetS1DriveId(&first));
  EXPECT_NE(GetS1DriveId(&first), GetS1DriveId(&second)) << "equal inertia, other motor";
  // Even without any inertia the key must hold something.
  EXPECT_FALSE(GetS1DriveId(&neither).IsEmpty());
  const CS1TechnicalTester tester(nullptr, nullptr, nullptr);
  EXPECT_EQ(GetS1DriveId(&first), tester.GetDriveId(&first));
  EXPECT_EQ("UNIQUE_ID_FOR_SIMULATED_DRIVE", tester.GetDriveId(nullptr));
}

TEST(CS1TechnicalTesterTest, MaximumComesFromTheTenSecondsElseTheSixtySecondsElseTheContinuousPoints) {
  CWorkingPointsData table;
  auto* row = new CWorkingPointData();
  row->SetString("Drehzahl", "1000");
  // The three limits differ, so the percentage shows which column was the divisor: 8 of 20 gives
  // 40, 10 of 40 gives 25 and 30 of 60 gives 50.
  row->SetDouble("Md", 20);
  row->SetDouble("Mkz10s", 40);
  row->SetDouble("Mkz60s", 60);
  table.Append(row);
  struct SCase {
    SpeedValuePoints maximum, shortTime;
    double expectedMaximum;
  };
  const SCase cases[] = {
      {{{1000, 10}}, {{1000, 30}}, 25},  // the 10 s list wins
      {{}, {{1000, 30}}, 50},            // 30 of 60
      {{}, {}, 40},                      // the continuous value
  };
  CS1TechnicalTester tester(nullptr, nullptr, nullptr);
  for (const SCase& testCase : cases) {
    SpeedPointLists points;
    points.maximum = testCase.maximum;
    points.shortTime = testCase.shortTime;
    points.continuous = {{1000, 8}};
    // No expected percentage is negative, so an output that was never written shows up as -1.
    double continuous = -1, maximum = -1;
    ASSERT_TRUE(tester.GetUtilization(continuous, maximum, points, table));
    EXPECT_DOUBLE_EQ(40, continuous);
    EXPECT_DOUBLE_EQ(testCase.expectedMaximum, maximum);
  }
}

// Both entry points must return false, leave the digit as it was passed in and record no reason in
// the report.
TEST(CS1TechnicalTesterTest, ByItselfItRejectsEveryDriveWithoutAReason) {
  CS1TechnicalTester tester(nullptr, nullptr, nullptr);
  CSearchReport report;
  SpeedPointLists points;
  CWorkingPointsData table;
  char digit = ' ';
  EXPECT_FALSE(tester.Test(digit, points, table, nullptr, report));
  EXPECT_FALSE(tester.TestCurvesOnly(digit, points, table, nullptr, report));
  EXPECT_EQ(' ', digit);
  // The mask has all 32 bits set, so a reason flag of any kind in categories 0 to 3 would be
  // counted.
  for (int category = 0; category < 4; ++category)
    EXPECT_EQ(0, report.GetReasons().CountDrivesWithReason(category, 0xFFFFFFFFu)) << category;
}

}  // namespace
