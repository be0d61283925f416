// CMKQNChart.cpp - the result chart's look, its nice scaling and its picture.
#include "motion/chart/CMKQNChart.h"

#include <algorithm>
#include <cmath>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/IApplicationShell.h"
#include "motion/chart/ABaseCurve.h"
#include "motion/chart/CCairoChartCanvas.h"

namespace {

// The division count from the counts of the two nice ends: an end at 0 (count 1) leaves the
// choice to the other; on both sides of 0 the odd larger count keeps 0 on a division line.
int ChooseDivisionCount(int current, int minimumCount, int maximumCount, double niceMinimum) {
  if (minimumCount < 2) return maximumCount >= 2 ? maximumCount : current;
  if (maximumCount < 2) return minimumCount;
  if (niceMinimum >= 0) return maximumCount;
  const int larger = std::max(minimumCount, maximumCount);
  return larger % 2 == 0 ? larger - 1 : larger;
}

}  // namespace

void CMKQNChart::Setup() {
  PlotChartSettings& settings = Settings();
  settings.fontHeight = 10;
  settings.customFont = true;
  SetBackgroundColor(kChartWindowColor);
  settings.leftMargin = 2;
  settings.topMargin = 5;
  settings.rightMargin = 2;
  settings.bottomMargin = 5;
  for (const int axis : {1, 2, 4, 8}) Axis(axis).labelFormat = "%#.2f";
  settings.ownsCurves = true;
  settings.drawEdge = false;
  Axis(1).titleAlignment = "CENTER";
  for (const int axis : {2, 4, 8}) Axis(axis).titleAlignment = "TOP";
}

double CMKQNChart::NiceBound(double x, int& count) {
  const double magnitude = std::fabs(x);
  const double tenth = magnitude / 10.0;
  // The step query writes the number into its statement; only a finite one may get there.
  if (!std::isfinite(tenth)) return x;
  IApplicationShell* shell = GetApplicationShell();
  double step = 0;
  if (shell == nullptr || !shell->GetNextDiagramStep(step, tenth)) return x;
  if (x == 0) {
    count = 1;
    return 0;
  }
  if (!(step > 0) || !std::isfinite(step)) return x;
  double multiple = std::ceil(magnitude / step);
  if (multiple < 1) multiple = 1;
  // A quotient rounded just below a whole number must not leave the bound short of |x|.
  if (multiple * step < magnitude) multiple += 1;
  count = static_cast<int>(multiple) + 1;
  return std::copysign(multiple * step, x);
}

void CMKQNChart::AutoScale() {
  if (GetCurves().empty()) return;
  const auto scaleAxis = [this](int axis) {
    PlotAxisSettings& settings = Axis(axis);
    int minimumCount = settings.tickCount;
    int maximumCount = settings.tickCount;
    const double niceMinimum = NiceBound(GetAxisMin(axis), minimumCount);
    const double niceMaximum = NiceBound(GetAxisMax(axis), maximumCount);
    switch (axis) {
      case 1:
        SetXAxisRange(niceMinimum, niceMaximum);
        break;
      case 2:
        SetYAxisRange(niceMinimum, niceMaximum);
        break;
      case 4:
        SetY4AxisRange(niceMinimum, niceMaximum);
        break;
      default:
        SetY8AxisRange(niceMinimum, niceMaximum);
        break;
    }
    settings.tickCount = ChooseDivisionCount(settings.tickCount, minimumCount, maximumCount, niceMinimum);
  };
  scaleAxis(1);
  scaleAxis(2);
  // The extremes of axis 2 have brought the flags of the further axes up to date.
  const bool y4InUse = Settings().y4InUse;
  const bool y8InUse = Settings().y8InUse;
  if (y4InUse) scaleAxis(4);
  if (y8InUse) scaleAxis(8);
}

void CMKQNChart::PaintOn(IChartCanvas& canvas) {
  SetCanvas(&canvas, GetClientRect());
  DrawChart(canvas);
}

bool CMKQNChart::RenderToBitmap(const CLunexString& pngPath, const std::function<void()>& afterPaint) {
  CCairoChartCanvas canvas(GetClientRect().Width(), GetClientRect().Height());
  if (!canvas.IsValid()) {
    QNLogTrace::GetInstance().GetStream()
        << "CMKQNChart::RenderToBitmap() cannot make a picture of " << GetClientRect().Width() << " x "
        << GetClientRect().Height() << " pixels for " << pngPath << "\n";
    return false;
  }
  PaintOn(canvas);
  if (afterPaint) afterPaint();
  SetCanvas(nullptr, GetClientRect());
  return canvas.SavePng(pngPath);
}
