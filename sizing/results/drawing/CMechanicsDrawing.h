// CMechanicsDrawing.h - the drawing of the mechanics pages' pictures that the program installs:
// the connection-element chain and the rotary knife's arrangement.
//
// Holds nothing; every call draws from what the controller and the application database hold
// at that moment.
#pragma once

#include "mechanics/controllers/CElementsDrawingHelper.h"

class CMechanicsDrawing : public IMechanicsDrawing {
public:
  [[nodiscard]] bool DrawElementsChain(const CMechanicsController& controller,
                                       const CLunexString& path) override;
  [[nodiscard]] bool GetElementRectangles(const CMechanicsController& controller,
                                          std::vector<ElementRectangle>& rectangles) override;
  [[nodiscard]] bool DrawArrangement(const std::vector<CLunexString>& parts,
                                     const CLunexString& path) override;
  [[nodiscard]] bool GetArrangementRectangles(const std::vector<CLunexString>& parts,
                                              std::vector<ElementRectangle>& rectangles) override;
};
