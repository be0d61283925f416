// CArrangementDrawingHelper.cpp - the arrangement drawing's stand-in.
#include "mechanics/rotaryknife/CArrangementDrawingHelper.h"

// Lays out one row of click areas from the part count alone, never from the part names, and
// reports false for a count of zero.
bool CArrangementDrawingHelper::DrawToPng(const CLunexString& /*path*/, bool /*expanded*/) const {
  return false;
}

bool CArrangementDrawingHelper::GetClickableRectangles(bool expanded,
                                                       std::vector<ElementRectangle>& rectangles) const {
  rectangles.clear();
  const int top = expanded ? kExpandedTop : kCollapsedTop;
  for (int i = 0; i < m_clickableParts; ++i) {
    // The third part (i = 2) spans 320 to 360, 20 pixels short of the next.
    const int left = kFirstLeft + i * kPitch;
    rectangles.push_back({left, top, left + kWidth, top + kHeight});
  }
  return !rectangles.empty();
}
