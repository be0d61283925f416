// GifTestSupport.h - small GIF files written byte by byte for the picture tests.
//
// Images use a four-colour global table (0 black, 1 white, 2 red, 3 blue) and an LZW stream
// that sends a clear code before every pixel, so every code stays three bits wide.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using GifBytes = std::vector<uint8_t>;

inline void AppendGifWord(GifBytes& bytes, int value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Header, screen descriptor and the four-colour table.
inline GifBytes GifHeader(int width, int height) {
  GifBytes bytes = {'G', 'I', 'F', '8', '9', 'a'};
  AppendGifWord(bytes, width);
  AppendGifWord(bytes, height);
  bytes.insert(bytes.end(), {0x81, 0, 0});
  bytes.insert(bytes.end(), {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255});
  return bytes;
}

// A graphic control extension with the delay and disposal.
inline void AppendGifControl(GifBytes& bytes, int delay, int disposal) {
  bytes.insert(bytes.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(disposal << 2)});
  AppendGifWord(bytes, delay);
  bytes.insert(bytes.end(), {0, 0});
}

inline void AppendGifComment(GifBytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), {0x21, 0xFE, static_cast<uint8_t>(text.size())});
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

// An image of one colour index at (left, top).
inline void AppendGifImage(GifBytes& bytes, int left, int top, int width, int height, int colourIndex) {
  bytes.push_back(0x2C);
  AppendGifWord(bytes, left);
  AppendGifWord(bytes, top);
  AppendGifWord(bytes, width);
  AppendGifWord(bytes, height);
  bytes.push_back(0);
  bytes.push_back(2);  // LZW minimum code size: clear 4, end 5, codes of 3 bits
  std::vector<uint8_t> packed;
  uint32_t buffer = 0;
  int bits = 0;
  auto emit = [&](int code) {
    buffer |= static_cast<uint32_t>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  };
  for (int pixel = 0; pixel < width * height; ++pixel) {
    emit(4);
    emit(colourIndex);
  }
  emit(5);
  if (bits > 0) packed.push_back(static_cast<uint8_t>(buffer & 0xFF));
  for (size_t start = 0; start < packed.size(); start += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - start);
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.insert(bytes.end(), packed.begin() + static_cast<long>(start),
                 packed.begin() + static_cast<long>(start + length));
  }
  bytes.push_back(0);
}

inline void AppendGifTrailer(GifBytes& bytes) { bytes.push_back(0x3B); }

// Three frames of 4 x 4 on a 4 x 4 screen: white, red, blue, each with its delay.
inline GifBytes ThreeFrameGif(int delay0 = 0, int delay1 = 5, int delay2 = 20) {
  GifBytes bytes = GifHeader(4, 4);
  const int delays[] = {delay0, delay1, delay2};
  for (int frame = 0; frame < 3; ++frame) {
    AppendGifControl(bytes, delays[frame], 0);
    AppendGifImage(bytes, 0, 0, 4, 4, frame + 1);
  }
  AppendGifTrailer(bytes);
  return bytes;
}
