// CRotativeMotionPhaseTest.cpp - completion and type corrections of the rotative phase, its page
// variables, its sampled values and its place in the motion class table.
#include "profiles/phase/CRotativeMotionPhase.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/text/CLunexStringList.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/tests/ProfilesTestSupport.h"

namespace rotative_phase_test {

// Builds rotative phases from given and not given values, completes them from a start speed and
// compares the results with hand-worked numbers. One helper fills a phase's time, angle, end speed
// and angular acceleration together with a flag for each, and the tests then calculate, sample,
// show or store that phase. Calculation depends on the start speed passed in, because a phase does
// not hold the speed it begins with. The page and profile tests go through the keyed store under
// the session "SN0".
struct GivenValue {
  bool given;
  double value;
};
// The flag decides, not the number: a given end speed of 0 is {true, 0} and means standstill,
// while this one leaves the value to be worked out.
constexpr GivenValue kNotGiven{false, 0};

// Time "16", angle "70", end speed "63" and angular acceleration "85".
std::unique_ptr<CRotativeMotionPhase> MakeRotativePhase(const char* type, const char* law, GivenValue time,
                                                        GivenValue angle, GivenValue endSpeed,
                                                        GivenValue acceleration) {
  auto phase = std::make_unique<CRotativeMotionPhase>();
  phase->SetPhaseType(type);
  phase->SetMotionLaw(law);
  // Values are set even when they are not given, so a case can show whether an old number is kept
  // or replaced. These objects end with the function while the phase lives on, so the phase must
  // not hold on to their addresses.
  const CQNTechvalue t("16", time.value), s("70", angle.value), v("63", endSpeed.value),
      a("85", acceleration.value);
  phase->SetTime(&t);
  phase->SetAngle(&s);
  phase->SetEndSpeed(&v);
  phase->SetAngularAcceleration(&a);
  // All four flags are written, false as well as true, so no case depends on the flags a new phase
  // starts with.
  phase->SetTimeChecked(time.given);
  phase->SetAngleChecked(angle.given);
  phase->SetSpeedChecked(endSpeed.given);
  phase->SetAngularAccelerationChecked(acceleration.given);
  return phase;
}

}  // namespace rotative_phase_test

using CRotativeMotionPhaseTest = CProfilesTest;

