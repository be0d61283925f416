// MarloModuleLines.cpp - the cells of the two module lists.
#include "firmware-tool/MarloModuleLines.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "firmware-tool/MarloStrings.h"

namespace {

// Turns the raw bytes of one drive record into the text cells of the two module lists.
// GetMarloHeaderCells and GetMarloExtendedCells both test the maker marker first, then fetch each
// field by its offset through small helpers that format numbers, flag bits, texts and dates. Cells
// that get no value stay empty strings. No length is passed along, so the caller must supply at
// least 232 readable bytes, the end of the comment field.
uint32_t RecordLong(const uint8_t* record, size_t at) {
  return static_cast<uint32_t>(record[at]) | static_cast<uint32_t>(record[at + 1]) << 8 |
         static_cast<uint32_t>(record[at + 2]) << 16 | static_cast<uint32_t>(record[at + 3]) << 24;
}

uint16_t RecordWord(const uint8_t* record, size_t at) {
  return static_cast<uint16_t>(record[at] | record[at + 1] << 8);
}

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof(text), "%0*X", digits, value);
  return text;
}

// The value of the number stored low byte first: its bytes in reverse order of storage.
std::string ReversedHex8(const uint8_t* record, size_t at) { return Hex(RecordLong(record, at), 8); }

// A checksum cell: as the number, or in the order of storage for a drive with capability bit 0.
std::string ChecksumHex(const uint8_t* record, size_t at, int bytes) {
  // Stored bytes 78 56 34 12 give "78563412" when bit 0 is set, as each byte is shifted in behind
  // the last, and "12345678" otherwise, as byte i lands at bit 8 * i.
  const bool asStored = (record[kRecordCapabilities] & 0x01) != 0;
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint8_t byte = record[at + static_cast<size_t>(i)];
    value = asStored ? value << 8 | byte : value | static_cast<uint32_t>(byte) << (8 * i);
  }
  return Hex(value, bytes * 2);
}

// A text field up to its first zero byte.
std::string RecordText(const uint8_t* record, size_t at, size_t width) {
  const char* begin = reinterpret_cast<const char*>(record + at);
  // The bound matters for a text that fills its whole width: it has no zero byte, and an unbounded
  // search would run on into the next field.
  return std::string(begin, strnlen(begin, width));
}

bool HasMarker(const uint8_t* record) {
  const std::string_view marker = GetMarloFixedText(kMarloTextMarker);
  // The marker's 8 characters and the zero byte after them.
  return std::memcmp(record, marker.data(), marker.size()) == 0 && record[marker.size()] == 0;
}

// The position in names is the bit number, so the order of the list must not change. Bits 5 with
// the three kind names give "Boot-kernel Firmware "; bits beyond the list are ignored.
std::string BitNames(uint16_t bits, std::initializer_list<const char*> names) {
  std::string text;
  int bit = 0;
  for (const char* name : names) {
    if (bits & (1u << bit)) text += name;
    ++bit;
  }
  return text;
}

// "hh:nn" and "dd-mmm-yyyy" of an OLE automation date (days since 30 December 1899).
void FormatOleDate(double oleDate, std::string& time, std::string& date) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Returning here leaves both cells empty. The limit also keeps the cast to whole days and the
  // calendar arithmetic below in range.
  if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3.0e6) return;  // no date of this world
  // For 2.75 the whole days are 2, giving 01-Jan-1900, and the rest is 0.75 * 1440 = 1080 minutes,
  // giving 18:00.
  const double wholeDays = std::floor(oleDate);
  const long long minutes = std::llround((oleDate - wholeDays) * 24.0 * 60.0);
  using namespace std::chrono;
  const sys_days day = sys_days(year(1899) / December / 30) + days(static_cast<long long>(wholeDays));
  const year_month_day civil(day);
  char text[32];
  std::snprintf(text, sizeof(text), "%02lld:%02lld", (minutes / 60) % 24, minutes % 60);
  time = text;
  std::snprintf(text, sizeof(text), "%02u-%s-%04d", static_cast<unsigned>(civil.day()),
                kMonths[static_cast<unsigned>(civil.month()) - 1], static_cast<int>(civil.year()));
  date = text;
}

}  // namespace

std::array<std::string, kHeaderCells> GetMarloHeaderCells(const uint8_t* record) {
  std::array<std::string, kHeaderCells> cells;
  if (!HasMarker(record)) {
    cells[2] = kEmptyModuleText;
    return cells;
  }
  cells[0] = ReversedHex8(record, kRecordStart);
  cells[1] = ReversedHex8(record, kRecordLength);
  cells[2] = RecordText(record, kRecordName, kRecordTextBytes);
  cells[3] = ChecksumHex(record, kRecordStoredCrc, 4);
  cells[4] = ChecksumHex(record, kRecordAdditive, 2);
  cells[5] = RecordText(record, kRecordHardware, kRecordTextBytes);
  cells[6] = BitNames(RecordWord(record, kRecordKindBits), {"Boot-kernel ", "Loader ", "Firmware "});
  cells[7] = BitNames(RecordWord(record, kRecordContentBits), {"Code ", "Data "});
  cells[8] = ReversedHex8(record, kRecordReboot);
  cells[9] = ReversedHex8(record, kRecordShutdown);
  return cells;
}

std::array<std::string, kExtendedCells> GetMarloExtendedCells(const uint8_t* record) {
  std::array<std::string, kExtendedCells> cells;
  if (!HasMarker(record)) {
    cells[0] = kEmptyModuleText;
    return cells;
  }
  cells[0] = RecordText(record, kRecordName, kRecordTextBytes);
  bool allFFFF = true;
  bool allZero = true;
  for (size_t word = 0; word < 4; ++word) {
    const uint16_t value = RecordWord(record, kRecordTimeStamp + 2 * word);
    allFFFF = allFFFF && value == 0xFFFF;
    allZero = allZero && value == 0;
  }
  // A stamp of all FFFF or all zero words ends the line after the name: the CRC history and the
  // comment stay empty too, not just time and date.
  if (allFFFF || allZero) return cells;
  double oleDate = 0;
  // Offset 206 is not aligned for a double, so the bytes are copied instead of read through a cast
  // pointer. They are taken in the host's byte order.
  std::memcpy(&oleDate, record + kRecordTimeStamp, sizeof(oleDate));
  FormatOleDate(oleDate, cells[1], cells[2]);
  cells[3] = ChecksumHex(record, kRecordCurrentCrc, 4);
  cells[4] = ChecksumHex(record, kRecordPreviousCrc, 4);
  // Records of version 0 or 1 show no comment, nor do those whose comment starts with FF.
  if (RecordWord(record, kRecordVersion) > 1 && record[kRecordComment] != 0xFF) {
    cells[5] = RecordText(record, kRecordComment, kRecordCommentBytes);
  }
  return cells;
}
