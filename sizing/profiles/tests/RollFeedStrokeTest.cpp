// RollFeedStrokeTest.cpp - the roll feed's stroke block on the worked stroke: law "LAW_LINEAR",
// 1 m/s, 4 m/s², 0.05 s to settle.
//
// The ramps take v/a = 0.25 s over a·t²/2 = 0.125 m each. A feed of 1 m is a trapeze of
// 2·0.25 + (1 − 0.25)/1 = 1.25 s with 0.75 s at constant speed; with the settling 1.3 s. A feed
// angle of 90 gives 60·90/(360·1.3) strokes per minute, a cycle of 5.2 s and a rest of 3.9 s; a
// feed time of 0.5 s gives 60/1.8 and a rest of exactly the feed time. A feed of 0.25 m is taken
// up by the two ramps: a triangle of 2·√(0.25/4) = 0.5 s.
#include "profiles/special/CRollFeedMotionProfileData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "motion/laws/MotionLaws.h"
#include "motion/profile/CMotionProfile.h"
#include "profiles/assistants/CRollFeedAssistents.h"
#include "profiles/phase/CLinearMotionPhase.h"
#include "profiles/tests/RollFeedTestSupport.h"

class CRollFeedStrokeTest : public CRollFeedTest {
protected:
  // The worked stroke over 1 m with the feed angle 90.
  static void SetWorkedStroke(CRollFeedMotionProfileData& data) {
    CMotionPhaseData& values = data.GetData();
    values.SetDouble("ID_VELOCITY", 1, "20");
    values.SetDouble("ID_ACCELERATION", 4, "81");
    values.SetDouble("ID_TRANSIENT_TIME", 0.05, "16");
    values.SetDouble("ID_MIN_FEED_LENGTH", 0.1, "3");
    values.SetDouble("ID_MAX_FEED_LENGTH", 1, "3");
    values.SetDouble("ID_FEED_ANGLE", 90, "71");
    values.SetDouble("ID_FEED_TIME", 0.5, "16");
  }
};

