// CServoRotativeTechnicalTesterTest.cpp - the test of a rotary servo drive on a linear load: the
// reason of each failing step, the working points it asks the library for, the power-on-time
// points, the utilisation and the values stored on a passing drive.
#include "motor-search/types/servo-rotative/CServoRotativeTechnicalTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "motion/evaluation/CFailureReasons.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/CHoldingBrakeOption.h"
#include "selection-client/tests/FilterTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"

namespace {

// The worker's answer to a working-point request: every speed of the list gets a row with the
// same curve values, except the speeds it is told to leave out; the lists it was sent are kept.
class CScriptedWorkerTester : public CServoRotativeTechnicalTester {
public:
  using CServoRotativeTechnicalTester::CServoRotativeTechnicalTester;

  // Filled before the failure check, so a request that is told to fail is recorded too.
  std::vector<std::string> requests;
  bool fails = false;
  // Written with a decimal point, because the comparison takes place after the comma has been
  // replaced.
  std::set<std::string> missingSpeeds;
  // Torque limits in every row. The failing cases are chosen against them: 10.5 exceeds md, 25
  // exceeds mkb but not mmax, and 31 exceeds mmax.
  double md = 10, mkb = 20, mmax = 30;

protected:
  // Splits the list at its semicolons. For "500;1000" the start moves from 0 to 4 and then to 9,
  // which is past the length 8 and ends the loop. An empty list would still give one row, with an
  // empty speed, because the loop condition includes equality.
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    requests.push_back(speeds);
    if (fails) return false;
    size_t start = 0;
    while (start <= speeds.size()) {
      size_t end = speeds.find(';', start);
      // The last speed has no semicolon after it, so it runs to the end of the text.
      if (end == std::string::npos) end = speeds.size();
      std::string speed = speeds.substr(start, end - start);
      // The speed text may carry a decimal comma; the row and the lookup in missingSpeeds both use
      // the point.
      std::replace(speed.begin(), speed.end(), ',', '.');
      if (missingSpeeds.count(speed) == 0) {
        auto* row = new CWorkingPointData();
        row->SetString("Drehzahl", speed.c_str());
        row->SetDouble("Md", md);
        row->SetDouble("MKB", mkb);
        row->SetDouble("Mmax", mmax);
        table.Append(row);
      }
      start = end + 1;
    }
    return true;
  }
};

// A power-on-time controller whose profile page holds the data it is given.
class CTestPOTController : public CServoRotativeMotorSelectionController,
                           public CPOTMotorSelectionController {
public:
  APOTData* GetPOTData() const override { return data; }
  bool IsLinearDrive() const override { return false; }
  APOTData* CreatePOTData() override { return nullptr; }
  bool CalculatePOTLoads(APOTData* /*data*/) override { return false; }
  void UpdatePOTData(APOTData* /*data*/) override {}
  // Points to data owned by the test; null stands for a page without data.
  APOTData* data = nullptr;
};

// One phase of the search data and of the cache, in the units the tester reads.
struct SPhase {
  double time = 0.5;                                                               // s
  double beginSpeed = 0, endSpeed = 1000, averageSpeed = 500, speedForTMax = 500;  // 1/min
  // Changes which points the phase yields: with it the maximum points gain the one at
  // speedForTMax, and the short-time points take other speeds and torques.
  bool higherOrderLaw = false;
  double resultMaxBegin = 5, resultMaxEnd = 3, resultEffEnd = 4, resultForTMax = 7;  // Nm
};

