// CCPMDrawingHelper.cpp - the material-speed chart of the rotary knife's details page.
#include "motion/special/CCPMDrawingHelper.h"

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/CMKQNChart.h"
#include "motion/chart/CPointHost.h"

namespace {

// Turns material-speed points into a picture: SetUpChart gives a new chart its axes, curve and
// ranges, and Draw renders it to the file.
constexpr ChartRect kCpmChartRect{0, 0, 500, 270};
// 65280: pure green.
constexpr ChartColor kCpmCurveColor = MakeChartColor(0, 255, 0);

}  // namespace

void CCPMDrawingHelper::SetUpChart(const CurvePoints& points, CMKQNChart& chart) {
  chart.SetClientRect(kCpmChartRect);
  chart.Setup();
  chart.RemoveAllCurves();
  chart.Settings().bottomMargin = 4;
  chart.Axis(2).title = GetAppText("LABEL_CPM");
  chart.Axis(1).title = GetAppText("LABEL_LAENGE");
  chart.SetLabelFormat("%.2f");
  CPointCurve curve;
  SetCurvePoints(points, curve, kCpmCurveColor, kCpmCurveColor, 0, 1);
  chart.SetCurve("CPM", &curve);
  // Leaves half the first length free on both sides: points at 200 and 600 give an axis from 100
  // to 700.
  if (points.size() == 2) chart.SetXAxisRange(points[0].first / 2, points[1].first + points[0].first / 2);
  // Needs the filled curve, because the upper limit comes from its scale maximum.
  chart.SetYAxisRange(0, 1.5 * curve.YMax());
}

bool CCPMDrawingHelper::Draw(const CurvePoints& points, const CLunexString& file) const {
  CMKQNChart chart;
  SetUpChart(points, chart);
  return chart.RenderToBitmap(file);
}
