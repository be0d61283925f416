// CMKQNChart.cpp - the result chart's look and its picture.
#include "motion/chart/CMKQNChart.h"

#include "motion/chart/ABaseCurve.h"
#include "motion/chart/CCairoChartCanvas.h"

void CMKQNChart::InitChart() {
  PlotChartSettings& settings = Settings();
  settings.fontHeight = 10;
  settings.ownsCurves = true;
  SetBackgroundColor(kChartWindowColor);
  for (const int axis : {1, 2, 4, 8}) Axis(axis).labelFormat = "%#.2f";
  Axis(1).titleAlignment = "CENTER";
  for (const int axis : {2, 4, 8}) Axis(axis).titleAlignment = "TOP";
}

void CMKQNChart::PaintOn(IChartCanvas& canvas) {
  SetCanvas(&canvas, GetClientRect());
  DrawChart(canvas);
}

bool CMKQNChart::RenderToBitmap(const CLunexString& pngPath, const std::function<void()>& afterPaint) {
  CCairoChartCanvas canvas(GetClientRect().Width(), GetClientRect().Height());
  if (!canvas.IsValid()) return false;
  PaintOn(canvas);
  if (afterPaint) afterPaint();
  SetCanvas(nullptr, GetClientRect());
  return canvas.SavePng(pngPath);
}
