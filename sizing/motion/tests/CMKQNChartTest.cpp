// CMKQNChartTest.cpp - the result chart's look, its nice scaling over the application's scale
// steps, the curve pens and labels, and its picture.
#include "motion/chart/CMKQNChart.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "foundation/tests/support/LogCapture.h"
#include "mechanics/axis/IApplicationShell.h"
#include "motion/chart/CMKQNDrawingHelper.h"
#include "motion/chart/CPointHost.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// The application shell with an in-memory DIAGRAM_VALUES table; it counts the step questions.
class CStepTableShell : public IApplicationShell {
public:
  explicit CStepTableShell(std::vector<double> steps) : m_steps(std::move(steps)) {}
  CLunexString GetDefaultUnit(const CLunexString&) override { return ""; }
  bool GetMotorSelectionClass(const CLunexString&, const CLunexString&, CLunexString&) override {
    return false;
  }
  void GetApplicationKinds(bool, CLunexStringList&) override {}
  void GetApplicationPartners(const CLunexString&, bool, CLunexStringList&) override {}
  void CloseCurrentAxis(const CLunexString&) override {}
  bool GetElementPictureInfo(const CLunexString&, const CLunexString&, int&, int&, CLunexString&) override {
    return false;
  }
  bool GetNextDiagramStep(double& step, double value) override {
    ++m_questions;
    bool found = false;
    for (const double candidate : m_steps) {
      if (candidate >= value && (!found || candidate < step)) {
        step = candidate;
        found = true;
      }
    }
    return found;
  }

  int m_questions = 0;

private:
  std::vector<double> m_steps;
};

class CMKQNChartTest : public testing::Test {
protected:
  void SetUp() override { SetApplicationShell(&m_shell); }
  void TearDown() override { SetApplicationShell(nullptr); }

  CStepTableShell m_shell{{1, 2, 5, 10}};
};

TEST_F(CMKQNChartTest, NiceBoundsFromTheStepTable) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double x;
    double bound;
    int count;
    int questions;
  } rows[] = {
      {37, 40, 9, 1},      // step 5, the smallest at least 3.7
      {-37, -40, 9, 1},    // the sign kept
      {0, 0, 1, 1},        // a step for 0 exists: count 1
      {10, 10, 11, 1},     // step 1 reaches 10 exactly
      {0.5, 1, 2, 1},      // one step at least
      {1000, 1000, 7, 1},  // no step reaches 100: x and the count stay
      {infinity, infinity, 7, 0},
      {-infinity, -infinity, 7, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.x);
    m_shell.m_questions = 0;
    int count = 7;
    EXPECT_EQ(CMKQNChart::NiceBound(row.x, count), row.bound);
    EXPECT_EQ(count, row.count);
    EXPECT_EQ(m_shell.m_questions, row.questions);
  }
  // Not a number never reaches the step query either.
  m_shell.m_questions = 0;
  int count = 7;
  EXPECT_TRUE(std::isnan(CMKQNChart::NiceBound(std::nan(""), count)));
  EXPECT_EQ(count, 7);
  EXPECT_EQ(m_shell.m_questions, 0);

  // Without a shell no step is known.
  SetApplicationShell(nullptr);
  EXPECT_EQ(CMKQNChart::NiceBound(37, count), 37);
  EXPECT_EQ(count, 7);
}

