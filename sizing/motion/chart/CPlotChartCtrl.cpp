// CPlotChartCtrl.cpp - the chart control's settings, curves, scaling, mapping and layers.
#include "motion/chart/CPlotChartCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "motion/chart/ABaseCurve.h"

namespace {

// Lays out and paints keyed curves against a horizontal axis 1 and the vertical axes 2, 4 and 8. A
// paint starts from the client rectangle: margins come off, UpdateScaling takes ranges and steps
// from the curves, and titles and labels shrink the plot rectangle before the grid and curves are
// drawn. ValueToX and ValueToY read the shared m_plotRect and axis ranges, so both must be set
// before anything is mapped. Axis ids select a slot of the settings array, and an id other than 1,
// 2 or 4 lands in the slot of axis 8.
int AxisSlot(int axis) {
  switch (axis) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    default:
      return 3;
  }
}

}  // namespace

CPlotChartCtrl::CPlotChartCtrl() { ResetSettings(); }

CPlotChartCtrl::~CPlotChartCtrl() { RemoveAllCurves(); }

PlotAxisSettings& CPlotChartCtrl::Axis(int axis) { return m_settings.axes[AxisSlot(axis)]; }

const PlotAxisSettings& CPlotChartCtrl::Axis(int axis) const { return m_settings.axes[AxisSlot(axis)]; }

void CPlotChartCtrl::ResetSettings() {
  RemoveAllCurves();
  // The ownership flag outlives the reset, so a chart that borrows its curves does not begin to
  // delete them.
  const bool ownsCurves = m_settings.ownsCurves;
  m_settings = PlotChartSettings();
  m_settings.ownsCurves = ownsCurves;
  // Without curves each range becomes the user's bounds, with 0 and 1 where a bound is unset.
  UpdateScaling();
  SetDefaultColors();
}

void CPlotChartCtrl::SetDefaultColors() {
  m_settings.backgroundColor = kChartWindowColor;
  m_settings.yAxisColor = kChartButtonTextColor;
  m_settings.y4AxisColor = kChartButtonTextColor;
  m_settings.gridColor = kChartButtonTextColor;
  m_settings.gridPenStyle = 2;
  m_settings.backgroundColorSet = m_settings.yAxisColorSet = false;
  m_settings.y4AxisColorSet = m_settings.y8AxisColorSet = false;
}

namespace {

// The flag marks a colour chosen by the application; SetDefaultColors clears it again.
void SetUserColor(ChartColor& field, bool& userSet, ChartColor color) {
  field = color;
  userSet = true;
}

}  // namespace

void CPlotChartCtrl::SetBackgroundColor(ChartColor color) {
  SetUserColor(m_settings.backgroundColor, m_settings.backgroundColorSet, color);
}

void CPlotChartCtrl::SetYAxisColor(ChartColor color) {
  SetUserColor(m_settings.yAxisColor, m_settings.yAxisColorSet, color);
}

void CPlotChartCtrl::SetY4AxisColor(ChartColor color) {
  SetUserColor(m_settings.y4AxisColor, m_settings.y4AxisColorSet, color);
}

void CPlotChartCtrl::SetY8AxisColor(ChartColor color) {
  SetUserColor(m_settings.y8AxisColor, m_settings.y8AxisColorSet, color);
}

// A length outside 0 to 999 is ignored and the former one stays. The scale draws its marks at
// twice this length.
void CPlotChartCtrl::SetXTickLength(int length) {
  if (length >= 0 && length < 1000) m_settings.xTickLength = length;
}

void CPlotChartCtrl::SetYTickLength(int length) {
  if (length >= 0 && length < 1000) m_settings.yTickLength = length;
}

// Applies to axis 2 alone. Null becomes the empty format, which holds no conversion, so
// FormatAxisLabel falls back to %g.
void CPlotChartCtrl::SetLabelFormat(const char* format) {
  Axis(2).labelFormat = format != nullptr ? format : "";
}

// Unless fixedRanges is set, these bounds can widen the range of the curves but not cut it.
void CPlotChartCtrl::SetUserRange(int axis, double min, double max) {
  Axis(axis).userMin = min;
  Axis(axis).userMax = max;
  UpdateScaling();
}

