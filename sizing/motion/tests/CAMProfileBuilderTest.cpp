// CAMProfileBuilderTest.cpp - CAM tables turned into phases: segment by segment, reduced by the
// preset, through a change of direction and a standstill.
#include "motion/cam/ACAMProfileBuilder.h"

#include <gtest/gtest.h>

#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/cam/CAMTableData.h"
#include "motion/phase/CStandInMotionPhase.h"
#include "motion/profile/CMotionProfile.h"

namespace {

// Turns CAM tables into motion profiles and compares the resulting phases with values worked out
// by hand. Table values are percentages of the cycle distance, and the cycle time is shared evenly
// among the segments, so a test fixes distances and speeds through the table and the two cycle
// values it passes to BuildProfile. The linear and the rotative builder go through the same
// expected rows, which hold plain numbers read in the phase's own units. The later tests cover the
// loads and flags stored in the phases, the refusals, and the two sign and type rules used for the
// phases.
struct ExpectedCamPhase {
  const char* type;
  bool up;
  double distance, endSpeed, acceleration, time;
};

// The start speed is stored even when hasStartSpeed is false; that flag separates a table without
// one from a table that starts at speed 0.
CAMTableData MakeCamTable(std::vector<double> positions, bool hasStartSpeed = false, double startSpeed = 0) {
  CAMTableData table;
  table.slavePositions = std::move(positions);
  table.hasStartSpeed = hasStartSpeed;
  table.startSpeed = startSpeed;
  return table;
}

// 1024 positions rising evenly to 100.
CAMTableData MakeEvenCamTable() {
  std::vector<double> positions;
  // A position is the end of its segment and the start at 0 is implied, so the first value is
  // 100/1024 and the last exactly 100.
  for (int i = 0; i < kCAMTableLines; ++i) positions.push_back(100.0 * (i + 1) / kCAMTableLines);
  return MakeCamTable(positions, true, 2);
}

// The index must lie below the phase count, as the pointer is dereferenced directly. A phase of
// another class makes the reference cast throw std::bad_cast, which fails the test.
const CStandInMotionPhase& CamPhase(const CMotionProfile& profile, int index) {
  return dynamic_cast<const CStandInMotionPhase&>(*profile.GetPhase(index));
}

// The count is asserted first so that the loop only asks for phases that exist. ASSERT leaves just
// this function, so the caller's own checks still run after a mismatch.
void ExpectCamPhases(const CMotionProfile& profile, const std::vector<ExpectedCamPhase>& expected) {
  ASSERT_EQ(profile.GetPhaseCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "phase " << i);
    const CStandInMotionPhase& phase = CamPhase(profile, static_cast<int>(i));
    const CQNTechvalue distance = phase.GetDistance();
    const CQNTechvalue speed = phase.GetEndSpeed();
    const CQNTechvalue acceleration = phase.GetAcceleration();
    EXPECT_EQ(phase.GetPhaseType(), expected[i].type);
    EXPECT_EQ(phase.IsDirectionUp(), expected[i].up);
    // Asking for the value in the unit it already has avoids naming one, so the same row fits
    // metres and angles.
    EXPECT_NEAR(distance.GetValue(distance.GetUnit()), expected[i].distance, 1e-12);
    EXPECT_NEAR(speed.GetValue(speed.GetUnit()), expected[i].endSpeed, 1e-12);
    EXPECT_NEAR(acceleration.GetValue(acceleration.GetUnit()), expected[i].acceleration, 1e-12);
    EXPECT_NEAR(phase.GetTime()->GetValue("16"), expected[i].time, 1e-12);
    EXPECT_EQ(phase.GetMotionLaw(), "LAW_CAM_IMPORT");
  }
}

}  // namespace

using CAMProfileBuilderTest = CMechanicsUnitTablesTest;

