// CLinearMotionPhaseTest.cpp - completion and type corrections of the linear phase, its page
// variables, its sampled values and the effective travel of a phase list.
#include "profiles/phase/CLinearMotionPhase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/CApplicationShellStandIn.h"
#include "motion/laws/MotionLaws.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace {

struct GivenValue {
  bool given;
  double value;
};
constexpr GivenValue kNotGiven{false, 0};

std::unique_ptr<CLinearMotionPhase> MakePhase(const char* type, const char* law, GivenValue time,
                                              GivenValue distance, GivenValue endSpeed,
                                              GivenValue acceleration) {
  auto phase = std::make_unique<CLinearMotionPhase>();
  phase->SetPhaseType(type);
  phase->SetMotionLaw(law);
  const CQNTechvalue t("16", time.value);
  const CQNTechvalue s("3", distance.value);
  const CQNTechvalue v("20", endSpeed.value);
  const CQNTechvalue a("81", acceleration.value);
  phase->SetTime(&t);
  phase->SetDistance(&s);
  phase->SetEndSpeed(&v);
  phase->SetAcceleration(&a);
  phase->SetTimeChecked(time.given);
  phase->SetDistanceChecked(distance.given);
  phase->SetSpeedChecked(endSpeed.given);
  phase->SetAccelerationChecked(acceleration.given);
  return phase;
}

}  // namespace

using CLinearMotionPhaseTest = CProfilesTest;

