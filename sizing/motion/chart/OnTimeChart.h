// OnTimeChart.h - the bar chart of the relative power-on times: one bar per phase kind, as wide
// as its on-time and as high as its load, and its picture.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/chart/IChartCanvas.h"

class APOTData;
class CMKQNChart;
struct CHistogramItem;
struct ChartBarColor;

// What the on-time chart asks of the controller it is drawn for.
class IPOTDataProvider {
public:
  virtual ~IPOTDataProvider() = default;
  // The controller's on-time data; null without.
  virtual const APOTData* GetPOTData() const = 0;
  // Whether the loads are forces (a linear drive) rather than moments.
  virtual bool IsLinearDrive() const = 0;
};

// An item of the on-time's width and the load's height, filled as the bar colour says.
void MakeHistogramItem(double onTime, double load, const ChartBarColor& color, CHistogramItem& item);
// The chart owns its curves; the x title "[%]", the y title "[N]" for a linear drive, else "[Nm]";
// the six bars acceleration, brake (its load as absolute value), speed gear, work, wait with and
// without power under "HISTOGRAM_BARS". Bars 0 to 4 take the load of the working point of their
// index where the data has one. No bars without on-time data.
void BuildOnTimeHistogram(const IPOTDataProvider& controller, CMKQNChart& chart);
// The on-time chart of the controller in the rectangle, written as a PNG file; false without a
// controller or when the picture cannot be made or written.
[[nodiscard]] bool RenderOnTimeChart(const ChartRect& rect, const IPOTDataProvider* controller,
                                     const CLunexString& pngPath);
// A picture of the rectangle's size filled with the colour, written as a PNG file; false when it
// cannot be made or written.
[[nodiscard]] bool RenderColorSwatch(ChartColor color, const ChartRect& rect, const CLunexString& pngPath);
