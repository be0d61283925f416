// PhaseSolverTest.cpp - the phase solver and per-law formulas against values worked out by hand,
// the jerk-limited split and the one-third trapeze split.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "motion/laws/MotionLaws.h"
#include "motion/solver/CMotionPhaseTechnicalCalculator.h"
#include "motion/solver/JerkLimitedPhase.h"
#include "motion/tests/MotionTestSupport.h"

namespace {

// A record with the given values marked as given (NaN = not given).
PhaseKinematics MakeGivenRecord(const char* law, double t, double s, double v, double a) {
  PhaseKinematics record;
  // Each flag comes from the argument alone, so a given 0 still counts as given and differs from a
  // missing value.
  record.law = law;
  record.timeChecked = !std::isnan(t);
  record.distanceChecked = !std::isnan(s);
  record.speedChecked = !std::isnan(v);
  record.accelerationChecked = !std::isnan(a);
  // A missing value is stored as 0, so NaN does not enter the solver's arithmetic.
  record.time = record.timeChecked ? t : 0;
  record.distance = record.distanceChecked ? s : 0;
  record.speed = record.speedChecked ? v : 0;
  record.acceleration = record.accelerationChecked ? a : 0;
  return record;
}

// NaN compares unequal even to itself, which is why the record builder tests for it with isnan and
// not with a comparison.
constexpr double kNotGiven = NAN;

}  // namespace

TEST(CMotionPhaseSolverTest, SolvesLinearPhasesAsWorkedOutByHand) {
  const struct {
    const char* name;
    double t, s, v, a, vS;
    bool braking;
    // With distance 3, end speed 2 and vS 1, the time is 2·3/(1 + 2) = 2 and the acceleration (2 -
    // 1)/2 = 0.5. With speeds 1 and 3 and acceleration 2, the time is (3 - 1)/2 = 1 and the
    // distance (1 + 3)/2·1 = 2.
    double expectedT, expectedS, expectedV, expectedA;
    bool expectedResult;
  } cases[] = {
      {"accelerate over distance", kNotGiven, 1, kNotGiven, 2, 0, false, 1, 1, 2, 2, true},
      // D = 0 gives end speed 0; the stored acceleration turns negative.
      {"brake over distance", kNotGiven, 1, kNotGiven, 2, 2, true, 1, 1, 0, -2, true},
      // An acceleration below 1e-5 counts as 0: the phase keeps vS.
      {"no acceleration", kNotGiven, 3, kNotGiven, 1e-6, 1.5, false, 2, 3, 1.5, 1e-6, true},
      {"distance and end speed", kNotGiven, 3, 2, kNotGiven, 1, false, 2, 3, 2, 0.5, true},
      {"time and acceleration", 2, kNotGiven, kNotGiven, 0.5, 1, false, 2, 3, 2, 0.5, true},
      {"time and end speed, braking", 2, kNotGiven, 1, kNotGiven, 2, true, 2, 3, 1, -0.5, true},
      // v = 2·0.25/1 − 1 = −0.5: the signs do not fit.
      {"time and distance", 1, 0.25, kNotGiven, kNotGiven, 1, false, 1, 0.25, -0.5, -1.5, false},
      {"speeds and acceleration", kNotGiven, kNotGiven, 3, 2, 1, false, 1, 2, 3, 2, true},
      // s = 0.5·6e-11 + 0: every result below 1e-10 is stored as exactly 0.
      {"tiny results", 1, kNotGiven, kNotGiven, 6e-11, 0, false, 1, 0, 0, 0, true},
      // The pair distance+acceleration wins over the time that was given too.
      {"pair order", 5, 1, kNotGiven, 2, 0, false, 1, 1, 2, 2, true},
      {"distance alone, end speed 0", kNotGiven, 1, kNotGiven, kNotGiven, 0, false, 0, 1, 0, 0, true},
  };
  const CMotionPhaseTechnicalCalculator calculator(true);
  for (const auto& c : cases) {
    // Solving writes into the record, so each case needs a new one.
    PhaseKinematics record = MakeGivenRecord(kLawLinear, c.t, c.s, c.v, c.a);
    // Only the return value tells a solution that does not fit: in the time and distance case the
    // record still receives -0.5 and -1.5. EXPECT lets the remaining cases run after a failure.
    EXPECT_EQ(calculator.SolveAccelerationPhase(record, c.vS, c.braking), c.expectedResult) << c.name;
    EXPECT_NEAR(record.time, c.expectedT, 1e-12) << c.name;
    EXPECT_NEAR(record.distance, c.expectedS, 1e-12) << c.name;
    EXPECT_NEAR(record.speed, c.expectedV, 1e-12) << c.name;
    EXPECT_NEAR(record.acceleration, c.expectedA, 1e-12) << c.name;
  }
  PhaseKinematics tiny = MakeGivenRecord(kLawLinear, 1, kNotGiven, kNotGiven, 6e-11);
  ASSERT_TRUE(calculator.SolveAccelerationPhase(tiny, 0, false));
  // The table compares within 1e-12; exact equality here shows that tiny results are really set to
  // 0 and not merely small.
  EXPECT_EQ(tiny.distance, 0.0);
  EXPECT_EQ(tiny.acceleration, 0.0);
}

