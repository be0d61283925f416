// LinearDriveTest.cpp - the motor search of a linear-motor axis: the load calculator's masses and
// forces, the per-phase motor forces of the drive cache with its copies and comparison, the
// search data of the cycle, the page's required values and a search through the library.
#include "motor-search/linear-drive/CLinearDriveControllers.h"
#include "motor-search/tests/LinearLoadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/controllers/LinearAxisControllers.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/linear-drive/CServoLinearLoadCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"
#include "selection-client/corvane/CCorvaneModule.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/tests/CorvaneTestEnvironment.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The simulated linear motor of the invented application database ("mP" 5 kg, the rest 0) and
// its loss-factor curve through (0.2, 0.1) and (0.6, 0.5), answered as the application's table
// would: the first row at or above x and the first at or below it.
class CLinearMotorData : public CTestBrakeData {
public:
  // An unknown column or another motor kind gives 0, so a calculation that asks for something
  // unexpected gets no mass and no force.
  double GetDummyMotorValue(const CLunexString& kind, const CLunexString& column) override {
    if (kind != "SERVO_LINEAR") return 0.0;
    if (column == "mP") return primaryMass;
    if (column == "F_Anz") return attraction;
    return 0.0;
  }
  void GetLossFactorPoints(std::pair<double, double>& upper, std::pair<double, double>& lower,
                           double x) override {
    // These defaults remain where no row is found on one side: at 0.8 no row lies above, so the
    // upper point stays at (0, 0). At or beyond the ends of 0 to 1 both points become the same end
    // point.
    upper = {0, 0};
    lower = {1, 1};
    if (x <= 0) lower = {0, 0};
    if (x >= 1) upper = {1, 1};
    if (x <= 0 || x >= 1) return;
    const std::pair<double, double> rows[] = {{0.2, 0.1}, {0.6, 0.5}};
    // For x = 0.4 this loop finds (0.6, 0.5) and the reverse loop finds (0.2, 0.1). For an x that
    // hits a row, such as 0.2, both loops return that row, and the caller gets an interval of
    // width 0.
    for (const auto& row : rows) {
      if (row.first >= x) {
        upper = row;
        break;
      }
    }
    for (auto row = std::rbegin(rows); row != std::rend(rows); ++row) {
      if (row->first <= x) {
        lower = *row;
        break;
      }
    }
  }
  double primaryMass = 5;
  double attraction = 0;
};

// The linear filter with the choices a case makes.
class CChosenLinearFilter : public CServoLinearFilter {
public:
  // The setters write the filter's protected members directly, so a case can choose the
  // arrangement and the family without storing and reading filter fields.
  void SetParallel(bool parallel) { m_parallel = parallel; }
  void SetFamily(const char* family) { m_motorFamily = family; }
};

// Search data whose motion profile is the phase table a case gives.
class CGivenPhasesLinearData : public CLinearDriveTechnicalSearchData {
public:
  explicit CGivenPhasesLinearData(std::vector<CPhaseTechnicalValues> phases) : m_given(std::move(phases)) {}
  bool TraceMotionProfile(const CBaseController* /*profileController*/, CSearchReport& /*report*/) override {
    // The phases are copied and not moved out, so a second build on the same object starts from
    // the same table. The profile controller is not asked at all.
    GetPhaseTable() = m_given;
    return true;
  }

private:
  std::vector<CPhaseTechnicalValues> m_given;
};

class CGivenPhasesLinearController : public CLinearLoadLinearDriveController {
public:
  ABaseTechnicalSearchData* CreateTechnicalSearchData() override {
    // The data receives a copy of the phases at this moment. A test that changes them later
    // affects the next search data, not one that already exists.
    return new CGivenPhasesLinearData(phases);
  }
  std::vector<CPhaseTechnicalValues> phases;
};

CPhaseTechnicalValues LinearPhase(const char* type, bool up, double time, double speedBegin, double speedEnd,
                                  double acceleration) {
  CPhaseTechnicalValues phase;
  phase.SetPhaseInfo("P", type, up, "LAW_LINEAR");
  phase.phaseTime.SetValue("16", time);
  phase.speedBegin.SetValue("20", speedBegin);
  phase.speedEnd.SetValue("20", speedEnd);
  // The speed is taken as linear in time: from 0 to 1 m/s in 0.5 s the average is 0.5 m/s and the
  // distance 0.25 m.
  phase.averageSpeed.SetValue("20", (speedBegin + speedEnd) / 2);
  phase.speedForTMax.SetValue("20", std::max(speedBegin, speedEnd));
  phase.speedForPMax.SetValue("20", std::max(speedBegin, speedEnd));
  phase.distance.SetValue("3", (speedBegin + speedEnd) / 2 * time);
  // All six accelerations get the same value, as is right for a constant acceleration. Braking
  // phases are given a positive value too, because the phase type and not the sign tells the
  // direction of the force.
  for (CQNTechvalue* value :
       {&phase.maxAccelerationBegin, &phase.maxAccelerationEnd, &phase.effAccelerationBegin,
        &phase.effAccelerationEnd, &phase.accelerationForPMax, &phase.accelerationForTMax})
    value->SetValue("81", acceleration);
  return phase;
}

// Accelerate from 0 to 1 m/s in 0.5 s, 1 s constant, brake in 0.5 s, wait 1 s.
std::vector<CPhaseTechnicalValues> LinearCycleOfFourPhases() {
  // The cycle lasts 3 s and covers 0.25 + 1 + 0.25 = 1.5 m, so its average speed is 0.5 m/s. The
  // page test builds on these sums.
  return {LinearPhase("ACCELERATE", true, 0.5, 0, 1, 2), LinearPhase("CONSTANT", true, 1, 1, 1, 0),
          LinearPhase("BRAKE", true, 0.5, 1, 0, 2), LinearPhase("WAIT", true, 1, 0, 0, 0)};
}

