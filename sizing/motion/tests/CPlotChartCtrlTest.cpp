// CPlotChartCtrlTest.cpp - the chart's axis ranges, the mapping of values to pixels and the order
// of its painted layers on the recording canvas.
#include "motion/chart/CPlotChartCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "motion/chart/CPointHost.h"

namespace {

// Setting the point one past the last index appends it, so the points keep the order given.
CPointCurve MakeCurve(std::initializer_list<std::pair<double, double>> points, int axis = 2) {
  CPointCurve curve;
  curve.m_axis = axis;
  for (const auto& [x, y] : points) curve.SetPoint(static_cast<int>(curve.GetPoints().size()), x, y);
  return curve;
}

// The position of the first call equal to the text, −1 when none.
int IndexOfCall(const CRecordingChartCanvas& canvas, const CLunexString& call, int from = 0) {
  // The answer counts from the start of the record even when the search begins later, so a caller
  // can go on at the answer plus 1.
  const auto& calls = canvas.GetCalls();
  const auto found = std::find(calls.begin() + from, calls.end(), call);
  return found == calls.end() ? -1 : static_cast<int>(found - calls.begin());
}

}  // namespace

// Curves span the axis, and a user range widens it unless fixedRanges lets it hold alone. A flat
// curve gets 5 % on top, 5 to 5.25, so that the range is not empty. Without curves the user range
// holds, or else 0 to 1. If curves exist but none is on axis 2, its ends stay crossed over,
// DBL_MAX to -DBL_MAX.
TEST(CPlotChartCtrlTest, AxisRangesComeFromCurvesAndUserRanges) {
  struct {
    const char* name;
    std::vector<CPointCurve> curves;
    double userMin, userMax;
    bool fixed;
    double expectedMin, expectedMax;
  } cases[] = {
      {"no curves", {}, kChartUnset, kChartUnset, false, 0, 1},
      {"no curves, user range", {}, -3, 7, false, -3, 7},
      {"flat curve", {MakeCurve({{0, 5}, {10, 5}})}, kChartUnset, kChartUnset, false, 5, 5.25},
      {"user range only widens", {MakeCurve({{0, 1}, {1, 4}})}, 2, 3, false, 1, 4},
      {"fixed user range", {MakeCurve({{0, 1}, {1, 4}})}, 2, 3, true, 2, 3},
      {"user range widens", {MakeCurve({{0, 1}, {1, 4}})}, -1, 9, false, -1, 9},
      {"curve on another axis",
       {MakeCurve({{0, 1}, {1, 4}}, 4)},
       kChartUnset,
       kChartUnset,
       false,
       DBL_MAX,
       -DBL_MAX},
  };
  for (auto& c : cases) {
    CPlotChartCtrl chart;
    chart.Settings().redrawOnChange = false;
    // The chart takes pointers, so the curves have to live as long as it uses them. The ones in
    // c.curves outlive the chart of their round.
    for (size_t i = 0; i < c.curves.size(); ++i) chart.SetCurve(std::to_string(i), &c.curves[i]);
    // This has to come before the range, because SetYAxisRange works out the axis at once and its
    // ends are read without a further call.
    chart.Settings().fixedRanges = c.fixed;
    chart.SetYAxisRange(c.userMin, c.userMax);
    EXPECT_DOUBLE_EQ(chart.Axis(2).min, c.expectedMin) << c.name;
    EXPECT_DOUBLE_EQ(chart.Axis(2).max, c.expectedMax) << c.name;
  }
  // A hidden curve reports 0 at both ends, so its axis includes 0.
  CPlotChartCtrl chart;
  CPointCurve shown = MakeCurve({{1, 5}, {3, 7}});
  CPointCurve hidden = MakeCurve({{1, 5}, {3, 7}});
  hidden.m_hidden = true;
  chart.SetCurve("a", &shown);
  chart.SetCurve("b", &hidden);
  chart.UpdateScaling();
  EXPECT_EQ(chart.Axis(1).min, 0);
  EXPECT_EQ(chart.Axis(2).min, 0);
  EXPECT_EQ(chart.Axis(2).max, 7);
  EXPECT_FALSE(chart.Settings().y4InUse);
}

