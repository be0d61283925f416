// LinearLoadCalculationHelperTest.cpp - the load helpers of the five mechanisms: the speeds,
// accelerations, torques and inertias they give at the input shaft, the counterweight, the
// traces, and what they give without controller or with inputs they cannot divide by.
#include "motor-search/linear/ALinearLoadCalculationHelper.h"
#include "motor-search/tests/LinearLoadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "mechanics/controllers/LinearAxisControllers.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CPhaseTechnicalValues.h"
#include "motion/evaluation/CSearchReport.h"
#include "motor-search/linear/CLinearLoadBallscrewCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRPBPCalculationHelper.h"
#include "motor-search/linear/CLinearLoadRollFeedCalculationHelper.h"
#include "motor-search/types/servo-rotative/CServoRotativeMotorSelectionController.h"

namespace {

// Slope in radians that makes the sine of the axis angle 1 and its cosine about 6e-17, so the full
// weight acts along the axis and a Coulomb term shrinks far below the 1e-9 tolerance used for
// friction.
constexpr double kVertical = std::numbers::pi / 2;

// A controller whose mechanics hold the values a case sets, each in the unit it names.
class LinearLoadCalculationHelperTest : public CMechanicsUnitTablesTest {
protected:
  // The efficiency starts at 1 because an efficiency of 0 makes the helpers return zero torques. A
  // case that leaves it alone therefore gets torques without losses, and the trace case relies on
  // it for its "Eta: 1" lines.
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    m_controller.SetControllers(&m_mechanics, nullptr);
    Set("MID_EFFICIENCY", 1, "1");
  }
  void TearDown() override {
    // The controller lets go of the mechanics before the base fixture is torn down, the reverse of
    // the order in SetUp.
    m_controller.SetControllers(nullptr, nullptr);
    CMechanicsUnitTablesTest::TearDown();
  }
  // Writes into the one mechanics object behind the controller. Helpers read it when a method is
  // called, not when they are built, so a case may change inputs between two calls on the same
  // helper. A value stays until it is overwritten, so later steps of a case inherit the earlier
  // ones.
  void Set(const char* name, double value, const char* unit) {
    SetMechanicsInput(m_mechanics, name, value, unit);
  }
  // The switch is an integer stored under both input names joined by a bar: 1 takes the entered
  // weight, 0 the share of the mass. Both inputs keep their values when it changes.
  void CounterbalanceByWeight(bool byWeight) {
    m_mechanics.SetInt("MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT", byWeight ? 1 : 0);
  }

  // One belt-and-pulley mechanics serves all five helpers, so it also has to hold the inputs of
  // the screw, nut, pinion and roll feed that the cases set by name.
  CBeltAndPulleyController m_mechanics;
  CServoRotativeMotorSelectionController m_controller;
};

// Checks the unit a result carries before reading the number, so a zero in the wrong unit still
// fails. Unit codes as the cases use them: 20 is m/s, 81 m/s², 64 1/min, 85 rad/s², 4 mm, 28 kg,
// 33 N, 37 Nm, 69 kg·m², 70 rad and 1 a plain number.
double In(const CQNTechvalue& value, const char* unit) {
  EXPECT_EQ(value.GetUnit(), unit);
  return value.GetValue(unit);
}

// Leaves the evaluate-at-begin flag at its default, which is begin: the first GetMotorSpeed check
// below expects the begin speed without setting the flag.
CPhaseTechnicalValues Phase(double speedBegin, double speedEnd) {
  CPhaseTechnicalValues phase;
  phase.speedBegin.SetValue("20", speedBegin);
  phase.speedEnd.SetValue("20", speedEnd);
  return phase;
}

