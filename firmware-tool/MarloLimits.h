// MarloLimits.h - the bounds of the firmware tool: what a file on disk can make it read or hold.
//
// Image files, containers and conversion inputs come from anywhere a user points the tool at; a
// limit that is hit ends in a failure result with its message, never in a crash, an endless loop
// or an unbounded allocation.
#pragma once

#include <cstddef>
#include <cstdint>

// The most modules one image file holds. The module lists of the windows have this many places,
// and a next-module chain longer than this is a damaged file, not firmware.
inline constexpr size_t kMaxImageModules = 21;

// The most bytes an image is held in memory with: all entries of an IBC container together, or a
// plain IBF file. Drive firmware is a few MiB; a container that unpacks to more is refused rather
// than unpacked into memory.
inline constexpr size_t kMaxImageBytes = 64 * 1024 * 1024;

// The given module length (hex 10000000 = 256 MiB) from which a conversion refuses to start: the
// header editor takes nothing longer, and the conversion pre-fills that many bytes in memory.
inline constexpr uint32_t kMaxConversionModuleLength = 0x10000000;

// The longest input line a conversion reads. A hex or S-record line holds at most 255 data bytes
// (about 530 characters); a longer line is no record and is skipped as one with a wrong checksum,
// without being read into memory whole.
inline constexpr size_t kMaxRecordLineBytes = 4096;

// The piece sizes of the checksum passes and how often they let the window breathe: the stored
// CRC is checked in pieces of this many bytes, with a progress call every so many pieces.
inline constexpr size_t kCrcCheckPieceBytes = 1000;
inline constexpr size_t kCrcCheckPiecesPerProgress = 500;

// A conversion reports its progress every this many input lines (or 256-byte blocks of a
// binary input).
inline constexpr size_t kConversionLinesPerProgress = 100;

// The most module records the engine keeps of a drive's module chain, and the bytes of one: the
// first 200 bytes of the header as the drive stores it and 32 bytes read from the module's end.
inline constexpr size_t kMaxDriveModules = 200;
inline constexpr size_t kDriveModuleRecordBytes = 232;

// The longest password code 134 carries (the telegram's byte 15 states this maximum).
inline constexpr size_t kMaxPasswordBytes = 32;

// The longest post command line started at the end ([GLOBAL] POSTCMD with its "#" replaced): the
// command line of the program's origin held this many characters; a longer one is not started,
// since a part of it would be another command.
inline constexpr size_t kMaxPostCommandBytes = 255;

// The comment written into the programming history record ([GLOBAL] COMMENT, the comment
// dialog's field): the record keeps 10 bytes.
inline constexpr size_t kMaxCommentBytes = 10;

// The memo lines the main window keeps: a long session (a search, a bus scan logged line by
// line) must not grow the page without end; the oldest lines go first.
inline constexpr size_t kMaxMemoLines = 2000;
