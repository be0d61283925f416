// CPresetChartColors.cpp - the presets' chart colours for the motion core.
#include "shell/data/CPresetChartColors.h"

#include "shell/data/CMekastoPresets.h"
#include "shell/windows/ColorSetting.h"

// Turns presets into the colour record for motion charts. Each request builds its own presets
// object, copies six plain colours straight across and sends six bar settings through ToBarColor;
// nothing is kept in this class between requests.
ChartBarColor CPresetChartColors::ToBarColor(const ColorSetting& setting) {
  ChartBarColor color;
  // Any kind but kGradient counts as solid. Both colour sets are copied whatever the kind, so the
  // flag alone tells a reader which one applies.
  color.gradient = setting.kind == ColorSetting::kGradient;
  color.solid = setting.solidColor;
  color.start = setting.gradientStart;
  color.end = setting.gradientEnd;
  color.middle = setting.middle;
  return color;
}

MotionChartColors CPresetChartColors::GetMotionChartColors() const {
  const CMekastoPresets presets;
  MotionChartColors colors;
  colors.distance = presets.GetDistanceCurveColor();
  colors.speed = presets.GetSpeedCurveColor();
  colors.acceleration = presets.GetAccelerationCurveColor();
  colors.jerk = presets.GetJerkCurveColor();
  colors.phaseMarker = presets.GetPhaseMarkerColor();
  colors.shade = presets.GetShadeColor();
  colors.accelerationBar = ToBarColor(presets.GetAccelerationBarColor());
  colors.brakeBar = ToBarColor(presets.GetBrakeBarColor());
  colors.speedGearBar = ToBarColor(presets.GetSpeedGearBarColor());
  colors.workBar = ToBarColor(presets.GetWorkBarColor());
  colors.waitWithPowerBar = ToBarColor(presets.GetWaitWithPowerBarColor());
  colors.waitWithoutPowerBar = ToBarColor(presets.GetWaitWithoutPowerBarColor());
  return colors;
}
