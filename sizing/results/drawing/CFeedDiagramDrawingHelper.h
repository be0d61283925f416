// CFeedDiagramDrawingHelper.h - the feed diagram of the roll-feed page: the feed length over the
// stroke rate, one curve in a 775 x 270 picture.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "motion/chart/CMKQNDrawingHelper.h"

class CDetailsChart;

// The feed diagram's size in pixels.
inline constexpr int kFeedDiagramWidth = 775;
inline constexpr int kFeedDiagramHeight = 270;

class CFeedDiagramDrawingHelper : public CMKQNDrawingHelper {
public:
  // The diagram of the (stroke rate, feed length) points as a PNG file; the chart's answer
  // (false, logged, when the picture is not written).
  [[nodiscard]] bool Draw(const std::vector<std::pair<double, double>>& points, const CLunexString& file);
  // What Draw paints before scaling: the titles, the label format and the curve "FEED_CURVE",
  // on a chart that has been set up.
  static void FillChart(CDetailsChart& chart, const std::vector<std::pair<double, double>>& points);
};
