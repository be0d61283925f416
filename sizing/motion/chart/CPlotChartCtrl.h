// CPlotChartCtrl.h - the chart control: curves against one horizontal axis and up to three
// vertical axes, their ranges, the mapping of values to pixels and the painting of the layers.
//
// Axes are bits: 1 the horizontal axis, 2 the main vertical axis on the left, 4 and 8 further
// vertical axes shown only while a curve uses them. There is no window: the chart paints on the
// canvas it is given, and a repaint is a call of DrawChart on it.
//
// Invariants:
//  1. The curves are held in key order (byte-wise); with ownsCurves the chart holds clones and
//     deletes them, else it only points at the caller's curves.
//  2. Pixel positions are computed in double and bounded to kChartPixelBound around the plot
//     before they become integers, so no value (a huge number, a gap) leaves the int range.
#pragma once

#include <cfloat>
#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "motion/chart/IChartCanvas.h"

class ABaseCurve;

// How far outside the plot area a mapped pixel may lie.
inline constexpr double kChartPixelBound = 1 << 20;
// A user range end of this value is not set.
inline constexpr double kChartUnset = DBL_MAX;

// What the chart keeps of one axis.
struct PlotAxisSettings {
  CLunexString title;
  CLunexString titleAlignment;
  bool titleVertical = false;
  CLunexString labelFormat = "%#.1f";
  int tickCount = 5;
  double userMin = kChartUnset;
  double userMax = kChartUnset;
  // Computed by UpdateScaling.
  double min = 0;
  double max = 1;
};

struct PlotChartSettings {
  bool ownsCurves = false;
  bool drawEdge = true;
  bool gridEnabled = false;
  bool drawAxisLines = true;
  bool gridAfterCurves = true;
  // 2: the client area is filled with the background colour.
  int backgroundMode = 2;
  bool horizontalBands = false;
  bool verticalBands = false;
  ChartColor bandColor = MakeChartColor(240, 240, 240);
  ChartColor backgroundColor = 0;
  ChartColor yAxisColor = 0;
  ChartColor y4AxisColor = 0;
  ChartColor y8AxisColor = 0;
  bool backgroundColorSet = false;
  bool yAxisColorSet = false;
  bool y4AxisColorSet = false;
  bool y8AxisColorSet = false;
  ChartColor gridColor = 0;
  int gridPenStyle = 2;
  int leftMargin = 0;
  int rightMargin = 0;
  int topMargin = 0;
  int bottomMargin = 0;
  int xTickLength = 2;
  int yTickLength = 2;
  int xTitleFontHeight = 12;
  int yTitleFontHeight = 12;
  int fontHeight = 12;
  bool customFont = false;
  bool y4OnLeft = false;
  bool y8OnLeft = false;
  bool xAxisAtBottom = false;
  bool redrawOnChange = true;
  double xLabelFactor = 1.0;
  double yLabelFactor = 1.0;
  bool y4InUse = false;
  bool y8InUse = false;
  double xStep = 0;
  double yStep = 0;
  bool logX = false;
  bool logY = false;
  double logBase = 10.0;
  bool fixedRanges = false;
  std::vector<double> xTicks;
  std::vector<double> yTicks;
  std::map<CLunexString, CLunexString> xLabelTexts;
  std::map<CLunexString, CLunexString> yLabelTexts;
  // Axes 1, 2, 4, 8.
  PlotAxisSettings axes[4];
};

class CPlotChartCtrl {
public:
  CPlotChartCtrl();
  CPlotChartCtrl(const CPlotChartCtrl&) = delete;
  CPlotChartCtrl& operator=(const CPlotChartCtrl&) = delete;
  virtual ~CPlotChartCtrl();