// A drive and a load that pass every step unless a case changes them.
struct SScenario {
  // A null text here or in the fields down to tMmax leaves the attribute off the drive altogether,
  // which is how the missing-value cases are made.
  const char* mmax = "100";
  const char* m0 = "100";
  const char* mkb0 = "100";
  const char* md0 = "100";
  const char* n0 = "3000";
  // In milliseconds, whereas the phase time is in seconds: 1000 here compares with 1 there.
  const char* tMmax = "1000";  // ms
  const char* factorMeff = "1";
  const char* factorMmax = "1";
  double totalTime = 10;
  double nAvg = 250;
  double aMax = 5, mEff = 2, maxMW = 0, inertiaFactor = 1;
  // One default phase. Its 0.5 s is shorter than the 1000 ms of tMmax, so it does not count as a
  // long phase until a case raises the time.
  std::vector<SPhase> phases{SPhase()};
  // The worker's answer: a failure, or rows left out at these speed texts.
  bool workerFails = false;
  std::set<std::string> missingSpeeds;
};

// Turns a scenario into the four things a test run reads: the drive, the filter, the search data
// and the cache. Prepare must come before each run that needs a new scenario; RunTest then passes
// the drive, the cache and the collecting members to the tester. The tester holds plain pointers
// to the filter and the search data, so both have to outlive it.
class CServoRotativeTechnicalTesterTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal assertion in the base only leaves the base's SetUp, so it has to be asked for here
    // to stop this one as well.
    ASSERT_FALSE(HasFatalFailure());
    m_report.SetCurrentDrive(0);
  }

  // Builds a new drive but refills the search data and the cache in place, so a tester made
  // earlier sees the new scenario. It leaves the report, the points and the table untouched.
  void Prepare(const SScenario& scenario) {
    m_drive = std::make_unique<CDrive>();
    m_drive->SetString("Motor", "QBR01");
    m_drive->SetString("Regelgeraet", "CTL1");
    m_drive->SetString("Versorgung", "SUP1");
    const std::pair<const char*, const char*> values[] = {{"Mmax", scenario.mmax}, {"M0", scenario.m0},
                                                          {"Mkb0", scenario.mkb0}, {"Md0", scenario.md0},
                                                          {"n0", scenario.n0},     {"tMmax", scenario.tMmax}};
    for (const auto& [name, text] : values) {
      if (text != nullptr) m_drive->SetString(name, text);
    }
    // The filter takes its factors from the store, so they have to be written before Load.
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MEFF"), scenario.factorMeff));
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MMAX"), scenario.factorMmax));
    ASSERT_TRUE(m_filter.Load(Page("RECORD")));

    // Both phase lists are emptied, here and below, and refilled in one loop, so that a phase and
    // its torques share the same index. Without this, phases of an earlier case would still be
    // judged.
    m_searchData->GetPhases().clear();
    m_searchData->MotionProfileFlag() = true;
    m_searchData->GetTotalTime().SetValue("16", scenario.totalTime);
    m_searchData->GetNAvg().SetValue("64", scenario.nAvg);
    m_cache->phases.clear();
    m_cache->mMax.SetValue("37", scenario.aMax);
    m_cache->mEff.SetValue("37", scenario.mEff);
    m_cache->maxMW.SetValue("37", scenario.maxMW);
    m_cache->maxInertiaFactor.SetValue("1", scenario.inertiaFactor);
    for (const SPhase& phase : scenario.phases) {
      CLinearLoadTechnicalSearchDataPhaseData record;
      record.phaseTime.SetValue("16", phase.time);
      record.beginSpeed.SetValue("64", phase.beginSpeed);
      record.endSpeed.SetValue("64", phase.endSpeed);
      record.averageSpeed.SetValue("64", phase.averageSpeed);
      record.speedForTMax.SetValue("64", phase.speedForTMax);
      record.higherOrderLaw = phase.higherOrderLaw;
      m_searchData->AddPhase(record);
      CLinearLoadTechnicalSearchDataCachePhaseData& result = m_cache->AddPhase();
      result.mResultMaxBegin.SetValue("37", phase.resultMaxBegin);
      result.mResultMaxEnd.SetValue("37", phase.resultMaxEnd);
      result.mResultEffEnd.SetValue("37", phase.resultEffEnd);
      // The torque that belongs to speedForTMax; a higher-order phase turns the two into the point
      // {500, 7}.
      result.mResultMaxAccEnd.SetValue("37", phase.resultForTMax);
    }
  }

  // A fresh report and a tester over the scenario: the test's result and the one reason it left.
  void ExpectOutcome(const SScenario& scenario, int category, unsigned flag) {
    // A negative category means that the drive passes and no reason is expected; otherwise the
    // category and the flag name the expected reason.
    Prepare(scenario);
    CScriptedWorkerTester tester(nullptr, &m_filter, m_searchData.get());
    tester.fails = scenario.workerFails;
    tester.missingSpeeds = scenario.missingSpeeds;
    // Drops the reasons of the previous row. The new report knows no current drive yet, so that is
    // set again.
    m_report = CSearchReport();
    m_report.SetCurrentDrive(0);
    EXPECT_EQ(category < 0, RunTest(tester));
    ExpectReason(m_report, category, flag);
  }

  // The points and the table are members and survive the call, so a test can read them afterwards
  // and a second run starts with them still filled.
  bool RunTest(CScriptedWorkerTester& tester) {
    char digit = '0';
    return tester.TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report);
  }

  CServoRotativeFilter m_filter;
  // Refilled by every Prepare; the testers keep pointing at the same search data.
  std::unique_ptr<CLinearLoadTechnicalSearchData> m_searchData =
      std::make_unique<CLinearLoadTechnicalSearchData>();
  std::unique_ptr<CLinearLoadTechnicalSearchDataCache> m_cache =
      std::make_unique<CLinearLoadTechnicalSearchDataCache>();
  std::unique_ptr<CDrive> m_drive;
  SpeedPointLists m_points;
  CWorkingPointsData m_table;
  CSearchReport m_report;
};

