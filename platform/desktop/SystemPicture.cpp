// SystemPicture.cpp - enhanced-metafile measurement and the screen's logical resolution.
#include "platform/desktop/SystemPicture.h"

#include <cstddef>
#include <limits>

namespace {

// The header record of an enhanced metafile (all fields little-endian): record type 1 at offset 0,
// the frame as left, top, right, bottom in HIMETRIC at 24, the signature " EMF" at 40.
constexpr uint32_t kEmfHeaderRecordType = 1;
constexpr size_t kEmfFrameOffset = 24;
constexpr size_t kEmfSignatureOffset = 40;
constexpr uint32_t kEmfSignature = 0x464D4520;
constexpr size_t kEmfHeaderMinimum = kEmfSignatureOffset + 4;

uint32_t ReadEmfUint32(std::string_view bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t n = 0; n < 4; ++n) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + n])) << (8 * n);
  }
  return value;
}

int64_t ReadEmfInt32(std::string_view bytes, size_t offset) {
  return static_cast<int32_t>(ReadEmfUint32(bytes, offset));
}

// The extent from the first to the second edge; false when it is not a positive 32-bit size.
bool EmfExtent(int64_t from, int64_t to, int32_t& extent) {
  const int64_t size = to - from;
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) return false;
  extent = static_cast<int32_t>(size);
  return true;
}

}  // namespace

bool MeasureSystemPicture(std::string_view bytes, int32_t& widthHimetric, int32_t& heightHimetric) {
  if (bytes.size() < kEmfHeaderMinimum || ReadEmfUint32(bytes, 0) != kEmfHeaderRecordType ||
      ReadEmfUint32(bytes, kEmfSignatureOffset) != kEmfSignature) {
    return false;
  }
  int32_t width = 0;
  int32_t height = 0;
  if (!EmfExtent(ReadEmfInt32(bytes, kEmfFrameOffset), ReadEmfInt32(bytes, kEmfFrameOffset + 8), width) ||
      !EmfExtent(ReadEmfInt32(bytes, kEmfFrameOffset + 4), ReadEmfInt32(bytes, kEmfFrameOffset + 12),
                 height)) {
    return false;
  }
  widthHimetric = width;
  heightHimetric = height;
  return true;
}

int GetScreenLogicalDpi() { return 96; }
