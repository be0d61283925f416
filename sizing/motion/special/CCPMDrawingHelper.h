// CCPMDrawingHelper.h - the picture of a rotary knife's material speed over the format length,
// drawn in the details page's result chart.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/chart/CMKQNDrawingHelper.h"
#include "motion/curves/APhasePointsCalculator.h"

class CMKQNChart;

class CCPMDrawingHelper : public CMKQNDrawingHelper {
public:
  // The chart of the points: captions "LABEL_CPM" (vertical) and "LABEL_LAENGE" (horizontal),
  // numbers "%.2f", the points as the green curve "CPM", the speeds from 0 to 1.5 times the
  // curve's scale maximum and, for exactly two points (x0, x1), the lengths from x0/2 to
  // x1 + x0/2.
  static void SetUpChart(const CurvePoints& points, CMKQNChart& chart);
  // The chart of the points, 500 × 270 pixels, written as a PNG file; false when the picture
  // cannot be made or written.
  [[nodiscard]] bool Draw(const CurvePoints& points, const CLunexString& file) const;
};
