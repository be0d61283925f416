// CPointHost.h - curves drawn from sampled (x, y) points, with the running extremes the chart's
// axis scaling reads: the point store, the polyline curve and the marker set.
//
// A y of DBL_MAX marks a gap. Gaps never enter the extremes, and curves that are not scaled keep
// their extremes untouched.
#pragma once

#include <cfloat>
#include <utility>
#include <vector>

#include "motion/chart/ABaseCurve.h"

inline constexpr double kChartGap = DBL_MAX;

class CPointHost : public ABaseCurve {
public:
  CPointHost() = default;
  CPointHost(const CPointHost& other) = default;

  double XMin() const override;
  double XMax() const override;
  double YMin() const override;
  double YMax() const override;
  [[nodiscard]] bool FindNeighbourPixels(const CPlotChartCtrl& chart, int& left, int& right,
                                         int column) const override;
  void Reset() override;
  // The base comparison and, against a point host, equal extremes.
  bool IsEqual(const ABaseCurve& other) const override;
  // The base part and, from a point host, its points and extremes.
  void CopyFrom(const ABaseCurve& other) override;
  virtual void SetXMin(double x) { m_minX = x; }
  virtual void SetXMax(double x) { m_maxX = x; }
  virtual void SetYMin(double y) { m_minY = y; }
  virtual void SetYMax(double y) { m_maxY = y; }

  // A negative index does nothing; an index inside the points replaces that point, any other
  // appends.
  void SetPoint(int index, double x, double y);
  void ClearPoints() { m_points.clear(); }
  void ResetMinMax();
  void RecomputeMinMax();
  void CopyPoints(const CPointHost& other) { m_points = other.m_points; }
  const std::vector<std::pair<double, double>>& GetPoints() const { return m_points; }

protected:
  // The pixel of a point on the curve's axis.
  ChartPoint ToPixel(const CPlotChartCtrl& chart, const std::pair<double, double>& point) const;
  // Draws the marker of the type at every point that is not a gap; lastPoint the last marker.
  void DrawMarkers(IChartCanvas& canvas, const CPlotChartCtrl& chart, const QNCurveStyle& marker,
                   ChartPoint& lastPoint) const;

  std::vector<std::pair<double, double>> m_points;
  double m_minX = DBL_MAX;
  double m_minY = DBL_MAX;
  double m_maxX = -DBL_MAX;
  double m_maxY = -DBL_MAX;

private:
  void TakeIntoExtremes(double x, double y);
  double ScaledMinimum(double minimum) const;
  double ScaledMaximum(double minimum, double maximum) const;
};

// Adds the filled and markers flags and the markers' style (outline, fill, type, size).
class CBasePointCurve : public CPointHost {
public:
  // The point host's reset, both flags off and the markers' style back to the default.
  void Reset() override;

  bool m_filled = false;
  bool m_markers = false;
  QNCurveStyle m_markerStyle;
};

// A polyline through the points, broken at gaps; filled down to the plot bottom and with markers
// on request.
class CPointCurve : public CBasePointCurve {
public:
  [[nodiscard]] ABaseCurve* Clone() const override { return new CPointCurve(*this); }
  void DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) override;
};

// Markers only: the style's type, its width as size and its fill colour.
class CPointSet : public CPointHost {
public:
  [[nodiscard]] ABaseCurve* Clone() const override { return new CPointSet(*this); }
  void DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) override;
};

// Types 17 ellipse, 18 rectangle, 19 plus, 20 diagonal cross, 21 star; any other an ellipse
// filled with a brush of the fill colour. The figure spans the point inflated by size/2.
void DrawChartMarker(IChartCanvas& canvas, int type, ChartPoint point, int size, ChartColor fillColor);
