// CFeedDiagramDrawingHelper.cpp - the roll feed's feed diagram on the details chart.
#include "results/drawing/CFeedDiagramDrawingHelper.h"

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/CPointHost.h"
#include "results/details/CDetailsChart.h"

namespace {

// Turns a list of point pairs into a one-curve chart picture. Draw prepares its own chart in a
// fixed order: size, setup, removal of existing curves, then FillChart for titles, label format
// and curve, and at last scaling and output. FillChart is static and neither scales nor renders,
// so it also works on a chart the caller has set up.
constexpr ChartColor kFeedCurveColor = 0xFF0000;

}  // namespace

void CFeedDiagramDrawingHelper::FillChart(CDetailsChart& chart,
                                          const std::vector<std::pair<double, double>>& points) {
  chart.Settings().bottomMargin = 4;
  chart.Axis(2).title = GetAppText("LABEL_VORSCHUB");
  chart.Axis(1).title = GetAppText("LABEL_HUBZAHL");
  chart.SetLabelFormat("%.2f");
  CPointCurve curve;
  SetCurvePoints(points, curve, kFeedCurveColor, kFeedCurveColor, 0, 1);
  chart.SetCurve("FEED_CURVE", &curve);
}

bool CFeedDiagramDrawingHelper::Draw(const std::vector<std::pair<double, double>>& points,
                                     const CLunexString& file) {
  CDetailsChart chart;
  chart.SetClientRect({0, 0, kFeedDiagramWidth, kFeedDiagramHeight});
  chart.Setup();
  chart.RemoveAllCurves();
  chart.Settings().ownsCurves = true;
  FillChart(chart, points);
  // Comes after FillChart, so that the curve is already in the chart when the axes are scaled.
  chart.AutoScale();
  return chart.RenderToBitmap(file);
}
