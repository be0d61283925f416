// CServoLinearTechnicalTesterTest.cpp - the test of a linear servo drive on the forces of its axis:
// the reason of each failing step, the working points and the speeds it asks the library for,
// the power-on-time points, the utilisation and the cache keys.
//
// The fixture's drive passes every step: "FMax", "FD", "Fd", "Fkb0" and "Fd0" 1000 N, "v0" 6 m/min
// (0.1 m/s), "tMmax" 1000 ms; its curves (list kind 9, interpolated as the worker does for
// linear motors) are flat: "FMax" 300 N, "FKB" 200 N, "Fd" 100 N. The load: FEff 20 N, FPeak 50 N,
// no weight force, a cycle of 10 s, an average speed of 0.25 m/s (15 m/min), and one phase of
// 0.5 s from 0 to 60 m/min (30 m/min at its interior maximum, 0.5 m/s on average) with the forces
// 50 N at its begin, 30 N at its end, 40 N at its end with the effective acceleration and 70 N at
// its interior maximum. The filter's acceleration time is 400 ms.
#include "motor-search/types/servo-linear/CServoLinearTechnicalTester.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/tests/support/LogCapture.h"
#include "host/curves/CCharacteristicCurveTable.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/tests/ServoRotativeTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CWorkingPointsData.h"
#include "selection-client/data/LinearWorkingPoints.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The phase forces in N, as the power-on-time controller would store them.
void SetForces(CPOTLinearData& data, double acceleration, double brake, double speedGear, double work,
               double waitWithPower) {
  // The order is that of the parameters, and each setter below picks its entry by index, so a new
  // force belongs in both places.
  const CQNTechvalue forces[] = {CQNTechvalue("33", acceleration), CQNTechvalue("33", brake),
                                 CQNTechvalue("33", speedGear), CQNTechvalue("33", work),
                                 CQNTechvalue("33", waitWithPower)};
  data.SetAccelerationForce(&forces[0]);
  data.SetBrakeForce(&forces[1]);
  data.SetSpeedGearForce(&forces[2]);
  data.SetWorkForce(&forces[3]);
  data.SetWaitWithPowerForce(&forces[4]);
}

constexpr int32_t kLinearListKind = 9;

// The points equal the expected ones up to the rounding of a unit conversion.
void ExpectPoints(const SpeedValuePoints& actual, const SpeedValuePoints& expected) {
  // Stops at different lengths before the loop reads both lists by the same index.
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(expected[i].first, actual[i].first, 1e-9);
    EXPECT_NEAR(expected[i].second, actual[i].second, 1e-9);
  }
}

// The worker's answer for linear motors: the motor's curves interpolated at the speeds it was
// sent, except the speed texts it is told to leave out; the lists it was sent are kept.
class CScriptedLinearTester : public CServoLinearTechnicalTester {
public:
  using CServoLinearTechnicalTester::CServoLinearTechnicalTester;

  // Filled before the failure switch is looked at, so it tells whether a request was made at all,
  // even when the answer was a failure.
  std::vector<std::string> requests;
  bool fails = false;
  std::set<std::string> missingSpeeds;
  // The height of the three flat curves in N. They are lower than the drive's own limits of 1000
  // N, so a force between the two passes the first steps and fails on the curves.
  double fMax = 300, fkb = 200, fd = 100;

protected:
  bool RequestWorkingPoints(CWorkingPointsData& table, const CLunexString& speeds) override {
    EXPECT_EQ(kLinearListKind, GetDrive()->GetListType()) << "linear motors are asked as list kind 9";
    requests.push_back(speeds);
    if (fails) return false;
    std::string kept;
    size_t start = 0;
    // Cuts the text at the semicolons; the last speed has none after it and ends with the text.
    // With "60" left out, "0.0000000001;15;30;60" becomes "0.0000000001;15;30;". The match is by
    // text, so a missing speed has to be written exactly as it is sent.
    while (start < speeds.size()) {
      size_t end = speeds.find(';', start);
      if (end == std::string::npos) end = speeds.size();
      const std::string speed = speeds.substr(start, end - start);
      if (missingSpeeds.count(speed) == 0) kept += speed + ";";
      start = end + 1;
    }
    CCharacteristicCurveTable curves;
    // Two points with equal values, far enough apart to enclose the speeds of these tests, make
    // the curves flat. A speed then has the same limits as each other one, and a test needs to
    // think of forces alone.
    for (double speed : {0.0, 100000.0}) {
      CharacteristicPoint point;
      point.values[0] = speed;
      point.values[1] = fMax;
      point.values[2] = fkb;
      point.values[3] = fd;
      curves.AddPoint(point);
    }
    // When no speed is left there is nothing to interpolate, and the call still succeeds with the
    // table as it was. A row left out is therefore different from a failed request.
    return kept.empty() || InterpolateWorkingPoints(table, kept.c_str(), curves);
  }
};