bool HasLinearLine(const CSearchReport& report, const std::string& line) {
  // The comparison covers the whole line including leading blanks, so a changed indent in the
  // trace makes the tests fail.
  for (const CLunexString& entry : report.GetLines())
    if (entry == line.c_str()) return true;
  return false;
}

class CLinearDriveTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // Mass per length and power beside the fixture's units.
    ASSERT_TRUE(m_server.Exec(m_connection, R"(
INSERT INTO QNTR_DIMENSIONS VALUES ('MASS_PER_LENGTH', '82', 0, 1, 1, 1, 0);
INSERT INTO QNTR_UNITPROFILES VALUES ('MASS_PER_LENGTH', '82', 1, 0, 1, '', 1);
INSERT INTO QNTR_DIMENSIONS VALUES ('POWER', '47', 0, 1, 0, 1, 0);
INSERT INTO QNTR_UNITPROFILES VALUES ('POWER', '47', 0, 0, 0, '', 3);
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MITTLERE_GESCHWINDIGKEIT_LABEL', 'Average speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALE_GESCHWINDIGKEIT_LABEL', 'Maximum speed');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_EFFEKTIVKRAFT_LABEL', 'Effective force');
INSERT INTO QNTR_DICTIONARY VALUES ('IDC_MAXIMALKRAFT_LABEL', 'Maximum force');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_PRESELECTION_F_MAX', 'No motor reaches the peak force.');
INSERT INTO QNTR_DICTIONARY VALUES ('ERROR_INVALID_MECHANICS_INPUT', 'A mechanics input cannot be used.');
)"));
    // The texts, dimensions and unit profiles were inserted after the base set-up, so the
    // translations are loaded again and both unit servers are reset. The translator is set on the
    // profile server after its reset.
    m_translations->LoadTranslateTable();
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().SetUnitTranslator(&m_unitTranslator);
    SetSelectionApplicationData(&m_motorData);
    // One primary part is the smallest number that the search accepts, and 0 would refuse each
    // build.
    Set("MID_PARTS_NUMBER", 1, "1");
    // With 0 the primary part moves and with 1 the secondary, so by default the motor's share of
    // the moved mass is its primary.
    m_mechanics.SetInt("MID_MOVED_PARTS", 0);
    m_controller.SetControllers(&m_mechanics, &m_profile);
    m_controller.phases = LinearCycleOfFourPhases();
  }
  void TearDown() override {
    // The controller holds pointers to two fixture members. They are taken back before the base
    // class dismantles what those members may use.
    m_controller.SetControllers(nullptr, nullptr);
    CFilterTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // The simulated drive's cache of the phases, computed on built search data.
  std::unique_ptr<CLinearDriveTechnicalSearchDataCache> SimulatedCache(
      std::vector<CPhaseTechnicalValues> phases, CSearchReport& report, CDrive* drive = nullptr) {
    // Without a drive the cache is that of the simulated motor with its primary of 5 kg. The
    // phases go to the controller and to the search data alike, so both describe the same cycle.
    m_controller.phases = std::move(phases);
    // The search data is a member because tests look at its phase table after the call. Each call
    // replaces it, so a reference into the earlier table must not be kept.
    m_data = std::make_unique<CGivenPhasesLinearData>(m_controller.phases);
    if (!m_controller.BuildTechnicalSearchData(m_data.get(), m_controller.GetFilter(), report))
      return nullptr;
    std::unique_ptr<ABaseTechnicalSearchDataCache> cache(
        m_controller.CalculateDriveCache(m_data.get(), drive, m_controller.GetFilter(), "", report));
    return std::unique_ptr<CLinearDriveTechnicalSearchDataCache>(
        dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(cache.release()));
  }

  CLinearMotorData m_motorData;
  CLinearDriveController m_mechanics;
  CPhaseListTestController m_profile;
  CGivenPhasesLinearController m_controller;
  std::unique_ptr<CGivenPhasesLinearData> m_data;
};

// ---- The load calculator ----

TEST_F(CLinearDriveTest, TheWeightForceIsThatOfTheMovedMassLessCounterweightAndHydraulicsPerPart) {
  // 100 kg shifted, two primary parts, 120 kg moved.
  const struct {
    double slope;  // rad
    double counterweight, hydraulic;
    double expected;
  } cases[] = {{std::numbers::pi / 2, 0, 0, 588.6},
               {0, 0, 0, 0},
               {std::numbers::pi / 2, 40, 0, 588.6 - 196.2},
               {std::numbers::pi / 2, 40, 0.5, 588.6 - 196.2 - 245.25}};
  Set("MID_SHIFTED_MASS", 100, "28");
  Set("MID_PARTS_NUMBER", 2, "1");
  // The calculator is built once while the inputs change inside the loop, so it has to read the
  // mechanics at each call.
  const CServoLinearLoadCalculator calculator(&m_controller);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Set("MID_AXIS_SLOPE", c.slope, "70");
    Set("MID_COUNTERBALANCE_HYDRAULIC", c.hydraulic, "1");
    EXPECT_NEAR(calculator.GetWeightForce(CQNTechvalue("28", 120), CQNTechvalue("28", c.counterweight))
                    .GetValue("33"),
                c.expected, 1e-9);
  }
}

