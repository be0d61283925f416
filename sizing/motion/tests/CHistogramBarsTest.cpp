// CHistogramBarsTest.cpp - the bar curve's items, totals and axis ends, and the bars it draws on
// the recording canvas, in chart values and as proportions of the plot area.
#include "motion/chart/CHistogramBars.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "motion/chart/CPlotChartCtrl.h"

namespace {

CHistogramItem MakeBar(double width, double height, ChartColor color = 0x0000FF) {
  CHistogramItem item;
  item.width = width;
  item.height = height;
  item.SetSolid(color);
  return item;
}

// A chart whose plot spans pixels 0 to 100 for x 0..10 and y 0..10.
class CHistogramDrawingTest : public testing::Test {
protected:
  void SetUp() override {
    m_chart.SetXAxisRange(0, 10);
    m_chart.SetYAxisRange(0, 10);
    m_chart.Settings().fixedRanges = true;
    m_chart.SetPlotRect({0, 0, 100, 100});
    m_chart.UpdateScaling();
  }
  std::vector<CLunexString> Bars(CHistogramBars& bars) {
    m_canvas.ClearCalls();
    ChartPoint last;
    bars.DrawData(m_chart, m_canvas, last, 0);
    std::vector<CLunexString> calls;
    for (const CLunexString& call : m_canvas.GetCalls())
      if (call.Find("Rect ") >= 0) calls.push_back(call);
    return calls;
  }

