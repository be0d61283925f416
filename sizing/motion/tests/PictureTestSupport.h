// PictureTestSupport.h - reading back the PNG pictures the charts write.
#pragma once

#include <FreeImage.h>

#include <string>

// What a written picture shows: its size (0 when it cannot be read) and whether a pixel of the
// distance curve's blue, or of a pure green, appears in it.
struct PictureFacts {
  unsigned width = 0;
  unsigned height = 0;
  bool distanceColourSeen = false;
  bool greenSeen = false;
};

inline PictureFacts ReadPictureFacts(const std::string& path) {
  PictureFacts facts;
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  if (picture == nullptr) return facts;
  facts.width = FreeImage_GetWidth(picture);
  facts.height = FreeImage_GetHeight(picture);
  for (unsigned y = 0; y < facts.height; ++y) {
    for (unsigned x = 0; x < facts.width; ++x) {
      RGBQUAD pixel;
      if (!FreeImage_GetPixelColor(picture, x, y, &pixel)) continue;
      const auto dark = [](BYTE channel) { return channel < 100; };
      facts.distanceColourSeen =
          facts.distanceColourSeen || (pixel.rgbBlue > 200 && dark(pixel.rgbRed) && dark(pixel.rgbGreen));
      facts.greenSeen =
          facts.greenSeen || (pixel.rgbGreen > 200 && dark(pixel.rgbRed) && dark(pixel.rgbBlue));
    }
  }
  FreeImage_Unload(picture);
  return facts;
}
