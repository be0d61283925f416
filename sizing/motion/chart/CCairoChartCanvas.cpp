// CCairoChartCanvas.cpp - the cairo drawing and the FreeImage PNG writer of the picture canvas.
#include "motion/chart/CCairoChartCanvas.h"

#include <FreeImage.h>
#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>

#include "foundation/log/QNLogTrace.h"
#include "motion/MotionLimits.h"

namespace {

// A ChartColor keeps red in its lowest byte, then green, then blue, and cairo wants each as 0 to
// 1: 0x0000FF becomes (1, 0, 0).
void SetCairoColor(cairo_t* cr, ChartColor color) {
  cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0, (color >> 16 & 0xFF) / 255.0);
}

// Half a pixel puts a one-pixel line on whole pixels.
double PixelCentre(int coordinate) { return coordinate + 0.5; }

}  // namespace

// Returns alternating drawn and blank lengths in pixels. An empty list means a solid line, which
// is also the result for style 0 and for styles above 4.
std::vector<double> GetChartPenDashes(int style, int width) {
  if (style < 1 || style > 4) return {};
  if (width < 2) {
    switch (style) {
      case 1:
        return {6, 2};
      case 2:
        return {1, 2};
      case 3:
        return {6, 2, 1, 2};
      default:
        return {6, 2, 1, 2, 1, 2};
    }
  }
  // From width 2 on, the gaps and long dashes grow with the pen, while a dot keeps the length 1.
  // Style 3 at width 3 gives 6, 12, 1, 12.
  const double w = width;
  switch (style) {
    case 1:
      return {2 * w, 4 * w};
    case 2:
      return {1, 3 * w};
    case 3:
      return {2 * w, 4 * w, 1, 4 * w};
    default:
      return {2 * w, 3 * w, 1, 3 * w, 1, 3 * w};
  }
}

// The cairo handles together with the drawing settings, which cairo does not hold itself. Both
// pointers stay null when no image could be made, and IsValid tests cr, so the painting methods
// check it before they touch cairo.
struct CCairoChartCanvas::CSurface {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ChartColor pen = 0;
  int penStyle = 0;
  int penWidth = 1;
  ChartColor brush = 0xFFFFFF;
  ChartColor text = 0;
  bool vertical = false;
  ChartPoint position;