void CPlotChartCtrl::SetCurve(const CLunexString& key, ABaseCurve* curve) {
  if (curve == nullptr) return;
  const auto found = m_curves.find(key);
  if (found != m_curves.end()) {
    // A known key keeps its stored object and only has it filled, so its address stays the same;
    // the passed curve is not stored, whoever owns the curves.
    found->second->CopyFrom(*curve);
    if (m_settings.redrawOnChange) Redraw(true);
    return;
  }
  const double before[] = {GetAxisMax(1), GetAxisMax(2), GetAxisMin(1), GetAxisMin(2)};
  // An owning chart stores a clone and the argument stays with the caller. A borrowing chart
  // stores the pointer itself, so that curve must live as long as its entry.
  ABaseCurve* stored = m_settings.ownsCurves ? curve->Clone() : curve;
  m_curves[key] = stored;
  if (!m_settings.redrawOnChange) return;
  const double after[] = {GetAxisMax(1), GetAxisMax(2), GetAxisMin(1), GetAxisMin(2)};
  // With the extremes of axes 1 and 2 unchanged, the new curve is simply drawn over the existing
  // picture. The first curve takes the full redraw even if it spans exactly the 0 to 1 of an empty
  // chart.
  if (m_curves.size() > 1 && std::equal(std::begin(before), std::end(before), std::begin(after))) {
    if (m_canvas != nullptr) {
      UpdateScaling();
      stored->Draw(*this, *m_canvas, 0);
    }
    return;
  }
  Redraw(true);
}

// ownsCurves must still be what it was when the curves were stored: set later, it would delete the
// caller's objects; cleared later, it would leak the clones.
void CPlotChartCtrl::RemoveAllCurves() {
  if (m_settings.ownsCurves) {
    for (auto& entry : m_curves) delete entry.second;
  }
  m_curves.clear();
}

// Besides finding the minimum, this refreshes y4InUse and y8InUse from all curves, whichever axis
// is asked for. An empty chart or fixed ranges return earlier and leave the flags alone.
double CPlotChartCtrl::GetAxisMin(int axis) {
  const PlotAxisSettings& settings = Axis(axis);
  if (m_curves.empty()) return settings.userMin != kChartUnset ? settings.userMin : 0;
  if (m_settings.fixedRanges) return settings.userMin;
  m_settings.y4InUse = false;
  m_settings.y8InUse = false;
  // If no curve lies on the axis and no user bound is set, this start value is returned. With the
  // -DBL_MAX of GetAxisMax it forms an inverted range, which ValueToY maps to the bottom edge.
  double minimum = DBL_MAX;
  for (const auto& entry : m_curves) {
    const ABaseCurve& curve = *entry.second;
    if (curve.m_axis == 4) m_settings.y4InUse = true;
    if (curve.m_axis == 8) m_settings.y8InUse = true;
    if (axis == 1) {
      minimum = std::min(minimum, curve.XMin());
    } else if (curve.m_axis == axis) {
      minimum = std::min(minimum, curve.YMin());
    }
  }
  // For curves starting at 3, a set userMin of 1 gives 1, while one of 5 leaves 3.
  return settings.userMin != kChartUnset && settings.userMin < minimum ? settings.userMin : minimum;
}

// Reads the in-use flags without refreshing them, so GetAxisMin has to run first after the curves
// change. An unused axis 4 or 8 gives its user bound or 1, even with fixed ranges.
double CPlotChartCtrl::GetAxisMax(int axis) {
  const PlotAxisSettings& settings = Axis(axis);
  if (m_curves.empty() || (axis == 4 && !m_settings.y4InUse) || (axis == 8 && !m_settings.y8InUse)) {
    return settings.userMax != kChartUnset ? settings.userMax : 1.0;
  }
  if (m_settings.fixedRanges) return settings.userMax;
  double maximum = -DBL_MAX;
  for (const auto& entry : m_curves) {
    const ABaseCurve& curve = *entry.second;
    if (axis == 1) {
      maximum = std::max(maximum, curve.XMax());
    } else if (curve.m_axis == axis) {
      maximum = std::max(maximum, curve.YMax());
    }
  }
  return settings.userMax != kChartUnset && settings.userMax > maximum ? settings.userMax : maximum;
}

void CPlotChartCtrl::UpdateScaling() {
  for (const int axis : {1, 2, 4, 8}) {
    // The minimum comes first because it updates the flags that GetAxisMax tests for axes 4 and 8.
    Axis(axis).min = GetAxisMin(axis);
    Axis(axis).max = GetAxisMax(axis);
  }
  // The tick count includes both ends, so 6 ticks over 0 to 10 make 5 intervals of 2. A count of 1
  // divides by zero, and GetGridPositions answers the non-finite step with a single position.
  m_settings.xStep = (Axis(1).max - Axis(1).min) / (Axis(1).tickCount - 1);
  m_settings.yStep = (Axis(2).max - Axis(2).min) / (Axis(2).tickCount - 1);
}

