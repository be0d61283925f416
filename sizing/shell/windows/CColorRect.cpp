// CColorRect.cpp - the split two-gradient bar, its border and its shadow.
#include "shell/windows/CColorRect.h"

#include <algorithm>
#include <utility>

#include "results/pictures/CRgbRaster.h"
#include "shell/windows/ColorSetting.h"

namespace {

// Paints a bar into a raster as two strip gradients that meet at a split line, or as one solid
// colour. Draw orders the corners, divides the rectangle at the split and has FillGradient paint
// each part, the second in the opposite direction so that the colours mirror at the split.
// StripColor supplies the colour of each strip. Border and shadow come last, on top of the
// gradients.
constexpr uint32_t kInnerShadowColor = 0xAAAAAA;
constexpr uint32_t kOuterShadowColor = 0xBEBEBE;

int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Strip k of a part of the length: per channel c2 + (c1 - c2) * k * t / length, truncated.
uint32_t StripColor(uint32_t color1, uint32_t color2, int k, int thickness, int length) {
  uint32_t colour = 0;
  for (const int shift : {0, 8, 16}) {
    const int c1 = Channel(color1, shift);
    const int c2 = Channel(color2, shift);
    // Computed in long long so that the product cannot overflow an int. With c1 = 0, c2 = 255,
    // thickness 1 and length 50, strip 1 gets 255 - 5 = 250 and strip 50 gets 0.
    const long long value = c2 + static_cast<long long>(c1 - c2) * k * thickness / length;
    // A last vertical strip can lie beyond the length: k = 3, thickness 2 and length 5 give 255 -
    // 306 = -51, which becomes 0.
    colour |= static_cast<uint32_t>(std::clamp(value, 0LL, 255LL)) << shift;
  }
  return colour;
}

bool IsHorizontalDirection(int direction) { return direction == 1 || direction == 3; }

// The default serves direction 4, since Draw passes only 1 to 4.
int OppositeDirection(int direction) {
  switch (direction) {
    case 1:
      return 3;
    case 3:
      return 1;
    case 2:
      return 4;
    default:
      return 2;
  }
}

}  // namespace

void CColorRect::SetRect(int left, int top, int right, int bottom) {
  m_left = left;
  m_top = top;
  m_right = right;
  m_bottom = bottom;
}

void CColorRect::SetColors(uint32_t edgeColor, uint32_t middleColor) {
  m_color1 = edgeColor;
  m_color2 = middleColor;
}

void CColorRect::SetFillRatio(double fraction) {
  // Other values, NaN included, leave the previous split in force.
  if (fraction >= 0.0 && fraction <= 1.0) m_split = fraction;
}

void CColorRect::FillGradient(CRgbRaster& surface, int left, int top, int right, int bottom,
                              int direction) const {
  const bool horizontal = IsHorizontalDirection(direction);
  const int length = horizontal ? right - left : bottom - top;
  // A split of 0 or 1 leaves one part empty; returning here also keeps StripColor from dividing by
  // zero.
  if (length <= 0) return;
  // At least 1, or the loop would never advance: 100 pixels in 128 steps give 0, raised to 1,
  // hence 100 strips.
  const int thickness = std::max(length / std::max(m_steps, 1), 1);
  // Strips are counted from colour 2's edge: the right for 1, the left for 3, the top for 2
  // and the bottom for 4.
  for (int k = 1;; ++k) {
    const int done = (k - 1) * thickness;
    const int remaining = length - done;
    // A horizontal part ends with its last full strip, a vertical one once its length is covered.
    // Length 5 with thickness 2 gives two strips horizontally and three vertically.
    if (horizontal ? remaining < thickness : remaining <= 0) break;
    const uint32_t colour = StripColor(m_color1, m_color2, k, thickness, length);
    switch (direction) {
      case 1:
        surface.FillRect(right - done - thickness, top, right - done, bottom, colour);
        break;
      case 3:
        surface.FillRect(left + done, top, left + done + thickness, bottom, colour);
        break;
      case 2:
        surface.FillRect(left, top + done, right, top + done + thickness, colour);
        break;
      default:
        surface.FillRect(left, bottom - done - thickness, right, bottom - done, colour);
        break;
    }
  }
}

void CColorRect::Draw(CRgbRaster& surface) {
  int left = std::min(m_left, m_right);
  int right = std::max(m_left, m_right);
  int top = std::min(m_top, m_bottom);
  int bottom = std::max(m_top, m_bottom);
  if (right == left) {
    right = left + 2;
  } else if (bottom == top) {
    bottom = top + 2;
  }
  // A direction outside 1 to 4 is drawn as 1.
  const int direction = m_direction >= 1 && m_direction <= 4 ? m_direction : 1;
  const bool horizontal = IsHorizontalDirection(direction);
  if (horizontal) {
    // Truncated, and used as the edge of both parts so that no gap opens: width 25 at 0.5 gives 12
    // and 13.
    const int split = static_cast<int>((right - left) * m_split);
    FillGradient(surface, left, top, left + split, bottom, direction);
    FillGradient(surface, left + split, top, right, bottom, OppositeDirection(direction));
  } else {
    // The split is measured from the bottom: height 100 at 0.25 makes the lower 25 rows the first
    // part.
    const int split = static_cast<int>((bottom - top) * m_split);
    FillGradient(surface, left, bottom - split, right, bottom, direction);
    FillGradient(surface, left, top, right, bottom - split, OppositeDirection(direction));
  }
  if (m_border) surface.FrameRect(left, top, right, bottom, m_color1);
  if (!m_shadow) return;
  // The shadow lies outside the rectangle, below and to the right for a horizontal split, above
  // and to the right for a vertical one.
  if (horizontal) {
    surface.DrawLine(left, bottom + 1, right + 1, bottom + 1, 2, kInnerShadowColor);
    surface.DrawLine(right + 1, bottom + 1, right + 1, top, 2, kInnerShadowColor);
    surface.DrawLine(left + 1, bottom + 2, right + 2, bottom + 2, 2, kOuterShadowColor);
    surface.DrawLine(right + 2, bottom + 2, right + 2, top + 1, 2, kOuterShadowColor);
  } else {
    surface.DrawLine(left, top - 2, right + 1, top - 2, 1, kInnerShadowColor);
    surface.DrawLine(right + 1, top - 2, right + 1, bottom, 1, kInnerShadowColor);
    surface.DrawLine(left + 1, top - 3, right + 1, top - 3, 1, kOuterShadowColor);
    surface.DrawLine(right + 1, top - 3, right + 1, bottom - 1, 1, kOuterShadowColor);
  }
}

void CColorRect::FillSolid(CRgbRaster& surface, uint32_t colour) {
  // Uses the corners as they were set, without Draw's ordering, border or shadow.
  surface.FillRect(m_left, m_top, m_right, m_bottom, colour);
}

void CColorRect::DrawSetting(CRgbRaster& surface, const ColorSetting& setting) {
  if (setting.kind == ColorSetting::kGradient) {
    // The colours and split stay in the object for later Draw calls.
    SetColors(setting.gradientStart, setting.gradientEnd);
    SetFillRatio(setting.middle);
    Draw(surface);
  } else {
    FillSolid(surface, setting.solidColor);
  }
}