// A power-on-time controller whose profile page holds the data it is given.
class CLinearPOTController : public CServoRotativeMotorSelectionController,
                             public CPOTMotorSelectionController {
public:
  // Null is a valid state here: it stands for a page without power-on-time data, which the tester
  // has to report.
  APOTData* GetPOTData() const override { return data; }
  bool IsLinearDrive() const override { return true; }
  APOTData* CreatePOTData() override { return nullptr; }
  bool CalculatePOTLoads(APOTData* /*data*/) override { return false; }
  void UpdatePOTData(APOTData* /*data*/) override {}
  APOTData* data = nullptr;
};

// One phase of the cache, in the units the fixture gives.
struct SLinearPhase {
  // Shorter than the drive's "tMmax" of 1000 ms, so the default phase gives no short-time points,
  // but longer than the acceleration time of 400 ms.
  double time = 0.5;                                                           // s
  // The average of 30 m/min lies above the drive's "v0" of 6, which keeps the default phase out of
  // the standstill check.
  double speedBegin = 0, speedEnd = 60, speedForTMax = 30, averageSpeed = 30;  // m/min
  bool higherOrderLaw = false;
  double maxBegin = 50, maxEnd = 30, effEnd = 40, atTMax = 70;  // N
};

// A drive and a load that pass every step unless a case changes them; a null drive value is
// one the row lacks.
struct SLinearScenario {
  // The limits are texts because the drive keeps its columns as texts. Null leaves the column out
  // altogether, and that is how the cases reach the second names "Fmax" and "Fdn".
  const char* fMax = "1000";
  const char* fmaxLower = nullptr;  // "Fmax"
  const char* fD = "1000";          // "FD"
  const char* fd = "1000";          // "Fd"
  const char* fdn = nullptr;
  const char* v0 = "6";  // m/min
  const char* fkb0 = "1000";
  const char* fd0 = "1000";
  const char* tMmax = "1000";  // ms
  // Safety factors of the filter, also as stored texts; 1 leaves the forces as they are.
  const char* factorFeff = "1";
  const char* factorFmax = "1";
  double totalTime = 10;       // s
  double averageSpeed = 0.25;  // m/s
  double fEff = 20, fPeak = 50, maxFW = 0;
  std::vector<SLinearPhase> phases{SLinearPhase()};
  // The worker's answer: a failure, or rows left out at these speed texts.
  bool workerFails = false;
  // Texts as in the request, so "60" and not "60.0".
  std::set<std::string> missingSpeeds;
};