TEST_F(LinearLoadCalculationHelperTest, EachMechanismTurnsTheLinearSideIntoItsInputShaft) {
  using Make = std::function<std::unique_ptr<ALinearLoadCalculationHelper>(CMotorSelectionController*)>;
  const Make spindle = [](CMotorSelectionController* c) {
    return std::make_unique<CLinearLoadRotatingSpindleCalculationHelper>(c);
  };
  const Make pulley = [](CMotorSelectionController* c) {
    return std::make_unique<CLinearLoadBeltAndPulleyCalculationHelper>(c);
  };
  const Make pinion = [](CMotorSelectionController* c) {
    return std::make_unique<CLinearLoadRackAndPinionCalculationHelper>(c);
  };
  const Make roll = [](CMotorSelectionController* c) {
    return std::make_unique<CLinearLoadRollFeedCalculationHelper>(c);
  };
  struct SCase {
    const char* name;
    Make make;
    const char* sizeInput;
    double sizeMm;
    double speed;                 // m/s
    double acceleration;          // m/s²
    double expectedSpeed;         // 1/min
    double expectedAcceleration;  // rad/s²
  };
  // The screw divides by the pitch: 2 m/s² / 0.01 m · 2π = 1256.637 rad/s². The round parts divide
  // by the radius: 1 m/s / 0.025 m = 40 rad/s, times 60 / 2π gives 381.972 1/min, and 5 / 0.025 =
  // 200 rad/s². The roll gives 0.5 / 0.05 = 10 rad/s, or 95.493 1/min.
  const SCase cases[] = {
      // 0.2 m/s on a 10 mm pitch: 20 revolutions per second.
      {"screw", spindle, "MID_SPINDLE_SLOPE", 10, 0.2, 2, 1200, 1256.637},
      {"pulley", pulley, "MID_PULLEY_DIAMETER", 50, 1, 5, 381.972, 200},
      {"pinion", pinion, "MID_PINION_DIAMETER", 50, 1, 5, 381.972, 200},
      {"roll", roll, "MID_ROLL_FEED_DIAMETER", 100, 0.5, 10, 95.4930, 200},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Set(c.sizeInput, c.sizeMm, "4");
    // Built through the factory so that the checks run on the base interface and the same loop
    // covers all four mechanisms.
    const auto helper = c.make(&m_controller);
    EXPECT_NEAR(In(helper->ConvertSpeed(CQNTechvalue("20", c.speed)), "64"), c.expectedSpeed, 1e-3);
    EXPECT_NEAR(In(helper->ConvertAcceleration(CQNTechvalue("81", c.acceleration)), "85"),
                c.expectedAcceleration, 1e-3);
    // The evaluate-at-begin flag chooses the speed.
    CPhaseTechnicalValues phase = Phase(0, c.speed);
    // Begin speed is 0 and end speed is not, so a helper that read the wrong end would be caught
    // in both checks.
    EXPECT_EQ(In(helper->GetMotorSpeed(&phase), "64"), 0);
    phase.SetEvaluateAtBegin(false);
    EXPECT_NEAR(In(helper->GetMotorSpeed(&phase), "64"), c.expectedSpeed, 1e-3);
  }
}

