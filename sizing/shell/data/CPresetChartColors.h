// CPresetChartColors.h - the motion charts' colours as the application's presets hold them.
//
// The program installs one at start-up (SetMotionChartColorSource); every chart drawn after that
// takes its curve and bar colours from the presets of the session being served.
#pragma once

#include "motion/chart/MotionChartColors.h"

struct ColorSetting;

class CPresetChartColors : public IMotionChartColorSource {
public:
  MotionChartColors GetMotionChartColors() const override;
  // A solid setting as its colour, a gradient one as its start, end and middle.
  static ChartBarColor ToBarColor(const ColorSetting& setting);
};
