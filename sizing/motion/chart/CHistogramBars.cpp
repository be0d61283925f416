// CHistogramBars.cpp - the bar curve's totals, extremes and drawing.
#include "motion/chart/CHistogramBars.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "motion/chart/CPlotChartCtrl.h"

namespace {

// The share of a total; 0 where there is no total to share, so no bar comes from a division by 0.
double HistogramShare(double value, double total) {
  // The negated test turns away NaN as well as zero and negative totals, including the -DBL_MAX
  // that stands for no total.
  if (!(total > 0) || total == DBL_MAX) return 0;
  const double share = value / total;
  // A very small total can push the quotient to infinity, which is caught here.
  return std::isfinite(share) ? share : 0;
}

// A pixel offset of a share of a span, bounded like the chart's own pixels.
int HistogramPixels(double share, int span) {
  // The bound is applied before the cast, since converting a double outside the int range is
  // undefined. Fractions are cut off, so a share of 0.333 of 100 pixels gives 33.
  return static_cast<int>(std::clamp(share * span, -kChartPixelBound, kChartPixelBound));
}

}  // namespace

void CHistogramItem::SetSolid(ChartColor color) {
  solidColor = color;
  fillKind = kSolid;
}

void CHistogramItem::SetGradient(ChartColor color2, double share, ChartColor color1) {
  gradientColor1 = color1;
  gradientColor2 = color2;
  // An unusable share, NaN included, keeps the previous one, while the colours and the fill kind
  // change all the same.
  if (share >= 0 && share <= 1) gradientShare = share;
  fillKind = kGradient;
}

void CHistogramBars::SetItem(int index, const CHistogramItem& item) {
  // An index past the end appends directly behind the last item: index 7 with three items makes a
  // fourth, so no gaps arise.
  if (index >= 0 && static_cast<size_t>(index) < m_items.size()) {
    m_items[static_cast<size_t>(index)] = item;
  } else {
    m_items.push_back(item);
  }
  RecomputeTotals();
}

void CHistogramBars::Clear() {
  m_items.clear();
  m_originX = m_originY = 0;
  // The totals are reset here because RecomputeTotals returns at once when there are no items and
  // would leave old values standing.
  m_totalX = m_totalY = -DBL_MAX;
}

void CHistogramBars::SetStacked(bool stacked) {
  m_stacked = stacked;
  RecomputeTotals();
}

void CHistogramBars::SetOrigin(double x, double y) {
  m_originX = x;
  m_originY = y;
}

// Sums along the direction in which the bars follow each other and takes the maximum across it.
// Bars of 2 by 5 and 3 by 7 give totals of 5 and 7 side by side, but 3 and 12 when stacked. It
// must run after each change of items or direction.
void CHistogramBars::RecomputeTotals() {
  if (m_items.empty()) return;
  double sum = 0;
  double largest = -DBL_MAX;
  for (const CHistogramItem& item : m_items) {
    // A bar of unbounded extent would make every other bar vanish.
    if (item.width == DBL_MAX || item.height == DBL_MAX) continue;
    sum += m_stacked ? item.height : item.width;
    largest = std::max(largest, m_stacked ? item.width : item.height);
  }
  m_totalX = m_stacked ? largest : sum;
  m_totalY = m_stacked ? sum : largest;
}

double CHistogramBars::AxisEnd(double total, double origin) const {
  // A hidden or unscaled curve reports 0 for both ends of an axis.
  if (m_hidden || !m_scaled) return 0;
  if (total == -DBL_MAX) return 1;
  // Bars that end where they start still get an axis of some length.
  if (total == origin) return total * 1.05;
  return total;
}

double CHistogramBars::XMin() const { return m_hidden || !m_scaled ? 0 : m_originX; }
double CHistogramBars::XMax() const { return AxisEnd(m_totalX, m_originX); }
double CHistogramBars::YMin() const { return m_hidden || !m_scaled ? 0 : m_originY; }
double CHistogramBars::YMax() const { return AxisEnd(m_totalY, m_originY); }

bool CHistogramBars::FindNeighbourPixels(const CPlotChartCtrl& chart, int& left, int& right,
                                         int column) const {
  if (m_items.empty()) {
    left = chart.ValueToX(XMin());
    right = chart.ValueToX(XMax());
    return true;
  }
  bool hasLeft = false, hasRight = false;
  for (const CHistogramItem& item : m_items) {
    // A linear scan, as the widths need not be sorted. With pixels 40, 80 and 120 and column 80
    // the result is 40 and 120, since a pixel on the column itself counts for neither side. The
    // flags keep the caller's initial values out of the comparison.
    const int pixel = chart.ValueToX(item.width);
    if (pixel < column && (!hasLeft || pixel > left)) {
      left = pixel;
      hasLeft = true;
    } else if (pixel > column && (!hasRight || pixel < right)) {
      right = pixel;
      hasRight = true;
    }
  }
  return true;
}

void CHistogramBars::Reset() {
  ABaseCurve::Reset();
  Clear();
  m_stacked = false;
  m_proportional = false;
}

