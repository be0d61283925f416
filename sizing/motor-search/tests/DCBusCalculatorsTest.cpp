// DCBusCalculatorsTest.cpp - the DC-bus values of rotary servo, S1 and main-spindle drives: the
// direct selection's catalogue values, the point power, the efficiencies, the quick profile, the
// end-point and the power-maximum way, the dispatch by application and the winder.
//
// Worked figures (π = 3.141592653589794, 2π = 6.283185307179587; speeds in 1/min, torques in N m):
// - A driving point P = M·n·2π / (eM·60·eI·1000): 10 N m at 1000 with 1 and 1 is 1.0471975511965979
//   kW; with 0.9 and 0.95 it is 62831.85307179587 / 51300 = 1.2247924575398805 kW. A braking point
//   P = M·n·2π·eM·eI / 60000: -10 N m with 0.9 and 0.95 gives -0.8953539062730911 kW.
// - The quick profile with 0.9 and 0.95 (on-times 20, 20, 30, 20, 5, 5 %): acceleration 20 N m at
//   1000 gives 2.449584915079761, braking -15 N m at 1000 gives -1.3430308594096367, speed gear
//   5 N m at 1000 and work 10 N m at 500 give 0.6123962287699403 each, standstill 0. Sum of
//   |P|·t = 106.47212692828498, regenerative 26.860617188192734; over 100 % they give PCont and
//   PZWKRd.
// - Two first-order phases with 1 and 1, TAll 2 s: "ACCELERATE" 0 → 1.0471975511965979 kW,
//   mean 523.5987755982989 W for 1 s; "BRAKE" -0.8377580409572781 → 0 kW, mean -418.8790204786391
//   W for 1 s. Peak 1.047 kW, regenerative peak 0.838 kW (the brake phase starts negative),
//   PCont = 942.4777960769380 / 2000 = 0.47123889803846913, PZWKRd = 418.879 / 2000, energy 418.879
//   W s.
// - A higher-order phase: 10 N m driving at 1000 at its power maximum (1.047 kW), 4 N m driving at
//   500 effective (209.43951023931956 W for 1 s): PCont = 209.44 / 2000 = 0.1047197551196598.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/main-spindle/CMainSpindleDCBusCalculator.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/s1/CS1DCBusCalculator.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeDCBusCalculator.h"
#include "motor-search/types/servo-rotative/ServoRotativeDCBusPhases.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "selection-client/data/CDCBusValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

// The fixture's drive carries this type, and the efficiency table has a row for it with 0.9 and
// 0.95. A test that erases the row makes the same drive fall back to "COMMON" with 1 and 1, which
// is how the figures for both pairs arise from one drive.
constexpr const char* kMotorType = "QX1";
// The drive's cache id and the key given to AddCache must agree, or the calculator finds no cache
// for the drive and the run returns false. Tests provoke that by giving the drive the id "another
// motor".
constexpr const char* kCacheKey = "0.00042";
// A value of -1 means that nothing was calculated, which differs from a calculated 0. A quick
// profile whose on-times are all 0 yields 0 for PCont, while a refused run leaves -1 there.
constexpr double kNotComputed = -1.0;

// "ZWK_WIRKUNGSGRAD" with one invented type and, unless emptied, "COMMON".
class CEfficiencyTable : public ISelectionApplicationData {
public:
  int GetBrakeDigitPosition(const CLunexString& /*motorFamily*/) override { return -1; }
  // The type's own row wins, then "COMMON", and with neither the call returns false and leaves
  // both output arguments as the caller had them. The caller therefore has to start from defined
  // values, and the look-up test expects these to come out as 0.
  bool GetDCBusEfficiencies(double& motor, double& inverter, const CLunexString& id) override {
    auto found = rows.find(id);
    if (found == rows.end()) found = rows.find("COMMON");
    if (found == rows.end()) return false;
    std::tie(motor, inverter) = found->second;
    return true;
  }
  // The rows are public so that a test can erase, replace or clear them. googletest builds a new
  // fixture object for each test, so such a change ends with the test that made it.
  std::map<CLunexString, std::pair<double, double>> rows = {{kMotorType, {0.9, 0.95}},
                                                            {"COMMON", {1.0, 1.0}}};
};

