// CRotaryKnifeTechnicalTesterTest.cpp - the test of a rotary servo drive on a rotary knife: the
// reason of each failing step for either format length, the library requests that carry the
// points of both formats, and the values stored on a passing drive.
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/filters/CHoldingBrakeOption.h"
#include "selection-client/tests/FilterTestSupport.h"
#include "selection-client/tests/MotorSelectionTestSupport.h"

namespace {

// The worker's answer to a working-point request: a row with the same curve values for every
// speed of the list, except those it is told to leave out; the lists it was sent are kept.
class CScriptedKnifeTester : public CRotaryKnifeTechnicalTester {
public:
  using CRotaryKnifeTechnicalTester::CRotaryKnifeTechnicalTester;

  // TestDrive is given the drive as an argument, but Test is not, so a test that calls Test
  // directly has to set the inherited m_drive here first.
  void SetDriveUnderTest(CDrive* drive) { m_drive = drive; }

  std::vector<std::string> requests;
  bool fails = false;
  std::set<std::string> missingSpeeds;

protected:
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    requests.push_back(speeds);
    if (fails) return false;
    size_t start = 0;
    // Cuts the list at each ';': "0.0000000001;500;1000" gives three rows. After the last entry
    // start becomes size + 1, which ends the loop; an empty list still makes one pass with an
    // empty speed.
    while (start <= speeds.size()) {
      size_t end = speeds.find(';', start);
      if (end == std::string::npos) end = speeds.size();
      std::string speed = speeds.substr(start, end - start);
      // A decimal comma becomes a point, so missingSpeeds has to be written with points.
      std::replace(speed.begin(), speed.end(), ',', '.');
      if (missingSpeeds.count(speed) == 0) {
        auto* row = new CWorkingPointData();
        row->SetString("Drehzahl", speed.c_str());
        // The limits the library points are held against: the cases below exceed Md 10 with 10.5
        // and MKB 20 with 25, the latter still below Mmax 30.
        row->SetDouble("Md", 10);
        row->SetDouble("MKB", 20);
        row->SetDouble("Mmax", 30);
        table.Append(row);
      }
      start = end + 1;
    }
    return true;
  }
};

// One phase of a format's search data and cache, in the units the tester reads.
struct SKnifePhase {
  double time = 0.5;                                                               // s
  double beginSpeed = 0, endSpeed = 1000, averageSpeed = 500, speedForTMax = 500;  // 1/min
  bool higherOrderLaw = false;
  double resultMaxBegin = 5, resultMaxEnd = 3, resultEffEnd = 4;  // Nm
};

struct SKnifeFormat {
  double mMax = 5, inertiaFactor = 1, mEff = 2;
  double nAvg = 250;      // 1/min
  double totalTime = 10;  // s
  std::vector<SKnifePhase> phases{SKnifePhase()};
};

// A drive and a knife that pass every step unless a case changes them.
struct SKnifeScenario {
  const char* mmax = "100";
  const char* mkb0 = "100";
  const char* md0 = "100";
  const char* n0 = "3000";
  // Given in ms while phase times are in s: 1000 stands against the default phase of 0.5 s, which
  // is therefore not longer than tMmax.
  const char* tMmax = "1000";  // ms
  const char* factorMeff = "1";
  const char* factorMmax = "1";
  SKnifeFormat minimal, maximal;
  bool workerFails = false;
  std::set<std::string> missingSpeeds;
};

// The minimal format's phase lasts longer than tMmax at the speed n0: its mean torque of 12 and
// 10 is judged at standstill.
void MakeSlowPhase(SKnifeFormat& format) {
  // 2 s exceeds the default tMmax of 1000 ms, and the mean speed below equals the default n0; a
  // scenario that changes tMmax or n0 has to keep these in step.
  format.phases[0].time = 2;
  format.phases[0].averageSpeed = 3000;
  format.phases[0].resultMaxBegin = 12;
  format.phases[0].resultMaxEnd = 10;
}

