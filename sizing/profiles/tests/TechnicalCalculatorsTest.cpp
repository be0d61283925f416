// TechnicalCalculatorsTest.cpp - the trapeze, triangle and line calculators on moves worked out
// by hand, and the division rule of the shaped laws.
#include "profiles/calculators/CTrapezeTechnicalCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "motion/laws/MotionLaws.h"
#include "motion/solver/PhaseKinematics.h"
#include "motion/special/ARollFeedBaseData.h"
#include "profiles/ProfilesLimits.h"
#include "profiles/calculators/CLineTechnicalCalculator.h"
#include "profiles/calculators/CTriangleTechnicalCalculator.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

PhaseKinematics MakeMove(const char* law, double T, double S, double v, double a) {
  PhaseKinematics record;
  record.law = law;
  record.time = T;
  record.distance = S;
  record.speed = v;
  record.acceleration = a;
  return record;
}

// A law whose row gives CV 1: the top-speed quadratic loses its square term and the shaped
// speed formulas divide by CV − 1 or CA.
constexpr const char* kLawOfCVOne = "LAW_TEST_CV_ONE";

}  // namespace

using CTechnicalCalculatorsTest = CProfilesTest;

TEST_F(CTechnicalCalculatorsTest, TrapezeTopSpeedAndSpeedCheck) {
  const CTrapezeTechnicalCalculator calculator(true);
  const struct {
    const char* law;
    double u, a, S, T;
    double topSpeed;
    bool admitted;
  } cases[] = {
      // m = 1.5, d = 1.25: 1.5 − √1.25, and 1/1 < 9/4.
      {kLawLinear, 0, 1, 1, 3, 0.3819660112501051, true},
      // 3/1 is not below 9/4: no trapeze.
      {kLawLinear, 0, 1, 3, 3, 0, false},
      // CV 2, CA 4 from 1 m/s braking hard over a short way: A = 1, B = 2, C = 0.6, both roots
      // (−1.63 and −0.37) negative.
      {"LAW_TEST_LINE", 1, -4, 0.1, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.law << " S " << c.S << " a " << c.a);
    EXPECT_DOUBLE_EQ(calculator.GetTopSpeed(c.law, c.u, c.a, c.S, c.T), c.topSpeed);
    PhaseKinematics record = MakeMove(c.law, c.T, c.S, 0, c.a);
    record.timeChecked = record.distanceChecked = record.accelerationChecked = true;
    EXPECT_EQ(calculator.CheckSpeedMissing(record, c.u), c.admitted);
    record.speedChecked = true;
    EXPECT_FALSE(calculator.CheckSpeedMissing(record, c.u)) << "the speed is given after all";
  }
}

TEST_F(CTechnicalCalculatorsTest, TrapezeSplitAddsUpToTheMove) {
  const CTrapezeTechnicalCalculator calculator(true);
  // T 3, S 1, a 1 from rest: v = 1.5 − √1.25, ramps of v/a in time and v²/2 in distance.
  PhaseKinematics record = MakeMove(kLawLinear, 3, 1, 0, 1);
  record.timeChecked = record.distanceChecked = record.accelerationChecked = true;
  double t1 = 0, s1 = 0, a = 0, v = 0;
  calculator.CalculateAccelerationPhase(record, 0, t1, s1, a, v);
  const double top = 1.5 - std::sqrt(1.25);
  EXPECT_DOUBLE_EQ(v, top);
  EXPECT_DOUBLE_EQ(record.speed, top);
  EXPECT_DOUBLE_EQ(a, 1);
  EXPECT_NEAR(t1, top, 1e-12);
  EXPECT_NEAR(s1, top * top / 2, 1e-12);
  double tc = 0, sc = 0, vc = 0;
  calculator.CalculateConstantPhase(record, 0, tc, sc, vc);
  EXPECT_NEAR(2 * t1 + tc, 3, 1e-12);
  EXPECT_NEAR(2 * s1 + sc, 1, 1e-12);
  double tb = 0, sb = 0, ab = 0, vb = 0;
  calculator.CalculateBrakePhase(record, 0, tb, sb, ab, vb);
  EXPECT_DOUBLE_EQ(ab, -1);
  EXPECT_NEAR(tb, t1, 1e-12);

  // The acceleration missing: T 3, S 3, v 2 ramps over 3 − 3/2 = 1.5 s at 4/3.
  PhaseKinematics speedGiven = MakeMove(kLawLinear, 3, 3, 2, 0);
  speedGiven.timeChecked = speedGiven.distanceChecked = speedGiven.speedChecked = true;
  calculator.CalculateAccelerationPhase(speedGiven, 0, t1, s1, a, v);
  EXPECT_DOUBLE_EQ(a, 4.0 / 3);
  EXPECT_DOUBLE_EQ(t1, 1.5);
  EXPECT_DOUBLE_EQ(s1, 1.5);
  EXPECT_TRUE(calculator.CheckAccelerationMissing(speedGiven, 0));
}

