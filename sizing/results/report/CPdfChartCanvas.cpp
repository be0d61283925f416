// CPdfChartCanvas.cpp - chart drawing as cairo paths on a report page.
#include "results/report/CPdfChartCanvas.h"

#include <cairo/cairo.h>

namespace {

// Turns the charts' drawing calls into cairo paths and texts on a report page. Pen, brush, text
// colour and position are only stored by their setters; cairo has one source for all of them, so a
// drawing call sets the colour it needs just before it paints. Lines go through StrokeWithPen,
// closed outlines through FillWithBrushAndStroke, which ends in the same stroke. The constructor
// saves the context and switches it to chart units, the destructor restores it, so the canvas must
// be gone before the page is drawn on in points again.
void SetPdfCanvasColor(cairo_t* cr, ChartColor color) {
  // The lowest byte is red, then green, then blue: 0x0080FF gives 1.0, 0.50 and 0.
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color >> 16 & 0xFF) / 255.0);
}

}  // namespace

CPdfChartCanvas::CPdfChartCanvas(cairo_t* cr, double left, double top, int width, int height)
    : m_cr(cr), m_width(width), m_height(height) {
  cairo_save(m_cr);
  // Moved before it is scaled, so that left and top count in points and not in chart units.
  cairo_translate(m_cr, left, top);
  cairo_scale(m_cr, kPdfCanvasUnitPoints, kPdfCanvasUnitPoints);
  // Not clipped to the rectangle: the report charts set their value scales beside the plot, in
  // the page's margin, as a printer's device context lets them.
  cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
  cairo_select_font_face(m_cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(m_cr, m_fontHeight);
}

CPdfChartCanvas::~CPdfChartCanvas() { cairo_restore(m_cr); }

void CPdfChartCanvas::SetPen(ChartColor color, int style, int width) {
  m_pen = color;
  m_penStyle = style;
  m_penWidth = width;
}

void CPdfChartCanvas::SetFont(int height, bool vertical) {
  // A height of zero or less falls back to 13 units, which are 9.75 points on the page.
  m_fontHeight = height > 0 ? height : 13;
  cairo_set_font_size(m_cr, m_fontHeight);
  m_vertical = vertical;
}

void CPdfChartCanvas::StrokeWithPen() {
  SetPdfCanvasColor(m_cr, m_pen);
  // A pen of width 0 or 1 is the thinnest line the charts draw: two thirds of a unit, half a point.
  cairo_set_line_width(m_cr, m_penWidth < 2 ? 2.0 / 3.0 : m_penWidth);
  const std::vector<double> dashes = GetChartPenDashes(m_penStyle, m_penWidth);
  // An empty dash list means a solid line to cairo.
  cairo_set_dash(m_cr, dashes.data(), static_cast<int>(dashes.size()), 0);
  cairo_stroke(m_cr);
  cairo_set_dash(m_cr, nullptr, 0, 0);
}

void CPdfChartCanvas::FillWithBrushAndStroke() {
  SetPdfCanvasColor(m_cr, m_brush);
  // The path is kept for the stroke that follows; the outline is painted last and so lies over the
  // edge of the fill.
  cairo_fill_preserve(m_cr);
  StrokeWithPen();
}

void CPdfChartCanvas::LineTo(ChartPoint point) {
  // Each call strokes its own segment, so a dash pattern starts anew at every point; Polyline
  // strokes all its segments as one path.
  Polyline({m_position, point});
  m_position = point;
}

void CPdfChartCanvas::Polyline(const std::vector<ChartPoint>& points) {
  if (points.size() < 2) return;
  cairo_move_to(m_cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(m_cr, points[i].x, points[i].y);
  StrokeWithPen();
}

void CPdfChartCanvas::Polygon(const std::vector<ChartPoint>& points) {
  if (points.size() < 3) return;
  cairo_move_to(m_cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(m_cr, points[i].x, points[i].y);
  cairo_close_path(m_cr);
  FillWithBrushAndStroke();
}

void CPdfChartCanvas::Ellipse(const ChartRect& rect) {
  // A scale of zero would put the context into an error state, and cairo would draw nothing from
  // then on.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  cairo_save(m_cr);
  cairo_translate(m_cr, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
  cairo_scale(m_cr, rect.Width() / 2.0, rect.Height() / 2.0);
  cairo_arc(m_cr, 0, 0, 1, 0, 6.283185307179586);
  // The scale is undone before the stroke, or the pen would be stretched with the ellipse; the
  // path itself is not part of the saved state and stays.
  cairo_restore(m_cr);
  FillWithBrushAndStroke();
}

void CPdfChartCanvas::Rectangle(const ChartRect& rect) {
  cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
  FillWithBrushAndStroke();
}

void CPdfChartCanvas::FillRect(const ChartRect& rect, ChartColor color) {
  SetPdfCanvasColor(m_cr, color);
  cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(m_cr);
}

void CPdfChartCanvas::GradientRect(const ChartRect& rect, ChartColor color1, ChartColor color2, double share,
                                   int direction) {
  if (rect.IsEmpty()) return;
  // Written as a negation so that a NaN share also becomes 0.5.
  if (!(share >= 0 && share <= 1)) share = 0.5;
  cairo_pattern_t* pattern = direction == 2 ? cairo_pattern_create_linear(0, rect.bottom, 0, rect.top)
                                            : cairo_pattern_create_linear(rect.left, 0, rect.right, 0);
  const auto addStop = [pattern](double offset, ChartColor color) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                                     (color >> 16 & 0xFF) / 255.0);
  };
  // The first colour stands at both ends and the second at the share. With direction 2 the share
  // counts from the bottom: 0.25 of a height of 100 puts the second colour 25 units above the
  // lower edge.
  addStop(0, color1);
  addStop(share, color2);
  addStop(1, color1);
  cairo_set_source(m_cr, pattern);
  cairo_rectangle(m_cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(m_cr);
  // The context holds its own reference to the pattern; this gives up only the one from creating
  // it.
  cairo_pattern_destroy(pattern);
}

void CPdfChartCanvas::TextOut(ChartPoint point, const CLunexString& text) {
  if (text.IsEmpty()) return;
  cairo_font_extents_t font;
  cairo_font_extents(m_cr, &font);
  SetPdfCanvasColor(m_cr, m_text);
  cairo_save(m_cr);
  // The origin moves to the point first, so that the rotation turns the text about that point.
  cairo_translate(m_cr, point.x, point.y);
  // A vertical text reads upwards, its top towards the left.
  if (m_vertical) cairo_rotate(m_cr, -1.5707963267948966);
  // The point is the top left of a horizontal text, while cairo starts at the baseline, one ascent
  // lower.
  cairo_move_to(m_cr, 0, font.ascent);
  cairo_show_text(m_cr, text.c_str());
  cairo_restore(m_cr);
}

ChartSize CPdfChartCanvas::GetTextExtent(const CLunexString& text) {
  cairo_text_extents_t extents;
  cairo_font_extents_t font;
  cairo_text_extents(m_cr, text.c_str(), &extents);
  cairo_font_extents(m_cr, &font);
  // Rounded to whole units. The height is that of the font, the same for every text, and a
  // vertical text is measured as if it were horizontal.
  return {static_cast<int>(extents.x_advance + 0.5), static_cast<int>(font.height + 0.5)};
}

void CPdfChartCanvas::DrawTextInRect(const CLunexString& text, const ChartRect& rect, int format) {
  const ChartSize extent = GetTextExtent(text);
  const int top = rect.top + (rect.Height() - extent.cy) / 2;
  // In a rectangle from 10 to 110, a text 40 wide starts at 70 when set right and at 40 when
  // centred. A wider text runs out of the rectangle, as nothing clips it.
  const int left = format == 0 || format == kChartTextRightCentred
                       ? rect.right - extent.cx
                       : rect.left + (rect.Width() - extent.cx) / 2;
  TextOut({left, top}, text);
}