// The five values in the order PCont, PMax, PZWKRd, PZWKRMax, WZWKMax.
struct Expected {
  // Initialisers are positional and all five are doubles, so two swapped values compile without a
  // warning and show up as a wrong expectation.
  double pCont, pMax, pZwkRd, pZwkRMax, wZwkMax;
};

// The tolerance is relative: an expected 1.047 may be off by about 1e-12. For an expected 0 the
// tolerance becomes 0 as well, so the calculator must return exactly 0 there and a tiny rounding
// remainder fails.
void ExpectNear(double actual, double expected, const char* name) {
  EXPECT_TRUE(std::isfinite(actual)) << name;
  EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-12) << name;
}

// The four powers are read in unit "49" and the energy in unit "118". Reading the energy in the
// unit of the powers would compare a number of another dimension.
void ExpectValues(const CDCBusValues& values, const Expected& expected) {
  ExpectNear(values.pCont.GetValue("49"), expected.pCont, "PCont");
  ExpectNear(values.pMax.GetValue("49"), expected.pMax, "PMax");
  ExpectNear(values.pZwkRd.GetValue("49"), expected.pZwkRd, "PZWKRd");
  ExpectNear(values.pZwkRMax.GetValue("49"), expected.pZwkRMax, "PZWKRMax");
  ExpectNear(values.wZwkMax.GetValue("118"), expected.wZwkMax, "WZWKMax");
}

// Expected after a refused run. Because the tests reuse one value object, it also shows that the
// calculator resets the results of the run before and does not leave them standing.
constexpr Expected kNothing = {kNotComputed, kNotComputed, kNotComputed, kNotComputed, kNotComputed};

// A profile page that keeps a quick profile.
class CQuickProfilePage : public CPhaseListTestController, public IPOTDataHolder {
public:
  // The calculator reaches the quick profile through this interface. A page of the plain test
  // controller class lacks it and makes the same calculation return false. The pointer is
  // borrowed, and a test may set it to null to model a page without data.
  APOTData* FindDataObject() override { return data; }
  APOTData* data = nullptr;
};

// A quick profile that lost its standstill point.
class CFourPointData : public CPOTRotativeData {
public:
  using CPOTRotativeData::CPOTRotativeData;
  void GetWorkingPoints(std::vector<std::pair<double, double>>& points) const override {
    CPOTRotativeData::GetWorkingPoints(points);
    // Dropping the last entry leaves four of the five points that the calculation expects. The
    // check for an empty list is needed because pop_back on an empty vector is undefined.
    if (!points.empty()) points.pop_back();
  }
};

// Speeds belong to the search data and do not depend on the motor, while the torques sit in the
// cache phase of the same index. A power needs both halves.
CLinearLoadTechnicalSearchDataPhaseData SearchPhase(double begin, double end) {
  CLinearLoadTechnicalSearchDataPhaseData phase;
  phase.beginSpeed.SetValue("64", begin);
  phase.endSpeed.SetValue("64", end);
  phase.phaseTime.SetValue("16", 1);
  return phase;
}

// Torques are given as magnitudes, and the flags say whether they drive. An 8 with a false flag at
// 1000 counts as -8 N m and gives -0.838 kW with both efficiencies at 1.
CLinearLoadTechnicalSearchDataCachePhaseData CachePhase(double begin, bool beginDrives, double end,
                                                        bool endDrives) {
  CLinearLoadTechnicalSearchDataCachePhaseData phase;
  phase.mResultMaxBegin.SetValue("37", begin);
  phase.positiveMaxBegin = beginDrives;
  phase.mResultMaxEnd.SetValue("37", end);
  phase.positiveMaxEnd = endDrives;
  phase.phaseTime.SetValue("16", 1);
  return phase;
}

// A record of an application whose records are the linear load's.
template <class Record, class Base>
Record As(const Base& base) {
  Record record;
  // The cast makes the assignment copy just the base part, so members that the derived record adds
  // keep the values of their default construction.
  static_cast<Base&>(record) = base;
  return record;
}