double CPlotChartCtrl::LogValue(double v) const {
  if (!(m_settings.logBase > 0)) return 0;
  // Values without a logarithm yield practically 0, the logarithm of 1, instead of minus infinity
  // or NaN.
  if (v <= 0) return 2.220446049250313e-16;
  return std::log(v) / std::log(m_settings.logBase);
}

// Returns the distance in pixels from the axis start: 5 on a linear axis from 0 to 20 over 200
// pixels gives 50. Callers rule out an empty range first, since the linear branch divides by max -
// min.
int CPlotChartCtrl::MapToPixels(double value, double min, double max, bool logarithmic, int span) const {
  double offset = 0;
  if (!logarithmic) {
    offset = std::floor((value - min) / (max - min) * span);
  } else {
    // A log axis that reaches 1 or below is mapped through log(v + 1).
    const double shift = min <= 1 || max <= 1 ? 1 : 0;
    // For 0 to 99 with base 10 over 200 pixels the shift is 1, the ends become 0 and 2, and h is
    // 0.01 per pixel. The value 9 then maps through log 10 = 1 to pixel 100.
    const double a = LogValue(min + shift);
    const double b = LogValue(max + shift);
    const double x = value + shift;
    const double h = (b - a) / span;
    // An h of 0 arises when the base is not positive, because LogValue then gives 0 for both ends.
    offset = x > 0 && h != 0 ? std::floor((LogValue(x) - a) / h) : 0;
  }
  // Written as a negated test so that NaN also ends at 0, along with values below the minimum.
  if (!(offset > 0)) return 0;
  // Values above the maximum may pass the span by up to kChartPixelBound, which lets lines run out
  // of the plot. The limit is applied before the cast because converting a double too large for
  // int is undefined.
  return static_cast<int>(std::min(offset, span + kChartPixelBound));
}

int CPlotChartCtrl::ValueToX(double x) const {
  const PlotAxisSettings& axis = Axis(1);
  // An empty, inverted or NaN range has no scale, so each value falls on the left edge.
  if (!(axis.min < axis.max)) return m_plotRect.left;
  return m_plotRect.left + MapToPixels(x, axis.min, axis.max, m_settings.logX, m_plotRect.Width());
}

int CPlotChartCtrl::ValueToY(int axisId, double y) const {
  // Other ids are turned away here, as AxisSlot would give them the range of axis 1 or 8.
  if (axisId != 2 && axisId != 4 && axisId != 8) return m_plotRect.bottom;
  const PlotAxisSettings& axis = Axis(axisId);
  if (!(axis.min < axis.max)) return m_plotRect.bottom;
  // Pixel rows grow downwards, so the offset is subtracted: bottom 300 and offset 50 give row 250.
  return m_plotRect.bottom - MapToPixels(y, axis.min, axis.max, m_settings.logY, m_plotRect.Height());
}

void CPlotChartCtrl::SetPlotRect(const ChartRect& rect) {
  m_plotRect = {rect.left + m_settings.leftMargin, rect.top + m_settings.topMargin,
                rect.right - m_settings.rightMargin, rect.bottom - m_settings.bottomMargin};
}

bool CPlotChartCtrl::IsVerticalAxisShown(int axis) const {
  return axis == 2 || (axis == 4 && m_settings.y4InUse) || (axis == 8 && m_settings.y8InUse);
}

// A maximum of exactly 0 does not count as below zero.
bool CPlotChartCtrl::AreShownAxesBelowZero() const {
  for (const int axis : {2, 4, 8}) {
    if (IsVerticalAxisShown(axis) && !(Axis(axis).max < 0)) return false;
  }
  return true;
}

// The row is the zero line of the first shown axis, in the order 2, 4, 8, whose range has 0
// strictly inside. With axis 2 from 5 to 20 and axis 4 from -1 to 1, the zero of axis 4 decides.
int CPlotChartCtrl::GetHorizontalAxisRow() const {
  if (m_settings.xAxisAtBottom) return m_plotRect.bottom;
  for (const int axis : {2, 4, 8}) {
    if (IsVerticalAxisShown(axis) && Axis(axis).min < 0 && 0 < Axis(axis).max) return ValueToY(axis, 0);
  }
  return AreShownAxesBelowZero() ? m_plotRect.top : m_plotRect.bottom;
}

