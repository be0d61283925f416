// MotionChartColors.h - the colours of the motion-profile charts and where they come from.
//
// The application's presets hold them as settings; the shell installs a source that reads them.
// Without a source the charts keep to the fixed colours of MotionChartColors' defaults, so the
// motion core draws the same pictures on its own and in the program.
#pragma once

#include "motion/chart/IChartCanvas.h"

// A bar's fill: one colour, or a gradient from start at the bar's edges to end at its middle,
// which lies at the middle share of the bar's length.
struct ChartBarColor {
  bool gradient = false;
  ChartColor solid = 0;
  ChartColor start = 0;
  ChartColor end = 0xFFFFFF;
  double middle = 0.3;
};

constexpr ChartBarColor SolidChartBar(ChartColor color) { return {false, color, 0, 0xFFFFFF, 0.3}; }

struct MotionChartColors {
  ChartColor distance = MakeChartColor(0, 0, 255);
  ChartColor speed = MakeChartColor(0, 150, 0);
  ChartColor acceleration = MakeChartColor(255, 0, 0);
  ChartColor jerk = MakeChartColor(160, 0, 160);
  ChartColor phaseMarker = MakeChartColor(200, 200, 200);
  // The bands between the divisions of the result diagrams.
  ChartColor shade = MakeChartColor(220, 220, 220);
  // The bars of the on-time chart.
  ChartBarColor accelerationBar = SolidChartBar(MakeChartColor(255, 128, 0));
  ChartBarColor brakeBar = SolidChartBar(MakeChartColor(0, 128, 255));
  ChartBarColor speedGearBar = SolidChartBar(MakeChartColor(0, 170, 0));
  ChartBarColor workBar = SolidChartBar(MakeChartColor(200, 0, 0));
  ChartBarColor waitWithPowerBar = SolidChartBar(MakeChartColor(160, 160, 160));
  ChartBarColor waitWithoutPowerBar = SolidChartBar(MakeChartColor(220, 220, 220));
};

// What the charts ask of the application's presets.
class IMotionChartColorSource {
public:
  virtual ~IMotionChartColorSource() = default;
  virtual MotionChartColors GetMotionChartColors() const = 0;
};

// The installed source, not owned; null: the defaults.
void SetMotionChartColorSource(const IMotionChartColorSource* source);
// The installed source's colours, else the defaults.
MotionChartColors GetMotionChartColors();