// "ACCELERATE" 10 driving at 0 → 10 driving at 1000; "BRAKE" 8 braking at 1000 → 8 braking at 0.
template <class Data, class Cache>
void FillTwoFirstOrderPhases(std::vector<Data>& phases, std::vector<Cache>& cachePhases) {
  // Search phases and cache phases are paired by index, so both lists must be filled in the same
  // order. Swapping two entries in one list alone would join the braking torque with the
  // accelerating speeds.
  phases.push_back(As<Data>(SearchPhase(0, 1000)));
  phases.push_back(As<Data>(SearchPhase(1000, 0)));
  cachePhases.push_back(As<Cache>(CachePhase(10, true, 10, true)));
  cachePhases.push_back(As<Cache>(CachePhase(8, false, 8, false)));
}

// These figures hold for both efficiencies at 1 and a total time of 2 s. PCont sums the amounts of
// driving and braking, (523.6 + 418.9) W s over 2 s, while PZWKRd takes the braking share alone
// over the same 2 s.
constexpr Expected kTwoFirstOrderPhases = {0.47123889803846913, 1.047197551196598, 0.2094395102393196,
                                           0.8377580409572783, 418.8790204786392};

class DCBusCalculatorsTest : public CSelectionClientTest {
protected:
  void SetUp() override {
    CSelectionClientTest::SetUp();
    // A fatal assertion in the base set-up returns from that function alone. Without this check
    // the set-up would go on with a fixture that is half built.
    ASSERT_FALSE(HasFatalFailure());
    // The map's values "37", "64" and "16" are the units in which the tests write torques, speeds
    // and times, so the figures in the records can be read as they stand.
    m_shell = std::make_unique<CApplicationShellStandIn>(
        m_folder.PathOf("none.db"),
        std::map<CLunexString, CLunexString>{{"9", "37"}, {"19", "64"}, {"4", "16"}});
    // The shell and the efficiency table are registered as plain pointers to objects that the
    // fixture owns. TearDown has to withdraw them again before the objects go.
    SetApplicationShell(m_shell.get());
    SetSelectionApplicationData(&m_efficiencies);
    m_drive.SetString("Motor", kMotorType);
    m_drive.SetCacheDataId(kCacheKey);
  }
  void TearDown() override {
    // Both registrations are withdrawn before the shell is destroyed, so that no global pointer
    // outlives its object and reaches into the next test.
    SetSelectionApplicationData(nullptr);
    SetApplicationShell(nullptr);
    m_shell.reset();
    CSelectionClientTest::TearDown();
  }
  // The linear-load data of the two first-order phases with 1 and 1, TAll 2 s.
  CLinearLoadTechnicalSearchDataCache* FillLinearLoad(CLinearLoadTechnicalSearchData& data) {
    // The cache is handed to the data with AddCache and no test deletes it. The returned pointer
    // serves to add further phases afterwards.
    auto* cache = new CLinearLoadTechnicalSearchDataCache();
    FillTwoFirstOrderPhases(data.GetPhases(), cache->GetPhases());
    data.GetTotalTime().SetValue("16", 2);
    data.AddCache(kCacheKey, cache);
    // Erasing the type's row leaves "COMMON" with 1 and 1, which the expected figures assume. The
    // effect lasts for the rest of the test, so records filled later in the same test are
    // calculated with 1 and 1 too.
    m_efficiencies.rows.erase(kMotorType);
    return cache;
  }
  // All runs of a test write into the same value object. A second run therefore also checks that
  // nothing of the first one remains.
  bool Run(ABaseDCBusCalculator& calculator, bool direct = false) {
    return calculator.CalculateForDrive(&m_drive, m_values, direct);
  }

  std::unique_ptr<CApplicationShellStandIn> m_shell;
  CEfficiencyTable m_efficiencies;
  CDrive m_drive;
  CDCBusValues m_values;
};