TEST(CPlotChartCtrlTest, ValuesMapToBoundedPixels) {
  CPlotChartCtrl chart;
  chart.SetPlotRect({10, 0, 110, 100});
  chart.SetXAxisRange(3, 3);
  EXPECT_EQ(chart.ValueToX(7), 10);  // an empty range: the left edge

  chart.SetPlotRect({0, 0, 100, 100});
  chart.Settings().logX = true;
  chart.SetXAxisRange(0.5, 100);
  // Through log(v + 1): (log 11 − log 1.5)/(log 101 − log 1.5) of 100 pixels.
  EXPECT_EQ(chart.ValueToX(0.5), 0);
  // (2.398 - 0.405) / (4.615 - 0.405) is 0.473, so column 47.
  EXPECT_EQ(chart.ValueToX(10), 47);
  // log(0 + 1) would be 0; the double epsilon comes back in its place.
  EXPECT_EQ(chart.LogValue(0), 2.220446049250313e-16);
  chart.Settings().logBase = 0;
  EXPECT_EQ(chart.LogValue(10), 0);

  chart.Settings().logX = false;
  chart.SetXAxisRange(0, 1);
  chart.SetYAxisRange(0, 1);
  EXPECT_EQ(chart.ValueToX(0.5), 50);
  EXPECT_EQ(chart.ValueToY(2, 0.25), 75);
  // Columns stop 2^20 pixels past the right edge, which keeps huge values within the range of an
  // int. Rows stop as far above the top edge, as the gap shows, but downwards they end right at
  // the bottom, 100.
  EXPECT_EQ(chart.ValueToX(1e300), 100 + (1 << 20));
  EXPECT_EQ(chart.ValueToY(2, kChartGap), 100 - 100 - (1 << 20));
  EXPECT_EQ(chart.ValueToY(2, -1e300), 100);
  EXPECT_EQ(chart.ValueToY(3, 0.5), 100);
}

// A new curve that fits the present axes adds just its own polyline to the picture. One that moves
// an axis end, here x from 10 to 20, or new data for a known key brings a full repaint, seen by
// its single FillRect.
TEST(CPlotChartCtrlTest, ACurveThatMovesNoAxisEndIsDrawnAlone) {
  CPlotChartCtrl chart;
  CRecordingChartCanvas canvas({0, 0, 200, 100});
  chart.SetCanvas(&canvas, {0, 0, 200, 100});
  CPointCurve first = MakeCurve({{0, 0}, {10, 10}});
  CPointCurve inside = MakeCurve({{2, 2}, {8, 8}});
  CPointCurve wider = MakeCurve({{0, 0}, {20, 10}});
  chart.SetCurve("1", &first);
  EXPECT_EQ(canvas.GetCalls("FillRect").size(), 1u);
  canvas.ClearCalls();
  chart.SetCurve("2", &inside);
  EXPECT_TRUE(canvas.GetCalls("FillRect").empty());
  EXPECT_EQ(canvas.GetCalls("Polyline").size(), 1u);
  canvas.ClearCalls();
  chart.SetCurve("3", &wider);
  EXPECT_EQ(canvas.GetCalls("FillRect").size(), 1u);
  EXPECT_EQ(canvas.GetCalls("Polyline").size(), 3u + 2u);  // the curves and the edge
  // A known key takes the new data and repaints.
  canvas.ClearCalls();
  CPointCurve replacement = MakeCurve({{0, 0}, {30, 10}});
  chart.SetCurve("2", &replacement);
  EXPECT_EQ(chart.GetCurves().size(), 3u);
  // The chart writes the new data into the curve it already holds under this key. The caller's own
  // object is that curve, so it now ends at 30 instead of 8.
  EXPECT_EQ(inside.GetPoints().size(), 2u);
  EXPECT_EQ(inside.XMax(), 30);
  EXPECT_EQ(canvas.GetCalls("FillRect").size(), 1u);
}

