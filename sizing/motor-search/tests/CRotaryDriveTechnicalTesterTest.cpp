// CRotaryDriveTechnicalTesterTest.cpp - the test of a rotary servo drive on a rotary table: the
// reason of each failing step, the long slow phases, the working points it asks the library for,
// the quick profile's points and the values stored on a passing drive.
#include "motor-search/types/rotating-load/CRotaryDriveTechnicalTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The worker's answer to a working-point request: every speed of the list gets a row with the
// same curve values, except the speeds it is told to leave out; the lists it was sent are kept.
class CScriptedRotaryTester : public CRotaryDriveTechnicalTester {
public:
  using CRotaryDriveTechnicalTester::CRotaryDriveTechnicalTester;

  // Each list is recorded before the failure switch is looked at, so a refused request counts as
  // sent. An empty vector therefore proves that nothing was asked.
  std::vector<std::string> requests;
  bool fails = false;
  // Compared as text with the pieces of the list, so a speed has to be written as the tester sends
  // it, for example "1000".
  std::set<std::string> missingSpeeds;
  // The limits that the library curves give at each speed: continuous, short-time and maximum.
  // They are spaced so that a torque of 25 breaks the short-time limit but not the maximum, and 31
  // breaks the maximum.
  double md = 10, mkb = 20, mmax = 30;

protected:
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    requests.push_back(speeds);
    if (fails) return false;
    size_t start = 0;
    // The comparison includes the end of the string, so the last speed, which has no separator
    // after it, is read too. After it, start is one past the length and the loop stops; an empty
    // string still gives one empty piece.
    while (start <= speeds.size()) {
      size_t end = speeds.find(';', start);
      if (end == std::string::npos) end = speeds.size();
      const std::string speed = speeds.substr(start, end - start);
      if (missingSpeeds.count(speed) == 0) {
        auto* row = new CWorkingPointData();
        // The speed goes back as the very text that was asked for, so the row can be matched to
        // its point.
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

// The profile page's holder of the quick profile, as the page gives it to its controller.
class CTestPOTHolder : public IPOTDataHolder {
public:
  APOTData* FindDataObject() override { return data; }
  // Not owned: the test keeps the profile on its stack and may set the pointer back to null to
  // play a page without data.
  APOTData* data = nullptr;
};

// A power-on-time controller that reaches the quick profile through its page's holder.
class CTestRotaryPOTController : public CServoRotativeMotorSelectionController,
                                 public CPOTMotorSelectionController {
public:
  // The holder is asked at every call and nothing is kept, so a change to the page's data takes
  // effect at the next test. A missing holder and a holder without data both give null.
  const APOTData* GetPOTData() const override {
    return holder != nullptr ? holder->FindDataObject() : nullptr;
  }
  bool IsLinearDrive() const override { return false; }
  // The profile comes from the holder, so creating, calculating and updating are stubs that merely
  // make the class concrete.
  APOTData* CreatePOTData() override { return nullptr; }
  bool CalculatePOTLoads(APOTData* /*data*/) override { return false; }
  void UpdatePOTData(APOTData* /*data*/) override {}
  IPOTDataHolder* holder = nullptr;
};

// The defaults give a harmless phase: half a second is shorter than the 1000 ms of tMmax, so there
// is no short-time point, and the torques of 5 and 3 stay below the scripted maximum of 30.
struct SPhase {
  double time = 0.5;                                                               // s
  double beginSpeed = 0, endSpeed = 1000, averageSpeed = 500, speedForTMax = 500;  // 1/min
  bool higherOrderLaw = false;
  double resultMaxBegin = 5, resultMaxEnd = 3, resultEffEnd = 4, resultForTMax = 7;  // Nm
};

// A drive and a table that pass every step unless a case changes them.
struct SScenario {
  // Drive values are given as catalogue text. A null pointer leaves the attribute unset instead of
  // empty.
  const char* mmax = "100";
  const char* mkb0 = "100";
  const char* md0 = "100";
  const char* n0 = "3000";
  // In milliseconds, while the phase times are in seconds: a phase of 1 s is exactly as long as
  // this limit.
  const char* tMmax = "1000";  // ms
  const char* factorMeff = "1";
  const char* factorMmax = "1";
  double totalTime = 10;
  // Together with mEff this makes the continuous point, (250, 2) by default.
  double nAvg = 250;
  double mMax = 5, mEff = 2, inertiaRatio = 1;
  std::vector<SPhase> phases = std::vector<SPhase>(1);
  bool workerFails = false;
  std::set<std::string> missingSpeeds;
};

class CRotaryDriveTechnicalTesterTest : public CFilterTest {
protected:
  // Builds a new drive but reuses the filter, the search data and the cache. A tester made earlier
  // keeps valid pointers and can run again after another Prepare; the phase lists are cleared so
  // that phases do not pile up.
  void Prepare(const SScenario& scenario) {
    m_drive = std::make_unique<CDrive>();
    m_drive->SetString("Motor", "QBR01");
    m_drive->SetString("Regelgeraet", "CTL1");
    m_drive->SetString("Versorgung", "SUP1");
    const std::pair<const char*, const char*> values[] = {{"Mmax", scenario.mmax},
                                                          {"Mkb0", scenario.mkb0},
                                                          {"Md0", scenario.md0},
                                                          {"n0", scenario.n0},
                                                          {"tMmax", scenario.tMmax}};
    for (const auto& [name, text] : values) {
      if (text != nullptr) m_drive->SetString(name, text);
    }
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MEFF"), scenario.factorMeff));
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MMAX"), scenario.factorMmax));
    // The factors have to be in the page's store before this line, because the filter takes them
    // from there when it loads.
    ASSERT_TRUE(m_filter.Load(Page("RECORD")));

    m_searchData->PhaseData.clear();
    // Set each time, because a scenario describes a motion profile. A test of the quick profile
    // has to switch the flag off after Prepare.
    m_searchData->MotionProfileFlag() = true;
    m_searchData->GetTotalTime().SetValue("16", scenario.totalTime);
    m_searchData->NAvg.SetValue("64", scenario.nAvg);
    m_cache->PhaseData.clear();
    m_cache->MMax.SetValue("37", scenario.mMax);
    m_cache->MEff.SetValue("37", scenario.mEff);
    m_cache->JExtJM.SetValue("1", scenario.inertiaRatio);
    for (const SPhase& phase : scenario.phases) {
      CRotativeTechnicalSearchDataPhaseData record;
      record.PhaseTime.SetValue("16", phase.time);
      record.BeginSpeed.SetValue("64", phase.beginSpeed);
      record.EndSpeed.SetValue("64", phase.endSpeed);
      record.AverageSpeed.SetValue("64", phase.averageSpeed);
      record.SpeedForTMax.SetValue("64", phase.speedForTMax);
      record.HigherOrderLaw = phase.higherOrderLaw;
      m_searchData->AddPhaseData(record);
      // One record goes to the search data and one to the cache in the same pass, so equal indexes
      // describe the same phase: speeds and times in the first, torques in the second.
      CRotativeTechnicalSearchDataCachePhaseData& result = m_cache->AddPhase();
      result.MResultMaxBegin.SetValue("37", phase.resultMaxBegin);
      result.MResultMaxEnd.SetValue("37", phase.resultMaxEnd);
      result.MResultEffEnd.SetValue("37", phase.resultEffEnd);
      // Belongs to the speed in SpeedForTMax. With a higher-order law the pair becomes a third
      // maximum point, (500, 7) by default.
      result.MResultLawEff.SetValue("37", phase.resultForTMax);
    }
  }

  void ExpectOutcome(const SScenario& scenario, int category, unsigned flag) {
    Prepare(scenario);
    CScriptedRotaryTester tester(nullptr, &m_filter, m_searchData.get());
    tester.fails = scenario.workerFails;
    tester.missingSpeeds = scenario.missingSpeeds;
    // A new report for each case, with the current drive set before the test runs. Otherwise the
    // reason of an earlier case would still be there when the next one is checked.
    m_report = CSearchReport();
    m_report.SetCurrentDrive(0);
    // A negative category stands for a passing drive, so one number says both whether the test
    // passes and which reason it leaves.
    EXPECT_EQ(category < 0, RunTest(tester));
    ExpectReason(m_report, category, flag);
  }

  bool RunTest(CScriptedRotaryTester& tester) {
    // The digit goes in by reference. A value that the test has no cause to write shows that it is
    // left alone.
    char digit = '7';
    const bool passed = tester.TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report);
    EXPECT_EQ(digit, '7') << "the option digit stays untouched";
    return passed;
  }

  CServoRotativeFilter m_filter;
  std::unique_ptr<CRotativeTechnicalSearchData> m_searchData =
      std::make_unique<CRotativeTechnicalSearchData>();
  std::unique_ptr<CRotativeTechnicalSearchDataCache> m_cache =
      std::make_unique<CRotativeTechnicalSearchDataCache>();
  std::unique_ptr<CDrive> m_drive;
  SpeedPointLists m_points;
  CWorkingPointsData m_table;
  CSearchReport m_report;
};

TEST_F(CRotaryDriveTechnicalTesterTest, EachFailingStepLeavesItsReason) {
  struct SCase {
    const char* name;
    void (*change)(SScenario&);
    int category;  // -1: passes
    unsigned flag;
  };
  // Each case breaks one step and leaves the rest at passing defaults, so the reason can come from
  // that step alone. The short-time case uses 2 s and 25 Nm: long enough for the short-time curve
  // at 20, yet below the maximum of 30.
  const SCase cases[] = {
      {"a drive within every limit", [](SScenario&) {}, -1, 0},
      {"1.2 x MMax 10 above Mmax 11.9",
       [](SScenario& s) { s.mMax = 10, s.factorMmax = "1.2", s.mmax = "11.9"; }, 3, 0x10},
      {"inertia ratio 12 outside 0..10", [](SScenario& s) { s.inertiaRatio = 12; }, 3, 0x40},
      {"the library request fails", [](SScenario& s) { s.workerFails = true; }, 2, 0x10},
      {"the continuous point above Md", [](SScenario& s) { s.mEff = 10.5; }, 3, 0x4},
      {"a short-time point above MKB",
       [](SScenario& s) { s.phases[0].time = 2, s.phases[0].resultMaxEnd = 25; }, 3, 0x8},
      {"a maximum point above Mmax", [](SScenario& s) { s.phases[0].resultMaxEnd = 31; }, 3, 0x1},
      {"a maximum point without its row", [](SScenario& s) { s.missingSpeeds = {"1000"}; }, 2, 0x10},
      {"a maximum torque not a number", [](SScenario& s) { s.phases[0].resultMaxEnd = kNaN; }, 1, 0x20},
      // A table holds no weight: neither a standstill nor a brake check.
      {"a phase exactly as long as tMmax is no short-time point",
       [](SScenario& s) { s.phases[0].time = 1, s.phases[0].resultMaxEnd = 25, s.mkb0 = "1"; }, -1, 0},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // A fresh scenario for each row, so that a change made by one case does not reach the next.
    SScenario scenario;
    row.change(scenario);
    ExpectOutcome(scenario, row.category, row.flag);
  }
}

TEST_F(CRotaryDriveTechnicalTesterTest, ALongSlowPhaseIsJudgedByTheCycleTimeAndItsFactor) {
  struct SCase {
    const char* name;
    double totalTime;
    double averageSpeed;
    const char* mkb0;
    const char* md0;
    const char* factorMmax;
    const char* factorMeff;
    int category;
    unsigned flag;
  };
  // Longer than tMmax (1000 ms): the mean of 12 and 10 is judged.
  const SCase cases[] = {
      {"600 s against Mkb0", 600, 100, "10.5", "100", "1", "1", 3, 0x8000},
      {"600 s does not look at Md0", 600, 100, "100", "10.5", "1", "1", -1, 0},
      {"600.5 s against Md0", 600.5, 100, "100", "10.5", "1", "1", 3, 0x10000},
      {"600.5 s with FACTOR_MEFF 0.8 within Md0", 600.5, 100, "100", "10.5", "1", "0.8", -1, 0},
      {"an average speed equal to n0 is checked", 600, 3000, "10.5", "100", "1", "1", 3, 0x8000},
      {"a faster phase is not", 600, 3000.5, "10.5", "100", "1", "1", -1, 0},
      {"FACTOR_MMAX 0 leaves the torque", 600, 100, "10.5", "100", "0", "1", 3, 0x8000},
      {"FACTOR_MMAX 0.8 takes 20 % off: 8.8", 600, 100, "8.8", "100", "0.8", "1", -1, 0},
      {"and 8.8 is above 8.7", 600, 100, "8.7", "100", "0.8", "1", 3, 0x8000},
  };
  // The mean of 12 and 10 is 11. Against 10.5 it fails with factor 1, while a factor of 0.8 gives
  // 8.8 and passes. Up to and including 600 s the limit is Mkb0 with FACTOR_MMAX, above that Md0
  // with FACTOR_MEFF. The phase is checked as long as its average speed is not above n0.
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    SScenario scenario;
    scenario.totalTime = row.totalTime;
    scenario.mkb0 = row.mkb0;
    scenario.md0 = row.md0;
    scenario.factorMmax = row.factorMmax;
    scenario.factorMeff = row.factorMeff;
    scenario.mMax = 1;  // not limited by the maximum torque whatever the factor
    // Two seconds make the phase longer than tMmax, which the check requires. The torques of 12
    // and 10 stay below the scripted curves of 20 and 30, so the library limits cannot cause the
    // failure.
    scenario.phases[0].time = 2;
    scenario.phases[0].averageSpeed = row.averageSpeed;
    scenario.phases[0].resultMaxBegin = 12;
    scenario.phases[0].resultMaxEnd = 10;
    scenario.phases[0].resultEffEnd = 1;
    ExpectOutcome(scenario, row.category, row.flag);
  }
  // A higher-order law judges its end torque 10 alone.
  SScenario law;
  law.totalTime = 600;
  law.mkb0 = "10.5";
  law.phases[0].time = 2;
  law.phases[0].averageSpeed = 100;
  // By the mean of 11 the drive would fail against 10.5; that it passes shows that only the end
  // torque of 10 is judged.
  law.phases[0].higherOrderLaw = true;
  law.phases[0].resultMaxBegin = 12;
  law.phases[0].resultMaxEnd = 10;
  ExpectOutcome(law, -1, 0);
}

TEST_F(CRotaryDriveTechnicalTesterTest, APhaseGivesItsPointsAndTheLibraryItsSpeeds) {
  SScenario scenario;
  // The average speed of 500 is above this n0, so the check of long slow phases does not interfere
  // and the points alone are tested.
  scenario.n0 = "100";  // not a slow phase
  scenario.phases[0].time = 2;
  scenario.phases[0].higherOrderLaw = true;
  Prepare(scenario);
  CScriptedRotaryTester tester(nullptr, &m_filter, m_searchData.get());
  ASSERT_TRUE(RunTest(tester));
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{0, 5}, {1000, 3}, {500, 7}}));
  // A higher-order law gives its short-time points differently: the largest end torque 3 at 500
  // and the effective end torque 4 at the end speed. The linear law below uses the begin and end
  // values instead.
  EXPECT_EQ(m_points.shortTime, (SpeedValuePoints{{500, 3}, {1000, 4}}));
  EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{250, 2}}));
  // The speeds of all three lists are merged, sorted and sent once each. Standstill is asked for
  // as a tiny positive speed instead of 0.
  EXPECT_EQ(tester.requests, std::vector<std::string>{"0.0000000001;250;500;1000"});

  scenario.phases[0].higherOrderLaw = false;
  Prepare(scenario);
  ASSERT_TRUE(RunTest(tester));
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{0, 5}, {1000, 3}})) << "the test empties the points first";
  EXPECT_EQ(m_points.shortTime, (SpeedValuePoints{{0, 5}, {1000, 3}}));

  // Points only at standstill without load leave no speed to ask for: passed unasked.
  SScenario standstill;
  // The begin speed is 0 by default, so with these values the points lie at speed 0 with torque 0.
  standstill.nAvg = 0;
  standstill.mEff = 0;
  standstill.phases[0].endSpeed = 0;
  standstill.phases[0].resultMaxBegin = 0;
  standstill.phases[0].resultMaxEnd = 0;
  Prepare(standstill);
  CScriptedRotaryTester unasked(nullptr, &m_filter, m_searchData.get());
  // A request would fail the drive, so passing already shows that none was made; the empty list
  // confirms it.
  unasked.fails = true;
  EXPECT_TRUE(RunTest(unasked));
  EXPECT_TRUE(unasked.requests.empty());
}

