// GifBlocks.cpp - GIF block classification, lengths, frame skipping and extraction.
#include "shell/pictures/GifBlocks.h"

namespace {

// The bounds of an image's LZW minimum code size.
constexpr uint8_t kGifMinCodeSize = 2;
constexpr uint8_t kGifMaxCodeSize = 8;

enum class EGifBlock { kApplication, kComment, kControl, kPlainText, kImage, kTrailer, kUnknown };

EGifBlock ClassifyGifBlock(const uint8_t* data, size_t size, size_t offset) {
  if (offset >= size) return EGifBlock::kUnknown;
  switch (data[offset]) {
    case 0x2C:
      return EGifBlock::kImage;
    case 0x3B:
      return EGifBlock::kTrailer;
    case 0x21:
      break;
    default:
      return EGifBlock::kUnknown;
  }
  if (offset + 1 >= size) return EGifBlock::kUnknown;
  switch (data[offset + 1]) {
    case 0xFF:
      return EGifBlock::kApplication;
    case 0xFE:
      return EGifBlock::kComment;
    case 0xF9:
      return EGifBlock::kControl;
    case 0x01:
      return EGifBlock::kPlainText;
    default:
      return EGifBlock::kUnknown;
  }
}

// The bytes of the sub-block chain at offset, its zero terminator included; 0 when it runs past
// the data.
size_t GifSubBlocksLength(const uint8_t* data, size_t size, size_t offset) {
  size_t position = offset;
  for (;;) {
    if (position >= size) return 0;
    const size_t length = data[position];
    position += length + 1;
    if (length == 0) return position - offset;
  }
}

// A colour table of 3 x 2^(n + 1) bytes when bit 7 of the packed byte is set.
size_t GifColorTableSize(uint8_t packed) { return (packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0; }

// The length of the block at offset; 0 for an unknown block or one whose parts lie beyond the data.
size_t GifBlockLength(const uint8_t* data, size_t size, size_t offset) {
  size_t head = 0;
  switch (ClassifyGifBlock(data, size, offset)) {
    case EGifBlock::kApplication:
      head = 14;
      break;
    case EGifBlock::kComment:
      head = 2;
      break;
    case EGifBlock::kControl:
      // Always four bytes of its own and the terminator. The decoder reads a control block as
      // a chain of sub-blocks: one of another length would make it see other blocks than the
      // walk cut out.
      return offset + 8 <= size && data[offset + 2] == 4 && data[offset + 7] == 0 ? 8 : 0;
    case EGifBlock::kPlainText:
      head = 15;
      break;
    case EGifBlock::kImage:
      if (offset + 10 > size) return 0;
      head = 11 + GifColorTableSize(data[offset + 9]);
      // The LZW minimum code size lies between 2 and 8; the decoder does not refuse another one
      // and then writes outside its tables.
      if (offset + head > size || data[offset + head - 1] < kGifMinCodeSize ||
          data[offset + head - 1] > kGifMaxCodeSize) {
        return 0;
      }
      break;
    case EGifBlock::kTrailer:
      return 1;
    case EGifBlock::kUnknown:
      return 0;
  }
  if (offset + head > size) return 0;
  const size_t chain = GifSubBlocksLength(data, size, offset + head);
  return chain == 0 ? 0 : head + chain;
}

[[nodiscard]] bool SkipGifBlock(const uint8_t* data, size_t size, size_t& offset) {
  const size_t length = GifBlockLength(data, size, offset);
  if (length == 0 || offset + length > size) return false;
  offset += length;
  return true;
}

// Skips application and comment blocks; the kind of the block it stops at (unknown when a skip
// failed).
EGifBlock SkipGifAnnotations(const uint8_t* data, size_t size, size_t& offset) {
  for (;;) {
    const EGifBlock kind = ClassifyGifBlock(data, size, offset);
    if (kind != EGifBlock::kApplication && kind != EGifBlock::kComment) return kind;
    if (!SkipGifBlock(data, size, offset)) return EGifBlock::kUnknown;
  }
}

int ReadGifWord(const uint8_t* data) { return data[0] | data[1] << 8; }

}  // namespace

bool IsGifData(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F';
}

bool ReadGifScreen(const uint8_t* data, size_t size, CGifScreen& screen) {
  if (!IsGifData(data, size) || size < 13) return false;
  const size_t headerSize = 13 + GifColorTableSize(data[10]);
  if (headerSize > size) return false;
  screen.width = ReadGifWord(data + 6);
  screen.height = ReadGifWord(data + 8);
  screen.headerSize = headerSize;
  return true;
}

bool SkipToNextGifFrame(const uint8_t* data, size_t size, size_t& offset) {
  EGifBlock kind = SkipGifAnnotations(data, size, offset);
  if (kind == EGifBlock::kControl) {
    if (!SkipGifBlock(data, size, offset)) return false;
    kind = SkipGifAnnotations(data, size, offset);
  }
  if (kind != EGifBlock::kImage && kind != EGifBlock::kPlainText) return false;
  return SkipGifBlock(data, size, offset);
}

int CountGifFrames(const uint8_t* data, size_t size, const CGifScreen& screen) {
  size_t offset = screen.headerSize;
  int frames = 0;
  while (SkipToNextGifFrame(data, size, offset)) ++frames;
  return frames;
}

bool ExtractGifFrame(const uint8_t* data, size_t size, const CGifScreen& screen, size_t& offset,
                     CGifFrameBytes& frame) {
  EGifBlock kind = SkipGifAnnotations(data, size, offset);
  const size_t start = offset;
  frame = CGifFrameBytes();
  if (kind == EGifBlock::kControl) {
    if (GifBlockLength(data, size, offset) != 8) return false;
    frame.delay = ReadGifWord(data + offset + 4);
    frame.disposal = (data[offset + 3] >> 2) & 7;
    offset += 8;
    kind = SkipGifAnnotations(data, size, offset);
  }
  if (kind != EGifBlock::kImage && kind != EGifBlock::kPlainText) return false;
  if (kind == EGifBlock::kImage) {
    if (offset + 10 > size) return false;
    frame.left = ReadGifWord(data + offset + 1);
    frame.top = ReadGifWord(data + offset + 3);
    frame.width = ReadGifWord(data + offset + 5);
    frame.height = ReadGifWord(data + offset + 7);
  }
  if (!SkipGifBlock(data, size, offset)) return false;
  frame.gif.assign(data, data + screen.headerSize);
  frame.gif.insert(frame.gif.end(), data + start, data + offset);
  frame.gif.push_back(0x3B);
  return true;
}

bool IsGifFrameOnScreen(const CGifFrameBytes& frame, const CGifScreen& screen) {
  return frame.left + frame.width <= screen.width && frame.top + frame.height <= screen.height;
}

int GifFrameWaitMilliseconds(int delay) {
  if (delay < 0) return -1;
  return delay < 5 ? 100 : delay * 10;
}
