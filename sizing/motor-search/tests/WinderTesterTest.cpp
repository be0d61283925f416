// WinderTesterTest.cpp - the test of an S1 drive on a winder: which curve a phase is judged by,
// the reason of each failing check for either roll diameter, the speed list, the signed points
// and the values stored on a passing drive.
#include "motor-search/types/winder/CWinderTechnicalTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/s1/CS1Filter.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The library's answer: one row per speed of the list with the scenario's S1 curves, except the
// speeds it is told to leave out; the lists it was sent are kept.
class CScriptedWinderTester : public CWinderTechnicalTester {
public:
  using CWinderTechnicalTester::CWinderTechnicalTester;

  std::vector<std::string> requests;
  bool fails = false;
  // Speeds are given here with a decimal point, "300.25", because they are compared after the
  // comma of the request has been replaced.
  std::set<std::string> missingSpeeds;
  double md = 10, mkz10 = 20, mkz60 = 15;

protected:
  // Splits the list at each ";", so "300,25;1500,5" gives the rows "300.25" and "1500.5", both
  // with the same three torques. The last speed has no separator behind it, hence the end of the
  // text stands in for one. An empty list would still give one row, with an empty speed.
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    // Recorded before the failure exit, so a failing request is kept in the list too.
    requests.push_back(speeds);
    if (fails) return false;
    size_t start = 0;
    while (start <= speeds.size()) {
      size_t end = speeds.find(';', start);
      if (end == std::string::npos) end = speeds.size();
      std::string speed = speeds.substr(start, end - start);
      std::replace(speed.begin(), speed.end(), ',', '.');
      if (missingSpeeds.count(speed) == 0) {
        // The row is handed over to the table and not deleted here.
        auto* row = new CWorkingPointData();
        row->SetString("Drehzahl", speed.c_str());
        row->SetDouble("Md", md);
        row->SetDouble("Mkz10s", mkz10);
        row->SetDouble("Mkz60s", mkz60);
        table.Append(row);
      }
      start = end + 1;
    }
    return true;
  }
};

// Braking torque is negative, acceleration torque positive; the checks compare the size and the
// points keep the sign.
struct SWinderDiameter {
  double n = 0;  // 1/min
  double cont = 5, acc = 12, dec = -12, ratio = 1;
};

// A drive and a winder that pass every check unless a case changes them: both speeds above the
// standstill speed, every torque below its curve.
struct SWinderScenario {
  // The minimal diameter turns faster than the maximal one. Both speeds are exact binary
  // fractions, so the tests can compare them without a tolerance.
  SWinderDiameter minimal{1500.5}, maximal{300.25};
  double tBeschl = 10, tBrems = 10;  // s
  const char* n0 = "100";
  const char* md0 = "100";
  const char* factorMeff = "1";
  const char* factorMmax = "1";
  double md = 10;
  std::set<std::string> missingSpeeds;
  bool workerFails = false;
};

class WinderTesterTest : public CFilterTest {
protected:
  // ASSERT leaves only this method, not the calling test, so after a failure here the test goes on
  // with whatever members were set so far.
  void Prepare(const SWinderScenario& scenario) {
    m_drive = std::make_unique<CDrive>();
    m_drive->SetString("Motor", "S1MOTOR");
    m_drive->SetString("n0", scenario.n0);
    m_drive->SetString("Md0", scenario.md0);
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MEFF"), scenario.factorMeff));
    ASSERT_TRUE(CQNSStore::SetString(Page("RECORD.FACTOR_MMAX"), scenario.factorMmax));
    // The filter reads the record from the store, so both factors must be written before it is
    // loaded.
    ASSERT_TRUE(m_filter.Load(Page("RECORD")));
    m_searchData = std::make_unique<CWinderTechnicalSearchData>();
    m_searchData->tBeschl.SetValue("16", scenario.tBeschl);
    m_searchData->tBrems.SetValue("16", scenario.tBrems);
    m_cache = std::make_unique<CWinderTechnicalSearchDataCache>();
    for (const bool minimal : {true, false}) {
      const SWinderDiameter& d = minimal ? scenario.minimal : scenario.maximal;
      m_searchData->GetN(minimal).SetValue("64", d.n);
      m_cache->GetMResult_cont(minimal).SetValue("37", d.cont);
      m_cache->GetMResult_acc(minimal).SetValue("37", d.acc);
      m_cache->GetMResult_dec(minimal).SetValue("37", d.dec);
      m_cache->GetInertiaFactor(minimal).SetValue("1", d.ratio);
    }
    // The tester gets the filter and the search data as plain pointers. Replacing m_searchData
    // above leaves the previous tester with a dangling one, so a new tester must follow each time.
    m_tester = std::make_unique<CScriptedWinderTester>(nullptr, &m_filter, m_searchData.get());
    m_tester->md = scenario.md;
    m_tester->fails = scenario.workerFails;
    m_tester->missingSpeeds = scenario.missingSpeeds;
    m_report = CSearchReport();
    m_report.SetCurrentDrive(0);
  }
  // m_points and m_table are not renewed by Prepare. The case without a row for 300.25 therefore
  // also depends on TestDrive dropping the rows of the run before it.
  bool RunTest() {
    char digit = '0';
    return m_tester->TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report);
  }

  // Members are destroyed in reverse order, so the tester goes before the search data and the
  // filter it points to.
  CS1Filter m_filter;
  std::unique_ptr<CWinderTechnicalSearchData> m_searchData;
  std::unique_ptr<CWinderTechnicalSearchDataCache> m_cache;
  std::unique_ptr<CScriptedWinderTester> m_tester;
  std::unique_ptr<CDrive> m_drive;
  SpeedPointLists m_points;
  CWorkingPointsData m_table;
  CSearchReport m_report;
};