// Curves are painted in the order of their keys. With gridEnabled off, the grid still appears
// once, just before the curve with key 20. With it on, there is one more before the first curve.
TEST(CPlotChartCtrlTest, TheGridLiesUnderTheCurvesFromKey20) {
  const struct {
    bool gridEnabled;
    int gridsBeforeFirstCurve;
    int gridsBeforeCurve20;
  } cases[] = {{false, 0, 1}, {true, 1, 1}};
  for (const auto& c : cases) {
    CPlotChartCtrl chart;
    chart.Settings().redrawOnChange = false;
    chart.Settings().gridEnabled = c.gridEnabled;
    chart.Settings().gridAfterCurves = false;
    chart.Settings().gridColor = MakeChartColor(1, 2, 3);
    CPointCurve low = MakeCurve({{0, 0}, {1, 1}});
    CPointCurve high = MakeCurve({{0, 1}, {1, 0}});
    low.m_style.lineColor = MakeChartColor(10, 0, 0);
    high.m_style.lineColor = MakeChartColor(20, 0, 0);
    chart.SetCurve("10 low", &low);
    chart.SetCurve("20 high", &high);
    CRecordingChartCanvas canvas({0, 0, 100, 100});
    chart.SetCanvas(&canvas, {0, 0, 100, 100});
    chart.Redraw(true);
    const CLunexString gridPen = "SetPen " + std::to_string(MakeChartColor(1, 2, 3)) + " 2 1";
    const int lowCurve = IndexOfCall(canvas, "SetPen " + std::to_string(MakeChartColor(10, 0, 0)) + " 0 1");
    const int highCurve = IndexOfCall(canvas, "SetPen " + std::to_string(MakeChartColor(20, 0, 0)) + " 0 1");
    // Both curves must be found before the grids are counted, since a position of -1 would sort
    // them into the wrong span.
    ASSERT_GE(lowCurve, 0);
    ASSERT_GT(highCurve, lowCurve);
    int before = 0, between = 0, after = 0;
    for (int i = IndexOfCall(canvas, gridPen); i >= 0; i = IndexOfCall(canvas, gridPen, i + 1)) {
      (i < lowCurve ? before : i < highCurve ? between : after) += 1;
    }
    EXPECT_EQ(before, c.gridsBeforeFirstCurve) << c.gridEnabled;
    EXPECT_EQ(between, c.gridsBeforeCurve20) << c.gridEnabled;
    EXPECT_EQ(after, 0) << c.gridEnabled;
  }
}

TEST(CPlotChartCtrlTest, ExplicitTicksMarkTheScaleButTheFirstAndEveryGridLine) {
  CPlotChartCtrl chart;
  chart.Settings().gridEnabled = true;
  // Axis lines and edge are off so that their strokes do not mix with the MoveTo and LineTo calls
  // counted below.
  chart.Settings().drawAxisLines = false;
  chart.Settings().drawEdge = false;
  chart.Settings().xTicks = {0, 1, 2};
  chart.SetXAxisRange(0, 2);
  CRecordingChartCanvas canvas({0, 0, 200, 100});
  chart.SetCanvas(&canvas, {0, 0, 200, 100});
  chart.Redraw(true);
  const ChartRect& plot = chart.GetPlotRect();
  const auto count = [&canvas](const CLunexString& call) {
    const auto& calls = canvas.GetCalls();
    return std::count(calls.begin(), calls.end(), call);
  };
  const auto point = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
  // The horizontal axis runs along the bottom; its tick marks reach 2 · xTickLength below it.
  for (const double x : {0.0, 1.0, 2.0}) {
    const int column = chart.ValueToX(x);
    // The grid line starts at the top (the top row's grid line and tick mark may start there too).
    EXPECT_GE(count("MoveTo " + point(column, plot.top)), 1) << x;
    EXPECT_EQ(count("LineTo " + point(column, plot.bottom + 4)), x == 0 ? 0 : 1) << x;
  }
  // Nothing at all on an empty clip box.
  CRecordingChartCanvas hidden({0, 0, 0, 0});
  chart.DrawChart(hidden);
  EXPECT_TRUE(hidden.GetCalls().empty());
}

// The axis lies on the row of 0, held within the plot. For -5 to 10 over 150 pixels, 0 is 10/15 of
// the way down, at row 100. A range below zero puts it on the top edge, one above zero on the
// bottom, and xAxisAtBottom overrides the row of 0.
TEST(CPlotChartCtrlTest, TheHorizontalAxisRunsAlongTheRowOfZero) {
  const struct {
    double yMin, yMax;
    bool atBottom;
    int expectedRow;
  } cases[] = {{-5, 10, false, 100}, {-5, 10, true, 150}, {-5, -1, false, 0}, {1, 5, false, 150}};
  for (const auto& c : cases) {
    CPlotChartCtrl chart;
    chart.Settings().xAxisAtBottom = c.atBottom;
    chart.SetPlotRect({0, 0, 100, 150});
    chart.SetYAxisRange(c.yMin, c.yMax);
    EXPECT_EQ(chart.GetHorizontalAxisRow(), c.expectedRow) << c.yMin << " " << c.yMax << " " << c.atBottom;
  }
}