TEST_F(CLinearDriveTest, TheCounterbalanceIsTheWeightGivenOrTheShareOfTheShiftedMass) {
  Set("MID_SHIFTED_MASS", 100, "28");
  // Here 40 is a share of the 100 kg and yields 40 kg. Both inputs are filled from the start, so
  // that the switch further down alone decides which one counts.
  Set("MID_COUNTERBALANCE_MECHANIC", 40, "2");
  Set("MID_COUNTERBALANCE_MECHANIC_WEIGHT", 25, "28");
  const CServoLinearLoadCalculator calculator(&m_controller);
  EXPECT_NEAR(calculator.GetCounterbalanceMass().GetValue("28"), 40, 1e-9);
  m_mechanics.SetInt("MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT", 1);
  EXPECT_TRUE(calculator.IsCounterbalanceByWeight());
  EXPECT_NEAR(calculator.GetCounterbalanceMass().GetValue("28"), 25, 1e-9);
  // Without a controller there are no inputs, and the mass must be 0 and not a failure.
  EXPECT_EQ(CServoLinearLoadCalculator(nullptr).GetCounterbalanceMass().GetValue("28"), 0);
}

TEST_F(CLinearDriveTest, FrictionPressesTheMovedMassAndTheMagnetsOnTheGuide) {
  // mu 0.1, F0 20 N, one part, horizontal, 50 kg: 20 + 0.1 (1000 + 490.5).
  Set("MID_FRICTION_FACTOR", 0.1, "1");
  Set("MID_FRICTION_FORCE", 20, "33");
  const CServoLinearLoadCalculator calculator(&m_controller);
  CChosenLinearFilter filter;
  const CQNTechvalue attraction("33", 1000);
  const CQNTechvalue mass("28", 50);
  EXPECT_NEAR(calculator.GetFrictionForce(&filter, &attraction, mass).GetValue("33"), 169.05, 1e-9);
  // A null attraction leaves the magnets out: 20 + 0.1 · 490.5 = 69.05 N.
  EXPECT_NEAR(calculator.GetFrictionForce(&filter, nullptr, mass).GetValue("33"), 69.05, 1e-9);
  filter.SetParallel(true);
  // In the parallel arrangement the magnets' force counts twice while the weight counts once: 20 +
  // 0.1 · (2000 + 490.5) = 269.05 N.
  EXPECT_NEAR(calculator.GetFrictionForce(&filter, &attraction, mass).GetValue("33"), 269.05, 1e-9);
}

TEST_F(CLinearDriveTest, TheMotorsMovedMassFollowsWhichPartMovesAndWholeSecondarySegments) {
  const CServoLinearLoadCalculator calculator(&m_controller);
  const CQNTechvalue primaryLength("3", 0.2), stroke("3", 0.53);
  // Primary and stroke need 0.2 + 0.53 = 0.73 m of track. Family YVN rounds this up to 0.75 m and
  // YVK to 0.78 m, so the step depends on the family. The parallel arrangement needs a longer
  // track, here 1.05 m.
  const struct {
    bool parallel;
    const char* family;
    double secondaryLength;
  } lengths[] = {{false, "YVN", 0.75}, {true, "YVN", 1.05}, {false, "YVK", 0.78}};
  for (const auto& c : lengths) {
    SCOPED_TRACE(c.secondaryLength);
    CChosenLinearFilter filter;
    filter.SetParallel(c.parallel);
    filter.SetFamily(c.family);
    EXPECT_NEAR(calculator.GetSecondaryLength(primaryLength, stroke, filter).GetValue("3"), c.secondaryLength,
                1e-9);
  }
  // Two parts: a moving secondary of 10 kg/m over 0.75 m, or the moving primaries of 8 kg.
  Set("MID_PARTS_NUMBER", 2, "1");
  CChosenLinearFilter filter;
  const CQNTechvalue primaryMass("28", 8), perLength("82", 10);
  // The moving secondary weighs 10 kg/m · 0.75 m = 7.5 kg for each part, 15 kg for both. The
  // primary's 8 kg plays no part in this.
  m_mechanics.SetInt("MID_MOVED_PARTS", 1);
  EXPECT_FALSE(calculator.IsPrimaryPartMoving());
  EXPECT_NEAR(
      calculator.GetMovedMotorMass(filter, primaryMass, perLength, primaryLength, stroke).GetValue("28"), 15,
      1e-9);
  m_mechanics.SetInt("MID_MOVED_PARTS", 0);
  EXPECT_NEAR(
      calculator.GetMovedMotorMass(filter, primaryMass, perLength, primaryLength, stroke).GetValue("28"), 16,
      1e-9);
  // Two parts with parallel primaries move four of them, 4 · 8 = 32 kg, against 16 kg in the
  // single arrangement.
  filter.SetParallel(true);
  EXPECT_NEAR(
      calculator.GetMovedMotorMass(filter, primaryMass, perLength, primaryLength, stroke).GetValue("28"), 32,
      1e-9);
  // The simulated motor: one part with the dummy primary of 5 kg; without a linear filter none.
  Set("MID_PARTS_NUMBER", 1, "1");
  // A new filter is needed because the one above stays set to parallel, which would double the
  // primary's mass.
  CChosenLinearFilter single;
  EXPECT_NEAR(calculator.GetMovedMotorMassForType(&single, &stroke, "").GetValue("28"), 5, 1e-9);
  EXPECT_EQ(calculator.GetMovedMotorMassForType(nullptr, &stroke, "").GetValue("28"), 0);
  EXPECT_EQ(calculator.GetTotalMovedMass(nullptr, &single, nullptr, "").GetValue("28"), 0);
}