// The length of a phase picks its curve: up to 10 s Mkz10s (20), up to 60 s Mkz60s (15), longer Md
// (10). The default torque of 12 thus passes at 10 s and fails at 60.1 s. The maximal diameter is
// judged first, so when both fail only its flag is left.
TEST_F(WinderTesterTest, EachFailingCheckOfEitherDiameterLeavesItsReason) {
  struct SCase {
    const char* name;
    std::function<void(SWinderScenario&)> change;
    int category;  // -1: passes
    unsigned flag;
  };
  const SCase cases[] = {
      {"a drive within every limit", [](SWinderScenario&) {}, -1, 0},
      {"10 s judges Mkz10s: 18 passes 20", [](SWinderScenario& s) { s.maximal.acc = 18; }, -1, 0},
      {"10 s: 21 above Mkz10s", [](SWinderScenario& s) { s.maximal.acc = 21; }, 3, 0x10},
      {"10 s: the minimal braking -21 above Mkz10s", [](SWinderScenario& s) { s.minimal.dec = -21; }, 3,
       0x20},
      {"60 s judges Mkz60s: 18 above 15", [](SWinderScenario& s) { s.tBeschl = 60, s.maximal.acc = 18; }, 3,
       0x1000},
      {"60 s: the minimal diameter's", [](SWinderScenario& s) { s.tBrems = 60, s.minimal.dec = -18; }, 3,
       0x80},
      {"60.1 s judges Md: 12 above 10", [](SWinderScenario& s) { s.tBeschl = 60.1; }, 3, 0x4},
      {"60.1 s: the minimal braking alone", [](SWinderScenario& s) { s.tBrems = 60.1, s.maximal.dec = -9; },
       3, 0x8},
      {"both diameters fail: the maximal one's flag only",
       [](SWinderScenario& s) { s.minimal.cont = 11, s.maximal.cont = 11; }, 3, 0x4},
      {"no row for the maximal speed: its curves are 0",
       [](SWinderScenario& s) { s.missingSpeeds = {"300.25"}; }, 3, 0x4},
      {"FACTOR_MEFF 1.2 lifts 9 above Md 10",
       [](SWinderScenario& s) { s.minimal.cont = 9, s.factorMeff = "1.2"; }, 3, 0x8},
      {"FACTOR_MEFF 1.2 is not applied at standstill",
       [](SWinderScenario& s) {
         // The speed 300.25 lies below n0 400. Against Md the factor counts: 9 * 1.2 = 10.8 stays
         // under 11. Against Md0 9.5 it must not, since 10.8 would fail where 9 passes. The next
         // case shows the opposite for a factor below 1: 9 * 0.8 = 7.2 passes Md0 8, which the
         // plain 9 would exceed.
         s.maximal.cont = 9, s.md = 11, s.factorMeff = "1.2", s.n0 = "400", s.md0 = "9.5";
       },
       -1, 0},
      {"FACTOR_MEFF 0.8 is applied at standstill",
       [](SWinderScenario& s) { s.maximal.cont = 9, s.factorMeff = "0.8", s.n0 = "400", s.md0 = "8"; }, -1,
       0},
      {"a speed equal to n0 is judged at standstill",
       [](SWinderScenario& s) { s.n0 = "300.25", s.md0 = "4"; }, 3, 0x400},
      {"the minimal diameter at standstill", [](SWinderScenario& s) { s.n0 = "2000", s.md0 = "5.5"; }, -1, 0},
      {"a ratio equal to MAX_JLAST_JMOTOR passes", [](SWinderScenario& s) { s.minimal.ratio = 10; }, -1, 0},
      {"a ratio above it", [](SWinderScenario& s) { s.minimal.ratio = 10.5; }, 3, 0x40},
      {"the library request fails", [](SWinderScenario& s) { s.workerFails = true; }, 2, 0x10},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Each row starts from the passing scenario, so the one change is the only possible cause of
    // the reason found.
    SWinderScenario scenario;
    row.change(scenario);
    Prepare(scenario);
    EXPECT_EQ(row.category < 0, RunTest());
    ExpectReason(m_report, row.category, row.flag);
  }
}

