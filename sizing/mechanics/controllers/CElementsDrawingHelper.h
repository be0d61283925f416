// CElementsDrawingHelper.h - the drawing of a mechanics controller's arrangement for its page.
//
// The pictures are drawn by the drawing the program installs at start-up (IMechanicsDrawing);
// this library declares it and cannot draw the element kinds' pictures itself. Without one the
// chain's picture is not drawn (the page shows its empty picture) and the connection elements
// are laid out in one fixed row: element i (chain index) stands in the rectangle starting
// kFirstLeft + i * kPitch, kTop, of kWidth by kHeight pixels.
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

// What the program's drawing does for the mechanics pages.
class IMechanicsDrawing {
public:
  virtual ~IMechanicsDrawing() = default;
  // The chain of the controller's connection elements between its start and end pictures as a
  // CElementsDrawingHelper::kPictureWidth x kPictureHeight PNG at the path; false (logged) when it
  // cannot be drawn or written.
  [[nodiscard]] virtual bool DrawElementsChain(const CMechanicsController& controller,
                                               const CLunexString& path) = 0;
  // The connection elements' rectangles on that picture, from the motor end; true when there is one.
  [[nodiscard]] virtual bool GetElementRectangles(const CMechanicsController& controller,
                                                  std::vector<ElementRectangle>& rectangles) = 0;
  // The rotary knife's arrangement of the named parts as a PNG at the path; false (logged) when
  // no part is known or the picture is not written.
  [[nodiscard]] virtual bool DrawArrangement(const std::vector<CLunexString>& parts,
                                             const CLunexString& path) = 0;
  // The arrangement's clickable rectangles; true when there is one.
  [[nodiscard]] virtual bool GetArrangementRectangles(const std::vector<CLunexString>& parts,
                                                      std::vector<ElementRectangle>& rectangles) = 0;
};

// The installed drawing, null before start-up; not owned.
[[nodiscard]] IMechanicsDrawing* GetMechanicsDrawing();
void SetMechanicsDrawing(IMechanicsDrawing* drawing);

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
  // Draws the arrangement as a kPictureWidth x kPictureHeight PNG at the path through the
  // installed drawing; false when it cannot be made (always without one).
  [[nodiscard]] bool DrawToPng(const CLunexString& path) const;
  // The elements' rectangles on the picture (the installed drawing's, else the fixed row); true
  // when there is at least one.
  [[nodiscard]] bool GetElementRectangles(std::vector<ElementRectangle>& rectangles) const;

private:
  const CMechanicsController& m_controller;
};

// The image-map script of the mechanics page: the coordinates array (top, left, width, height
// per rectangle) and the titles array, each header always written. A title's "'" and "\" take a
// backslash and each line end becomes "\n", so no title can end its script string.
CLunexString MakeImageMapScript(const std::vector<ElementRectangle>& rectangles,
                                const CLunexStringList& titles);
