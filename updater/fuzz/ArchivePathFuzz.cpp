// ArchivePathFuzz.cpp - libFuzzer target for the rule that keeps an update archive's items and
// links inside the extract folder.
//
// The input's first line is an item path, the rest a symbolic link's target ("\" separates as
// "/" does). Checked against the lexical normal form of std::filesystem, as an independent
// judge: an item path the rule admits lands below the folder (neither the folder itself nor
// outside), and a link the rule admits at that path resolves to the folder or below it. Inputs
// are cut at 4096 bytes.
#include "updater/FetraArchive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr size_t kArchivePathFuzzMaxBytes = 4096;

void ArchivePathFuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fetra_archive_path_fuzz: %s\n", what);
  std::abort();
}

// Whether the normal form of the path is root or lies below it (below only, unless the root
// itself counts).
bool LiesBelowRoot(const std::filesystem::path& path, bool rootCounts) {
  const std::string normal = path.lexically_normal().generic_string();
  if (normal == "/root" || normal == "/root/") return rootCounts;
  return normal.rfind("/root/", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kArchivePathFuzzMaxBytes) size = kArchivePathFuzzMaxBytes;
  std::string input(reinterpret_cast<const char*>(data), size);
  const size_t lineEnd = input.find('\n');
  const std::string item = input.substr(0, lineEnd);
  const std::string target = lineEnd == std::string::npos ? std::string() : input.substr(lineEnd + 1);
  const auto slashed = [](std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
  };
  const std::filesystem::path root("/root");
  if (!IsSafeArchiveItemPath(item)) {
    ArchivePathFuzzCheck(!IsSafeArchiveLinkTarget(item, target), "a link admitted at a refused path");
    return 0;
  }
  // A path with a NUL cannot reach the system; the judge needs none either.
  if (item.find('\0') != std::string::npos || target.find('\0') != std::string::npos) return 0;
  std::string placedText = (root / slashed(item)).lexically_normal().generic_string();
  // "a/" names the item "a": its link resolves from the folder "a" lies in.
  while (placedText.size() > 1 && placedText.back() == '/') placedText.pop_back();
  const std::filesystem::path placed(placedText);
  ArchivePathFuzzCheck(LiesBelowRoot(placed, false), "an admitted item lands outside the folder");
  if (IsSafeArchiveLinkTarget(item, target)) {
    ArchivePathFuzzCheck(LiesBelowRoot(placed.parent_path() / slashed(target), true),
                         "an admitted link points outside the folder");
  }
  return 0;
}