TEST_F(LinearLoadCalculationHelperTest, TorquesAndInertiaOfTheLoad) {
  CLinearLoadRotatingSpindleCalculationHelper spindle(&m_controller);
  CLinearLoadBeltAndPulleyCalculationHelper pulley(&m_controller);
  CLinearLoadRackAndPinionCalculationHelper pinion(&m_controller);
  CLinearLoadRollFeedCalculationHelper roll(&m_controller);
  Set("MID_SPINDLE_SLOPE", 10, "4");
  Set("MID_PULLEY_DIAMETER", 50, "4");
  Set("MID_PINION_DIAMETER", 50, "4");
  Set("MID_ROLL_FEED_DIAMETER", 100, "4");

  // A vertical screw lifting 100 kg at η 0.9: 100 · 9.81 · 0.01 / (2π · 0.9).
  Set("MID_SHIFTED_MASS", 100, "28");
  Set("MID_EFFICIENCY", 0.9, "1");
  Set("MID_AXIS_SLOPE", kVertical, "70");
  EXPECT_NEAR(In(spindle.GetWeightTorque(nullptr), "37"), 1.7348, 1e-4);
  // Back to horizontal, where the sine is exactly 0. The inertia and friction steps that follow
  // also depend on this slope being reset.
  Set("MID_AXIS_SLOPE", 0, "70");
  EXPECT_EQ(In(spindle.GetWeightTorque(nullptr), "37"), 0);

  // A feed force of 100 N on a 50 mm pinion at η 0.95: 100 · 0.05 / (2 · 0.95).
  Set("MID_EFFICIENCY", 0.95, "1");
  CPhaseTechnicalValues phase;
  phase.feedForce.SetValue("33", 100);
  EXPECT_NEAR(In(pinion.GetFeedForceTorque(&phase), "37"), 2.6316, 1e-4);
  // The feed force comes from the phase record alone, so without a record there is no torque.
  EXPECT_EQ(In(pinion.GetFeedForceTorque(nullptr), "37"), 0);

  // 10 kg on a 50 mm pulley: 10 · 0.025², on top of the pulley's own inertia.
  Set("MID_SHIFTED_MASS", 10, "28");
  Set("MID_MOMENT_OF_INERTIA_PULLEY", 0.0001, "69");
  // 10 · 0.000625 = 0.00625, plus 0.0001. The efficiency is still 0.95 here and must not enter the
  // inertia.
  EXPECT_NEAR(In(pulley.GetLoadInertia(nullptr), "69"), 0.00635, 1e-9);
  // 20 kg on a 100 mm roll: 20 · 0.05².
  Set("MID_SHIFTED_MASS", 20, "28");
  EXPECT_NEAR(In(roll.GetLoadInertia(nullptr), "69"), 0.05, 1e-9);
  // The record's additional mass moves with the shifted mass.
  phase.additionalMass.SetValue("28", 20);
  EXPECT_NEAR(In(roll.GetLoadInertia(&phase), "69"), 0.1, 1e-9);

  // Horizontal friction: M_R + (F_R + μ · m · 9.81) · d / (2 · η), m = 20 + 20 kg.
  Set("MID_EFFICIENCY", 0.8, "1");
  Set("MID_FRICTION_MOMENT", 0.5, "37");
  Set("MID_FRICTION_FORCE", 10, "33");
  Set("MID_FRICTION_FACTOR", 0.1, "1");
  // 0.5 + (10 + 39.24) · 0.0625 = 3.5775 Nm. The friction moment is added at the shaft and is not
  // divided by the efficiency, unlike the two force terms.
  EXPECT_NEAR(In(roll.GetFrictionTorque(&phase), "37"), 0.5 + (10 + 0.1 * 40 * 9.81) * 0.1 / 1.6, 1e-9);
  // Vertical: the Coulomb term vanishes.
  Set("MID_AXIS_SLOPE", kVertical, "70");
  // What remains is 0.5 + 0.625 = 1.125 Nm: the constant friction force does not depend on the
  // slope.
  EXPECT_NEAR(In(roll.GetFrictionTorque(&phase), "37"), 0.5 + 10 * 0.1 / 1.6, 1e-9);
}

TEST_F(LinearLoadCalculationHelperTest, RackAndPinionEqualsBeltAndPulleyForEqualInputs) {
  CLinearLoadBeltAndPulleyCalculationHelper pulley(&m_controller);
  CLinearLoadRackAndPinionCalculationHelper pinion(&m_controller);
  for (const char* size : {"MID_PULLEY_DIAMETER", "MID_PINION_DIAMETER"}) Set(size, 63, "4");
  for (const char* inertia : {"MID_MOMENT_OF_INERTIA_PULLEY", "MID_MOMENT_OF_INERTIA_PINION"})
    Set(inertia, 0.002, "69");
  Set("MID_SHIFTED_MASS", 35, "28");
  Set("MID_EFFICIENCY", 0.85, "1");
  // An oblique axis keeps both sine and cosine well away from zero, so weight and Coulomb friction
  // both take part in the comparison.
  Set("MID_AXIS_SLOPE", 0.4, "70");
  Set("MID_FRICTION_FACTOR", 0.05, "1");
  Set("MID_FRICTION_FORCE", 12, "33");
  CPhaseTechnicalValues phase = Phase(0.3, 1.2);
  phase.feedForce.SetValue("33", 40);
  phase.maxAccelerationBegin.SetValue("81", 3);
  const CQNTechvalue inertia("69", 0.01), acceleration("85", 50);
  EXPECT_EQ(pulley.GetMotorSpeed(&phase), pinion.GetMotorSpeed(&phase));
  EXPECT_EQ(pulley.GetMotorAcceleration(&phase, 'm'), pinion.GetMotorAcceleration(&phase, 'm'));
  EXPECT_EQ(pulley.GetFeedForceTorque(&phase), pinion.GetFeedForceTorque(&phase));
  EXPECT_EQ(pulley.GetWeightTorque(&phase), pinion.GetWeightTorque(&phase));
  EXPECT_EQ(pulley.GetFrictionTorque(&phase), pinion.GetFrictionTorque(&phase));
  EXPECT_EQ(pulley.GetLoadInertia(&phase), pinion.GetLoadInertia(&phase));
  EXPECT_EQ(pulley.GetAccelerationTorque(inertia, acceleration),
            pinion.GetAccelerationTorque(inertia, acceleration));
  // The comparisons above would also hold if both helpers returned zero. This one shows that real
  // loads were compared, about 4.96 Nm of weight torque here.
  EXPECT_GT(In(pulley.GetWeightTorque(&phase), "37"), 0);
}

