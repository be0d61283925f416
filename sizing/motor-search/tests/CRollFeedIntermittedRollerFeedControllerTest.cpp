// CRollFeedIntermittedRollerFeedControllerTest.cpp - the roll feed's motor search on a roller
// feed: every load case's loads at the motor shaft, the share of each motor, the effective
// torque over the longest case, the inputs it refuses and its registration.
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/CRollerFeedController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/elements/CConnectionElementsController.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedCalculationHelper.h"
#include "motor-search/roller-feed/CRollerFeedDetailsAssistent.h"
#include "motor-search/roller-feed/CRollerFeedTechnicalTester.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// A roller-feed search data whose load cases are the phase tables a case gives.
class CGivenCasesSearchData : public CRollerFeedTechnicalSearchData {
public:
  explicit CGivenCasesSearchData(std::vector<std::vector<CPhaseTechnicalValues>> cases)
      : m_cases(std::move(cases)) {}
  bool TraceMotionProfile(const CBaseController* /*profileController*/, CSearchReport& /*report*/) override {
    profiles.clear();
    for (const auto& phases : m_cases) {
      profiles.emplace_back();
      profiles.back().phaseValues = phases;
    }
    return !profiles.empty();
  }

private:
  std::vector<std::vector<CPhaseTechnicalValues>> m_cases;
};

// The controller on given cases; a motor torque of a point is its acceleration torque alone.
class CGivenCasesController : public CRollFeedIntermittedRollerFeedController {
public:
  ABaseTechnicalSearchData* CreateTechnicalSearchData() override { return new CGivenCasesSearchData(cases); }
  CPQCalc& CalculateLoadTorque(CPQCalc& result, bool& motoring, const CPhaseTechnicalValues& /*phase*/,
                               const CPQCalc& mAcc, const CPQCalc& /*mDec*/, const CPQCalc& /*mForce*/,
                               const CPQCalc& /*mFrict*/, const CPQCalc& /*mW*/,
                               const CPQCalc& /*mAdd*/) override {
    result = mAcc;
    motoring = true;
    return result;
  }
  std::vector<std::vector<CPhaseTechnicalValues>> cases;
};

class CFeedControllerMechanics : public CRollerFeedController {
public:
  using CRollerFeedController::StoreValue;
};

CPhaseTechnicalValues FeedPhase(double time, double speedBegin, double speedEnd, double acceleration) {
  CPhaseTechnicalValues phase;
  phase.SetPhaseInfo("P", "ACCELERATE", true, "LAW_LINEAR");
  phase.phaseTime.SetValue("16", time);
  phase.speedBegin.SetValue("20", speedBegin);
  phase.speedEnd.SetValue("20", speedEnd);
  phase.averageSpeed.SetValue("20", (speedBegin + speedEnd) / 2);
  for (CQNTechvalue* value : {&phase.maxAccelerationBegin, &phase.maxAccelerationEnd,
                              &phase.effAccelerationBegin, &phase.effAccelerationEnd})
    value->SetValue("81", acceleration);
  return phase;
}

bool ReportHasLine(const CSearchReport& report, const std::string& line) {
  const auto& lines = report.GetLines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Feed rollers of 0.1 m through a gear of 2 at η 0.9 with μ 0.2, pulling 3 m of steel strip of
// 0.1 m by 1 mm: 2.355 kg of material.
class CRollFeedIntermittedRollerFeedControllerTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
      const char* name;
      double value;
      const char* unit;
    } inputs[] = {{"MID_DIAMETER_FEED_ROLLERS", 0.1, "3"},
                  {"MID_GEAR_RATIO", 2, "93"},
                  {"MID_EFFICIENCY", 0.9, "1"},
                  {"MID_FRICTION_FACTOR", 0.2, "1"},
                  {"MID_MATERIAL_DENSITY", 7850, "74"},
                  {"MID_MATERIAL_WIDTH", 0.1, "3"},
                  {"MID_MATERIAL_STRENGTH", 0.001, "3"},
                  {"MID_LENGTH_IN_MACHINE", 2, "3"},
                  {"MID_LENGTH_IN_LOOP", 1, "3"}};
    for (const auto& input : inputs) SetMechanicsInput(m_mechanics, input.name, input.value, input.unit);
    m_controller.SetControllers(&m_mechanics, &m_profile);
    // Up to 1 m/s at 2 m/s² in 0.5 s, then 1 s at 1 m/s.
    m_controller.cases = {{FeedPhase(0.5, 0, 1, 2), FeedPhase(1, 1, 1, 0)}};
  }
  void TearDown() override {
    m_controller.SetControllers(nullptr, nullptr);
    CFilterTest::TearDown();
  }
  std::unique_ptr<ABaseTechnicalSearchData> Build(bool& built, CSearchReport& report) {
    std::unique_ptr<ABaseTechnicalSearchData> data(m_controller.CreateTechnicalSearchData());
    built = m_controller.BuildTechnicalSearchData(data.get(), m_controller.GetFilter(), report);
    return data;
  }

  CFeedControllerMechanics m_mechanics;
  CPhaseListTestController m_profile;
  CGivenCasesController m_controller;
};