// With 0 inside the x range both sides share the zero column. If all x values are negative the
// sides swap, so the left axis stands at the right edge, the one nearest to 0.
int CPlotChartCtrl::GetVerticalAxisColumn(bool left) const {
  const PlotAxisSettings& x = Axis(1);
  if (x.min < 0 && 0 < x.max) return ValueToX(0);
  if (x.max < 0) return left ? m_plotRect.right : m_plotRect.left;
  return left ? m_plotRect.left : m_plotRect.right;
}

// The canvas is borrowed and must stay alive while it is set. Null turns off Redraw and the direct
// drawing in SetCurve; RenderToBitmap sets it before its local canvas goes.
void CPlotChartCtrl::SetCanvas(IChartCanvas* canvas, const ChartRect& clientRect) {
  m_canvas = canvas;
  m_clientRect = clientRect;
}

void CPlotChartCtrl::Redraw(bool flag) {
  if (flag && m_canvas != nullptr) DrawChart(*m_canvas);
}

void CPlotChartCtrl::DrawBackground(IChartCanvas& canvas, const ChartRect& clientRect) {
  if (!canvas.GetClipBox().IsEmpty() && m_settings.backgroundMode == 2) {
    canvas.FillRect(clientRect, m_settings.backgroundColor);
  }
}

void CPlotChartCtrl::DrawChart(IChartCanvas& canvas) {
  if (canvas.GetClipBox().IsEmpty()) return;
  // Each paint begins again from the client rectangle; otherwise the room taken by titles and
  // labels would add up from one repaint to the next.
  SetPlotRect(m_clientRect);
  DrawBackground(canvas, m_clientRect);
  canvas.SetFont(m_settings.fontHeight, false);
  DrawScales(canvas, m_plotRect);
  if (m_settings.gridEnabled && !m_settings.gridAfterCurves) DrawGrid(canvas, m_plotRect);
  DrawCurves(canvas, m_plotRect, 0);
  if (m_settings.gridEnabled && m_settings.gridAfterCurves) DrawGrid(canvas, m_plotRect);
  // The second pass follows the grid in either grid order, so what curves draw in it lies above
  // the grid lines.
  DrawCurves(canvas, m_plotRect, 1);
  if (m_settings.drawAxisLines) DrawAxisLines(canvas, m_plotRect);
  if (m_settings.drawEdge) {
    const ChartRect& c = m_clientRect;
    // Grey at the left and top and the window colour at the right and bottom give a sunken look.
    // The 1 is taken off because the right and bottom edges lie just outside the client area.
    canvas.SetPen(MakeChartColor(160, 160, 160), 0, 1);
    canvas.Polyline({{c.left, c.bottom - 1}, {c.left, c.top}, {c.right - 1, c.top}});
    canvas.SetPen(kChartWindowColor, 0, 1);
    canvas.Polyline({{c.right - 1, c.top}, {c.right - 1, c.bottom - 1}, {c.left, c.bottom - 1}});
  }
}

// The argument has to be m_plotRect itself: titles and labels shrink it through the reference,
// while the mapping functions read the member.
void CPlotChartCtrl::DrawScales(IChartCanvas& canvas, ChartRect& plotRect) {
  UpdateScaling();
  // -1 means that axis 2 has no title in this paint. DrawYTitle replaces it with the top edge
  // before FitXLabels lowers that edge, which keeps the titles of axes 4 and 8 level with it.
  m_titleLine = -1;
  // Titles take their room before the labels of the same axis and so lie further out.
  if (!Axis(1).title.IsEmpty()) DrawXTitle(canvas, plotRect);
  if (!Axis(2).title.IsEmpty()) DrawYTitle(canvas, plotRect);
  FitXLabels(canvas, plotRect);
  // Top and bottom are final from here on, and the remaining steps move only the sides. That is
  // why axis 2 can be drawn before axes 4 and 8 have taken their room.
  FitVerticalLabels(canvas, plotRect, 2);
  DrawYScale(canvas, plotRect);
  if (m_settings.y4InUse) {
    if (!Axis(4).title.IsEmpty()) DrawY4Title(canvas, plotRect);
    FitVerticalLabels(canvas, plotRect, 4);
    DrawY4Scale(canvas, plotRect);
  }
  if (m_settings.y8InUse) {
    if (!Axis(8).title.IsEmpty()) DrawY8Title(canvas, plotRect);
    FitVerticalLabels(canvas, plotRect, 8);
    DrawY8Scale(canvas, plotRect);
  }
  // The x scale comes last because its columns depend on both side edges.
  DrawXScale(canvas, plotRect);
}

