// IChartCanvas.h - the narrow drawing surface the charts paint on, in pixels with y growing
// downwards, and a recorder of the calls for tests.
//
// A canvas keeps a current pen, brush, font, text colour and position like a device context.
// Pens of style 0 are solid, 1 to 4 dashed, dotted, dash-dot and dash-dot-dot (GetChartPenDashes). Polygons
// fill with the winding rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text/CLunexString.h"

// 0x00BBGGRR: red in the low byte.
using ChartColor = uint32_t;

constexpr ChartColor MakeChartColor(int red, int green, int blue) {
  return static_cast<ChartColor>(red) | static_cast<ChartColor>(green) << 8 |
         static_cast<ChartColor>(blue) << 16;
}

struct ChartPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ChartPoint&) const = default;
};

struct ChartSize {
  int cx = 0;
  int cy = 0;
};

struct ChartRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Intersects(const ChartRect& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool operator==(const ChartRect&) const = default;
};

// A picture for DrawImage: width x height pixels, rows top-down, each 0xAABBGGRR (a ChartColor
// with its opacity in the high byte: 0xFF opaque, 0 transparent).
struct ChartImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  // No size, or fewer or more pixels than the size says.
  bool IsEmpty() const {
    return width <= 0 || height <= 0 ||
           pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height);
  }
};

// The text formats of DrawTextInRect, on one line and vertically centred: right-aligned, and
// centred horizontally.
inline constexpr int kChartTextRightCentred = 38;
inline constexpr int kChartTextCentred = 37;
// The mapping mode of one logical unit per device pixel.
inline constexpr int kChartTextMappingMode = 1;

// The dash pattern (on, off, on, ...) in pixels of a pen of the style and width; empty for a
// solid line. Styles 1 to 4 dash, dot, dash-dot and dash-dot-dot, any other is solid. Below
// width 2 the plain pattern of the style; from width 2 on a pattern whose dashes and gaps grow
// with the width while a dot stays one pixel long, so thick dotted lines stay dotted.
std::vector<double> GetChartPenDashes(int style, int width);

class IChartCanvas {
public:
  virtual ~IChartCanvas() = default;

  virtual void SetPen(ChartColor color, int style, int width) = 0;
  virtual void SetBrush(ChartColor color) = 0;
  virtual void SetTextColor(ChartColor color) = 0;
  // The font's pixel height; vertical turns the text by 90° to read upwards.
  virtual void SetFont(int height, bool vertical) = 0;
  virtual void MoveTo(ChartPoint point) = 0;
  virtual void LineTo(ChartPoint point) = 0;
  virtual void Polyline(const std::vector<ChartPoint>& points) = 0;
  virtual void Polygon(const std::vector<ChartPoint>& points) = 0;
  virtual void Ellipse(const ChartRect& rect) = 0;
  virtual void Rectangle(const ChartRect& rect) = 0;
  virtual void FillRect(const ChartRect& rect, ChartColor color) = 0;
  // The rectangle in two gradients meeting at the share of its length: from color1 at the left
  // edge (direction 1) or the bottom edge (2) to color2 at the share, and back to color1 at the
  // opposite edge. A share outside 0 to 1 counts as 0.5.
  virtual void GradientRect(const ChartRect& rect, ChartColor color1, ChartColor color2, double share,
                            int direction) = 0;
  // The text with its top left at the point.
  virtual void TextOut(ChartPoint point, const CLunexString& text) = 0;
  virtual ChartSize GetTextExtent(const CLunexString& text) = 0;
  virtual void DrawTextInRect(const CLunexString& text, const ChartRect& rect, int format) = 0;
  // The part of the surface that may be painted; empty when nothing can be.
  virtual ChartRect GetClipBox() const = 0;
  // How logical units map to the device: kChartTextMappingMode (one unit per device pixel) for
  // every picture of ours; a printer's canvas may answer another mode.
  virtual int GetMappingMode() const { return kChartTextMappingMode; }
  // Sets the text alignment flags and answers the previous ones; a canvas that aligns every
  // text at its top left ignores it.
  virtual int SetTextAlign(int align) {
    (void)align;
    return 0;
  }
  // The current font's height in logical units; 0 when the canvas does not say.
  virtual int GetFontHeight() const { return 0; }
  // Draws the picture scaled smoothly into the rectangle, its transparent pixels leaving what
  // lies below; nothing for an empty picture or rectangle. A canvas without pictures draws
  // nothing.
  virtual void DrawImage(const ChartRect& rect, const ChartImage& image) {
    (void)rect;
    (void)image;
  }
};

// Logs every call as one line ("LineTo 3,4"); texts measure 6 pixels per byte and 10 high.
class CRecordingChartCanvas : public IChartCanvas {
public:
  explicit CRecordingChartCanvas(const ChartRect& clipBox) : m_clipBox(clipBox) {}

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
  // "GradientRect l,t r,b color1 color2 share direction", the share with two decimals.
  void GradientRect(const ChartRect& rect, ChartColor color1, ChartColor color2, double share,
                    int direction) override;
  void TextOut(ChartPoint point, const CLunexString& text) override;
  ChartSize GetTextExtent(const CLunexString& text) override;
  void DrawTextInRect(const CLunexString& text, const ChartRect& rect, int format) override;
  // "DrawImage l,t r,b widthxheight".
  void DrawImage(const ChartRect& rect, const ChartImage& image) override;
  ChartRect GetClipBox() const override { return m_clipBox; }

  const std::vector<CLunexString>& GetCalls() const { return m_calls; }
  // The calls whose line starts with the prefix.
  std::vector<CLunexString> GetCalls(const char* prefix) const;
  void ClearCalls() { m_calls.clear(); }

private:
  void Record(const CLunexString& call) { m_calls.push_back(call); }

  ChartRect m_clipBox;
  std::vector<CLunexString> m_calls;
};
