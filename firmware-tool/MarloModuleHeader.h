// MarloModuleHeader.h - the 485-byte text header of a firmware module and its older forms.
//
// Every field is text, left-aligned and ended by a zero byte when shorter than its width, with
// CR LF after it; numbers are upper-case hexadecimal. A header of version "1x" (349 bytes) or
// "21" (383 bytes) is expanded to the version-"22" layout when read: the fields the old layout
// holds keep their places, its next-module position moves to the field at 475, and every byte
// the old layout does not cover is zero unless set by the expansion. Field texts stay the bytes
// as read: an old file may hold Latin-1 names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The header's fields by offset, each with its width.
enum EMarloHeaderField : uint16_t {
  kHeaderIdentification = 0,    // 10: the maker marker
  kHeaderLength = 12,           // 4: the header length, "01E5"
  kHeaderVersion = 18,          // 2: "22"
  kHeaderDesignation = 22,      // 40
  kHeaderDesignationCopy = 64,  // 40
  kHeaderKind = 106,            // 20
  kHeaderContents = 128,        // 20: "PROGRAM" or "DATA"
  kHeaderStartAddress = 150,    // 8
  kHeaderLowestAddress = 160,   // 8
  kHeaderHighestAddress = 170,  // 8
  kHeaderDataLength = 180,      // 8: the data region, checksums included
  kHeaderFoundLength = 190,     // 8
  kHeaderCreated = 200,         // 40
  kHeaderUser = 242,            // 20
  kHeaderCrc = 264,             // 8: the CRC's bytes lowest first, 2 digits each
  kHeaderAdditive = 274,        // 4
  kHeaderByteOrder = 280,       // 20: "Big Endian" or "Little Endian"
  kHeaderDeviceType = 302,      // 13
  kHeaderPowerFail = 317,       // 20
  kHeaderAddressOffset = 339,   // 8
  kHeaderCardType = 349,        // 10
  kHeaderCardArea = 361,        // 10
  kHeaderAdditional = 373,      // 80
  kHeaderNameAddress = 455,     // 8
  kHeaderNameLength = 465,      // 8
  kHeaderNextModule = 475,      // 8: the next module's file position, 0 in the last
};

inline constexpr size_t kModuleHeaderBytes = 485;
inline constexpr size_t kModuleHeaderBytesVersion1 = 349;
inline constexpr size_t kModuleHeaderBytesVersion21 = 383;

// The width of a field (0 for an offset that starts no field).
size_t GetMarloHeaderFieldWidth(size_t offset);

// Which CR LF a header gets: after every field, or after every field but the additional
// information at 373 (the form a conversion writes before its checksums are known).
enum class EMarloLineBreaks { All, AllButAdditional };

class CMarloModuleHeader {
public:
  CMarloModuleHeader() { m_bytes.fill(0); }

  // The field's text up to its first zero byte (trailing blanks kept).
  std::string GetField(size_t offset) const;
  // The field's text without trailing blanks.
  std::string GetTrimmedField(size_t offset) const;
  // Writes text into the field, cut to its width, the rest zero bytes.
  void SetField(size_t offset, std::string_view text);
  // The field as a hexadecimal number: its leading hex digits (0 when it has none).
  uint32_t GetHexField(size_t offset) const;
  // Whether the field holds no text (its first byte is zero or a blank).
  bool IsFieldEmpty(size_t offset) const;
  // Writes value as 8 upper-case hex digits (the width of the number fields).
  void SetHexField(size_t offset, uint32_t value);
  void PutLineBreaks(EMarloLineBreaks which);

  bool IsBigEndian() const { return GetTrimmedField(kHeaderByteOrder) == "Big Endian"; }
  // A "KTM01.1" card module of the area "DFLASH" or "PFLASH": its image is 2 bytes shorter and
  // a version word follows its checksums.
  bool IsCardFlashArea() const;
  // The bytes after the image that the checksums (and the version word) take: 6 or 8.
  uint32_t GetTrailerBytes() const { return IsCardFlashArea() ? 8 : 6; }

  std::array<uint8_t, kModuleHeaderBytes>& Bytes() { return m_bytes; }
  const std::array<uint8_t, kModuleHeaderBytes>& Bytes() const { return m_bytes; }
  std::string_view View() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }

private:
  std::array<uint8_t, kModuleHeaderBytes> m_bytes;
};

// The stored length of a header by its version field (the bytes at 18 and 19): 349 for "1x",
// 383 for "21", 485 for "22"; 0 for any other version.
size_t GetMarloHeaderLengthForVersion(char first, char second);

// Expands a stored header of the given length (349, 383 or 485 bytes, as by its version) into
// header. False when stored is not of such a length.
[[nodiscard]] bool ExpandMarloModuleHeader(std::string_view stored, CMarloModuleHeader& header);

// Writes value as 8 upper-case hex digits.
std::string FormatMarloHex8(uint32_t value);