TEST_F(DCBusCalculatorsTest, TheDirectSelectionTakesTheCatalogueValues) {
  // Both catalogue values are set for all three calculators. The servo takes PDC as PCont and PRS
  // as PZWKRMax, while S1 and main spindle ignore PRS and leave that value at -1.
  m_drive.SetDouble("PDC", 1.5);
  m_drive.SetDouble("PRS", 0.7);
  // The direct way works from the drive alone, so the calculator is built without drive, page or
  // search data.
  CServoRotativeDCBusCalculator rotative(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(Run(rotative, true));
  ExpectValues(m_values, {1.5, kNotComputed, kNotComputed, 0.7, kNotComputed});

  std::unique_ptr<ABaseDCBusCalculator> s1(CreateS1DirectDCBusCalculator(nullptr, nullptr));
  std::unique_ptr<ABaseDCBusCalculator> spindle(CreateMainSpindleDirectDCBusCalculator(nullptr, nullptr));
  for (ABaseDCBusCalculator* calculator : {s1.get(), spindle.get()}) {
    m_values.pMax.SetValue("49", 3);  // a value of an earlier calculation goes
    EXPECT_TRUE(Run(*calculator, true));
    ExpectValues(m_values, {1.5, kNotComputed, kNotComputed, kNotComputed, kNotComputed});
  }
  // Outside the direct selection the main spindle has nothing.
  EXPECT_FALSE(Run(*spindle));
  ExpectValues(m_values, kNothing);
}

TEST_F(DCBusCalculatorsTest, ThePointPowerDividesWhenDrivingAndMultipliesWhenBraking) {
  const struct {
    double torque, motor, inverter, expected;
  } cases[] = {
      {10, 1, 1, 1.0471975511965979},
      {-10, 1, 1, -1.0471975511965979},
      {0, 1, 1, 0},
      {10, 0.9, 0.95, 1.2247924575398805},
      {-10, 0.9, 0.95, -0.8953539062730911},
      // No efficiency row: the driving division fails and gives 0, never infinity.
      {10, 0, 0, 0},
      {NAN, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.torque << " N m with " << c.motor << ", " << c.inverter);
    // The speed stays at 1000 for each case, so 10 N m is 1.0472 kW before losses. Divided by 0.9
    // · 0.95 = 0.855 it becomes 1.2248 kW when driving; multiplied by 0.855 it becomes 0.8954 kW
    // when braking.
    const CQNTechvalue power =
        CServoRotativeDCBusCalculator::GetDCBusPower(c.torque, 1000, c.motor, c.inverter);
    EXPECT_EQ(power.GetUnit(), "49");
    ExpectNear(power.GetValue("49"), c.expected, "P");
  }
}

TEST_F(DCBusCalculatorsTest, EfficienciesComeFromTheTypeElseCommonElseAreZeroWithALogLine) {
  CServoRotativeDCBusCalculator calculator(&m_drive, nullptr, nullptr, nullptr);
  DCBusEfficiencies found = LookUpDCBusEfficiencies(calculator);
  EXPECT_EQ(found.motor, 0.9);
  EXPECT_EQ(found.inverter, 0.95);
  // The default pair of 1 and 1 is replaced, so that the values found can be told from it. "QX2"
  // has no row of its own and must therefore deliver exactly this pair.
  m_efficiencies.rows["COMMON"] = {0.8, 0.85};
  m_drive.SetString("Motor", "QX2");
  found = LookUpDCBusEfficiencies(calculator);
  EXPECT_EQ(found.motor, 0.8);
  EXPECT_EQ(found.inverter, 0.85);

  // The trace is one shared instance. It is destroyed and set up anew on a file in the test's
  // folder, so that the count below covers the look-ups of this test.
  QNLogTrace::Destroy();
  QNLogTrace::GetInstance().SetFileName(m_folder.PathOf("log.txt").c_str());
  QNLogTrace::GetInstance().Enable();
  m_efficiencies.rows.clear();
  found = LookUpDCBusEfficiencies(calculator);
  EXPECT_EQ(found.motor, 0.0);
  EXPECT_EQ(found.inverter, 0.0);
  // The winder's calculator looks them up the same way: its power fails and stays 0.
  CS1DCBusCalculator s1(&m_drive, nullptr, nullptr, nullptr);
  CQNTechvalue power;
  s1.GetContinuousPower(power, CQNTechvalue("37", 10), CQNTechvalue("64", 1000));
  EXPECT_EQ(power.GetValue("49"), 0.0);
  // Buffered lines have to be on disk before the file is read below, otherwise the count could
  // come out too low.
  QNLogTrace::GetInstance().Flush();
  std::ifstream in(m_folder.PathOf("log.txt"), std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t lines = 0;
  // Counts how often the quoted type name appears. Two failed look-ups, the direct one and the one
  // inside GetContinuousPower, must each name it once. A log text that repeats the name would
  // break the expected 2.
  for (size_t at = log.find("\"QX2\""); at != std::string::npos; at = log.find("\"QX2\"", at + 1)) ++lines;
  EXPECT_EQ(lines, 2u) << log;
  QNLogTrace::Destroy();
}

TEST_F(DCBusCalculatorsTest, TheQuickProfileWeightsThePowersByTheirOnTimes) {
  CLinearLoadTechnicalSearchData data;
  // A cleared flag sends the calculation to the page's quick profile and away from the phase
  // records, which is why this data needs no phases.
  data.MotionProfileFlag() = false;
  auto* cache = new CLinearLoadTechnicalSearchDataCache();
  cache->maxMAcc.SetValue("37", 20);
  // The braking torque carries its own sign here, unlike the phase records, which hold a magnitude
  // and a flag.
  cache->maxMDec.SetValue("37", -15);
  data.AddCache(kCacheKey, cache);

  // The on-times come in the order acceleration, braking, speed gear, work, standstill with power
  // and standstill without power. All six must be given, as the indexing is unchecked. The last
  // one has no power but counts in the sum of 100 %.
  const auto fill = [](CPOTRotativeData& quick, std::vector<double> onTimes) {
    const CQNTechvalue top("64", 1000), work("64", 500), gear("37", 5), workMoment("37", 10),
        standstill("37", 3);
    quick.SetSpeedGearVelocity(&top);
    quick.SetWorkVelocity(&work);
    quick.SetSpeedGearMoment(&gear);
    quick.SetWorkMoment(&workMoment);
    quick.SetWaitWithPowerMoment(&standstill);
    quick.SetAccelerationOnTime(onTimes[0]);
    quick.SetBrakeOnTime(onTimes[1]);
    quick.SetSpeedGearOnTime(onTimes[2]);
    quick.SetWorkOnTime(onTimes[3]);
    quick.SetWaitWithPowerOnTime(onTimes[4]);
    quick.SetWaitWithoutPowerOnTime(onTimes[5]);
  };
  CPOTRotativeData quick(CQNTechvalue("28", 1));
  fill(quick, {20, 20, 30, 20, 5, 5});
  CQuickProfilePage page;
  page.data = &quick;
  CServoRotativeDCBusCalculator calculator(nullptr, &page, nullptr, &data);
  EXPECT_TRUE(Run(calculator));
  // The energy is the braking power times its on-time, 1.34303 · 20 = 26.8606, without division by
  // the 100 %. The standstill torque of 3 adds nothing because its speed is 0.
  ExpectValues(m_values, {1.0647212692828498, 2.449584915079761, 0.2686061718819273, 1.3430308594096367,
                          26.860617188192734});

  // On-times that sum to 0 give continuous values of 0, nothing infinite.
  fill(quick, {0, 0, 0, 0, 0, 0});
  // The run still succeeds, and the peaks keep their values because they do not depend on
  // on-times. The means and the energy must be exactly 0.
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, {0, 2.449584915079761, 0, 1.3430308594096367, 0});

  SCOPED_TRACE("four points, no page data, a page without a quick profile");
  CFourPointData fourPoints(CQNTechvalue("28", 1));
  fill(fourPoints, {20, 20, 30, 20, 5, 5});
  page.data = &fourPoints;
  EXPECT_FALSE(Run(calculator));
  ExpectValues(m_values, kNothing);
  page.data = nullptr;
  EXPECT_FALSE(Run(calculator));
  CPhaseListTestController profilePage;
  CServoRotativeDCBusCalculator withoutQuickProfile(nullptr, &profilePage, nullptr, &data);
  EXPECT_FALSE(Run(withoutQuickProfile));
  ExpectValues(m_values, kNothing);
}

TEST_F(DCBusCalculatorsTest, FirstOrderPhasesCountAtTheirStartAndEndPoints) {
  CLinearLoadTechnicalSearchData data;
  FillLinearLoad(data);
  // A search-data phase without a cache phase is not walked.
  data.GetPhases().push_back(SearchPhase(5000, 5000));
  CServoRotativeDCBusCalculator calculator(nullptr, nullptr, nullptr, &data);
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, kTwoFirstOrderPhases);
}

