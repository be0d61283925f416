// CPointHostTest.cpp - the point store's extremes and scaling values, and the drawing of point
// curves, point sets and markers on the recording canvas.
#include "motion/chart/CPointHost.h"

#include <gtest/gtest.h>

#include "motion/chart/CPlotChartCtrl.h"

namespace {

// A chart whose plot spans pixels 0 to 100 for x 0..10 and y 0..10.
class CPointCurveDrawingTest : public testing::Test {
protected:
  // One unit is 10 pixels on both axes and rows count downwards, so the point (1, 1) lies at
  // 10,90. The fixed ranges keep a curve from widening them.
  void SetUp() override {
    m_chart.SetXAxisRange(0, 10);
    m_chart.SetYAxisRange(0, 10);
    m_chart.Settings().fixedRanges = true;
    m_chart.SetPlotRect({0, 0, 100, 100});
    m_chart.UpdateScaling();
  }

  CPlotChartCtrl m_chart;
  CRecordingChartCanvas m_canvas{{0, 0, 100, 100}};
};

TEST(CPointHostTest, ExtremesFollowThePointsAndSkipGaps) {
  CPointCurve curve;
  EXPECT_EQ(curve.YMax(), 1);  // no point yet
  curve.SetPoint(0, 1, 2);
  EXPECT_EQ(curve.YMin(), 2);
  EXPECT_DOUBLE_EQ(curve.YMax(), 2.1);  // a flat curve
  // The old ends 1 and 2 have to go with the replaced point. A single point is flat, so each upper
  // end gets 5 %: 7 becomes 7.35 and 5 becomes 5.25.
  curve.SetPoint(0, 5, 7);              // the only point replaced
  EXPECT_EQ(curve.XMin(), 5);
  EXPECT_EQ(curve.YMin(), 7);
  EXPECT_DOUBLE_EQ(curve.YMax(), 7.35);
  curve.SetPoint(1, 9, kChartGap);  // an appended gap moves no end
  EXPECT_DOUBLE_EQ(curve.YMax(), 7.35);
  EXPECT_DOUBLE_EQ(curve.XMax(), 5.25);
  // A negative index is ignored, and the size stays 2.
  curve.SetPoint(-1, 20, 20);
  EXPECT_EQ(curve.GetPoints().size(), 2u);
  curve.SetPoint(2, 6, 9);
  EXPECT_EQ(curve.YMax(), 9);
  // The answer is 6 and not 9, because the x of a gap does not count either.
  EXPECT_EQ(curve.XMax(), 6);

  curve.m_hidden = true;
  EXPECT_EQ(curve.XMin(), 0);
  EXPECT_EQ(curve.XMax(), 0);
  EXPECT_EQ(curve.YMin(), 0);
  EXPECT_EQ(curve.YMax(), 0);

  // Not scaled: extremes stay as they are.
  CPointSet set;
  set.m_scaled = false;
  set.SetPoint(0, 3, 4);
  // Switching the scaling on again does not catch up on points stored before; the ends follow with
  // RecomputeMinMax.
  set.m_scaled = true;
  EXPECT_EQ(set.YMin(), 0);
  set.RecomputeMinMax();
  EXPECT_EQ(set.YMin(), 4);
}

TEST(CPointHostTest, AssignAndEqualityCompareTheExtremes) {
  CPointCurve source;
  source.SetPoint(0, 0, 1);
  source.SetPoint(1, 2, 3);
  source.m_label = "v";
  CPointSet target;
  EXPECT_FALSE(target.IsEqual(source));
  // A set can take over the points of a curve and then compares equal to it, although the two are
  // different kinds of host.
  target.CopyFrom(source);
  EXPECT_TRUE(target.IsEqual(source));
  EXPECT_EQ(target.GetPoints().size(), 2u);
  EXPECT_EQ(target.YMax(), 3);
  target.Reset();
  EXPECT_TRUE(target.GetPoints().empty());
  EXPECT_EQ(target.m_label, "");
}

// With a gap between them, the two points have no neighbour to join, so neither a line nor a
// filled segment appears, but each still gets its marker. Width 4 puts the circles 2 pixels around
// 0,90 and 20,70.
TEST_F(CPointCurveDrawingTest, GapsSplitLinesAndFilledSegments) {
  CPointCurve curve;
  curve.m_filled = true;
  curve.m_markers = true;
  curve.m_markerStyle.style = 17;
  curve.m_markerStyle.width = 4;
  for (const auto& [x, y] : {std::pair{0.0, 1.0}, {1.0, kChartGap}, {2.0, 3.0}}) {
    curve.SetPoint(static_cast<int>(curve.GetPoints().size()), x, y);
  }
  curve.Draw(m_chart, m_canvas, 0);
  EXPECT_TRUE(m_canvas.GetCalls("LineTo").empty());
  EXPECT_TRUE(m_canvas.GetCalls("Polygon").empty());
  const std::vector<CLunexString> markers = m_canvas.GetCalls("Ellipse");
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0], "Ellipse -2,88 2,92");
  EXPECT_EQ(markers[1], "Ellipse 18,68 22,72");

  // Without fill and markers, one polyline per run between gaps; nothing in pass 1.
  CPointCurve plain;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {2.0, kChartGap}, {3.0, 1.0}, {4.0, 0.0}}) {
    plain.SetPoint(static_cast<int>(plain.GetPoints().size()), x, y);
  }
  m_canvas.ClearCalls();
  plain.Draw(m_chart, m_canvas, 1);
  EXPECT_TRUE(m_canvas.GetCalls("Polyline").empty());
  plain.Draw(m_chart, m_canvas, 0);
  const std::vector<CLunexString> lines = m_canvas.GetCalls("Polyline");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Polyline 0,100 10,90");
  EXPECT_EQ(lines[1], "Polyline 30,90 40,100");
}