TEST_F(CAMProfileBuilderTest, AnEvenTableAtItsOwnSpeedIsConstantThroughout) {
  // 2.048 m in 1.024 s at the start speed 2 m/s: every segment 2 mm in 1 ms.
  const CAMTableData table = MakeEvenCamTable();
  // The two null pointers mean no load and no additional mass; the last argument is the direction
  // that counts as up.
  CCAMLinearProfileBuilder builder(&table, "cam", nullptr, nullptr, true);
  CMotionProfile profile;
  CLunexString error;
  // The final true asks for the whole table, one segment per value; with false the CAM_POINTS
  // preset thins it out.
  ASSERT_TRUE(
      builder.BuildProfile(&profile, error, CQNTechvalue("16", 1.024), CQNTechvalue("3", 2.048), true));
  ASSERT_EQ(profile.GetPhaseCount(), 1024);
  EXPECT_EQ(profile.GetStartSpeed().GetValue("20"), 2);
  for (int i = 0; i < profile.GetPhaseCount(); ++i) {
    const CStandInMotionPhase& phase = CamPhase(profile, i);
    // Neighbouring positions are rounded, so the computed acceleration need not be exactly 0; the
    // type still comes out constant because tiny accelerations count as none.
    ASSERT_EQ(phase.GetPhaseType(), "CONSTANT") << i;
    ASSERT_NEAR(phase.GetDistance().GetValue("3"), 0.002, 1e-12) << i;
    ASSERT_NEAR(phase.GetTime()->GetValue("16"), 0.001, 1e-15) << i;
  }
  // The tolerance is wider than for one segment because 1024 rounding errors add up in the total.
  EXPECT_NEAR(profile.GetTotalTime().GetValue("16"), 1.024, 1e-9);
}

TEST_F(CAMProfileBuilderTest, TheReducedProfileVisitsEveryPresetValue) {
  const struct {
    const char* preset;  // null: absent
    int segments;
  } cases[] = {
      {nullptr, 64},
      {"16", 64},
      {"32", 32},
      {"1024", 1},
      // Outside 1 .. 1024 the preset is taken as 16.
      {"0", 64},
      {"-3", 64},
      {"5000", 64},
  };
  const CAMTableData table = MakeEvenCamTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset != nullptr ? c.preset : "absent");
    (void)CQNSStore::Remove("SN0.PROJECT.SETTINGS.CAM_POINTS");
    // The setting is removed before each row and written only for rows that have one, so the null
    // row meets a store without the key and shows the default of 16.
    if (c.preset != nullptr) {
      ASSERT_TRUE(CQNSStore::SetString("SN0.PROJECT.SETTINGS.CAM_POINTS", c.preset));
    }
    CCAMLinearProfileBuilder builder(&table, "cam", nullptr, nullptr, true);
    CMotionProfile profile;
    CLunexString error;
    ASSERT_TRUE(
        builder.BuildProfile(&profile, error, CQNTechvalue("16", 1.024), CQNTechvalue("3", 2.048), false));
    ASSERT_EQ(profile.GetPhaseCount(), c.segments);
    for (int i = 0; i < c.segments; ++i) {
      // The time is shared evenly even though the first segment, ending at the very first table
      // value, covers far less distance than the others.
      ASSERT_NEAR(CamPhase(profile, i).GetTime()->GetValue("16"), 1.024 / c.segments, 1e-12) << i;
    }
    // The last visited value is 1024 - p + 1 out of 1024: the profile ends that short of 2.048 m.
    const int preset = 1024 / c.segments;
    // With preset 16 the visited values are number 1, 17 and so on up to 1009, which ends at 2.048
    // · 1009/1024 = 2.018 m. With preset 1024 only the first value is visited, giving one phase of
    // 1.024 s over 2 mm.
    double distance = 0;
    for (int i = 0; i < c.segments; ++i) distance += CamPhase(profile, i).GetDistance().GetValue("3");
    EXPECT_NEAR(distance, 2.048 * (1024 - preset + 1) / 1024, 1e-9);
  }
}

