// SystemInfo.h - facts about the machine: its name, its memory, and random bytes from the kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The machine's host name; empty when it cannot be read.
std::string GetComputerName();

// The memory figures the desktop platform reports, in bytes, from /proc/meminfo and the own
// process's address space:
//   memoryLoad                 percent of physical memory in use (total less available);
//   totalPhys, availPhys       MemTotal and MemAvailable;
//   totalPageFile, availPageFile  what can be committed: physical memory plus swap, and the
//                              available part of both;
//   totalVirtual, availVirtual the process's address-space limit (RLIMIT_AS, else the 128 TiB of
//                              the user half on 64-bit systems) and that limit less the process's
//                              mapped size.
struct CMemoryStatus {
  uint32_t memoryLoad = 0;
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;
  uint64_t totalPageFile = 0;
  uint64_t availPageFile = 0;
  uint64_t totalVirtual = 0;
  uint64_t availVirtual = 0;
};

// False (status untouched) when /proc/meminfo cannot be read.
[[nodiscard]] bool GetMemoryStatus(CMemoryStatus& status);

// Fills the buffer from the kernel's cryptographic random source (getrandom). False when the
// source fails; the buffer's content is then unspecified and must not be used.
[[nodiscard]] bool FillRandomBytes(void* buffer, size_t length);

// Whether the file system that holds the path (or its nearest existing parent folder) lives on
// removable media: a block device whose kernel entry says "removable" (USB sticks, card readers,
// optical drives), or one of the optical file systems (iso9660, udf). False for everything
// else, network file systems and paths the system cannot resolve included.
[[nodiscard]] bool IsOnRemovableMedia(const std::string& path);
