// ProfileEvaluationTest.cpp - the per-phase records of a profile, plain and jerk-limited, the
// values over records, the report dump, the phase texts and the page cells.
#include "motion/evaluation/ProfileEvaluation.h"

#include <gtest/gtest.h>

#include "catalogue/store/CQNSStore.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/evaluation/CSearchReport.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/StandInPhaseKinds.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/PhaseListTestController.h"

namespace {

// A linear phase solved from the given time (0: not given), distance (0: not given), end speed
// (negative: not given) and acceleration (0: not given), starting at vS.
std::unique_ptr<AMotionPhase> MakeSolvedPhase(const char* type, double time, double distance, double endSpeed,
                                              double acceleration, double vS) {
  // The direction is fixed to up, so a BRAKE made here still travels upward and just loses speed
  // on the way.
  auto phase = MakeLinearTestPhase(type, true, time, distance, endSpeed);
  const CQNTechvalue a("81", acceleration);
  phase->SetAcceleration(&a);
  // The checked flags tell Calculate which quantities are given, and it works out the others. A
  // missing end speed is marked by a negative number because 0 is a real end speed, that of
  // braking to rest.
  phase->SetTimeChecked(time != 0);
  phase->SetDistanceChecked(distance != 0);
  phase->SetSpeedChecked(endSpeed >= 0);
  phase->SetAccelerationChecked(acceleration != 0);
  const CQNTechvalue startSpeed("20", vS);
  // vS reaches this one phase and is not a profile's start speed. EXPECT is used because ASSERT
  // needs a function returning void; when solving fails, the test is marked as failed but the
  // phase is still returned.
  EXPECT_TRUE(phase->Calculate(&startSpeed));
  return phase;
}

// Builds a record by hand, without a phase or a solver. The distance is given as a positive number
// and a downward move is expressed by the flag alone, as the travel range and dump tests need it.
CPhaseTechnicalValues MakeRecord(double distance, bool up) {
  CPhaseTechnicalValues record;
  record.SetPhaseInfo("", "CONSTANT", up, kLawLinear);
  record.distance.SetValue("3", distance);
  return record;
}

}  // namespace

using CProfileEvaluationTest = CMechanicsUnitTablesTest;

TEST_F(CProfileEvaluationTest, PlainRecordsFollowThePhasesFromTheStarter) {
  CMotionProfile profile;
  // Up to 1 m/s in 0.5 s (a 2, s 0.25), then braking at 2 m/s² to rest (t 0.5, s 0.25).
  profile.InsertPhase(MakeSolvedPhase("STARTER", 0.5, 0, 1, 0, 0), -1);
  // Solved from distance and acceleration: v² = 1² − 2·2·0.25 = 0. The phase is solved before it
  // joins the profile, so the start speed 1 has to repeat the starter's end speed by hand.
  profile.InsertPhase(MakeSolvedPhase("BRAKE", 0, 0.25, -1, 2, 1), -1);
  // A rotary phase gives no record and does not make the evaluation fail, hence two records from
  // three phases.
  profile.InsertPhase(std::make_unique<CStandInRotativeMotionPhase>(), -1);
  std::vector<CPhaseTechnicalValues> records;
  ASSERT_TRUE(CMotionProfile::EvaluatePhaseValues(records, &profile));
  ASSERT_EQ(records.size(), 2u);
  // Without a start speed the starter's end speed is the speed the profile starts with.
  EXPECT_DOUBLE_EQ(records[0].speedBegin.GetValue("20"), 1);
  EXPECT_TRUE(records[0].IsStarterPhase());
  const CPhaseTechnicalValues& brake = records[1];
  EXPECT_TRUE(brake.IsBrakePhase());
  EXPECT_DOUBLE_EQ(brake.speedBegin.GetValue("20"), 1);
  EXPECT_DOUBLE_EQ(brake.speedEnd.GetValue("20"), 0);
  // The maximal and effective accelerations carry the minus sign of braking, whereas
  // lawAccelerationSlowEnd holds the magnitude 2.
  EXPECT_DOUBLE_EQ(brake.maxAccelerationBegin.GetValue("81"), -2);
  EXPECT_DOUBLE_EQ(brake.effAccelerationEnd.GetValue("81"), -2);
  EXPECT_DOUBLE_EQ(brake.lawAccelerationSlowEnd.GetValue("81"), 2);
  EXPECT_DOUBLE_EQ(brake.averageSpeed.GetValue("20"), 0.5);
  EXPECT_DOUBLE_EQ(brake.phaseTime.GetValue("16"), 0.5);
  EXPECT_DOUBLE_EQ(brake.distance.GetValue("3"), 0.25);
  EXPECT_EQ(brake.distance.GetUnit(), "3");
  EXPECT_FALSE(brake.higherOrderLaw);
  // The 2 comes from the starter, 1 m/s in 0.5 s, and not from the brake's −2; the check after the
  // erase depends on that difference.
  EXPECT_DOUBLE_EQ(GetMaxPhaseAcceleration(records).GetValue("81"), 2);
  EXPECT_DOUBLE_EQ(GetMaxPhaseSpeed(records).GetValue("20"), 1);
  // Braking alone never raises the maximum acceleration.
  records.erase(records.begin());
  EXPECT_EQ(GetMaxPhaseAcceleration(records).GetValue("81"), 0);

  CMotionProfile rotative;
  rotative.InsertPhase(std::make_unique<CStandInRotativeMotionPhase>(), -1);
  // The brake's record is still in the list at this point, so the empty check that follows shows
  // that a failing evaluation also clears old results.
  EXPECT_FALSE(CMotionProfile::EvaluatePhaseValues(records, &rotative));
  EXPECT_TRUE(records.empty());
  EXPECT_FALSE(CMotionProfile::EvaluatePhaseValues(records, nullptr));
}