TEST_F(DCBusCalculatorsTest, OneHigherOrderPhaseSwitchesToThePowerMaxima) {
  CLinearLoadTechnicalSearchDataPhaseData phase;
  phase.higherOrderLaw = true;
  phase.speedForPMax.SetValue("64", 1000);
  phase.averageSpeed.SetValue("64", 500);
  CLinearLoadTechnicalSearchDataCachePhaseData cachePhase;
  cachePhase.mResultForPMax.SetValue("37", 10);
  cachePhase.mResultEffEnd.SetValue("37", 4);
  cachePhase.phaseTime.SetValue("16", 1);
  // No direction flag is set on this phase. The exact zeros for the regenerative values show that
  // a record left at its defaults counts as driving.
  const Expected alone = {0.1047197551196598, 1.047197551196598, 0, 0, 0};

  CLinearLoadTechnicalSearchData data;
  data.GetPhases().push_back(phase);
  auto* cache = new CLinearLoadTechnicalSearchDataCache();
  cache->GetPhases().push_back(cachePhase);
  data.GetTotalTime().SetValue("16", 2);
  data.AddCache(kCacheKey, cache);
  m_efficiencies.rows.erase(kMotorType);
  CServoRotativeDCBusCalculator calculator(nullptr, nullptr, nullptr, &data);
  EXPECT_TRUE(Run(calculator));
  ExpectValues(m_values, alone);

  // Added to the two first-order phases, whose power-maximum and effective torques are 0 (a power
  // of 0 counts as regenerative and changes nothing), the whole calculation goes this way.
  CLinearLoadTechnicalSearchData both;
  CLinearLoadTechnicalSearchDataCache* bothCache = FillLinearLoad(both);
  both.GetPhases().push_back(phase);
  bothCache->GetPhases().push_back(cachePhase);
  CServoRotativeDCBusCalculator second(nullptr, nullptr, nullptr, &both);
  EXPECT_TRUE(Run(second));
  // Had the first-order phases still been counted at their end points, the regenerative peak would
  // be 0.838 kW. A single higher-order phase thus changes the way for all phases of the cycle.
  ExpectValues(m_values, alone);

  // A cycle time of 0 makes the means 0, not infinite.
  both.GetTotalTime().SetValue("16", 0);
  EXPECT_TRUE(Run(second));
  ExpectValues(m_values, {0, 1.047197551196598, 0, 0, 0});
}

