// MarloChecksums.cpp - CRC-32 through zlib and the additive word sum.
#include "firmware-tool/MarloChecksums.h"

#include "foundation/crypt/ZlibLibrary.h"

// Feeds each piece of an image into a running CRC-32 and a 16-bit word sum, which GetAdditive
// folds together once the last piece is in.
bool CMarloChecksums::Add(std::string_view bytes) {
  const SZlibLibrary* zlib = ZlibLibrary();
  if (zlib == nullptr) return false;  // ZlibLibrary logged why
  m_crc = static_cast<uint32_t>(
      zlib->Crc32(m_crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
  for (const char ch : bytes) {
    const auto byte = static_cast<uint8_t>(ch);
    // A first byte waits in m_oddByte, even across calls, so pieces may have odd lengths without
    // shifting the word pairing.
    if (!m_hasOddByte) {
      m_oddByte = byte;
      m_hasOddByte = true;
      continue;
    }
    // Bytes 12 34 give 0x1234 in big-endian order, otherwise 0x3412.
    const uint16_t word = m_bigEndian ? static_cast<uint16_t>(m_oddByte << 8 | byte)
                                      : static_cast<uint16_t>(byte << 8 | m_oddByte);
    m_wordSum = static_cast<uint16_t>(m_wordSum + word);
    m_hasOddByte = false;
  }
  return true;
}

uint16_t CMarloChecksums::GetAdditive() const {
  const auto sum = static_cast<uint16_t>(m_wordSum + (m_crc & 0xFFFF) + (m_crc >> 16));
  // The cast maps a sum of 0 to 0; 0x1237 gives 0xEDC9.
  return static_cast<uint16_t>(0x10000 - sum);
}

bool ComputeMarloCrc(std::string_view bytes, uint32_t& crc) {
  CMarloChecksums checksums(false);
  if (!checksums.Add(bytes)) return false;
  crc = checksums.GetCrc();
  return true;
}
