// MarloChecksumsTest.cpp - CRC-32 and the additive checksum against known values.
//
// "123456789" is the CRC-32 check value 0xCBF43926. For the image 01 02 03 04 the CRC is
// 0xB63CFBCD; little endian the words are 0x0201 + 0x0403 = 0x0604, plus 0xFBCD and 0xB63C gives
// 0xB80D (mod 0x10000), stored as its two's complement 0x47F3; big endian 0x0102 + 0x0304 +
// 0xFBCD + 0xB63C = 0xB60F, stored 0x49F1.
#include "firmware-tool/MarloChecksums.h"

#include <gtest/gtest.h>

namespace {

TEST(MarloChecksums, KnownValues) {
  uint32_t crc = 0;
  ASSERT_TRUE(ComputeMarloCrc("123456789", crc));
  EXPECT_EQ(crc, 0xCBF43926u);

  const std::string image("\x01\x02\x03\x04", 4);
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big endian" : "little endian");
    CMarloChecksums whole(bigEndian);
    ASSERT_TRUE(whole.Add(image));
    EXPECT_EQ(whole.GetCrc(), 0xB63CFBCDu);
    EXPECT_EQ(whole.GetAdditive(), bigEndian ? 0x49F1 : 0x47F3);
    // Pieces that split a word give the same sums.
    CMarloChecksums pieces(bigEndian);
    ASSERT_TRUE(pieces.Add(image.substr(0, 1)));
    ASSERT_TRUE(pieces.Add(image.substr(1, 2)));
    ASSERT_TRUE(pieces.Add(image.substr(3)));
    EXPECT_EQ(pieces.GetCrc(), 0xB63CFBCDu);
    EXPECT_EQ(pieces.GetAdditive(), whole.GetAdditive());
  }
}

TEST(MarloChecksums, OddLastByteIsLeftOutOfTheSum) {
  // 01 02 03: CRC 0x55BC801D; the sum is the word 0x0201 alone plus 0x801D and 0x55BC = 0xD7DA,
  // stored as 0x2826.
  CMarloChecksums odd(false);
  ASSERT_TRUE(odd.Add(std::string("\x01\x02\x03", 3)));
  EXPECT_EQ(odd.GetCrc(), 0x55BC801Du);
  EXPECT_EQ(odd.GetAdditive(), 0x2826);
}

}  // namespace