TEST(CMotionPhaseSolverTest, WithoutAPairOnlyAPositiveEndSpeedIsUsed) {
  const CMotionPhaseTechnicalCalculator calculator(true);
  PhaseKinematics record = MakeGivenRecord(kLawLinear, kNotGiven, 3, kNotGiven, kNotGiven);
  // The speed is set without its flag, so distance remains the only given value and no pair is
  // complete.
  record.speed = 2;
  ASSERT_TRUE(calculator.SolveAccelerationPhase(record, 1, true));
  // The accelerating form 2s/(vS + v) even for a braking phase.
  EXPECT_DOUBLE_EQ(record.time, 2);
}

TEST(CMotionPhaseSolverTest, SolvesConstantPhases) {
  const CMotionPhaseTechnicalCalculator calculator(true);
  // Speed and distance lead to 6/2 = 3 s. The acceleration of 5 is flagged as given too, yet a
  // constant phase overwrites it with 0.
  PhaseKinematics bySpeed = MakeGivenRecord(kLawLinear, kNotGiven, 6, 2, 5);
  ASSERT_TRUE(calculator.SolveConstantPhase(bySpeed));
  EXPECT_DOUBLE_EQ(bySpeed.time, 3);
  EXPECT_EQ(bySpeed.acceleration, 0);
  PhaseKinematics byTime = MakeGivenRecord(kLawLinear, 4, kNotGiven, 1.5, kNotGiven);
  ASSERT_TRUE(calculator.SolveConstantPhase(byTime));
  // The distance is 1.5·4 = 6.
  EXPECT_DOUBLE_EQ(byTime.distance, 6);
  PhaseKinematics byDistance = MakeGivenRecord(kLawLinear, 4, 2, kNotGiven, kNotGiven);
  ASSERT_TRUE(calculator.SolveConstantPhase(byDistance));
  // The speed is 2/4 = 0.5.
  EXPECT_DOUBLE_EQ(byDistance.speed, 0.5);
  // Zero speed or time would divide by zero: false and nothing non-finite stored.
  PhaseKinematics zeroSpeed = MakeGivenRecord(kLawLinear, kNotGiven, 6, 0, kNotGiven);
  // The flag makes this 0 a given speed, so the solver tries 6/0 and must refuse.
  EXPECT_FALSE(calculator.SolveConstantPhase(zeroSpeed));
  EXPECT_EQ(zeroSpeed.time, 0);
  PhaseKinematics zeroTime = MakeGivenRecord(kLawLinear, 0, 2, kNotGiven, kNotGiven);
  EXPECT_FALSE(calculator.SolveConstantPhase(zeroTime));
  EXPECT_EQ(zeroTime.speed, 0);
}

using CShapedFormulaTest = CMotionDatabaseTest;

