// RollerFeedCalculationHelperTest.cpp - the roller feed's load helper: the motor shaft's speed and
// acceleration, the feed load with and without straightening rollers, the material masses, and
// the inputs it cannot divide by.
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedCalculationHelper.h"

#include <gtest/gtest.h>

#include "mechanics/controllers/CRollerFeedController.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/tests/LinearLoadTestSupport.h"
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

namespace {

using Helper = CRollFeedIntermittedRollerFeedCalculationHelper;

// The mechanics whose straightening flag a case sets as the page stores it.
class CTestRollerFeedMechanics : public CRollerFeedController {
public:
  using CRollerFeedController::StoreValue;
};

// Feed rollers of 0.1 m through a gear of 2 at η 0.9, μ 0.2 on 5 kg of strip in the machine.
class RollerFeedCalculationHelperTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    m_controller.SetControllers(&m_mechanics, nullptr);
    Set("MID_DIAMETER_FEED_ROLLERS", 0.1, "3");
    Set("MID_GEAR_RATIO", 2, "93");
    Set("MID_EFFICIENCY", 0.9, "1");
    Set("MID_FRICTION_FACTOR", 0.2, "1");
    Set("MID_SHIFTED_MASS", 5, "28");
  }
  void TearDown() override {
    m_controller.SetControllers(nullptr, nullptr);
    CMechanicsUnitTablesTest::TearDown();
  }
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // Straightening rollers of 0.05 m at η_s 0.5, the deflecting load given as choice 0, 1 or 2.
  void Straighten(int deflectingChoice) {
    m_mechanics.StoreValue("ROLLER_CHECK", CVariant(true));
    m_mechanics.SetInt("MID_DEFLECTING_FORCE|MID_DEFLECTING_TORQUE|MID_DEFLECTING_POWER", deflectingChoice);
    Set("MID_DIAMETER_STRAIGHTENING_ROLLERS", 0.05, "3");
    Set("MID_EFFICIENCY_STRAIGHTENING_ROLLERS", 0.5, "1");
    Set("MID_DEFLECTING_FORCE", 100, "33");
    Set("MID_DEFLECTING_TORQUE", 3, "37");
    Set("MID_DEFLECTING_POWER", 600, "47");
  }
  double FeedLoad(double motorSpeed, CSearchReport* report = nullptr) {
    return m_helper.GetFeedLoadTorque(CQNTechvalue("64", motorSpeed), report).GetValue("37");
  }

  CTestRollerFeedMechanics m_mechanics;
  CServoRotativeMotorSelectionController m_controller;
  Helper m_helper{&m_controller};
};

// μ · m_s · g · D / (2 · i · η) = 0.2 · 5 · 9.81 · 0.1 / 3.6.
constexpr double kFriction = 0.2725;

TEST_F(RollerFeedCalculationHelperTest, TheFeedRollersTurnTheStripIntoMotorSpeedAndAcceleration) {
  const CQNTechvalue speed = m_helper.ConvertSpeed(CQNTechvalue("21", 0.5));
  EXPECT_EQ(speed.GetUnit(), "64");
  EXPECT_DOUBLE_EQ(speed.GetValue("64"), 2 * 0.5 / (3.141592653589794 * 0.1));
  const CQNTechvalue acceleration = m_helper.ConvertAcceleration(CQNTechvalue("81", 1));
  EXPECT_EQ(acceleration.GetUnit(), "85");
  EXPECT_DOUBLE_EQ(acceleration.GetValue("85"), 40);
  // The roll feed has neither a feed force nor a reduced mass of its own.
  CPhaseTechnicalValues phase;
  phase.feedForce.SetValue("33", 500);
  EXPECT_EQ(m_helper.GetFeedForceTorque(&phase).GetValue("37"), 0);
  EXPECT_EQ(m_helper.GetMassInertia(CQNTechvalue("28", 10)).GetValue("69"), 0);
  // J_L = m_s · (D / 2i)² + J_f / i² = 5 · 0.025² + 0.008 / 4.
  Set("MID_MOMENT_OF_INERTIA_FEED_ROLLERS", 0.008, "69");
  EXPECT_NEAR(m_helper.GetLoadInertia(nullptr).GetValue("69"), 0.003125 + 0.002, 1e-12);
}

