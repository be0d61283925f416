// CMKQNChart.h - the result chart: the chart control with the results' look, painted into a
// picture file.
#pragma once

#include <functional>

#include "motion/chart/CPlotChartCtrl.h"

class CMKQNChart : public CPlotChartCtrl {
public:
  // A small font, white background, "%#.2f" labels on every axis, owned curves, the x title
  // centred and the vertical titles at the top.
  virtual void InitChart();
  // Rounds the axis ranges for display; the ranges are kept as they are.
  virtual void RoundRanges() {}
  // Paints the chart into a picture of its client size and writes it as a PNG file; false when
  // the picture cannot be made or written. afterPaint, when given, runs once the chart has been
  // laid out and painted, and may repaint it.
  [[nodiscard]] bool RenderToBitmap(const CLunexString& pngPath,
                                    const std::function<void()>& afterPaint = {});
  // Paints the chart on the canvas as it paints its window.
  void PaintOn(IChartCanvas& canvas);
};
