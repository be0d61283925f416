// ContainerFuzz.cpp - libFuzzer target for the IBC container reader.
//
// The input is a container file. Checked: nothing crashes; an unpacked image holds at most
// kMaxImageBytes; a refused or unreadable container leaves no image. Inputs are cut at 256 KiB,
// so that the limit itself is reached only through compression.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "firmware-tool/MarloContainer.h"
#include "firmware-tool/MarloLimits.h"

namespace {

constexpr size_t kContainerFuzzMaxBytes = 256 * 1024;

void ContainerFuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "marlo_container_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kContainerFuzzMaxBytes) size = kContainerFuzzMaxBytes;
  std::string image;
  const EMarloContainerRead read =
      ReadMarloContainer(std::string_view(reinterpret_cast<const char*>(data), size), image);
  if (read == EMarloContainerRead::Unpacked) {
    ContainerFuzzCheck(image.size() <= kMaxImageBytes, "an image above the limit");
  } else {
    ContainerFuzzCheck(image.empty(), "a refused container left an image");
  }
  return 0;
}