class CRotaryKnifeTechnicalTesterTest : public CFilterTest {
protected:
  // Replaces the drive, search data, cache, tester and report, so table rows can run one after
  // another without carrying over results. m_points is left as it is, since TestDrive empties the
  // points itself.
  void Prepare(const SKnifeScenario& scenario) {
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
    // The factors reach the filter through the stored record, so they must be written before Load.
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MEFF"), scenario.factorMeff));
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MMAX"), scenario.factorMmax));
    ASSERT_TRUE(m_filter.Load(Page("RECORD")));

    m_searchData = std::make_unique<CRotaryKnifeTechnicalSearchData>();
    m_cache = std::make_unique<CRotaryKnifeTechnicalSearchDataCache>();
    // The text before each value goes with its unit: "16" for times in s, "64" for speeds in
    // 1/min, "37" for torques in Nm and "1" for plain factors.
    for (const bool minimal : {true, false}) {
      const SKnifeFormat& format = minimal ? scenario.minimal : scenario.maximal;
      m_searchData->GetTAll(minimal).SetValue("16", format.totalTime);
      m_searchData->GetNAvg(minimal).SetValue("64", format.nAvg);
      m_cache->GetMMax(minimal).SetValue("37", format.mMax);
      m_cache->GetMEff(minimal).SetValue("37", format.mEff);
      m_cache->GetMaxInertiaFactor(minimal).SetValue("1", format.inertiaFactor);
      for (const SKnifePhase& phase : format.phases) {
        CRotaryKnifeTechnicalSearchDataPhaseData record;
        record.PhaseTime.SetValue("16", phase.time);
        record.BeginSpeed.SetValue("64", phase.beginSpeed);
        record.EndSpeed.SetValue("64", phase.endSpeed);
        record.AverageSpeed.SetValue("64", phase.averageSpeed);
        record.SpeedForTMax.SetValue("64", phase.speedForTMax);
        record.HigherOrderLaw = phase.higherOrderLaw;
        m_searchData->AddPhase(minimal, record);
        // The phase is added to the search data and the cache in the same pass, so equal positions
        // in both describe the same phase.
        CRotaryKnifeTechnicalSearchDataCachePhaseData& result = m_cache->AddPhase(minimal);
        result.MResultMaxBegin.SetValue("37", phase.resultMaxBegin);
        result.MResultMaxEnd.SetValue("37", phase.resultMaxEnd);
        result.MResultEffEnd.SetValue("37", phase.resultEffEnd);
      }
    }
    // The tester is given pointers to the filter and the search data, so it has to be made anew
    // after m_searchData was replaced above.
    m_tester = std::make_unique<CScriptedKnifeTester>(nullptr, &m_filter, m_searchData.get());
    m_tester->fails = scenario.workerFails;
    m_tester->missingSpeeds = scenario.missingSpeeds;
    m_report = CSearchReport();
    m_report.SetCurrentDrive(0);
  }

  bool RunTest() {
    char digit = '0';
    return m_tester->TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report);
  }

  CServoRotativeFilter m_filter;
  std::unique_ptr<CRotaryKnifeTechnicalSearchData> m_searchData;
  std::unique_ptr<CRotaryKnifeTechnicalSearchDataCache> m_cache;
  std::unique_ptr<CScriptedKnifeTester> m_tester;
  std::unique_ptr<CDrive> m_drive;
  SpeedPointLists m_points;
  CWorkingPointsData m_table;
  CSearchReport m_report;
};

