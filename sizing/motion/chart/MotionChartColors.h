// MotionChartColors.h - the preset colours of the motion-profile charts.
//
// The application's presets hold these as settings; until they reach the motion core the charts
// use the fixed colours here.
#pragma once

#include "motion/chart/IChartCanvas.h"

struct MotionChartColors {
  ChartColor distance = MakeChartColor(0, 0, 255);
  ChartColor speed = MakeChartColor(0, 150, 0);
  ChartColor acceleration = MakeChartColor(255, 0, 0);
  ChartColor jerk = MakeChartColor(160, 0, 160);
  ChartColor phaseMarker = MakeChartColor(200, 200, 200);
};

inline const MotionChartColors& GetMotionChartColors() {
  static const MotionChartColors colors;
  return colors;
}
