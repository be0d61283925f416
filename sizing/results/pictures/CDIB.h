// CDIB.h - a device-independent bitmap: a decoded picture with its width and height.
//
// The pictures the drawings are composed of (the arrangement's parts, the element chain) and
// those the shell's windows show (CPictureEx, CNavSelectionCtrl). Pictures are decoded by
// FreeImage and held as 32-bit pixels with alpha; a transparent pixel (alpha 0) is not drawn.
// A Windows bitmap file read with Load also keeps its colour table as its palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text/CLunexString.h"

struct FIBITMAP;
class CRgbRaster;

class CDIB {
public:
  CDIB() = default;
  virtual ~CDIB();
  CDIB(const CDIB&) = delete;
  CDIB& operator=(const CDIB&) = delete;

  // One entry of a bitmap file's colour table.
  struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
  };

  // Loads a Windows bitmap file with its palette. False (logged), and not loaded, for a file
  // that is missing, does not begin with "BM", is shorter than its header or its pixels say,
  // does not decode, or is larger than kMaxBitmapPixels. Up to 8 bits per pixel the palette
  // holds the header's colours-used count of entries (2 to the bit count when 0); above, none.
  [[nodiscard]] bool Load(const CLunexString& path);
  const std::vector<PaletteEntry>& GetPalette() const { return m_palette; }
  // The bits per pixel the loaded file stored (0 when not loaded by Load).
  int GetFileBitCount() const { return m_fileBitCount; }
  // Writes the bitmap as an opaque PNG file; false (logged) when not loaded or not written.
  [[nodiscard]] bool SavePng(const CLunexString& path) const;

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
  // Draws the bitmap into the rectangle of the surface, scaled smoothly (bilinear), transparent
  // pixels included; nothing for an empty rectangle or bitmap.
  void StretchTo(CRgbRaster& surface, int left, int top, int width, int height) const;
  // The surface's pixels into the bitmap (sizes must match); false otherwise.
  [[nodiscard]] bool CopyFrom(const CRgbRaster& surface);

private:
  void Release();
  // Takes the decoded bitmap as 32 bits; false for null.
  [[nodiscard]] bool Adopt(FIBITMAP* decoded);

  FIBITMAP* m_bitmap = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::vector<PaletteEntry> m_palette;
  int m_fileBitCount = 0;
};