TEST_F(CTechnicalCalculatorsTest, TrapezeRanges) {
  const CTrapezeTechnicalCalculator calculator(true);
  // T 3, S 3: speeds between the mean 1 and twice the mean; the acceleration of the upper speed
  // ramps over 1.5 s to 2 m/s.
  const PhaseKinematics move = MakeMove(kLawLinear, 3, 3, 2, 1);
  EXPECT_EQ(calculator.GetSpeedRange(move, 0), ValueRange(1, 2));
  const ValueRange acceleration = calculator.GetAccelerationRange(move, 0);
  EXPECT_DOUBLE_EQ(acceleration.first, 4.0 / 3);
  EXPECT_EQ(acceleration.second, kNoUpperLimit);
  // v 2 at a 1: ramps of 2 s and 2 m each.
  EXPECT_EQ(calculator.GetMinimumTime(move, 0), ValueRange(4, 1e12));
  EXPECT_EQ(calculator.GetMinimumDistance(move, 0), ValueRange(4, 1e12));
  EXPECT_EQ(calculator.GetSpeedRange(MakeMove(kLawLinear, -1, 3, 2, 1), 0), ValueRange(0, 0));
}

TEST_F(CTechnicalCalculatorsTest, TriangleCompletesEveryPair) {
  const CTriangleTechnicalCalculator calculator(true);
  // From rest, S 2 in T 2: top speed 2 at acceleration 2, both phases 1 s and 1 m. The test law
  // has CV 2 and CA 4, so its shaped formulas must give the same move.
  const struct {
    bool time, distance, speed, acceleration;
  } pairs[] = {{false, true, false, true}, {false, true, true, false}, {true, false, false, true},
               {true, false, true, false}, {true, true, false, false}, {false, false, true, true}};
  for (const char* law : {kLawLinear, "LAW_TEST_LINE"}) {
    for (const auto& pair : pairs) {
      SCOPED_TRACE(testing::Message() << law << " T " << pair.time << " S " << pair.distance << " v "
                                      << pair.speed << " a " << pair.acceleration);
      PhaseKinematics record = MakeMove(law, pair.time ? 2 : 0, pair.distance ? 2 : 0, pair.speed ? 2 : 0,
                                        pair.acceleration ? 2 : 0);
      record.timeChecked = pair.time;
      record.distanceChecked = pair.distance;
      record.speedChecked = pair.speed;
      record.accelerationChecked = pair.acceleration;
      double halfTime = 0, halfDistance = 0;
      ASSERT_TRUE(calculator.Calculate(halfTime, halfDistance, 0, record));
      EXPECT_NEAR(record.time, 2, 1e-12);
      EXPECT_NEAR(record.distance, 2, 1e-12);
      EXPECT_NEAR(record.speed, 2, 1e-12);
      EXPECT_NEAR(record.acceleration, 2, 1e-12);
      EXPECT_NEAR(halfTime, 1, 1e-12);
      EXPECT_NEAR(halfDistance, 1, 1e-12);
    }
  }
  PhaseKinematics onlyTime = MakeMove(kLawLinear, 2, 0, 0, 0);
  onlyTime.timeChecked = true;
  double halfTime = -1, halfDistance = -1;
  EXPECT_FALSE(calculator.Calculate(halfTime, halfDistance, 0, onlyTime));
  EXPECT_EQ(halfTime, -1);
}

