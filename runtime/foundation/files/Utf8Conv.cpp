// Utf8Conv.cpp - conversions between the byte forms of texts and UTF-16, and UTF-8 repair.
#include "foundation/files/Utf8Conv.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace {

// Work buffers of up to this many bytes live on the stack; larger ones come from the heap.
constexpr size_t kUtf8ConvStackBufferSize = 8192;

bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence accepted as valid UTF-8 at pos (1 for a byte below 0x80), or 0 when
// the byte at pos is invalid.
size_t AcceptedUtf8SequenceLength(const unsigned char* text, size_t length, size_t pos) {
  unsigned char lead = text[pos];
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0 && pos + 1 < length && IsUtf8Continuation(text[pos + 1])) return 2;
  if (pos + 2 < length && IsUtf8Continuation(text[pos + 1]) && IsUtf8Continuation(text[pos + 2])) return 3;
  return 0;
}

}  // namespace

bool MakeValidUtf8(CLunexString& text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t length = text.size();

  size_t pos = 0;
  size_t sequence = 0;
  while (pos < length && (sequence = AcceptedUtf8SequenceLength(bytes, length, pos)) != 0) pos += sequence;
  if (pos == length) return false;

  // Each invalid byte becomes two bytes, so twice the length plus the terminator always suffices.
  const size_t bufferSize = 2 * length + 1;
  char stackBuffer[kUtf8ConvStackBufferSize];
  std::unique_ptr<char[]> heapBuffer;
  char* out = stackBuffer;
  if (bufferSize > kUtf8ConvStackBufferSize) {
    heapBuffer.reset(new char[bufferSize]);
    out = heapBuffer.get();
  }

  std::memcpy(out, bytes, pos);
  size_t outLength = pos;
  while (pos < length) {
    sequence = AcceptedUtf8SequenceLength(bytes, length, pos);
    if (sequence != 0) {
      std::memcpy(out + outLength, bytes + pos, sequence);
      outLength += sequence;
      pos += sequence;
      continue;
    }
    unsigned char latin1 = bytes[pos++];
    out[outLength++] = static_cast<char>(0xC0 | (latin1 >> 6));
    out[outLength++] = static_cast<char>(0x80 | (latin1 & 0x3F));
  }
  out[outLength] = '\0';
  text.assign(out, outLength);
  return true;
}