TEST_F(CProfileEvaluationTest, JerkLimitationSplitsAPhaseIntoThree) {
  CPhaseListTestController controller;
  // 1 s at a mean 2 m/s² from rest: 1 m, up to 2 m/s.
  controller.GetMotionProfile().InsertPhase(MakeSolvedPhase("ACCELERATE", 1, 0, -1, 2, 0), -1);
  // If this speed were used, the first record would begin at 5 m/s and not at 0.
  controller.GetMotionProfile().SetStartSpeed(5.0);
  controller.SetJerkLimitation(true);
  // With a mean acceleration a = 2 over T = 1 s, the ramps must satisfy 16·tRamp·(1 − tRamp) = 2.
  // That has two distinct solutions only for a jerk above 4·a/T = 8, and the smaller one is the
  // ramp time. At 8 both ramps would take 0.5 s and leave no middle part.
  controller.SetJerk(CQNTechvalue("61", 16));
  std::vector<CPhaseTechnicalValues> records;
  ASSERT_TRUE(EvaluateJerkLimitedPhaseValues(records, &controller));
  ASSERT_EQ(records.size(), 3u);
  // tRamp = (1 − 1/√2)/2, A = 16·tRamp; the speeds at the ramps' ends are 16·tRamp²/2 and 2 − that.
  const double tRamp = 0.1464466094067262;
  // The middle part lasts what the two ramps leave of the second: 1 − 2·0.14645 = 0.70711.
  const double expectedTimes[] = {tRamp, 0.7071067811865476, tRamp};
  const double expectedEndSpeeds[] = {0.17157287525381, 1.82842712474619, 2};
  double distance = 0, previousEnd = 0;
  for (int i = 0; i < 3; ++i) {
    const CPhaseTechnicalValues& record = records[static_cast<size_t>(i)];
    EXPECT_NEAR(record.phaseTime.GetValue("16"), expectedTimes[i], 1e-14) << i;
    EXPECT_NEAR(record.speedEnd.GetValue("20"), expectedEndSpeeds[i], 1e-12) << i;
    // The profile's start speed is not used.
    EXPECT_DOUBLE_EQ(record.speedBegin.GetValue("20"), previousEnd) << i;
    EXPECT_TRUE(record.IsAccelerationPhase());
    // Carried into the next round, so the three records must join without a jump in speed,
    // starting from 0.
    previousEnd = record.speedEnd.GetValue("20");
    distance += record.distance.GetValue("3");
  }
  // Splitting must keep the phase's 1 m as well as its end speed of 2 m/s.
  EXPECT_NEAR(distance, 1, 1e-12);
  // The peak 16·0.14645 = 2.343 lies above the mean of 2, because the ramps contribute less than
  // the mean.
  EXPECT_NEAR(records[0].maxAccelerationEnd.GetValue("81"), 2.3431457505076194, 1e-12);
  EXPECT_EQ(records[0].maxAccelerationBegin.GetValue("81"), 0);
  EXPECT_EQ(records[1].accelerationForPMax.GetValue("81"), 0);
  EXPECT_EQ(records[2].effAccelerationEnd.GetValue("81"), 0);

  // A jerk of 4·a/T leaves no jerk-limited motion; without limitation there is none either.
  for (const bool limited : {true, false}) {
    // The jerk of 16 in the second round would split the phase if the limitation were on, so that
    // round tests the switch and the first one the limit value.
    controller.SetJerkLimitation(limited);
    controller.SetJerk(CQNTechvalue("61", limited ? 8 : 16));
    ASSERT_TRUE(EvaluateJerkLimitedPhaseValues(records, &controller));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_DOUBLE_EQ(records[0].maxAccelerationBegin.GetValue("81"), 2);
    EXPECT_EQ(records[0].speedBegin.GetValue("20"), 0);
  }
  EXPECT_FALSE(EvaluateJerkLimitedPhaseValues(records, nullptr));
}