namespace {

using PhaseFormula = std::function<double(const CMotionPhaseTechnicalCalculator&, const CLunexString&, bool)>;

// Each formula with arguments whose discriminants are positive, accelerating (vS 1, v 2) and
// braking (vS 2, v 1).
struct NamedFormula {
  // The name appears in the failure messages, since a std::function cannot say which formula it
  // wraps.
  const char* name;
  PhaseFormula formula;
};

// Wraps formulas with different parameter lists into one signature, so the tests below can run
// each of them over laws and directions in a single loop.
std::vector<NamedFormula> AllPhaseFormulas() {
  using C = CMotionPhaseTechnicalCalculator;
  // Braking swaps the two speeds, so the end speed lies below the start speed in that direction
  // and the forms keep positive results.
  auto vS = [](bool braking) { return braking ? 2.0 : 1.0; };
  auto v = [](bool braking) { return braking ? 1.0 : 2.0; };
  // The lambdas capture vS and v by value. They are called after this function has returned, when
  // references to its locals would dangle.
  return {
      {"TimeFromDistanceAcceleration",
       [=](const C& c, const CLunexString& l, bool b) {
         // The discriminants are 1 + 2·0.5·1 = 2 when accelerating and 4 - 2·0.5·1 = 3 when
         // braking.
         return c.TimeFromDistanceAcceleration(l, b, vS(b), 1, 0.5);
       }},
      {"TimeFromDistanceSpeeds", [=](const C& c, const CLunexString& l,
                                     bool b) { return c.TimeFromDistanceSpeeds(l, b, 3, vS(b), v(b)); }},
      {"TimeFromSpeedsAcceleration",
       [=](const C& c, const CLunexString& l, bool b) {
         // Both directions take (2 - 1)/0.5 = 2 s.
         return c.TimeFromSpeedsAcceleration(l, b, vS(b), v(b), 0.5);
       }},
      {"EndSpeedFromDistanceAcceleration",
       [=](const C& c, const CLunexString& l, bool b) {
         return c.EndSpeedFromDistanceAcceleration(l, b, vS(b), 1, 0.5);
       }},
      {"EndSpeedFromTimeAcceleration",
       [=](const C& c, const CLunexString& l, bool b) {
         // The linear end speeds are 1 + 0.5·1.5 = 1.75 and 2 - 0.5·1.5 = 1.25.
         return c.EndSpeedFromTimeAcceleration(l, b, vS(b), 1.5, 0.5);
       }},
      {"EndSpeedFromTimeDistance", [=](const C& c, const CLunexString& l,
                                       bool b) { return c.EndSpeedFromTimeDistance(l, b, vS(b), 1.5, 2.5); }},
      {"AccelerationFromDistanceSpeeds",
       [=](const C& c, const CLunexString& l, bool b) {
         // Distance comes first here, ahead of the speeds, while other formulas start with vS. All
         // are plain doubles, so a swapped pair would still compile.
         return c.AccelerationFromDistanceSpeeds(l, b, 3, vS(b), v(b));
       }},
      {"AccelerationFromTimeSpeeds",
       [=](const C& c, const CLunexString& l, bool b) {
         return c.AccelerationFromTimeSpeeds(l, b, 2, vS(b), v(b));
       }},
      {"AccelerationFromTimeDistance",
       [=](const C& c, const CLunexString& l, bool b) {
         // Start speed, time, distance: 2·(3 - 1·2)/2² accelerating and 2·(2·2 - 3)/2² braking,
         // both 0.5.
         return c.AccelerationFromTimeDistance(l, b, vS(b), 2, 3);
       }},
      {"DistanceFromTimeAcceleration",
       [=](const C& c, const CLunexString& l, bool b) {
         return c.DistanceFromTimeAcceleration(l, b, vS(b), 1.5, 0.5);
       }},
      {"DistanceFromTimeSpeeds", [=](const C& c, const CLunexString& l,
                                     bool b) { return c.DistanceFromTimeSpeeds(l, b, 2, vS(b), v(b)); }},
      {"DistanceFromSpeedsAcceleration",
       [=](const C& c, const CLunexString& l, bool b) {
         // The linear distance is (2² - 1²)/(2·0.5) = 3 in both directions.
         return c.DistanceFromSpeedsAcceleration(l, b, vS(b), v(b), 0.5);
       }},
  };
}

}  // namespace

