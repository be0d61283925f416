// PhasePointsCalculatorTest.cpp - the curve points of the shaped laws, the linear law and the
// CAM segments, and the calculator cache.
#include <gtest/gtest.h>

#include <cfloat>

#include "motion/curves/APhasePointsCalculator.h"
#include "motion/laws/MotionLaws.h"

namespace {

// An accelerating (or braking) phase of time T over distance s ending at speed vE.
PhasePointsInput MakePointsInput(const char* law, double T, double s, double vE, double vS, int count) {
  // The speed in the kinematics is the end speed vE, while the start speed vS is a field of the
  // input itself.
  PhasePointsInput input;
  input.kinematics.law = law;
  input.kinematics.time = T;
  input.kinematics.distance = s;
  input.kinematics.speed = vE;
  input.startSpeed = vS;
  // Start distance 5 and start time 2 are nonzero, so a curve that forgets either offset misses
  // its expected first point.
  input.startDistance = 5;
  input.startTime = 2;
  input.pointCount = count;
  return input;
}

}  // namespace

TEST(PhasePointsCalculatorTest, EveryShapedLawAcceleratesOverTheWholeDistance) {
  // The start acceleration C·p''(0)/B² with C 2 and B 2: polynomial 3 starts at its largest,
  // the simple sine at π²/4, the others at 0.
  const struct {
    // For polynomial 3, p''(0) is 6, which gives 2·6/2² = 3.
    const char* law;
    double startAcceleration;
  } cases[] = {{kLawPolynom3, 3},
               {kLawPolynom4, 0},
               {kLawPolynom5, 0},
               {kLawPolynom8, 0},
               {kLawSimpleSine, kMotionPiSquared / 4},
               {kLawBestehornSine, 0}};
  for (const auto& c : cases) {
    const char* law = c.law;
    const PhasePointsInput input = MakePointsInput(law, 1, 1, 2, 0, 10);
    // The pointer comes from the calculator cache, so the test does not delete it.
    APhasePointsCalculator* calculator = GetPhasePointsCalculator(input);
    ASSERT_NE(calculator, nullptr) << law;
    CurvePoints distance, speed, acceleration;
    calculator->GetDistancePoints(distance, true);
    calculator->GetSpeedPoints(speed, true);
    calculator->GetAccelerationPoints(acceleration, true);
    // Ten intervals have eleven points, since both ends are included.
    ASSERT_EQ(distance.size(), 11u) << law;
    EXPECT_DOUBLE_EQ(distance.front().first, 2) << law;
    // Start time 2 plus phase time 1.
    EXPECT_DOUBLE_EQ(distance.back().first, 3) << law;
    EXPECT_NEAR(distance.front().second, 5, 1e-12) << law;
    // Half of the law's full stroke is used: 5 + C·p(½) = 5 + 2·0.5 = 6.
    EXPECT_NEAR(distance.back().second, 6, 1e-12) << law;
    EXPECT_NEAR(speed.front().second, 0, 1e-12) << law;
    EXPECT_NEAR(acceleration.front().second, c.startAcceleration, 1e-12) << law;
  }
}

TEST(PhasePointsCalculatorTest, BrakingRunsThroughTheSecondHalf) {
  // Braking to 0 over 1 in 1 s starts at vE + C·p'(½)/B (C 2, B 2); polynomial 4 runs through
  // the first half from vS 2 with C = 2·(1 − 2).
  const struct {
    const char* law;
    double startSpeed;
    double vS;
  } cases[] = {{kLawPolynom3, 1.5, 1.5},
               {kLawPolynom5, 1.875, 1.875},
               {kLawBestehornSine, 2, 2},
               {kLawPolynom4, 2, 2}};
  for (const auto& c : cases) {
    const char* law = c.law;
    const PhasePointsInput input = MakePointsInput(law, 1, 1, 0, c.vS, 4);
    APhasePointsCalculator* calculator = GetPhasePointsCalculator(input);
    ASSERT_NE(calculator, nullptr);
    CurvePoints distance, speed;
    calculator->GetDistancePoints(distance, false);
    calculator->GetSpeedPoints(speed, false);
    EXPECT_NEAR(distance.front().second, 5, 1e-12) << law;
    EXPECT_NEAR(distance.back().second, 6, 1e-12) << law;
    // For polynomial 5, p'(½) is 1.875, so the start speed is 0 + 2·1.875/2 = 1.875.
    EXPECT_NEAR(speed.front().second, c.startSpeed, 1e-12) << law;
    EXPECT_NEAR(speed.back().second, 0, 1e-12) << law;
  }
}