// Draws no titles and, unlike DrawScales, completes the whole layout before the first scale, so
// all scales use the same rectangle.
void CPlotChartCtrl::LayoutAndDrawScales(IChartCanvas& canvas, ChartRect& plotRect) {
  UpdateScaling();
  FitXLabels(canvas, plotRect);
  FitVerticalLabels(canvas, plotRect, 2);
  if (m_settings.y4InUse) FitVerticalLabels(canvas, plotRect, 4);
  if (m_settings.y8InUse) FitVerticalLabels(canvas, plotRect, 8);
  DrawXScale(canvas, plotRect);
  DrawYScale(canvas, plotRect);
  if (m_settings.y4InUse) DrawY4Scale(canvas, plotRect);
  if (m_settings.y8InUse) DrawY8Scale(canvas, plotRect);
}

namespace {

// A label format is one conversion of a double (flags, width, precision and an optional 'l').
bool IsDoubleLabelFormat(const CLunexString& format) {
  // The format goes to snprintf with a single double, so "%d", "%s" or a second conversion would
  // read a wrong or absent argument. "%#.2f" passes; "%%" alone counts 0 and fails.
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // A doubled percent sign prints one character and uses no argument, so both are skipped.
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && std::strchr("#0- +.0123456789", format[j]) != nullptr) ++j;
    if (j < format.size() && format[j] == 'l') ++j;
    // A '*' ends up here and is refused too, as it would take an additional int argument.
    if (j >= format.size() || std::strchr("fFeEgG", format[j]) == nullptr) return false;
    ++conversions;
    i = j;
  }
  return conversions == 1;
}

}  // namespace

CLunexString CPlotChartCtrl::FormatAxisLabel(int axis, double value) const {
  double product = value * (axis == 1 ? m_settings.xLabelFactor : m_settings.yLabelFactor);
  // Tick positions are summed up step by step, so the one at 0 may be a tiny remainder; without
  // this it could print as "-0.00" or as an exponent under %g.
  if (std::fabs(product) < 1e-10) product = 0;
  const CLunexString& format = Axis(axis).labelFormat;
  char buffer[512];
  if (IsDoubleLabelFormat(format)) {
    std::snprintf(buffer, sizeof buffer, format.c_str(), product);
  } else {
    std::snprintf(buffer, sizeof buffer, "%g", product);
  }
  const CLunexString text(buffer);
  // The replacement is looked up by the finished text, not by the value: with "%#.2f" the value 1
  // is found under "1.00". Axes 2, 4 and 8 share one table and one factor.
  const auto& texts = axis == 1 ? m_settings.xLabelTexts : m_settings.yLabelTexts;
  const auto mapped = texts.find(text);
  return mapped != texts.end() ? mapped->second : text;
}

double CPlotChartCtrl::GetAxisStep(int axis) const {
  if (axis == 1) return m_settings.xStep;
  if (axis == 2) return m_settings.yStep;
  return (Axis(axis).max - Axis(axis).min) / (Axis(axis).tickCount - 1);
}

bool CPlotChartCtrl::IsOnLeft(int axis) const {
  if (axis == 4) return m_settings.y4OnLeft;
  if (axis == 8) return m_settings.y8OnLeft;
  return true;
}

ChartColor CPlotChartCtrl::GetAxisColor(int axis) const {
  if (axis == 4) return m_settings.y4AxisColor;
  if (axis == 8) return m_settings.y8AxisColor;
  return m_settings.yAxisColor;
}

void CPlotChartCtrl::FitXLabels(IChartCanvas& canvas, ChartRect& plotRect) {
  const PlotAxisSettings& x = Axis(1);
  // The end with the larger magnitude stands in for all labels when room is measured.
  const ChartSize sample =
      canvas.GetTextExtent(FormatAxisLabel(1, std::fabs(x.max) > std::fabs(x.min) ? x.max : x.min));
  // Along the top the labels need their height, at the bottom only some air.
  if (AreShownAxesBelowZero() && !m_settings.xAxisAtBottom) {
    plotRect.top += m_settings.xTickLength + sample.cy;
  } else {
    plotRect.top += m_settings.xTickLength + 10;
  }
  // With a negative minimum on axis 2 the axis row normally lies higher up, so no room is taken
  // here. Otherwise tick length 5 and text height 12 take 27 pixels, and the labels end 24 below
  // the row.
  if (Axis(2).min >= 0 || m_settings.xAxisAtBottom)
    plotRect.bottom -= m_settings.xTickLength + sample.cy + 10;
  // The last label is centred on the right end and needs space beyond it, unless an axis 4 on the
  // right is about to take its own.
  if (!(m_settings.y4InUse && !m_settings.y4OnLeft)) plotRect.right -= sample.cx;
}