// Counts the conversions the base asks for.
class CCountingHelper : public CLinearLoadBeltAndPulleyCalculationHelper {
public:
  using CLinearLoadBeltAndPulleyCalculationHelper::CLinearLoadBeltAndPulleyCalculationHelper;
  // GetMotorAcceleration reaches this override through the virtual call, so the count covers the
  // conversions made inside the base. The value still comes from the real pulley conversion.
  CQNTechvalue ConvertAcceleration(const CQNTechvalue& acceleration) override {
    ++conversions;
    return CLinearLoadBeltAndPulleyCalculationHelper::ConvertAcceleration(acceleration);
  }
  int conversions = 0;
};

TEST_F(LinearLoadCalculationHelperTest, TheKindLetterChoosesTheAcceleration) {
  Set("MID_PULLEY_DIAMETER", 100, "4");  // α = 20 · a
  CCountingHelper helper(&m_controller);
  CPhaseTechnicalValues phase;
  // The seven fields hold seven different values, so each expected result points to exactly one
  // field and a mix-up cannot pass.
  phase.maxAccelerationBegin.SetValue("81", 1);
  phase.maxAccelerationEnd.SetValue("81", 2);
  phase.effAccelerationBegin.SetValue("81", 3);
  phase.effAccelerationEnd.SetValue("81", 4);
  phase.accelerationForTMax.SetValue("81", 5);
  phase.lawAccelerationSlowEnd.SetValue("81", 6);
  phase.lawAccelerationFastEnd.SetValue("81", 7);
  // The letters m and e follow the evaluate-at-begin flag, giving 1 or 2 and 3 or 4 m/s² times 20.
  // The letters t, b and s are tried with one flag value each and pick the fields holding 5, 6 and
  // 7. An unknown letter such as x gives zero.
  const struct {
    char kind;
    bool atBegin;
    double expected;
  } cases[] = {{'m', true, 20},  {'m', false, 40},  {'e', true, 60},  {'e', false, 80},
               {'t', true, 100}, {'b', false, 120}, {'s', true, 140}, {'x', true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    phase.SetEvaluateAtBegin(c.atBegin);
    // The count runs on across calls, so it is reset for each row.
    helper.conversions = 0;
    EXPECT_NEAR(In(helper.GetMotorAcceleration(&phase, c.kind), "85"), c.expected, 1e-9);
    // A known letter converts just the chosen field, once. An unknown one returns its zero without
    // converting at all.
    EXPECT_EQ(helper.conversions, c.kind == 'x' ? 0 : 1);
  }
  EXPECT_EQ(In(helper.GetMotorAcceleration(nullptr, 'm'), "85"), 0);
}

TEST_F(LinearLoadCalculationHelperTest, TheEfficiencyDividesWhatTheMotorDrivesAndMultipliesWhatItBrakes) {
  CLinearLoadRollFeedCalculationHelper helper(&m_controller);
  const CQNTechvalue inertia("69", 0.5), acceleration("85", 4);
  // Inertia times acceleration is 0.5 · 4 = 2 Nm. At 0.8 driving costs 2 / 0.8 = 2.5 Nm, while
  // braking needs 2 · 0.8 = 1.6 Nm because losses help to brake. At 0 the driving torque is
  // defined as 0 instead of being divided.
  const struct {
    double efficiency, acceleration, deceleration;
  } cases[] = {{0.8, 1.25 * 2, 0.8 * 2}, {1, 2, 2}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.efficiency);
    Set("MID_EFFICIENCY", c.efficiency, "1");
    EXPECT_NEAR(In(helper.GetAccelerationTorque(inertia, acceleration), "37"), c.acceleration, 1e-12);
    EXPECT_NEAR(In(helper.GetDecelerationTorque(inertia, acceleration), "37"), c.deceleration, 1e-12);
  }
}