bool CHistogramBars::IsEqual(const ABaseCurve& other) const {
  if (!ABaseCurve::IsEqual(other)) return false;
  // A curve of another class is never equal, even with the same label. Single bars and their fills
  // are not compared.
  const auto* bars = dynamic_cast<const CHistogramBars*>(&other);
  return bars != nullptr && bars->m_stacked == m_stacked && bars->m_proportional == m_proportional &&
         bars->m_originX == m_originX && bars->m_originY == m_originY && bars->m_totalX == m_totalX &&
         bars->m_totalY == m_totalY;
}

void CHistogramBars::CopyFrom(const ABaseCurve& other) {
  ABaseCurve::CopyFrom(other);
  const auto* bars = dynamic_cast<const CHistogramBars*>(&other);
  if (bars == nullptr) return;
  m_items = bars->m_items;
  m_stacked = bars->m_stacked;
  m_proportional = bars->m_proportional;
  m_originX = bars->m_originX;
  m_originY = bars->m_originY;
  // The totals are copied along with the items they were computed from, so no recomputation is
  // needed.
  m_totalX = bars->m_totalX;
  m_totalY = bars->m_totalY;
}

// An item whose fill was never set is painted in its solid colour. Gradients follow the direction
// of the bars, upwards when stacked and rightwards otherwise.
void CHistogramBars::FillBar(IChartCanvas& canvas, const CHistogramItem& item, const ChartRect& bar) const {
  if (item.fillKind == CHistogramItem::kGradient) {
    canvas.GradientRect(bar, item.gradientColor1, item.gradientColor2, item.gradientShare, m_stacked ? 2 : 1);
  } else {
    canvas.FillRect(bar, item.solidColor);
  }
}

void CHistogramBars::DrawProportional(const CPlotChartCtrl& chart, IChartCanvas& canvas,
                                      ChartPoint& lastPoint) const {
  const ChartRect& plot = chart.GetPlotRect();
  // The cursor is the edge where the next bar starts. It climbs from the bottom for stacked bars
  // and moves right from the left edge for the others.
  int cursor = m_stacked ? plot.bottom : plot.left;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const CHistogramItem& item = m_items[i];
    const bool last = i + 1 == m_items.size();
    const double widthShare = HistogramShare(item.width, m_totalX);
    const double heightShare = HistogramShare(item.height, m_totalY);
    ChartRect bar;
    if (m_stacked) {
      bar = {plot.left, last ? plot.top - 1 : cursor - HistogramPixels(heightShare, plot.Height()),
             plot.left + HistogramPixels(widthShare, plot.Width()), cursor};
      cursor = bar.top;
    } else {
      // With widths 1 and 3 on a plot from 0 to 200 the first bar ends at 50. The last one runs to
      // 199 whatever its share, taking up the pixels lost to rounding down.
      bar = {cursor, plot.bottom - HistogramPixels(heightShare, plot.Height()),
             last ? plot.right - 1 : cursor + HistogramPixels(widthShare, plot.Width()), plot.bottom};
      cursor = bar.right;
    }
    // The cursor has already moved, so a bar left out still keeps its space and the later ones
    // stay in place.
    if (heightShare <= 0.01) continue;
    FillBar(canvas, item, bar);
    // The top right corner of the last bar painted, from which ABaseCurve::Draw places the label.
    lastPoint = {bar.right, bar.top};
  }
}

void CHistogramBars::DrawInValues(const CPlotChartCtrl& chart, IChartCanvas& canvas,
                                  ChartPoint& lastPoint) const {
  // Adds up in chart values and converts each edge separately, so rounding to pixels does not
  // accumulate. Side by side from origin 0, widths 2 and 3 cover 0 to 2 and 2 to 5.
  double position = m_stacked ? m_originY : m_originX;
  for (const CHistogramItem& item : m_items) {
    ChartRect bar;
    if (m_stacked) {
      // Pixel rows grow downwards, so the higher value gives the top edge.
      bar = {chart.ValueToX(m_originX), chart.ValueToY(m_axis, position + item.height),
             chart.ValueToX(item.width), chart.ValueToY(m_axis, position)};
      position += item.height;
    } else {
      bar = {chart.ValueToX(position), chart.ValueToY(m_axis, item.height),
             chart.ValueToX(position + item.width), chart.ValueToY(m_axis, m_originY)};
      position += item.width;
    }
    // A bar below its origin runs the other way.
    if (bar.left > bar.right) std::swap(bar.left, bar.right);
    if (bar.top > bar.bottom) std::swap(bar.top, bar.bottom);
    // Tested after the swaps, when neither extent can be negative. The position has moved on
    // already, so the next bar is not affected.
    if (bar.Width() == 0 || bar.Height() == 0) continue;
    FillBar(canvas, item, bar);
    lastPoint = {bar.right, bar.top};
  }
}

void CHistogramBars::DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) {
  // Returning here leaves lastPoint as the caller set it.
  if (pass == 1 || m_items.empty()) return;
  if (m_proportional) {
    DrawProportional(chart, canvas, lastPoint);
  } else {
    DrawInValues(chart, canvas, lastPoint);
  }
}
