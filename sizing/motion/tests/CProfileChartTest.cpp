// CProfileChartTest.cpp - the axes, titles and ranges of the motion-profile charts, the highlight
// band and the written picture.
#include "motion/chart/CProfileChart.h"

#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/chart/ABaseCurve.h"
#include "motion/chart/CPointHost.h"
#include "motion/chart/MotionChartColors.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/tests/MotionTestSupport.h"
#include "motion/tests/PhaseListTestController.h"
#include "motion/tests/PictureTestSupport.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// cairo and fontconfig keep the fonts they loaded for the life of the process; they are released
// at the end so that the leak check sees only what the tests leave.
class CFontCacheRelease : public testing::Environment {
public:
  // cairo goes first, since its cached fonts still refer to fontconfig objects. Nothing may use
  // those fonts afterwards, which holds because an environment is torn down after the last test.
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
// Registration happens while the globals are set up, before the tests run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const testing::Environment* const kFontCacheRelease =
    testing::AddGlobalTestEnvironment(new CFontCacheRelease);

// The points are filled in even when present is false, so a curve that stays away does so because
// of the flag and not for want of points.
ProfileCurveData MakeCurveData(bool present, const char* unit) {
  ProfileCurveData data;
  data.present = present;
  data.points = {{0, 1}, {1, 2}};
  data.unit = unit;
  data.label = "label";
  return data;
}

// Up 2 m in 1 s at 2 m/s, then back (forwardAndBack) or on, each at constant speed.
CMotionProfile MakeConstantProfile(bool forwardAndBack) {
  // Both profiles last 1 + 2 = 3 s. The distance goes from 0 to 2 and then to -2 on the way back,
  // or to 6 when the motion goes on.
  CMotionProfile profile;
  profile.InsertPhase(MakeLinearTestPhase("CONSTANT", true, 1, 2, 2), -1);
  profile.InsertPhase(MakeLinearTestPhase("CONSTANT", !forwardAndBack, 2, 4, 2), -1);
  return profile;
}

}  // namespace

using CProfileChartTest = CMechanicsUnitTablesTest;

// Shown curves take axes 2, 4 and 8 in the order distance, speed, acceleration, jerk. Hidden ones
// leave no hole: without the distance, the speed takes 2. A fourth curve shares axis 8 with the
// third.
TEST_F(CProfileChartTest, EachCurveTakesTheNextVerticalAxis) {
  const struct {
    bool distance, speed, acceleration, jerk;
    int distanceAxis, speedAxis, accelerationAxis, jerkAxis;  // 0: not shown
  } cases[] = {
      {true, true, true, false, 2, 4, 8, 0},
      {false, true, true, false, 0, 2, 4, 0},
      {true, true, true, true, 2, 4, 8, 8},
      {false, false, true, false, 0, 0, 2, 0},
  };
  for (const auto& c : cases) {
    CMPChart chart;
    CreateOffscreenChart({0, 0, 300, 200}, chart);
    chart.SetProfileCurves(MakeCurveData(c.distance, "[m]"), MakeCurveData(c.speed, "[m/s]"),
                           MakeCurveData(c.acceleration, "[m/s^2]"), MakeCurveData(c.jerk, "[m/s^3]"), false);
    const auto& curves = chart.GetCurves();
    const struct {
      const char* key;
      int axis;
    } expected[] = {{"DISTANCE", c.distanceAxis},
                    {"VELOCITY", c.speedAxis},
                    {"ACCELERATION", c.accelerationAxis},
                    {"JERK", c.jerkAxis}};
    for (const auto& e : expected) {
      const auto found = curves.find(e.key);
      // An axis of 0 demands that the key is absent. For the others the assertion stops the test
      // before a missing entry would be read.
      ASSERT_EQ(found != curves.end(), e.axis != 0) << e.key;
      if (e.axis != 0) {
        EXPECT_EQ(found->second->m_axis, e.axis) << e.key;
      }
    }
    EXPECT_TRUE(chart.Settings().y4OnLeft && chart.Settings().y8OnLeft);
    // The last argument was false, so the title is the unit alone. With true, as below, the label
    // stands before it.
    EXPECT_EQ(chart.Axis(1).title, "[s]");
  }
  // With all four, acceleration and jerk share axis 8 and the acceleration names and colours it.
  CMPChart chart;
  CreateOffscreenChart({0, 0, 300, 200}, chart);
  chart.SetProfileCurves(MakeCurveData(true, "[m]"), MakeCurveData(true, "[m/s]"),
                         MakeCurveData(true, "[m/s^2]"), MakeCurveData(true, "[m/s^3]"), true);
  EXPECT_EQ(chart.Axis(2).title, "label [m]");
  EXPECT_EQ(chart.Axis(8).title, "label [m/s^2]");
  EXPECT_EQ(chart.Settings().y8AxisColor, GetMotionChartColors().acceleration);
  EXPECT_EQ(chart.Settings().y4AxisColor, GetMotionChartColors().speed);
  EXPECT_EQ(chart.Axis(1).title, "IDC_ZEIT_TRAPEZ_LABEL [s]");
  EXPECT_EQ(chart.Settings().xTitleFontHeight, chart.Settings().yTitleFontHeight + 4);
}

