// CMKQNDrawingHelper.cpp - filling a chart curve from a point list.
#include "motion/chart/CMKQNDrawingHelper.h"

#include "motion/chart/CPointHost.h"

// Refills a curve for a new data set: old points and extremes go before the first SetPoint, so an
// empty list leaves a styled curve without points.
void CMKQNDrawingHelper::SetCurvePoints(const std::vector<std::pair<double, double>>& points,
                                        CPointHost& curve, ChartColor lineColor, ChartColor fillColor,
                                        int kind, int width) {
  curve.ClearPoints();
  curve.ResetMinMax();
  curve.m_style = {lineColor, fillColor, kind, width};
  int index = 0;
  for (const auto& [x, y] : points) curve.SetPoint(index++, x, y);
}