TEST_F(CMKQNChartTest, AutoScaleGivesNiceRangesAndDivisionCounts) {
  CMKQNChart chart;
  chart.Setup();
  // Without curves the axes stay as they are.
  chart.AutoScale();
  EXPECT_EQ(chart.Axis(1).userMin, kChartUnset);
  EXPECT_EQ(chart.Axis(2).userMax, kChartUnset);
  EXPECT_EQ(chart.Axis(2).tickCount, 5);
  EXPECT_EQ(m_shell.m_questions, 0);

  CPointCurve curve;
  CMKQNDrawingHelper::SetCurvePoints({{-37, -37}, {37, 37}}, curve, 0, 0, 0, 1);
  chart.SetCurve("C", &curve);
  chart.AutoScale();
  for (const int axis : {1, 2}) {
    SCOPED_TRACE(axis);
    EXPECT_EQ(chart.Axis(axis).min, -40);
    EXPECT_EQ(chart.Axis(axis).max, 40);
    EXPECT_EQ(chart.Axis(axis).tickCount, 9);
  }

  // From 0 the maximum's count is taken: 0 to 12 in steps of 2.
  CPointCurve positive;
  CMKQNDrawingHelper::SetCurvePoints({{0, 0}, {4, 12}}, positive, 0, 0, 0, 1);
  CMKQNChart second;
  second.Setup();
  second.SetCurve("P", &positive);
  second.AutoScale();
  EXPECT_EQ(second.Axis(2).min, 0);
  EXPECT_EQ(second.Axis(2).max, 12);
  EXPECT_EQ(second.Axis(2).tickCount, 7);
  // On both sides of 0 the larger count, less one when even: −7 (step 1) has count 8, 3 count 4.
  CPointCurve mixed;
  CMKQNDrawingHelper::SetCurvePoints({{0, -7}, {1, 3}}, mixed, 0, 0, 0, 1);
  CMKQNChart third;
  third.Setup();
  third.SetCurve("M", &mixed);
  third.AutoScale();
  EXPECT_EQ(third.Axis(2).min, -7);
  EXPECT_EQ(third.Axis(2).max, 3);
  EXPECT_EQ(third.Axis(2).tickCount, 7);
}