TEST_F(WinderTesterTest, OneRequestOfBothSpeedsAndThePointsKeepTheirSigns) {
  Prepare(SWinderScenario());
  ASSERT_TRUE(RunTest());
  // One request serves both diameters, with the smaller speed first and a decimal comma.
  EXPECT_EQ(m_tester->requests, (std::vector<std::string>{"300,25;1500,5"}));
  EXPECT_EQ(m_points.continuous, (SpeedValuePoints{{300.25, 5}, {1500.5, 5}}));
  // For each speed the acceleration point comes before the braking point, and the braking torque
  // stays negative.
  EXPECT_EQ(m_points.maximum, (SpeedValuePoints{{300.25, 12}, {300.25, -12}, {1500.5, 12}, {1500.5, -12}}));

  // Equal speeds name the same speed twice; the smaller one comes first either way.
  m_searchData->GetN(false).SetValue("64", 1500.5);
  EXPECT_EQ("1500,5;1500,5", std::string(BuildWinderSpeedList(*m_searchData)));
  // Now the minimal diameter is the slower one, which shows that the order follows the speed and
  // not the diameter.
  m_searchData->GetN(true).SetValue("64", 0.5);
  EXPECT_EQ("0,5;1500,5", std::string(BuildWinderSpeedList(*m_searchData)));

  // A phase over 10 s is a short-time point.
  SWinderScenario longer;
  // 30 s of braking is judged by Mkz60s, where 12 stays below 15. Only the braking torques appear
  // in the short-time list, because acceleration still takes 10 s.
  longer.tBrems = 30;
  Prepare(longer);
  ASSERT_TRUE(RunTest());
  EXPECT_EQ(m_points.shortTime, (SpeedValuePoints{{300.25, -12}, {1500.5, -12}}));
}

TEST_F(WinderTesterTest, SearchDataOfAnotherKindAndThePassingDrivesValues) {
  Prepare(SWinderScenario());
  CRotaryKnifeTechnicalSearchData knife;
  // Drive, cache and filter are the valid ones, so the refusal can only come from the rotary-knife
  // search data. It must happen before the library is asked, hence the empty request list.
  CScriptedWinderTester other(nullptr, &m_filter, &knife);
  char digit = '0';
  EXPECT_FALSE(other.TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report));
  ExpectReason(m_report, 2, 0x8);
  EXPECT_TRUE(other.requests.empty());

  // Two different ratios, so that storing the minimal diameter's 7 instead of 2.5 would be seen.
  m_cache->GetInertiaFactor(true).SetValue("1", 7);
  m_cache->GetInertiaFactor(false).SetValue("1", 2.5);
  m_tester->StoreResultValues(m_drive.get(), m_cache.get());
  EXPECT_EQ(FormatTechValueText(CQNTechvalue("1", 2.5), GetUnitFormatTable(), false, false),
            m_drive->GetAttribute("JExt/JM").ToString(-1))
      << "the maximal diameter's ratio";
  // A null drive has to be tolerated; the check is merely that the call returns.
  m_tester->StoreResultValues(nullptr, m_cache.get());
}

TEST_F(WinderTesterTest, ACurveValueIsLookedUpByTheSpeedsText) {
  Prepare(SWinderScenario());
  ASSERT_TRUE(RunTest());
  EXPECT_EQ(20, GetCurveValueAtSpeed(m_table, CQNTechvalue("64", 1500.5), "Mkz10s").GetValue("37"));
  // 1234 lies between the two rows, yet the answer is 0: nothing is interpolated, and a speed
  // without its own row has no curve value. An empty table behaves the same way.
  EXPECT_EQ(0, GetCurveValueAtSpeed(m_table, CQNTechvalue("64", 1234), "Md").GetValue("37"));
  EXPECT_EQ(0, GetCurveValueAtSpeed(CWorkingPointsData(), CQNTechvalue("64", 1500.5), "Md").GetValue("37"));
}

}  // namespace
