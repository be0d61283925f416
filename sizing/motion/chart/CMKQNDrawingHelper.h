// CMKQNDrawingHelper.h - the base of the classes that draw a result picture for a page, with the
// helper they share for filling a chart curve from a point list.
//
// A helper holds nothing of its own; derived helpers keep their source object. The picture's
// name comes from MakeTempPngFileName (mechanics/framework/PageUtilities.h) and the picture is
// written by CMKQNChart::RenderToBitmap.
#pragma once

#include <utility>
#include <vector>

#include "motion/chart/IChartCanvas.h"

class CPointHost;

class CMKQNDrawingHelper {
public:
  virtual ~CMKQNDrawingHelper() = default;

  // Empties the curve's points and extremes, gives it the style (line colour, fill colour, pen
  // style or marker kind, width or marker size) and adds the points with their running indexes
  // 0, 1, 2, ...
  static void SetCurvePoints(const std::vector<std::pair<double, double>>& points, CPointHost& curve,
                             ChartColor lineColor, ChartColor fillColor, int kind, int width);
};
