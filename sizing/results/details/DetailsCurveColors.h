// DetailsCurveColors.h - the colours of the details diagrams' curves and points, which their
// legends repeat (0x00BBGGRR).
#pragma once

#include "motion/chart/IChartCanvas.h"

inline constexpr ChartColor kDetailsMaximumColor = MakeChartColor(0, 0, 255);
inline constexpr ChartColor kDetailsShortTimeColor = MakeChartColor(0, 120, 20);
inline constexpr ChartColor kDetailsContinuousColor = MakeChartColor(255, 0, 0);
inline constexpr ChartColor kDetailsMotorContinuousColor = MakeChartColor(127, 127, 127);
inline constexpr ChartColor kDetailsWorkingPointColor = MakeChartColor(200, 0, 90);
inline constexpr ChartColor kDetailsEffectivePointColor = MakeChartColor(220, 0, 0);
inline constexpr ChartColor kDetailsPointFillColor = MakeChartColor(255, 255, 255);
