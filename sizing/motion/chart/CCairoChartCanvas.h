// CCairoChartCanvas.h - the chart surface as an off-screen picture: a 32-bit image painted with
// cairo, texts in DejaVu Sans, written as a 24-bit PNG file through FreeImage; and the picture
// drawing every cairo surface shares (image and PDF alike).
#pragma once

#include <memory>

#include "motion/chart/IChartCanvas.h"

typedef struct _cairo cairo_t;

// Draws the picture scaled smoothly into the rectangle of the cairo context (whose units are the
// rectangle's), its transparent pixels leaving what lies below; the edge pixels are not faded
// into the background. Nothing for an empty picture or rectangle, or for a picture of more than
// kMaxChartImagePixels pixels. The context's state is as before.
void PaintChartImage(cairo_t* cr, const ChartRect& rect, const ChartImage& image);

class CCairoChartCanvas : public IChartCanvas {
public:
  // A white image of the size; a size that cannot be made leaves the canvas invalid (nothing is
  // painted and its clip box is empty).
  CCairoChartCanvas(int width, int height);
  ~CCairoChartCanvas() override;
  CCairoChartCanvas(const CCairoChartCanvas&) = delete;
  CCairoChartCanvas& operator=(const CCairoChartCanvas&) = delete;

  bool IsValid() const;
  void SetPen(ChartColor color, int style, int width) override;
  void SetBrush(ChartColor color) override;
  void SetTextColor(ChartColor color) override;
  void SetFont(int height, bool vertical) override;
  void MoveTo(ChartPoint point) override;
  void LineTo(ChartPoint point) override;
  void Polyline(const std::vector<ChartPoint>& points) override;
  void Polygon(const std::vector<ChartPoint>& points) override;
  void Ellipse(const ChartRect& rect) override;
  void Rectangle(const ChartRect& rect) override;
  void FillRect(const ChartRect& rect, ChartColor color) override;
  void GradientRect(const ChartRect& rect, ChartColor color1, ChartColor color2, double share,
                    int direction) override;
  void TextOut(ChartPoint point, const CLunexString& text) override;
  ChartSize GetTextExtent(const CLunexString& text) override;
  void DrawTextInRect(const CLunexString& text, const ChartRect& rect, int format) override;
  ChartRect GetClipBox() const override;
  void DrawImage(const ChartRect& rect, const ChartImage& image) override;

  // The picture as a 24-bit PNG file; false, with one log line and no file written, when the
  // PNG writer is not enabled or the picture cannot be made or written.
  [[nodiscard]] bool SavePng(const CLunexString& path) const;

private:
  struct CSurface;
  std::unique_ptr<CSurface> m_surface;
};

// Releases the fonts cairo and fontconfig keep for the life of the process once a chart has been
// drawn; called once at the end of the program, when no canvas is left. A chart drawn afterwards
// loads them again.
void ReleaseChartFontCaches();
