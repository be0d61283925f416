// ABaseTechnicalTesterTest.cpp - speed keys, the utilisation and curve checks of working points,
// the test dispatch and the DC-bus calculator's access to the drive.
#include "selection-client/search/ABaseTechnicalTester.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "foundation/tests/support/LogCapture.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/search/ABaseDCBusCalculator.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// A table with the speed texts as the library answers them and one curve column.
CWorkingPointsData MakeCurveTable(const char* curve,
                                  std::initializer_list<std::pair<const char*, double>> rows) {
  CWorkingPointsData table;
  for (const auto& [speed, value] : rows) {
    // Created on the heap and handed over to the table by pointer; the helper does not free it.
    auto* row = new CWorkingPointData();
    // The speed is stored as text because rows are found by the speed key's text: a row written as
    // "1000.0" would not match the key "1000".
    row->SetString("Drehzahl", speed);
    row->SetDouble(curve, value);
    table.Append(row);
  }
  return table;
}

// Fills in the abstract functions with neutral answers; what the tests use is the motion profile
// flag that the base class holds.
class CTestSearchData : public ACachedTechnicalSearchData {
public:
  CTestSearchData* Clone() const override { return new CTestSearchData(*this); }
  void TraceGlobalValues(CSearchReport&) const override {}
  bool TraceMotionProfile(const CBaseController*, CSearchReport&) override { return false; }
  bool HasWeightMoment() const override { return false; }
  ABaseTechnicalSearchDataCache* CreateCache() const override { return nullptr; }
};

// Each override leaves its own mark, 'P' with true or 'C' with false, so both the digit and the
// result tell which way TestDrive went.
class CRecordingTester : public ABaseTechnicalTester {
public:
  using ABaseTechnicalTester::ABaseTechnicalTester;
  CLunexString GetDriveId(const CDrive*) const override { return "id"; }
  bool Test(char& digit, SpeedPointLists&, CWorkingPointsData&, ABaseTechnicalSearchDataCache*,
            CSearchReport&) override {
    digit = 'P';
    return true;
  }
  bool TestCurvesOnly(char& digit, SpeedPointLists&, CWorkingPointsData&, ABaseTechnicalSearchDataCache*,
                      CSearchReport&) override {
    digit = 'C';
    return false;
  }
  bool GetUtilization(double& continuous, double&, const SpeedPointLists&,
                      const CWorkingPointsData&) override {
    continuous += 10;  // adds to what it is given, so the zeroing shows
    return true;
  }
};

// Passes the motor's "P" on under the key "49", so the result reveals which drive was read, and
// succeeds only while a drive is held.
class CTestDCBusCalculator : public ABaseDCBusCalculator {
public:
  using ABaseDCBusCalculator::ABaseDCBusCalculator;
  bool Calculate(CDCBusValues& values, bool) override {
    values.pCont.SetValue("49", GetMotorValue("P"));
    return m_drive != nullptr;
  }
};

using CTechnicalTesterTest = CSelectionClientTest;

}  // namespace

// The key has to be the same text for the table's rows and for the points looked up in them.
// Speeds below 0.01, zero and negative ones included, fall onto one key, while 0.01 already has
// its own. Others are rounded to eight significant digits without trailing zeros: 1234.56789 gives
// "1234.5679", and 123456789 needs an exponent.
TEST(WorkingPointSpeedKeyTest, SmallSpeedsShareOneKeyOthersHaveEightDigits) {
  const std::pair<double, const char*> cases[] = {
      {0.005, "0.0000000001"},
      {0.0000000001, "0.0000000001"},
      {0, "0.0000000001"},
      {-3, "0.0000000001"},
      {0.01, "0.01"},
      {1234.56789, "1234.5679"},
      {3000, "3000"},
      {0.5, "0.5"},
      {123456789, "1.2345679e+08"},
  };
  for (const auto& [speed, key] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(CWorkingPointsData::FormatSpeedKey(speed), key);
  }
}

