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
  // The bars of the on-time chart; solid colours (the presets may also hold gradients).
  ChartColor accelerationBar = MakeChartColor(255, 128, 0);
  ChartColor brakeBar = MakeChartColor(0, 128, 255);
  ChartColor speedGearBar = MakeChartColor(0, 170, 0);
  ChartColor workBar = MakeChartColor(200, 0, 0);
  ChartColor waitWithPowerBar = MakeChartColor(160, 160, 160);
  ChartColor waitWithoutPowerBar = MakeChartColor(220, 220, 220);
};

inline const MotionChartColors& GetMotionChartColors() {
  static const MotionChartColors colors;
  return colors;
}