void CPlotChartCtrl::FitVerticalLabels(IChartCanvas& canvas, ChartRect& plotRect, int axis) {
  const PlotAxisSettings& settings = Axis(axis);
  // On a tie axis 2 measures its minimum: for -10 to 10 the sign makes that the longer text.
  const double sample =
      axis == 2 && !(std::fabs(settings.max) > std::fabs(settings.min)) ? settings.min : settings.max;
  // Matches the offsets in GetLabelRect: text width 30 and tick length 4 take 40 pixels, 30 for
  // the label and 10 between it and the axis.
  const int room = canvas.GetTextExtent(FormatAxisLabel(axis, sample)).cx + 2 * m_settings.yTickLength + 2;
  if (IsOnLeft(axis)) {
    plotRect.left += room;
  } else {
    plotRect.right -= room;
  }
}

ChartRect CPlotChartCtrl::GetLabelRect(int axis, int position, const ChartSize& extent) const {
  if (axis == 1) {
    const int left = position - extent.cx / 2;
    const int top = GetHorizontalAxisRow() + 2 * m_settings.xTickLength + 2;
    return {left, top, left + extent.cx, top + extent.cy};
  }
  const int column = GetVerticalAxisColumn(IsOnLeft(axis));
  const int top = position - extent.cy / 2;
  if (IsOnLeft(axis)) {
    const int right = column - 2 * m_settings.yTickLength - 2;
    // Labels of axis 2 may not start left of pixel column 0.
    const int left = axis == 2 ? std::max(right - extent.cx, 0) : right - extent.cx;
    return {left, top, right, top + extent.cy};
  }
  const int left = column + 2 * m_settings.yTickLength + 2;
  return {left, top, left + extent.cx, top + extent.cy};
}

void CPlotChartCtrl::DrawLabels(IChartCanvas& canvas, int axis, const std::vector<double>& positions) {
  const auto pixelOf = [&](double value) { return axis == 1 ? ValueToX(value) : ValueToY(axis, value); };
  const auto makeLabel = [&](double value) {
    const CLunexString text = FormatAxisLabel(axis, value);
    return std::pair{text, GetLabelRect(axis, pixelOf(value), canvas.GetTextExtent(text))};
  };
  const auto widened = [axis](ChartRect rect) {
    if (axis == 1) {
      rect.left -= 5;
      rect.right += 5;
    } else {
      rect.top -= 2;
      rect.bottom += 2;
    }
    return rect;
  };
  // Both end labels are reserved first and are drawn in any case; the others must keep clear of
  // them. Positions equal to an end collide with its label and drop out, so it is not printed
  // twice.
  const auto first = makeLabel(Axis(axis).min);
  const auto last = makeLabel(Axis(axis).max);
  std::vector<std::pair<CLunexString, ChartRect>> kept;
  for (const double position : positions) {
    const auto label = makeLabel(position);
    const ChartRect around = widened(label.second);
    if (around.Intersects(first.second) || around.Intersects(last.second)) continue;
    // Positions are expected in order along the axis, so comparing with the last kept label is
    // enough. Labels 40 wide at columns 100 and 144 are only 4 apart, and the margin of 5 drops
    // the second.
    if (!kept.empty() && around.Intersects(kept.back().second)) continue;
    kept.push_back(label);
  }
  DrawTextInRect(canvas, first.first, first.second, kChartTextRightCentred);
  for (const auto& label : kept) DrawTextInRect(canvas, label.first, label.second, kChartTextRightCentred);
  DrawTextInRect(canvas, last.first, last.second, kChartTextRightCentred);
}

std::vector<double> CPlotChartCtrl::GetTickPositions(const PlotAxisSettings& axis, double step,
                                                     const std::vector<double>& ticks) {
  // The first entry of a given list gets no mark: {0, 5, 10} gives 5 and 10. A list with fewer
  // than two entries falls back to regular steps, whereas the grid uses even a single entry.
  if (ticks.size() >= 2) return std::vector<double>(ticks.begin() + 1, ticks.end());
  return GetGridPositions(axis, step, {});
}

// Uses the pen and text colour already set on the canvas.
void CPlotChartCtrl::DrawXScale(IChartCanvas& canvas, const ChartRect& plotRect) {
  const int row = GetHorizontalAxisRow();
  canvas.MoveTo({plotRect.left, row});
  canvas.LineTo({plotRect.right, row});
  const std::vector<double> positions = GetTickPositions(Axis(1), m_settings.xStep, m_settings.xTicks);
  for (const double position : positions) {
    canvas.MoveTo({ValueToX(position), row});
    canvas.LineTo({ValueToX(position), row + 2 * m_settings.xTickLength});
  }
  DrawLabels(canvas, 1, positions);
}