TEST_F(CTechnicalCalculatorsTest, ShapedLawsWithoutUsableFactorsAnswerZero) {
  MotionLawFactors cvOne;
  cvOne.CV = 1;
  cvOne.CA = 4;
  GetMotionLawFactorCache().Store(kLawOfCVOne, cvOne);
  const CTrapezeTechnicalCalculator trapeze(true);
  const CTriangleTechnicalCalculator triangle(true);
  // A law the database has no row for reads six zeros; CV 1 empties the square term.
  for (const char* law : {kLawOfCVOne, "LAW_NOT_IN_THE_TABLE"}) {
    SCOPED_TRACE(law);
    EXPECT_EQ(trapeze.GetTopSpeed(law, 0, 1, 1, 3), 0);
    const double ramp = trapeze.GetRampAcceleration(law, 1, 1, 1, 3);
    EXPECT_TRUE(std::isfinite(ramp));
    PhaseKinematics record = MakeMove(law, 3, 1, 0, 1);
    record.timeChecked = record.distanceChecked = record.accelerationChecked = true;
    double t1 = 0, s1 = 0, a = 0, v = 0;
    trapeze.CalculateAccelerationPhase(record, 0, t1, s1, a, v);
    for (double value : {t1, s1, a, v, record.time, record.distance}) EXPECT_TRUE(std::isfinite(value));
    for (const auto& given : {std::pair{true, true}, std::pair{false, true}}) {
      PhaseKinematics move = MakeMove(law, 2, 2, 2, 2);
      move.timeChecked = given.first;
      move.distanceChecked = true;
      move.speedChecked = !given.first;
      double halfTime = 0, halfDistance = 0;
      ASSERT_TRUE(triangle.Calculate(halfTime, halfDistance, 0.5, move));
      for (double value : {move.time, move.distance, move.speed, move.acceleration, halfTime, halfDistance}) {
        EXPECT_TRUE(std::isfinite(value));
      }
    }
    EXPECT_EQ(triangle.TimeFromDistanceAcceleration(law, 0, 2, 2), law == kLawOfCVOne ? 2 : 0);
    // No trapeze of such a law is admitted, whichever value is missing.
    PhaseKinematics given = MakeMove(law, 3, 1, 1, 1);
    given.timeChecked = given.distanceChecked = given.speedChecked = given.accelerationChecked = true;
    PhaseKinematics speedMissing = given, accelerationMissing = given, distanceMissing = given,
                    timeMissing = given;
    speedMissing.speedChecked = false;
    accelerationMissing.accelerationChecked = false;
    distanceMissing.distanceChecked = false;
    timeMissing.timeChecked = false;
    EXPECT_FALSE(trapeze.CheckSpeedMissing(speedMissing, 0));
    EXPECT_FALSE(trapeze.CheckAccelerationMissing(accelerationMissing, 0));
    EXPECT_FALSE(trapeze.CheckDistanceMissing(distanceMissing, 0));
    EXPECT_FALSE(trapeze.CheckTimeMissing(timeMissing, 0));
    for (const ValueRange& range : {trapeze.GetAccelerationRange(given, 0), trapeze.GetSpeedRange(given, 0),
                                    trapeze.GetMinimumTime(given, 0), trapeze.GetMinimumDistance(given, 0)}) {
      EXPECT_TRUE(std::isfinite(range.first));
    }
  }
}

TEST_F(CTechnicalCalculatorsTest, RollFeedTriangleTimeAgreesWithTheTriangle) {
  // The roll feed's triangle stroke of a shaped law times two ramps over half the distance each;
  // the triangle of 0.3 m at 2 m/s² must take the same time: √(S·CA/a) for a start at rest.
  const CTriangleTechnicalCalculator triangle(true);
  for (const char* law : {kLawPolynom5, kLawSimpleSine}) {
    SCOPED_TRACE(law);
    PhaseKinematics record = MakeMove(law, 0, 0.3, 0, 2);
    record.distanceChecked = record.accelerationChecked = true;
    double halfTime = 0, halfDistance = 0;
    ASSERT_TRUE(triangle.Calculate(halfTime, halfDistance, 0, record));
    const double expected = std::sqrt(0.3 * GetMotionLawFactors(GetMotionLawFactorCache(), law).CA / 2);
    EXPECT_NEAR(record.time, expected, 1e-12);
    const CQNTechvalue rollFeed =
        ARollFeedBaseData::CalculateTriangleTime(CQNTechvalue("3", 0.3), CQNTechvalue("81", 2), law);
    EXPECT_NEAR(rollFeed.GetValue("16"), expected, 1e-12);
  }
}

TEST_F(CTechnicalCalculatorsTest, LineValuesOfALinearRamp) {
  const CLineTechnicalCalculator calculator(true, kPeakValuePointCount);
  // 1 to 3 m/s in 1 s at 2 m/s², starting at t0 = 4.
  PhaseKinematics ramp = MakeMove(kLawLinear, 1, 2, 3, 2);
  const struct {
    const char* type;
    double u;
    double vEnd;
    double speedAtMaxPower;
  } cases[] = {
      // The peak power falls at the end of an accelerating and at the start of a braking ramp.
      {"ACCELERATE", 1, 3, 3},
      {"BRAKE", 3, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ramp.speed = c.vEnd;
    EXPECT_DOUBLE_EQ(calculator.GetAverageSpeed(ramp, 4, 0, c.u, c.type), 2);
    EXPECT_DOUBLE_EQ(calculator.GetSpeedAtMaxTorque(ramp, 4, 0, c.u, c.type), c.vEnd);
    EXPECT_DOUBLE_EQ(calculator.GetSpeedAtMaxPower(ramp, 4, 0, c.u, c.type), c.speedAtMaxPower);
    EXPECT_DOUBLE_EQ(calculator.GetAccelerationAtMaxTorque(ramp, 4, 0, c.u, c.type), 2);
  }
  PhaseKinematics imported = ramp;
  imported.law = kLawCAMImport;
  EXPECT_DOUBLE_EQ(calculator.GetSpeedAtMaxPower(imported, 4, 0, 1, "ACCELERATE"), 1);
  EXPECT_DOUBLE_EQ(calculator.GetTimeOfMaxPower("ACCELERATE", 4, 2, ramp), 5);
  EXPECT_DOUBLE_EQ(calculator.GetTimeOfMaxPower("CONSTANT", 4, 2, ramp), 4);
}
