// ServoRotativeLimitChecksTest.cpp - the torque and inertia limits of a rotary servo drive and
// the reason each failure leaves.
#include "motor-search/types/servo-rotative/ServoRotativeLimitChecks.h"

#include <gtest/gtest.h>

#include <limits>

#include "foundation/tests/support/LogCapture.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// Checks three limits of a rotary servo drive: peak torque, weight torque and inertia ratio. The
// torque tests build a drive from attribute texts, where a null leaves the attribute out, run the
// check and compare both its result and the category and flag left in the report. The ratio tests
// use a default filter's range instead of a drive, and also follow what the report remembers
// across several rejected drives. A report takes its current drive before any check runs.
CDrive MakeTorqueDrive(const char* mmax, const char* m0) {
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  if (mmax != nullptr) drive.SetString("Mmax", mmax);
  if (m0 != nullptr) drive.SetString("M0", m0);
  return drive;
}

// The limit itself passes: 10 times 1.2 is 12, so an Mmax of 12 is enough and 11.9 is not. A
// missing or unreadable value fails with the same reason as a torque that is too small.
TEST(ServoRotativeLimitChecksTest, TheRequiredTorqueTimesTheFactorMustReachMmax) {
  struct SCase {
    const char* name;
    CPQCalc required;
    const char* mmax;
    bool passes;
  };
  const SCase cases[] = {
      {"11.9 below 12", 10, "11.9", false},
      {"on the curve", 10, "12", true},
      {"no Mmax", 10, nullptr, false},
      {"Mmax not a number", 10, "much", false},
      {"invalid required torque", CPQCalc(CLunexString()), "100", false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    CSearchReport report;
    report.SetCurrentDrive(0);
    EXPECT_EQ(row.passes, CheckMaxTorque(&report, MakeTorqueDrive(row.mmax, nullptr), row.required, 1.2));
    ExpectReason(report, row.passes ? -1 : CFailureReasons::kTechnicalCauses, 0x10);
  }
  // The report is optional here; without one the verdict must stay the same.
  EXPECT_FALSE(CheckMaxTorque(nullptr, MakeTorqueDrive("11.9", nullptr), 10, 1.2)) << "without a report";
}

TEST(ServoRotativeLimitChecksTest, TheWeightTorqueMayTakeTwoThirdsOfM0) {
  struct SCase {
    const char* name;
    CPQCalc weight;
    const char* m0;
    double factor;
    int category;  // -1: passes
    unsigned flag;
  };
  // The limits work out as 0.67 x 14.9 = 9.983, 0.67 x 15 = 10.05 and 0.67 x 12 = 8.04. The third
  // row passes only through its factor, as 8 is below 8.04 but 10 is not. A weight torque of 0
  // passes even without M0. Category 3 marks an exceeded limit, category 1 a value that cannot be
  // used.
  const SCase cases[] = {
      {"10 above 0.67 x 14.9", 10, "14.9", 1.0, 3, 0x4000},
      {"10 below 0.67 x 15", 10, "15", 1.0, -1, 0},
      {"0.8 x 10 below 0.67 x 12", 10, "12", 0.8, -1, 0},
      {"a factor above 1 is not applied", 10, "14.9", 1.5, 3, 0x4000},
      {"no weight torque", 0, nullptr, 1.0, -1, 0},
      {"weight torque not a number", kNaN, "15", 1.0, 1, 0x20},
      {"invalid weight torque", CPQCalc(CLunexString()), "15", 1.0, 1, 0x20},
      {"no M0", 10, nullptr, 1.0, 1, 0x20},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    CSearchReport report;
    report.SetCurrentDrive(0);
    // Created for each row before the check, so the text searched below comes from this row alone.
    CLogCapture log;
    EXPECT_EQ(row.category < 0,
              CheckWeightTorque(report, MakeTorqueDrive(nullptr, row.m0), row.weight, row.factor));
    ExpectReason(report, row.category, row.flag);
    if (row.category == 1) {
      EXPECT_NE(log.Text().find("invalid or not a number"), std::string::npos) << log.Text();
    }
  }
}

using ServoRotativeInertiaRatioTest = CFilterTest;

TEST_F(ServoRotativeInertiaRatioTest, TheRatioMustLieInTheFilterRange) {
  const CServoRotativeFilter filter;  // 0 .. 10
  CSearchReport report;
  report.SetCurrentDrive(0);
  // The upper bound belongs to the range. The passing ratio goes first because the same report is
  // used again, and it must still be free of reasons.
  EXPECT_TRUE(CheckInertiaRatio(report, filter, 10));
  ExpectReason(report, -1, 0);
  EXPECT_FALSE(CheckInertiaRatio(report, filter, 12));
  ExpectReason(report, 3, 0x40);
}

TEST_F(ServoRotativeInertiaRatioTest, TheReportKeepsTheSmallestRejectedRatioAndTheRangeInForce) {
  const CServoRotativeFilter filter;  // 0 .. 10
  CSearchReport report;
  report.SetCurrentDrive(0);
  EXPECT_TRUE(CheckInertiaRatio(report, filter, 4));
  EXPECT_FALSE(report.GetRejectedInertiaRatio().noted) << "a ratio in range is no rejection";
  // Three drives rejected, one of them with a ratio that cannot be worked out.
  CPQCalc invalid(0.0);
  // Its number 0 lies inside the range, so only the cleared flag can cause the rejection.
  invalid.m_valid = false;
  // The smallest ratio goes from 25 to 12.5 and must stay there: the invalid one's 0 may not
  // replace it, nor may the later 40.
  for (const CPQCalc& ratio : {CPQCalc(25.0), CPQCalc(12.5), invalid, CPQCalc(40.0)}) {
    report.SetCurrentDrive(report.GetCurrentDrive() + 1);
    EXPECT_FALSE(CheckInertiaRatio(report, filter, ratio));
  }
  const CSearchReport::CRejectedInertiaRatio& noted = report.GetRejectedInertiaRatio();
  EXPECT_TRUE(noted.noted);
  EXPECT_EQ(noted.smallest, 12.5);
  EXPECT_EQ(noted.lowest, 0);
  EXPECT_EQ(noted.highest, 10);
  // Drives 1 to 4 count, including the one with the invalid ratio; drive 0 passed.
  EXPECT_EQ(report.GetReasons().CountDrivesWithReason(3, 0x40), 4);
  report.Clear();
  EXPECT_FALSE(report.GetRejectedInertiaRatio().noted);
}

}  // namespace
