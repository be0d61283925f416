// RtfImageLibrary.h - the image library's functions the picture code calls, bound on first use.
//
// Most documents have no picture, and the image library brings a score of format libraries
// with it; binding it when the first picture is prepared keeps all of them out of the start of
// every program that links the template engine. The functions keep the image library's own
// types, so a call reads as it would against the linked library.
#pragma once

#include <FreeImage.h>

struct SRtfImageLibrary {
  decltype(&FreeImage_GetFileType) GetFileType;
  decltype(&FreeImage_GetFIFFromFilename) GetFIFFromFilename;
  decltype(&FreeImage_FIFSupportsReading) FIFSupportsReading;
  decltype(&FreeImage_Load) Load;
  decltype(&FreeImage_Save) Save;
  decltype(&FreeImage_Unload) Unload;
  decltype(&FreeImage_GetWidth) GetWidth;
  decltype(&FreeImage_GetHeight) GetHeight;
  decltype(&FreeImage_GetBPP) GetBPP;
  decltype(&FreeImage_GetColorType) GetColorType;
  decltype(&FreeImage_GetImageType) GetImageType;
  decltype(&FreeImage_ConvertTo4Bits) ConvertTo4Bits;
  decltype(&FreeImage_ConvertTo8Bits) ConvertTo8Bits;
  decltype(&FreeImage_ConvertTo24Bits) ConvertTo24Bits;
  decltype(&FreeImage_ConvertToGreyscale) ConvertToGreyscale;
  decltype(&FreeImage_Dither) Dither;
  decltype(&FreeImage_Rotate) Rotate;
  decltype(&FreeImage_FlipVertical) FlipVertical;
  decltype(&FreeImage_FlipHorizontal) FlipHorizontal;
  decltype(&FreeImage_Invert) Invert;
};

// The bound functions, loaded on the first call from any thread. nullptr when the image
// library cannot be loaded or lacks one of them; the first such call writes the reason to the
// process log, and every picture then fails as an unreadable one does.
[[nodiscard]] const SRtfImageLibrary* RtfImageLibrary();
