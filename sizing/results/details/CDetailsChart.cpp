// CDetailsChart.cpp - the details diagrams' look.
#include "results/details/CDetailsChart.h"

#include <algorithm>

#include "motion/chart/MotionChartColors.h"

namespace {

constexpr int kDetailsGridDarkening = 0x32;

}  // namespace

ChartColor CDetailsChart::DarkerGridColor(ChartColor shade) {
  ChartColor darker = 0;
  for (const int shift : {0, 8, 16}) {
    const int channel = std::max(0, static_cast<int>((shade >> shift) & 0xFF) - kDetailsGridDarkening);
    darker |= static_cast<ChartColor>(channel) << shift;
  }
  return darker;
}

void CDetailsChart::Setup() {
  CMKQNChart::Setup();
  PlotChartSettings& settings = Settings();
  Axis(1).labelFormat = "%#.2f";
  Axis(2).labelFormat = "%#.2f";
  settings.gridEnabled = true;
  // The bands are filled, so the grid must lie under the curves, never over them.
  settings.gridAfterCurves = false;
  settings.horizontalBands = true;
  settings.verticalBands = false;
  settings.bandColor = GetMotionChartColors().shade;
  settings.gridPenStyle = 0;
  settings.gridColor = DarkerGridColor(settings.bandColor);
}