TEST(ServoLinearLossFactorTest, TheLossFactorFollowsTheCurveBetweenNoAndFullLoad) {
  CLinearMotorData curve;
  // The curve is a local object registered through a global pointer. The last line of the test
  // withdraws it before the object ends.
  SetSelectionApplicationData(&curve);
  // Ratios outside 0 to 1 are clamped to the ends. The value at 0.4 lies halfway between the rows,
  // 0.1 + 0.5 · 0.4 = 0.3. The ratios 0.2 and 0.6 hit a row exactly, where both neighbours
  // coincide and an interpolation must not divide by their distance of 0.
  const std::pair<double, double> cases[] = {{0, 0},     {-0.5, 0},  {1, 1},    {1.5, 1},
                                             {0.6, 0.5}, {0.2, 0.1}, {0.4, 0.3}};
  for (const auto& [ratio, factor] : cases) {
    SCOPED_TRACE(ratio);
    EXPECT_NEAR(GetLossFactor(CQNTechvalue("1", ratio)).GetValue("1"), factor, 1e-12);
  }
  // Half the rated loss at 60 % of the rated force, the mechanical power added; none at a rated
  // force of 0, which leaves the mechanical power.
  const CServoLinearLoadCalculator calculator(nullptr);
  const CQNTechvalue force("33", 600), speed("20", 2), loss("47", 300);
  EXPECT_NEAR(calculator.GetPowerLoss(force, loss, CQNTechvalue("33", 1000), false).GetValue("47"), 150,
              1e-9);
  // With the flag set the ratio is again 0.6, as if two parts of 500 N shared the 600 N. Taken
  // against a single part it would be 1.2, clamped to full load, and the loss would be 300 W.
  EXPECT_NEAR(calculator.GetPowerLoss(force, loss, CQNTechvalue("33", 500), true).GetValue("47"), 150, 1e-9);
  // The mechanical power is 600 N · 2 m/s = 1200 W. A rated force of 0 allows no ratio, so the
  // loss is left out and no division by 0 reaches the result.
  EXPECT_NEAR(calculator.GetElectricalPower(force, speed, loss, CQNTechvalue("33", 0), false).GetValue("47"),
              1200, 1e-9);
  SetSelectionApplicationData(nullptr);
}

// ---- The per-phase forces ----

TEST_F(CLinearDriveTest, EachPhaseKindCombinesItsForcesWithTheirSigns) {
  const CQNTechvalue weight("33", 10), acceleration("33", 100), feed("33", 30), friction("33", 5);
  // The weight adds when driving up and subtracts when driving down: 100 + 30 + 5 + 10 = 145
  // against 125. When braking, feed and friction help the motor: 100 - 30 - 5 - 10 = 55 going up,
  // and 75 going down, where the weight works against it. Waiting holds weight and feed without
  // friction.
  const struct {
    const char* kind;
    bool up;
    double force;
    bool positive;
  } cases[] = {{"ACCELERATE", true, 145, true}, {"ACCELERATE", false, 125, true},
               {"CONSTANT", true, 45, true},    {"STARTER", false, 25, true},
               {"BRAKE", true, 55, false},      {"BRAKE", false, 75, false},
               {"WAIT", false, 40, true},       {"OTHER_MOTION", true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.up ? " up" : " down"));
    const CPhaseTechnicalValues phase = LinearPhase(c.kind, c.up, 1, 0, 0, 0);
    // The flag starts with the opposite of the expected value, so a branch that forgets to write
    // it is noticed.
    bool positive = !c.positive;
    EXPECT_NEAR(CombinePhaseForces(positive, weight, phase, acceleration, feed, friction).GetValue("33"),
                c.force, 1e-9);
    EXPECT_EQ(positive, c.positive);
  }
}

TEST_F(CLinearDriveTest, TheMotorAcceleratesAndBrakesTheMovedMassWithItsOwnPrimary) {
  // 45 kg and the simulated primary of 5 kg at 2 m/s²: 100 N, driving then braking.
  Set("MID_SHIFTED_MASS", 45, "28");
  CSearchReport report;
  const auto cache = SimulatedCache(LinearCycleOfFourPhases(), report);
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->GetPhaseData().size(), 4u);
  const CLinearDriveTechnicalSearchDataCachePhaseData& accelerate = cache->GetPhaseData()[0];
  EXPECT_NEAR(accelerate.fResultMaxBegin.GetValue("33"), 100, 1e-9);
  EXPECT_NEAR(accelerate.fResultMaxEnd.GetValue("33"), 100, 1e-9);
  EXPECT_TRUE(accelerate.positiveMaxBegin && accelerate.positiveMaxEnd);
  // Braking at the same rate needs the same 100 N. The record stores the amount, and the flag
  // alone tells it from driving, so a reader of these forces must look at both.
  const CLinearDriveTechnicalSearchDataCachePhaseData& brake = cache->GetPhaseData()[2];
  EXPECT_NEAR(brake.fResultMaxEnd.GetValue("33"), 100, 1e-9);
  EXPECT_FALSE(brake.positiveMaxEnd);
  EXPECT_NEAR(cache->fPeak.GetValue("33"), 100, 1e-9);
  EXPECT_NEAR(cache->maxMass.GetValue("28"), 50, 1e-9);
  // Every record's flag is left at the end point.
  for (const CPhaseTechnicalValues& phase : m_data->GetPhaseTable()) EXPECT_FALSE(phase.evaluateAtBegin);
  EXPECT_TRUE(HasLinearLine(report, " ---------------- Calculation of Phase Nr. 0------------------"));
  EXPECT_TRUE(HasLinearLine(report, "Results over all Phases ( motordependent ) :"));
}

