// CNavSelectionCtrl.cpp - the strip's layout, painting, rendering and click test.
#include "shell/windows/CNavSelectionCtrl.h"

#include <memory>

#include "results/pictures/CRgbRaster.h"
#include "shell/windows/CNavSelectionController.h"

namespace {

// Draws the controller's current group as a strip and turns clicks into selections. LayOutNavStrip
// computes the placements for painting, for rendering to a bitmap and for the click test alike, so
// a click meets what was drawn at the same size. A click only calls Select; the repaint follows
// when the controller's posted message arrives. Null bitmaps count as size 0 throughout.
constexpr uint32_t kSelectionFrameColor = 0x000080;

int BitmapWidth(const CNavSelectionBmp* bitmap) { return bitmap != nullptr ? bitmap->GetWidth() : 0; }
int BitmapHeight(const CNavSelectionBmp* bitmap) { return bitmap != nullptr ? bitmap->GetHeight() : 0; }
int EntryLine(const CNavSelectionBmp* bitmap) { return bitmap != nullptr ? bitmap->GetEntryLine() : 0; }
int ExitLine(const CNavSelectionBmp* bitmap) { return bitmap != nullptr ? bitmap->GetExitLine() : 0; }

}  // namespace

std::vector<CNavStripPlacement> LayOutNavStrip(const std::vector<CNavSelectionBmp*>& bitmaps, int width,
                                               int height, int& scale) {
  scale = 1;
  std::vector<CNavStripPlacement> placements;
  if (bitmaps.empty() || width < 1) return placements;
  int totalWidth = 0;
  for (const CNavSelectionBmp* bitmap : bitmaps) totalWidth += BitmapWidth(bitmap);
  int totalHeight = ExitLine(bitmaps.front());
  for (size_t i = 1; i < bitmaps.size(); ++i) totalHeight += ExitLine(bitmaps[i]) - EntryLine(bitmaps[i]);
  totalHeight += BitmapHeight(bitmaps.back()) - ExitLine(bitmaps.back());
  // A strip 500 wide in a width of 200 gets 500 / 200 + 1 = 3 and shrinks to about 166. An exact
  // multiple is also rounded up: 400 in 200 gives 3, not 2.
  if (totalWidth > width) scale = totalWidth / width + 1;

  int x = (width - totalWidth / scale) / 2;
  // Only the width sets the scale, so a strip higher than the rectangle gets a negative top and is
  // cut at both ends.
  int y = (height - totalHeight / scale) / 2;
  const CNavSelectionBmp* previous = nullptr;
  for (CNavSelectionBmp* bitmap : bitmaps) {
    // Moves from the previous top down to its exit line, then up by this bitmap's entry line. Each
    // line is divided by itself, as the sizes are, so the lines meet to within the rounding.
    if (previous != nullptr) y += ExitLine(previous) / scale - EntryLine(bitmap) / scale;
    placements.push_back({bitmap, x, y, BitmapWidth(bitmap) / scale, BitmapHeight(bitmap) / scale});
    x += BitmapWidth(bitmap) / scale;
    previous = bitmap;
  }
  return placements;
}

void CNavSelectionCtrl::DrawStrip(CRgbRaster& surface, bool frameSelection) const {
  surface.FillRect(0, 0, surface.GetWidth(), surface.GetHeight(), kSystemWindowColor);
  std::vector<CNavSelectionBmp*> bitmaps;
  if (m_controller == nullptr || !m_controller->GetCurrentBitmaps(bitmaps)) return;
  int scale = 1;
  const int32_t selectedId = m_controller->GetCurrentItemId();
  for (const CNavStripPlacement& placement :
       LayOutNavStrip(bitmaps, surface.GetWidth(), surface.GetHeight(), scale)) {
    // An entry without a bitmap has a placement too, which keeps the indexes in step; it is passed
    // over here, as is a bitmap wholly left of the surface.
    if (placement.bitmap == nullptr || placement.left + placement.width <= 0) continue;
    placement.bitmap->DrawTo(surface, placement.left, placement.top, placement.width, placement.height);
    if (frameSelection && placement.bitmap->GetOwnerId() == selectedId) {
      surface.FrameRect(placement.left, placement.top, placement.left + placement.width,
                        placement.top + placement.height, kSelectionFrameColor);
    }
  }
}

void CNavSelectionCtrl::Paint(CRgbRaster& surface) const { DrawStrip(surface, true); }

CDIB* CNavSelectionCtrl::RenderToBitmap(int width, int height) const {
  if (width < 2 || height < 2) return nullptr;
  auto bitmap = std::make_unique<CDIB>();
  // The unique_ptr frees the bitmap on the failing returns; ownership passes to the caller only at
  // the release.
  if (!bitmap->Create(width, height)) return nullptr;
  CRgbRaster surface(width, height);
  DrawStrip(surface, false);
  if (!bitmap->CopyFrom(surface)) return nullptr;
  return bitmap.release();
}

void CNavSelectionCtrl::OnLButtonDown(int x, int /*y*/) {
  std::vector<CNavSelectionBmp*> bitmaps;
  if (m_controller == nullptr || !m_controller->GetCurrentBitmaps(bitmaps)) return;
  int scale = 1;
  const auto placements = LayOutNavStrip(bitmaps, GetClientWidth(), GetClientHeight(), scale);
  for (size_t index = 0; index < placements.size(); ++index) {
    const CNavStripPlacement& placement = placements[index];
    // Both edges are excluded: with left 10 and width 30, x from 11 to 39 hits. The height of the
    // click does not matter, so the space above or below a bitmap selects it too.
    if (placement.left < x && x < placement.left + placement.width) {
      // A click beside the items changes nothing.
      (void)m_controller->Select(m_controller->GetCurrentGroup(), static_cast<int>(index));
      return;
    }
  }
}

void CNavSelectionCtrl::OnMessage(const CPostedMessage& message) {
  if (message.message == kNavSelectionChanged) Invalidate(true);
}
