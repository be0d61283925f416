// MarloRecords.h - one line of an Intel HEX or a Motorola S-record file, parsed.
//
// A line is parsed only as far as it reaches: a line shorter than its count says, a character
// that is no hex digit where one belongs, or an S-record count smaller than its address length
// make the parse fail, and the caller skips the line as one with a wrong checksum. Addresses are
// 4-byte big-endian values (most significant byte first).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using CMarloAddress = std::array<uint8_t, 4>;

struct SIntelHexRecord {
  uint8_t count = 0;
  CMarloAddress address{};  // the record's address in the low two bytes
  uint8_t type = 0;         // 0 data, 1 end of file, 2 extended segment, 4 extended linear address
  std::array<uint8_t, 255> data{};
  uint8_t checksum = 0;
  uint32_t baseValue = 0;  // types 2 and 4: the four digits at 10-13 as a number
};

struct SSRecord {
  char start = 0;  // 'S'
  char type = 0;   // the type digit; '1', '2' and '3' carry data
  uint32_t dataLength = 0;
  CMarloAddress address{};  // right-aligned
  std::array<uint8_t, 255> data{};
  uint8_t checksum = 0;
};

// Fills record from line. With check, true when the line is complete and its checksum right;
// without, true when the line reaches as far as its count says.
[[nodiscard]] bool ParseIntelHexLine(std::string_view line, SIntelHexRecord& record, bool withCheck);
// Fills record from line; with data also its data and checksum, true then only when the
// checksum is right. False for a line too short for what it declares.
[[nodiscard]] bool ParseSRecordLine(std::string_view line, SSRecord& record, bool withData);
// Whether the S-record type carries data (types 1, 2 and 3).
bool IsSRecordDataType(char type);

uint32_t MarloAddressValue(const CMarloAddress& address);
CMarloAddress MarloAddressFromValue(uint32_t value);
// lowest := address when address is lower.
void TakeLowerAddress(CMarloAddress& lowest, const CMarloAddress& address);
// highest := address + count when that is higher.
void AdvanceAndTakeHigherAddress(CMarloAddress& highest, const CMarloAddress& address, uint32_t count);
// The record's address with the linear and segment bases added.
CMarloAddress AddBaseAddress(const CMarloAddress& address, uint32_t linearBase, uint32_t segmentBase);
