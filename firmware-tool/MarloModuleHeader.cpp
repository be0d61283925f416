// MarloModuleHeader.cpp - field access, line breaks and the expansion of old headers.
#include "firmware-tool/MarloModuleHeader.h"

#include <algorithm>
#include <iterator>

namespace {

// Treats a module header as fixed-width text fields at known offsets, each followed by CR LF. One
// table of offsets and widths drives field reading, writing and line breaks, and a compile-time
// check ties it to the header size. Older, shorter headers are recognised by their version
// characters and expanded to the current layout, so the accessors work on one layout only.
struct SMarloFieldPlace {
  uint16_t offset;
  uint16_t width;
};

constexpr SMarloFieldPlace kMarloFieldPlaces[] = {
    {kHeaderIdentification, 10},
    {kHeaderLength, 4},
    {kHeaderVersion, 2},
    {kHeaderDesignation, 40},
    {kHeaderDesignationCopy, 40},
    {kHeaderKind, 20},
    {kHeaderContents, 20},
    {kHeaderStartAddress, 8},
    {kHeaderLowestAddress, 8},
    {kHeaderHighestAddress, 8},
    {kHeaderDataLength, 8},
    {kHeaderFoundLength, 8},
    {kHeaderCreated, 40},
    {kHeaderUser, 20},
    {kHeaderCrc, 8},
    {kHeaderAdditive, 4},
    {kHeaderByteOrder, 20},
    {kHeaderDeviceType, 13},
    {kHeaderPowerFail, 20},
    {kHeaderAddressOffset, 8},
    {kHeaderCardType, 10},
    {kHeaderCardArea, 10},
    {kHeaderAdditional, 80},
    {kHeaderNameAddress, 8},
    {kHeaderNameLength, 8},
    {kHeaderNextModule, 8},
};

// Walks the table with the offset at which the next field must start: identification takes bytes 0
// to 9 and its CR LF 10 and 11, so the length field must be at 12. A gap, an overlap or a wrong
// order stops the build.
constexpr bool MarloFieldsTileTheHeader() {
  size_t next = 0;
  for (const SMarloFieldPlace& place : kMarloFieldPlaces) {
    if (place.offset != next) return false;
    next = place.offset + place.width + 2;  // the field, then CR LF
  }
  return next == kModuleHeaderBytes;
}
static_assert(MarloFieldsTileTheHeader(), "every field is followed by CR LF and the last ends the header");

int MarloHexDigitValue(uint8_t ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

// Only the exact start of a field matches. For other offsets the width is 0, so GetField returns
// an empty string, GetHexField returns 0 and SetField writes nothing.
size_t GetMarloHeaderFieldWidth(size_t offset) {
  for (const SMarloFieldPlace& place : kMarloFieldPlaces) {
    if (place.offset == offset) return place.width;
  }
  return 0;
}

std::string CMarloModuleHeader::GetField(size_t offset) const {
  const size_t width = GetMarloHeaderFieldWidth(offset);
  std::string text;
  // A field that fills its width has no terminating zero, so the width bounds the loop as well.
  for (size_t i = 0; i < width && m_bytes[offset + i] != 0; ++i)
    text += static_cast<char>(m_bytes[offset + i]);
  return text;
}

std::string CMarloModuleHeader::GetTrimmedField(size_t offset) const {
  std::string text = GetField(offset);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Longer text is cut at the field's width and shorter text is filled up with zero bytes, so
// nothing of the old value remains and the CR LF behind the field is untouched.
void CMarloModuleHeader::SetField(size_t offset, std::string_view text) {
  const size_t width = GetMarloHeaderFieldWidth(offset);
  for (size_t i = 0; i < width; ++i)
    m_bytes[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

uint32_t CMarloModuleHeader::GetHexField(size_t offset) const {
  const size_t width = GetMarloHeaderFieldWidth(offset);
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    const int digit = MarloHexDigitValue(m_bytes[offset + i]);
    // The number ends at the first character that is no hex digit: "1A3 " gives 0x1A3, and an
    // empty field gives 0, the same as a stored zero.
    if (digit < 0) break;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

// Judges by the first byte alone, so a field that starts with a blank counts as empty whatever
// follows.
bool CMarloModuleHeader::IsFieldEmpty(size_t offset) const {
  return m_bytes[offset] == 0 || m_bytes[offset] == ' ';
}

// Writes eight digits, so it is meant for fields at least 8 bytes wide; SetField would cut off the
// low digits in a narrower one.
void CMarloModuleHeader::SetHexField(size_t offset, uint32_t value) {
  SetField(offset, FormatMarloHex8(value));
}

void CMarloModuleHeader::PutLineBreaks(EMarloLineBreaks which) {
  for (const SMarloFieldPlace& place : kMarloFieldPlaces) {
    // Skips only the CR LF behind this field, leaving those two bytes as they were.
    if (which == EMarloLineBreaks::AllButAdditional && place.offset == kHeaderAdditional) continue;
    m_bytes[place.offset + place.width] = '\r';
    m_bytes[place.offset + place.width + 1] = '\n';
  }
}

bool CMarloModuleHeader::IsCardFlashArea() const {
  if (GetTrimmedField(kHeaderCardType) != "KTM01.1") return false;
  const std::string area = GetTrimmedField(kHeaderCardArea);
  return area == "DFLASH" || area == "PFLASH";
}

size_t GetMarloHeaderLengthForVersion(char first, char second) {
  // Any second character is accepted after '1', while version 2 needs exactly '1' or '2' there.
  if (first == '1') return kModuleHeaderBytesVersion1;
  if (first == '2' && second == '1') return kModuleHeaderBytesVersion21;
  if (first == '2' && second == '2') return kModuleHeaderBytes;
  return 0;
}

bool ExpandMarloModuleHeader(std::string_view stored, CMarloModuleHeader& header) {
  // The size test comes first because the version characters are read next. The stored length must
  // match its version exactly, so the copy below cannot overrun the header.
  if (stored.size() < kHeaderVersion + 2 ||
      GetMarloHeaderLengthForVersion(stored[kHeaderVersion], stored[kHeaderVersion + 1]) != stored.size()) {
    return false;
  }
  // Built in a local copy, so header keeps its value when the function returns false.
  CMarloModuleHeader expanded;
  std::copy(stored.begin(), stored.end(), expanded.Bytes().begin());
  if (stored.size() == kModuleHeaderBytesVersion1) {
    // The old next-module position stood where the address offset stands now.
    expanded.SetField(kHeaderNextModule, stored.substr(kHeaderAddressOffset, 8));
    // Without this the old next-module position would be read as an address offset.
    expanded.SetField(kHeaderAddressOffset, "0");
  } else if (stored.size() == kModuleHeaderBytesVersion21) {
    // Version 21 kept the next-module position where the additional field now starts, so it is
    // moved to its new place before that field is cleared.
    expanded.SetField(kHeaderNextModule, stored.substr(kHeaderAdditional, 8));
    expanded.SetField(kHeaderAdditional, "");
    expanded.SetField(kHeaderNameAddress, "0");
    expanded.SetField(kHeaderNameLength, "0");
  }
  header = expanded;
  return true;
}

std::string FormatMarloHex8(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  // Fills from the right, lowest digit first: 0x1A3 becomes "000001A3".
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}
