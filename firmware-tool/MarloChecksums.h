// MarloChecksums.h - the two checksums of a module image: CRC-32 and the 16-bit additive sum.
//
// The CRC is the standard reflected CRC-32 (polynomial 0xEDB88320, start 0xFFFFFFFF, final
// complement) over the image bytes in file order, computed by zlib. The additive checksum takes
// the image as consecutive 16-bit words in the module's byte order (an odd last byte is left
// out), adds the low and the high 16 bits of the final CRC, and stores the two's complement of
// that sum. Both are built up piece by piece, so that a caller can report progress in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class CMarloChecksums {
public:
  explicit CMarloChecksums(bool bigEndian) : m_bigEndian(bigEndian) {}

  // Takes the next bytes of the image. False, with a log line, when zlib cannot be loaded (the
  // checksums are then worthless).
  [[nodiscard]] bool Add(std::string_view bytes);

  uint32_t GetCrc() const { return m_crc; }
  // The additive checksum as stored (the two's complement of the sum).
  uint16_t GetAdditive() const;

private:
  bool m_bigEndian;
  uint32_t m_crc = 0;  // zlib's running value (it applies the start value and complement itself)
  uint16_t m_wordSum = 0;
  bool m_hasOddByte = false;  // the first byte of a word is waiting for its second
  uint8_t m_oddByte = 0;
};

// The CRC-32 of bytes alone (see above); false when zlib cannot be loaded.
[[nodiscard]] bool ComputeMarloCrc(std::string_view bytes, uint32_t& crc);