TEST_F(CShapedFormulaTest, FactorsTwoAndFourGiveTheLinearForms) {
  const CMotionPhaseTechnicalCalculator calculator(true);
  for (const NamedFormula& named : AllPhaseFormulas()) {
    for (const bool braking : {false, true}) {
      const double linear = named.formula(calculator, kLawLinear, braking);
      // A law without factors yields 0 from these formulas; without this check, two zeros would
      // pass the comparison below as equal.
      EXPECT_NE(linear, 0) << named.name;
      // This law exists only as a row of the test database, so the comparison depends on the
      // fixture having opened it.
      EXPECT_NEAR(named.formula(calculator, "LAW_TEST_LINE", braking), linear, 1e-12)
          << named.name << (braking ? " braking" : " accelerating");
    }
  }
  // The linear values themselves, by hand, accelerating from vS 1 and braking from vS 2.
  EXPECT_NEAR(calculator.TimeFromDistanceAcceleration(kLawLinear, false, 1, 1, 0.5), std::sqrt(2.0) * 2 - 2,
              1e-15);
  EXPECT_NEAR(calculator.TimeFromDistanceAcceleration(kLawLinear, true, 2, 1, 0.5), (2 - std::sqrt(3.0)) * 2,
              1e-15);
  // By hand, 2·1.5 - ½·0.5·1.5², the distance at start speed minus what braking takes away.
  EXPECT_DOUBLE_EQ(calculator.DistanceFromTimeAcceleration(kLawLinear, true, 2, 1.5, 0.5), 3 - 0.5625);
  EXPECT_DOUBLE_EQ(calculator.AccelerationFromTimeDistance(kLawLinear, true, 2, 2, 3), 0.5);
}

TEST_F(CShapedFormulaTest, FactorsTwoAndFourSolveLikeTheLinearLaw) {
  const CMotionPhaseTechnicalCalculator calculator(true);
  PhaseKinematics shaped = MakeGivenRecord("LAW_TEST_LINE", kNotGiven, 1, kNotGiven, 2);
  // The end speed is sqrt(2·2·1) = 2 and the time 2·1/(0 + 2) = 1, as in the first linear case.
  ASSERT_TRUE(calculator.SolveAccelerationPhase(shaped, 0, false));
  EXPECT_NEAR(shaped.time, 1, 1e-12);
  EXPECT_NEAR(shaped.speed, 2, 1e-12);
  PhaseKinematics braking = MakeGivenRecord("LAW_TEST_LINE", 2, 3, kNotGiven, kNotGiven);
  ASSERT_TRUE(calculator.SolveAccelerationPhase(braking, 2, true));
  // The end speed is 2·3/2 - 2 = 1, and from it the acceleration (1 - 2)/2 = -0.5.
  EXPECT_NEAR(braking.speed, 1, 1e-12);
  EXPECT_NEAR(braking.acceleration, -0.5, 1e-12);
}

TEST_F(CShapedFormulaTest, ALawWithoutFactorsGivesZerosAndFalse) {
  const CMotionPhaseTechnicalCalculator calculator(true);
  for (const NamedFormula& named : AllPhaseFormulas()) {
    for (const bool braking : {false, true}) {
      // The test table has no row for this law, so each formula has to answer exactly 0 instead of
      // dividing by a missing factor.
      EXPECT_EQ(named.formula(calculator, kLawBestehornSine, braking), 0) << named.name;
    }
  }
  for (const bool braking : {false, true}) {
    // Time and distance form a complete pair, so the false below is due to the missing factors and
    // not to missing input.
    PhaseKinematics record = MakeGivenRecord(kLawBestehornSine, 1, 1, kNotGiven, kNotGiven);
    EXPECT_FALSE(calculator.SolveAccelerationPhase(record, 0, braking));
    // The values are checked after a failed solve as well, because the record may be read on
    // regardless of the result.
    EXPECT_TRUE(std::isfinite(record.speed) && std::isfinite(record.acceleration));
  }
}

