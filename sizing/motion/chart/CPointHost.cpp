// CPointHost.cpp - point storage, extremes and the drawing of point curves and point sets.
#include "motion/chart/CPointHost.h"

#include "motion/chart/CPlotChartCtrl.h"

// Keeps the sampled points of a curve together with their running extremes and paints them as
// polylines, filled areas or markers. Points enter through SetPoint, which also widens or rebuilds
// the extremes of a scaled curve. XMin to YMax hand those extremes to the chart, putting 0 and 1
// in place of ends that are still unset. Drawing goes the other way: ToPixel maps a point through
// the chart's current ranges, so the chart must be scaled before DrawData runs. A gap keeps its
// place in the point list but stays out of the extremes.
double CPointHost::ScaledMinimum(double minimum) const {
  return m_scaled && !m_hidden && minimum != DBL_MAX ? minimum : 0;
}

// The order of the tests matters: a hidden or unscaled curve answers 0 for both ends, while a
// scaled one without points answers 1 here and 0 from ScaledMinimum, an axis from 0 to 1.
double CPointHost::ScaledMaximum(double minimum, double maximum) const {
  if (m_hidden || !m_scaled) return 0;
  if (maximum == -DBL_MAX) return 1;
  // A flat curve still gets an axis of some height.
  if (maximum == minimum) return maximum * 1.05;
  return maximum;
}

double CPointHost::XMin() const { return ScaledMinimum(m_minX); }
double CPointHost::XMax() const { return ScaledMaximum(m_minX, m_maxX); }
double CPointHost::YMin() const { return ScaledMinimum(m_minY); }
double CPointHost::YMax() const { return ScaledMaximum(m_minY, m_maxY); }

void CPointHost::ResetMinMax() {
  m_minX = m_minY = DBL_MAX;
  m_maxX = m_maxY = -DBL_MAX;
}

void CPointHost::TakeIntoExtremes(double x, double y) {
  // The return comes before the x tests, so a gap does not widen the horizontal range either.
  if (y == kChartGap) return;
  if (x < m_minX) m_minX = x;
  if (x > m_maxX) m_maxX = x;
  if (y < m_minY) m_minY = y;
  if (y > m_maxY) m_maxY = y;
}

void CPointHost::RecomputeMinMax() {
  ResetMinMax();
  if (!m_scaled) return;
  for (const auto& [x, y] : m_points) TakeIntoExtremes(x, y);
}

void CPointHost::SetPoint(int index, double x, double y) {
  if (index < 0) return;
  if (static_cast<size_t>(index) < m_points.size()) {
    m_points[static_cast<size_t>(index)] = {x, y};
    // The replaced point may have held an extreme, so all points are scanned again: with y values
    // 1, 5, 3, replacing the 5 by 2 must bring the maximum down to 3.
    if (m_scaled) RecomputeMinMax();
    return;
  }
  // An index past the end does not leave room before it: index 10 on three points stores the new
  // one at 3. Appending can only widen the extremes, so no rescan is needed.
  m_points.emplace_back(x, y);
  if (m_scaled) TakeIntoExtremes(x, y);
}

// Finds the nearest point columns strictly left and right of the given column; points need not be
// sorted. Pixels 10, 40 and 70 with column 40 give 10 and 70. A side without a point keeps the
// value the caller passed in.
bool CPointHost::FindNeighbourPixels(const CPlotChartCtrl& chart, int& left, int& right, int column) const {
  if (m_points.empty()) {
    left = chart.ValueToX(XMin());
    right = chart.ValueToX(XMax());
    return true;
  }
  bool hasLeft = false, hasRight = false;
  for (const auto& point : m_points) {
    const int pixel = chart.ValueToX(point.first);
    if (column - pixel > 0 && (!hasLeft || pixel > left)) {
      left = pixel;
      hasLeft = true;
    } else if (column - pixel < 0 && (!hasRight || pixel < right)) {
      right = pixel;
      hasRight = true;
    }
  }
  return true;
}

void CPointHost::Reset() {
  ABaseCurve::Reset();
  ClearPoints();
  ResetMinMax();
}

void CBasePointCurve::Reset() {
  CPointHost::Reset();
  m_filled = false;
  m_markers = false;
  m_markerStyle = QNCurveStyle();
}

bool CPointHost::IsEqual(const ABaseCurve& other) const {
  if (!ABaseCurve::IsEqual(other)) return false;
  const auto* host = dynamic_cast<const CPointHost*>(&other);
  // Only the extremes are compared, not the points, so curves that differ between the same
  // extremes count as equal.
  return host == nullptr || (m_minX == host->m_minX && m_maxX == host->m_maxX && m_minY == host->m_minY &&
                             m_maxY == host->m_maxY);
}

void CPointHost::CopyFrom(const ABaseCurve& other) {
  ABaseCurve::CopyFrom(other);
  if (const auto* host = dynamic_cast<const CPointHost*>(&other)) {
    m_points = host->m_points;
    // The extremes are copied rather than recomputed, so ends set through SetXMin and its siblings
    // survive the copy.
    m_minX = host->m_minX;
    m_maxX = host->m_maxX;
    m_minY = host->m_minY;
    m_maxY = host->m_maxY;
  }
}