// Keeps one filter and one search data object for the whole test and builds drive and cache anew
// per scenario. A tester made once can thus go on after another Prepare, as drive and cache are
// handed to it with each call.
class CServoLinearTechnicalTesterTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // Made after the unit tables, so that its values convert between their units.
    m_searchData = std::make_unique<CLinearDriveTechnicalSearchData>();
    m_report.SetCurrentDrive(0);
  }

  // Turns a scenario into the four inputs of the tester: the drive's columns, the filter from the
  // store, the search data and the cache.
  void Prepare(const SLinearScenario& scenario) {
    // A new drive each time, so that a column set by the scenario before does not stay behind when
    // the next one leaves it out.
    m_drive = std::make_unique<CDrive>();
    m_drive->SetString("Motor", "YVN050");
    m_drive->SetString("Regelgeraet", "CTL1");
    m_drive->SetString("Versorgung", "SUP1");
    m_drive->SetListType(kLinearListKind);
    const std::pair<const char*, const char*> values[] = {
        {"FMax", scenario.fMax}, {"Fmax", scenario.fmaxLower}, {"FD", scenario.fD},
        {"Fd", scenario.fd},     {"Fdn", scenario.fdn},        {"v0", scenario.v0},
        {"Fkb0", scenario.fkb0}, {"Fd0", scenario.fd0},        {"tMmax", scenario.tMmax}};
    for (const auto& [name, text] : values) {
      if (text != nullptr) m_drive->SetString(name, text);
    }
    const CLunexString record = Page("RECORD");
    // The record is completed first and loaded afterwards, as Load reads the factors and the
    // acceleration time from the store.
    ASSERT_TRUE(CQNSStore::SetString(record + ".FACTOR_FEFF", scenario.factorFeff));
    ASSERT_TRUE(CQNSStore::SetString(record + ".FACTOR_FMAX", scenario.factorFmax));
    ASSERT_TRUE(CQNSStore::SetString(record + ".__VERSION__", "5"));
    ASSERT_TRUE(CQNSStore::SetString(record + ".BESCHLEUNIGUNGSZEIT", "400"));
    ASSERT_TRUE(m_filter.Load(record));

    // Set back to true each time. A test of the power-on-time sizing therefore has to clear the
    // flag after Prepare and not before.
    m_searchData->MotionProfileFlag() = true;
    m_searchData->GetTotalTime().SetValue("16", scenario.totalTime);
    m_searchData->averageSpeed.SetValue("20", scenario.averageSpeed);
    m_cache = std::make_unique<CLinearDriveTechnicalSearchDataCache>();
    m_cache->fEff.SetValue("33", scenario.fEff);
    m_cache->fPeak.SetValue("33", scenario.fPeak);
    m_cache->maxFW.SetValue("33", scenario.maxFW);
    for (const SLinearPhase& phase : scenario.phases) {
      CLinearDriveTechnicalSearchDataCachePhaseData& record = m_cache->AddPhaseData();
      record.phaseTime.SetValue("16", phase.time);
      // Phase speeds are given in m/min and the average speed of the whole cycle above in m/s. The
      // values keep their unit, so the tester can be asked for either.
      record.speedBegin.SetValue("21", phase.speedBegin);
      record.speedEnd.SetValue("21", phase.speedEnd);
      record.speedForTMax.SetValue("21", phase.speedForTMax);
      record.averageSpeed.SetValue("21", phase.averageSpeed);
      record.higherOrderLaw = phase.higherOrderLaw;
      record.fResultMaxBegin.SetValue("33", phase.maxBegin);
      record.fResultMaxEnd.SetValue("33", phase.maxEnd);
      record.fResultEffEnd.SetValue("33", phase.effEnd);
      record.fResultMaxBeginMaxAcc.SetValue("33", phase.atTMax);
    }
  }

  // A fresh report and a tester over the scenario: the test's result and the one reason it left.
  void ExpectOutcome(const SLinearScenario& scenario, int category, unsigned flag) {
    Prepare(scenario);
    CScriptedLinearTester tester(nullptr, &m_filter, m_searchData.get());
    tester.fails = scenario.workerFails;
    tester.missingSpeeds = scenario.missingSpeeds;
    // Emptied for each case, so that the reason found is the one of this run and not left over
    // from the case before.
    m_report = CSearchReport();
    m_report.SetCurrentDrive(0);
    // A negative category stands for a drive that passes. The test has to return true then and
    // leave no reason; otherwise it has to return false with the given category and flag.
    EXPECT_EQ(category < 0, RunTest(tester));
    ExpectReason(m_report, category, flag);
  }

  // Passes the same point lists and table on each call, which lets a test check that the tester
  // clears the points of the run before.
  bool RunTest(CServoLinearTechnicalTester& tester) {
    char digit = '0';
    return tester.TestDrive(digit, m_points, m_table, m_drive.get(), m_cache.get(), m_report);
  }

  // Loaded by Prepare from the record in the store; the testers hold its address.
  CServoLinearFilter m_filter;
  // Refilled by every Prepare; the testers keep pointing at the same search data.
  std::unique_ptr<CLinearDriveTechnicalSearchData> m_searchData;
  std::unique_ptr<CLinearDriveTechnicalSearchDataCache> m_cache;
  std::unique_ptr<CDrive> m_drive;
  SpeedPointLists m_points;
  CWorkingPointsData m_table;
  CSearchReport m_report;
};

