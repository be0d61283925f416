// CElementsDrawingHelper.h - the drawing of a mechanics controller's arrangement for its page.
//
// The chain's picture is not drawn: no library draws the element kinds' pictures at their
// connection points yet (only the rotary knife's arrangement has a drawing, CKnifeArrangementSketch),
// so the page shows its empty picture. The connection elements are laid out in one fixed row:
// element i (chain index) stands in the rectangle starting kFirstLeft + i * kPitch, kTop, of
// kWidth by kHeight pixels.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

class CMechanicsController;
class CLunexStringList;

// A clickable rectangle on the arrangement picture, in pixels.
struct ElementRectangle {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

class CElementsDrawingHelper {
public:
  static constexpr int kPictureWidth = 365;
  static constexpr int kPictureHeight = 273;
  static constexpr int kFirstLeft = 20;
  static constexpr int kPitch = 80;
  static constexpr int kTop = 100;
  static constexpr int kWidth = 60;
  static constexpr int kHeight = 60;

  explicit CElementsDrawingHelper(const CMechanicsController& controller) : m_controller(controller) {}
  // Draws the arrangement as a kPictureWidth x kPictureHeight PNG at the path; false when it
  // cannot be made (always, while the chain's picture is not drawn).
  [[nodiscard]] bool DrawToPng(const CLunexString& path) const;
  // The elements' rectangles on the picture; true when there is at least one.
  [[nodiscard]] bool GetElementRectangles(std::vector<ElementRectangle>& rectangles) const;

private:
  const CMechanicsController& m_controller;
};

// The image-map script of the mechanics page: the coordinates array (top, left, width, height
// per rectangle) and the titles array, each header always written. A title's "'" and "\" take a
// backslash and each line end becomes "\n", so no title can end its script string.
CLunexString MakeImageMapScript(const std::vector<ElementRectangle>& rectangles,
                                const CLunexStringList& titles);