  // Removes the curves and returns every setting to its default.
  void ResetSettings();
  // Background and axis colours from the system, the user-set flags cleared, the grid dotted.
  void SetDefaultColors();
  void SetBackgroundColor(ChartColor color);
  void SetYAxisColor(ChartColor color);
  void SetY4AxisColor(ChartColor color);
  void SetY8AxisColor(ChartColor color);
  // Negative lengths and lengths of 1000 or more are ignored.
  void SetXTickLength(int length);
  void SetYTickLength(int length);
  // A null format empties it.
  void SetLabelFormat(const char* format);
  void SetXAxisRange(double min, double max) { SetUserRange(1, min, max); }
  void SetYAxisRange(double min, double max) { SetUserRange(2, min, max); }
  void SetY4AxisRange(double min, double max) { SetUserRange(4, min, max); }
  void SetY8AxisRange(double min, double max) { SetUserRange(8, min, max); }

  // A known key's curve takes the new one's settings and data; a new key stores the curve (a clone
  // with ownsCurves). Then the chart repaints, or draws only the new curve when it moves no end of
  // axes 1 and 2 and is not the only one.
  void SetCurve(const CLunexString& key, ABaseCurve* curve);
  void RemoveAllCurves();
  const std::map<CLunexString, ABaseCurve*>& GetCurves() const { return m_curves; }

  void UpdateScaling();
  // The axis ends over the curves on the axis, widened to a user end that is set (fixedRanges: the
  // user ends as they are). Without curves 0 and 1 unless a user end is set.
  double GetAxisMin(int axis);
  double GetAxisMax(int axis);
  // The pixel column of x and the pixel row of y on the axis (2, 4 or 8; any other: the bottom).
  int ValueToX(double x) const;
  int ValueToY(int axis, double y) const;
  // log of v to logBase; 0 for a base not above 0, 2.220446049250313e-16 for v not above 0.
  double LogValue(double v) const;
  // The rectangle shrunk by the margins.
  void SetPlotRect(const ChartRect& rect);
  const ChartRect& GetPlotRect() const { return m_plotRect; }
  // The row the horizontal axis runs along: the bottom, or with xAxisAtBottom off the row of 0 on
  // the first shown vertical axis whose range holds 0, or the top when every shown vertical axis
  // ends below 0. Axes 4 and 8 count only while a curve uses them.
  int GetHorizontalAxisRow() const;
  bool IsVerticalAxisShown(int axis) const;
  // Whether every shown vertical axis ends below 0.
  bool AreShownAxesBelowZero() const;

  // The surface and size the chart paints on; null: nothing is painted.
  void SetCanvas(IChartCanvas* canvas, const ChartRect& clientRect);
  const ChartRect& GetClientRect() const { return m_clientRect; }
  void SetClientRect(const ChartRect& rect) { m_clientRect = rect; }
  // With the flag, the whole chart is painted again.
  void Redraw(bool flag);