TEST_F(LinearLoadCalculationHelperTest, TheCounterweightIsAShareOfTheShiftedMassOrTheEnteredWeight) {
  CLinearLoadRotatingSpindleCalculationHelper spindle(&m_controller);
  CLinearLoadRotatingNutCalculationHelper nut(&m_controller);
  Set("MID_SHIFTED_MASS", 200, "28");
  Set("MID_NUT_MASS", 20, "28");
  // Share and weight are both filled in, so the switch alone decides which one counts.
  Set("MID_COUNTERBALANCE_MECHANIC", 0.5, "1");
  Set("MID_COUNTERBALANCE_MECHANIC_WEIGHT", 30, "28");
  CounterbalanceByWeight(false);
  EXPECT_FALSE(spindle.IsCounterbalanceByWeight());
  // 0.5 · 200 kg. The nut mass is set too, but the rotating spindle leaves it out; the rotating
  // nut takes 0.5 · (200 + 20).
  EXPECT_NEAR(In(spindle.GetCounterbalanceMass(), "28"), 100, 1e-9);
  // The travelling nut is balanced with the load.
  EXPECT_NEAR(In(nut.GetCounterbalanceMass(), "28"), 110, 1e-9);
  CounterbalanceByWeight(true);
  EXPECT_TRUE(spindle.IsCounterbalanceByWeight());
  EXPECT_NEAR(In(spindle.GetCounterbalanceMass(), "28"), 30, 1e-9);
  // An entered weight is used as it stands, so the nut mass adds nothing here.
  EXPECT_NEAR(In(nut.GetCounterbalanceMass(), "28"), 30, 1e-9);
}

