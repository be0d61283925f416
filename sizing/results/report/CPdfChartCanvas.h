// CPdfChartCanvas.h - the chart surface on a report page: the charts paint in their integer
// units and the page receives vector paths and texts.
//
// The canvas draws on a cairo context it does not own, from the page rectangle it is given;
// the charts see a surface of (width x height) units, each unit kPdfCanvasUnitPoints of a point,
// so their texts and lines have the sizes they have on the pages. Texts are set in DejaVu Sans.
#pragma once

#include "motion/chart/IChartCanvas.h"

typedef struct _cairo cairo_t;

// One chart unit in PDF points: 96 units to the inch, the pixel the charts' fonts, pens and
// markers are sized for on the pages.
inline constexpr double kPdfCanvasUnitPoints = 0.75;

class CPdfChartCanvas : public IChartCanvas {
public:
  // The canvas covers the page rectangle from (left, top), in points, (width x height) units.
  CPdfChartCanvas(cairo_t* cr, double left, double top, int width, int height);
  ~CPdfChartCanvas() override;
  CPdfChartCanvas(const CPdfChartCanvas&) = delete;
  CPdfChartCanvas& operator=(const CPdfChartCanvas&) = delete;

  void SetPen(ChartColor color, int style, int width) override;
  void SetBrush(ChartColor color) override { m_brush = color; }
  void SetTextColor(ChartColor color) override { m_text = color; }
  void SetFont(int height, bool vertical) override;
  void MoveTo(ChartPoint point) override { m_position = point; }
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
  ChartRect GetClipBox() const override { return {0, 0, m_width, m_height}; }
  int GetFontHeight() const override { return m_fontHeight; }

private:
  void StrokeWithPen();
  void FillWithBrushAndStroke();

  cairo_t* m_cr;
  int m_width;
  int m_height;
  ChartColor m_pen = 0;
  int m_penStyle = 0;
  int m_penWidth = 1;
  ChartColor m_brush = 0xFFFFFF;
  ChartColor m_text = 0;
  int m_fontHeight = 13;
  bool m_vertical = false;
  ChartPoint m_position;
};