void CPlotChartCtrl::DrawVerticalScale(IChartCanvas& canvas, const ChartRect& plotRect, int axis) {
  const ChartColor color = GetAxisColor(axis);
  canvas.SetPen(color, 0, 1);
  canvas.SetTextColor(color);
  const bool left = IsOnLeft(axis);
  const int column = GetVerticalAxisColumn(left);
  canvas.MoveTo({column, plotRect.bottom});
  canvas.LineTo({column, plotRect.top});
  const std::vector<double> positions =
      GetTickPositions(Axis(axis), GetAxisStep(axis), axis == 2 ? m_settings.yTicks : std::vector<double>());
  // Marks point away from the plot, to the left on a left axis and to the right on a right one.
  const int outward = (left ? -2 : 2) * m_settings.yTickLength;
  for (const double position : positions) {
    canvas.MoveTo({column, ValueToY(axis, position)});
    canvas.LineTo({column + outward, ValueToY(axis, position)});
  }
  DrawLabels(canvas, axis, positions);
}

void CPlotChartCtrl::DrawAxisTitle(IChartCanvas& canvas, const CLunexString& title, int fontHeight,
                                   bool vertical, ChartPoint at) {
  canvas.SetFont(fontHeight, vertical);
  DrawTextAt(canvas, at.x, at.y, title);
  // The normal horizontal font is put back because the labels that follow are measured with the
  // font in force.
  canvas.SetFont(m_settings.fontHeight, false);
}

void CPlotChartCtrl::DrawXTitle(IChartCanvas& canvas, ChartRect& plotRect) {
  const PlotAxisSettings& x = Axis(1);
  canvas.SetFont(m_settings.xTitleFontHeight, x.titleVertical);
  const ChartSize extent = canvas.GetTextExtent(x.title);
  const bool right = CLunexString(x.titleAlignment).CompareNoCase("RIGHT") == 0;
  // Any alignment other than RIGHT, in whatever case, centres the title: a plot from 0 to 400 and
  // a text 60 wide give 170.
  int left = (plotRect.left + plotRect.right) / 2 - extent.cx / 2;
  if (right) left = x.titleVertical ? plotRect.right - extent.cy - 4 : plotRect.right - extent.cx - 2;
  const int top = x.titleVertical ? plotRect.bottom - 4 : plotRect.bottom - extent.cy - 2;
  DrawAxisTitle(canvas, x.title, m_settings.xTitleFontHeight, x.titleVertical, {left, top});
  plotRect.bottom -= (x.titleVertical ? extent.cx : extent.cy) + 4;
}

void CPlotChartCtrl::DrawYTitle(IChartCanvas& canvas, ChartRect& plotRect) {
  m_titleLine = plotRect.top;
  DrawSideTitle(canvas, plotRect, 2);
}

void CPlotChartCtrl::DrawSideTitle(IChartCanvas& canvas, ChartRect& plotRect, int axis) {
  const PlotAxisSettings& settings = Axis(axis);
  canvas.SetTextColor(GetAxisColor(axis));
  canvas.SetFont(m_settings.yTitleFontHeight, settings.titleVertical);
  const ChartSize extent = canvas.GetTextExtent(settings.title);
  // The extent is that of unrotated text, so a vertical title is as wide as its text height.
  const int across = settings.titleVertical ? extent.cy : extent.cx;
  const int along = settings.titleVertical ? extent.cx : extent.cy;
  const int reference = axis == 2 || m_titleLine < 0 ? plotRect.top : m_titleLine;
  const bool top = CLunexString(settings.titleAlignment).CompareNoCase("TOP") == 0;
  const int y = top ? reference + (settings.titleVertical ? along : extent.cy) + 4
                    : (plotRect.top + plotRect.bottom) / 2;
  const bool left = IsOnLeft(axis);
  // Leaves 4 pixels on either side, hence the 8 below: a vertical title with text height 12 moves
  // the edge by 20.
  const int x = left ? plotRect.left + 4 : plotRect.right - across - 4;
  DrawAxisTitle(canvas, settings.title, m_settings.yTitleFontHeight, settings.titleVertical, {x, y});
  if (left) {
    plotRect.left += across + 8;
  } else {
    plotRect.right -= across + 8;
  }
}

void CPlotChartCtrl::DrawTextAt(IChartCanvas& canvas, int x, int y, const CLunexString& text) {
  canvas.TextOut({x, y}, text);
}

