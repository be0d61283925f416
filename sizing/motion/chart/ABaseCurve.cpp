// ABaseCurve.cpp - the curve base's painting frame, label and settings.
#include "motion/chart/ABaseCurve.h"

void ABaseCurve::Draw(CPlotChartCtrl& chart, IChartCanvas& canvas, int pass) {
  // Pen and brush are set before DrawData runs, so a derived curve starts with both already
  // selected.
  const bool solid = m_style.style >= 16;
  canvas.SetPen(m_style.lineColor, solid ? 0 : m_style.style, solid ? 1 : m_style.width);
  canvas.SetBrush(m_style.fillColor);
  ChartPoint lastPoint;
  DrawData(chart, canvas, lastPoint, pass);
  // The label waits for DrawData because lastPoint gets its value there.
  if (m_showLabel && !m_label.IsEmpty()) DrawLabel(canvas, lastPoint);
}

void ABaseCurve::DrawLabel(IChartCanvas& canvas, ChartPoint lastPoint) {
  const ChartSize extent = canvas.GetTextExtent(m_label);
  // With lastPoint (100, 50) and a text of 40 by 15 the rectangle is 110, 43, 150, 58. The bottom
  // is the top plus the full height, so halving an odd height loses no pixel.
  m_labelRect = {lastPoint.x + 10, lastPoint.y - extent.cy / 2, lastPoint.x + 10 + extent.cx,
                 lastPoint.y - extent.cy / 2 + extent.cy};
  canvas.DrawTextInRect(m_label, m_labelRect, kChartTextCentred);
}

void ABaseCurve::Reset() {
  m_style = QNCurveStyle();
  m_labelRect = ChartRect();
  m_name.Empty();
  m_label.Empty();
  m_hidden = false;
  m_scaled = true;
  m_showLabel = false;
  m_axis = 2;
}

bool ABaseCurve::IsEqual(const ABaseCurve& other) const {
  return m_label == other.m_label && m_showLabel == other.m_showLabel;
}

void ABaseCurve::CopyFrom(const ABaseCurve& other) {
  // Name, flags, axis and label rectangle keep their own values.
  m_label = other.m_label;
  m_showLabel = other.m_showLabel;
  m_style = other.m_style;
}
