// CRollerFeedTechnicalTesterTest.cpp - the test of a rotary servo drive on the roll feed: each
// failing step of any load case leaves its reason, every case asks the library for its own
// points, and a passing drive keeps the largest values of all cases.
#include "motor-search/roller-feed/CRollerFeedTechnicalTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/CHoldingBrakeOption.h"
#include "selection-client/tests/FilterTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"

namespace {

// The worker's answer: Md 10, MKB 20, Mmax 30 at every speed asked for; the lists are kept.
class CScriptedFeedTester : public CRollerFeedTechnicalTester {
public:
  using CRollerFeedTechnicalTester::CRollerFeedTechnicalTester;

  // One entry per call to RequestWorkingPoints, in call order, with the speed list as it was
  // passed. Prepare builds a new tester, so the record starts empty for each scenario.
  std::vector<std::string> requests;

protected:
  // Splits the list at ';' and appends one row per speed. For "a;b" the second pass ends at
  // size(), start becomes size() + 1 and the loop stops; with <= an empty list still gives one row
  // with an empty speed.
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    requests.push_back(speeds);
    size_t start = 0;
    while (start <= speeds.size()) {
      size_t end = speeds.find(';', start);
      if (end == std::string::npos) end = speeds.size();
      std::string speed = speeds.substr(start, end - start);
      // A decimal comma becomes a point before the speed is stored as text.
      std::replace(speed.begin(), speed.end(), ',', '.');
      auto* row = new CWorkingPointData();
      row->SetString("Drehzahl", speed.c_str());
      row->SetDouble("Md", 10);
      row->SetDouble("MKB", 20);
      row->SetDouble("Mmax", 30);
      table.Append(row);
      start = end + 1;
    }
    return true;
  }
};

// One load case with one phase of half a second up to 1000 1/min.
struct SFeedCase {
  // The defaults pass every step, so a test need change only the value it is about. Torques are in
  // Nm.
  double maxTorque = 5, inertiaFactor = 1, weightTorque = 0, effectiveTorque = 2;
  double averageSpeed = 250;  // 1/min, of the case
  double totalTime = 10;      // s
  // Half a second is below the scenario's tMmax of 1000 ms, so by default the phase is not a
  // short-time load.
  double phaseTime = 0.5, phaseAverageSpeed = 500;
  double resultMaxBegin = 5, resultMaxEnd = 3;
};

// The drive's ratings and the filter's factor are texts, as Prepare stores them with SetString.
// The ratings of 100 lie far above the default loads, so lowering one of them isolates one step.
struct SFeedScenario {
  const char* m0 = "100";
  const char* mkb0 = "100";
  const char* md0 = "100";
  const char* tMmax = "1000";  // ms
  const char* factorMmax = "1";
  // Two cases, so that a row can spoil the second one alone and show that the test does not stop
  // at the first.
  std::vector<SFeedCase> cases = std::vector<SFeedCase>(2);
};

// Case 0's phase lasts 2 s at the speed n0 (3000): its mean torque of 12 and 10 counts at
// standstill.
void MakeSlowPhase(SFeedScenario& s) {
  // 2 s exceeds the default tMmax of 1 s, which makes the phase count; a row that raises tMmax to
  // 2000 takes it out again.
  s.cases[0].phaseTime = 2;
  s.cases[0].phaseAverageSpeed = 3000;
  // The mean is (12 + 10) / 2 = 11 Nm, just above the 10.5 the rows use as a rating, yet below the
  // scripted MKB 20 and Mmax 30, so only the standstill check can fail.
  s.cases[0].resultMaxBegin = 12;
  s.cases[0].resultMaxEnd = 10;
}

