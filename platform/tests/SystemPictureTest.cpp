// SystemPictureTest.cpp - enhanced-metafile frames measured from the header record.
#include "platform/desktop/SystemPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Builds enhanced-metafile headers byte by byte and checks which of them MeasureSystemPicture
// accepts and what size it reports. PutUint32 stores the lowest byte first whatever the machine's
// own order, so 88 becomes 58 00 00 00 in hex; the four bytes must already exist in the string.
// EmfHeader makes a valid header with it, and the table cuts or alters that header.
void PutUint32(std::string& bytes, size_t offset, uint32_t value) {
  for (size_t n = 0; n < 4; ++n) bytes[offset + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
}

// The 88-byte header record of an enhanced metafile with the frame (HIMETRIC) given.
std::string EmfHeader(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::string bytes(88, '\0');
  PutUint32(bytes, 0, 1);
  PutUint32(bytes, 4, 88);
  // The cast keeps the bits of a negative edge: -100 is stored as 0xFFFFFF9C.
  PutUint32(bytes, 24, static_cast<uint32_t>(left));
  PutUint32(bytes, 28, static_cast<uint32_t>(top));
  PutUint32(bytes, 32, static_cast<uint32_t>(right));
  PutUint32(bytes, 36, static_cast<uint32_t>(bottom));
  bytes.replace(40, 4, " EMF");
  PutUint32(bytes, 44, 0x10000);
  return bytes;
}

TEST(SystemPictureTest, EnhancedMetafileFrames) {
  struct SCase {
    const char* what;
    std::string bytes;
    bool measured;
    int32_t width;
    int32_t height;
  };
  std::string wrongType = EmfHeader(0, 0, 10, 10);
  wrongType[0] = 2;
  std::string wrongSignature = EmfHeader(0, 0, 10, 10);
  wrongSignature[41] = 'W';
  // The size is right minus left and bottom minus top: 900 - (-100) = 1000. The signature fills
  // bytes 40 to 43, so 44 bytes are enough and 43 are not.
  const SCase cases[] = {
      {"an A4 page", EmfHeader(0, 0, 21000, 29700), true, 21000, 29700},
      {"a frame off the origin", EmfHeader(-100, 50, 900, 1050), true, 1000, 1000},
      {"the header up to its signature", EmfHeader(0, 0, 10, 20).substr(0, 44), true, 10, 20},
      {"cut before the signature ends", EmfHeader(0, 0, 10, 20).substr(0, 43), false, 0, 0},
      {"another record first", wrongType, false, 0, 0},
      {"no signature", wrongSignature, false, 0, 0},
      {"an empty frame", EmfHeader(5, 5, 5, 20), false, 0, 0},
      {"an inverted frame", EmfHeader(0, 20, 10, 0), false, 0, 0},
      {"wider than 32 bits", EmfHeader(INT32_MIN, 0, INT32_MAX, 10), false, 0, 0},
      {"no bytes", std::string(), false, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(MeasureSystemPicture(c.bytes, width, height), c.measured);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

}  // namespace