TEST_F(CRotaryDriveTechnicalTesterTest, AQuickProfileAxisIsJudgedOnItsSixPointsAndTheContinuousOne) {
  SScenario scenario;
  scenario.mMax = 1000;        // not judged without a motion profile
  scenario.inertiaRatio = 50;  // nor is the ratio
  Prepare(scenario);
  // After Prepare, which turns the flag on and adds a phase. The phases are cleared on both sides,
  // so any point found has to come from the quick profile or the average values.
  m_searchData->MotionProfileFlag() = false;
  m_searchData->PhaseData.clear();
  m_cache->PhaseData.clear();
  m_cache->MaxMAcc.SetValue("37", 6);
  // Stored negative, but judged by its magnitude: the second maximum point is (1000, 5).
  m_cache->MaxMDec.SetValue("37", -5);
  CPOTRotaryDriveData rotary(CQNTechvalue("28", 0));
  // The two ramps and the speed gear are judged at this speed, the work moment at its own 500, and
  // both waiting moments at standstill.
  rotary.SetDouble("ID_SPEED_GEAR_SPEED", 1000, "64");
  rotary.SetDouble("ID_WORK_SPEED", 500, "64");
  const CQNTechvalue speedGear("37", 3), work("37", 4), withPower("37", 2), withoutPower("37", 1);
  rotary.SetSpeedGearMoment(&speedGear);
  rotary.SetWorkMoment(&work);
  rotary.SetWaitWithPowerMoment(&withPower);
  rotary.SetTechvalue("ID_WAIT_WITHOUT_POWER_MOMENT", &withoutPower);
  CTestPOTHolder page;
  page.data = &rotary;
  CTestRotaryPOTController controller;
  // The tester reaches the profile along this chain: controller, page, data. Unlike the tests of
  // motion profiles, this one needs a controller.
  controller.holder = &page;
  CScriptedRotaryTester tester(&controller, &m_filter, m_searchData.get());
  ASSERT_TRUE(RunTest(tester));
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{1000, 6}, {1000, 5}, {1000, 3}, {500, 4}, {0, 2}, {0, 1}}));
  EXPECT_TRUE(m_points.shortTime.empty());
  EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{250, 2}}));
  ExpectReason(m_report, -1, 0);

  // Only the continuous and the maximum curve count.
  tester.mmax = 5.5;
  EXPECT_FALSE(RunTest(tester));
  ExpectReason(m_report, 3, 0x1);

  // The report still holds the reason of the run before, so it is replaced before the next
  // expectation.
  m_report = CSearchReport();
  m_report.SetCurrentDrive(0);
  page.data = nullptr;
  // A new tester starts with an empty request list. Without a profile the drive fails with the
  // same reason as a refused library request, but nothing is sent.
  CScriptedRotaryTester withoutData(&controller, &m_filter, m_searchData.get());
  EXPECT_FALSE(RunTest(withoutData));
  ExpectReason(m_report, 2, 0x10);
  EXPECT_TRUE(withoutData.requests.empty());
}

