// CArrangementDrawingHelper.h - the picture of a rotary knife's arrangement, composed from the
// pictures of its parts ("M1", "W1", "M2" ... "G4").
//
// Until the results presentation's drawing lands this draws no picture, so the page shows its
// empty picture, and gives fixed clickable rectangles: the n-th clickable part (coupling or gear,
// in the order of the arrangement's titles) stands kFirstLeft + n * kPitch from the left, at
// kExpandedTop on the expanded picture and kCollapsedTop on the collapsed one, kWidth by kHeight
// pixels.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"

class CArrangementDrawingHelper {
public:
  static constexpr int kPictureWidth = 624;
  static constexpr int kPictureHeight = 184;
  static constexpr int kFirstLeft = 200;
  static constexpr int kPitch = 60;
  static constexpr int kExpandedTop = 40;
  static constexpr int kCollapsedTop = 70;
  static constexpr int kWidth = 40;
  static constexpr int kHeight = 40;

  // The part names in drawing order and how many clickable parts the picture shows.
  CArrangementDrawingHelper(std::vector<CLunexString> parts, int clickableParts)
      : m_parts(std::move(parts)), m_clickableParts(clickableParts) {}

  // Draws the expanded or collapsed picture as a kPictureWidth x kPictureHeight PNG at the
  // path; false when it cannot be made (always, until the drawing lands).
  bool DrawToPng(const CLunexString& path, bool expanded) const;
  // The clickable rectangles of the expanded or collapsed picture; true when there is one.
  bool GetClickableRectangles(bool expanded, std::vector<ElementRectangle>& rectangles) const;
  const std::vector<CLunexString>& GetParts() const { return m_parts; }

private:
  std::vector<CLunexString> m_parts;
  int m_clickableParts;
};