TEST_F(CLinearDriveTest, AVerticalAxisLiftsDrivingAndLowersBraking) {
  // 5 kg shifted and the 5 kg primary at constant speed: 98.1 N either way.
  Set("MID_SHIFTED_MASS", 5, "28");
  // At a right angle the whole weight of 10 kg · 9.81 acts along the axis. No acceleration, feed
  // or friction is set, so it is the only force.
  Set("MID_AXIS_SLOPE", std::numbers::pi / 2, "70");
  for (const bool up : {false, true}) {
    SCOPED_TRACE(up);
    CSearchReport report;
    const auto cache = SimulatedCache({LinearPhase("CONSTANT", up, 1, 1, 1, 0)}, report);
    ASSERT_NE(cache, nullptr);
    const CLinearDriveTechnicalSearchDataCachePhaseData& phase = cache->GetPhaseData()[0];
    EXPECT_NEAR(phase.fResultEffEnd.GetValue("33"), 98.1, 1e-9);
    // Going down, the signed sum is negative; it is stored as 98.1 N with the flag cleared. The
    // same amount with the opposite direction is what separates lifting from lowering.
    EXPECT_EQ(phase.positiveEffEnd, up);
    EXPECT_NEAR(cache->maxFW.GetValue("33"), 98.1, 1e-9);
  }
}

TEST_F(CLinearDriveTest, TheEffectiveForceIsTheRootMeanSquareOfTheEndForcesOverTheCycle) {
  // Feed forces of 300 N and 400 N over 1 s each: (250000 / 2)^0.5.
  std::vector<CPhaseTechnicalValues> phases = {LinearPhase("CONSTANT", true, 1, 1, 1, 0),
                                               LinearPhase("CONSTANT", true, 1, 1, 1, 0)};
  // The phases have no acceleration and the axis is horizontal, so the feed force is the whole
  // motor force and the moving mass has no influence.
  phases[0].feedForce.SetValue("33", 300);
  phases[1].feedForce.SetValue("33", 400);
  CSearchReport report;
  const auto cache = SimulatedCache(phases, report);
  ASSERT_NE(cache, nullptr);
  EXPECT_NEAR(cache->fEff.GetValue("33"), std::sqrt(125000.0), 1e-9);
  EXPECT_NEAR(cache->maxFForce.GetValue("33"), 400, 1e-9);
}

TEST_F(CLinearDriveTest, LongPhasesEnterThePeakForceOfLongPhases) {
  // Phases of 0.3 s and 0.5 s: beyond the simulated drive's 400 ms only the second; a drive
  // without "tMmax" counts both, one whose "tMmax" is 1000 ms neither.
  std::vector<CPhaseTechnicalValues> phases = {LinearPhase("CONSTANT", true, 0.3, 1, 1, 0),
                                               LinearPhase("CONSTANT", true, 0.5, 1, 1, 0)};
  // The shorter phase has the larger force on purpose. A calculation that ignored the time limit
  // would give 300 in each case and be caught by the first one.
  phases[0].feedForce.SetValue("33", 300);
  phases[1].feedForce.SetValue("33", 200);
  CDrive withoutTime, withTime;
  withTime.SetDouble("tMmax", 1000);
  const struct {
    CDrive* drive;
    double expected;
  } cases[] = {{nullptr, 200}, {&withoutTime, 300}, {&withTime, 0}};
  for (const auto& c : cases) {
    CSearchReport report;
    const auto cache = SimulatedCache(phases, report, c.drive);
    ASSERT_NE(cache, nullptr);
    EXPECT_NEAR(cache->fKbMax.GetValue("33"), c.expected, 1e-9);
    // The overall peak has no time limit and stays at 300 N, whatever the drive allows.
    EXPECT_NEAR(cache->fPeak.GetValue("33"), 300, 1e-9);
  }
}

TEST_F(CLinearDriveTest, AHigherOrderLawKeepsItsBeginForceWithTheMaximumAcceleration) {
  Set("MID_SHIFTED_MASS", 45, "28");
  CPhaseTechnicalValues phase = LinearPhase("ACCELERATE", true, 0.5, 0, 1, 2);
  phase.higherOrderLaw = true;
  // The law's own end values differ from the maximum of 2 m/s². With 50 kg moved they give 0 N at
  // the slow end, which is the start of an acceleration, and 50 N at the fast end, while the
  // maximum gives 100 N.
  phase.lawAccelerationSlowEnd.SetValue("81", 0);
  phase.lawAccelerationFastEnd.SetValue("81", 1);
  CSearchReport report;
  const auto cache = SimulatedCache({phase}, report);
  ASSERT_NE(cache, nullptr);
  const CLinearDriveTechnicalSearchDataCachePhaseData& record = cache->GetPhaseData()[0];
  EXPECT_NEAR(record.fResultMaxBeginMaxAcc.GetValue("33"), 100, 1e-9);
  EXPECT_NEAR(record.fResultMaxBegin.GetValue("33"), 0, 1e-9);
  EXPECT_NEAR(record.fResultMaxEnd.GetValue("33"), 50, 1e-9);
  EXPECT_NEAR(cache->fPeak.GetValue("33"), 100, 1e-9) << "the peak keeps the maximum acceleration";
}

