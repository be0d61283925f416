// PictureTestSupport.h - reading back the PNG pictures the charts write.
#pragma once

#include <FreeImage.h>

#include <string>

// What a written picture shows: its size (0 when it cannot be read) and whether a pixel of the
// distance curve's blue appears in it.
struct PictureFacts {
  unsigned width = 0;
  unsigned height = 0;
  bool distanceColourSeen = false;
};

inline PictureFacts ReadPictureFacts(const std::string& path) {
  PictureFacts facts;
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  if (picture == nullptr) return facts;
  facts.width = FreeImage_GetWidth(picture);
  facts.height = FreeImage_GetHeight(picture);
  for (unsigned y = 0; y < facts.height && !facts.distanceColourSeen; ++y) {
    for (unsigned x = 0; x < facts.width && !facts.distanceColourSeen; ++x) {
      RGBQUAD pixel;
      facts.distanceColourSeen = FreeImage_GetPixelColor(picture, x, y, &pixel) && pixel.rgbBlue > 200 &&
                                 pixel.rgbRed < 100 && pixel.rgbGreen < 100;
    }
  }
  FreeImage_Unload(picture);
  return facts;
}
