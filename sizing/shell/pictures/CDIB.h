// CDIB.h - a device-independent bitmap: a decoded picture with its width and height.
//
// The bitmap the printed reports are to share; no report draws pictures yet and the results
// library holds only the diagram legends, so the shell's windows (CPictureEx, CNavSelectionCtrl)
// are its only users and it lives here. Pictures are decoded by FreeImage and held as 32-bit
// pixels with alpha; a transparent pixel (alpha 0) is not drawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text/CLunexString.h"

struct FIBITMAP;
class CRgbRaster;

class CDIB {
public:
  CDIB() = default;
  virtual ~CDIB();
  CDIB(const CDIB&) = delete;
  CDIB& operator=(const CDIB&) = delete;

  // Decodes the file (any format FreeImage knows by content or name). False, and not loaded,
  // when it does not decode.
  [[nodiscard]] bool LoadFromFile(const CLunexString& path);
  // Decodes the bytes of a BMP, JPEG, icon or GIF picture (what the system's picture loader
  // reads); a GIF with composeGif is played onto its logical screen (one frame), else its first
  // image comes as it is. False, and not loaded, for other data, when they do not decode, or when
  // the picture has more than maxPixels pixels (read from its header first where the format
  // allows).
  [[nodiscard]] bool LoadFromMemory(const uint8_t* data, size_t size, bool composeGif, int64_t maxPixels);
  // An empty (black, opaque) bitmap of the size; false for sizes below 1.
  [[nodiscard]] bool Create(int width, int height);
  bool IsLoaded() const { return m_bitmap != nullptr; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }

  // The colour (0x00BBGGRR) of a pixel, rows top-down; 0 outside or when not loaded.
  uint32_t GetPixelColor(int x, int y) const;
  bool IsTransparent(int x, int y) const;
  // Draws the bitmap stretched (nearest pixel) into the rectangle of the surface; transparent
  // pixels are left out.
  void DrawTo(CRgbRaster& surface, int left, int top, int width, int height) const;
  // The surface's pixels into the bitmap (sizes must match); false otherwise.
  [[nodiscard]] bool CopyFrom(const CRgbRaster& surface);

private:
  void Release();
  // Takes the decoded bitmap as 32 bits; false for null.
  [[nodiscard]] bool Adopt(FIBITMAP* decoded);

  FIBITMAP* m_bitmap = nullptr;
  int m_width = 0;
  int m_height = 0;
};