TEST_F(CLinearDriveTest, ACloneEqualsItsCacheUntilOneValueDiffers) {
  Set("MID_SHIFTED_MASS", 45, "28");
  CSearchReport report;
  std::vector<CPhaseTechnicalValues> phases = LinearCycleOfFourPhases();
  // The waiting phase is removed, so the cache compared below has exactly three records.
  phases.pop_back();
  const auto cache = SimulatedCache(phases, report);
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->GetPhaseData().size(), 3u);
  std::unique_ptr<CLinearDriveTechnicalSearchDataCache> clone(cache->Clone());
  EXPECT_TRUE(clone->IsEqual(cache.get()));
  // The list holds pointers to members, so one loop can change each value of its own fresh copy. A
  // value that IsEqual is to compare in future belongs in this list; otherwise nothing here would
  // notice that it was left out.
  CQNTechvalue CLinearDriveTechnicalSearchDataCache::*const values[] = {
      &CLinearDriveTechnicalSearchDataCache::fEff,
      &CLinearDriveTechnicalSearchDataCache::fPeak,
      &CLinearDriveTechnicalSearchDataCache::fKbMax,
      &CLinearDriveTechnicalSearchDataCache::maxMass,
      &CLinearDriveTechnicalSearchDataCache::pMax,
      &CLinearDriveTechnicalSearchDataCache::maxFAcc,
      &CLinearDriveTechnicalSearchDataCache::maxFW,
      &CLinearDriveTechnicalSearchDataCache::maxFFrict,
      &CLinearDriveTechnicalSearchDataCache::maxFForce,
      &CLinearDriveTechnicalSearchDataCache::additionalForce1,
      &CLinearDriveTechnicalSearchDataCache::additionalForce2,
      &CLinearDriveTechnicalSearchDataCache::additionalForce3,
      &CLinearDriveTechnicalSearchDataCache::additionalForce4,
      &CLinearDriveTechnicalSearchDataCache::additionalForce5,
      &CLinearDriveTechnicalSearchDataCache::additionalForce6,
      &CLinearDriveTechnicalSearchDataCache::additionalForce7,
      &CLinearDriveTechnicalSearchDataCache::additionalForce8};
  for (size_t k = 0; k < std::size(values); ++k) {
    SCOPED_TRACE(k);
    std::unique_ptr<CLinearDriveTechnicalSearchDataCache> changed(cache->Clone());
    CQNTechvalue& value = (*changed).*values[k];
    // The value is raised by 1 in its own unit, which works for forces, masses and powers alike
    // without the loop knowing the dimension.
    value.SetValue(value.GetUnit(), value.GetValue(value.GetUnit()) + 1);
    EXPECT_FALSE(changed->IsEqual(cache.get()));
  }
  std::unique_ptr<CLinearDriveTechnicalSearchDataCache> invalid(cache->Clone());
  invalid->valid = false;
  EXPECT_FALSE(invalid->IsEqual(cache.get()));
  // A record differing only in a component force still equals; in a result force it does not.
  std::unique_ptr<CLinearDriveTechnicalSearchDataCache> component(cache->Clone());
  // Friction and acceleration are inputs of the result forces and are left out of the comparison,
  // so changing them keeps the caches equal.
  component->phases[1].fFrictionEnd.SetValue("33", 7);
  component->phases[1].accMaxEnd.SetValue("81", 7);
  EXPECT_TRUE(component->IsEqual(cache.get()));
  component->phases[1].fResultMaxBegin.SetValue("33", 7);
  EXPECT_FALSE(component->IsEqual(cache.get()));
  component->phases.pop_back();
  EXPECT_FALSE(component->IsEqual(cache.get()));
}

// ---- The search data and the page ----

TEST_F(CLinearDriveTest, TheSearchDataWeighsEachPhasesAverageSpeedByItsTime) {
  std::vector<CPhaseTechnicalValues> phases = {LinearPhase("CONSTANT", true, 1, 1, 1, 0),
                                               LinearPhase("CONSTANT", true, 3, 2, 2, 0)};
  phases[1].additionalMass.SetValue("28", 3);
  Set("MID_SHIFTED_MASS", 20, "28");
  CGivenPhasesLinearData data(phases);
  CSearchReport report;
  ASSERT_TRUE(m_controller.BuildTechnicalSearchData(&data, m_controller.GetFilter(), report));
  // The mean is weighted by time: (1 m/s · 1 s + 2 m/s · 3 s) / 4 s = 1.75 m/s. A plain mean of
  // the two phases would give 1.5.
  EXPECT_NEAR(data.averageSpeed.GetValue("20"), 1.75, 1e-12);
  EXPECT_NEAR(data.maxSpeed.GetValue("20"), 2, 1e-12);
  // The moved mass is the 20 kg shifted plus the 3 kg that one phase adds. The motor's own mass is
  // not part of it, because this data is built before a motor is known.
  EXPECT_NEAR(data.GetMovedMass().GetValue("28"), 23, 1e-12);
  EXPECT_NEAR(data.GetTotalTime().GetValue("16"), 4, 1e-12);
  EXPECT_FALSE(data.HasWeightMoment());
  // The global trace ignores the indent and ends the build.
  EXPECT_TRUE(HasLinearLine(report, " Global Technical Search Data ( independent of motor data ):"));
  EXPECT_TRUE(
      HasLinearLine(report, "  Mass Counterbalance.:" + std::string(FormatNumber(&data.counterbalanceMass))));
  // The total time must be the very last line, so anything traced after it during the build would
  // fail here.
  EXPECT_EQ(report.GetLines().GetAt(report.GetLines().GetSize() - 1),
            "  TAll:" + FormatNumber(&data.GetTotalTime()));
}