TEST_F(DCBusCalculatorsTest, TheApplicationDecidesWhereThePhasesComeFrom) {
  // The traces of this test share one scope, so a failure further down also prints the earlier
  // ones. The trace set last names the part that failed.
  SCOPED_TRACE("linear load from a quick profile without a page, or without the drive's cache");
  CLinearLoadTechnicalSearchData linear;
  FillLinearLoad(linear);
  linear.MotionProfileFlag() = false;
  CPhaseListTestController profilePage;
  CServoRotativeDCBusCalculator onProfile(nullptr, &profilePage, nullptr, &linear);
  EXPECT_FALSE(Run(onProfile));
  ExpectValues(m_values, kNothing);
  // The calculator object is reused after the flag changes, so it must read the flag at each run
  // and not when it is built.
  linear.MotionProfileFlag() = true;
  m_drive.SetCacheDataId("another motor");
  EXPECT_FALSE(Run(onProfile));
  ExpectValues(m_values, kNothing);
  m_drive.SetCacheDataId(kCacheKey);

  SCOPED_TRACE("rotary table: its phase records, or the table's own quick profile");
  CRotativeTechnicalSearchData table;
  {
    // The linear-load records serve as a template that is copied field by field into the table's
    // own record types. The same expected figures then apply to both.
    std::vector<CLinearLoadTechnicalSearchDataPhaseData> phases;
    std::vector<CLinearLoadTechnicalSearchDataCachePhaseData> cachePhases;
    FillTwoFirstOrderPhases(phases, cachePhases);
    auto* tableCache = new CRotativeTechnicalSearchDataCache();
    using Point = CRotativeTechnicalSearchDataCachePhaseData;
    for (size_t i = 0; i < phases.size(); ++i) {
      CRotativeTechnicalSearchDataPhaseData phase;
      phase.BeginSpeed = phases[i].beginSpeed;
      phase.EndSpeed = phases[i].endSpeed;
      table.AddPhaseData(phase);
      Point& cachePhase = tableCache->AddPhase();
      cachePhase.MResultMaxBegin = cachePhases[i].mResultMaxBegin;
      cachePhase.MResultMaxEnd = cachePhases[i].mResultMaxEnd;
      cachePhase.ResultFlags[Point::kMaxBegin] = cachePhases[i].positiveMaxBegin;
      cachePhase.ResultFlags[Point::kMaxEnd] = cachePhases[i].positiveMaxEnd;
      // The effective begin flag is not one the calculation reads.
      cachePhase.ResultFlags[Point::kEffBegin] = !cachePhases[i].positiveMaxBegin;
      // Just the cache record gets the duration of 1 s that the expected figures need. The table's
      // search record carries nothing but the two speeds.
      cachePhase.PhaseTime.SetValue("16", 1);
    }
    tableCache->MaxMAcc.SetValue("37", 20);
    tableCache->MaxMDec.SetValue("37", -15);
    table.GetTotalTime().SetValue("16", 2);
    table.AddCache(kCacheKey, tableCache);
  }
  CQuickProfilePage tablePage;
  CServoRotativeDCBusCalculator onTable(nullptr, &tablePage, nullptr, &table);
  EXPECT_TRUE(Run(onTable));
  ExpectValues(m_values, kTwoFirstOrderPhases);
  table.MotionProfileFlag() = false;
  CPOTRotativeData mechanismProfile(CQNTechvalue("28", 1));
  tablePage.data = &mechanismProfile;
  EXPECT_FALSE(Run(onTable)) << "a linear mechanism's quick profile is not the table's";
  ExpectValues(m_values, kNothing);
  // A table's quick profile without speeds or on-times: every power 0, all five finite.
  CPOTRotaryDriveData tableProfile(CQNTechvalue("28", 1));
  tablePage.data = &tableProfile;
  EXPECT_TRUE(Run(onTable));
  // The cache holds torques of 20 and -15, yet without speeds each power is 0. Zeros in place of
  // -1 prove that the profile was accepted and calculated.
  ExpectValues(m_values, {0, 0, 0, 0, 0});

  SCOPED_TRACE("rotary knife: the minimal format only, and never from a quick profile");
  CRotaryKnifeTechnicalSearchData knife;
  auto* knifeCache = new CRotaryKnifeTechnicalSearchDataCache();
  for (bool minimal : {true, false}) {
    std::vector<CLinearLoadTechnicalSearchDataPhaseData> phases;
    std::vector<CLinearLoadTechnicalSearchDataCachePhaseData> cachePhases;
    FillTwoFirstOrderPhases(phases, cachePhases);
    for (size_t i = 0; i < phases.size(); ++i) {
      CRotaryKnifeTechnicalSearchDataPhaseData phase;
      phase.BeginSpeed = phases[i].beginSpeed;
      phase.EndSpeed = phases[i].endSpeed;
      CRotaryKnifeTechnicalSearchDataCachePhaseData& cachePhase = knifeCache->AddPhase(minimal);
      // The maximal format's torques are three times as large.
      cachePhase.MResultMaxBegin.SetValue("37",
                                          cachePhases[i].mResultMaxBegin.GetValue("37") * (minimal ? 1 : 3));
      cachePhase.MResultMaxEnd.SetValue("37",
                                        cachePhases[i].mResultMaxEnd.GetValue("37") * (minimal ? 1 : 3));
      cachePhase.MResultMaxBeginPositive = cachePhases[i].positiveMaxBegin;
      cachePhase.MResultMaxEndPositive = cachePhases[i].positiveMaxEnd;
      cachePhase.PhaseTime.SetValue("16", 1);
      knife.AddPhase(minimal, phase);
    }
    // The maximal format gets 7 s and threefold torques, so reading any part of it would shift the
    // results away from the expected figures.
    knife.GetTAll(minimal).SetValue("16", minimal ? 2 : 7);
  }
  knife.AddCache(kCacheKey, knifeCache);
  CServoRotativeDCBusCalculator onKnife(nullptr, nullptr, nullptr, &knife);
  EXPECT_TRUE(Run(onKnife));
  ExpectValues(m_values, kTwoFirstOrderPhases);
  knife.MotionProfileFlag() = false;
  EXPECT_FALSE(Run(onKnife));
  ExpectValues(m_values, kNothing);

  SCOPED_TRACE("roller feed: the chosen record's phases over the longest record's time");
  CRollerFeedTechnicalSearchData feed;
  auto* feedCache = new CRollerFeedTechnicalSearchDataCache();
  feed.profiles.resize(2);
  feedCache->profiles.resize(2);
  feed.profiles[0].totalTime.SetValue("16", 4);
  feed.profiles[1].totalTime.SetValue("16", 6);
  // Two records choose the second; the first has a phase that would count if it were walked.
  feed.profiles[0].phaseData.push_back(As<CRollerFeedTechnicalSearchDataPhaseData>(SearchPhase(3000, 3000)));
  feedCache->profiles[0].phaseData.push_back(
      As<CRollerFeedTechnicalSearchDataCachePhaseData>(CachePhase(50, true, 50, true)));
  FillTwoFirstOrderPhases(feed.profiles[1].phaseData, feedCache->profiles[1].phaseData);
  feed.AddCache(kCacheKey, feedCache);
  CServoRotativeDCBusCalculator onFeed(nullptr, nullptr, nullptr, &feed);
  EXPECT_TRUE(Run(onFeed));
  // Peaks and energy are the same as over 2 s, while both means shrink to a third because they are
  // spread over 6 s: PCont from 0.4712 to 0.1571 and PZWKRd from 0.2094 to 0.0698.
  ExpectValues(m_values, {942.4777960769380 / 6000, 1.047197551196598, 418.8790204786392 / 6000,
                          0.8377580409572783, 418.8790204786392});
  feed.MotionProfileFlag() = false;
  EXPECT_FALSE(Run(onFeed));
  ExpectValues(m_values, kNothing);

  SCOPED_TRACE("a winder's search data is not a rotary servo application");
  CWinderTechnicalSearchData winder;
  CServoRotativeDCBusCalculator onWinder(nullptr, nullptr, nullptr, &winder);
  EXPECT_FALSE(Run(onWinder));
  ExpectValues(m_values, kNothing);
}

