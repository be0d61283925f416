// ABaseCurve.h - the base of the curves a chart draws: style, texts, flags and vertical axis, and
// the operations through which the chart scales its axes and paints the curve.
#pragma once

#include "foundation/text/CLunexString.h"
#include "motion/chart/IChartCanvas.h"

class CPlotChartCtrl;

// The fixed system colours: window white, button text black.
inline constexpr ChartColor kChartWindowColor = MakeChartColor(255, 255, 255);
inline constexpr ChartColor kChartButtonTextColor = MakeChartColor(0, 0, 0);

// Line colour, fill colour, pen style (16 and above: solid, width 1) or marker type, and line
// width or marker size.
struct QNCurveStyle {
  ChartColor lineColor = kChartButtonTextColor;
  ChartColor fillColor = kChartWindowColor;
  int style = 0;
  int width = 1;
  bool operator==(const QNCurveStyle&) const = default;
};

class ABaseCurve {
public:
  ABaseCurve() = default;
  ABaseCurve(const ABaseCurve&) = default;
  ABaseCurve& operator=(const ABaseCurve&) = delete;
  virtual ~ABaseCurve() = default;

  // The extremes the axis scaling uses.
  virtual double XMin() const = 0;
  virtual double XMax() const = 0;
  virtual double YMin() const = 0;
  virtual double YMax() const = 0;
  // The same extremes through an out value, for callers that ask every curve alike; always true.
  bool GetXMin(double& out) const {
    out = XMin();
    return true;
  }
  bool GetXMax(double& out) const {
    out = XMax();
    return true;
  }
  bool GetYMin(double& out) const {
    out = YMin();
    return true;
  }
  bool GetYMax(double& out) const {
    out = YMax();
    return true;
  }
  // Selects the curve's pen and fill brush, draws the data and, with showLabel, the label.
  virtual void Draw(CPlotChartCtrl& chart, IChartCanvas& canvas, int pass);
  // The pixel columns of the data next to the column, left and right of it.
  [[nodiscard]] virtual bool FindNeighbourPixels(const CPlotChartCtrl& chart, int& left, int& right,
                                                 int column) const = 0;
  // Back to a new curve's settings and no data.
  virtual void Reset();
  [[nodiscard]] virtual ABaseCurve* Clone() const = 0;
  // Draws the data of the pass; lastPoint becomes the last pixel reached.
  virtual void DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) = 0;
  // The label centred in a rectangle 10 pixels right of the point.
  virtual void DrawLabel(IChartCanvas& canvas, ChartPoint lastPoint);
  // Equal label text and showLabel.
  virtual bool IsEqual(const ABaseCurve& other) const;
  // Takes the other's label, showLabel and style.
  virtual void CopyFrom(const ABaseCurve& other);

  QNCurveStyle m_style;
  ChartRect m_labelRect;
  CLunexString m_name;
  CLunexString m_label;
  bool m_hidden = false;
  bool m_scaled = true;
  bool m_showLabel = false;
  // 2, 4 or 8.
  int m_axis = 2;
};