TEST(PhasePointsCalculatorTest, DirectionDownMirrorsAllButTheJerk) {
  PhasePointsInput input = MakePointsInput(kLawPolynom5, 1, 1, 2, 0, 4);
  CurvePoints upDistance, upSpeed, upAcceleration, upJerk;
  // The up curves must be collected before the direction changes, because the later call returns
  // this same object set to the new input.
  APhasePointsCalculator* calculator = GetPhasePointsCalculator(input);
  calculator->GetDistancePoints(upDistance, true);
  calculator->GetSpeedPoints(upSpeed, true);
  calculator->GetAccelerationPoints(upAcceleration, true);
  calculator->GetJerkPoints(upJerk, true);
  input.kinematics.directionUp = false;
  // The cache answers with the same calculator for the same law, so an earlier pointer then works
  // on the latest input.
  EXPECT_EQ(GetPhasePointsCalculator(input), calculator);
  CurvePoints distance, speed, acceleration, jerk;
  calculator->GetDistancePoints(distance, true);
  calculator->GetSpeedPoints(speed, true);
  calculator->GetAccelerationPoints(acceleration, true);
  calculator->GetJerkPoints(jerk, true);
  for (size_t i = 0; i < distance.size(); ++i) {
    // Distance is mirrored about the start distance 5, not about 0: an up end of 6 becomes a down
    // end of 4.
    EXPECT_DOUBLE_EQ(distance[i].second - 5, -(upDistance[i].second - 5));
    EXPECT_DOUBLE_EQ(speed[i].second, -upSpeed[i].second);
    EXPECT_DOUBLE_EQ(acceleration[i].second, -upAcceleration[i].second);
    // The jerk keeps its sign when the direction is turned.
    EXPECT_DOUBLE_EQ(jerk[i].second, upJerk[i].second);
  }
  // If the jerk were 0 here, equal and mirrored values could not be told apart at the first point.
  EXPECT_NE(upJerk.front().second, 0);
}

TEST(PhasePointsCalculatorTest, ConstantPhasesAndCAMSegments) {
  PhasePointsInput input = MakePointsInput(kLawCAMImport, 2, 3, 1.5, 1, 20);
  input.kinematics.acceleration = 0.25;
  input.kinematics.jerk = 4;
  input.kinematics.directionUp = false;
  APhasePointsCalculator* calculator = GetPhasePointsCalculator(input);
  ASSERT_NE(calculator, nullptr);
  CurvePoints distance, speed, acceleration, jerk;
  calculator->GetDistancePoints(distance, true);
  calculator->GetSpeedPoints(speed, true);
  calculator->GetAccelerationPoints(acceleration, true);
  calculator->GetJerkPoints(jerk, true);
  // A CAM segment gives a single point at its end, whatever the point count of 20: time 2 + 2 = 4
  // and distance 5 - 3 = 2.
  EXPECT_EQ(distance, (CurvePoints{{4, 2}}));
  EXPECT_EQ(speed, (CurvePoints{{4, -1.5}}));
  // Acceleration and jerk are placed at the middle of the segment, 2 + 2/2 = 3.
  EXPECT_EQ(acceleration, (CurvePoints{{3, -0.25}}));
  EXPECT_EQ(jerk, (CurvePoints{{3, 4}}));
  // Halfway between vS 1 and vE 1.5. The value stays positive although the direction is down,
  // unlike the speed points.
  EXPECT_DOUBLE_EQ(calculator->GetSpeedAtTime(3, true), 1.25);
  CurvePoints constant;
  calculator->GetConstantDistancePoints(constant);
  // A constant phase is a straight line, so its start and end points are enough.
  EXPECT_EQ(constant, (CurvePoints{{2, 5}, {4, 2}}));
}

TEST(PhasePointsCalculatorTest, LinearLawStepsAndImpulses) {
  PhasePointsInput input = MakePointsInput(kLawLinear, 1, 1, 2, 0, 2);
  input.kinematics.acceleration = 2;
  APhasePointsCalculator* calculator = GetPhasePointsCalculator(input);
  ASSERT_NE(calculator, nullptr);
  CurvePoints distance, acceleration, jerk;
  calculator->GetDistancePoints(distance, true);
  calculator->GetAccelerationPoints(acceleration, true);
  calculator->GetJerkPoints(jerk, true);
  // At half the time the distance is 5 + ½·2·0.5² = 5.25. The end point occurs twice, so two
  // intervals give four points.
  EXPECT_EQ(distance, (CurvePoints{{2, 5}, {2.5, 5.25}, {3, 6}, {3, 6}}));
  EXPECT_EQ(acceleration, (CurvePoints{{2, 2}, {3, 2}}));
  ASSERT_EQ(jerk.size(), 4u);
  // The linear law's acceleration jumps at both ends; the infinite jerk there is drawn as plus and
  // minus DBL_MAX.
  EXPECT_EQ(jerk.front().second, DBL_MAX);
  EXPECT_EQ(jerk.back().second, -DBL_MAX);
  // Takes absolute time, so 2.5 is 0.5 s into the phase: 0 + 2·0.5 = 1.
  EXPECT_DOUBLE_EQ(calculator->GetSpeedAtTime(2.5, true), 1);
}

TEST(PhasePointsCalculatorTest, NoPointsForNoIntervalsOrAnUnknownLaw) {
  APhasePointsCalculator* calculator = GetPhasePointsCalculator(MakePointsInput(kLawPolynom3, 1, 1, 2, 0, 0));
  ASSERT_NE(calculator, nullptr);
  CurvePoints points;
  calculator->GetDistancePoints(points, true);
  // A count of 0 still yields a calculator, and it leaves the curve empty.
  EXPECT_TRUE(points.empty());
  // A law without a calculator gives null, so callers have to test the pointer.
  EXPECT_EQ(GetPhasePointsCalculator(MakePointsInput("LAW_UNKNOWN", 1, 1, 2, 0, 10)), nullptr);
}