TEST(WorkingPointCurveTest, UtilisationIsTheLargestShareOfTheCurve) {
  const CWorkingPointsData table = MakeCurveTable("Md", {{"1000", 100}, {"2000", 80}, {"0.0000000001", 20}});
  // The shares are 50 of 100, which is 50 %, and 60 of 80, which is 75 %; the larger one is
  // returned.
  EXPECT_DOUBLE_EQ(ABaseTechnicalTester::GetMaxUtilization(table, {{1000, 50}, {2000, 60}}, "Md"), 75);
  // (0, 0) is skipped; (0, 5) is judged at the smallest speed's row.
  EXPECT_DOUBLE_EQ(ABaseTechnicalTester::GetMaxUtilization(table, {{0, 0}}, "Md"), 0);
  // Speed 0 takes the row of the shared smallest key, whose curve value is 20, and 5 of 20 is 25
  // %.
  EXPECT_DOUBLE_EQ(ABaseTechnicalTester::GetMaxUtilization(table, {{0, 5}}, "Md"), 25);
  // No row for the speed, no column of that name: not judged.
  EXPECT_DOUBLE_EQ(ABaseTechnicalTester::GetMaxUtilization(table, {{1500, 99}}, "Md"), 0);
  EXPECT_DOUBLE_EQ(ABaseTechnicalTester::GetMaxUtilization(table, {}, "Md"), 0);
}

// A share of a zero curve value would be a division by zero, so that point is logged and left out,
// and 40 of 80 gives the 50. The comparison with the curve needs no division and does judge the
// point: 1 lies above 0 and fails, -1 passes.
TEST(WorkingPointCurveTest, ACurveValueOfZeroIsNotJudgedForTheUtilisation) {
  const CWorkingPointsData table = MakeCurveTable("Md", {{"1000", 0}, {"2000", 80}});
  CLogCapture log;
  EXPECT_DOUBLE_EQ(ABaseTechnicalTester::GetMaxUtilization(table, {{1000, 50}, {2000, 40}}, "Md"), 50);
  EXPECT_NE(log.Text().find("curve Md is 0 at speed 1000"), std::string::npos) << log.Text();

  CSearchReport report;
  // A failure is booked for the report's current drive, so one has to be set before the check
  // runs.
  report.SetCurrentDrive(0);
  EXPECT_FALSE(ABaseTechnicalTester::CheckPointsBelowCurve(report, table, {{1000, 1}}, "Md", 1, 1.0));
  EXPECT_TRUE(ABaseTechnicalTester::CheckPointsBelowCurve(report, table, {{1000, -1}}, "Md", 1, 1.0));
}

// A point passes if its value times the factor does not exceed the curve: 10 times 1.2 is 12, so a
// curve value of 12 is enough and 11.9 is not. With a curve value of 10 the point would pass
// without the factor.
TEST(WorkingPointCurveTest, PointsAboveTheCurveTimesTheFactorFail) {
  struct SCase {
    double curve;
    double value;
    bool passes;
  };
  const SCase cases[] = {{12, 10, true}, {11.9, 10, false}, {10, 10, false}, {12.0000001, 10, true}};
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.curve);
    const CWorkingPointsData table = MakeCurveTable("MKB", {{"500", row.curve}});
    CSearchReport report;
    report.SetCurrentDrive(4);
    // The same point is given twice to show that two failing points still count as one drive.
    EXPECT_EQ(ABaseTechnicalTester::CheckPointsBelowCurve(report, table, {{500, row.value}, {500, row.value}},
                                                          "MKB", 2, 1.2),
              row.passes);
    EXPECT_EQ(report.GetReasons().CountDrivesWithReason(CFailureReasons::kTechnicalCauses, 2),
              row.passes ? 0 : 1);
    // The mask holds every bit except the reason given, so a count of 0 means that no other cause
    // was booked.
    EXPECT_EQ(report.GetReasons().CountDrivesWithReason(CFailureReasons::kTechnicalCauses, ~2u), 0);
  }
  // A point exactly on the curve passes; a point without a row passes unjudged.
  const CWorkingPointsData table = MakeCurveTable("MKB", {{"500", 12}});
  CSearchReport report;
  EXPECT_TRUE(
      ABaseTechnicalTester::CheckPointsBelowCurve(report, table, {{500, 12}, {700, 99}}, "MKB", 2, 1.0));
  EXPECT_TRUE(ABaseTechnicalTester::CheckPointsBelowCurve(report, table, {{0, 0}}, "MKB", 2, 1.0));
}

