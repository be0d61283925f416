// CRgbRaster.cpp - clipped drawing on the in-memory surface.
#include "results/pictures/CRgbRaster.h"

#include <algorithm>

// Holds the pixels row by row in one vector and clips reads and writes to its bounds. GetPixel and
// SetPixel test their coordinates; FillRect cuts its rectangle to the raster once and then fills
// row spans, and FrameRect and DrawLine are built on it. CopyFrom and Crop go pixel by pixel
// through the tested accessors, so their rectangles may reach past an edge. MakeChartImage turns a
// finished raster into a picture for a chart canvas.
CRgbRaster::CRgbRaster(int width, int height, uint32_t colour)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), colour) {}

uint32_t CRgbRaster::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

void CRgbRaster::SetPixel(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)] = colour;
}

void CRgbRaster::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, m_width);
  bottom = std::min(bottom, m_height);
  for (int y = top; y < bottom; ++y) {
    const auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
    // Clipping can leave left at or past right, for example left 12 in a raster 10 wide; std::fill
    // needs an ordered range, so such rows are skipped.
    if (left < right) std::fill(row + left, row + right, colour);
  }
}

void CRgbRaster::FrameRect(int left, int top, int right, int bottom, uint32_t colour) {
  if (left >= right || top >= bottom) return;
  FillRect(left, top, right, top + 1, colour);
  FillRect(left, bottom - 1, right, bottom, colour);
  FillRect(left, top, left + 1, bottom, colour);
  FillRect(right - 1, top, right, bottom, colour);
}

void CRgbRaster::DrawLine(int x0, int y0, int x1, int y1, int width, uint32_t colour) {
  if (y0 == y1) {
    // The start pixel counts and the end does not, in either direction: x0 = 5, x1 = 2 fills from
    // 3 to 6, the pixels 3, 4 and 5.
    FillRect(std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + width, colour);
  } else if (x0 == x1) {
    FillRect(x0, std::min(y0, y1 + 1), x0 + width, std::max(y0 + 1, y1), colour);
  }
}

void CRgbRaster::CopyFrom(const CRgbRaster& source, int x, int y) {
  for (int row = 0; row < source.m_height; ++row) {
    for (int column = 0; column < source.m_width; ++column) {
      SetPixel(x + column, y + row, source.GetPixel(column, row));
    }
  }
}

CRgbRaster CRgbRaster::Crop(int left, int top, int width, int height) const {
  CRgbRaster part(width, height);
  // The loops use the size part holds, where the constructor has turned a negative width or height
  // into 0.
  for (int row = 0; row < part.m_height; ++row) {
    for (int column = 0; column < part.m_width; ++column) {
      part.SetPixel(column, row, GetPixel(left + column, top + row));
    }
  }
  return part;
}

ChartImage MakeChartImage(const CRgbRaster& raster) {
  ChartImage image;
  image.width = raster.GetWidth();
  image.height = raster.GetHeight();
  image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.pixels.push_back(0xFF000000u | raster.GetPixel(x, y));
  }
  return image;
}