TEST_F(CProfileEvaluationTest, TravelRangeAndMasses) {
  // Positions 2, −1, 1: highest 2, lowest −1.
  std::vector<CPhaseTechnicalValues> records = {MakeRecord(2, true), MakeRecord(3, false),
                                                MakeRecord(2, true)};
  records[1].additionalMass.SetValue("28", 4);
  // The range is 2 − (−1) = 3, which differs from both the net move of 1 and the whole path of 7.
  EXPECT_DOUBLE_EQ(GetProfileTravelRange(records).GetValue("3"), 3);
  // The load of 10 plus the largest additional mass, 4 in the second record, gives 14.
  EXPECT_DOUBLE_EQ(GetMaximalMovedMass(records, CQNTechvalue("28", 10)).GetValue("28"), 14);
  EXPECT_EQ(GetProfileTravelRange({}).GetValue("3"), 0);
}

TEST_F(CProfileEvaluationTest, TheDumpListsEveryRecord) {
  CMotionProfile profile;
  profile.InsertPhase(MakeSolvedPhase("ACCELERATE", 1, 0, -1, 2, 0), -1);
  std::vector<CPhaseTechnicalValues> records;
  ASSERT_TRUE(CMotionProfile::EvaluatePhaseValues(records, &profile));
  records.push_back(MakeRecord(0.5, false));
  CSearchReport report;
  TraceMotionProfile(report, records);
  const CLunexStringList& lines = report.GetLines();
  // Two heading lines, then per record its number, eight flags and fifteen values.
  ASSERT_EQ(lines.GetSize(), 2 + 2 * 24);
  // Each record takes 24 lines: the first starts at index 2 and the second at 26. Within a record
  // the number is at offset 0, the flags at 1 to 8 and the values from 9, so index 11 is the first
  // value. Adding a line to the dump shifts these indices.
  EXPECT_EQ(lines[0], " Motionprofile is detailed.");
  EXPECT_EQ(lines[1], " Motion Phases:");
  EXPECT_EQ(lines[2], "  Phase Nr: 1");
  EXPECT_EQ(lines[3], "   DirectionUp:TRUE");
  EXPECT_EQ(lines[5], "   AccelerationPhase:TRUE");
  EXPECT_EQ(lines[11], "   Max. Acceleration Begin:2");
  EXPECT_EQ(lines[22], "   Distance:1 [m]");
  EXPECT_EQ(lines[24], "   Additional Mass:0.000 [kg]");
  EXPECT_EQ(lines[26], "  Phase Nr: 2");
  EXPECT_EQ(lines[27], "   DirectionUp:FALSE");
}

TEST_F(CProfileEvaluationTest, PhaseTexts) {
  CMotionPhaseInfo info;
  // A default info has no name, so neither the line break nor a name follows the direction.
  EXPECT_EQ(info.GetTypeDirectionNameText(), "OTHER_MOTION / direction up");
  info.name = "Feed";
  info.directionUp = false;
  // The name goes on a second line, separated by the character reference for a line feed.
  EXPECT_EQ(info.GetTypeDirectionNameText(), "OTHER_MOTION / direction down&#10;Feed");
  EXPECT_EQ(info.GetLawText(), "LAW_LINEAR");
}

TEST_F(CProfileEvaluationTest, CellsCarryTheDirectionOfPositiveValues) {
  const struct {
    double value;
    bool up;
    const char* expected;
  } distances[] = {{0.5, false, "-0.5"}, {0.5, true, "+0.5"}, {0, false, "0"}, {-0.5, true, "-0.5"}};
  // A positive value gets its sign from the direction, zero gets none, and a value that is already
  // negative keeps its single minus under direction up.
  for (const auto& c : distances) {
    const CQNTechvalue distance("3", c.value);
    WritePhaseDistanceCell(&distance, "SN0.CELLS", c.up);
    EXPECT_EQ(Text("SN0.CELLS.DISTANCE"), c.expected) << c.value << c.up;
  }
  const CQNTechvalue time("16", 1.25);
  WritePhaseTimeCell(&time, "SN0.CELLS");
  EXPECT_EQ(Text("SN0.CELLS.TIME"), "1.25");
  // 1/min cells of a speed in rad/s.
  const CQNTechvalue speed("63", 0.10471975511965977);
  WritePhaseEndSpeedCell(&speed, "SN0.CELLS", false, "64");
  EXPECT_EQ(Text("SN0.CELLS.END_SPEED"), "-1");
  WritePhaseStartSpeedCell(&speed, "SN0.CELLS", true, "64");
  EXPECT_EQ(Text("SN0.CELLS.START_SPEED"), "+1");
  const CQNTechvalue acceleration("81", -2);
  // This cell takes no direction, so the value's own sign is shown.
  WritePhaseAccelerationCell(&acceleration, "SN0.CELLS");
  EXPECT_EQ(Text("SN0.CELLS.ACCELERATION"), "-2");
  // A null value leaves the cell as it was; the −2 is still the text of the call before.
  WritePhaseAccelerationCell(nullptr, "SN0.CELLS");
  EXPECT_EQ(Text("SN0.CELLS.ACCELERATION"), "-2");
}