TEST_F(CRollFeedIntermittedRollerFeedControllerTest, EveryCaseHoldsTheLoadsAtTheMotorShaft) {
  EXPECT_NEAR(m_controller.GetMechanicsValue("MID_SHIFTED_MASS", "28").GetValue("28"), 2.355, 1e-12);
  CSearchReport report;
  bool built = false;
  const auto made = Build(built, report);
  ASSERT_TRUE(built);
  const auto* data = dynamic_cast<const CRollerFeedTechnicalSearchData*>(made.get());
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetProfileCount(), 1);
  const auto& phases = data->GetPhaseDataList(0);
  ASSERT_EQ(phases.size(), 2u);
  // 1 m/s on 0.1 m rollers through 2: 2 · 60 / (π · 0.1) 1/min; 2 m/s² gives 2 · 2 · 2 / 0.1 rad/s².
  const double topSpeed = 2 * 60 / (3.141592653589794 * 0.1);
  EXPECT_NEAR(phases[0].endSpeed.GetValue("64"), topSpeed, 1e-9);
  EXPECT_NEAR(phases[0].accMaxEnd.GetValue("85"), 80, 1e-9);
  // J_L = 2.355 · 0.025² (the rollers' own inertia is 0); the strip rubs μ · m · g · D / (2 i η) at
  // every point.
  const double inertia = 2.355 * 0.025 * 0.025;
  const double friction = 0.2 * 2.355 * 9.81 * 0.1 / 3.6;
  EXPECT_NEAR(phases[0].jmEnd.GetValue("69"), inertia, 1e-12);
  EXPECT_NEAR(phases[0].mAccMaxEnd.GetValue("37"), inertia * 80 / 0.9, 1e-9);
  for (const auto& phase : phases) {
    EXPECT_NEAR(phase.mFrictBegin.GetValue("37"), friction, 1e-12);
    EXPECT_NEAR(phase.mFrictEnd.GetValue("37"), friction, 1e-12);
  }
  EXPECT_NEAR(data->GetTotalTime(0).GetValue("16"), 1.5, 1e-12);
  EXPECT_NEAR(data->GetMaxSpeed(0).GetValue("64"), topSpeed, 1e-9);
  EXPECT_NEAR(data->GetAverageSpeed(0).GetValue("64"), (0.5 * topSpeed / 2 + topSpeed) / 1.5, 1e-9);
  EXPECT_NEAR(data->GetMaxInertia(0).GetValue("69"), inertia, 1e-12);  // one motor when none is named
  EXPECT_NEAR(data->GetMaxMass(0).GetValue("28"), 2.355, 1e-12);
  const auto& lines = report.GetLines();
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "------ no Connection Element Input Data available ------"), 1);

  // Two motors share the inertia; the records keep the load's.
  m_mechanics.GetMotorData().SetNumberOfMotors(2);
  CSearchReport second;
  const auto shared = Build(built, second);
  ASSERT_TRUE(built);
  const auto* halved = dynamic_cast<const CRollerFeedTechnicalSearchData*>(shared.get());
  EXPECT_NEAR(halved->GetMaxInertia(0).GetValue("69"), inertia / 2, 1e-12);
  EXPECT_NEAR(halved->GetPhaseDataList(0)[0].jmEnd.GetValue("69"), inertia, 1e-12);

  // The material's mass is always there to move, even when it is 0.
  CFeedControllerMechanics empty;
  m_controller.SetControllers(&empty, &m_profile);
  EXPECT_TRUE(m_controller.IsMechanicsValuePositive("MID_SHIFTED_MASS"));
  EXPECT_EQ(m_controller.GetMechanicsValue("MID_SHIFTED_MASS", "28").GetValue("28"), 0);
}

TEST_F(CRollFeedIntermittedRollerFeedControllerTest, AGearInTheChainLeavesItsOwnTorquesInEveryPhase) {
  // A gear of 2 with its own 0.001 kg·m² between motor and rollers; a brake phase after the ramp.
  auto* gear = new CGear();
  gear->SetGearRatio(2);
  gear->SetTechvalue("MID_EFFICIENCY", "1", 1);
  gear->SetTechvalue("MID_MOMENT_OF_INERTIA", "69", 0.001);
  m_mechanics.GetConnectionElementsController()->GetConnectionElements().InsertAt(-1, gear);
  CPhaseTechnicalValues brake = FeedPhase(0.5, 1, 0, 2);
  brake.SetPhaseInfo("P", "BRAKE", true, "LAW_LINEAR");
  m_controller.cases = {{FeedPhase(0.5, 0, 1, 2), brake}};
  CSearchReport report;
  bool built = false;
  const auto made = Build(built, report);
  ASSERT_TRUE(built);
  EXPECT_TRUE(ReportHasLine(report, "  --  Connection Element Nr. 0"));
  const auto& phases = dynamic_cast<const CRollerFeedTechnicalSearchData&>(*made).GetPhaseDataList(0);
  ASSERT_EQ(phases.size(), 2u);
  // The rollers turn at 80 rad/s², the motor twice as fast: the gear's 0.001 kg·m² takes 0.16 Nm.
  EXPECT_NEAR(phases[0].accMaxEnd.GetValue("85"), 160, 1e-9);
  EXPECT_NEAR(phases[0].chainMAccMax.GetValue("37"), 0.16, 1e-9);
  EXPECT_NEAR(phases[1].chainMDecMax.GetValue("37"), 0.16, 1e-9);
}

