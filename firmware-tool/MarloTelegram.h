// MarloTelegram.h - the telegram frame both ends of a drive line share.
//
// A telegram is an 8-byte header and its data: the start byte 0x02, the checksum, the data length
// twice, a control byte, the service byte, the sender and the receiver address. The checksum is
// chosen so that all bytes of the telegram add up to 0 modulo 256.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint8_t kTelegramStart = 0x02;
inline constexpr size_t kTelegramHeaderBytes = 8;
// The send and receive buffers hold this many bytes; no telegram is longer.
inline constexpr size_t kTelegramMaxBytes = 256;
// Header positions.
inline constexpr size_t kTelegramChecksumAt = 1;
inline constexpr size_t kTelegramLengthAt = 2;
inline constexpr size_t kTelegramLengthCopyAt = 3;
inline constexpr size_t kTelegramServiceAt = 5;
inline constexpr size_t kTelegramSenderAt = 6;
inline constexpr size_t kTelegramReceiverAt = 7;
// In an answer: the status byte, and the error number (high byte first) of an error answer.
inline constexpr size_t kAnswerStatusAt = 8;
inline constexpr size_t kAnswerErrorHighAt = 10;
inline constexpr size_t kAnswerErrorLowAt = 11;
// In a command: the sub-command.
inline constexpr size_t kCommandSubCommandAt = 9;

// The checksum byte of a telegram of length bytes: the two's complement of the sum of byte 0 and
// bytes 2 to length - 1.
uint8_t TelegramChecksum(const uint8_t* telegram, size_t length);
