// FileUtil.cpp - file helpers that take UTF-8 paths.
#include "foundation/files/FileUtil.h"

#include <sys/stat.h>

#include <cstdio>

#include "foundation/files/Utf8Conv.h"

namespace {

// The path as the system takes it: repaired as UTF-8, every "\" turned into "/".
CLunexString MakeSystemPathUtf8(const CLunexString& path) {
  CLunexString systemPath(path);
  MakeValidUtf8(systemPath);
  for (char& ch : systemPath) {
    if (ch == '\\') ch = '/';
  }
  return systemPath;
}

}  // namespace

bool ReadTextFile(const CLunexString& path, CLunexString& out) {
  out.clear();
  if (path.empty()) return false;
  CLunexString systemPath = MakeSystemPathUtf8(path);
  std::FILE* file = std::fopen(systemPath.c_str(), "rb");
  if (file == nullptr) return false;

  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    out.reserve(static_cast<size_t>(status.st_size));
  }
  // Read to the end rather than trusting the size: the file may change, or not be a regular file.
  char chunk[16384];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.append(chunk, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    out.clear();
    return false;
  }
  return true;
}