  // Strokes the current path and uses it up, so callers build the path first and start a new one
  // afterwards.
  void StrokeWithPen() {
    SetCairoColor(cr, pen);
    // A width of 0 or less still draws a line one unit wide.
    const double width = penWidth < 1 ? 1 : penWidth;
    cairo_set_line_width(cr, width);
    const std::vector<double> dashes = GetChartPenDashes(penStyle, penWidth);
    // An empty dash list switches dashing off in cairo, so solid pens need no branch of their own.
    cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  void FillWithBrushAndStroke() {
    // The fill comes first so that the outline lies on top of it. The preserving fill keeps the
    // path, which a plain cairo_fill would clear before the stroke.
    SetCairoColor(cr, brush);
    cairo_fill_preserve(cr);
    StrokeWithPen();
  }
};

CCairoChartCanvas::CCairoChartCanvas(int width, int height) : m_surface(std::make_unique<CSurface>()) {
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo reports a failed creation through the status of the returned surface and not through a
  // null pointer. Returning here leaves both members null, so the canvas is invalid.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return;
  }
  m_surface->surface = surface;
  m_surface->cr = cairo_create(surface);
  cairo_set_fill_rule(m_surface->cr, CAIRO_FILL_RULE_WINDING);
  cairo_select_font_face(m_surface->cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(m_surface->cr, 12);
  // A new ARGB32 image is fully transparent. The white fill makes every pixel opaque, which lets
  // SavePng drop the opacity later.
  FillRect({0, 0, width, height}, 0xFFFFFF);
}

CCairoChartCanvas::~CCairoChartCanvas() {
  // The context holds its own reference to the surface, so the image memory goes once both are
  // released.
  if (m_surface->cr != nullptr) cairo_destroy(m_surface->cr);
  if (m_surface->surface != nullptr) cairo_surface_destroy(m_surface->surface);
}

bool CCairoChartCanvas::IsValid() const { return m_surface->cr != nullptr; }

void CCairoChartCanvas::SetPen(ChartColor color, int style, int width) {
  m_surface->pen = color;
  m_surface->penStyle = style;
  m_surface->penWidth = width;
}

void CCairoChartCanvas::SetBrush(ChartColor color) { m_surface->brush = color; }

void CCairoChartCanvas::SetTextColor(ChartColor color) { m_surface->text = color; }

void CCairoChartCanvas::SetFont(int height, bool vertical) {
  if (!IsValid()) return;
  // The size goes straight into the cairo context, whereas the direction is only remembered until
  // TextOut rotates the text.
  cairo_set_font_size(m_surface->cr, height > 0 ? height : 12);
  m_surface->vertical = vertical;
}

void CCairoChartCanvas::MoveTo(ChartPoint point) { m_surface->position = point; }

// Each call is a stroke of its own, so a dash pattern starts afresh with every segment. Curves
// that need continuous dashes go through Polyline. The position moves on even when the canvas is
// invalid.
void CCairoChartCanvas::LineTo(ChartPoint point) {
  if (IsValid()) Polyline({m_surface->position, point});
  m_surface->position = point;
}

void CCairoChartCanvas::Polyline(const std::vector<ChartPoint>& points) {
  if (!IsValid() || points.size() < 2) return;
  cairo_t* cr = m_surface->cr;
  // Column 10 becomes 10.5, so a line of width 1 covers exactly the span from 10 to 11. Without
  // the half pixel it would be smeared over two columns.
  cairo_move_to(cr, PixelCentre(points[0].x), PixelCentre(points[0].y));
  for (size_t i = 1; i < points.size(); ++i)
    cairo_line_to(cr, PixelCentre(points[i].x), PixelCentre(points[i].y));
  m_surface->StrokeWithPen();
}

void CCairoChartCanvas::Polygon(const std::vector<ChartPoint>& points) {
  if (!IsValid() || points.size() < 3) return;
  cairo_t* cr = m_surface->cr;
  // Corners stay on whole coordinates, unlike in Polyline, so the filled area ends on pixel
  // borders.
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  m_surface->FillWithBrushAndStroke();
}

void CCairoChartCanvas::Ellipse(const ChartRect& rect) {
  if (!IsValid() || rect.Width() <= 0 || rect.Height() <= 0) return;
  cairo_t* cr = m_surface->cr;
  cairo_save(cr);
  // A unit circle is moved and stretched to fit: a rectangle from (10, 10) to (30, 20) gives the
  // centre (20, 15) and the radii 10 and 5.
  cairo_translate(cr, (rect.left + rect.right) / 2.0, (rect.top + rect.bottom) / 2.0);
  cairo_scale(cr, rect.Width() / 2.0, rect.Height() / 2.0);
  cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
  // The path survives the restore but the stretching does not. Stroking before it would scale the
  // pen too and give an outline of uneven thickness.
  cairo_restore(cr);
  m_surface->FillWithBrushAndStroke();
}

void CCairoChartCanvas::Rectangle(const ChartRect& rect) {
  if (!IsValid()) return;
  cairo_rectangle(m_surface->cr, rect.left, rect.top, rect.Width(), rect.Height());
  m_surface->FillWithBrushAndStroke();
}

// Takes its colour as an argument and draws no outline, so the stored pen and brush are neither
// used nor changed.
void CCairoChartCanvas::FillRect(const ChartRect& rect, ChartColor color) {
  if (!IsValid()) return;
  SetCairoColor(m_surface->cr, color);
  cairo_rectangle(m_surface->cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(m_surface->cr);
}

void CCairoChartCanvas::GradientRect(const ChartRect& rect, ChartColor color1, ChartColor color2,
                                     double share, int direction) {
  if (!IsValid() || rect.IsEmpty()) return;
  // Written as a negation so that a NaN share also falls back to the middle.
  if (!(share >= 0 && share <= 1)) share = 0.5;
  // Direction 2 runs upwards from the bottom edge, any other rightwards from the left edge.
  cairo_pattern_t* pattern = direction == 2 ? cairo_pattern_create_linear(0, rect.bottom, 0, rect.top)
                                            : cairo_pattern_create_linear(rect.left, 0, rect.right, 0);
  const auto addStop = [pattern](double offset, ChartColor color) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, (color & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                                     (color >> 16 & 0xFF) / 255.0);
  };
  // The same colour at both ends makes the gradient two-sided. With a share of 0.25 on a bar 200
  // pixels wide, color2 is reached 50 pixels from the left.
  addStop(0, color1);
  addStop(share, color2);
  addStop(1, color1);
  cairo_t* cr = m_surface->cr;
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_fill(cr);
  // The context took its own reference in cairo_set_source, so this only gives up the local one.
  cairo_pattern_destroy(pattern);
}

// The point is the top left corner of a horizontal text. For a vertical one it is where the text
// starts, running upwards with its baseline to the right of the point.
void CCairoChartCanvas::TextOut(ChartPoint point, const CLunexString& text) {
  if (!IsValid() || text.IsEmpty()) return;
  cairo_t* cr = m_surface->cr;
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  SetCairoColor(cr, m_surface->text);
  cairo_save(cr);
  cairo_translate(cr, point.x, point.y);
  // A vertical text reads upwards, its top towards the left.
  if (m_surface->vertical) cairo_rotate(cr, -1.5707963267948966);
  // cairo places text by its baseline, so the origin moves down by the ascent. After the rotation
  // the same offset points to the right.
  cairo_move_to(cr, 0, font.ascent);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

ChartSize CCairoChartCanvas::GetTextExtent(const CLunexString& text) {
  if (!IsValid()) return {};
  cairo_text_extents_t extents;
  cairo_font_extents_t font;
  cairo_text_extents(m_surface->cr, text.c_str(), &extents);
  cairo_font_extents(m_surface->cr, &font);
  // The width is the advance and not the inked area, so trailing spaces count. The height comes
  // from the font and is the same for every text. Both are rounded to the nearest pixel, 41.6 to
  // 42.
  return {static_cast<int>(extents.x_advance + 0.5), static_cast<int>(font.height + 0.5)};
}

void CCairoChartCanvas::DrawTextInRect(const CLunexString& text, const ChartRect& rect, int format) {
  if (!IsValid()) return;
  const ChartSize extent = GetTextExtent(text);
  // Every format is centred vertically. For a text 40 wide between 100 and 200, right alignment
  // starts at 160 and centring at 130. Nothing is clipped, so a longer text runs over the edges.
  const int top = rect.top + (rect.Height() - extent.cy) / 2;
  // Format 38 and 0 align right; others are centred.
  const int left = format == 0 || format == kChartTextRightCentred
                       ? rect.right - extent.cx
                       : rect.left + (rect.Width() - extent.cx) / 2;
  TextOut({left, top}, text);
}

// Copies the picture into a temporary cairo surface in cairo's own pixel format, then paints that
// surface scaled into the rectangle. The size is multiplied in 64 bits so that the limit check
// itself cannot overflow.
void PaintChartImage(cairo_t* cr, const ChartRect& rect, const ChartImage& image) {
  if (cr == nullptr || image.IsEmpty() || rect.IsEmpty() ||
      static_cast<int64_t>(image.width) * image.height > kMaxChartImagePixels)
    return;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return;
  }
  // Direct pixel access must lie between this flush and the mark_dirty after the loop, otherwise
  // cairo may work with stale contents.
  cairo_surface_flush(picture);
  unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  for (int y = 0; y < image.height; ++y) {
    // The stride counts bytes and may include padding, so the row address is worked out in bytes
    // before the cast. The source has no padding: pixel (x, y) is at y * width + x.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint32_t pixel = image.pixels[static_cast<size_t>(y) * image.width + x];
      const uint32_t alpha = pixel >> 24;
      // cairo keeps its colours multiplied by the opacity, red in the third byte.
      const auto channel = [alpha](uint32_t value) { return (value * alpha + 127) / 255; };
      // Red and blue change places, as the source keeps red in the lowest byte and cairo keeps
      // blue there.
      row[x] = alpha << 24 | channel(pixel & 0xFF) << 16 | channel(pixel >> 8 & 0xFF) << 8 |
               channel(pixel >> 16 & 0xFF);
    }
  }
  cairo_surface_mark_dirty(picture);
  cairo_save(cr);
  // The clip is needed because the padded source set below extends without end, and cairo_paint
  // would otherwise cover the whole surface. It is set before the scaling, while units are still
  // those of the rectangle.
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_clip(cr);
  cairo_translate(cr, rect.left, rect.top);
  cairo_scale(cr, static_cast<double>(rect.Width()) / image.width,
              static_cast<double>(rect.Height()) / image.height);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  // Drops the clip, the scaling and the picture as source in one step.
  cairo_restore(cr);
  cairo_surface_destroy(picture);
}