TEST_F(CRollFeedStrokeTest, TheStrokeBecomesTheFeedTheSettlingAndTheRestOfTheCycle) {
  const struct {
    const char* name;
    double length, transient, angle;
    bool byTime;
    double strokeRate;
    std::vector<RollFeedPhase> phases;
  } cases[] = {
      {"trapeze by the feed angle",
       1,
       0.05,
       90,
       false,
       11.538461538461538,
       {{"ACCELERATE", 0.25, 0.125},
        {"CONSTANT", 0.75, 0.75},
        {"BRAKE", 0.25, 0.125},
        {"WAIT", 0.05, 0},
        {"WAIT", 3.9, 0}}},
      // The rest is the feed time itself.
      {"trapeze by the feed time",
       1,
       0.05,
       90,
       true,
       33.333333333333336,
       {{"ACCELERATE", 0.25, 0.125},
        {"CONSTANT", 0.75, 0.75},
        {"BRAKE", 0.25, 0.125},
        {"WAIT", 0.05, 0},
        {"WAIT", 0.5, 0}}},
      // Twice the ramp distance equals the length: 0.5 s, 60·90/(360·0.55) per minute, 1.65 s rest.
      {"ramps take the whole length",
       0.25,
       0.05,
       90,
       false,
       60.0 * 90 / (360 * 0.55),
       {{"ACCELERATE", 0.25, 0.125}, {"BRAKE", 0.25, 0.125}, {"WAIT", 0.05, 0}, {"WAIT", 1.65, 0}}},
      {"no settling time",
       1,
       0,
       90,
       false,
       12,
       {{"ACCELERATE", 0.25, 0.125}, {"CONSTANT", 0.75, 0.75}, {"BRAKE", 0.25, 0.125}, {"WAIT", 3.75, 0}}},
      // More than a whole cycle for the feed leaves a negative rest.
      {"feed angle beyond the cycle",
       1,
       0.05,
       400,
       false,
       60.0 * 400 / (360 * 1.3),
       {{"ACCELERATE", 0.25, 0.125}, {"CONSTANT", 0.75, 0.75}, {"BRAKE", 0.25, 0.125}, {"WAIT", 0.05, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRollFeedMotionProfileData data;
    SetWorkedStroke(data);
    data.GetData().SetDouble("ID_MAX_FEED_LENGTH", c.length, "3");
    data.GetData().SetDouble("ID_TRANSIENT_TIME", c.transient, "16");
    data.GetData().SetDouble("ID_FEED_ANGLE", c.angle, "71");
    data.GetData().AddPlainValue("ID_SELECTION_TA",
                                 CVariant(c.byTime ? "VALUE_FEED_TIME" : "VALUE_FEED_ANGLE"));
    CMotionProfile profile;
    CLunexString message = "stale";
    ASSERT_TRUE(data.CreateMotionProfile(profile, message));
    EXPECT_EQ(message, "");
    ExpectRollFeedPhases(profile, c.phases);
    EXPECT_NEAR(data.GetData().GetDouble("ID_STROKE_RATE", "99"), c.strokeRate, kRollFeedTolerance);
  }
}

TEST_F(CRollFeedStrokeTest, TheStrokeIsCheckedAfterTheCommonInputs) {
  const struct {
    const char* name;
    const char* value;
    double number;
    const char* unit;
    const char* message;
  } cases[] = {
      {"no velocity", "ID_VELOCITY", 0, "20", "ERROR_ROLL_FEED_POSITIVE_VELOCITY"},
      {"no acceleration", "ID_ACCELERATION", 0, "81", "ERROR_ROLL_FEED_POSITIVE_ACCELERATION"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRollFeedMotionProfileData data;
    SetWorkedStroke(data);
    data.GetData().SetDouble(c.value, c.number, c.unit);
    CMotionProfile profile;
    CLunexString message;
    EXPECT_FALSE(data.CreateMotionProfile(profile, message));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(profile.GetPhaseCount(), 0);
    // A common input out of range is told first.
    data.GetData().SetDouble("ID_FEED_ANGLE", 0, "71");
    EXPECT_FALSE(data.Validate(message));
    EXPECT_EQ(message, "ERROR_ROLL_FEED_POSITIVE_FEED_ANGLE");
  }
  // A block without the velocity at all fails like a zero one, and the stroke rate stays.
  CRollFeedMotionProfileData data;
  SetWorkedStroke(data);
  data.GetData().RemoveValue("ID_VELOCITY");
  CMotionProfile profile;
  CLunexString message;
  EXPECT_FALSE(data.CreateMotionProfile(profile, message));
  EXPECT_EQ(message, "ERROR_ROLL_FEED_POSITIVE_VELOCITY");
  EXPECT_EQ(data.GetData().GetDouble("ID_STROKE_RATE", "99"), 0);
}

TEST_F(CRollFeedStrokeTest, AnOlderProjectsSingleFeedLengthBecomesTheLargest) {
  CRollFeedMotionProfileData saved;
  saved.GetData().AddTechvalue("ID_FEED_LENGTH", new CQNTechvalue("4", 0.5));
  saved.GetData().RemoveValue("ID_MIN_FEED_LENGTH");
  saved.GetData().AddPlainValue("ID_MOTION_LAW", CVariant(""));
  ASSERT_TRUE(saved.Save("PROJECT.ROLL_FEED.MOTION_PROFILE_DATA"));

  CRollFeedMotionProfileData loaded;
  ASSERT_TRUE(loaded.Load("PROJECT.ROLL_FEED.MOTION_PROFILE_DATA"));
  EXPECT_FALSE(loaded.GetData().HasValue("ID_FEED_LENGTH"));
  const CQNTechvalue* maximum = loaded.GetData().GetTechvalue("ID_MAX_FEED_LENGTH");
  const CQNTechvalue* minimum = loaded.GetData().GetTechvalue("ID_MIN_FEED_LENGTH");
  ASSERT_NE(maximum, nullptr);
  ASSERT_NE(minimum, nullptr);
  EXPECT_EQ(maximum->GetUnit(), "4");
  EXPECT_DOUBLE_EQ(maximum->GetValue("4"), 0.5);
  EXPECT_EQ(minimum->GetUnit(), "4");
  EXPECT_EQ(minimum->GetValue("4"), 0);
  EXPECT_EQ(loaded.GetMotionLaw(), kLawLinear);
}

TEST_F(CRollFeedStrokeTest, AnEstimateLineIsTakenOverWithTheLengthAsTheSmallest) {
  const struct {
    const char* name;
    double maximum, length, wantMaximum;
    bool byTime;
  } cases[] = {
      {"length beyond the maximum", 1.5, 2, 4, true},
      {"length below the maximum", 3, 2, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRollFeedMotionProfileData data;
    data.GetData().SetDouble("ID_MAX_FEED_LENGTH", c.maximum, "3");
    data.ApplyEstimate(CQNTechvalue("16", 0.4), "LAW_POLYNOM_5", c.byTime, CQNTechvalue("71", 120),
                       CQNTechvalue("3", c.length), CQNTechvalue("16", 0.02), CQNTechvalue("20", 2.5),
                       CQNTechvalue("81", 9));
    const CMotionPhaseData& values = data.GetData();
    EXPECT_EQ(values.GetDouble("ID_MIN_FEED_LENGTH", "3"), c.length);
    EXPECT_EQ(values.GetDouble("ID_MAX_FEED_LENGTH", "3"), c.wantMaximum);
    EXPECT_EQ(values.GetText("ID_SELECTION_TA"), c.byTime ? "VALUE_FEED_TIME" : "VALUE_FEED_ANGLE");
    EXPECT_EQ(data.GetMotionLaw(), "LAW_POLYNOM_5");
    EXPECT_DOUBLE_EQ(values.GetDouble("ID_FEED_TIME", "16"), 0.4);
    EXPECT_DOUBLE_EQ(values.GetDouble("ID_FEED_ANGLE", "71"), 120);
    EXPECT_DOUBLE_EQ(values.GetDouble("ID_TRANSIENT_TIME", "16"), 0.02);
    EXPECT_DOUBLE_EQ(data.GetVelocity().GetValue("20"), 2.5);
    EXPECT_DOUBLE_EQ(values.GetDouble("ID_ACCELERATION", "81"), 9);
  }
}

TEST_F(CRollFeedStrokeTest, TheFeedAssistentsAndTheTrianglePeak) {
  // The trapeze at 1 m/s over 1 m in 1.25 s, the triangle over 0.25 m in 0.5 s.
  std::vector<std::unique_ptr<AMotionPhase>> phases;
  CRollFeedTrapezeAssistent trapeze;
  trapeze.SetMotionLaw(kLawLinear);
  const CQNTechvalue metre("3", 1), trapezeTime("16", 1.25), speed("20", 1);
  ASSERT_TRUE(trapeze.CreateFeedPhases(phases, &metre, &trapezeTime, &speed, false));
  ASSERT_EQ(phases.size(), 3u);
  EXPECT_NEAR(CLinearMotionPhase::GetAccelerationValue(phases[0]->GetData())->GetValue("81"), 4,
              kRollFeedTolerance);
  // Too fast for the distance in the time: refused, nothing appended.
  const CQNTechvalue tooFast("20", 3);
  EXPECT_FALSE(trapeze.CreateFeedPhases(phases, &metre, &trapezeTime, &tooFast, false));
  EXPECT_EQ(phases.size(), 3u);

  phases.clear();
  CRollFeedTriangleAssistent triangle;
  triangle.SetMotionLaw(kLawLinear);
  const CQNTechvalue quarter("3", 0.25), triangleTime("16", 0.5);
  ASSERT_TRUE(triangle.CreateFeedPhases(phases, &quarter, &triangleTime));
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_NEAR(phases[0]->GetEndSpeed().GetValue("20"), 1, kRollFeedTolerance);

  // 1 m in 0.45 s: 2·1/0.45 m/s at the peak, 4·1/0.45² m/s².
  double peakSpeed = -1, peakAcceleration = -1;
  GetTriangleSpeedAndAcceleration(peakSpeed, peakAcceleration, kLawLinear, 0.45, 1);
  EXPECT_NEAR(peakSpeed, 4.444444444444445, kRollFeedTolerance);
  EXPECT_NEAR(peakAcceleration, 19.753086419753085, kRollFeedTolerance);
}

TEST_F(CRollFeedStrokeTest, TheReportRowsTellTheCycleInputs) {
  CRollFeedMotionProfileData data;
  SetWorkedStroke(data);
  CMotionProfile profile;
  CLunexString message;
  ASSERT_TRUE(data.CreateMotionProfile(profile, message));
  std::vector<CLunexStringList> rows;
  ASSERT_TRUE(data.GetReportRows(rows));
  ASSERT_EQ(rows.size(), 3u);
  const auto shown = [](double value, const char* unit) {
    return FormatTechValueText(CQNTechvalue(unit, value), GetUnitFormatTable(), true, false);
  };
  const std::vector<std::vector<CLunexString>> expected = {
      {"VALUE_FEED_ANGLE", shown(90, "71"), "IDC_MIN_VORSCHUBLAENGE_LABEL", shown(0.1, "3")},
      {"IDC_MAX_VORSCHUBLAENGE_LABEL", shown(1, "3"), "IDC_HUBZAHL_LABEL", shown(11.538461538461538, "99")},
      {"IDC_AUSREGELZEIT_LABEL", shown(0.05, "16"), "", ""},
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].GetSize(), 4);
    for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(rows[r][cell], expected[r][static_cast<size_t>(cell)]);
  }
  // Feed time chosen: its value instead of the angle; a missing value is an empty cell.
  data.GetData().AddPlainValue("ID_SELECTION_TA", CVariant("VALUE_FEED_TIME"));
  data.GetData().RemoveValue("ID_FEED_TIME");
  rows.clear();
  ASSERT_TRUE(data.GetReportRows(rows));
  EXPECT_EQ(rows[0][0], "VALUE_FEED_TIME");
  EXPECT_EQ(rows[0][1], "");
}