TEST_F(CProfileChartTest, MotionBothWaysGetsRangesSymmetricAboutZero) {
  const CMotionProfile both = MakeConstantProfile(true);
  CMPChart chart;
  CreateOffscreenChart({0, 0, 300, 200}, chart);
  chart.SetProfileCurvesFromProfile(both);
  chart.UpdateScaling();
  // The distance runs 0 → 2 → −2, the speed between 2 and −2.
  EXPECT_DOUBLE_EQ(chart.Axis(2).min, -2);
  EXPECT_DOUBLE_EQ(chart.Axis(2).max, 2);
  EXPECT_DOUBLE_EQ(chart.Axis(4).min, -2);
  EXPECT_DOUBLE_EQ(chart.Axis(4).max, 2);

  const CMotionProfile forward = MakeConstantProfile(false);
  chart.SetProfileCurvesFromProfile(forward);
  // A fresh chart is checked, so no range left from the profile with both directions can take
  // part. The distance ends at 2 + 4 = 6, and the speed axis begins at 0 although both phases run
  // at 2 m/s.
  CMPChart fresh;
  CreateOffscreenChart({0, 0, 300, 200}, fresh);
  fresh.SetProfileCurvesFromProfile(forward);
  fresh.UpdateScaling();
  EXPECT_DOUBLE_EQ(fresh.Axis(2).min, 0);
  EXPECT_DOUBLE_EQ(fresh.Axis(2).max, 6);
  EXPECT_DOUBLE_EQ(fresh.Axis(4).min, 0);
}

TEST_F(CProfileChartTest, TheHighlightedPhaseLiesAsABandUnderTheCurves) {
  const CMotionProfile profile = MakeConstantProfile(false);
  CMPChart chart;
  CreateOffscreenChart({0, 0, 302, 100}, chart);
  chart.SetProfileCurvesFromProfile(profile);
  CRecordingChartCanvas canvas({0, 0, 302, 100});
  chart.PaintOn(canvas);
  // Phase 1 runs from 1 s to 3 s, so the band spans the columns of these times over the full
  // height. It has to be filled before the curves are drawn, or it would cover them.
  chart.HighlightPhase(profile, 1);
  // Plot 2 to 297 over 0 to 3 s: the second phase from 1 s to the end.
  const ChartRect band = chart.GetHighlightRect();
  EXPECT_EQ(band, (ChartRect{chart.ValueToX(1), 0, chart.ValueToX(3), 100}));
  // Drops the calls of the paint without a band, so that the search below sees the second paint
  // only.
  canvas.ClearCalls();
  chart.PaintOn(canvas);
  const auto& calls = canvas.GetCalls();
  const CLunexString bandFill = "FillRect " + std::to_string(band.left) + ",0 " + std::to_string(band.right) +
                                ",100 " + std::to_string(GetMotionChartColors().phaseMarker);
  const auto bandAt = std::find(calls.begin(), calls.end(), bandFill);
  const auto firstCurve = std::find(calls.begin(), calls.end(),
                                    "SetPen " + std::to_string(GetMotionChartColors().distance) + " 0 1");
  // Both searches must succeed before the positions are compared, since a missing curve, at the
  // end iterator, would pass as lying above the band.
  ASSERT_NE(bandAt, calls.end());
  ASSERT_NE(firstCurve, calls.end());
  EXPECT_LT(bandAt, firstCurve);

  // Times outside the axis are cut to the plot, so -1 and 10 give its own left and right edge. An
  // empty profile has no phase 0, and the band disappears.
  chart.SetHighlight(-1, 10);
  EXPECT_EQ(chart.GetHighlightRect().left, chart.GetPlotRect().left);
  EXPECT_EQ(chart.GetHighlightRect().right, chart.GetPlotRect().right);
  chart.HighlightPhase(CMotionProfile(), 0);
  EXPECT_TRUE(chart.GetHighlightRect().IsEmpty());
}