TEST_F(CMKQNChartTest, SetupGivesTheResultsLook) {
  CMKQNChart chart;
  chart.Setup();
  const PlotChartSettings& settings = chart.Settings();
  EXPECT_EQ(settings.backgroundColor, 0xFFFFFFu);
  EXPECT_TRUE(settings.backgroundColorSet);
  EXPECT_EQ(settings.fontHeight, 10);
  EXPECT_EQ(settings.leftMargin, 2);
  EXPECT_EQ(settings.topMargin, 5);
  EXPECT_EQ(settings.rightMargin, 2);
  EXPECT_EQ(settings.bottomMargin, 5);
  EXPECT_FALSE(settings.drawEdge);
  for (const int axis : {1, 2, 4, 8}) EXPECT_EQ(chart.Axis(axis).labelFormat, "%#.2f") << axis;
  EXPECT_EQ(chart.Axis(1).titleAlignment, "CENTER");
  EXPECT_EQ(chart.Axis(2).titleAlignment, "TOP");

  // The chart keeps a copy of the curve it is handed.
  CPointCurve curve;
  curve.SetPoint(0, 100, 100);
  CMKQNDrawingHelper::SetCurvePoints({{1, 2}, {3, 4}, {5, 6}}, curve, 0x0000FF, 0x00FF00, 3, 2);
  EXPECT_EQ(curve.GetPoints(), (std::vector<std::pair<double, double>>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(curve.m_style, (QNCurveStyle{0x0000FF, 0x00FF00, 3, 2}));
  // The old point is gone from the extremes too.
  EXPECT_EQ(curve.XMax(), 5);
  EXPECT_EQ(curve.YMax(), 6);
  chart.SetCurve("C", &curve);
  const ABaseCurve* stored = chart.GetCurves().at("C");
  EXPECT_NE(stored, &curve);
  curve.SetPoint(1, 30, 40);
  EXPECT_EQ(dynamic_cast<const CPointHost&>(*stored).GetPoints()[1], (std::pair<double, double>{3, 4}));
  // An index replaces a point and appends after the end: the running indexes were 0, 1, 2.
  curve.SetPoint(3, 7, 8);
  EXPECT_EQ(curve.GetPoints().size(), 4u);
}

TEST(CurvePenTest, DashPatternsByStyleAndWidth) {
  const struct {
    int style;
    int width;
    std::vector<double> dashes;
  } rows[] = {
      {0, 3, {}},      // solid
      {2, 1, {1, 2}},  // the plain dotted pen
      {1, 1, {6, 2}},  // the plain dashed pen
      {2, 3, {1, 9}},  // a dot stays one pixel
      {1, 2, {4, 8}}, {3, 2, {4, 8, 1, 8}}, {4, 2, {4, 6, 1, 6, 1, 6}}, {5, 2, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.style << " " << row.width);
    EXPECT_EQ(GetChartPenDashes(row.style, row.width), row.dashes);
  }
}

TEST(CurvePenTest, MarkersDrawWithAThinSolidPenAndLabelsSitRightOfTheLastPoint) {
  CPlotChartCtrl chart;
  chart.SetXAxisRange(0, 10);
  chart.SetYAxisRange(0, 10);
  chart.Settings().fixedRanges = true;
  chart.SetPlotRect({0, 0, 100, 100});
  chart.UpdateScaling();
  CPointSet set;
  set.m_style = {0x0000FF, 0x00FF00, 17, 6};
  set.SetPoint(0, 5, 5);
  set.m_label = "ab";
  set.m_showLabel = true;
  CRecordingChartCanvas canvas({0, 0, 100, 100});
  set.Draw(chart, canvas, 0);
  ASSERT_FALSE(canvas.GetCalls("SetPen").empty());
  EXPECT_EQ(canvas.GetCalls("SetPen")[0], "SetPen 255 0 1");
  // The marker at pixel (50, 50); the text, 12 × 10 on the recorder, 10 pixels to its right.
  EXPECT_EQ(canvas.GetCalls("DrawText"), (std::vector<CLunexString>{"DrawText 60,45 72,55 37 ab"}));
  EXPECT_EQ(set.m_labelRect, (ChartRect{60, 45, 72, 55}));

  // A pen style keeps its width.
  CPointCurve curve;
  curve.m_style = {0x0000FF, 0x00FF00, 2, 3};
  curve.SetPoint(0, 1, 1);
  canvas.ClearCalls();
  curve.Draw(chart, canvas, 0);
  ASSERT_FALSE(canvas.GetCalls("SetPen").empty());
  EXPECT_EQ(canvas.GetCalls("SetPen")[0], "SetPen 255 2 3");
}

TEST_F(CMKQNChartTest, PicturesAre24BitPngFiles) {
  CTempFolder folder("mkqnchart");
  CMKQNChart chart;
  chart.SetClientRect({0, 0, 500, 270});
  chart.Setup();
  CPointCurve curve;
  CMKQNDrawingHelper::SetCurvePoints({{0, 0}, {10, 37}}, curve, 0xFF0000, 0xFF0000, 0, 2);
  chart.SetCurve("C", &curve);
  chart.AutoScale();
  const std::string path = folder.PathOf("chart.png");
  ASSERT_TRUE(chart.RenderToBitmap(path));
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(picture), 500u);
  EXPECT_EQ(FreeImage_GetHeight(picture), 270u);
  EXPECT_EQ(FreeImage_GetBPP(picture), 24u);
  FreeImage_Unload(picture);

  // Without the PNG writer there is no picture, and no file.
  CLogCapture log("mkqnchartlog");
  const std::string missing = folder.PathOf("missing.png");
  ASSERT_NE(FreeImage_SetPluginEnabled(FIF_PNG, FALSE), -1);
  const bool saved = chart.RenderToBitmap(missing);
  FreeImage_SetPluginEnabled(FIF_PNG, TRUE);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_NE(log.Text().find("SavePng() has no PNG writer for " + missing), std::string::npos);
  // Nor for a chart without pixels.
  chart.SetClientRect({0, 0, 0, 270});
  EXPECT_FALSE(chart.RenderToBitmap(missing));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_NE(log.Text().find("cannot make a picture of 0 x 270 pixels for " + missing), std::string::npos);
}

}  // namespace
