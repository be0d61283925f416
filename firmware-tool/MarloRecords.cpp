// MarloRecords.cpp - the hex-record and S-record line parsers and the address helpers.
#include "firmware-tool/MarloRecords.h"

#include <cstddef>
#include <optional>

namespace {

// Parses single lines of two hex-record formats and does arithmetic on the 4-byte addresses they
// carry. Both parsers clear the record, read hex pairs at fixed places, keep an 8-bit running sum
// and compare it with the checksum at the end. A pair that is cut off or holds a wrong digit comes
// back as no value, which lets the parsers read first and test afterwards. After a failed parse
// the record may be partly filled.
int MarloRecordDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The hex pair at at, when the line holds two hex digits there.
std::optional<uint8_t> MarloRecordByte(std::string_view line, size_t at) {
  if (at + 2 > line.size()) return std::nullopt;
  const int high = MarloRecordDigit(line[at]);
  const int low = MarloRecordDigit(line[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<uint8_t>(high << 4 | low);
}

}  // namespace

// In ":021000001234A8" the count is 2, the address 1000, the type 0 and the data 12 34. The bytes
// sum to 58, and 100 - 58 = A8 (hex) matches the checksum. Characters after the checksum are
// ignored.
bool ParseIntelHexLine(std::string_view line, SIntelHexRecord& record, bool withCheck) {
  record = SIntelHexRecord{};
  const auto count = MarloRecordByte(line, 1);
  const auto addressHigh = MarloRecordByte(line, 3);
  const auto addressLow = MarloRecordByte(line, 5);
  const auto type = MarloRecordByte(line, 7);
  if (line.empty() || line[0] != ':' || !count || !addressHigh || !addressLow || !type) return false;
  record.count = *count;
  record.address = {0, 0, *addressHigh, *addressLow};
  record.type = *type;
  uint8_t sum = static_cast<uint8_t>(*count + *addressHigh + *addressLow + *type);
  for (size_t i = 0; i < record.count; ++i) {
    const auto byte = MarloRecordByte(line, 9 + 2 * i);
    if (!byte) return false;
    record.data[i] = *byte;
    sum = static_cast<uint8_t>(sum + *byte);
  }
  // Filled for any type with two or more data bytes, so it means a base only once the type has
  // been looked at. The number is not shifted.
  if (record.count >= 2) record.baseValue = static_cast<uint32_t>(record.data[0] << 8 | record.data[1]);
  const auto checksum = MarloRecordByte(line, 9 + 2 * size_t{record.count});
  // Without the check a missing checksum is accepted and the field stays 0.
  if (!checksum) return !withCheck;
  record.checksum = *checksum;
  // The cast is needed for a sum of 0, where 0x100 must become 0 to match.
  return !withCheck || static_cast<uint8_t>(0x100 - sum) == record.checksum;
}

bool IsSRecordDataType(char type) { return type == '1' || type == '2' || type == '3'; }

bool ParseSRecordLine(std::string_view line, SSRecord& record, bool withData) {
  record = SSRecord{};
  if (line.size() < 2) return false;
  record.start = line[0];
  record.type = line[1];
  // Only start and type are filled in this case, so a true result alone does not mean that there
  // is an address or data.
  if (!IsSRecordDataType(record.type)) return true;  // ignored by every pass
  const auto count = MarloRecordByte(line, 2);
  if (!count) return false;
  const size_t addressBytes = static_cast<size_t>(record.type - '0') + 1;
  // The count covers address, data and checksum. This test keeps the subtraction below from
  // wrapping round to a huge length.
  if (*count < addressBytes + 1) return false;  // no room for address and checksum
  record.dataLength = *count - 1 - static_cast<uint32_t>(addressBytes);
  uint8_t sum = *count;
  for (size_t i = 0; i < addressBytes; ++i) {
    const auto byte = MarloRecordByte(line, 4 + 2 * i);
    if (!byte) return false;
    // Type 1 has two address bytes, which go to places 2 and 3 and leave the upper two zero.
    record.address[4 - addressBytes + i] = *byte;
    sum = static_cast<uint8_t>(sum + *byte);
  }
  // The address and the declared data length are valid here, but the data and the checksum have
  // not been looked at.
  if (!withData) return true;
  const size_t dataAt = 4 + 2 * addressBytes;
  for (size_t i = 0; i < record.dataLength; ++i) {
    const auto byte = MarloRecordByte(line, dataAt + 2 * i);
    if (!byte) return false;
    record.data[i] = *byte;
    sum = static_cast<uint8_t>(sum + *byte);
  }
  const auto checksum = MarloRecordByte(line, dataAt + 2 * record.dataLength);
  if (!checksum) return false;
  record.checksum = *checksum;
  // For "S10510001234A4" the sum 05 + 10 + 00 + 12 + 34 is 5B, whose complement is A4.
  return static_cast<uint8_t>(~sum) == record.checksum;
}

uint32_t MarloAddressValue(const CMarloAddress& address) {
  return static_cast<uint32_t>(address[0]) << 24 | static_cast<uint32_t>(address[1]) << 16 |
         static_cast<uint32_t>(address[2]) << 8 | address[3];
}

CMarloAddress MarloAddressFromValue(uint32_t value) {
  return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

void TakeLowerAddress(CMarloAddress& lowest, const CMarloAddress& address) {
  // The caller must start lowest at a high value; from zero, no address would ever be taken.
  if (MarloAddressValue(address) < MarloAddressValue(lowest)) lowest = address;
}

void AdvanceAndTakeHigherAddress(CMarloAddress& highest, const CMarloAddress& address, uint32_t count) {
  // The end is one past the last byte: 10 (hex) bytes at 1000 give 1010.
  const uint32_t end = MarloAddressValue(address) + count;
  if (end > MarloAddressValue(highest)) highest = MarloAddressFromValue(end);
}

CMarloAddress AddBaseAddress(const CMarloAddress& address, uint32_t linearBase, uint32_t segmentBase) {
  // The bases are added as they are, so they must already be shifted to their place: 1000 with a
  // linear base of 08000000 gives 08001000.
  return MarloAddressFromValue(MarloAddressValue(address) + linearBase + segmentBase);
}