// Two neighbouring points become an area with four corners: the points themselves, then back along
// the plot bottom at row 100. The line on top of it is a separate LineTo.
TEST_F(CPointCurveDrawingTest, FilledSegmentsReachThePlotBottom) {
  CPointCurve curve;
  curve.m_filled = true;
  curve.SetPoint(0, 0, 5);
  curve.SetPoint(1, 5, 10);
  curve.Draw(m_chart, m_canvas, 0);
  EXPECT_EQ(m_canvas.GetCalls("Polygon"), std::vector<CLunexString>{"Polygon 0,50 50,0 50,100 0,100"});
  EXPECT_EQ(m_canvas.GetCalls("LineTo"), std::vector<CLunexString>{"LineTo 50,0"});
}

// Size 4 reaches 2 pixels from the centre, 8 to 12 about 10. Strokes begin 1 pixel before the
// centre and end 2 past it. Type 21 is the strokes of 20 followed by those of 19.
TEST_F(CPointCurveDrawingTest, MarkerFigures) {
  const struct {
    int type;
    std::vector<CLunexString> calls;
  } cases[] = {
      {17, {"Ellipse 8,8 12,12"}},
      {18, {"Rectangle 8,8 12,12"}},
      {19, {"MoveTo 9,10", "LineTo 12,10", "MoveTo 10,9", "LineTo 10,12"}},
      {20, {"MoveTo 9,9", "LineTo 12,12", "MoveTo 11,9", "LineTo 8,12"}},
      {21,
       {"MoveTo 9,9", "LineTo 12,12", "MoveTo 11,9", "LineTo 8,12", "MoveTo 9,10", "LineTo 12,10",
        "MoveTo 10,9", "LineTo 10,12"}},
      {3, {"SetBrush 255", "Ellipse 8,8 12,12"}},
  };
  for (const auto& c : cases) {
    m_canvas.ClearCalls();
    DrawChartMarker(m_canvas, c.type, {10, 10}, 4, MakeChartColor(255, 0, 0));
    EXPECT_EQ(m_canvas.GetCalls(), c.calls) << c.type;
  }
  // A set draws its style's markers at every point but the gaps.
  CPointSet set;
  set.m_style.style = 18;
  // Half of width 1 is 0 in whole pixels, so the square shrinks to its centre at 10,90.
  set.m_style.width = 1;
  set.SetPoint(0, 1, 1);
  set.SetPoint(1, 2, kChartGap);
  m_canvas.ClearCalls();
  set.Draw(m_chart, m_canvas, 0);
  EXPECT_EQ(m_canvas.GetCalls("Rectangle"), std::vector<CLunexString>{"Rectangle 10,90 10,90"});
}

}  // namespace