TEST_F(RollerFeedCalculationHelperTest, TheFeedLoadTakesOnlyTheDeflectingLoadTheMechanicsName) {
  // Without straightening rollers the deflecting inputs take no part, at any speed.
  Set("MID_DEFLECTING_FORCE", 100, "33");
  Set("MID_DEFLECTING_TORQUE", 3, "37");
  for (const double speed : {0.0, 100.0, 3000.0}) EXPECT_NEAR(FeedLoad(speed), kFriction, 1e-12) << speed;

  // i_s = i · D_s / D = 1; the force through D_s / (2 · i_s · η_s) = 100 · 0.05 / 1, the torque
  // through 1 / (i_s · η_s) = 3 / 0.5, the power 60 · P / (i_s · η_s · 2π · n).
  struct SCase {
    const char* name;
    int choice;
    double speed;
    double expected;
  };
  const SCase cases[] = {
      {"force", 0, 1000, 5 + kFriction},
      {"force at standstill", 0, 0, 5 + kFriction},
      {"torque", 1, 1000, 6 + kFriction},
      {"power", 2, 1000, 60 * 600 / (0.5 * 6.283185307179588 * 1000) + kFriction},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Straighten(c.choice);
    EXPECT_NEAR(FeedLoad(c.speed), c.expected, 1e-9);
  }
}

TEST_F(RollerFeedCalculationHelperTest, APowerAtStandstillDeliversNoTorqueButTheFrictionStays) {
  Straighten(2);
  CSearchReport report;
  EXPECT_NEAR(FeedLoad(0, &report), kFriction, 1e-12);
  EXPECT_EQ(report.GetLines().GetSize(), 1);
}

TEST_F(RollerFeedCalculationHelperTest, MaterialMassesTakeTheDensityInKilogramPerCubicMetre) {
  // 7850 kg/m³ · 0.1 m · 1 mm · (2 m + 1 m) = 2.355 kg; the loop alone a third of it.
  const CQNTechvalue mass =
      Helper::CalculateMaterialMass(CQNTechvalue("74", 7850), CQNTechvalue("3", 0.1), CQNTechvalue("4", 1),
                                    CQNTechvalue("3", 2), CQNTechvalue("3", 1));
  EXPECT_EQ(mass.GetUnit(), "28");
  EXPECT_NEAR(mass.GetValue("28"), 2.355, 1e-12);
  // The page holds the density in kg/dm³; 7.85 kg/dm³ is the same steel.
  Set("MID_MATERIAL_DENSITY", 7.85, "76");
  Set("MID_MATERIAL_WIDTH", 100, "4");
  Set("MID_MATERIAL_STRENGTH", 1, "4");
  Set("MID_LENGTH_IN_LOOP", 1, "3");
  EXPECT_NEAR(m_helper.GetLoopMass().GetValue("28"), 0.785, 1e-12);
  // The loop's weight at the rollers: 0.785 · 9.81 · 0.1 / (2 · 2 · 0.9).
  EXPECT_NEAR(m_helper.GetWeightTorque(nullptr).GetValue("37"), 0.785 * 9.81 * 0.1 / 3.6, 1e-12);
}

TEST_F(RollerFeedCalculationHelperTest, StraighteningRatioAndTheInputsTheFormulasDivideBy) {
  EXPECT_EQ(Helper::CalculateStraighteningGearRatio(CQNTechvalue("3", 0), CQNTechvalue("3", 0.05),
                                                    CQNTechvalue("93", 2))
                .GetValue("93"),
            0);
  EXPECT_EQ(m_helper.GetStraighteningGearRatio().GetValue("93"), 0);  // no straightening rollers
  EXPECT_EQ(m_helper.FindInvalidInput(), "");
  struct SCase {
    const char* name;
    const char* unit;
    double held;
  };
  Straighten(0);
  const SCase cases[] = {{"MID_EFFICIENCY", "1", 0.9},
                         {"MID_DIAMETER_FEED_ROLLERS", "3", 0.1},
                         {"MID_GEAR_RATIO", "93", 2},
                         {"MID_DIAMETER_STRAIGHTENING_ROLLERS", "3", 0.05},
                         {"MID_EFFICIENCY_STRAIGHTENING_ROLLERS", "1", 0.5}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m_helper.FindInvalidInput(), "");
    Set(c.name, 0, c.unit);
    EXPECT_EQ(m_helper.FindInvalidInput(), c.name);
    Set(c.name, c.held, c.unit);
  }
  // Without straightening rollers their inputs are not asked for.
  m_mechanics.StoreValue("ROLLER_CHECK", CVariant(false));
  Set("MID_EFFICIENCY_STRAIGHTENING_ROLLERS", 0, "1");
  EXPECT_EQ(m_helper.FindInvalidInput(), "");
  Helper alone(nullptr);
  EXPECT_EQ(alone.FindInvalidInput(), "");
  EXPECT_EQ(alone.ConvertSpeed(CQNTechvalue("21", 1)).GetValue("64"), 0);
  EXPECT_FALSE(alone.IsDeflectingLoadForce());
}

}  // namespace
