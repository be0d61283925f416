// GifBlocks.h - walking the blocks of a GIF file and cutting out its frames.
//
// A frame is the run of blocks from its graphic control extension (when it has one) through its
// image or plain-text block; application and comment blocks may stand before and between them.
// A frame cut out is a GIF of its own: the file's header, screen descriptor and global colour
// table, the frame's blocks and a trailer. Every read is checked against the data's length
// first, so truncated or hostile data end the walk (false) and never read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CGifScreen {
  int width = 0;
  int height = 0;
  // Header, logical screen descriptor and global colour table: where the blocks start.
  size_t headerSize = 0;
};

struct CGifFrameBytes {
  std::vector<uint8_t> gif;
  // Hundredths of a second from the control extension; -1 without one.
  int delay = -1;
  int disposal = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Whether the data start with "GIF".
bool IsGifData(const uint8_t* data, size_t size);
// The logical screen of GIF data; false when the descriptor or the global table is cut off.
[[nodiscard]] bool ReadGifScreen(const uint8_t* data, size_t size, CGifScreen& screen);
// From offset past the next frame; false (offset anywhere) when no whole frame follows.
[[nodiscard]] bool SkipToNextGifFrame(const uint8_t* data, size_t size, size_t& offset);
// The number of whole frames after the header.
[[nodiscard]] int CountGifFrames(const uint8_t* data, size_t size, const CGifScreen& screen);
// The frame at offset as a GIF of its own, offset moved past it; false when no whole frame follows.
[[nodiscard]] bool ExtractGifFrame(const uint8_t* data, size_t size, const CGifScreen& screen, size_t& offset,
                                   CGifFrameBytes& frame);
// Whether the frame's image lies on the logical screen. The decoder writes a frame onto its
// screen without clipping, so a frame reaching outside it is never decoded.
bool IsGifFrameOnScreen(const CGifFrameBytes& frame, const CGifScreen& screen);
// How long a frame stays: 100 ms for delays 0 to 4, else delay x 10 ms; -1 (until the animation
// stops) for a frame without a control extension.
int GifFrameWaitMilliseconds(int delay);
