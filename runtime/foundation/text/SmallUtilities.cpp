// SmallUtilities.cpp - text and path tests, the window functions of a headless program, random seeding.
#include "foundation/text/SmallUtilities.h"

#include <charconv>
#include <cstdlib>
#include <ctime>

#include "foundation/files/Utf8Conv.h"
#include "foundation/text/CLunexStringList.h"
#include "platform/files/FileSystem.h"

namespace {

// The repair works on a copy, so the caller's path stays as it was. An empty path counts as absent
// without asking the file system, and status may be read only after a true result.
bool StatUtf8Path(const CLunexString& path, CPathStatus& status) {
  CLunexString repaired = path;
  MakeValidUtf8(repaired);
  return !repaired.empty() && StatPath(repaired, status);
}

}  // namespace

bool MatchesFilter(const CLunexString& pattern, const CLunexString& value) {
  return pattern.empty() || pattern == "*" || value.empty() || pattern == value;
}

int FindInArray(const CLunexString& text, const CLunexStringList& array, bool ignoreCase) {
  for (int i = 0; i < array.GetSize(); ++i) {
    const CLunexString& element = array[i];
    if (ignoreCase ? CompareFileNamesNoCase(element, text) == 0 : element == text) return i;
  }
  return -1;
}

bool FileExists(const CLunexString& path) {
  CPathStatus status;
  return StatUtf8Path(path, status);
}

bool PathHasMode(const CLunexString& path, unsigned mask) {
  CPathStatus status;
  // The status is tested only after the lookup succeeded. One bit of the mask is enough, so 0x4000
  // | 0x8000 accepts a readable folder or a readable file, while a mask of 0 is never met.
  return StatUtf8Path(path, status) && (status.mode & mask) != 0 && (status.mode & kPathModeReadable) != 0;
}

bool IsDirectory(const CLunexString& path) { return PathHasMode(path, kPathModeDirectory); }

std::u16string IntToWideText(int n) {
  // The longest 32-bit value, "-2147483648", takes 11 characters, so the conversion cannot run out
  // of room. No end zero is written; result.ptr marks the end.
  char digits[16];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  return std::u16string(digits, result.ptr);
}

CWindow* GetOwnTopLevelWindow() { return nullptr; }

void PumpMessages(CWindow* window) { (void)window; }

void SeedRandomGenerator() { std::srand(static_cast<unsigned>(std::time(nullptr))); }