  virtual void DrawBackground(IChartCanvas& canvas, const ChartRect& clientRect);
  // The layers in order: background, scales, grid under or over the curves, the curves' two
  // passes, axis lines, edge. Nothing when the clip box is empty.
  virtual void DrawChart(IChartCanvas& canvas);
  // Brings the axis ranges up to date, draws the titles, fits the plot to the labels and draws the
  // scales of the axes in use; the plot rectangle shrinks accordingly.
  virtual void DrawScales(IChartCanvas& canvas, ChartRect& plotRect);
  // The same without titles.
  virtual void LayoutAndDrawScales(IChartCanvas& canvas, ChartRect& plotRect);
  // DrawScales on the chart's own plot rectangle, as DrawChart does: the values then map into
  // what the titles and labels leave, for a caller that paints the layers itself.
  void DrawScalesAndFitPlot(IChartCanvas& canvas) { DrawScales(canvas, m_plotRect); }
  virtual void DrawXScale(IChartCanvas& canvas, const ChartRect& plotRect);
  virtual void DrawYScale(IChartCanvas& canvas, const ChartRect& plotRect) {
    DrawVerticalScale(canvas, plotRect, 2);
  }
  virtual void DrawY4Scale(IChartCanvas& canvas, const ChartRect& plotRect) {
    DrawVerticalScale(canvas, plotRect, 4);
  }
  virtual void DrawY8Scale(IChartCanvas& canvas, const ChartRect& plotRect) {
    DrawVerticalScale(canvas, plotRect, 8);
  }
  virtual void DrawXTitle(IChartCanvas& canvas, ChartRect& plotRect);
  virtual void DrawYTitle(IChartCanvas& canvas, ChartRect& plotRect);
  virtual void DrawY4Title(IChartCanvas& canvas, ChartRect& plotRect) { DrawSideTitle(canvas, plotRect, 4); }
  virtual void DrawY8Title(IChartCanvas& canvas, ChartRect& plotRect) { DrawSideTitle(canvas, plotRect, 8); }
  virtual void DrawTextAt(IChartCanvas& canvas, int x, int y, const CLunexString& text);
  // Format 0 means kChartTextRightCentred.
  virtual void DrawTextInRect(IChartCanvas& canvas, const CLunexString& text, const ChartRect& rect,
                              int format);
  // The axis's format applied to value × its label factor, a product below 1e-10 in magnitude as
  // 0; a text the label map holds is replaced by the mapped one.
  CLunexString FormatAxisLabel(int axis, double value) const;
  virtual void DrawCurves(IChartCanvas& canvas, const ChartRect& plotRect, int pass);
  virtual void DrawGrid(IChartCanvas& canvas, const ChartRect& plotRect);
  virtual void DrawAxisLines(IChartCanvas& canvas, const ChartRect& plotRect);

  PlotChartSettings& Settings() { return m_settings; }
  const PlotChartSettings& Settings() const { return m_settings; }
  PlotAxisSettings& Axis(int axis);
  const PlotAxisSettings& Axis(int axis) const;

private:
  void SetUserRange(int axis, double min, double max);
  // The pixel offset of value within [min, max] over span pixels, bounded, not below 0.
  int MapToPixels(double value, double min, double max, bool logarithmic, int span) const;
  // The column of a vertical axis on the side.
  int GetVerticalAxisColumn(bool left) const;
  // The automatic positions from min in steps below max + step/2, or the explicit ones.
  static std::vector<double> GetGridPositions(const PlotAxisSettings& axis, double step,
                                              const std::vector<double>& ticks);
  // The scale's tick positions: the explicit ones but the first when there are two or more.
  static std::vector<double> GetTickPositions(const PlotAxisSettings& axis, double step,
                                              const std::vector<double>& ticks);
  double GetAxisStep(int axis) const;
  bool IsOnLeft(int axis) const;
  ChartColor GetAxisColor(int axis) const;
  // Shrinks the plot rectangle by the room the labels of the axis take.
  void FitXLabels(IChartCanvas& canvas, ChartRect& plotRect);
  void FitVerticalLabels(IChartCanvas& canvas, ChartRect& plotRect, int axis);
  ChartRect GetLabelRect(int axis, int position, const ChartSize& extent) const;
  // Draws the first and the last label and those between that touch neither them nor the label
  // kept before.
  void DrawLabels(IChartCanvas& canvas, int axis, const std::vector<double>& positions);
  void DrawVerticalScale(IChartCanvas& canvas, const ChartRect& plotRect, int axis);
  void DrawSideTitle(IChartCanvas& canvas, ChartRect& plotRect, int axis);
  void DrawAxisTitle(IChartCanvas& canvas, const CLunexString& title, int fontHeight, bool vertical,
                     ChartPoint at);

  PlotChartSettings m_settings;
  std::map<CLunexString, ABaseCurve*> m_curves;
  ChartRect m_plotRect;
  ChartRect m_clientRect;
  IChartCanvas* m_canvas = nullptr;
  // The top of the axis-2 title, where the titles of axes 4 and 8 line up; −1 without one.
  int m_titleLine = -1;
};
