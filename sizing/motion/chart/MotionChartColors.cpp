// MotionChartColors.cpp - the installed source of the chart colours.
#include "motion/chart/MotionChartColors.h"

namespace {

// Holds one process-wide pointer to the colour source, asked afresh on each GetMotionChartColors
// call, so an installed source must stay alive until it is replaced.
const IMotionChartColorSource* g_motionChartColorSource = nullptr;

}  // namespace

void SetMotionChartColorSource(const IMotionChartColorSource* source) { g_motionChartColorSource = source; }

MotionChartColors GetMotionChartColors() {
  return g_motionChartColorSource != nullptr ? g_motionChartColorSource->GetMotionChartColors()
                                             : MotionChartColors();
}