TEST_F(CRotaryKnifeTechnicalTesterTest, EachFailingStepOfEitherFormatLeavesItsReason) {
  struct SCase {
    const char* name;
    std::function<void(SKnifeScenario&)> change;
    int category;  // -1: passes
    unsigned flag;
  };
  // Flags repeat across categories, 0x40 in 1 and 3 and 0x10 in 2 and 3, so only the pair of both
  // identifies a reason. In the two cases that give each format its own value, the minimal one
  // stays within the limit, 10 under Mmax 11 and a factor of 2 within 0..10, so the reason must
  // come from the maximal one.
  const SCase cases[] = {
      {"a drive within every limit", [](SKnifeScenario&) {}, -1, 0},
      {"MMax 10 passes Mmax 11, the maximal format's 12 does not",
       [](SKnifeScenario& s) { s.minimal.mMax = 10, s.maximal.mMax = 12, s.mmax = "11"; }, 3, 0x10},
      {"inertia factors 2 and 12 outside 0..10",
       [](SKnifeScenario& s) { s.minimal.inertiaFactor = 2, s.maximal.inertiaFactor = 12; }, 3, 0x40},
      {"a slow phase's mean 11 above Mkb0 10.5 in a cycle of 600 s",
       [](SKnifeScenario& s) { MakeSlowPhase(s.minimal), s.minimal.totalTime = 600, s.mkb0 = "10.5"; }, 3,
       0x8000},
      {"a cycle of 600.000001 s is judged against Md0 10.5",
       [](SKnifeScenario& s) {
         // The mean is (12 + 10) / 2 = 11, above Md0 10.5. Mkb0 is set to 1 so that judging this
         // cycle against Mkb0 would be noticed: it would leave 0x8000 instead of 0x10000.
         MakeSlowPhase(s.maximal), s.maximal.totalTime = 600.000001, s.md0 = "10.5", s.mkb0 = "1";
       },
       3, 0x10000},
      {"FACTOR_MMAX 0.8 brings the mean to 8.8 at 600 s",
       [](SKnifeScenario& s) {
         // 11 * 0.8 = 8.8 is below Mkb0 10.5, so the drive that failed with a factor of 1 now
         // passes.
         MakeSlowPhase(s.minimal), s.minimal.totalTime = 600, s.mkb0 = "10.5", s.factorMmax = "0.8";
       },
       -1, 0},
      {"a phase as long as tMmax is not judged at standstill",
       [](SKnifeScenario& s) { MakeSlowPhase(s.minimal), s.minimal.phases[0].time = 1, s.mkb0 = "10.5"; }, -1,
       0},
      {"a cycle time not a number", [](SKnifeScenario& s) { s.maximal.totalTime = kNaN; }, 1, 0x40},
      {"a phase time not a number", [](SKnifeScenario& s) { s.minimal.phases[0].time = kNaN; }, 1, 0x40},
      {"a slow phase of a drive without Mkb0",
       [](SKnifeScenario& s) { MakeSlowPhase(s.minimal), s.mkb0 = nullptr; }, 1, 0x20},
      {"the library request fails", [](SKnifeScenario& s) { s.workerFails = true; }, 2, 0x10},
      {"a maximum point without its row", [](SKnifeScenario& s) { s.missingSpeeds = {"1000"}; }, 2, 0x10},
      {"the maximal continuous point above Md", [](SKnifeScenario& s) { s.maximal.mEff = 10.5; }, 3, 0x4},
      {"a maximal short-time point above MKB",
       [](SKnifeScenario& s) { s.maximal.phases[0].time = 2, s.maximal.phases[0].resultMaxEnd = 25; }, 3,
       0x8},
  };
  // A fresh scenario per row keeps one case's changes out of the next. In the last row the 2 s
  // phase exceeds tMmax and gives short-time points, so its 25 breaks MKB 20 though it is within
  // Mmax 30.
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    SKnifeScenario scenario;
    row.change(scenario);
    Prepare(scenario);
    EXPECT_EQ(row.category < 0, RunTest());
    ExpectReason(m_report, row.category, row.flag);
  }
}

TEST_F(CRotaryKnifeTechnicalTesterTest, TheSecondRequestCarriesThePointsOfBothFormats) {
  SKnifeScenario scenario;
  scenario.minimal.nAvg = 500;
  scenario.minimal.mEff = 4;
  // The maximal mean speed of 1000 is also the minimal end speed, which lets the request show that
  // a shared speed is listed once.
  scenario.maximal.nAvg = 1000;
  scenario.maximal.mEff = 5;
  scenario.maximal.phases[0].endSpeed = 2000;
  scenario.maximal.phases[0].resultMaxBegin = 6;
  scenario.maximal.phases[0].resultMaxEnd = 4;
  Prepare(scenario);
  ASSERT_TRUE(RunTest());
  // The first list has the minimal format's speeds, the second those of both, sorted and without
  // repeats. Standstill goes out as 0.0000000001, while the point lists keep it as 0.
  EXPECT_EQ(m_tester->requests,
            (std::vector<std::string>{"0.0000000001;500;1000", "0.0000000001;500;1000;2000"}));
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{0, 5}, {1000, 3}, {0, 6}, {2000, 4}}));
  EXPECT_TRUE(m_points.shortTime.empty()) << "no phase is longer than tMmax";
  EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{500, 4}, {1000, 5}}));

  ASSERT_TRUE(RunTest());
  EXPECT_EQ(4u, m_points.maximum.size()) << "a new test empties the points first";
}

