// CElementsChainDrawing.h - the chain of a mechanics' connection elements, drawn between the
// motor's picture and the mechanics' picture.
//
// Each item is a picture with the heights at which the shaft enters (entry) and leaves (exit)
// it. The items are chained from (0, 0): each starts at the previous one's right edge, its
// entry line on the previous one's exit line. The drawing renders the chain into a strip a
// little larger than the chain scaled to the target, then stretches the strip into the target;
// the elements' rectangles (every item between the two end pictures) follow the same path, so the
// page's image map lies on the pictures. A chain without width or height draws nothing.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "mechanics/controllers/CElementsDrawingHelper.h"
#include "motion/chart/IChartCanvas.h"

class CDIB;
class CMechanicsController;
class CRgbRaster;

// An item's size and its shaft lines, in picture pixels.
struct ChainItemGeometry {
  int width = 0;
  int height = 0;
  int entry = 0;
  int exit = 0;
};

// An item's place in a strip.
struct ChainItemPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The items placed in a strip of the size, the chain centred; a chain wider than the strip is
// shrunk by the divisor (total width / strip width + 1, else 1). Empty for no items.
std::vector<ChainItemPlacement> LayOutChainItems(const std::vector<ChainItemGeometry>& items, int width,
                                                 int height, int& divisor);

class CElementsChainDrawing {
public:
  static constexpr int kPictureWidth = CElementsDrawingHelper::kPictureWidth;
  static constexpr int kPictureHeight = CElementsDrawingHelper::kPictureHeight;

  CElementsChainDrawing();
  ~CElementsChainDrawing();
  CElementsChainDrawing(const CElementsChainDrawing&) = delete;
  CElementsChainDrawing& operator=(const CElementsChainDrawing&) = delete;

  // The controller's start picture, its connection elements from the last to the first (the
  // motor end first) and its end picture; a picture that is missing or does not load takes no
  // room. False without connection elements.
  [[nodiscard]] bool BuildItems(const CMechanicsController& controller);
  // Appends an item, a connection element or an end picture; a null or empty picture takes no
  // room.
  void AddItem(std::unique_ptr<CDIB> picture, int entry, int exit, bool element);

  // Fills the rectangle white and draws the chain scaled into it; false (nothing drawn but the
  // white) when the chain has no width or no height.
  [[nodiscard]] bool DrawInto(CRgbRaster& target, int left, int top, int width, int height) const;
  // The same on a chart canvas (a printed page): the rectangle filled white, the chain drawn
  // unscaled into its strip and the strip stretched into the rectangle. False, nothing drawn,
  // when the chain has no width or no height or the rectangle is empty.
  [[nodiscard]] bool DrawElementsInto(IChartCanvas& canvas, const ChartRect& rect) const;
  // The chain as a kPictureWidth x kPictureHeight PNG; false (logged) as above or when the file
  // is not written.
  [[nodiscard]] bool SavePicture(const CLunexString& file) const;
  // The rectangles of the connection elements (the items between the start and the end
  // picture) on that picture whose right edge lies inside it, in chain order from the motor end;
  // true when there is one.
  [[nodiscard]] bool GetElementRectangles(std::vector<ElementRectangle>& rectangles) const;

private:
  struct Item;
  // The strip's size for a target of the size; false for a chain without width or height.
  [[nodiscard]] bool GetStripSize(int width, int height, int& stripWidth, int& stripHeight) const;
  // The chain drawn into a white strip for a target of the size; false as GetStripSize.
  [[nodiscard]] bool DrawStrip(int width, int height, CRgbRaster& strip) const;
  std::vector<ChainItemGeometry> GetGeometry() const;

  std::vector<Item> m_items;
};