// Each case changes the passing scenario in one respect and names the step that has to fail. The
// steps run one after another and the first failure ends the test, so a case must leave the steps
// before its own within their limits.
TEST_F(CServoLinearTechnicalTesterTest, EachFailingStepLeavesItsReason) {
  struct SCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing and work on the scenario
    // handed to them.
    void (*change)(SLinearScenario&);
    int category;  // -1: passes
    unsigned flag;
  };
  // Cases stand in pairs on both sides of a limit. FPeak 50 times the factor 2 is just the 100 of
  // FMax and passes, while 60 makes 120 and fails. FEff 80 times 1.25 is 100, above 90. For MaxFW,
  // 0.67 · 150 is 100.5 and holds 100, whereas 0.67 · 149 is 99.83 and does not. FEff 101 is far
  // below the drive's 1000 N but above the 100 N curve.
  const SCase cases[] = {
      {"a drive within every limit", [](SLinearScenario&) {}, -1, 0},
      {"FPeak 60 above FMax 100 / 2",
       [](SLinearScenario& s) { s.fPeak = 60, s.fMax = "100", s.factorFmax = "2"; }, 3, 0x8},
      {"FPeak 50 on FMax 100 / 2",
       [](SLinearScenario& s) { s.fPeak = 50, s.fMax = "100", s.factorFmax = "2"; }, -1, 0},
      {"FMax before Fmax", [](SLinearScenario& s) { s.fPeak = 60, s.fMax = "100", s.fmaxLower = "50"; }, -1,
       0},
      {"only Fmax 50", [](SLinearScenario& s) { s.fPeak = 60, s.fMax = nullptr, s.fmaxLower = "50"; }, 3,
       0x8},
      {"neither FMax nor Fmax", [](SLinearScenario& s) { s.fMax = nullptr; }, 3, 0x8},
      {"FPeak not a number", [](SLinearScenario& s) { s.fPeak = kNaN; }, 3, 0x8},
      {"FEff 80 within FD 90", [](SLinearScenario& s) { s.fEff = 80, s.fD = "90", s.fd = "70"; }, -1, 0},
      {"FEff 80 above Fd 70 without FD", [](SLinearScenario& s) { s.fEff = 80, s.fD = nullptr, s.fd = "70"; },
       3, 0x4},
      {"1.25 x FEff 80 above FD 90",
       [](SLinearScenario& s) { s.fEff = 80, s.fD = "90", s.factorFeff = "1.25"; }, 3, 0x4},
      {"MaxFW 100 within 0.67 x Fd 150", [](SLinearScenario& s) { s.maxFW = 100, s.fd = "150"; }, -1, 0},
      {"MaxFW 100 above 0.67 x Fd 149", [](SLinearScenario& s) { s.maxFW = 100, s.fd = "149"; }, 3, 0x4000},
      {"MaxFW 100 above 0.67 x Fdn 149 without Fd",
       [](SLinearScenario& s) { s.maxFW = 100, s.fd = nullptr, s.fdn = "149", s.fD = "1000"; }, 3, 0x4000},
      {"MaxFW not a number", [](SLinearScenario& s) { s.maxFW = kNaN; }, 1, 0x100},
      {"the library request fails", [](SLinearScenario& s) { s.workerFails = true; }, 2, 0x10},
      {"the continuous point above Fd", [](SLinearScenario& s) { s.fEff = 101; }, 3, 0x4},
      {"the continuous point without its row", [](SLinearScenario& s) { s.missingSpeeds = {"15"}; }, 3, 0x1},
      {"a short-time point above FKB",
       [](SLinearScenario& s) { s.phases[0].time = 2, s.phases[0].maxEnd = 250; }, 3, 0x20000},
      {"a short-time point without its row",
       [](SLinearScenario& s) {
         // With 2 s the phase lasts longer than "tMmax" and gives short-time points at its end
         // speed of 60, for which no row comes back. A missing row counts as a failed request
         // here, unlike at the continuous point.
         s.phases[0].time = 2, s.phases[0].speedForTMax = 45, s.missingSpeeds = {"60"};
       },
       2, 0x10},
      {"a maximum point above FMax", [](SLinearScenario& s) { s.phases[0].maxEnd = 310; }, 3, 0x1},
      {"2 x a maximum point 160 above FMax 300",
       [](SLinearScenario& s) { s.phases[0].maxEnd = 160, s.factorFmax = "2"; }, 3, 0x1},
      {"a maximum point without its row", [](SLinearScenario& s) { s.missingSpeeds = {"60"}; }, 2, 0x10},
      {"a maximum force not a number",
       [](SLinearScenario& s) { s.phases[0].higherOrderLaw = true, s.phases[0].atTMax = kNaN; }, 1, 0x100},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Made inside the loop, so that a case starts from the defaults and not from the changes of
    // the one before.
    SLinearScenario scenario;
    row.change(scenario);
    ExpectOutcome(scenario, row.category, row.flag);
  }
}

