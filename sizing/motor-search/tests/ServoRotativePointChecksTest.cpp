// ServoRotativePointChecksTest.cpp - the continuous, short-time and maximum checks of a rotary
// drive's working points and the reason each failure leaves.
#include "motor-search/types/servo-rotative/ServoRotativePointChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "foundation/tests/support/LogCapture.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "selection-client/data/CWorkingPointsData.h"

namespace {

// The library's answer for the speeds 0.0000000001, 250, 1000 and 2000.
CWorkingPointsData MakeCurves() {
  // The speed is kept as text because it is stored with SetString, while the three torques are
  // stored as numbers.
  struct SRow {
    const char* speed;
    double md, mkb, mmax;
  };
  const SRow rows[] = {
      {"0.0000000001", 10, 14, 20}, {"250", 10, 14, 20}, {"1000", 8, 11, 16}, {"2000", 5, 7, 12}};
  CWorkingPointsData table;
  for (const SRow& values : rows) {
    auto* row = new CWorkingPointData();
    row->SetString("Drehzahl", values.speed);
    row->SetDouble("Md", values.md);
    row->SetDouble("MKB", values.mkb);
    row->SetDouble("Mmax", values.mmax);
    table.Append(row);
  }
  return table;
}

using PointCheck =
    std::function<bool(CSearchReport&, const CWorkingPointsData&, const SpeedValuePoints&, double)>;

// One row of the table below: which check runs, on which points and factor, and what it must
// leave. For category -1 no reason may be left at all, so flag is not used.
struct SCheckCase {
  const char* name;
  PointCheck check;
  SpeedValuePoints points;
  // Multiplies the torque before the comparison: 5 with factor 2.0 gives 10, which still passes
  // against Md 10, while 2.1 gives 10.5 and fails.
  double factor;
  int category;  // -1: passes
  unsigned flag;
};

TEST(ServoRotativePointChecksTest, EachFailureLeavesItsReason) {
  const CWorkingPointsData table = MakeCurves();
  // A torque equal to the limit passes. Speeds 0 and 0.005 are judged against the row of the
  // smallest speed, so 11 at speed 0 fails on Md 10 (0x4) and not for a missing row. A speed
  // without a row is category 3 with 0x2 for the continuous check, but category 2 with 0x10 for
  // the other two. The point (-1, -5) passes although no row has that speed.
  const SCheckCase cases[] = {
      {"continuous below Md", CheckContinuous, {{250, 5}}, 2.0, -1, 0},
      {"continuous on Md", CheckContinuous, {{1000, 8}}, 1.0, -1, 0},
      {"continuous above Md", CheckContinuous, {{250, 5}}, 2.1, 3, 0x4},
      {"continuous at 0.005 uses the smallest speed", CheckContinuous, {{0.005, 9}}, 1.0, -1, 0},
      {"continuous at 0 uses the smallest speed", CheckContinuous, {{0, 11}}, 1.0, 3, 0x4},
      {"no continuous point", CheckContinuous, {}, 1.0, 3, 0x1},
      {"continuous speed without a row", CheckContinuous, {{1500, 1}}, 1.0, 3, 0x2},
      {"continuous torque not a number", CheckContinuous, {{250, kNaN}}, 1.0, 1, 0x20},
      {"short-time below MKB", CheckShortTime, {{1000, 11}, {2000, 7}}, 1.0, -1, 0},
      {"short-time above MKB", CheckShortTime, {{1000, 11}, {2000, 7.5}}, 1.0, 3, 0x8},
      {"short-time with the factor", CheckShortTime, {{2000, 6}}, 1.2, 3, 0x8},
      {"short-time point without a row", CheckShortTime, {{1500, 1}}, 1.0, 2, 0x10},
      {"short-time (0, 0) not judged", CheckShortTime, {{0, 0}, {-1, -5}}, 1.0, -1, 0},
      {"maximum below Mmax", CheckMaximum, {{0, 20}, {2000, 12}}, 1.0, -1, 0},
      {"maximum above Mmax", CheckMaximum, {{1000, 16.5}}, 1.0, 3, 0x1},
      {"maximum point without a row", CheckMaximum, {{250, 1}, {3000, 1}}, 1.0, 2, 0x10},
      {"maximum torque not a number", CheckMaximum, {{1000, kNaN}}, 1.0, 1, 0x20},
  };
  for (const SCheckCase& row : cases) {
    SCOPED_TRACE(row.name);
    CSearchReport report;
    // Set before the check runs, so that the reason is recorded for this one drive and the counts
    // below can be 0 or 1.
    report.SetCurrentDrive(0);
    const bool passed = row.check(report, table, row.points, row.factor);
    EXPECT_EQ(row.category < 0, passed);
    const int categories[] = {CFailureReasons::kFilterCauses, CFailureReasons::kInvalidInputData,
                              CFailureReasons::kCalculationErrors, CFailureReasons::kTechnicalCauses};
    for (int category : categories) {
      const CFailureReasons& reasons = report.GetReasons();
      // In the expected category all bits but the expected one must be clear, in the others all
      // bits. With flag 0x4 the mask is ~0x4, so an additional 0x8 would be found.
      const unsigned others = category == row.category ? ~row.flag : ~0u;
      EXPECT_EQ(0, reasons.CountDrivesWithReason(category, others)) << "category " << category;
      if (category == row.category) {
        EXPECT_EQ(1, reasons.CountDrivesWithReason(category, row.flag));
      }
    }
  }
}

// Besides the reason in the report, a missing row and a torque that is not a number each leave a
// log line naming the speed.
TEST(ServoRotativePointChecksTest, APointThatCannotBeJudgedIsLogged) {
  const CWorkingPointsData table = MakeCurves();
  CSearchReport report;
  report.SetCurrentDrive(0);
  // Created before both checks, so one capture holds both messages and each is looked up by its
  // own text.
  CLogCapture log;
  EXPECT_FALSE(CheckMaximum(report, table, {{3000, 1}}, 1.0));
  EXPECT_NE(log.Text().find("no Mmax row at speed 3000"), std::string::npos) << log.Text();
  EXPECT_FALSE(CheckShortTime(report, table, {{250, kNaN}}, 1.0));
  EXPECT_NE(log.Text().find("at speed 250 against MKB is not a number"), std::string::npos) << log.Text();
}

}  // namespace
