// MarloModuleLines.h - the cells of the main window's two module lists, from the drive's records.
//
// A record is what the engine keeps of one module header in the drive (kDriveModuleRecordBytes):
// its first 200 bytes as the drive stores them, then 32 bytes from the module's end. Integers
// are stored low byte first. Besides the fields the engine uses, the lists show these, at the
// places the drive (and the simulated drive) keeps them:
//   28 reboot address (4), 32 shutdown address (4), 36 module name (40), 76 hardware text (40),
//   116 kind bits (2: bit 0 boot kernel, bit 1 loader, bit 2 firmware), 118 content bits (2:
//   bit 0 code, bit 1 data), 120 capability bits (4: bit 0 the checksums are stored high byte
//   first).
// A 4-byte number is shown as 8 hex digits of its bytes in reverse order of storage, so the
// number reads as its value; a checksum of a drive with capability bit 0 reads in the order of
// storage instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Where the record's fields lie (see the file comment and the engine's layout).
inline constexpr size_t kRecordVersion = 10;
inline constexpr size_t kRecordStart = 16;
inline constexpr size_t kRecordLength = 20;
inline constexpr size_t kRecordReboot = 28;
inline constexpr size_t kRecordShutdown = 32;
inline constexpr size_t kRecordName = 36;
inline constexpr size_t kRecordHardware = 76;
inline constexpr size_t kRecordTextBytes = 40;
inline constexpr size_t kRecordKindBits = 116;
inline constexpr size_t kRecordContentBits = 118;
inline constexpr size_t kRecordCapabilities = 120;
inline constexpr size_t kRecordStoredCrc = 200;
inline constexpr size_t kRecordAdditive = 204;
inline constexpr size_t kRecordTimeStamp = 206;
inline constexpr size_t kRecordCurrentCrc = 214;
inline constexpr size_t kRecordPreviousCrc = 218;
inline constexpr size_t kRecordComment = 222;
inline constexpr size_t kRecordCommentBytes = 10;

// The text of a line whose record has no maker marker.
inline constexpr const char* kEmptyModuleText = "unknown or empty module";

// The "Header" page's ten cells: Adresse, Größe, Firmware, CRC32, CS Add, Hardware, Kennung 1,
// Kennung 2, Adr. Reboot, Adr. Shutdown.
inline constexpr size_t kHeaderCells = 10;
std::array<std::string, kHeaderCells> GetMarloHeaderCells(const uint8_t* record);

// The "Erw. Info" page's six cells: Firmware, Time, Date, CRC history 1 and 2, Comment.
inline constexpr size_t kExtendedCells = 6;
std::array<std::string, kExtendedCells> GetMarloExtendedCells(const uint8_t* record);