// A phase counts as standstill when it lasts longer than the filter's 400 ms and its average speed
// is not above "v0". The cases show both edges: exactly 0.4 s is not long enough, and 6 m/min
// still counts while 6.01 does not.
TEST_F(CServoLinearTechnicalTesterTest, AStandstillLongerThanTheAccelerationTimeIsJudgedByTheCycleTime) {
  struct SCase {
    const char* name;
    // Selects the limit: up to and including 600 s the force is held against "Fkb0", above that
    // against "Fd0". The limit not in use is set to 1000, so that it cannot cause the failure.
    double totalTime;
    const char* fkb0;
    const char* fd0;
    double time;
    double averageSpeed;  // m/min
    bool higherOrderLaw;
    const char* factorFmax;
    int category;
    unsigned flag;
  };
  // The phase's forces 12 and 10 give the standstill force 11 (10 for a higher-order law).
  const SCase cases[] = {
      {"a cycle of 600 s against Fkb0", 600, "10.5", "1000", 2, 0, false, "1", 3, 0x8000},
      {"a cycle of 600 s does not look at Fd0", 600, "1000", "10.5", 2, 0, false, "1", -1, 0},
      {"a cycle of 600.5 s against Fd0", 600.5, "1000", "10.5", 2, 0, false, "1", 3, 0x10000},
      {"the mean 11 on Fkb0 11", 600, "11", "1000", 2, 0, false, "1", -1, 0},
      {"a higher-order law judges its end force 10", 600, "10.5", "1000", 2, 0, true, "1", -1, 0},
      {"as long as the acceleration time", 600, "10.5", "1000", 0.4, 0, false, "1", -1, 0},
      {"at v0", 600, "10.5", "1000", 2, 6, false, "1", 3, 0x8000},
      {"just above v0", 600, "10.5", "1000", 2, 6.01, false, "1", -1, 0},
      {"a factor 1.2 leaves the force 11", 600, "10.5", "1000", 2, 0, false, "1.2", 3, 0x8000},
      {"a factor 0.8 makes it 8.8", 600, "10.5", "1000", 2, 0, false, "0.8", -1, 0},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    SLinearScenario scenario;
    scenario.totalTime = row.totalTime;
    scenario.fkb0 = row.fkb0;
    scenario.fd0 = row.fd0;
    scenario.factorFmax = row.factorFmax;
    scenario.phases[0].time = row.time;
    scenario.phases[0].averageSpeed = row.averageSpeed;
    scenario.phases[0].higherOrderLaw = row.higherOrderLaw;
    // Small enough to stay below the curves, so that the outcome of a case hangs on the standstill
    // step.
    scenario.phases[0].maxBegin = 12;
    scenario.phases[0].maxEnd = 10;
    ExpectOutcome(scenario, row.category, row.flag);
  }
}

// One force that is not a number makes the mean of begin and end not a number either. A comparison
// with such a value is false, so it has to be caught on its own, with a category of its own and
// the phase's index in the log.
TEST_F(CServoLinearTechnicalTesterTest, AStandstillForceThatIsNotANumberFailsWithALogLine) {
  SLinearScenario scenario;
  scenario.phases[0].time = 2;
  scenario.phases[0].averageSpeed = 0;
  scenario.phases[0].maxEnd = kNaN;
  // Has to exist before the test runs, as it collects what is logged from then on.
  CLogCapture log;
  ExpectOutcome(scenario, 1, 0x100);
  EXPECT_NE(log.Text().find("standstill force of phase 0 is invalid or not a number"), std::string::npos)
      << log.Text();
}