TEST_F(CLinearMotionPhaseTest, CalculateCompletesAndCorrectsTheType) {
  const struct {
    const char* name;
    const char* type;
    const char* law;
    double startSpeed;
    GivenValue time, distance, endSpeed, acceleration;
    const char* expectedType;
    double T, S, v, a;
  } cases[] = {
      {"a wait in motion runs at its start speed",
       "WAIT",
       kLawLinear,
       1,
       {true, 2},
       kNotGiven,
       kNotGiven,
       kNotGiven,
       "CONSTANT",
       2,
       2,
       1,
       0},
      {"a constant phase at rest waits",
       "CONSTANT",
       kLawLinear,
       0,
       {true, 2},
       {true, 5},
       {false, 3},
       kNotGiven,
       "WAIT",
       2,
       0,
       0,
       0},
      {"only the distance at rest keeps the time",
       "CONSTANT",
       kLawLinear,
       0,
       {false, 7},
       {true, 5},
       kNotGiven,
       kNotGiven,
       "WAIT",
       7,
       0,
       0,
       0},
      {"a constant phase with the distance given",
       "CONSTANT",
       kLawLinear,
       2,
       kNotGiven,
       {true, 6},
       kNotGiven,
       kNotGiven,
       "CONSTANT",
       3,
       6,
       2,
       0},
      // From rest, 1 m in 1 s: a = 2·S/T², v = 2·S/T.
      {"a ramp from distance and time",
       "ACCELERATE",
       kLawLinear,
       0,
       {true, 1},
       {true, 1},
       kNotGiven,
       kNotGiven,
       "ACCELERATE",
       1,
       1,
       2,
       2},
      // 2 down to 1 m/s in 1 s: 1.5 m at −1 m/s².
      {"an acceleration that slows down brakes",
       "ACCELERATE",
       kLawLinear,
       2,
       {true, 1},
       kNotGiven,
       {true, 1},
       kNotGiven,
       "BRAKE",
       1,
       1.5,
       1,
       -1},
      // The same speeds given to a braking phase keep their type.
      {"a braking phase that slows down",
       "BRAKE",
       kLawLinear,
       2,
       {true, 1},
       kNotGiven,
       {true, 1},
       kNotGiven,
       "BRAKE",
       1,
       1.5,
       1,
       -1},
      {"a ramp to its start speed is constant",
       "ACCELERATE",
       kLawLinear,
       2,
       {true, 1},
       kNotGiven,
       {true, 2},
       kNotGiven,
       "CONSTANT",
       1,
       2,
       2,
       0},
      // 1 m in 0.5 s at constant speed: 2 m/s, no acceleration, still a starter.
      {"a starter keeps its type",
       "STARTER",
       kLawLinear,
       0,
       {true, 0.5},
       {true, 1},
       kNotGiven,
       kNotGiven,
       "STARTER",
       0.5,
       1,
       2,
       0},
      {"an imported phase is left alone",
       "ACCELERATE",
       kLawCAMImport,
       5,
       {true, 1},
       {true, 3},
       {false, 4},
       {false, -7},
       "ACCELERATE",
       1,
       3,
       4,
       -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto phase = MakePhase(c.type, c.law, c.time, c.distance, c.endSpeed, c.acceleration);
    const CQNTechvalue startSpeed("20", c.startSpeed);
    EXPECT_TRUE(phase->Calculate(&startSpeed));
    EXPECT_EQ(phase->GetPhaseType(), c.expectedType);
    EXPECT_NEAR(phase->GetTime()->GetValue("16"), c.T, 1e-12);
    EXPECT_NEAR(phase->GetDistance()->GetValue("3"), c.S, 1e-12);
    EXPECT_NEAR(phase->GetEndSpeed().GetValue("20"), c.v, 1e-12);
    EXPECT_NEAR(phase->GetAcceleration().GetValue("81"), c.a, 1e-12);
  }
}

TEST_F(CLinearMotionPhaseTest, ARejectedSolutionKeepsTheValues) {
  // From 2 m/s to −1 m/s in 1 s covers 0.5 m: start speed, end speed and distance disagree in
  // sign, so the solver rejects the phase. The stored distance stays, and the type is still
  // judged on the solver's speeds, which fall.
  auto phase = MakePhase("ACCELERATE", kLawLinear, {true, 1}, {false, 10}, {true, -1}, kNotGiven);
  const CQNTechvalue startSpeed("20", 2);
  EXPECT_FALSE(phase->Calculate(&startSpeed));
  EXPECT_EQ(phase->GetDistance()->GetValue("3"), 10);
  EXPECT_EQ(phase->GetEndSpeed().GetValue("20"), -1);
  EXPECT_EQ(phase->GetPhaseType(), "BRAKE");

  auto untouched = MakePhase("WAIT", kLawLinear, {true, 2}, kNotGiven, kNotGiven, kNotGiven);
  EXPECT_FALSE(untouched->Calculate(nullptr));
  EXPECT_EQ(untouched->GetPhaseType(), "WAIT");
}

TEST_F(CLinearMotionPhaseTest, EffectiveAccelerationAndSampledValues) {
  auto imported = MakePhase("ACCELERATE", kLawCAMImport, {true, 1}, {true, 3}, kNotGiven, {false, -7});
  EXPECT_EQ(imported->GetEffectiveAcceleration(nullptr).GetValue("81"), -7);
  EXPECT_EQ(imported->GetLawAcceleration(nullptr, nullptr, nullptr, true).GetValue("81"), -7);

  // 1 to 3 m/s in 1 s at 2 m/s²: mean 2 m/s; the peak power at the end, at 3 m/s.
  auto ramp = MakePhase("ACCELERATE", kLawLinear, {true, 1}, {true, 2}, {true, 3}, {true, 2});
  const CQNTechvalue t0("16", 4), s0("3", 0), u("20", 1);
  EXPECT_DOUBLE_EQ(ramp->GetAverageSpeed(&t0, &s0, &u).GetValue("20"), 2);
  EXPECT_DOUBLE_EQ(ramp->GetSpeedForPMax(&t0, &s0, &u).GetValue("20"), 3);
  EXPECT_DOUBLE_EQ(ramp->GetSpeedForTMax(&t0, &s0, &u).GetValue("20"), 3);
  EXPECT_DOUBLE_EQ(ramp->GetAccelerationForPMax(&t0, &s0, &u).GetValue("81"), 2);

  // LAW_TEST_LINE shapes like the linear law: its effective acceleration from rest over 1 m in
  // 1 s equals the constant 2 m/s² times its law factor, never the stored value.
  auto shaped = MakePhase("ACCELERATE", "LAW_TEST_LINE", {true, 1}, {true, 1}, kNotGiven, {false, 99});
  EXPECT_NE(shaped->GetEffectiveAcceleration(nullptr).GetValue("81"), 99);
}

TEST_F(CLinearMotionPhaseTest, WriteToDialogShowsGivenValuesAndBrakingMagnitude) {
  auto brake = MakePhase("BRAKE", kLawLinear, {true, 2}, {false, 10}, {true, 0}, {true, -5});
  brake->SetDirectionUp(false);
  brake->SetName("stop");
  brake->WriteToDialog("SN0");
  const CLunexString base = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE.";
  EXPECT_EQ(Text(base + "DIRECTION"), "DOWN");
  EXPECT_EQ(Text(base + "NAME"), "stop");
  EXPECT_EQ(Text(base + "PHASETYPE"), "BRAKE");
  EXPECT_EQ(Text(base + "MOTION_LAW"), kLawLinear);
  EXPECT_EQ(Text(base + "ACCELERATION"), "5");
  EXPECT_EQ(Text(base + "ACCELERATION_UNIT"), "81");
  EXPECT_EQ(Text(base + "PHASE_ACCELERATION_CHECKED"), "true");
  EXPECT_EQ(Text(base + "TIME"), "2");
  EXPECT_EQ(Text(base + "TIME_CHECKED"), "true");
  EXPECT_EQ(Text(base + "DISTANCE"), "0");
  EXPECT_EQ(Text(base + "PHASE_DISTANCE_CHECKED"), "false");
  EXPECT_EQ(Text(base + "FEED_FORCE_UNIT"), "33");
  // The stored value keeps its sign.
  EXPECT_EQ(brake->GetAcceleration().GetValue("81"), -5);
}

TEST_F(CLinearMotionPhaseTest, TraceWritesTheValuesWithTheirUnits) {
  auto phase = MakePhase("ACCELERATE", kLawLinear, {true, 1.5}, {true, 2}, kNotGiven, kNotGiven);
  CLunexStringList report;
  phase->Trace(report);
  ASSERT_EQ(report.GetSize(), 9);
  EXPECT_EQ(report.GetAt(0), " Phase Type: ACCELERATE (direction up) ");
  EXPECT_EQ(report.GetAt(1).Find("\tTime: 1.5 ["), 0);
  EXPECT_EQ(report.GetAt(2).Find("\tDistance: 2 ["), 0);
  EXPECT_EQ(report.GetAt(8), "");
}

TEST_F(CLinearMotionPhaseTest, EffectiveTravelSpansTheLowestAndHighestPosition) {
  CApplicationShellStandIn shell("", {{"2", "4"}});
  SetApplicationShell(&shell);
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  const struct {
    double distance;
    bool up;
  } moves[] = {{100, true}, {250, false}, {50, true}};
  for (const auto& move : moves) {
    auto phase = MakePhase("CONSTANT", kLawLinear, kNotGiven, {true, move.distance}, kNotGiven, kNotGiven);
    phase->SetDirectionUp(move.up);
    phases.push_back(std::move(phase));
  }
  // 0, +100, −150, −100: from −150 to +100.
  const CQNTechvalue travel = CLinearMotionPhase::GetEffectiveTravel(phases);
  EXPECT_EQ(travel.GetUnit(), "4");
  EXPECT_DOUBLE_EQ(travel.GetValue("3"), 250);
  EXPECT_DOUBLE_EQ(CLinearMotionPhase::GetEffectiveTravel({}).GetValue("3"), 0);
  SetApplicationShell(nullptr);
}

TEST_F(CLinearMotionPhaseTest, JerkLimitedPointsFollowTheRampsOfTheAcceleration) {
  // 2 s at a mean 1 m/s² with jerk 4 m/s³ from rest: the peak A solves A·(2 − A/4) = 2, so
  // A = 4 − √8, each ramp lasts r = A/4 = 1 − √½ and the peak holds for √2 s. On the first ramp
  // the speed is 4·τ²/2; by symmetry the second ramp starts at 2 − 2·r², and the phase ends at
  // 2 m/s after 2 m (half the end speed times the time).
  auto phase = MakePhase("ACCELERATE", kLawLinear, {true, 2}, {true, 2}, {false, 2}, {false, 1});
  const double r = 1 - std::sqrt(0.5);
  const CQNTechvalue jerk("61", 4);
  const CQNTechvalue startSpeed("20", 0);
  CQNTechvalue startTime("16", 10);
  CurvePoints speeds;
  phase->AddJerkLimitedSpeedPoints(&jerk, speeds, &startTime, &startSpeed);
  ASSERT_EQ(speeds.size(), 13u);
  EXPECT_NEAR(speeds[2].second, 2 * (0.4 * r) * (0.4 * r), 1e-12);
  EXPECT_NEAR(speeds[5].second, 2 * r * r, 1e-12);
  EXPECT_NEAR(speeds[6].second, 2 - 2 * r * r, 1e-12);
  EXPECT_NEAR(speeds[6].first, 10 + r + std::sqrt(2), 1e-12);
  EXPECT_NEAR(speeds.back().second, 2, 1e-12);
  EXPECT_DOUBLE_EQ(speeds.front().first, 10);
  EXPECT_NEAR(speeds.back().first, 12, 1e-12);
  EXPECT_NEAR(startTime.GetValue("16"), 12, 1e-12);

  phase->SetDirectionUp(false);
  CQNTechvalue positionTime("16", 0);
  CQNTechvalue startPosition("3", 5);
  CurvePoints positions;
  phase->AddJerkLimitedPositionPoints(&jerk, positions, &positionTime, &startPosition, &startSpeed);
  ASSERT_EQ(positions.size(), 16u);
  // 4·τ³/6 down from 5 m on the first ramp.
  EXPECT_NEAR(positions[4].second, 5 - 4 * std::pow(0.8 * r, 3) / 6, 1e-12);
  EXPECT_NEAR(positions.back().second, 3, 1e-12);
  EXPECT_NEAR(startPosition.GetValue("3"), 3, 1e-12);
  EXPECT_NEAR(positionTime.GetValue("16"), 2, 1e-12);

  // A jerk the phase cannot have (at most 4·|a|/T) or none draws nothing and keeps the time.
  const CQNTechvalue weakJerk("61", 2);
  CurvePoints none;
  phase->AddJerkLimitedSpeedPoints(&weakJerk, none, &startTime, &startSpeed);
  phase->AddJerkLimitedSpeedPoints(nullptr, none, &startTime, &startSpeed);
  EXPECT_TRUE(none.empty());
  EXPECT_NEAR(startTime.GetValue("16"), 12, 1e-12);
}
