// CKnifeArrangementSketch.h - a sketch of a rotary knife's arrangement, composed from its
// parts ("M1", "W1", "M2" ... "G4"): the page's picture while no drawing is installed, and the
// source the build cuts the part bitmaps of the installed drawing from.
//
// Every part has a fixed place on a kPictureWidth x kPictureHeight picture: the knife roller W1
// in the middle of the upper row between its two drive sides (M1 on the left, M2 on the right),
// each with coupling 1 at the motor, the gear and coupling 2 at the roller; the second roller W2
// below it with M3 and M4 in the same way, and the roller couplings WK1 (left) and WK2 (right)
// between the two rollers. The couplings and gears of M1's side and of the mirrored side (M2's,
// else M4's) are the clickable parts, in the order of the arrangement's image titles. The
// expanded picture (the page shows its check boxes) also outlines the places of the parts that
// are switched off, so that each check box can be found in it.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"

class CKnifeArrangementSketch {
public:
  static constexpr int kPictureWidth = 624;
  static constexpr int kPictureHeight = 184;
  // The places the expanded picture outlines while their part is switched off: those of the
  // page's check boxes.
  static constexpr const char* kOfferedParts[] = {"M2", "M3", "M4", "W2", "WK1", "WK2", "K11", "K12", "G1"};

  // The names of the parts present, as RotaryKnifeArrangement::GetPictureParts gives them.
  explicit CKnifeArrangementSketch(std::vector<CLunexString> parts);

  // Draws the expanded or collapsed picture as a PNG at the path; false (logged) when it cannot
  // be drawn or written.
  [[nodiscard]] bool DrawToPng(const CLunexString& path, bool expanded) const;
  // The clickable rectangles, the same on both pictures: coupling 2, gear, coupling 1 of M1's
  // side, then coupling 1, gear, coupling 2 of the mirrored side, each when present. True when
  // there is one.
  [[nodiscard]] bool GetClickableRectangles(bool expanded, std::vector<ElementRectangle>& rectangles) const;
  const std::vector<CLunexString>& GetParts() const { return m_parts; }
  // The place of a part on the picture; false for a name that has none.
  [[nodiscard]] static bool GetPartRectangle(const CLunexString& part, ElementRectangle& rectangle);

private:
  bool Has(const char* part) const;

  std::vector<CLunexString> m_parts;
};