  CPlotChartCtrl m_chart;
  CRecordingChartCanvas m_canvas{{0, 0, 100, 100}};
};

TEST(CHistogramBarsTest, TotalsGiveTheAxisEnds) {
  CHistogramBars bars;
  EXPECT_EQ(bars.XMax(), 1);  // no bar yet
  EXPECT_EQ(bars.YMax(), 1);
  bars.SetItem(0, MakeBar(4, 7));
  EXPECT_EQ(bars.XMax(), 4);
  EXPECT_EQ(bars.YMax(), 7);

  // Side by side the widths add up and the tallest bar counts; stacked the other way round.
  bars.SetItem(5, MakeBar(2, 3));  // past the end: appended
  ASSERT_EQ(bars.GetItems().size(), 2u);
  EXPECT_EQ(bars.GetItems()[1].height, 3);
  EXPECT_EQ(bars.XMax(), 6);
  EXPECT_EQ(bars.YMax(), 7);
  bars.SetStacked(true);
  EXPECT_EQ(bars.XMax(), 4);
  EXPECT_EQ(bars.YMax(), 10);
  // Asked through a curve's out values, the same ends.
  const ABaseCurve& curve = bars;
  double ends[4] = {-1, -1, -1, -1};
  EXPECT_TRUE(curve.GetXMin(ends[0]) && curve.GetXMax(ends[1]) && curve.GetYMin(ends[2]) &&
              curve.GetYMax(ends[3]));
  EXPECT_EQ(ends[0], bars.XMin());
  EXPECT_EQ(ends[1], 4);
  EXPECT_EQ(ends[2], bars.YMin());
  EXPECT_EQ(ends[3], 10);
  bars.SetItem(0, MakeBar(1, 1));  // replaced
  ASSERT_EQ(bars.GetItems().size(), 2u);
  EXPECT_EQ(bars.XMax(), 2);
  EXPECT_EQ(bars.YMax(), 4);
  // A bar of unbounded extent is left out of the totals.
  bars.SetItem(2, MakeBar(DBL_MAX, 50));
  EXPECT_EQ(bars.YMax(), 4);

  // Bars ending where they start still get an axis: the total × 1.05.
  CHistogramBars flat;
  flat.SetOrigin(0, 3);
  flat.SetItem(0, MakeBar(2, 3));
  EXPECT_EQ(flat.YMin(), 3);
  EXPECT_DOUBLE_EQ(flat.YMax(), 3.15);

  bars.SetOrigin(1, 2);
  bars.Clear();
  EXPECT_TRUE(bars.GetItems().empty());
  EXPECT_EQ(bars.XMin(), 0);
  EXPECT_EQ(bars.YMin(), 0);
  EXPECT_EQ(bars.XMax(), 1);
  EXPECT_EQ(bars.YMax(), 1);
}

TEST(CHistogramBarsTest, FillKinds) {
  CHistogramItem item;
  EXPECT_EQ(item.fillKind, 0);
  item.SetGradient(0x00FF00, 1.5, 0x0000FF);
  EXPECT_EQ(item.fillKind, CHistogramItem::kGradient);
  EXPECT_EQ(item.gradientShare, 0.5);  // outside 0..1: kept
  EXPECT_EQ(item.gradientColor1, 0x0000FFu);
  EXPECT_EQ(item.gradientColor2, 0x00FF00u);
  item.SetGradient(0x00FF00, -0.1, 0x0000FF);
  EXPECT_EQ(item.gradientShare, 0.5);
  item.SetGradient(0x00FF00, 1, 0x0000FF);
  EXPECT_EQ(item.gradientShare, 1);
  item.SetSolid(0x123456);
  EXPECT_EQ(item.fillKind, CHistogramItem::kSolid);
  EXPECT_EQ(item.solidColor, 0x123456u);
}

TEST(CHistogramBarsTest, CopiesComparesAndResets) {
  CHistogramBars bars;
  bars.SetItem(0, MakeBar(2, 3));
  bars.SetStacked(true);
  bars.SetProportional(true);
  bars.SetOrigin(1, 1);
  bars.m_label = "load";
  const std::unique_ptr<ABaseCurve> copy(bars.Clone());
  EXPECT_TRUE(copy->IsEqual(bars));
  CHistogramBars other;
  other.m_label = "load";
  EXPECT_FALSE(other.IsEqual(bars));
  other.CopyFrom(bars);
  EXPECT_TRUE(other.IsEqual(bars));
  EXPECT_EQ(other.GetItems().size(), 1u);
  EXPECT_TRUE(other.IsProportional());
  other.Reset();
  EXPECT_TRUE(other.GetItems().empty());
  EXPECT_FALSE(other.IsStacked());
  EXPECT_FALSE(other.IsProportional());
  EXPECT_EQ(other.m_label, "");
  EXPECT_EQ(other.XMin(), 0);
}

TEST_F(CHistogramDrawingTest, BarsInChartValuesFromTheOrigin) {
  CHistogramBars bars;
  bars.SetItem(0, MakeBar(2, 5, 0x0000FF));
  CHistogramItem gradient = MakeBar(3, 10);
  gradient.SetGradient(0x00FF00, 0.3, 0xFF0000);
  bars.SetItem(1, gradient);
  bars.SetItem(2, MakeBar(0, 4));  // covers no pixel
  bars.SetItem(3, MakeBar(1, 2));
  EXPECT_EQ(Bars(bars), (std::vector<CLunexString>{"FillRect 0,50 20,100 255",
                                                   "GradientRect 20,0 50,100 16711680 65280 0.30 1",
                                                   "FillRect 50,80 60,100 255"}));
  // Stacked: each bar on the one below, from the origin x to its width, gradients upwards.
  bars.SetStacked(true);
  bars.SetItem(2, MakeBar(4, 0));
  EXPECT_EQ(Bars(bars), (std::vector<CLunexString>{"FillRect 0,50 20,100 255",
                                                   "GradientRect 0,-50 30,50 16711680 65280 0.30 2",
                                                   "FillRect 0,-70 10,-50 255"}));
  // Nothing in the label pass.
  m_canvas.ClearCalls();
  ChartPoint last;
  bars.DrawData(m_chart, m_canvas, last, 1);
  EXPECT_TRUE(m_canvas.GetCalls().empty());
}

TEST_F(CHistogramDrawingTest, ProportionalBarsShareThePlotArea) {
  CHistogramBars bars;
  bars.SetProportional(true);
  bars.SetItem(0, MakeBar(1, 4));
  bars.SetItem(1, MakeBar(1, 2));
  bars.SetItem(2, MakeBar(1, 0.04));  // a height share of 0.01: left out, its room kept
  bars.SetItem(3, MakeBar(0.5, 4));   // the last one reaches the right edge
  EXPECT_EQ(Bars(bars), (std::vector<CLunexString>{"FillRect 0,0 28,100 255", "FillRect 28,50 56,100 255",
                                                   "FillRect 84,0 99,100 255"}));
  // Stacked from the bottom up, the last one to the top.
  CHistogramBars stacked;
  stacked.SetProportional(true);
  stacked.SetStacked(true);
  stacked.SetItem(0, MakeBar(2, 1));
  stacked.SetItem(1, MakeBar(1, 3));
  EXPECT_EQ(Bars(stacked),
            (std::vector<CLunexString>{"FillRect 0,75 100,100 255", "FillRect 0,-1 50,75 255"}));
  // Bars without a total to share draw nothing.
  CHistogramBars empty;
  empty.SetProportional(true);
  empty.SetItem(0, MakeBar(0, 0));
  EXPECT_TRUE(Bars(empty).empty());
}

TEST_F(CHistogramDrawingTest, NeighbourColumnsAreTheItemsWidths) {
  CHistogramBars bars;
  int left = -1, right = -1;
  ASSERT_TRUE(bars.FindNeighbourPixels(m_chart, left, right, 50));
  EXPECT_EQ(left, 0);    // x minimum
  EXPECT_EQ(right, 10);  // x maximum 1
  for (const double width : {8.0, 2.0, 5.0}) bars.SetItem(9, MakeBar(width, 1));
  ASSERT_TRUE(bars.FindNeighbourPixels(m_chart, left, right, 50));
  EXPECT_EQ(left, 20);
  EXPECT_EQ(right, 80);
}

}  // namespace