TEST_F(CServoRotativeTechnicalTesterTest, EachFailingStepLeavesItsReason) {
  struct SCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(SScenario&);
    int category;  // -1: passes
    unsigned flag;
  };
  // Pairs of rows bracket a limit. 1.2 x 10 = 12 fails on 11.9 and passes on 12, so equality is
  // allowed. 0.67 x 14.9 = 9.983 is below 10, while 0.67 x 15 = 10.05 is enough. With the factor
  // 0.8 the load falls to 8 and fits 0.67 x 12 = 8.04, which the full 10 would not.
  const SCase cases[] = {
      {"a drive within every limit", [](SScenario&) {}, -1, 0},
      {"1.2 x AMax 10 above Mmax 11.9",
       [](SScenario& s) { s.aMax = 10, s.factorMmax = "1.2", s.mmax = "11.9"; }, 3, 0x10},
      {"1.2 x AMax 10 on Mmax 12", [](SScenario& s) { s.aMax = 10, s.factorMmax = "1.2", s.mmax = "12"; }, -1,
       0},
      {"AMax not a number", [](SScenario& s) { s.aMax = kNaN; }, 3, 0x10},
      {"no Mmax", [](SScenario& s) { s.mmax = nullptr; }, 3, 0x10},
      {"inertia ratio 12 outside 0..10", [](SScenario& s) { s.inertiaFactor = 12; }, 3, 0x40},
      {"MaxMW 10 above 0.67 x M0 14.9", [](SScenario& s) { s.maxMW = 10, s.m0 = "14.9"; }, 3, 0x4000},
      {"MaxMW 10 within 0.67 x M0 15", [](SScenario& s) { s.maxMW = 10, s.m0 = "15"; }, -1, 0},
      {"0.8 x MaxMW 10 within 0.67 x M0 12",
       [](SScenario& s) { s.maxMW = 10, s.m0 = "12", s.factorMeff = "0.8"; }, -1, 0},
      {"MaxMW not a number", [](SScenario& s) { s.maxMW = kNaN; }, 1, 0x20},
      {"the library request fails", [](SScenario& s) { s.workerFails = true; }, 2, 0x10},
      {"the continuous point above Md", [](SScenario& s) { s.mEff = 10.5; }, 3, 0x4},
      {"a short-time point above MKB",
       [](SScenario& s) { s.phases[0].time = 2, s.phases[0].resultMaxEnd = 25; }, 3, 0x8},
      {"a maximum point above Mmax", [](SScenario& s) { s.phases[0].resultMaxEnd = 31; }, 3, 0x1},
      {"a maximum point without its row", [](SScenario& s) { s.missingSpeeds = {"1000"}; }, 2, 0x10},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // A new scenario for each row, so one row's change cannot reach the next.
    SScenario scenario;
    row.change(scenario);
    ExpectOutcome(scenario, row.category, row.flag);
  }
}

