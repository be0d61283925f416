// OnTimeChart.cpp - the bars of the relative power-on times and their picture.
#include "motion/chart/OnTimeChart.h"

#include <cmath>
#include <utility>
#include <vector>

#include "motion/chart/CCairoChartCanvas.h"
#include "motion/chart/CHistogramBars.h"
#include "motion/chart/CMKQNChart.h"
#include "motion/chart/MotionChartColors.h"
#include "motion/pot/APOTData.h"

// Makes the on-time bar chart: RenderOnTimeChart prepares a chart, BuildOnTimeHistogram fills it
// from the controller's data, and the scaled chart is written as a bitmap. MakeHistogramItem turns
// one on-time and load into a bar, handing SetGradient the end colour first and the start colour
// last. RenderColorSwatch stands apart and fills a canvas of its own.
void MakeHistogramItem(double onTime, double load, const ChartBarColor& color, CHistogramItem& item) {
  item.width = onTime;
  item.height = load;
  if (color.gradient) {
    item.SetGradient(color.end, color.middle, color.start);
  } else {
    item.SetSolid(color.solid);
  }
}

void BuildOnTimeHistogram(const IPOTDataProvider& controller, CMKQNChart& chart) {
  chart.RemoveAllCurves();
  chart.Settings().ownsCurves = true;
  chart.Axis(1).title = "[%]";
  chart.Axis(2).title = controller.IsLinearDrive() ? "[N]" : "[Nm]";
  const APOTData* data = controller.GetPOTData();
  // The titles are already set here, so a controller without data still gets labelled axes.
  if (data == nullptr) return;
  const MotionChartColors colors = GetMotionChartColors();
  using LoadGetter = void (APOTData::*)(double&, double&) const;
  // The order matters: a row's position is both its bar index and the index of its working point,
  // and the tests for 5 and 1 below count on it.
  const struct {
    LoadGetter get;
    ChartBarColor color;
  } bars[] = {
      {&APOTData::GetAccelerationLoad, colors.accelerationBar},
      {&APOTData::GetBrakeLoad, colors.brakeBar},
      {&APOTData::GetSpeedGearLoad, colors.speedGearBar},
      {&APOTData::GetWorkLoad, colors.workBar},
      {&APOTData::GetWaitWithPowerLoad, colors.waitWithPowerBar},
      {&APOTData::GetWaitWithoutPowerLoad, colors.waitWithoutPowerBar},
  };
  std::vector<std::pair<double, double>> points;
  data->GetWorkingPoints(points);
  CHistogramBars histogram;
  size_t index = 0;
  for (const auto& bar : bars) {
    // The getter supplies both values, then a working point may replace the load. With three
    // points, bars 0 to 2 take theirs and bars 3 to 5 keep the getter's load.
    double onTime = 0, load = 0;
    (data->*bar.get)(onTime, load);
    // The last bar, standstill without power, has no working point.
    if (index < 5 && index < points.size()) load = points[index].second;
    // The brake's load is negative (the load drives the motor); its bar shows the magnitude, as
    // a bar below the axis would not show at all.
    if (index == 1) load = std::fabs(load);
    CHistogramItem item;
    MakeHistogramItem(onTime, load, bar.color, item);
    histogram.SetItem(static_cast<int>(index), item);
    ++index;
  }
  chart.SetCurve("HISTOGRAM_BARS", &histogram);
}

bool RenderOnTimeChart(const ChartRect& rect, const IPOTDataProvider* controller,
                       const CLunexString& pngPath) {
  if (controller == nullptr) return false;
  CMKQNChart chart;
  chart.SetClientRect(rect);
  chart.Setup();
  // Integer arithmetic, 2 percent of the height here and 1 percent of the width below: 400 by 300
  // pixels give 6 and 4. A height under 50 or a width under 100 gives 0.
  chart.SetXTickLength(rect.Height() * 2 / 100);
  chart.SetYTickLength(rect.Width() * 2 / 200);
  chart.Settings().gridEnabled = true;
  chart.Settings().gridAfterCurves = false;
  chart.Settings().gridColor = MakeChartColor(220, 220, 220);
  BuildOnTimeHistogram(*controller, chart);
  // Scaling follows the histogram, which replaces all curves of the chart.
  chart.AutoScale();
  return chart.RenderToBitmap(pngPath);
}

bool RenderColorSwatch(ChartColor color, const ChartRect& rect, const CLunexString& pngPath) {
  // Only the rectangle's size counts, not its position: 10,10 to 30,20 gives a picture of 20 by 10
  // pixels.
  CCairoChartCanvas canvas(rect.Width(), rect.Height());
  if (!canvas.IsValid()) return false;
  canvas.FillRect({0, 0, rect.Width(), rect.Height()}, color);
  return canvas.SavePng(pngPath);
}