class CRollerFeedTechnicalTesterTest : public CFilterTest {
protected:
  // Rebuilds drive, filter, search data, cache, tester and report, so one test may call it
  // repeatedly. It must run before RunTest, which dereferences these pointers. It returns void
  // because the ASSERT macros need that.
  void Prepare(const SFeedScenario& scenario) {
    m_drive = std::make_unique<CDrive>();
    m_drive->SetString("Motor", "QBR01");
    m_drive->SetString("Regelgeraet", "CTL1");
    m_drive->SetString("Versorgung", "SUP1");
    const std::pair<const char*, const char*> values[] = {{"Mmax", "100"},         {"M0", scenario.m0},
                                                          {"Mkb0", scenario.mkb0}, {"Md0", scenario.md0},
                                                          {"n0", "3000"},          {"tMmax", scenario.tMmax}};
    for (const auto& [name, text] : values) m_drive->SetString(name, text);
    // Both factors must be in the store before Load reads the record, or the filter would miss the
    // scenario's FACTOR_MMAX.
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MEFF"), "1"));
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MMAX"), scenario.factorMmax));
    ASSERT_TRUE(m_filter.Load(Page("RECORD")));

    m_searchData = std::make_unique<CRollerFeedTechnicalSearchData>();
    // The cases are sized before CreateCache, because the loop below indexes the cache's profiles
    // without sizing them itself.
    m_searchData->profiles.resize(scenario.cases.size());
    m_cache.reset(dynamic_cast<CRollerFeedTechnicalSearchDataCache*>(m_searchData->CreateCache()));
    for (size_t k = 0; k < scenario.cases.size(); ++k) {
      const SFeedCase& c = scenario.cases[k];
      const int index = static_cast<int>(k);
      m_searchData->profiles[k].totalTime.SetValue("16", c.totalTime);
      m_searchData->profiles[k].averageSpeed.SetValue("64", c.averageSpeed);
      // The begin speed is not set; the expected points show that it counts as 0.
      CRollerFeedTechnicalSearchDataPhaseData phase;
      phase.phaseTime.SetValue("16", c.phaseTime);
      phase.endSpeed.SetValue("64", 1000);
      phase.averageSpeed.SetValue("64", c.phaseAverageSpeed);
      m_searchData->AddPhaseData(index, phase);
      RollerFeedProfileCacheData& record = m_cache->profiles[k];
      record.maxTorque.SetValue("37", c.maxTorque);
      record.maxInertiaFactor.SetValue("1", c.inertiaFactor);
      record.maxWeightTorque.SetValue("37", c.weightTorque);
      record.effectiveTorque.SetValue("37", c.effectiveTorque);
      // The cache's phase is added under the same case index and in the same order as the search
      // data's phase, since the two lists are read side by side.
      CRollerFeedTechnicalSearchDataCachePhaseData* result = m_cache->AddPhaseData(index);
      result->mResultMaxBegin.SetValue("37", c.resultMaxBegin);
      result->mResultMaxEnd.SetValue("37", c.resultMaxEnd);
    }
    // The tester gets bare pointers to the filter and the search data, so it has to be rebuilt
    // once the search data have been replaced above.
    m_tester = std::make_unique<CScriptedFeedTester>(nullptr, &m_filter, m_searchData.get());
    // A fresh report keeps the reason of one table row from showing up in the next.
    m_report = CSearchReport();
    m_report.SetCurrentDrive(0);
  }

  bool RunTest() {
    char digit = '0';
    return m_tester->TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report);
  }

  CServoRotativeFilter m_filter;
  // Declared before the tester, so it is destroyed after the tester that points to it.
  std::unique_ptr<CRollerFeedTechnicalSearchData> m_searchData;
  std::unique_ptr<CRollerFeedTechnicalSearchDataCache> m_cache;
  std::unique_ptr<CScriptedFeedTester> m_tester;
  std::unique_ptr<CDrive> m_drive;
  // Prepare leaves the points and the table alone; they are members so that a test can inspect
  // them after RunTest.
  SpeedPointLists m_points;
  CWorkingPointsData m_table;
  CSearchReport m_report;
};

TEST_F(CRollerFeedTechnicalTesterTest, EachFailingStepOfAnyCaseLeavesItsReason) {
  struct SCase {
    const char* name;
    std::function<void(SFeedScenario&)> change;
    int category;  // -1: passes
    unsigned flag;
  };
  // The weight limit is 0.67 · 10 = 6.7, so 7 fails. A cycle of exactly 600 s still uses Mkb0; at
  // 600.5 s Md0 decides, and mkb0 "1" shows that Mkb0 is no longer consulted, as the reason is
  // 0x10000 and not 0x8000. A factor of 0.8 gives 11 · 0.8 = 8.8, below 10.5, while 0 is not
  // applied. A phase of 2 s against tMmax 2000 ms passes, so only longer phases count.
  const SCase cases[] = {
      {"a drive within every limit", [](SFeedScenario&) {}, -1, 0},
      {"the second case's maximum torque above Mmax", [](SFeedScenario& s) { s.cases[1].maxTorque = 101; }, 3,
       0x10},
      {"an inertia factor outside 0..10", [](SFeedScenario& s) { s.cases[1].inertiaFactor = 12; }, 3, 0x40},
      {"the loop's weight 7 above 0.67 x M0 10",
       [](SFeedScenario& s) { s.cases[0].weightTorque = 7, s.m0 = "10"; }, 3, 0x4000},
      {"a slow phase's mean 11 above Mkb0 10.5 in a cycle of 600 s",
       [](SFeedScenario& s) { MakeSlowPhase(s), s.cases[0].totalTime = 600, s.mkb0 = "10.5"; }, 3, 0x8000},
      {"a cycle of 600.5 s is judged against Md0 10.5",
       [](SFeedScenario& s) { MakeSlowPhase(s), s.cases[0].totalTime = 600.5, s.md0 = "10.5", s.mkb0 = "1"; },
       3, 0x10000},
      {"FACTOR_MMAX 0.8 brings the mean to 8.8",
       [](SFeedScenario& s) { MakeSlowPhase(s), s.mkb0 = "10.5", s.factorMmax = "0.8"; }, -1, 0},
      {"FACTOR_MMAX 0 leaves the mean at 11",
       [](SFeedScenario& s) { MakeSlowPhase(s), s.mkb0 = "10.5", s.factorMmax = "0"; }, 3, 0x8000},
      {"a phase as long as tMmax counts nowhere",
       [](SFeedScenario& s) { MakeSlowPhase(s), s.tMmax = "2000", s.mkb0 = "10.5"; }, -1, 0},
      {"the second case's continuous point above Md",
       [](SFeedScenario& s) { s.cases[1].effectiveTorque = 10.5; }, 3, 0x4},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row changes a new scenario, so no change carries over to the next row.
    SFeedScenario scenario;
    row.change(scenario);
    Prepare(scenario);
    EXPECT_EQ(row.category < 0, RunTest());
    ExpectReason(m_report, row.category, row.flag);
  }
}

