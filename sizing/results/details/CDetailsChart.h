// CDetailsChart.h - the chart of the details page's diagrams: the result chart with a grid whose
// horizontal bands are shaded.
#pragma once

#include "motion/chart/CMKQNChart.h"

class CDetailsChart : public CMKQNChart {
public:
  // The result chart's setup, then "%#.2f" labels on both axes, the grid under the curves with
  // every second horizontal band in the presets' shade colour, no vertical bands, and solid grid
  // lines of width 1 in the shade made darker by 0x32 in each channel.
  void Setup() override;
  // The shade made darker by 0x32 in each of its three channels, a channel not below 0.
  static ChartColor DarkerGridColor(ChartColor shade);
};