TEST_F(CServoRotativeTechnicalTesterTest, ASlowLongPhaseIsJudgedByTheCycleTime) {
  struct SCase {
    const char* name;
    double totalTime;
    const char* mkb0;
    const char* md0;
    int category;
    unsigned flag;
  };
  // The judged mean is (12 + 10) / 2 = 11, above 10.5 and equal to 11, which still passes. The
  // cycle time picks the limit: up to and including 600 s it is Mkb0, beyond that Md0. The rows
  // with 10.5 on the other attribute show that only the picked one is compared.
  const SCase cases[] = {
      {"a cycle of 600 s against Mkb0", 600, "10.5", "100", 3, 0x8000},
      {"a cycle of 600 s does not look at Md0", 600, "100", "10.5", -1, 0},
      {"a cycle of 600.5 s against Md0", 600.5, "100", "10.5", 3, 0x10000},
      {"a cycle of 600.5 s does not look at Mkb0", 600.5, "10.5", "100", -1, 0},
      {"the mean 11 on Mkb0 11", 600, "11", "100", -1, 0},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    SScenario scenario;
    scenario.totalTime = row.totalTime;
    scenario.mkb0 = row.mkb0;
    scenario.md0 = row.md0;
    // Longer than tMmax (1000 ms) and slower than n0: the mean of 12 and 10 is judged.
    scenario.phases[0].time = 2;
    scenario.phases[0].averageSpeed = 100;
    scenario.phases[0].resultMaxBegin = 12;
    scenario.phases[0].resultMaxEnd = 10;
    ExpectOutcome(scenario, row.category, row.flag);
  }
}

TEST_F(CServoRotativeTechnicalTesterTest, OnlyPhasesLongerThanTMmaxAndNoFasterThanN0Count) {
  struct SCase {
    const char* name;
    double time;
    double averageSpeed;
    bool higherOrderLaw;
    const char* tMmax;
    int category;
    unsigned flag;
  };
  // The first two rows sit at the edge of the conditions: 1 s is not longer than 1000 ms, and 3001
  // is just above n0 at 3000. In the third the phase does count, but its end torque 10 is below
  // 10.5, where the mean 11 would fail. A tMmax or a phase time that cannot be compared fails the
  // drive instead of skipping the phase.
  const SCase cases[] = {
      {"as long as tMmax", 1, 100, false, "1000", -1, 0},
      {"faster than n0", 2, 3001, false, "1000", -1, 0},
      {"a higher-order law judges the end torque 10", 2, 100, true, "1000", -1, 0},
      {"no tMmax", 2, 100, false, nullptr, 1, 0x8},
      {"a phase time not a number", kNaN, 100, false, "1000", 1, 0x8},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    SScenario scenario;
    // Lies between the end torque 10 and the mean 11, so a phase judged by its mean would fail and
    // a pass shows that it was not.
    scenario.mkb0 = "10.5";
    // A cycle of 600 s still selects Mkb0 as the limit.
    scenario.totalTime = 600;
    scenario.tMmax = row.tMmax;
    scenario.phases[0].time = row.time;
    scenario.phases[0].averageSpeed = row.averageSpeed;
    scenario.phases[0].higherOrderLaw = row.higherOrderLaw;
    scenario.phases[0].resultMaxBegin = 12;
    scenario.phases[0].resultMaxEnd = 10;
    ExpectOutcome(scenario, row.category, row.flag);
  }
}