TEST_F(CRotaryDriveTechnicalTesterTest, APassingDriveGetsItsInertiaRatioAsABareNumber) {
  CRotativeTechnicalSearchDataCache cache;
  cache.JExtJM.SetValue("1", 2.5);
  // The casts give both entries the type ABaseFilter*, which the braced list needs to deduce one
  // element type.
  for (ABaseFilter* filter : {static_cast<ABaseFilter*>(&m_filter), static_cast<ABaseFilter*>(nullptr)}) {
    SCOPED_TRACE(filter != nullptr ? "with the filter" : "without a filter");
    CRotaryDriveTechnicalTester tester(nullptr, filter, m_searchData.get());
    CDrive drive;
    drive.SetString("Motor", "QBR01");
    // Selected beforehand, so that clearing it is visible as a change.
    drive.GetBrakeValues().selected = true;
    tester.StoreResultValues(&drive, &cache);
    EXPECT_EQ("2.5", drive.GetAttribute("JExt/JM").ToString());
    // The filter wants no brake and so clears the drive's; without one the brake stays.
    EXPECT_EQ(drive.GetBrakeValues().selected, filter == nullptr);
  }
  // Data of another family fail without a reason.
  SScenario scenario;
  Prepare(scenario);
  m_report = CSearchReport();
  CScriptedRotaryTester tester(nullptr, &m_filter, m_searchData.get());
  char digit = '0';
  // The null pointer takes the place of the cache. The drive is refused, yet the report stays
  // without a reason, unlike the failing steps above.
  EXPECT_FALSE(tester.TestDrive(digit, m_points, m_table, m_drive.get(), nullptr, m_report));
  ExpectReason(m_report, -1, 0);
}

}  // namespace