TEST_F(CShapedFormulaTest, AZeroTimeNeverStoresANonFiniteValue) {
  const CMotionPhaseTechnicalCalculator calculator(true);
  // The third number is the time. Dividing the distance 1 by it would give infinity; the formula
  // answers 0 instead.
  EXPECT_EQ(calculator.EndSpeedFromTimeDistance(kLawPolynom5, false, 1, 0, 1), 0);
  EXPECT_EQ(calculator.AccelerationFromTimeDistance(kLawLinear, false, 1, 0, 1), 0);
  PhaseKinematics record = MakeGivenRecord(kLawPolynom5, 0, 1, kNotGiven, kNotGiven);
  // The same zero time sent through the solver: it reports false and leaves 0 in both computed
  // fields.
  EXPECT_FALSE(calculator.SolveAccelerationPhase(record, 1, false));
  EXPECT_EQ(record.speed, 0);
  EXPECT_EQ(record.acceleration, 0);
}

TEST(JerkLimitedPhaseTest, SplitsAPhaseIntoRampsAndHold) {
  // The peak a must gain the mean's speed despite its ramps: a·(T - a/j) = aMean·T. With 1, 2 and
  // 16 this is a² - 16a + 32 = 0, whose smaller root is 8 - sqrt(32) = 2.343.
  EXPECT_DOUBLE_EQ(GetJerkLimitedPeakAcceleration(1, 2, 16), 2.3431457505076194);
  double tConst = -1, tRamp1 = -1, tRamp2 = -1;
  ASSERT_TRUE(SplitJerkLimitedPhase(1, 2, 16, tConst, tRamp1, tRamp2));
  // Each ramp lasts peak/jerk = 2.343/16 = 0.1464 s.
  EXPECT_DOUBLE_EQ(tRamp1, 0.1464466094067262);
  EXPECT_DOUBLE_EQ(tRamp2, 0.1464466094067262);
  // The hold is the rest of the phase, 1 - 2·0.1464 = 0.7071 s.
  EXPECT_DOUBLE_EQ(tConst, 0.7071067811865476);
  // Braking mirrors the peak.
  EXPECT_DOUBLE_EQ(GetJerkLimitedPeakAcceleration(1, -2, 16), -2.3431457505076194);
  // A jerk of exactly 4·|aMean|/T leaves no room for a hold.
  EXPECT_EQ(GetJerkLimitedPeakAcceleration(1, 2, 8), 0);
  double untouched = 7;
  // One variable can stand for all three outputs because a refused split writes none of them.
  EXPECT_FALSE(SplitJerkLimitedPhase(1, 2, 0, untouched, untouched, untouched));
  EXPECT_EQ(untouched, 7);
}