TEST_F(CServoRotativeTechnicalTesterTest, AHoldingBrakeTheMotorCannotCarryFailsTheFilter) {
  SScenario scenario;
  Prepare(scenario);
  // Set after Prepare, which loads the filter again.
  m_filter.GetHoldingBrakeOption().Set(CHoldingBrakeOption::kAtLeast, 1);
  // The texts fit the scenario's drive, whose controller is CTL1 and whose motor is QBR01.
  CHoldingBrakeOption::SetSpecialPairs({"CTL", "QBR", {"01"}});
  CScriptedWorkerTester tester(nullptr, &m_filter, m_searchData.get());
  EXPECT_FALSE(RunTest(tester));
  ExpectReason(m_report, 0, 0x100);
  // The brake is judged before any working point is asked for.
  EXPECT_TRUE(tester.requests.empty());
}

TEST_F(CServoRotativeTechnicalTesterTest, AHigherOrderPhaseGivesItsPointsAndTheLibrarySpeeds) {
  SScenario scenario;
  // The average speed 500 is above this, so the 2 s phase escapes the mean-torque check and the
  // points alone decide.
  scenario.n0 = "100";  // not a slow phase
  scenario.phases[0].time = 2;
  scenario.phases[0].higherOrderLaw = true;
  Prepare(scenario);
  CScriptedWorkerTester tester(nullptr, &m_filter, m_searchData.get());
  ASSERT_TRUE(RunTest(tester));
  // In order: the begin speed with its torque, the end speed with its torque, and speedForTMax
  // with the torque 7.
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{0, 5}, {1000, 3}, {500, 7}}));
  // Here the end speed 1000 carries the effective torque 4 and the speed 500 the maximum end
  // torque 3.
  EXPECT_EQ(m_points.shortTime, (SpeedValuePoints{{500, 3}, {1000, 4}}));
  EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{250, 2}}));
  // One request covers the points of all three lists, in ascending order and with each speed once,
  // although 500 and 1000 occur twice. Standstill is sent as a tiny positive speed instead of 0.
  EXPECT_EQ(tester.requests, std::vector<std::string>{"0.0000000001;250;500;1000"});

  scenario.phases[0].higherOrderLaw = false;
  // The same tester is used again: Prepare changes the search data it points to, and RunTest
  // passes it the new drive.
  Prepare(scenario);
  ASSERT_TRUE(RunTest(tester));
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{0, 5}, {1000, 3}})) << "the test empties the points first";
  // Without the higher-order law the short-time points are the begin and end points, the same as
  // the maximum ones.
  EXPECT_EQ(m_points.shortTime, (SpeedValuePoints{{0, 5}, {1000, 3}}));
}

TEST_F(CServoRotativeTechnicalTesterTest, PointsOnlyAtStandstillWithoutLoadPassWithoutARequest) {
  SScenario scenario;
  // Together with mEff 0 this puts the continuous point at speed 0 and torque 0; the phase below
  // does the same for its begin and end.
  scenario.nAvg = 0;
  scenario.mEff = 0;
  SPhase standstill;
  standstill.endSpeed = 0;
  standstill.resultMaxBegin = 0;
  standstill.resultMaxEnd = 0;
  scenario.phases = {standstill};
  Prepare(scenario);
  CScriptedWorkerTester tester(nullptr, &m_filter, m_searchData.get());
  // Any request would now fail the drive, so a pass shows that none was needed.
  tester.fails = true;
  EXPECT_TRUE(RunTest(tester));
  EXPECT_TRUE(tester.requests.empty());
  ExpectReason(m_report, -1, 0);
}