// Runs one tester three times to follow a single phase into its points: with a higher-order law,
// with a linear law, and on a drive without "tMmax".
TEST_F(CServoLinearTechnicalTesterTest, PhasesGiveTheirPointsAndTheLibraryItsSpeeds) {
  SLinearScenario scenario;
  scenario.phases[0].time = 2;  // longer than tMmax: short-time points
  scenario.phases[0].higherOrderLaw = true;
  Prepare(scenario);
  CScriptedLinearTester tester(nullptr, &m_filter, m_searchData.get());
  ASSERT_TRUE(RunTest(tester));
  // Begin, end and interior maximum, in this order, each with the speed it belongs to. The third
  // one comes with the higher-order law and is gone in the second run.
  ExpectPoints(m_points.maximum, SpeedValuePoints{{0, 50}, {60, 30}, {30, 70}});
  // Here the end force 30 stands at 30 m/min and the end force with the effective acceleration,
  // 40, at the end speed.
  ExpectPoints(m_points.shortTime, SpeedValuePoints{{30, 30}, {60, 40}});
  // The effective force at the average speed of the cycle: 0.25 m/s are 15 m/min.
  ExpectPoints(m_points.continuous, SpeedValuePoints{{15, 20}});
  // The speeds of the three lists go out in one request, in rising order and each one once,
  // although 30 and 60 occur in two lists. Standstill is sent as a tiny speed instead of 0.
  EXPECT_EQ(tester.requests, std::vector<std::string>{"0.0000000001;15;30;60"});

  scenario.phases[0].higherOrderLaw = false;
  Prepare(scenario);
  ASSERT_TRUE(RunTest(tester));
  SCOPED_TRACE("the test empties the points first");
  ExpectPoints(m_points.maximum, SpeedValuePoints{{0, 50}, {60, 30}});
  // With a linear law both forces are placed at the end speed 60, the higher of the two speeds,
  // also the one from the begin of the phase.
  ExpectPoints(m_points.shortTime, SpeedValuePoints{{60, 50}, {60, 30}});

  scenario.tMmax = nullptr;  // every phase of positive duration is a short-time load
  scenario.phases[0].time = 0.5;
  Prepare(scenario);
  ASSERT_TRUE(RunTest(tester));
  ExpectPoints(m_points.shortTime, SpeedValuePoints{{60, 50}, {60, 30}});
}

// Speeds and forces are all zero, so there is nothing to look up. The worker is set to fail to
// prove the point: the drive could not pass if it were asked.
TEST_F(CServoLinearTechnicalTesterTest, PointsOnlyAtStandstillWithoutForcePassWithoutARequest) {
  SLinearScenario scenario;
  scenario.averageSpeed = 0;
  scenario.fEff = 0;
  SLinearPhase standstill;
  standstill.speedEnd = 0;
  standstill.maxBegin = 0;
  standstill.maxEnd = 0;
  scenario.phases = {standstill};
  Prepare(scenario);
  CScriptedLinearTester tester(nullptr, &m_filter, m_searchData.get());
  tester.fails = true;
  EXPECT_TRUE(RunTest(tester));
  EXPECT_TRUE(tester.requests.empty());
  ExpectReason(m_report, -1, 0);
}

// Without a motion profile the forces come from the page's data. Peak and weight force are set far
// above the limits and must not matter; the effective force and the load points are still judged.
TEST_F(CServoLinearTechnicalTesterTest, PowerOnTimeSizingJudgesTheEffectiveForceAndTheLoadPoints) {
  SLinearScenario scenario;
  scenario.fPeak = 5000;  // not judged without a motion profile
  scenario.maxFW = 5000;
  Prepare(scenario);
  // After Prepare, which switches the flag on.
  m_searchData->MotionProfileFlag() = false;
  CPOTLinearData data(CQNTechvalue("28", 20));
  data.SetDouble("ID_SPEED_GEAR_SPEED", 1, "20");
  data.SetDouble("ID_WORK_SPEED", 0.5, "20");
  SetForces(data, 110, 90, 40, 60, 20);
  data.SetDouble("ID_WAIT_WITHOUT_POWER_FORCE", 5, "33");
  CLinearPOTController controller;
  controller.data = &data;
  CScriptedLinearTester tester(&controller, &m_filter, m_searchData.get());
  ASSERT_TRUE(RunTest(tester));
  // Acceleration, brake and speed gear share the speed of 1 m/s, so 60 m/min; work has 0.5 m/s, so
  // 30. The two waits stand at 0, the one with power before the one without.
  ExpectPoints(m_points.maximum, SpeedValuePoints{{60, 110}, {60, 90}, {60, 40}, {30, 60}, {0, 20}, {0, 5}});
  EXPECT_TRUE(m_points.shortTime.empty());
  ExpectPoints(m_points.continuous, SpeedValuePoints{{15, 20}});

  // An acceleration force of 310 exceeds the 300 of the maximum curve, while the other forces stay
  // as they were.
  SetForces(data, 310, 90, 40, 60, 20);
  EXPECT_FALSE(RunTest(tester));
  ExpectReason(m_report, 3, 0x1);

  // A clean report, so that the reason of the run before does not mix with the next one.
  m_report = CSearchReport();
  m_report.SetCurrentDrive(0);
  controller.data = nullptr;
  EXPECT_FALSE(RunTest(tester)) << "no power-on-time data";
  ExpectReason(m_report, 2, 0x10);
}

