// MarloTelegram.cpp - the telegram checksum.
#include "firmware-tool/MarloTelegram.h"

// A sum whose low byte is 0 gives 0x100, which the cast turns into 0.
uint8_t TelegramChecksum(const uint8_t* telegram, size_t length) {
  unsigned sum = 0;
  for (size_t i = 0; i < length; ++i) {
    if (i != kTelegramChecksumAt) sum += telegram[i];
  }
  return static_cast<uint8_t>(0x100 - (sum & 0xFF));
}