TEST_F(CRotativeMotionPhaseTest, CalculateCompletesAndCorrectsTheType) {
  const struct {
    const char* name;
    const char* type;
    const char* law;
    // Speed at the end of the preceding phase, in rad/s. It turns a WAIT at 2 into a CONSTANT, and
    // a CONSTANT at 0 into a WAIT.
    double startSpeed;
    // A value that is not given may still matter. At rest no time covers an angle of 5, so the
    // stored time of 4 stays and the angle becomes 0; at 2 rad/s an angle of 6 replaces that 4 by
    // 6/2 = 3 s.
    rotative_phase_test::GivenValue time, angle, endSpeed, acceleration;
    const char* expectedType;
    // Expected time, angle, end speed and acceleration. The ramp from rest over 4 rad in 2 s ends
    // at 2·4/2 = 4 rad/s, so it accelerates at 4/2 = 2 rad/s². The starter runs at its end speed
    // throughout: 3·2 = 6 rad with no acceleration, where a ramp would cover 3 rad. The imported
    // row ignores its start speed of 9 and keeps all its numbers, even the ones not given.
    double T, S, v, a;
  } cases[] = {
      {"a wait in motion runs on at its start speed",
       "WAIT",
       kLawLinear,
       2,
       {true, 3},
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       "CONSTANT",
       3,
       6,
       2,
       0},
      {"a constant phase at rest with only its angle keeps its time",
       "CONSTANT",
       kLawLinear,
       0,
       {false, 4},
       {true, 5},
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       "WAIT",
       4,
       0,
       0,
       0},
      {"a constant phase with only its angle takes the time it needs",
       "CONSTANT",
       kLawLinear,
       2,
       {false, 4},
       {true, 6},
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       "CONSTANT",
       3,
       6,
       2,
       0},
      {"a ramp from rest",
       "ACCELERATE",
       kLawLinear,
       0,
       {true, 2},
       {true, 4},
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       "ACCELERATE",
       2,
       4,
       4,
       2},
      {"a braking ramp holds a negative acceleration",
       "BRAKE",
       kLawLinear,
       4,
       {true, 2},
       {true, 4},
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       "BRAKE",
       2,
       4,
       0,
       -2},
      {"an accelerating phase that ends slower brakes",
       "ACCELERATE",
       kLawLinear,
       4,
       {true, 2},
       rotative_phase_test::kNotGiven,
       {true, 0},
       rotative_phase_test::kNotGiven,
       "BRAKE",
       2,
       4,
       0,
       -2},
      {"a ramp that keeps its speed is constant",
       "ACCELERATE",
       kLawLinear,
       3,
       {true, 2},
       {true, 6},
       rotative_phase_test::kNotGiven,
       rotative_phase_test::kNotGiven,
       "CONSTANT",
       2,
       6,
       3,
       0},
      {"a starter keeps its type",
       "STARTER",
       kLawLinear,
       0,
       {true, 2},
       rotative_phase_test::kNotGiven,
       {true, 3},
       rotative_phase_test::kNotGiven,
       "STARTER",
       2,
       6,
       3,
       0},
      {"an imported phase is left as it is",
       "ACCELERATE",
       kLawCAMImport,
       9,
       {true, 1},
       {true, 1},
       {false, 7},
       {false, -3},
       "ACCELERATE",
       1,
       1,
       7,
       -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Calculate changes the type and the values in place, so each row needs a phase of its own.
    auto phase =
        rotative_phase_test::MakeRotativePhase(c.type, c.law, c.time, c.angle, c.endSpeed, c.acceleration);
    const CQNTechvalue startSpeed("63", c.startSpeed);
    EXPECT_TRUE(phase->Calculate(&startSpeed));
    EXPECT_EQ(phase->GetPhaseType(), c.expectedType);
    EXPECT_NEAR(phase->GetTime()->GetValue("16"), c.T, 1e-12);
    EXPECT_NEAR(phase->GetAngle()->GetValue("70"), c.S, 1e-12);
    EXPECT_NEAR(phase->GetEndSpeed().GetValue("63"), c.v, 1e-12);
    EXPECT_NEAR(phase->GetAcceleration().GetValue("85"), c.a, 1e-12);
  }
}

TEST_F(CRotativeMotionPhaseTest, ARejectedSolutionKeepsTheValuesButJudgesTheType) {
  // From 2 rad/s to −1 rad/s in 1 s: the solver rejects the signs. The stored angle stays, and
  // the type is still judged on the solver's speeds, which fall.
  auto phase = rotative_phase_test::MakeRotativePhase("ACCELERATE", kLawLinear, {true, 1}, {false, 10},
                                                      {true, -1}, rotative_phase_test::kNotGiven);
  const CQNTechvalue startSpeed("63", 2);
  EXPECT_FALSE(phase->Calculate(&startSpeed));
  // An accepted solution would have replaced the 10 by the mean speed times the time, (2 − 1)/2·1
  // = 0.5 rad.
  EXPECT_EQ(phase->GetAngle()->GetValue("70"), 10);
  // A false result therefore does not mean an unchanged phase: the type may already have moved
  // from ACCELERATE to BRAKE.
  EXPECT_EQ(phase->GetPhaseType(), "BRAKE");

  auto untouched =
      rotative_phase_test::MakeRotativePhase("WAIT", kLawLinear, {true, 2}, rotative_phase_test::kNotGiven,
                                             rotative_phase_test::kNotGiven, rotative_phase_test::kNotGiven);
  // Without a start speed there is nothing to judge the type on, so here the type stays too.
  EXPECT_FALSE(untouched->Calculate(nullptr));
  EXPECT_EQ(untouched->GetPhaseType(), "WAIT");
}

TEST_F(CRotativeMotionPhaseTest, SampledValuesReadTheRotativeCalculationUnits) {
  // 1 to 3 rad/s in 1 s at 2 rad/s²: mean 2 rad/s, the peak power at the end, at 3 rad/s.
  auto ramp = rotative_phase_test::MakeRotativePhase("ACCELERATE", kLawLinear, {true, 1}, {true, 2},
                                                     {true, 3}, {true, 2});
  // The phase starts at 4 s on the profile's time axis, which must not shift the results. It is
  // sampled without Calculate, so its four values have to agree already: 1 + 2·1 = 3 rad/s and (1
  // + 3)/2·1 = 2 rad.
  const CQNTechvalue t0("16", 4), s0("70", 0), u("63", 1);
  EXPECT_DOUBLE_EQ(ramp->GetAverageSpeed(&t0, &s0, &u).GetValue("63"), 2);
  EXPECT_DOUBLE_EQ(ramp->GetSpeedForPMax(&t0, &s0, &u).GetValue("63"), 3);
  EXPECT_DOUBLE_EQ(ramp->GetAccelerationForTMax(&t0, &s0, &u).GetValue("85"), 2);
  auto imported = rotative_phase_test::MakeRotativePhase("BRAKE", kLawCAMImport, {true, 1}, {true, 3},
                                                         rotative_phase_test::kNotGiven, {false, -7});
  // An imported phase answers with its stored acceleration, although that is not marked as given,
  // and needs no start values, so null is accepted here.
  EXPECT_EQ(imported->GetEffectiveAcceleration(nullptr).GetValue("85"), -7);
  EXPECT_EQ(imported->GetLawAcceleration(nullptr, nullptr, nullptr, true).GetValue("85"), -7);
}

TEST_F(CRotativeMotionPhaseTest, WriteToDialogShowsGivenValuesAndBrakingMagnitude) {
  auto brake = rotative_phase_test::MakeRotativePhase("BRAKE", kLawLinear, {true, 2}, {false, 10}, {true, 0},
                                                      {true, -5});
  brake->SetDirectionUp(false);
  brake->SetName("stop");
  const CQNTechvalue torque("37", 1.5);
  brake->SetTorque(&torque);
  brake->WriteToDialog("SN0");
  const CLunexString base = "SN0.DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.";
  EXPECT_EQ(Text(base + "DIRECTION"), "DOWN");
  EXPECT_EQ(Text(base + "NAME"), "stop");
  EXPECT_EQ(Text(base + "PHASETYPE"), "BRAKE");
  EXPECT_EQ(Text(base + "ANGULAR_ACCELERATION"), "5");
  EXPECT_EQ(Text(base + "ANGULAR_ACCELERATION_UNIT"), "85");
  EXPECT_EQ(Text(base + "ANGULAR_ACCELERATION_CHECKED"), "true");
  EXPECT_EQ(Text(base + "TIME"), "2");
  // The stored 10 is not given, so the page gets 0 and an unchecked box.
  EXPECT_EQ(Text(base + "ANGLE"), "0");
  EXPECT_EQ(Text(base + "ANGLE_CHECKED"), "false");
  EXPECT_EQ(Text(base + "SPEED"), "0");
  // The speed also shows 0, but as a given value; only this flag tells the two apart.
  EXPECT_EQ(Text(base + "ENDSPEED_CHECKED"), "true");
  EXPECT_EQ(Text(base + "TORQUE"), "1.5");
  // The unit is written even though no inertia was set.
  EXPECT_EQ(Text(base + "ADDITIONAL_INERTIA_UNIT"), "69");
  // The stored value keeps its sign: only the page shows the magnitude.
  EXPECT_EQ(brake->GetAcceleration().GetValue("85"), -5);
}

TEST_F(CRotativeMotionPhaseTest, TheClassTableCreatesItAndAProfileKeepsIt) {
  // Create hands over a raw pointer that the caller owns.
  std::unique_ptr<AMotionPhase> created(CMotionProfile::Create(2));
  ASSERT_NE(dynamic_cast<CRotativeMotionPhase*>(created.get()), nullptr);
  EXPECT_EQ(created->GetKind(), 2);

  CMotionProfile profile;
  auto phase =
      rotative_phase_test::MakeRotativePhase("ACCELERATE", kLawLinear, {true, 2}, {true, 4},
                                             rotative_phase_test::kNotGiven, rotative_phase_test::kNotGiven);
  const CQNTechvalue inertia("69", 0.25);
  phase->SetAdditionalInertia(&inertia);
  // The profile takes ownership, so the local pointer is empty from here on; −1 appends at the
  // end.
  profile.InsertPhase(std::move(phase), -1);
  ASSERT_TRUE(profile.Save("SN0.PROFILE"));
  // Loading into a second profile makes sure the values come from the store and not from the phase
  // inserted above.
  CMotionProfile loaded;
  ASSERT_TRUE(loaded.Load("SN0.PROFILE"));
  ASSERT_EQ(loaded.GetPhaseCount(), 1);
  // The pointer belongs to the loaded profile. The cast shows that the stored kind brought back
  // the rotative class and not just some phase.
  const auto* back = dynamic_cast<const CRotativeMotionPhase*>(loaded.GetPhase(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetAngle()->GetValue("70"), 4);
  EXPECT_EQ(back->GetAdditionalInertia()->GetValue("69"), 0.25);
  EXPECT_TRUE(back->IsAngleChecked());
  CLunexStringList trace;
  back->Trace(trace);
  // The count covers every line Trace writes, so adding or dropping one there changes this number.
  EXPECT_EQ(trace.GetSize(), 9);
}