TEST_F(CRotaryKnifeTechnicalTesterTest, PointsOnlyAtStandstillWithoutLoadPassWithoutARequest) {
  SKnifeScenario scenario;
  for (SKnifeFormat* format : {&scenario.minimal, &scenario.maximal}) {
    format->nAvg = 0;
    format->mEff = 0;
    format->phases[0].endSpeed = 0;
    format->phases[0].resultMaxBegin = 0;
    format->phases[0].resultMaxEnd = 0;
  }
  // A request would now fail the drive, so the pass itself depends on none being sent.
  scenario.workerFails = true;
  Prepare(scenario);
  EXPECT_TRUE(RunTest());
  EXPECT_TRUE(m_tester->requests.empty());
  ExpectReason(m_report, -1, 0);
}

TEST_F(CRotaryKnifeTechnicalTesterTest, WithoutADetailedProfileThereAreNoPointsToTest) {
  Prepare(SKnifeScenario());
  // Prepare leaves this flag alone, so it is cleared after that call, on the search data the
  // tester already points to.
  m_searchData->MotionProfileFlag() = false;
  m_tester->SetDriveUnderTest(m_drive.get());
  char digit = '0';
  EXPECT_FALSE(m_tester->Test(digit, m_points, m_table, m_cache.get(), m_report));
  ExpectReason(m_report, 2, 0x10);
  EXPECT_TRUE(m_tester->requests.empty());

  m_report = CSearchReport();
  m_report.SetCurrentDrive(0);
  EXPECT_FALSE(RunTest()) << "a knife is not sized by its power-on time";
  EXPECT_TRUE(m_tester->requests.empty());
}

TEST_F(CRotaryKnifeTechnicalTesterTest, AHoldingBrakeIsNotJudgedForAKnife) {
  Prepare(SKnifeScenario());
  m_filter.GetHoldingBrakeOption().Set(CHoldingBrakeOption::kAtLeast, 1);
  // Matches the names Prepare gives the drive, Regelgeraet CTL1 and Motor QBR01, so the brake
  // option would have something to apply to if it were judged.
  CHoldingBrakeOption::SetSpecialPairs({"CTL", "QBR", {"01"}});
  EXPECT_TRUE(RunTest());
  ExpectReason(m_report, -1, 0);
  EXPECT_EQ(2u, m_tester->requests.size());
}

TEST_F(CRotaryKnifeTechnicalTesterTest, DataOfAnotherFamilyFailWithoutAReason) {
  Prepare(SKnifeScenario());
  CScriptedCache otherCache(0);
  char digit = '0';
  EXPECT_FALSE(m_tester->TestDrive(digit, m_points, m_table, m_drive.get(), &otherCache, m_report));
  CScriptedFilter otherFilter;
  CScriptedKnifeTester withOtherFilter(nullptr, &otherFilter, m_searchData.get());
  EXPECT_FALSE(withOtherFilter.TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report));
  // Both calls were given the same report, so one check covers them. Here -1 means that no reason
  // was left, not that the drive passed.
  ExpectReason(m_report, -1, 0);
}

TEST_F(CRotaryKnifeTechnicalTesterTest, APassingDriveGetsTheMaximalFormatsInertiaRatio) {
  Prepare(SKnifeScenario());
  // Different factors tell the formats apart: the expected text "2" can only be the maximal one.
  m_cache->GetMaxInertiaFactor(true).SetValue("1", 3);
  m_cache->GetMaxInertiaFactor(false).SetValue("1", 2);
  CDrive drive;
  drive.SetString("Motor", "QBR01");
  drive.GetBrakeValues().selected = true;
  m_tester->StoreResultValues(&drive, m_cache.get());
  EXPECT_EQ("2", drive.GetAttribute("JExt/JM").ToString());
  EXPECT_FALSE(drive.GetBrakeValues().selected) << "no brake is wanted";

  CDrive other;
  CScriptedCache otherCache(0);
  m_tester->StoreResultValues(&other, &otherCache);
  EXPECT_FALSE(other.HasAttribute("JExt/JM"));
}

}  // namespace
