// CMechanicsDrawing.cpp - the mechanics pages' pictures through the results library's helpers.
#include "results/drawing/CMechanicsDrawing.h"

#include "results/drawing/CArrangementDrawingHelper.h"
#include "results/drawing/CElementsChainDrawing.h"

// Forwards each request to a short-lived helper object, so nothing carries over between calls. The
// two chain methods rebuild the items from the controller every time, and the picture matches the
// rectangles only if the controller did not change in between.
bool CMechanicsDrawing::DrawElementsChain(const CMechanicsController& controller, const CLunexString& path) {
  CElementsChainDrawing chain;
  return chain.BuildItems(controller) && chain.SavePicture(path);
}

bool CMechanicsDrawing::GetElementRectangles(const CMechanicsController& controller,
                                             std::vector<ElementRectangle>& rectangles) {
  // GetElementRectangles on the chain is skipped when BuildItems fails, so the list is emptied
  // here to keep old rectangles from surviving.
  rectangles.clear();
  CElementsChainDrawing chain;
  return chain.BuildItems(controller) && chain.GetElementRectangles(rectangles);
}

bool CMechanicsDrawing::DrawArrangement(const std::vector<CLunexString>& parts, const CLunexString& path) {
  return CArrangementDrawingHelper(parts).SaveArrangement(path);
}

bool CMechanicsDrawing::GetArrangementRectangles(const std::vector<CLunexString>& parts,
                                                 std::vector<ElementRectangle>& rectangles) {
  return CArrangementDrawingHelper(parts).GetPartRectangles(rectangles, true);
}