void CCairoChartCanvas::DrawImage(const ChartRect& rect, const ChartImage& image) {
  if (IsValid()) PaintChartImage(m_surface->cr, rect, image);
}

ChartRect CCairoChartCanvas::GetClipBox() const {
  if (!IsValid()) return {};
  return {0, 0, cairo_image_surface_get_width(m_surface->surface),
          cairo_image_surface_get_height(m_surface->surface)};
}

bool CCairoChartCanvas::SavePng(const CLunexString& path) const {
  // FreeImage answers -1 for a format it does not know, so only an exact TRUE counts as enabled.
  if (FreeImage_IsPluginEnabled(FIF_PNG) != TRUE) {
    QNLogTrace::GetInstance().GetStream()
        << "CCairoChartCanvas::SavePng() has no PNG writer for " << path << "\n";
    return false;
  }
  if (!IsValid()) {
    QNLogTrace::GetInstance().GetStream()
        << "CCairoChartCanvas::SavePng() has no picture for " << path << "\n";
    return false;
  }
  // Finishes pending drawing so that the image memory read below is current.
  cairo_surface_flush(m_surface->surface);
  const int width = cairo_image_surface_get_width(m_surface->surface);
  const int height = cairo_image_surface_get_height(m_surface->surface);
  const int stride = cairo_image_surface_get_stride(m_surface->surface);
  // cairo's ARGB32 in native order is FreeImage's BGRA on little-endian machines.
  FIBITMAP* bitmap =
      FreeImage_ConvertFromRawBits(cairo_image_surface_get_data(m_surface->surface), width, height, stride,
                                   32, 0x00FF0000, 0x0000FF00, 0x000000FF, TRUE);
  // The picture is opaque: its file keeps the colours only.
  if (FIBITMAP* converted = bitmap != nullptr ? FreeImage_ConvertTo24Bits(bitmap) : nullptr) {
    // The 32-bit bitmap is released only once its replacement exists, so one bitmap at most is
    // left to unload after saving.
    FreeImage_Unload(bitmap);
    bitmap = converted;
  }
  const bool saved = bitmap != nullptr && FreeImage_Save(FIF_PNG, bitmap, path.c_str(), PNG_DEFAULT) != FALSE;
  if (bitmap != nullptr) FreeImage_Unload(bitmap);
  if (!saved)
    QNLogTrace::GetInstance().GetStream() << "CCairoChartCanvas::SavePng() could not write " << path << "\n";
  return saved;
}

void ReleaseChartFontCaches() {
  // cairo goes first because its cached fonts refer to fontconfig data, which FcFini then frees.
  // No cairo object may be alive at this point.
  cairo_debug_reset_static_data();
  FcFini();
}