// The speed at the end of a segment is its mean speed, and the acceleration is the change from the
// speed before divided by the segment time. A segment whose speed changes sign is split at
// standstill into a brake and an acceleration the other way.
TEST_F(CAMProfileBuilderTest, SegmentsBecomePhases) {
  // Cycle time 1 s per table value and cycle distance 1 m: a segment of x % moves x/100 m in 1 s.
  const struct {
    const char* label;
    CAMTableData table;
    // False swaps the direction of the phases and nothing else: distances, speeds and
    // accelerations keep their numbers, as the first two rows show.
    bool directionUp;
    // Without a start speed in the table it is the mean speed of the first segment: 50 % of 1 m in
    // 1 s gives 0.5. It keeps the sign of the table's movement, -0.25 for a table starting at -25,
    // and does not follow directionUp.
    double startSpeed;  // of the profile afterwards
    // The number of phases need not match the number of table values: four values with one
    // reversal give five phases, and two standing values without a start speed give one. Speeds
    // inside a phase are positive, the direction being held by the flag, so an acceleration above
    // 0 means getting faster whichever way the phase moves.
    std::vector<ExpectedCamPhase> phases;
  } cases[] = {
      // Up at 0.5 m/s, then back: in the third segment the mean speed is -0.5, so the speed falls
      // from 0.5 at -1 m/s²: 0.5 s and 0.125 m to standstill, 0.5 s and 0.125 m back to 0.5.
      {"up and down",
       MakeCamTable({50, 100, 50, 0}),
       true,
       0.5,
       {{"CONSTANT", true, 0.5, 0.5, 0, 1},
        {"CONSTANT", true, 0.5, 0.5, 0, 1},
        {"BRAKE", true, 0.125, 0, -1, 0.5},
        {"ACCELERATE", false, 0.125, 0.5, 1, 0.5},
        {"CONSTANT", false, 0.5, 0.5, 0, 1}}},
      {"up and down, the assistant moving down",
       MakeCamTable({50, 100, 50, 0}),
       false,
       0.5,
       {{"CONSTANT", false, 0.5, 0.5, 0, 1},
        {"CONSTANT", false, 0.5, 0.5, 0, 1},
        {"BRAKE", false, 0.125, 0, -1, 0.5},
        {"ACCELERATE", true, 0.125, 0.5, 1, 0.5},
        {"CONSTANT", true, 0.5, 0.5, 0, 1}}},
      // Speeding up backwards: -0.25 m/s, then a mean of -0.5 at -0.25 m/s², which the phase
      // moving down holds as +0.25.
      {"negative segments",
       MakeCamTable({-25, -75}),
       true,
       -0.25,
       {{"CONSTANT", false, 0.25, 0.25, 0, 1}, {"ACCELERATE", false, 0.5, 0.5, 0.25, 1}}},
      // Back at -0.5 m/s, then standing: braking from -0.5 at +0.5 m/s² covers 0.25 m back in
      // the whole segment, so the profile lasts the full 3 s.
      {"standstill after moving back",
       MakeCamTable({50, 0, 0}),
       true,
       0.5,
       {{"CONSTANT", true, 0.5, 0.5, 0, 1},
        {"BRAKE", true, 0.125, 0, -1, 0.5},
        {"ACCELERATE", false, 0.125, 0.5, 1, 0.5},
        {"BRAKE", false, 0.25, 0, -0.5, 1}}},
      // Without a start speed the first standing segment adds nothing; the next one stands for dt.
      {"standing still", MakeCamTable({0, 0}), true, 0, {{"CONSTANT", true, 0, 0, 0, 1}}},
      // With 0.3 m/s the first segment keeps the speed over no distance, the next brakes over
      // 0.3²/(2·0.3) = 0.15 m.
      {"standing still from a start speed",
       MakeCamTable({0, 0}, true, 0.3),
       true,
       0.3,
       {{"CONSTANT", true, 0, 0.3, 0, 1}, {"BRAKE", true, 0.15, 0, -0.3, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const double cycleTime = static_cast<double>(c.table.slavePositions.size());
    // Both builders must agree on the arithmetic; only units and the kind of phase may differ.
    for (const bool linear : {true, false}) {
      SCOPED_TRACE(linear ? "linear" : "rotative");
      std::unique_ptr<ACAMProfileBuilder> builder;
      if (linear) {
        builder =
            std::make_unique<CCAMLinearProfileBuilder>(&c.table, "cam", nullptr, nullptr, c.directionUp);
      } else {
        builder =
            std::make_unique<CCAMRotativeProfileBuilder>(&c.table, "cam", nullptr, nullptr, c.directionUp);
      }
      CMotionProfile profile;
      CLunexString error;
      // The cycle distance is 1 in the builder's own unit, so the percentages give the same
      // numbers for a length and for an angle.
      ASSERT_TRUE(builder->BuildProfile(&profile, error, CQNTechvalue("16", cycleTime),
                                        CQNTechvalue(builder->GetDistanceUnit(), 1), true));
      ExpectCamPhases(profile, c.phases);
      EXPECT_NEAR(profile.GetStartSpeed().GetValue(builder->GetSpeedUnit()), c.startSpeed, 1e-12);
      EXPECT_EQ(profile.GetPhase(0)->GetKind(), linear ? 1 : 2);
    }
  }
}

TEST_F(CAMProfileBuilderTest, EveryPhaseCarriesTheLoadsNameAndGivenFlags) {
  const CAMTableData table = MakeCamTable({50, 100});
  const CQNTechvalue force("33", 120);
  const CQNTechvalue mass("28", 4);
  CCAMLinearProfileBuilder linear(&table, "knife", &force, &mass, true);
  CMotionProfile profile;
  CLunexString error;
  ASSERT_TRUE(linear.BuildProfile(&profile, error, CQNTechvalue("16", 2), CQNTechvalue("3", 1), true));
  const CMotionPhaseData& data = profile.GetPhase(1)->GetData();
  EXPECT_EQ(data.GetDouble("ID_FEED_FORCE", "33"), 120);
  EXPECT_EQ(data.GetDouble("ID_ADDITIONAL_MASS", "28"), 4);
  EXPECT_EQ(data.GetText("ID_NAME"), "knife");
  // Distance and time follow directly from the table and the cycle values and are marked as given;
  // acceleration and speed are results and must stay unmarked.
  EXPECT_TRUE(data.GetFlag("ID_DISTANCE_CHECKED"));
  EXPECT_TRUE(data.GetFlag("ID_TIME_CHECKED"));
  EXPECT_FALSE(data.GetFlag("ID_ACCELERATION_CHECKED"));
  EXPECT_FALSE(data.GetFlag("ID_SPEED_CHECKED"));

  const CQNTechvalue torque("37", 7);
  const CQNTechvalue inertia("69", 0.5);
  CCAMRotativeProfileBuilder rotative(&table, "knife", &torque, &inertia, true);
  CMotionProfile rotary;
  ASSERT_TRUE(rotative.BuildProfile(&rotary, error, CQNTechvalue("16", 2), CQNTechvalue("70", 6), true));
  EXPECT_EQ(rotary.GetPhase(0)->GetData().GetDouble("ID_TORQUE", "37"), 7);
  EXPECT_EQ(rotary.GetPhase(0)->GetData().GetDouble("ID_ADDITIONAL_INERTIA", "69"), 0.5);
  // The second segment runs from 50 to 100 %, half of the cycle angle 6, hence 3.
  EXPECT_EQ(rotary.GetPhase(1)->GetData().GetDouble("ID_ANGLE", "70"), 3);
  EXPECT_TRUE(rotary.GetPhase(1)->GetData().GetFlag("ID_ANGLE_CHECKED"));
}

// Two kinds of refusal are kept apart: a null table or a null profile is a wrong call and gets an
// error key, while a table without positions returns false silently and leaves the profile without
// phases.
TEST_F(CAMProfileBuilderTest, NothingToBuild) {
  const CAMTableData empty;
  CMotionProfile profile;
  CLunexString error;
  CCAMLinearProfileBuilder withoutTable(nullptr, "cam", nullptr, nullptr, true);
  EXPECT_FALSE(withoutTable.BuildProfile(&profile, error, CQNTechvalue("16", 1), CQNTechvalue("3", 1), true));
  EXPECT_EQ(error, "ERROR_INVALID_PARAMETER");
  // Emptied so that the same key found after the next call must come from that call.
  error.Empty();
  CCAMLinearProfileBuilder builder(&empty, "cam", nullptr, nullptr, true);
  EXPECT_FALSE(builder.BuildProfile(nullptr, error, CQNTechvalue("16", 1), CQNTechvalue("3", 1), true));
  EXPECT_EQ(error, "ERROR_INVALID_PARAMETER");
  error.Empty();
  EXPECT_FALSE(builder.BuildProfile(&profile, error, CQNTechvalue("16", 1), CQNTechvalue("3", 1), false));
  EXPECT_EQ(error, "");
  EXPECT_EQ(profile.GetPhaseCount(), 0);
}

// The limit for a constant phase lies between 5e-8 and 2e-7 on either side of 0. Neither rule
// needs unit tables, so this test does without the fixture.
TEST(CAMProfileBuilderRulesTest, PhaseTypesAndSigns) {
  const struct {
    double acceleration;
    const char* type;
  } types[] = {
      {0, "CONSTANT"}, {5e-8, "CONSTANT"}, {-5e-8, "CONSTANT"}, {2e-7, "ACCELERATE"}, {-2e-7, "BRAKE"}};
  for (const auto& t : types)
    EXPECT_EQ(ACAMProfileBuilder::GetPhaseType(t.acceleration), t.type) << t.acceleration;
  // The result has the size of the value and the sign of the reference: 2 with -1 becomes -2. A
  // reference of 0 has no sign to give, so -2 stays -2.
  const struct {
    double value, reference, aligned;
  } signs[] = {{2, -1, -2}, {-2, 1, 2}, {2, 1, 2}, {-2, -1, -2}, {-2, 0, -2}, {0, -1, 0}};
  for (const auto& s : signs)
    EXPECT_EQ(AlignSign(s.value, s.reference), s.aligned) << s.value << " " << s.reference;
}