TEST_F(CLinearDriveTest, LessThanOnePrimaryPartIsRefused) {
  Set("MID_PARTS_NUMBER", 0, "1");
  CGivenPhasesLinearData data(LinearCycleOfFourPhases());
  CSearchReport report;
  EXPECT_FALSE(m_controller.BuildTechnicalSearchData(&data, m_controller.GetFilter(), report));
  // The refusal leaves two traces: a report line with the name of the input, and a translated
  // error text meant for the user.
  EXPECT_TRUE(HasLinearLine(report, "invalid mechanics input: MID_PARTS_NUMBER"));
  EXPECT_EQ(report.GetErrorText(), "A mechanics input cannot be used.");
  // A refused build does not leave the result list empty; the simulated drive still stands in its
  // row.
  m_controller.RunSearch();
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1) << "only the simulated drive";
  EXPECT_TRUE(HasLinearLine(m_controller.GetSearchReport(), "invalid mechanics input: MID_PARTS_NUMBER"));
}

TEST_F(CLinearDriveTest, ThePageShowsTheSpeedsAndForcesTheAxisRequires) {
  // 20 kg and the simulated primary of 5 kg: 50 N while the speed changes, none else.
  Set("MID_SHIFTED_MASS", 20, "28");
  m_controller.WritePageValues("SN4");
  const auto page = [](const char* key) { return Text(CLunexString("SN4.") + key); };
  // The page shows speeds per minute: 0.5 m/s becomes 30 and 1 m/s becomes 60.
  EXPECT_EQ(page(CIntermediateLinearDriveController::kAverageSpeedKey), "30");
  EXPECT_EQ(page(CIntermediateLinearDriveController::kMaximumSpeedKey), "60");
  // The 50 N act for 0.5 s while accelerating and 0.5 s while braking, 1 s of the 3 s cycle: the
  // root of 2500 / 3 is 28.8675.
  EXPECT_EQ(page(CIntermediateLinearDriveController::kEffectiveForceKey), "28.8675");
  EXPECT_EQ(page(CIntermediateLinearDriveController::kMaximumForceKey), "50");
  // The mass in the fixture's format of kilograms.
  EXPECT_EQ(page(CIntermediateLinearDriveController::kAssumedMotorMassKey), "5.000");
  double maximum = 0, rated = 0;
  auto* held = dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData());
  ASSERT_NE(held, nullptr);
  // The maximum force comes first and the rated force second. Both are doubles, so swapped
  // arguments would compile.
  ASSERT_TRUE(m_controller.GetRequiredValues(maximum, rated, held));
  EXPECT_NEAR(maximum, 50, 1e-9);
  EXPECT_NEAR(rated, std::sqrt(2500.0 / 3), 1e-9);
  const std::string summary = m_controller.WriteResultLabels();
  // The summary must end with a line break, since the last "<br>" has to start four characters
  // before the end.
  EXPECT_EQ(summary.rfind("<br>"), summary.size() - 4) << summary;
  EXPECT_NE(summary.find("Maximum force 50"), std::string::npos) << summary;
  EXPECT_EQ(m_controller.GetPreselectionErrorText(1), "No motor reaches the peak force.");
  EXPECT_EQ(m_controller.GetPreselectionErrorText(4), "");
  // The page's result table of linear motors goes with the list.
  ASSERT_TRUE(CQNSStore::SetString(
      CLunexString("SN4.") + CIntermediateLinearDriveController::kLinearMotorListKey + ".HEADER_SIZE", "1"));
  m_controller.RemoveMotorList("SN4");
  EXPECT_FALSE(
      CQNSStore::Exists(CLunexString("SN4.") + CIntermediateLinearDriveController::kLinearMotorListKey));
  // Removing a list that is already gone must pass without effect.
  m_controller.RemoveMotorList("SN4");
}

// ---- A search through the library ----

// The worker on the shipped library and its technical database, which lists the linear motors;
// the fixture's library path comes back and a worker left running after a failed assertion is
// stopped, so that the program can end.
class CShippedLibraryWorker {
public:
  CShippedLibraryWorker() {
    CCorvaneModule::GetInstance().SetLibraryPath(MOTOR_SEARCH_SHIPPED_LIBRARY);
    CCorvaneWorker::SetCallLogFolder(m_environment.Folder().Path());
    // The result is kept in a member because googletest's fatal assertions cannot be used in a
    // constructor. The test has to check it before it searches.
    started = CCorvaneWorker::Start();
  }
  ~CShippedLibraryWorker() {
    // The worker is stopped first and the paths are reset afterwards, so it never runs on with an
    // empty log folder. The temporary folder belongs to a member and goes after this body, when
    // nothing writes to it any more.
    if (CCorvaneWorker::GetInstance().IsRunning()) {
      EXPECT_TRUE(CCorvaneWorker::Stop());
    }
    CCorvaneWorker::SetCallLogFolder("");
    CCorvaneModule::GetInstance().SetLibraryPath("");
  }
  // A copy would stop the shared worker and reset the paths a second time.
  CShippedLibraryWorker(const CShippedLibraryWorker&) = delete;
  CShippedLibraryWorker& operator=(const CShippedLibraryWorker&) = delete;
  bool started = false;

private:
  CCorvaneTestEnvironment m_environment;
};