TEST(JerkLimitedPhaseTest, SpeedsAndDistancesReachTheMeanAccelerationsEnd) {
  double vUp = 0, vHold = 0, vEnd = 0;
  GetJerkLimitedSpeeds(vUp, vHold, vEnd, 0, 1, 2, 16);
  // The speed gained in the first ramp is ½·j·t², which is 8·t² for a jerk of 16.
  EXPECT_NEAR(vUp, 8 * 0.1464466094067262 * 0.1464466094067262, 1e-15);
  // The limited phase ends at the same speed as the mean acceleration, 0 + 2·1 = 2.
  EXPECT_NEAR(vEnd, 2, 1e-12);
  // The two ramps are equally long, so the last one adds as much speed as the first.
  EXPECT_NEAR(vHold, 2 - vUp, 1e-12);
  double sUp = 0, sHold = 0, sEnd = 0;
  GetJerkLimitedDistances(sUp, sHold, sEnd, 0, 1, 2, 16);
  // Starting from rest, the first ramp covers j·t³/6.
  EXPECT_NEAR(sUp, 16 * std::pow(0.1464466094067262, 3) / 6, 1e-15);
  // Equals ½·2·1², the distance under the constant mean acceleration.
  EXPECT_NEAR(sEnd, 1, 1e-12);
  // Braking from 2 to 0 covers the same distance; the end speed never goes negative.
  GetJerkLimitedSpeeds(vUp, vHold, vEnd, 2, 1, -2, 16);
  EXPECT_NEAR(vEnd, 0, 1e-12);
  // Tested separately because the tolerance above would also accept a tiny negative speed from
  // rounding.
  EXPECT_GE(vEnd, 0);
  GetJerkLimitedDistances(sUp, sHold, sEnd, 2, 1, -2, 16);
  EXPECT_NEAR(sEnd, 1, 1e-12);
  // aEnd starts at 1, so the 0 expected at the end has to be written by the call.
  double aUp = 0, aHold = 0, aEnd = 1;
  GetJerkLimitedAccelerations(aUp, aHold, aEnd, 1, 2, 16);
  EXPECT_DOUBLE_EQ(aUp, 2.3431457505076194);
  // The acceleration stays at its peak during the hold and falls to 0 only in the last ramp.
  EXPECT_DOUBLE_EQ(aHold, aUp);
  EXPECT_EQ(aEnd, 0);
}

TEST(JerkLimitedPhaseTest, DefaultJerkRampsOverTheHalves) {
  PhaseKinematics record;
  record.time = 1;
  record.acceleration = -2;
  // The default is 4·|a|/T = 4·2/1 = 8. The sign of the acceleration drops out.
  EXPECT_DOUBLE_EQ(GetDefaultJerk(record), 8);
  record.acceleration = 1e-6;
  // An acceleration this small counts as none, so there is no jerk either.
  EXPECT_EQ(GetDefaultJerk(record), 0);
  record.acceleration = 2;
  record.time = 0;
  // A zero time gives 0 instead of a division by zero.
  EXPECT_EQ(GetDefaultJerk(record), 0);
}

TEST_F(CShapedFormulaTest, OneThirdSplitOfLinearAndShapedLaws) {
  const COneThirdTrapezeTechnicalCalculator calculator;
  for (const char* law : {kLawLinear, "LAW_TEST_LINE"}) {
    PhaseKinematics record;
    record.law = law;
    record.time = 3;
    record.distance = 1;
    double tThird = 0, sRamp = 0, sConst = 0, vConst = 0, a = 0;
    // From rest over three equal thirds, the distance is vConst·(½ + 1 + ½) = 1, so vConst is 0.5.
    // Each ramp covers ½·0.5·1 = 0.25 and the hold the remaining 0.5.
    calculator.SplitPhase(record, 0, tThird, sRamp, sConst, vConst, a);
    EXPECT_DOUBLE_EQ(tThird, 1) << law;
    EXPECT_DOUBLE_EQ(sRamp, 0.25) << law;
    EXPECT_DOUBLE_EQ(vConst, 0.5) << law;
    // The hold speed 0.5 is reached within one third of 1 s, hence 0.5.
    EXPECT_DOUBLE_EQ(a, 0.5) << law;
    EXPECT_DOUBLE_EQ(sConst, 0.5) << law;
  }
  // The shaped branch counts the start speed into the ramp: ((2 − 1)·1·1 + 1)/4.
  PhaseKinematics shaped;
  shaped.law = "LAW_TEST_LINE";
  shaped.time = 3;
  shaped.distance = 1;
  double tThird = 0, sRamp = 0, sConst = 0, vConst = 0, a = 0;
  calculator.SplitPhase(shaped, 1, tThird, sRamp, sConst, vConst, a);
  EXPECT_DOUBLE_EQ(sRamp, 0.5);
  // Two ramps of 0.5 use up the whole distance of 1, which leaves nothing for the middle third and
  // so a hold speed of 0.
  EXPECT_DOUBLE_EQ(vConst, 0);
}