TEST_F(DCBusCalculatorsTest, TheWinderGivesOnlyTheContinuousPowerOfItsMinimalDiameter) {
  CWinderTechnicalSearchData winder;
  auto* cache = new CWinderTechnicalSearchDataCache();
  winder.GetN(true).SetValue("64", 1000);
  // The other diameter gets threefold speed and a torque of 99, so that a mix-up of the two would
  // be plain in the result.
  winder.GetN(false).SetValue("64", 3000);
  cache->GetMResult_cont(false).SetValue("37", 99);
  winder.AddCache(kCacheKey, cache);
  CS1DCBusCalculator calculator(nullptr, nullptr, nullptr, &winder);
  // Unlike the point power, this one divides by the efficiencies for a negative torque too: -10 N
  // m gives -1.2248 kW and not -0.8954 kW.
  for (const auto& [torque, expected] :
       {std::pair{10.0, 1.2247924575398805}, std::pair{-10.0, -1.2247924575398805}}) {
    SCOPED_TRACE(torque);
    cache->GetMResult_cont(true).SetValue("37", torque);
    EXPECT_TRUE(Run(calculator));
    ExpectValues(m_values, {expected, kNotComputed, kNotComputed, kNotComputed, kNotComputed});
  }
  m_drive.SetCacheDataId("another motor");
  EXPECT_FALSE(Run(calculator));
  ExpectValues(m_values, kNothing);

  CLinearLoadTechnicalSearchData linear;
  CS1DCBusCalculator onLinear(nullptr, nullptr, nullptr, &linear);
  // Search data other than the winder's is no failure for this calculator: the run returns true
  // and leaves all five values at -1. A caller cannot conclude from the return value that there is
  // a result.
  EXPECT_TRUE(Run(onLinear));
  ExpectValues(m_values, kNothing);
}

}  // namespace