TEST_F(CServoRotativeTechnicalTesterTest, PowerOnTimeSizingJudgesTheQuickProfilesPoints) {
  SScenario scenario;
  // Far above the drive's Mmax of 100; with a motion profile this would fail the drive.
  scenario.aMax = 1000;  // not judged without a motion profile
  scenario.maxMW = 1000;
  Prepare(scenario);
  m_searchData->MotionProfileFlag() = false;
  m_cache->maxMAcc.SetValue("37", 6);
  // Negative on purpose: the expected point carries 5, the magnitude.
  m_cache->maxMDec.SetValue("37", -5);
  CPOTRotativeData linear(CQNTechvalue("28", 0));
  CPOTRotaryDriveData rotary(CQNTechvalue("28", 0));
  // The mechanism's data hold the motor speeds, the table's its own speeds (1/min).
  linear.SetDouble("ID_SPEED_GEAR_VELOCITY", 1000, "64");
  linear.SetDouble("ID_WORK_VELOCITY", 500, "64");
  rotary.SetDouble("ID_SPEED_GEAR_SPEED", 1000, "64");
  rotary.SetDouble("ID_WORK_SPEED", 500, "64");
  // The linear and the rotary data get the same moments, and their speeds were set to the same
  // numbers under different keys, so one expected list serves both.
  for (APOTServoRotativeData* data :
       {static_cast<APOTServoRotativeData*>(&linear), static_cast<APOTServoRotativeData*>(&rotary)}) {
    const CQNTechvalue speedGear("37", 3), work("37", 4), withPower("37", 2), withoutPower("37", 1);
    data->SetSpeedGearMoment(&speedGear);
    data->SetWorkMoment(&work);
    data->SetWaitWithPowerMoment(&withPower);
    data->SetTechvalue("ID_WAIT_WITHOUT_POWER_MOMENT", &withoutPower);
  }
  CTestPOTController controller;
  for (APOTData* data : {static_cast<APOTData*>(&linear), static_cast<APOTData*>(&rotary)}) {
    controller.data = data;
    CScriptedWorkerTester tester(&controller, &m_filter, m_searchData.get());
    ASSERT_TRUE(RunTest(tester));
    // The first three points share the speed-gear speed 1000: acceleration 6, deceleration 5 and
    // the speed-gear moment 3. The work moment 4 goes with 500, and the two waiting moments, 2
    // with power and 1 without, with standstill.
    EXPECT_EQ(m_points.maximum,
              (SpeedValuePoints{{1000, 6}, {1000, 5}, {1000, 3}, {500, 4}, {0, 2}, {0, 1}}));
    EXPECT_TRUE(m_points.shortTime.empty());
    EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{250, 2}}));
  }

  CScriptedWorkerTester withoutData(&controller, &m_filter, m_searchData.get());
  // Cleared only after the tester was built: the data are fetched from the controller during the
  // test, not kept from construction.
  controller.data = nullptr;
  EXPECT_FALSE(RunTest(withoutData));
  // The runs before passed and left no reason, so the one found here comes from this run.
  ExpectReason(m_report, 2, 0x10);
  EXPECT_TRUE(withoutData.requests.empty());
}

TEST_F(CServoRotativeTechnicalTesterTest, DataOfAnotherFamilyFailWithoutAReason) {
  Prepare(SScenario());
  CScriptedWorkerTester tester(nullptr, &m_filter, m_searchData.get());
  // First a cache of another class with the right filter, then a filter of another class with the
  // right cache; either one alone is enough to refuse the drive.
  CScriptedCache otherCache(0);
  char digit = '0';
  EXPECT_FALSE(tester.TestDrive(digit, m_points, m_table, m_drive.get(), &otherCache, m_report));
  CScriptedFilter otherFilter;
  CScriptedWorkerTester withOtherFilter(nullptr, &otherFilter, m_searchData.get());
  EXPECT_FALSE(withOtherFilter.TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report));
  // Covers both calls, since they write to the same report.
  ExpectReason(m_report, -1, 0);
}

