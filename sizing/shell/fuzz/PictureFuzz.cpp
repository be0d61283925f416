// PictureFuzz.cpp - libFuzzer target for picture loading from memory.
//
// The input is the picture's bytes. GIF data go through the block walk and the frame cutting of
// the picture control, every frame cut out is decoded, and the frames found must each be a
// whole GIF of their own (header, frame, trailer). Other data go to the decoder as a still
// picture. The sanitizers watch every read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shell/pictures/GifBlocks.h"
#include "shell/windows/CPictureEx.h"

namespace {

// Pictures of the splash and progress windows are small; larger inputs only slow the run.
constexpr size_t kPictureFuzzMaxInput = 64 * 1024;

void CheckGifFrames(const uint8_t* data, size_t size) {
  CGifScreen screen;
  if (!ReadGifScreen(data, size, screen)) return;
  size_t offset = screen.headerSize;
  CGifFrameBytes frame;
  while (ExtractGifFrame(data, size, screen, offset, frame)) {
    if (frame.gif.size() <= screen.headerSize || frame.gif.back() != 0x3B || offset > size) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kPictureFuzzMaxInput) return 0;
  CheckGifFrames(data, size);
  CPictureEx picture;
  if (picture.LoadFromMemory(data, size) &&
      (picture.GetPictureWidth() < 0 || picture.GetPictureHeight() < 0)) {
    std::abort();
  }
  return 0;
}
