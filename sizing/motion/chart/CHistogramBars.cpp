// CHistogramBars.cpp - the bar curve's extents and drawing.
#include "motion/chart/CHistogramBars.h"

#include <algorithm>

#include "motion/chart/CPlotChartCtrl.h"

void CHistogramBars::SetItem(int index, const CHistogramItem& item) { m_items[index] = item; }

double CHistogramBars::TotalWidth() const {
  double total = 0;
  for (const auto& entry : m_items) total += entry.second.width;
  return total;
}

double CHistogramBars::Tallest() const {
  double tallest = 0;
  for (const auto& entry : m_items) tallest = std::max(tallest, entry.second.height);
  return tallest;
}

double CHistogramBars::MinX() const { return 0; }
double CHistogramBars::MaxX() const { return m_hidden || !m_scaled ? 0 : TotalWidth(); }
double CHistogramBars::MinY() const { return 0; }
double CHistogramBars::MaxY() const { return m_hidden || !m_scaled ? 0 : Tallest(); }

bool CHistogramBars::GetNeighbourColumns(const CPlotChartCtrl& chart, int& left, int& right, int) const {
  left = chart.ValueToX(MinX());
  right = chart.ValueToX(MaxX());
  return true;
}

void CHistogramBars::Clear() {
  ABaseCurve::Clear();
  m_items.clear();
}

void CHistogramBars::Assign(const ABaseCurve& other) {
  ABaseCurve::Assign(other);
  if (const auto* bars = dynamic_cast<const CHistogramBars*>(&other)) m_items = bars->m_items;
}

void CHistogramBars::DrawData(CPlotChartCtrl& chart, IChartCanvas& canvas, ChartPoint& lastPoint, int pass) {
  if (pass == 1) return;
  double x = 0;
  for (const auto& entry : m_items) {
    const CHistogramItem& item = entry.second;
    const ChartRect bar{chart.ValueToX(x), chart.ValueToY(m_axis, item.height),
                        chart.ValueToX(x + item.width), chart.ValueToY(m_axis, 0)};
    canvas.FillRect(bar, item.color);
    lastPoint = {bar.right, bar.top};
    x += item.width;
  }
}
