// CLL16PlotPainter.h - the chart that paints a printed report's diagrams into the rectangle the
// report engine gives, on the engine's canvas instead of a window.
//
// PrepareChart and the diagram settings lay the chart out for the rectangle (tick sizes from its
// size, the label font from the canvas); RenderChart paints it there in the order frame and
// background, plot area, grid, the curves' two passes, scales. A printer canvas whose mapping
// mode is not the text mode gets its texts with alignment 0 and unclipped.
#pragma once

#include <utility>
#include <vector>

#include "motion/chart/CMKQNChart.h"

class CAxisDesignController;
class CDetailsAssistent;
class CBaseController;
class CMPChart;
class CMotionProfile;
class IPOTDataProvider;

class CLL16PlotPainter : public CMKQNChart {
public:
  // Paints the report's drawing variable of the row's axis into the rectangle; whether it was
  // painted. Nothing is drawn without an axis, and for a variable this painter does not paint.
  [[nodiscard]] bool PaintDrawingVariable(const CLunexString& variable, IChartCanvas& canvas,
                                          const ChartRect& rect, CAxisDesignController* axis);

  // The value labels "%#.2f" and the presets' shade; unlike the result chart no font and no
  // margins.
  void Setup() override;
  void DrawTextInRect(IChartCanvas& canvas, const CLunexString& text, const ChartRect& rect,
                      int format) override;

  // The printed chart's settings for the rectangle.
  void PrepareChart(const ChartRect& rect, IChartCanvas& canvas);
  // The settings of the two result diagrams (characteristic lines and cuts per minute).
  void ApplyDiagramSettings(const ChartRect& rect, IChartCanvas& canvas);
  // Paints the chart into the rectangle.
  void RenderChart(const ChartRect& rect, IChartCanvas& canvas);
  // The speed-torque diagram of the assistant's drive: its characteristic lines, reduced curves
  // and working points as on the details page, the markers sized for the rectangle; nothing
  // without an assistant.
  void DrawCharacteristicLines(const ChartRect& rect, IChartCanvas& canvas, CDetailsAssistent* assistant);
  // The cuts-per-minute diagram of the (format length, cuts per minute) points; nothing without
  // points.
  void DrawCpmDiagram(const ChartRect& rect, IChartCanvas& canvas,
                      const std::vector<std::pair<double, double>>& points);

  // The printed chart of the profile's distance, speed and acceleration over time.
  void DrawMotionProfile(const ChartRect& rect, IChartCanvas& canvas, const CMotionProfile& profile);
  // The printed chart of a profile controller's distance, speed and acceleration; false, nothing
  // drawn, for a controller that gives no profile curves.
  [[nodiscard]] bool DrawControllerProfile(const ChartRect& rect, IChartCanvas& canvas,
                                           const CBaseController* controller);

  // The axis's mechanics: a rotary knife's arrangement stretched into the rectangle, any other
  // mechanics' chain of connection elements; false, nothing drawn, without a picture.
  [[nodiscard]] bool DrawConnectionElements(const ChartRect& rect, IChartCanvas& canvas,
                                            const CBaseController* mechanics);
  // The printed on-time chart of the provider's quick profile: its six bars, the y title across;
  // false, nothing drawn, when the provider holds no quick profile.
  [[nodiscard]] bool DrawOnTimeProfile(const ChartRect& rect, IChartCanvas& canvas,
                                       const IPOTDataProvider& provider);

  ChartColor GetShadeColor() const { return m_shadeColor; }

private:
  // The curves, axis titles, ranges and colours of the profile chart in the printed layout.
  void DrawProfileChart(const ChartRect& rect, IChartCanvas& canvas, const CMPChart& source);

  ChartColor m_shadeColor = 0;
};