TEST_F(CTechnicalTesterTest, TestDriveDispatchesByTheMotionProfileFlag) {
  CDrive drive;
  CWorkingPointsData table;
  SpeedPointLists points;
  CSearchReport report;
  char digit = ' ';

  // Without search data there is no flag to choose by, so the call fails before it takes over the
  // drive or touches the digit.
  CRecordingTester withoutData(nullptr, nullptr, nullptr);
  EXPECT_FALSE(withoutData.TestDrive(digit, points, table, &drive, nullptr, report));
  EXPECT_EQ(withoutData.GetDrive(), nullptr);
  EXPECT_EQ(digit, ' ');

  CTestSearchData data;
  CRecordingTester tester(nullptr, nullptr, &data);
  EXPECT_TRUE(tester.TestDrive(digit, points, table, &drive, nullptr, report));
  EXPECT_EQ(digit, 'P');
  EXPECT_EQ(tester.GetDrive(), &drive);
  // The accessor returns a reference, so the same tester sees the change at its next call.
  data.MotionProfileFlag() = false;
  EXPECT_FALSE(tester.TestDrive(digit, points, table, &drive, nullptr, report));
  EXPECT_EQ(digit, 'C');

  // Both start at 99 to show that they are set to zero before the override runs: 0 plus 10 gives
  // 10, and the maximum, which the override leaves alone, ends at 0.
  double continuous = 99;
  double maximum = 99;
  EXPECT_TRUE(tester.GetUtilizationFactors(continuous, maximum, points, table));
  EXPECT_EQ(continuous, 10);
  EXPECT_EQ(maximum, 0);
}

TEST_F(CTechnicalTesterTest, DCBusCalculatorReadsTheHeldOrGivenDrive) {
  CDrive first;
  // One drive gets its value as text and the other as a number; GetMotorValue has to read both as
  // numbers.
  first.SetString("P", "1.5");
  first.SetString("Motor", "QBR-1");
  CDrive second;
  second.SetDouble("P", 2.5);
  CDCBusValues values;

  // With no drive held, reading must give 0 or an empty text instead of following a null pointer.
  CTestDCBusCalculator none(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(none.GetMotorValue("P"), 0);
  EXPECT_EQ(none.GetDriveAttribute("Motor"), "");
  EXPECT_FALSE(none.CalculateForDrive(nullptr, values, true));

  CTestDCBusCalculator calculator(&first, nullptr, nullptr, nullptr);
  EXPECT_EQ(calculator.GetDriveAttribute("Motor"), "QBR-1");
  // "QBR-1" is no number, so the numeric access yields 0.
  EXPECT_EQ(calculator.GetMotorValue("Motor"), 0);
  // A null drive means that the held one is used, hence 1.5 from the first drive.
  ASSERT_TRUE(calculator.CalculateForDrive(nullptr, values, true));
  EXPECT_DOUBLE_EQ(values.pCont.GetValue("49"), 1.5);
  ASSERT_TRUE(calculator.CalculateForDrive(&second, values, true));
  EXPECT_DOUBLE_EQ(values.pCont.GetValue("49"), 2.5);
  // A drive that is passed in replaces the held one and stays held after the call.
  EXPECT_EQ(calculator.GetDrive(), &second);
}