ChartPoint CPointHost::ToPixel(const CPlotChartCtrl& chart, const std::pair<double, double>& point) const {
  return {chart.ValueToX(point.first), chart.ValueToY(m_axis, point.second)};
}

void CPointHost::DrawMarkers(IChartCanvas& canvas, const CPlotChartCtrl& chart, const QNCurveStyle& marker,
                             ChartPoint& lastPoint) const {
  for (const auto& point : m_points) {
    if (point.second == kChartGap) continue;
    lastPoint = ToPixel(chart, point);
    DrawChartMarker(canvas, marker.style, lastPoint, marker.width, marker.fillColor);
  }
}

void CPointCurve::DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) {
  if (pass == 1 || m_points.empty()) return;
  const size_t count = m_points.size();
  std::vector<ChartPoint> pixels;
  // Gaps are mapped too, which keeps pixels and m_points on the same indices.
  for (const auto& point : m_points) pixels.push_back(ToPixel(chart, point));
  const auto isGap = [&](size_t i) { return m_points[i].second == kChartGap; };
  canvas.MoveTo(pixels[0]);
  lastPoint = pixels[0];
  if (!m_filled && !m_markers) {
    // One polyline per run of points between gaps.
    std::vector<ChartPoint> run;
    // The loop runs one step past the last point so that the final run is flushed just as a gap
    // would flush it. Five points with a gap at index 2 give the runs 0-1 and 3-4; a run of one
    // point draws nothing.
    for (size_t i = 0; i <= count; ++i) {
      if (i < count && !isGap(i)) {
        run.push_back(pixels[i]);
        continue;
      }
      if (run.size() >= 2) {
        canvas.Polyline(run);
        lastPoint = run.back();
      }
      run.clear();
    }
    return;
  }
  const bool solid = m_style.style >= 16;
  const int penStyle = solid ? 0 : m_style.style;
  const int penWidth = solid ? 1 : m_style.width;
  const int bottom = chart.GetPlotRect().bottom;
  for (size_t i = 1; i < count; ++i) {
    if (isGap(i)) {
      // The pen jumps to the point after the gap, and the extra increment keeps that point from
      // being drawn to: with a gap at 2 it moves to 3 and the next line runs from 3 to 4.
      if (i + 1 < count && !isGap(i + 1)) {
        canvas.MoveTo(pixels[i + 1]);
        lastPoint = pixels[i + 1];
        ++i;
      }
      continue;
    }
    if (m_filled && !isGap(i - 1)) {
      // The segment's area is outlined in the fill colour; the line over it in the curve's.
      canvas.SetPen(m_style.fillColor, penStyle, penWidth);
      // With pixels (10,50) and (20,40) and the bottom at 100, the area is (10,50), (20,40),
      // (20,100), (10,100).
      canvas.Polygon({pixels[i - 1], pixels[i], {pixels[i].x, bottom}, {pixels[i - 1].x, bottom}});
      canvas.SetPen(m_style.lineColor, penStyle, penWidth);
    }
    canvas.LineTo(pixels[i]);
    lastPoint = pixels[i];
  }
  if (m_markers) {
    canvas.SetPen(m_markerStyle.lineColor, 0, 1);
    canvas.SetBrush(m_markerStyle.fillColor);
    DrawMarkers(canvas, chart, m_markerStyle, lastPoint);
  }
}

void CPointSet::DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) {
  if (pass == 1) return;
  DrawMarkers(canvas, chart, m_style, lastPoint);
}

void DrawChartMarker(IChartCanvas& canvas, int type, ChartPoint point, int size, ChartColor fillColor) {
  ChartRect rect{point.x, point.y, point.x, point.y};
  // Halving is in integers: sizes 4 and 5 at (100,100) both span 98 to 102. A size of 1 or less
  // leaves the rectangle collapsed on the point.
  if (size > 1) rect = {point.x - size / 2, point.y - size / 2, point.x + size / 2, point.y + size / 2};
  const int middleX = (rect.left + rect.right) / 2;
  const int middleY = (rect.top + rect.bottom) / 2;
  const auto line = [&canvas](ChartPoint from, ChartPoint to) {
    canvas.MoveTo(from);
    canvas.LineTo(to);
  };
  const auto plus = [&] {
    line({rect.left + 1, middleY}, {rect.right, middleY});
    line({middleX, rect.top + 1}, {middleX, rect.bottom});
  };
  const auto cross = [&] {
    line({rect.left + 1, rect.top + 1}, {rect.right, rect.bottom});
    line({rect.right - 1, rect.top + 1}, {rect.left, rect.bottom});
  };
  switch (type) {
    case 17:
      canvas.Ellipse(rect);
      break;
    case 18:
      canvas.Rectangle(rect);
      break;
    case 19:
      plus();
      break;
    case 20:
      cross();
      break;
    case 21:
      cross();
      plus();
      break;
    default:
      // Only this case selects a brush, and it stays selected afterwards; types 17 and 18 fill
      // with the brush the caller left.
      canvas.SetBrush(fillColor);
      canvas.Ellipse(rect);
      break;
  }
}
