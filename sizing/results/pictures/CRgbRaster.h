// CRgbRaster.h - an in-memory RGB surface in place of a window's device context.
//
// Pixels are Windows colour values (0x00BBGGRR), rows top-down. Every drawing operation clips
// to the raster, so callers may pass rectangles that reach outside it. Rectangles follow the
// system's rule: left and top inside, right and bottom outside.
#pragma once

#include <cstdint>
#include <vector>

#include "motion/chart/IChartCanvas.h"

class CRgbRaster {
public:
  CRgbRaster() = default;
  // A raster of the size filled with the colour; negative sizes count as 0.
  CRgbRaster(int width, int height, uint32_t colour = 0);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsEmpty() const { return m_width == 0 || m_height == 0; }

  // The pixel's colour; 0 outside the raster.
  uint32_t GetPixel(int x, int y) const;
  // Ignored outside the raster.
  void SetPixel(int x, int y, uint32_t colour);
  void FillRect(int left, int top, int right, int bottom, uint32_t colour);
  // The 1-pixel outline of the rectangle.
  void FrameRect(int left, int top, int right, int bottom, uint32_t colour);
  // A straight line from (x0, y0) to (x1, y1), the end point excluded, as a pen of the width
  // that covers width pixels from the line toward the right (vertical lines) or the bottom
  // (horizontal lines). Only horizontal and vertical lines are drawn.
  void DrawLine(int x0, int y0, int x1, int y1, int width, uint32_t colour);
  // The source copied with its top-left corner at (x, y).
  void CopyFrom(const CRgbRaster& source, int x, int y);
  // A copy of the rectangle of the size at (left, top); pixels outside the raster read as 0.
  CRgbRaster Crop(int left, int top, int width, int height) const;

private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};

// The raster as an opaque picture a chart canvas draws.
ChartImage MakeChartImage(const CRgbRaster& raster);
