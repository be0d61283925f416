// SystemInfo.cpp - host name, memory figures and kernel random bytes.
#include "platform/system/SystemInfo.h"

#include <limits.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The user half of the address space of a 64-bit process (47 address bits).
constexpr uint64_t kUserAddressSpaceBytes = uint64_t{1} << 47;

// The size of the own process's mappings in bytes; 0 when it cannot be read.
uint64_t SystemMappedSize() {
  std::FILE* file = std::fopen("/proc/self/statm", "re");
  if (file == nullptr) return 0;
  unsigned long long pages = 0;
  const int read = std::fscanf(file, "%llu", &pages);
  std::fclose(file);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (read != 1 || pageSize <= 0) return 0;
  return pages * static_cast<uint64_t>(pageSize);
}

}  // namespace

std::string GetComputerName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool GetMemoryStatus(CMemoryStatus& status) {
  std::FILE* file = std::fopen("/proc/meminfo", "re");
  if (file == nullptr) return false;
  unsigned long long total = 0, available = 0, swapTotal = 0, swapFree = 0;
  bool haveTotal = false, haveAvailable = false;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    unsigned long long kiB = 0;
    if (std::sscanf(line, "MemTotal: %llu kB", &kiB) == 1) {
      total = kiB;
      haveTotal = true;
    } else if (std::sscanf(line, "MemAvailable: %llu kB", &kiB) == 1) {
      available = kiB;
      haveAvailable = true;
    } else if (std::sscanf(line, "SwapTotal: %llu kB", &kiB) == 1) {
      swapTotal = kiB;
    } else if (std::sscanf(line, "SwapFree: %llu kB", &kiB) == 1) {
      swapFree = kiB;
    }
  }
  std::fclose(file);
  if (!haveTotal || !haveAvailable || total == 0) return false;
  if (available > total) available = total;
  CMemoryStatus result;
  result.memoryLoad = static_cast<uint32_t>((total - available) * 100 / total);
  result.totalPhys = total * 1024;
  result.availPhys = available * 1024;
  result.totalPageFile = (total + swapTotal) * 1024;
  result.availPageFile = (available + swapFree) * 1024;
  rlimit limit{};
  result.totalVirtual = kUserAddressSpaceBytes;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<uint64_t>(limit.rlim_cur) < kUserAddressSpaceBytes) {
    result.totalVirtual = limit.rlim_cur;
  }
  const uint64_t mapped = SystemMappedSize();
  result.availVirtual = mapped < result.totalVirtual ? result.totalVirtual - mapped : 0;
  status = result;
  return true;
}

bool FillRandomBytes(void* buffer, size_t length) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (length > 0) {
    const ssize_t got = getrandom(bytes, length, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

namespace {

// The "removable" flag of the block device, or of the whole disk when the device is one of its
// partitions; false when sysfs does not say.
bool SystemBlockDeviceIsRemovable(dev_t device) {
  const std::string base =
      "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
  for (const char* entry : {"/removable", "/../removable"}) {
    std::ifstream flag(base + entry);
    char value = '0';
    if (flag >> value) return value == '1';
  }
  return false;
}

}  // namespace

bool IsOnRemovableMedia(const std::string& path) {
  std::string probe = path;
  struct stat status {};
  // A path that does not exist yet is judged by the folder that would hold it.
  while (stat(probe.c_str(), &status) != 0) {
    const size_t slash = probe.find_last_of('/');
    if (slash == std::string::npos || probe == "/") return false;
    probe = slash == 0 ? "/" : probe.substr(0, slash);
  }
  struct statfs fileSystem {};
  constexpr long kIso9660Magic = 0x9660;
  constexpr long kUdfMagic = 0x15013346;
  if (statfs(probe.c_str(), &fileSystem) == 0 &&
      (fileSystem.f_type == kIso9660Magic || fileSystem.f_type == kUdfMagic)) {
    return true;
  }
  return major(status.st_dev) != 0 && SystemBlockDeviceIsRemovable(status.st_dev);
}
