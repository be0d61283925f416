// CMKQNChart.h - the result chart: the chart control with the results' look, nice axis ranges
// from the application's scale steps, painted into a picture file.
#pragma once

#include <functional>

#include "motion/chart/CPlotChartCtrl.h"

class CMKQNChart : public CPlotChartCtrl {
public:
  // A font of height 10, a white background set by the application (so the system colours
  // never replace it), margins 2, 5, 2, 5 (left, top, right, bottom), "%#.2f" labels on every
  // axis, owned curves, no edge frame, the x title centred and the vertical titles at the top.
  // Derived charts call it first and then change their own settings.
  virtual void Setup();
  // Nice ranges and division counts of axis 1 and 2, and of axes 4 and 8 while a curve uses
  // them, from the curves' extremes and NiceBound. A chart without curves keeps its axes.
  void AutoScale();
  // The smallest multiple k · step (k ≥ 1; 0 for 0) of the application's scale step for
  // |x| / 10 that reaches |x|, with the sign of x; count becomes k + 1. x unchanged and count
  // untouched when no step is known, and for an x whose tenth is not finite, for which no step
  // is asked.
  static double NiceBound(double x, int& count);
  // Paints the chart into a picture of its client size and writes it as a 24-bit PNG file; false
  // when the picture cannot be made or written (no file is left then). afterPaint, when given,
  // runs once the chart has been laid out and painted, and may repaint it.
  [[nodiscard]] bool RenderToBitmap(const CLunexString& pngPath,
                                    const std::function<void()>& afterPaint = {});
  // Paints the chart on the canvas as it paints its window, over its client rectangle.
  void PaintOn(IChartCanvas& canvas);
};