TEST_F(LinearLoadCalculationHelperTest, CounterbalancesOfAVerticalScrew) {
  CLinearLoadRotatingSpindleCalculationHelper spindle(&m_controller);
  CLinearLoadRotatingNutCalculationHelper nut(&m_controller);
  Set("MID_SPINDLE_SLOPE", 10, "4");
  Set("MID_AXIS_SLOPE", kVertical, "70");
  Set("MID_EFFICIENCY", 0.9, "1");
  Set("MID_SHIFTED_MASS", 100, "28");
  Set("MID_NUT_MASS", 5, "28");
  // Shaft torque for one unbalanced kilogram on this vertical screw, about 0.01735 Nm. The
  // expectations below are net masses times this factor.
  const double perKilogram = 9.81 * 0.01 / (2 * std::numbers::pi * 0.9);

  // A counterweight equal to the shifted mass leaves the nut's own weight on the rotating nut.
  CounterbalanceByWeight(true);
  Set("MID_COUNTERBALANCE_MECHANIC_WEIGHT", 100, "28");
  EXPECT_NEAR(In(spindle.GetWeightTorque(nullptr), "37"), 0, 1e-12);
  EXPECT_NEAR(In(nut.GetWeightTorque(nullptr), "37"), 5 * perKilogram, 1e-12);
  // A heavier counterweight turns the torque round.
  Set("MID_COUNTERBALANCE_MECHANIC_WEIGHT", 150, "28");
  // Net mass is 100 - 150 = -50 kg. The efficiency divides a negative weight torque just as it
  // does a positive one.
  EXPECT_NEAR(In(spindle.GetWeightTorque(nullptr), "37"), -50 * perKilogram, 1e-12);

  // A hydraulic share of 1 carries the shifted mass but not the record's additional mass.
  Set("MID_COUNTERBALANCE_MECHANIC_WEIGHT", 0, "28");
  Set("MID_COUNTERBALANCE_HYDRAULIC", 1, "1");
  CPhaseTechnicalValues phase;
  phase.additionalMass.SetValue("28", 8);
  EXPECT_NEAR(In(spindle.GetWeightTorque(&phase), "37"), 8 * perKilogram, 1e-12);
  // 100 + 5 + 8 - 100 = 13 kg: the hydraulic share carries neither the nut nor the additional
  // mass.
  EXPECT_NEAR(In(nut.GetWeightTorque(&phase), "37"), 13 * perKilogram, 1e-12);

  // The counterweight moves with the load: its inertia enters the load's.
  Set("MID_COUNTERBALANCE_HYDRAULIC", 0, "1");
  Set("MID_COUNTERBALANCE_MECHANIC_WEIGHT", 100, "28");
  Set("MID_MOMENT_OF_INERTIA_SPINDLE", 0.001, "69");
  // Travel per radian of the screw, the arm that turns a mass into inertia at the shaft.
  const double lever = 0.01 / (2 * std::numbers::pi);
  // The 200 kg are 100 kg of load plus 100 kg of counterweight. They subtract in the weight torque
  // but add in the inertia: about 0.000507 + 0.001 kg·m².
  EXPECT_NEAR(In(spindle.GetLoadInertia(nullptr), "69"), lever * lever * 200 + 0.001, 1e-12);
}

TEST_F(LinearLoadCalculationHelperTest, AZeroDivisorGivesZeroLoadsButTheFrictionMoment) {
  CLinearLoadRotatingSpindleCalculationHelper spindle(&m_controller);
  // With a pitch of 0 the conversions would divide by zero, and the arm of the moved mass is zero
  // as well. What acts directly on the shaft, the friction moment and the spindle's own inertia,
  // survives.
  Set("MID_SPINDLE_SLOPE", 0, "4");
  Set("MID_SHIFTED_MASS", 100, "28");
  Set("MID_FRICTION_MOMENT", 0.3, "37");
  Set("MID_MOMENT_OF_INERTIA_SPINDLE", 0.002, "69");
  Set("MID_AXIS_SLOPE", kVertical, "70");
  EXPECT_EQ(In(spindle.ConvertSpeed(CQNTechvalue("20", 1)), "64"), 0);
  EXPECT_EQ(In(spindle.ConvertAcceleration(CQNTechvalue("81", 1)), "85"), 0);
  EXPECT_NEAR(In(spindle.GetFrictionTorque(nullptr), "37"), 0.3, 1e-12);
  EXPECT_NEAR(In(spindle.GetLoadInertia(nullptr), "69"), 0.002, 1e-12);
  // An efficiency of 0 takes the friction moment with it.
  Set("MID_SPINDLE_SLOPE", 10, "4");
  Set("MID_EFFICIENCY", 0, "1");
  EXPECT_EQ(In(spindle.GetFrictionTorque(nullptr), "37"), 0);
  // 100 kg on a vertical axis would otherwise be divided by an efficiency of 0.
  EXPECT_EQ(In(spindle.GetWeightTorque(nullptr), "37"), 0);
}