void CPlotChartCtrl::DrawTextInRect(IChartCanvas& canvas, const CLunexString& text, const ChartRect& rect,
                                    int format) {
  canvas.DrawTextInRect(text, rect, format == 0 ? kChartTextRightCentred : format);
}

void CPlotChartCtrl::DrawCurves(IChartCanvas& canvas, const ChartRect& plotRect, int pass) {
  bool gridDrawn = false;
  for (const auto& [key, curve] : m_curves) {
    // Curves with keys below "20" lie under the grid.
    if (pass == 0 && !m_settings.gridAfterCurves && !gridDrawn && key.compare(0, 2, "20") == 0) {
      DrawGrid(canvas, plotRect);
      gridDrawn = true;
    }
    // Hiding affects the painting only; GetAxisMin and GetAxisMax still take hidden curves into
    // account.
    if (!curve->m_hidden) curve->Draw(*this, canvas, pass);
  }
}

std::vector<double> CPlotChartCtrl::GetGridPositions(const PlotAxisSettings& axis, double step,
                                                     const std::vector<double>& ticks) {
  if (!ticks.empty()) return ticks;
  std::vector<double> positions;
  // A range without width has one position; a step that adds nothing must not loop.
  if (!(step > 0) || !std::isfinite(step)) return {axis.min};
  // The half step keeps the last position despite rounding: from 0 to 0.3 by 0.1 the sum reaches
  // 0.30000000000000004, above the maximum but below 0.35.
  for (double position = axis.min; position < axis.max + step / 2; position += step) {
    positions.push_back(position);
    if (positions.size() > 10000) break;
  }
  return positions;
}

void CPlotChartCtrl::DrawGrid(IChartCanvas& canvas, const ChartRect& plotRect) {
  canvas.SetBrush(m_settings.bandColor);
  canvas.SetPen(m_settings.gridColor, m_settings.gridPenStyle, 1);
  const std::vector<double> columns = GetGridPositions(Axis(1), m_settings.xStep, m_settings.xTicks);
  const std::vector<double> rows = GetGridPositions(Axis(2), m_settings.yStep, m_settings.yTicks);
  if (m_settings.verticalBands) {
    // Every second interval is filled, starting with the second: positions 0 to 4 give bands 1-2
    // and 3-4. Bands come before the lines, which would otherwise be covered.
    for (size_t i = 2; i < columns.size(); i += 2) {
      canvas.FillRect({ValueToX(columns[i - 1]), plotRect.top + 1, ValueToX(columns[i]), plotRect.bottom - 1},
                      m_settings.bandColor);
    }
  }
  if (m_settings.horizontalBands) {
    for (size_t i = 2; i < rows.size(); i += 2) {
      // The later row has the larger value and so the smaller pixel row, which makes it the top
      // edge.
      canvas.FillRect({plotRect.left, ValueToY(2, rows[i]), plotRect.right, ValueToY(2, rows[i - 1])},
                      m_settings.bandColor);
    }
  }
  for (const double x : columns) {
    canvas.MoveTo({ValueToX(x), plotRect.top});
    canvas.LineTo({ValueToX(x), plotRect.bottom});
  }
  for (const double y : rows) {
    canvas.MoveTo({plotRect.left, ValueToY(2, y)});
    canvas.LineTo({plotRect.right, ValueToY(2, y)});
  }
}

void CPlotChartCtrl::DrawAxisLines(IChartCanvas& canvas, const ChartRect& plotRect) {
  const int row = GetHorizontalAxisRow();
  canvas.MoveTo({plotRect.left, row});
  canvas.LineTo({plotRect.right, row});
  bool leftTaken = false, rightTaken = false;
  const auto vertical = [&](ChartColor color, bool left) {
    const int column = GetVerticalAxisColumn(left);
    canvas.SetPen(color, 0, 1);
    canvas.MoveTo({column, plotRect.bottom});
    canvas.LineTo({column, plotRect.top});
    (left ? leftTaken : rightTaken) = true;
  };
  // Each side takes its colour from one axis, with 8 before 4 and 4 before 2. If 8 and 4 are both
  // on the right, the right line has the colour of 8 and axis 2 keeps the left.
  if (m_settings.y8InUse) vertical(m_settings.y8AxisColor, m_settings.y8OnLeft);
  if (m_settings.y4InUse && !(m_settings.y4OnLeft ? leftTaken : rightTaken)) {
    vertical(m_settings.y4AxisColor, m_settings.y4OnLeft);
  }
  if (!leftTaken) vertical(m_settings.yAxisColor, true);
}
