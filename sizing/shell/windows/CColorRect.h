// CColorRect.h - the painter of a bar: two gradients that meet at a split line.
//
// Directions 1 and 3 split the bar horizontally, 2 and 4 vertically. The first part is painted
// with the gradient of the direction, the second with the opposite one. Each gradient runs from
// colour 2 to colour 1: with direction 1 (or 2) colour 2 lies on the split line and colour 1 on
// both outer edges, with 3 (or 4) the other way round. The gradient is painted in strips; strip
// k of a part of length L and strip thickness t has c2 + (c1 - c2) * k * t / L per channel.
#pragma once

#include <cstdint>

class CRgbRaster;
struct ColorSetting;

class CColorRect {
public:
  // The rectangle is left to the caller.
  CColorRect() = default;
  CColorRect(int left, int top, int right, int bottom)
      : m_left(left), m_top(top), m_right(right), m_bottom(bottom) {}
  virtual ~CColorRect() = default;

  void SetRect(int left, int top, int right, int bottom);
  void SetDirection(int direction) { m_direction = direction; }
  void SetColors(uint32_t edgeColor, uint32_t middleColor);
  void SetSteps(int steps) { m_steps = steps; }
  void SetShadow(bool shadow) { m_shadow = shadow; }
  void SetBorder(bool border) { m_border = border; }
  // Taken only for 0 <= fraction <= 1.
  void SetFillRatio(double fraction);
  double GetFillRatio() const { return m_split; }

  // The two gradients, then the border and the shadow when they are on.
  void Draw(CRgbRaster& surface);
  // The whole rectangle in the colour.
  void FillSolid(CRgbRaster& surface, uint32_t colour);
  // A gradient setting as colour 1 start, colour 2 end and its middle as split; a solid one as
  // FillSolid.
  void DrawSetting(CRgbRaster& surface, const ColorSetting& setting);

private:
  // One part filled from colour 2 to colour 1 in the direction.
  void FillGradient(CRgbRaster& surface, int left, int top, int right, int bottom, int direction) const;

  int m_left = 0;
  int m_top = 0;
  int m_right = 25;
  int m_bottom = 25;
  int m_direction = 1;
  uint32_t m_color1 = 0;
  uint32_t m_color2 = 0xFFFFFF;
  int m_steps = 128;
  double m_split = 0.5;
  bool m_shadow = false;
  bool m_border = false;
};