TEST_F(LinearLoadCalculationHelperTest, WithoutControllerEverySlotGivesZeroInItsUnit) {
  CLinearLoadRotatingNutCalculationHelper nut(nullptr);
  CLinearLoadRackAndPinionCalculationHelper pinion(nullptr);
  CLinearLoadRollFeedCalculationHelper roll(nullptr);
  // Speeds, feed force and the arguments below are non-zero, so the zeros come from the missing
  // controller and not from empty input.
  CPhaseTechnicalValues phase = Phase(1, 1);
  phase.feedForce.SetValue("33", 100);
  // The list type is spelled out because the three addresses have different pointer types, from
  // which a plain braced list could not deduce a common one.
  for (ALinearLoadCalculationHelper* helper :
       std::initializer_list<ALinearLoadCalculationHelper*>{&nut, &pinion, &roll}) {
    EXPECT_EQ(In(helper->GetMotorSpeed(&phase), "64"), 0);
    EXPECT_EQ(In(helper->ConvertSpeed(CQNTechvalue("20", 1)), "64"), 0);
    EXPECT_EQ(In(helper->GetMotorAcceleration(&phase, 'm'), "85"), 0);
    EXPECT_EQ(In(helper->GetAccelerationTorque(CQNTechvalue("69", 1), CQNTechvalue("85", 1)), "37"), 0);
    EXPECT_EQ(In(helper->GetDecelerationTorque(CQNTechvalue("69", 1), CQNTechvalue("85", 1)), "37"), 0);
    EXPECT_EQ(In(helper->GetFeedForceTorque(&phase), "37"), 0);
    EXPECT_EQ(In(helper->GetWeightTorque(&phase), "37"), 0);
    EXPECT_EQ(In(helper->GetFrictionTorque(&phase), "37"), 0);
    EXPECT_EQ(In(helper->GetLoadInertia(&phase), "69"), 0);
    EXPECT_EQ(In(helper->GetCounterbalanceMass(), "28"), 0);
    EXPECT_EQ(In(helper->GetMassInertia(CQNTechvalue("28", 1)), "69"), 0);
    EXPECT_FALSE(helper->IsCounterbalanceByWeight());
    CSearchReport report;
    helper->TraceInputs("  ", report);
    // Without a controller the trace stays empty instead of listing zeros.
    EXPECT_EQ(report.GetLines().GetSize(), 0);
  }
  EXPECT_EQ(In(nut.GetRotatingPartInertia(), "69"), 0);
  EXPECT_EQ(In(pinion.GetDiameter(), "4"), 0);
  EXPECT_EQ(In(pinion.GetWheelInertia(), "69"), 0);
}

TEST_F(LinearLoadCalculationHelperTest, TheTraceListsTheMechanismsInputs) {
  Set("MID_PULLEY_DIAMETER", 50, "4");
  Set("MID_SHIFTED_MASS", 10, "28");
  Set("MID_ROLL_FEED_DIAMETER", 80, "4");
  // The array is walked by reference because the unique pointers in it cannot be copied. The pitch
  // is never set, hence "HSp: 0 [mm]" for the nut.
  const struct {
    std::unique_ptr<ALinearLoadCalculationHelper> helper;
    std::vector<CLunexString> lines;
  } cases[] = {
      {std::make_unique<CLinearLoadBeltAndPulleyCalculationHelper>(&m_controller),
       {"> D0: 50 [mm]", "> MShifted: 10.000 [kg]", "> Eta: 1", "> Alpha: 0", "> Mu: 0", "> FReib: 0",
        "> MReib: 0"}},
      {std::make_unique<CLinearLoadRotatingNutCalculationHelper>(&m_controller),
       {"> HSp: 0 [mm]", "> MShifted: 10.000 [kg]", "> Eta: 1", "> Alpha: 0", "> Mu: 0", "> FReib: 0",
        "> MReib: 0"}},
      {std::make_unique<CLinearLoadRollFeedCalculationHelper>(&m_controller),
       {"> MShifted: 10.000 [kg]", "> OD_Mech: 80 [mm]", "> J_Mech: 0 [kg·m²]", "> Eta: 1", "> Alpha: 0",
        "> Mu: 0", "> FReib: 0", "> MReib: 0"}},
  };
  for (const auto& c : cases) {
    // A fresh report for each helper, so that lines from the previous one do not mix in.
    CSearchReport report;
    c.helper->TraceInputs("> ", report);
    const CLunexStringList& lines = report.GetLines();
    // Compares the whole list, so a missing, extra, reordered or differently formatted line fails,
    // including the caller's prefix and the three decimals of the mass.
    EXPECT_EQ(std::vector<CLunexString>(lines.begin(), lines.end()), c.lines);
  }
}

}  // namespace
