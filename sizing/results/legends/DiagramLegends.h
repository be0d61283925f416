// DiagramLegends.h - the legends of the diagram pages and printed reports: line samples, point
// samples or colour bars down a rectangle, each row with its translated label beside it.
//
// A curve legend divides the rectangle's height h into rows of height 2b, b = h / ((points + 3)
// · 2): first three line rows, then the point rows. Labels are drawn only when their number is
// the number of rows; otherwise the samples stand alone.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "motion/chart/IChartCanvas.h"

// The three line rows in the colours (maximum, short-time, continuous; or distance, speed,
// acceleration), then pointRows point samples (0 or 2: the effective point, the working point),
// labelled with the translations of the keys.
void DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect, const ChartColor (&lineColors)[3],
                     int pointRows, const std::vector<CLunexString>& labelKeys);

void DrawRotativeDetailsLegend(IChartCanvas& canvas, const ChartRect& rect);
void DrawLinearDetailsLegend(IChartCanvas& canvas, const ChartRect& rect);
void DrawMainSpindleDetailsLegend(IChartCanvas& canvas, const ChartRect& rect);
void DrawS1DetailsLegend(IChartCanvas& canvas, const ChartRect& rect);
// The line colours are the chart colours of distance, speed and acceleration.
void DrawLinearProfileLegend(IChartCanvas& canvas, const ChartRect& rect);
void DrawRotativeProfileLegend(IChartCanvas& canvas, const ChartRect& rect);
// Six bars in the chart colours of acceleration, braking, working, speed gear, standstill with
// and without force; a gradient colour as a gradient with its middle share.
void DrawOnTimeLegend(IChartCanvas& canvas, const ChartRect& rect);
