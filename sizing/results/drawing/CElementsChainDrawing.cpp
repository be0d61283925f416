// CElementsChainDrawing.cpp - laying out, drawing and mapping the connection-element chain.
#include "results/drawing/CElementsChainDrawing.h"

#include <algorithm>
#include <cmath>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/elements/CConnectionElement.h"
#include "results/pictures/CDIB.h"
#include "results/pictures/CRgbRaster.h"

// Chains pictures of varying height along one shaft line and renders them, or reports where the
// connection elements ended up. BuildItems (or repeated AddItem calls) must fill m_items first;
// the const methods then work from that list. Sizes and shaft lines go through MeasureChain to a
// strip size and through LayOutChainItems to one placement per item. DrawInto and DrawElementsInto
// paint those placements into a strip and stretch it over their target, while GetElementRectangles
// repeats the same layout for the saved picture's size without painting, so rectangles and pixels
// agree as long as both use the same steps.
struct CElementsChainDrawing::Item {
  // Null when there is no usable picture; the item then stays in the list with an all-zero
  // geometry.
  std::unique_ptr<CDIB> picture;
  ChainItemGeometry geometry;
  // Set for connection elements and clear for the two end pictures; GetElementRectangles reports
  // only items with it set.
  bool element = false;
};

namespace {

constexpr uint32_t kChainBackground = 0xFFFFFF;
// The strip is this much larger than the chain scaled to the target, so the chain keeps a
// margin on every side.
constexpr int kChainStripMarginWidth = 30;
constexpr int kChainStripMarginHeight = 10;

// The chained items' tops (the first at 0) and the box around them: its top and its size.
struct ChainBox {
  std::vector<int> tops;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Walks the chain once, placing each item so that its entry line meets the previous exit line.
// With a first item of height 100 and exit 60, and a second of height 80 and entry 70, the second
// top is 0 + 60 - 70 = -10. The box then has top -10 and height 100 - (-10) = 110. No items leave
// all sizes at 0.
ChainBox MeasureChain(const std::vector<ChainItemGeometry>& items) {
  ChainBox box;
  int top = 0;
  int bottom = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int itemTop = i == 0 ? 0 : box.tops.back() + items[i - 1].exit - items[i].entry;
    box.tops.push_back(itemTop);
    box.width += items[i].width;
    top = i == 0 ? itemTop : std::min(top, itemTop);
    bottom = i == 0 ? itemTop + items[i].height : std::max(bottom, itemTop + items[i].height);
  }
  box.top = top;
  box.height = bottom - top;
  return box;
}

int RoundToPixel(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

std::vector<ChainItemPlacement> LayOutChainItems(const std::vector<ChainItemGeometry>& items, int width,
                                                 int height, int& divisor) {
  divisor = 1;
  std::vector<ChainItemPlacement> placements;
  if (items.empty() || width < 1) return placements;
  const ChainBox box = MeasureChain(items);
  // A chain 250 wide in a strip of 100 gives 250 / 100 + 1 = 3, so it shrinks to 83. The + 1 also
  // applies to exact multiples: 200 in 100 gives 3, not 2.
  if (box.width > width) divisor = box.width / width + 1;
  int x = (width - box.width / divisor) / 2;
  // Tops are relative to the first item and may be negative, so the box's own top is taken off to
  // centre the whole box. With height 130, box height 110, box top -10 and divisor 1, y is 10 + 10
  // = 20, and the item at -10 lands at 10.
  const int y = (height - box.height / divisor) / 2 - box.top / divisor;
  // Every item gets a placement, even one of zero width, so index i means the same item here and
  // in m_items. The callers rely on that. Item widths are truncated one by one, so their sum
  // cannot exceed the truncated chain width.
  for (size_t i = 0; i < items.size(); ++i) {
    const int itemWidth = items[i].width / divisor;
    placements.push_back({x, y + box.tops[i] / divisor, itemWidth, items[i].height / divisor});
    x += itemWidth;
  }
  return placements;
}

CElementsChainDrawing::CElementsChainDrawing() = default;
CElementsChainDrawing::~CElementsChainDrawing() = default;

void CElementsChainDrawing::AddItem(std::unique_ptr<CDIB> picture, int entry, int exit, bool element) {
  Item item;
  item.element = element;
  // The size has to be read before the picture is moved into the item below. Without a loaded
  // picture entry and exit are dropped too, so the shaft line passes through at the same height
  // and the next item joins the previous one directly.
  if (picture != nullptr && picture->IsLoaded())
    item.geometry = {picture->GetWidth(), picture->GetHeight(), entry, exit};
  item.picture = std::move(picture);
  m_items.push_back(std::move(item));
}

bool CElementsChainDrawing::BuildItems(const CMechanicsController& controller) {
  // Cleared before the controller is checked, so a false answer leaves no items from an earlier
  // build.
  m_items.clear();
  const CConnectionElementsController* elements = controller.GetConnectionElementsController();
  if (elements == nullptr) return false;
  const auto addPicture = [this](bool found, const CLunexString& path, int entry, int exit, bool element) {
    // When found is false the path, entry and exit may still hold the previous item's values. The
    // path is then not loaded, and AddItem ignores the two heights for a null picture.
    auto picture = std::make_unique<CDIB>();
    // A picture that does not load takes no room; its element keeps its place in the order.
    if (!found || !picture->Load(path)) picture.reset();
    AddItem(std::move(picture), entry, exit, element);
  };
  CLunexString path;
  int entry = 0;
  int exit = 0;
  // The motor may have no picture (a linear motor drives the mechanics itself).
  if (controller.GetMotorPicture(path, entry, exit)) addPicture(true, path, entry, exit, false);
  CConnectionElementChain chain;
  elements->CopyConnectionElements(chain);
  // Runs from the last index down, so three elements are added as 2, 1, 0; an empty chain skips
  // the loop. A null element is still added, without a picture.
  for (int i = chain.GetSize() - 1; i >= 0; --i) {
    const CConnectionElement* element = chain.GetAt(i);
    const bool found =
        element != nullptr && elements->GetElementPicture(element->GetKind(), path, entry, exit);
    addPicture(found, path, entry, exit, true);
  }
  if (controller.GetMechanicsPicture(path, entry, exit)) addPicture(true, path, entry, exit, false);
  // True even if no picture was loaded; GetStripSize catches a chain without extent later.
  return true;
}

std::vector<ChainItemGeometry> CElementsChainDrawing::GetGeometry() const {
  std::vector<ChainItemGeometry> geometry;
  for (const Item& item : m_items) geometry.push_back(item.geometry);
  return geometry;
}

// Divides the target by the scale at which the chain just fits, then adds the margins. A 400 x 100
// chain for an 800 x 300 target has the scale min(2, 3) = 2, so the strip is 430 x 160. The strip
// is thus wider than the chain, and the layout keeps the divisor at 1. On false the two outputs
// are left untouched.
bool CElementsChainDrawing::GetStripSize(int width, int height, int& stripWidth, int& stripHeight) const {
  const ChainBox box = MeasureChain(GetGeometry());
  if (box.width <= 0 || box.height <= 0 || width <= 0 || height <= 0) return false;
  const double scale =
      std::min(static_cast<double>(width) / box.width, static_cast<double>(height) / box.height);
  stripWidth = RoundToPixel(width / scale) + kChainStripMarginWidth;
  stripHeight = RoundToPixel(height / scale) + kChainStripMarginHeight;
  return true;
}

bool CElementsChainDrawing::DrawStrip(int width, int height, CRgbRaster& strip) const {
  int stripWidth = 0;
  int stripHeight = 0;
  if (!GetStripSize(width, height, stripWidth, stripHeight)) return false;
  // Replaces whatever raster the caller passed, but only once the size is known to be valid.
  strip = CRgbRaster(stripWidth, stripHeight, kChainBackground);
  int divisor = 1;
  const std::vector<ChainItemPlacement> placements =
      LayOutChainItems(GetGeometry(), stripWidth, stripHeight, divisor);
  for (size_t i = 0; i < placements.size(); ++i) {
    const ChainItemPlacement& place = placements[i];
    if (m_items[i].picture != nullptr)
      m_items[i].picture->StretchTo(strip, place.left, place.top, place.width, place.height);
  }
  return true;
}

bool CElementsChainDrawing::DrawInto(CRgbRaster& target, int left, int top, int width, int height) const {
  // Painted before the chain is tried, so the area is white even when false is returned.
  target.FillRect(left, top, left + width, top + height, kChainBackground);
  CRgbRaster strip;
  if (!DrawStrip(width, height, strip)) return false;
  CDIB stripPicture;
  if (!stripPicture.Create(strip.GetWidth(), strip.GetHeight()) || !stripPicture.CopyFrom(strip))
    return false;
  stripPicture.StretchTo(target, left, top, width, height);
  return true;
}

bool CElementsChainDrawing::DrawElementsInto(IChartCanvas& canvas, const ChartRect& rect) const {
  CRgbRaster strip;
  // Unlike DrawInto, the strip is drawn before the canvas is filled, so a failure leaves the
  // canvas as it was.
  if (rect.IsEmpty() || !DrawStrip(rect.Width(), rect.Height(), strip)) return false;
  canvas.FillRect(rect, kChainBackground);
  canvas.DrawImage(rect, MakeChartImage(strip));
  return true;
}

bool CElementsChainDrawing::SavePicture(const CLunexString& file) const {
  CRgbRaster picture(kPictureWidth, kPictureHeight, kChainBackground);
  CDIB saved;
  if (!DrawInto(picture, 0, 0, kPictureWidth, kPictureHeight)) {
    QNLogTrace::GetInstance().GetStream() << "CElementsChainDrawing::SavePicture() has no chain to draw\n";
    return false;
  }
  if (!saved.Create(kPictureWidth, kPictureHeight) || !saved.CopyFrom(picture)) return false;
  return saved.SavePng(file);
}

bool CElementsChainDrawing::GetElementRectangles(std::vector<ElementRectangle>& rectangles) const {
  rectangles.clear();
  int stripWidth = 0;
  int stripHeight = 0;
  if (!GetStripSize(kPictureWidth, kPictureHeight, stripWidth, stripHeight)) return false;
  int divisor = 1;
  const std::vector<ChainItemPlacement> placements =
      LayOutChainItems(GetGeometry(), stripWidth, stripHeight, divisor);
  // The axes need separate scales because the fixed margins change the strip's proportions: an 800
  // x 300 target with a 430 x 160 strip gives about 1.860 and 1.875.
  const double scaleX = static_cast<double>(kPictureWidth) / stripWidth;
  const double scaleY = static_cast<double>(kPictureHeight) / stripHeight;
  for (size_t i = 0; i < placements.size(); ++i) {
    const ChainItemPlacement& place = placements[i];
    // An element without a picture has zero width but still passes while its left edge is
    // positive. It then yields an empty rectangle, which keeps the later elements at their
    // positions in the list.
    if (!m_items[i].element || place.left + place.width <= 0) continue;
    // Right and bottom are rounded from the strip's edges, not from a rounded width, so one item's
    // right edge and the next one's left edge round to the same pixel.
    rectangles.push_back({RoundToPixel(place.left * scaleX), RoundToPixel(place.top * scaleY),
                          RoundToPixel((place.left + place.width) * scaleX),
                          RoundToPixel((place.top + place.height) * scaleY)});
  }
  return !rectangles.empty();
}
