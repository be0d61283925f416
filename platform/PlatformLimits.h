// PlatformLimits.h - the bounds of the platform layer: depths, sizes and counts in one place.
//
// Each limit either guards against outside data (a file, a registration, a by-reference chain a
// caller hands over) or fixes the capacity of a buffer a system call fills. A limit that is hit
// ends in a failure result, never in a crash or an unbounded allocation.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- automation ----

// A chain of by-reference VARIANTs longer than this can only be a cycle or a bug.
inline constexpr int kMaxVariantReferenceDepth = 16;
// The dimension count a SAFEARRAY descriptor can describe; its bounds live in a fixed table.
inline constexpr uint32_t kMaxSafeArrayDims = 60;
// The largest element block of an array: larger requests fail before the size computation wraps.
inline constexpr size_t kMaxSafeArrayBytes = size_t{1} << 40;
// The longest BSTR in characters, so that its byte length fits the 32-bit length prefix.
inline constexpr uint32_t kMaxBstrLength = 0x3FFFFFF0u;
// A registration file longer than this was not written by this layer and is not read whole.
inline constexpr size_t kMaxRegistrationFileBytes = 4 * 1024 * 1024;
// A registry file (one root's keys) longer than this was not written here and is not read whole.
inline constexpr size_t kMaxRegistryFileBytes = 16 * 1024 * 1024;
// The longest ProgID a registration takes (the desktop platform's limit is far smaller).
inline constexpr size_t kMaxProgIdLength = 255;

// ---- archives ----

// Objects nested in objects' fields: the program's own nest two levels, a hostile file would
// exhaust the stack through the recursion of Serialize.
inline constexpr int kMaxArchiveObjectDepth = 64;
// The framework reads class names into a buffer of 64 characters, so no file holds a longer one.
inline constexpr size_t kMaxArchiveClassNameLength = 63;

// ---- system calls ----

// The buffer for one password-database entry; a longer entry is not read.
inline constexpr size_t kMaxPasswordEntryBytes = 16384;
// The working folder's path may grow the getcwd buffer up to this size, not beyond.
inline constexpr size_t kMaxWorkingFolderBytes = size_t{1} << 20;
// The buffer for the program's own path read from /proc/self/exe (the system's PATH_MAX).
inline constexpr size_t kMaxProgramPathBytes = 4096;
// How long CProcessHandle::Terminate waits for a process that got SIGKILL to be gone: the kernel
// ends it at once unless it is stuck in an uninterruptible wait (a dead network file system),
// which must not hold the caller for long.
inline constexpr int kMaxTerminateWaitMs = 5000;
// A /proc status or command-line text longer than this is not read further; the fields read
// from it (the user ids, the first word) come first.
inline constexpr size_t kMaxProcessInfoBytes = 64 * 1024;

// ---- file replacement ----

// The longest name a folder entry may have (the system's NAME_MAX): a replacement's temporary
// name is cut to fit it.
inline constexpr size_t kMaxReplaceNameBytes = 255;
// Random temporary names are drawn this often before a replacement gives up: each one that is
// taken already means one more file of that pattern in the folder, so many would be an attack.
inline constexpr int kMaxReplaceNameAttempts = 100;

// ---- serial lines ----

// A write to a serial line gives up after this many milliseconds without a byte going out: a line
// whose peer stopped reading (or a handshake that never comes) must not hold the caller's loop.
inline constexpr int kSerialWriteStallMs = 500;
// Bytes one read of a serial line takes at most; the rest waits for the next read.
inline constexpr size_t kSerialReadChunkBytes = 4096;
