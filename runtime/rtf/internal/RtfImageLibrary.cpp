// RtfImageLibrary.cpp - binding the image library by its installed name.
#include "rtf/internal/RtfImageLibrary.h"

#include <string>

#include "foundation/log/SystemLibraryLog.h"

namespace {

// The name the image library's version 3 is installed under; its functions keep their
// signatures across that version.
constexpr const char* kRtfImageLibraryName = "libfreeimage.so.3";

// The bound library, or nullptr with the reason in the log.
const SRtfImageLibrary* LoadRtfImageLibrary() {
  static SRtfImageLibrary functions{};
  const auto bindAll = [](const auto& bind) {
    bind("FreeImage_GetFileType", functions.GetFileType);
    bind("FreeImage_GetFIFFromFilename", functions.GetFIFFromFilename);
    bind("FreeImage_FIFSupportsReading", functions.FIFSupportsReading);
    bind("FreeImage_Load", functions.Load);
    bind("FreeImage_Save", functions.Save);
    bind("FreeImage_Unload", functions.Unload);
    bind("FreeImage_GetWidth", functions.GetWidth);
    bind("FreeImage_GetHeight", functions.GetHeight);
    bind("FreeImage_GetBPP", functions.GetBPP);
    bind("FreeImage_GetColorType", functions.GetColorType);
    bind("FreeImage_GetImageType", functions.GetImageType);
    bind("FreeImage_ConvertTo4Bits", functions.ConvertTo4Bits);
    bind("FreeImage_ConvertTo8Bits", functions.ConvertTo8Bits);
    bind("FreeImage_ConvertTo24Bits", functions.ConvertTo24Bits);
    bind("FreeImage_ConvertToGreyscale", functions.ConvertToGreyscale);
    bind("FreeImage_Dither", functions.Dither);
    bind("FreeImage_Rotate", functions.Rotate);
    bind("FreeImage_FlipVertical", functions.FlipVertical);
    bind("FreeImage_FlipHorizontal", functions.FlipHorizontal);
    bind("FreeImage_Invert", functions.Invert);
  };
  return BindSystemLibraryOrLog("RTFTemplate: no image library", kRtfImageLibraryName, bindAll) ? &functions
                                                                                                : nullptr;
}

}  // namespace

const SRtfImageLibrary* RtfImageLibrary() {
  static const SRtfImageLibrary* const library = LoadRtfImageLibrary();
  return library;
}