// Covers input the tester cannot work with at all: a cache of another type and no drive. Both end
// before the library is asked, and they leave no reason in the report, since nothing was found out
// about a drive.
TEST_F(CServoLinearTechnicalTesterTest, DataOfAnotherFamilyFailWithoutAReason) {
  SLinearScenario scenario;
  Prepare(scenario);
  CScriptedLinearTester tester(nullptr, &m_filter, m_searchData.get());
  CLinearLoadTechnicalSearchDataCache rotaryCache;
  char digit = '0';
  EXPECT_FALSE(tester.TestDrive(digit, m_points, m_table, m_drive.get(), &rotaryCache, m_report));
  CServoLinearFilter otherFilterHolder;
  CScriptedLinearTester withoutDrive(nullptr, &otherFilterHolder, m_searchData.get());
  EXPECT_FALSE(withoutDrive.TestDrive(digit, m_points, m_table, nullptr, m_cache.get(), m_report));
  ExpectReason(m_report, -1, 0);
  EXPECT_TRUE(tester.requests.empty());
  EXPECT_TRUE(withoutDrive.requests.empty());
}

// The shares are worked out from the points and the table that TestDrive left behind, so it has to
// run first and on the same two objects.
TEST_F(CServoLinearTechnicalTesterTest, UtilisationIsTheLargestShareOfFdAndFMax) {
  SLinearScenario scenario;
  Prepare(scenario);
  CScriptedLinearTester tester(nullptr, &m_filter, m_searchData.get());
  ASSERT_TRUE(RunTest(tester));
  // Starts below the range of a share, so a value that was not written would be noticed.
  double continuous = -1, maximum = -1;
  ASSERT_TRUE(tester.GetUtilizationFactors(continuous, maximum, m_points, m_table));
  EXPECT_DOUBLE_EQ(20.0, continuous) << "FEff 20 of Fd 100";
  // The larger of the two points counts: 50 of 300 is 16.7 percent, the end force 30 of 300 would
  // be 10.
  EXPECT_DOUBLE_EQ(50.0 * 100 / 300, maximum) << "the begin force 50 of FMax 300";
}

// Compares the keys with each other and not with fixed numbers, as just their distance matters:
// each call for a real drive takes the next number.
TEST_F(CServoLinearTechnicalTesterTest, EveryRealDriveGetsACacheOfItsOwn) {
  CServoLinearTechnicalTester tester(nullptr, &m_filter, m_searchData.get());
  CDrive first, second, third;
  const int number = std::stoi(tester.GetDriveId(&first).c_str());
  EXPECT_GE(number, 1);
  EXPECT_EQ(std::to_string(number + 1), tester.GetDriveId(&second).c_str());
  // A null drive stands for the simulated one and gets a fixed key, so its cache is found under
  // the same name each time.
  EXPECT_EQ(ACachedTechnicalSearchData::kSimulatedDriveId, tester.GetDriveId(nullptr));
  EXPECT_EQ(std::to_string(number + 2), tester.GetDriveId(&third).c_str())
      << "the simulated drive takes no number";
  EXPECT_EQ(std::to_string(number + 3), tester.GetDriveId(&first).c_str())
      << "the same drive again: a new key";
}

}  // namespace
