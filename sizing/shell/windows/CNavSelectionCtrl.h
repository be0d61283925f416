// CNavSelectionCtrl.h - the window that shows a navigation strip and selects by click.
//
// Layout over a rectangle at the origin: the current group's bitmaps side by side, all scaled
// down by one integer factor s (W / rectangle width + 1 when the total width W does not fit,
// else 1), the strip centred, and each bitmap after the first placed so that its entry line
// meets the previous bitmap's exit line. A window without width shows no bitmaps.
#pragma once

#include <vector>

#include "shell/windows/CShellWindow.h"

class CDIB;
class CNavSelectionBmp;
class CNavSelectionController;
class CRgbRaster;

// Where one bitmap of the strip is drawn.
struct CNavStripPlacement {
  CNavSelectionBmp* bitmap = nullptr;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The layout of the bitmaps in a rectangle of the size; scale gets s. Empty without bitmaps or
// for a width below 1.
std::vector<CNavStripPlacement> LayOutNavStrip(const std::vector<CNavSelectionBmp*>& bitmaps, int width,
                                               int height, int& scale);

class CNavSelectionCtrl : public CShellWindow {
public:
  // The controller shown; not owned, outlives the window; null shows only the background.
  void SetController(CNavSelectionController* controller) { m_controller = controller; }

  // The client area into the surface (of the client size): the window colour, the bitmaps, and
  // a dark red frame around the selected one.
  void Paint(CRgbRaster& surface) const;
  // A new bitmap of the size with the strip drawn as Paint does, without the frame; the caller
  // owns it. Null for a size below 2 or when it cannot be made.
  [[nodiscard]] CDIB* RenderToBitmap(int width, int height) const;
  // A click at the client position selects the bitmap whose span holds x strictly inside.
  void OnLButtonDown(int x, int y);

protected:
  // The selection-changed message repaints the whole window with erasing.
  void OnMessage(const CPostedMessage& message) override;

private:
  void DrawStrip(CRgbRaster& surface, bool frameSelection) const;

  CNavSelectionController* m_controller = nullptr;
};