TEST_F(CRollerFeedTechnicalTesterTest, EveryCaseAsksForItsOwnPoints) {
  SFeedScenario scenario;
  scenario.cases[1].averageSpeed = 400;
  scenario.cases[1].phaseTime = 2;  // longer than tMmax: two short-time points
  Prepare(scenario);
  ASSERT_TRUE(RunTest());
  // Each list holds the phase's begin, the case's average speed and the phase's end; the begin
  // speed of 0 is asked for as 0.0000000001.
  EXPECT_EQ(m_tester->requests, (std::vector<std::string>{"0.0000000001;250;1000", "0.0000000001;400;1000"}));
  // The points of the last case remain.
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{0, 5}, {1000, 3}}));
  // The 2 s phase gives the same two points as the maximum list. Each pair appears once although
  // two cases ran, so the lists are refilled per case rather than extended.
  EXPECT_EQ(m_points.shortTime, (SpeedValuePoints{{0, 5}, {1000, 3}}));
  EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{400, 2}}));
  char digit = '0';
  // Expected to be false even with the points and table of a drive that has just passed.
  EXPECT_FALSE(m_tester->TestCurvesOnly(digit, m_points, m_table, m_cache.get(), m_report));

  // Without cases a drive passes without asking the library.
  scenario.cases.clear();
  // This also replaces the tester, so the empty request list below speaks for the second run
  // alone.
  Prepare(scenario);
  EXPECT_TRUE(RunTest());
  EXPECT_TRUE(m_tester->requests.empty());
}

TEST_F(CRollerFeedTechnicalTesterTest, AMissingHoldingBrakeFailsTheFilter) {
  Prepare(SFeedScenario());
  // Set after Prepare, which loads the filter. The pair below matches the controller "CTL1" and
  // the motor "QBR01" that Prepare gives the drive.
  m_filter.GetHoldingBrakeOption().Set(CHoldingBrakeOption::kAtLeast, 1);
  CHoldingBrakeOption::SetSpecialPairs({"CTL", "QBR", {"01"}});
  EXPECT_FALSE(RunTest());
  ExpectReason(m_report, 0, 0x100);
  // The filter rejects the drive before any working points are requested, hence category 0 instead
  // of 3.
  EXPECT_TRUE(m_tester->requests.empty());
}

TEST_F(CRollerFeedTechnicalTesterTest, APassingDriveKeepsTheLargestInertiaRatioOfAllCases) {
  Prepare(SFeedScenario());
  // The larger factor sits in case 0, so a result that merely kept the last case's value would
  // give 2 and fail.
  m_cache->profiles[0].maxInertiaFactor.SetValue("1", 3);
  m_cache->profiles[1].maxInertiaFactor.SetValue("1", 2);
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  m_tester->StoreResultValues(&drive, m_cache.get());
  EXPECT_EQ("3", drive.GetAttribute("JExt/JM").ToString());
  // Another family's search data or cache: no test.
  CScriptedCache otherCache(0);
  EXPECT_FALSE([&] {
    char digit = '0';
    return m_tester->TestDrive(digit, m_points, m_table, m_drive.get(), &otherCache, m_report);
  }());
}

}  // namespace