// The axis of the page values (20 kg, one primary part) searched on the medium linear motor and
// one of its controllers: the library's drives of it carry 50 N, each with its own cache; a
// number of primary parts of 0 stops the search before the library is asked.
TEST_F(CLinearDriveTest, ASearchThroughTheLibraryKeepsTheLinearMotorsThatCarryTheAxis) {
  Set("MID_SHIFTED_MASS", 20, "28");
  // The medium motor's open primary part of 4.2 kg; its attraction counts for nothing without
  // friction.
  ASSERT_TRUE(m_server.Exec(m_server.GetDB(CPreselectionTable::kDatabaseAlias), R"(
CREATE TABLE Vorauswahl (typenschluessel TEXT, M4 TEXT, JBR TEXT, M_Max TEXT, M_Nenn TEXT, F_max TEXT,
  F_Nenn TEXT, F_Anz TEXT, Masse_prim TEXT, l_prim TEXT, Masse_rel_sek TEXT, R_12 TEXT, K_F_nenn TEXT,
  P_V_H2O TEXT);
INSERT INTO Vorauswahl (typenschluessel, F_Anz, Masse_rel_sek) VALUES ('YVN150A-____', '1800', '13');
INSERT INTO Vorauswahl (typenschluessel, Masse_prim, l_prim) VALUES
  ('YVN150A-____-0T', '4.2', '200'), ('YVN150A-____-0S', '4.62', '210');
)"));
  // The worker starts after the preselection table is filled, and its destructor stops it however
  // the test is left.
  CShippedLibraryWorker worker;
  ASSERT_TRUE(worker.started);
  ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", "false"));
  const CLunexString fields = CLunexString(kBase) + ".LINEAR_FILTER_FIELDS";
  const std::pair<const char*, const char*> values[] = {
      {"MOTORTYPE", "YVN150A"},          {"REGELGERAET", "DQC013"},
      {"VERSORGUNG", "FVS540"},          {"TAKTFREQUENZ", "4"},
      {"VERSORGUNGSSPANNUNG", "400"},    {"SPANNUNGSTOLERANZ_EDIT", "0"},
      {"BESCHLEUNIGUNGSZEIT", "400"},    {"AUSLASTUNGSFAKTOR_EDIT", "100"},
      {"UEBERTEMPERATUR", "60"},         {"KUEHLUNG", "Fluessigkeit"},
      {"ADDITIONAL_KOMPONENT", "---"},   {"MOTORFAMILIE", "YVN"},
      {"ANTRIEBSFAMILIE", "DQ-Kompakt"}, {"LIST_TYPE", "9"}};
  // All choices have to be stored before ReadFields runs, because the filter takes its values from
  // the store at that moment.
  for (const auto& [key, value] : values) ASSERT_TRUE(CQNSStore::SetString(fields + "." + key, value));
  (void)m_controller.GetFilter()->ReadFields(fields, false);
  m_controller.RunSearch();
  const CDrives& results = m_controller.GetResults();
  // Row 0 is the simulated drive, so at least one more row is needed, or the loop below would pass
  // without checking anything.
  ASSERT_GT(results.GetRowCount(), 1) << "the simulated drive and the library's drives that carry 50 N";
  EXPECT_TRUE(results.GetDrive(0)->IsSimulated());
  for (const CLunexString& header : results.Headers()) EXPECT_NE(header, "JExt/JM");
  auto* data = dynamic_cast<ACachedTechnicalSearchData*>(m_controller.GetSearchData());
  ASSERT_NE(data, nullptr);
  for (int i = 1; i < results.GetRowCount(); ++i) {
    SCOPED_TRACE(i);
    const CDrive& drive = *results.GetDrive(i);
    // A position of 0 means that the name starts with the chosen type; the library may append
    // further characters.
    EXPECT_EQ(drive.GetMotor().Find("YVN150A"), 0) << drive.GetMotor();
    EXPECT_EQ(drive.GetRegulator().Find("DQC013"), 0) << drive.GetRegulator();
    // Each drive's own cache holds its motor's moved primary beside the 20 kg: 24.2 kg at 2 m/s².
    const auto* cache = dynamic_cast<const CLinearDriveTechnicalSearchDataCache*>(
        data->FindCache(drive.GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1)));
    ASSERT_NE(cache, nullptr);
    // The expected mass needs the 4.2 kg of the first primary row. The second row's 4.62 kg would
    // give 24.62 kg, and the simulated 5 kg would give 25 kg and 50 N, so neither may reach this
    // cache.
    EXPECT_NEAR(cache->maxMass.GetValue("28"), 24.2, 1e-9);
    EXPECT_NEAR(cache->fPeak.GetValue("33"), 48.4, 1e-9);
    // The family's calculator gave the kept drive its DC-bus values.
    EXPECT_GT(drive.GetDCBusValues().pCont.GetValue("49"), 0.0);
  }
  // The value is still the -1 of a drive that no calculator has filled.
  EXPECT_EQ(results.GetDrive(0)->GetDCBusValues().pCont.GetValue("49"), -1.0)
      << "the simulated drive has none";

  Set("MID_PARTS_NUMBER", 0, "1");
  m_controller.RunSearch();
  // The library's drives of the first search must be gone, so a refused search may not leave
  // earlier results in the list.
  EXPECT_EQ(m_controller.GetResults().GetRowCount(), 1) << "only the simulated drive";
  EXPECT_TRUE(HasLinearLine(m_controller.GetSearchReport(), "invalid mechanics input: MID_PARTS_NUMBER"));
  EXPECT_EQ(m_controller.GetSearchReport().GetErrorText(), "A mechanics input cannot be used.");
}

}  // namespace
