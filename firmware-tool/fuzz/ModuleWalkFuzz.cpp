// ModuleWalkFuzz.cpp - libFuzzer target for the module-header reader and the module walk.
//
// The input is an image file. It is walked; every module found is opened, cut into its send
// blocks, its stored CRC checked and its checksum bytes read. Checked: nothing crashes or reads
// outside the image; the walk takes at most kMaxImageModules modules and no module twice; every
// block holds at most 230 bytes and a module yields no more blocks than its length allows.
// Inputs are cut at 64 KiB.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/THex2bin.h"

namespace {

constexpr size_t kModuleWalkFuzzMaxBytes = 64 * 1024;

void ModuleWalkFuzzCheck(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "marlo_module_walk_fuzz: %s\n", what);
  std::abort();
}

const std::string& ModuleWalkFuzzFile() {
  static const std::string path = [] {
    static char folder[] = "/tmp/marlo-walk-fuzz-XXXXXX";
    ModuleWalkFuzzCheck(mkdtemp(folder) != nullptr, "no temporary folder");
    std::atexit([] {
      (void)std::remove((std::string(folder) + "/image.IBF").c_str());  // gone already is fine
      (void)std::remove(folder);
    });
    return std::string(folder) + "/image.IBF";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kModuleWalkFuzzMaxBytes) size = kModuleWalkFuzzMaxBytes;
  const std::string& path = ModuleWalkFuzzFile();
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  THex2bin model;
  model.ImageName = path;
  std::vector<SMarloModuleEntry> modules;
  if (!model.WalkModules(modules)) return 0;
  ModuleWalkFuzzCheck(!modules.empty() && modules.size() <= kMaxImageModules, "module count out of bounds");
  std::set<uint32_t> starts;
  for (const SMarloModuleEntry& module : modules) {
    ModuleWalkFuzzCheck(starts.insert(module.start).second, "a module taken twice");
    model.ImageName = path;
    if (!model.LoadImage(0, module.start)) continue;
    const uint32_t length = model.Header().GetHexField(kHeaderDataLength);
    uint64_t blocks = 0;
    for (bool skip : {false, true}) {
      blocks = 0;
      while (model.LoadImage(1, 0, false, skip)) {
        ModuleWalkFuzzCheck(model.GetBlock().size() <= kSendBlockBytes, "a block larger than 230 bytes");
        ModuleWalkFuzzCheck(++blocks <= length / kSendBlockBytes + 1, "more blocks than the length holds");
      }
    }
    (void)model.LoadImage(2);  // either answer is fine; only its safety is checked
    (void)model.LoadImage(5, module.start);
  }
  (void)model.LoadImage(3);
  return 0;
}