TEST_F(CServoRotativeTechnicalTesterTest, UtilisationIsTheLargestShareOfMdAndMmax) {
  CWorkingPointsData table;
  const struct {
    const char* speed;
    double md, mmax;
  } rows[] = {{"250", 10, 20}, {"1000", 10, 10}, {"2000", 10, 12}};
  for (const auto& values : rows) {
    auto* row = new CWorkingPointData();
    row->SetString("Drehzahl", values.speed);
    row->SetDouble("Md", values.md);
    row->SetDouble("Mmax", values.mmax);
    table.Append(row);
  }
  // The shares are 5 / 10 = 50 % of Md for the continuous point, and 8 / 10 = 80 % and 9 / 12 = 75
  // % of Mmax for the maximum points. The larger torque 9 has the smaller share, so 80 shows that
  // shares are compared and not torques.
  SpeedPointLists points;
  points.continuous = {{250, 5}};
  points.maximum = {{1000, 8}, {2000, 9}};
  // Against the Mmax 20 of its row this would be 95 %, so counting it would change the maximum.
  points.shortTime = {{250, 19}};  // no share of its own
  CServoRotativeTechnicalTester tester(nullptr, &m_filter, m_searchData.get());
  double continuous = 0, maximum = 0;
  ASSERT_TRUE(tester.GetUtilizationFactors(continuous, maximum, points, table));
  EXPECT_DOUBLE_EQ(50, continuous);
  EXPECT_DOUBLE_EQ(80, maximum);
}

TEST_F(CServoRotativeTechnicalTesterTest, APassingDriveGetsItsInertiaRatioAndBrake) {
  CServoRotativeTechnicalTester tester(nullptr, &m_filter, m_searchData.get());
  CLinearLoadTechnicalSearchDataCache cache;
  cache.maxInertiaFactor.SetValue("1", 2.5);
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  // Selected beforehand, so the check below shows that storing the results clears it.
  drive.GetBrakeValues().selected = true;
  tester.StoreResultValues(&drive, &cache);
  EXPECT_EQ("2.5", drive.GetAttribute("JExt/JM").ToString());
  EXPECT_FALSE(drive.GetBrakeValues().selected) << "no brake is wanted";

  CDrive other;
  // A cache of another class has no inertia factor to offer, so the attribute is not written at
  // all.
  CScriptedCache otherCache(0);
  tester.StoreResultValues(&other, &otherCache);
  EXPECT_FALSE(other.HasAttribute("JExt/JM"));
}

TEST_F(CServoRotativeTechnicalTesterTest, DrivesShareACacheOnlyWithTheSameMotor) {
  const CServoRotativeTechnicalTester tester(nullptr, &m_filter, m_searchData.get());
  auto makeDrive = [](const char* motor, const char* controller, const char* inertia) {
    CDrive drive;
    drive.SetString("Motor", motor);
    drive.SetString("Regelgeraet", controller);
    // A null inertia is stored as 0, because std::stod needs a text to read.
    drive.SetDouble("J", inertia == nullptr ? 0 : std::stod(inertia));
    return drive;
  };
  const CDrive small = makeDrive("QBR01", "CTL1", "4e-7"), smaller = makeDrive("QBR02", "CTL1", "3e-7");
  const CDrive otherController = makeDrive("QBR01", "CTL2", "4e-7");
  EXPECT_NE(tester.GetDriveId(&small), tester.GetDriveId(&smaller));
  // Only the controller differs between these two, so it does not enter the identifier.
  EXPECT_EQ(tester.GetDriveId(&small), tester.GetDriveId(&otherController));
  // A null drive is accepted and gets a fixed identifier of its own.
  EXPECT_EQ("UNIQUE_ID_FOR_SIMULATED_DRIVE", tester.GetDriveId(nullptr));
}

}  // namespace