TEST_F(CProfileChartTest, RenderProfileWritesAPictureOfTheRectangle) {
  CTempFolder folder("profilechart");
  const std::string path = folder.PathOf("profile.png");
  const CMotionProfile profile = MakeConstantProfile(true);
  ASSERT_TRUE(
      CMPDrawingHelper::RenderProfile(profile, {0, 0, 500, 270}, 1, true, true, true, false, path, true));
  const PictureFacts facts = ReadPictureFacts(path);
  EXPECT_EQ(facts.width, 500u);
  EXPECT_EQ(facts.height, 270u);
  // The curves left pixels of the distance colour.
  EXPECT_TRUE(facts.distanceColourSeen);

  // The jerk of linear phases is drawn as impulses of the largest double; the picture still comes.
  CMotionProfile accelerating;
  accelerating.InsertPhase(MakeLinearTestPhase("ACCELERATE", true, 1, 1, 2), -1);
  EXPECT_TRUE(CMPDrawingHelper::RenderProfile(accelerating, {0, 0, 200, 100}, -1, true, true, true, true,
                                              folder.PathOf("jerk.png"), false));

  CMPChart chart;
  CreateOffscreenChart({0, 0, 50, 50}, chart);
  // Phase 0 without a profile answers false. So does a chart with no width, even where -1 asks for
  // no phase.
  EXPECT_FALSE(RenderChartToPicture(chart, nullptr, 0, folder.PathOf("none.png")));
  CreateOffscreenChart({0, 0, 0, 50}, chart);
  EXPECT_FALSE(RenderChartToPicture(chart, nullptr, -1, folder.PathOf("none.png")));
}

TEST_F(CProfileChartTest, APhaseListControllerGivesItsCurvesAndTexts) {
  CPhaseListTestController controller;
  controller.GetMotionProfile() = MakeConstantProfile(true);
  CMPChart chart;
  CreateOffscreenChart({0, 0, 300, 200}, chart);
  // Speed and acceleration are asked for without the distance, so they move up to axes 2 and 4.
  chart.SetControllerCurves(&controller, false, true, true, true);
  ASSERT_EQ(chart.GetCurves().size(), 2u);
  EXPECT_EQ(chart.GetCurves().at("VELOCITY")->m_axis, 2);
  EXPECT_EQ(chart.Axis(2).title, "IDC_GESCHWINDIGKEIT_LABEL [m/s]");
  EXPECT_EQ(chart.Axis(4).title, "IDC_BESCHLEUNIGUNG_LABEL [m/s^2]");
  // The speed points of the profile: at 2 m/s up, then down.
  const auto& speed = dynamic_cast<const CPointHost&>(*chart.GetCurves().at("VELOCITY"));
  EXPECT_EQ(speed.GetPoints().back(), std::make_pair(3.0, -2.0));

  CTempFolder folder("controllerchart");
  const CMPDrawingHelper helper(&controller);
  EXPECT_TRUE(
      helper.RenderControllerProfile({0, 0, 200, 100}, true, true, false, 0, folder.PathOf("c.png"), false));
  CNoPhaseListTestController other;
  EXPECT_FALSE(CMPDrawingHelper(&other).RenderControllerProfile({0, 0, 200, 100}, true, true, false, -1,
                                                                folder.PathOf("o.png"), false));
  // A controller without a phase list changes nothing: the chart keeps its two curves although
  // three are asked for.
  chart.SetControllerCurves(&other, true, true, true, false);
  EXPECT_EQ(chart.GetCurves().size(), 2u);
}