TEST(CPlotChartCtrlTest, LabelTexts) {
  CPlotChartCtrl chart;
  // A value that rounds to zero loses its minus sign. 2.25 is exact in binary, so the tie goes to
  // the even digit, 2.2.
  EXPECT_EQ(chart.FormatAxisLabel(2, -1e-12), "0.0");
  EXPECT_EQ(chart.FormatAxisLabel(2, 2.25), "2.2");
  chart.Settings().yLabelFactor = 100;
  EXPECT_EQ(chart.FormatAxisLabel(2, 0.5), "50.0");
  chart.Settings().xLabelTexts["1.0"] = "one";
  EXPECT_EQ(chart.FormatAxisLabel(1, 1), "one");
  // A format that is not one conversion of a double is not used as one.
  chart.Axis(2).labelFormat = "%s%n";
  // The label falls back to one decimal with the factor of 100 still set, so 0.025 becomes 2.5.
  EXPECT_EQ(chart.FormatAxisLabel(2, 0.025), "2.5");
}

TEST(CPlotChartCtrlTest, CrowdedLabelsGiveWayToTheFirstAndTheLast) {
  CPlotChartCtrl chart;
  chart.Axis(1).tickCount = 11;
  chart.SetXAxisRange(0, 10);
  CRecordingChartCanvas canvas({0, 0, 130, 100});
  chart.SetCanvas(&canvas, {0, 0, 130, 100});
  chart.Redraw(true);
  // The x labels lie 2 · xTickLength + 2 below the axis at the bottom.
  const int labelTop = chart.GetPlotRect().bottom + 6;
  std::vector<std::pair<ChartRect, std::string>> labels;
  for (const CLunexString& call : canvas.GetCalls("DrawText")) {
    ChartRect rect;
    char text[32] = {};
    // The literal 38 has to match before the text is read, so a result of 5 checks it too. The
    // limit of 31 characters leaves room for the closing zero.
    ASSERT_EQ(std::sscanf(call.c_str(), "DrawText %d,%d %d,%d 38 %31s", &rect.left, &rect.top, &rect.right,
                          &rect.bottom, text),
              5);
    if (rect.top == labelTop) labels.emplace_back(rect, text);
  }
  ASSERT_GE(labels.size(), 2u);
  EXPECT_LT(labels.size(), 11u);
  EXPECT_EQ(labels.front().second, "0.0");
  EXPECT_EQ(labels.back().second, "10.0");
  // No label drawn between them comes within 5 pixels of another.
  for (size_t i = 1; i + 1 < labels.size(); ++i) {
    ChartRect around = labels[i].first;
    around.left -= 5;
    around.right += 5;
    for (size_t j = 0; j < labels.size(); ++j) {
      if (j != i) {
        EXPECT_FALSE(around.Intersects(labels[j].first)) << labels[i].second << " " << labels[j].second;
      }
    }
  }
}

TEST(CPlotChartCtrlTest, AnAxisBelowZeroPutsTheLabelsAboveThePlot) {
  const struct {
    double yMin, yMax;
    int expectedTop, expectedBottom, expectedRow;
  } cases[] = {
      // Tick length 5 and labels 10 high: 15 above; below, 25 more unless the axis runs along the top.
      {-5, -1, 15, 100, 15},
      {1, 5, 15, 75, 75},
  };
  for (const auto& c : cases) {
    CPlotChartCtrl chart;
    chart.SetXTickLength(5);
    chart.SetYAxisRange(c.yMin, c.yMax);
    CRecordingChartCanvas canvas({0, 0, 200, 100});
    chart.SetCanvas(&canvas, {0, 0, 200, 100});
    // The plot rectangle is worked out while painting. Ticks of 5 and labels of 10 keep 15 rows
    // free at the top. For 1 to 5 the plot ends at 100 - 25 = 75, with the axis there. For -5 to
    // -1 the axis runs along row 15 and the plot reaches down to 100.
    chart.Redraw(true);
    EXPECT_EQ(chart.GetPlotRect().top, c.expectedTop) << c.yMin;
    EXPECT_EQ(chart.GetPlotRect().bottom, c.expectedBottom) << c.yMin;
    EXPECT_EQ(chart.GetHorizontalAxisRow(), c.expectedRow) << c.yMin;
  }
}