TEST_F(CRollFeedIntermittedRollerFeedControllerTest, InputsTheLoadsDivideByAreRefusedByName) {
  const struct {
    const char* name;
    const char* unit;
    const char* refused;
  } cases[] = {{"MID_DIAMETER_FEED_ROLLERS", "3", "MID_DIAMETER_FEED_ROLLERS"},
               {"MID_GEAR_RATIO", "93", "MID_GEAR_RATIO"},
               {"MID_EFFICIENCY", "1", "MID_EFFICIENCY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFeedControllerMechanics mechanics(m_mechanics);
    SetMechanicsInput(mechanics, c.name, 0, c.unit);
    m_controller.SetControllers(&mechanics, &m_profile);
    CSearchReport report;
    bool built = true;
    (void)Build(built, report);
    EXPECT_FALSE(built);
    EXPECT_TRUE(ReportHasLine(report, std::string("invalid mechanics input: ") + c.refused));
    m_controller.SetControllers(&m_mechanics, &m_profile);
  }
}

TEST_F(CRollFeedIntermittedRollerFeedControllerTest, EachCasesEffectiveTorqueIsTakenOverTheLongestCase) {
  // Two cases of one phase each, 2 s and 3 s long, whose end-point effective torque is 6 and 4.
  CRollerFeedTechnicalSearchData data;
  data.profiles.resize(2);
  const double times[] = {2, 3}, torques[] = {6, 4};
  for (int k = 0; k < 2; ++k) {
    data.profiles[static_cast<size_t>(k)].phaseValues = {FeedPhase(times[k], 0, 0, 0)};
    data.profiles[static_cast<size_t>(k)].totalTime.SetValue("16", times[k]);
    CRollerFeedTechnicalSearchDataPhaseData phase;
    phase.mAccEffEnd.SetValue("37", torques[k]);
    phase.mAccMaxEnd.SetValue("37", torques[k] + 1);
    data.AddPhaseData(k, phase);
  }
  std::unique_ptr<ABaseTechnicalSearchDataCache> made(
      m_controller.CalculateDriveCache(&data, nullptr, nullptr, " ", *std::make_unique<CSearchReport>()));
  const auto* cache = dynamic_cast<const CRollerFeedTechnicalSearchDataCache*>(made.get());
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->GetProfileCount(), 2);
  // √(2 · 6² / 3) and √(3 · 4² / 3): the longer case's torque is its own.
  EXPECT_NEAR(cache->GetEffectiveTorque(0).GetValue("37"), std::sqrt(24.0), 1e-12);
  EXPECT_NEAR(cache->GetEffectiveTorque(1).GetValue("37"), 4, 1e-12);
  EXPECT_NEAR(cache->GetMaxTorque(0).GetValue("37"), 7, 1e-12);
  EXPECT_NEAR(cache->GetMaxEffectiveTorque().GetValue("37"), std::sqrt(24.0), 1e-12);
}

TEST(RollFeedControllerRegistrationTest,
     TheRegistryCreatesTheRollFeedControllerWithItsHelperTesterAndDetails) {
  RegisterRollFeedControllers();
  const ControllerRegistry& registry = GetMotorSelectionControllerRegistry();
  const auto found = registry.find("CRollFeedIntermittedRollerFeedController");
  ASSERT_NE(found, registry.end());
  std::unique_ptr<CObject> object = found->second->create();
  auto* controller = dynamic_cast<CRollFeedIntermittedRollerFeedController*>(object.get());
  ASSERT_NE(controller, nullptr) << "the real class, not a stand-in";
  EXPECT_NE(
      dynamic_cast<CRollFeedIntermittedRollerFeedCalculationHelper*>(controller->GetCalculationHelper()),
      nullptr);
  std::unique_ptr<ABaseTechnicalSearchData> data(controller->CreateTechnicalSearchData());
  EXPECT_NE(dynamic_cast<CRollerFeedTechnicalSearchData*>(data.get()), nullptr);
  std::unique_ptr<ABaseTechnicalTester> tester(controller->CreateTester(nullptr, data.get()));
  EXPECT_NE(dynamic_cast<CRollerFeedTechnicalTester*>(tester.get()), nullptr);
  std::unique_ptr<CDetailsAssistent> details(controller->CreateDetailsAssistant());
  EXPECT_NE(dynamic_cast<CRollerFeedDetailsAssistent*>(details.get()), nullptr)
      << "not the plain rotary page";
}

}  // namespace
