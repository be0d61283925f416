// DIBLoadFuzz.cpp - libFuzzer target for the Windows bitmap reader.
//
// The input is a bitmap file, written to a private folder and loaded from there as the drawings
// load the catalogue's part pictures. Whatever it holds, a loaded picture stays within
// kMaxBitmapPixels, its palette only comes with at most 8 bits per pixel and never holds more
// than 256 entries (the header's colour count, which may exceed what the bit count can index),
// and every pixel can be read. The sanitizers watch every read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "results/ResultsLimits.h"
#include "results/pictures/CDIB.h"

namespace {

// Room for a picture of a few hundred pixels a side; the reader's faults lie in its headers.
constexpr size_t kDibFuzzMaxInput = 1024 * 1024;

// The file every input is written to, in a folder of its own that goes at exit.
class CDibFuzzFile {
public:
  CDibFuzzFile() {
    std::string folder = (std::filesystem::temp_directory_path() / "dib-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    m_folder = folder;
    m_path = folder + "/part.bmp";
  }
  ~CDibFuzzFile() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  CDibFuzzFile(const CDibFuzzFile&) = delete;
  CDibFuzzFile& operator=(const CDibFuzzFile&) = delete;

  void Write(const uint8_t* data, size_t size) const {
    FILE* file = std::fopen(m_path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    if (std::fclose(file) != 0) std::abort();
  }
  const std::string& Path() const { return m_path; }

private:
  std::string m_folder;
  std::string m_path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kDibFuzzMaxInput) return 0;
  static const CDibFuzzFile file;
  file.Write(data, size);
  CDIB dib;
  if (!dib.Load(CLunexString(file.Path()))) {
    if (dib.IsLoaded()) std::abort();
    return 0;
  }
  const int width = dib.GetWidth();
  const int height = dib.GetHeight();
  if (width < 1 || height < 1 || int64_t{width} * height > kMaxBitmapPixels) std::abort();
  const int bits = dib.GetFileBitCount();
  if (bits <= 8) {
    if (dib.GetPalette().size() > 256) std::abort();
  } else if (!dib.GetPalette().empty()) {
    std::abort();
  }
  // Every pixel is read once; the sum (it cannot wrap) ties the reads to a check.
  uint64_t sum = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) sum += dib.GetPixelColor(x, y) + (dib.IsTransparent(x, y) ? 1u : 0u);
  }
  if (dib.GetPixelColor(-1, 0) != 0 || dib.GetPixelColor(width, height - 1) != 0) std::abort();
  if (sum == 0 && dib.GetPixelColor(0, 0) != 0) std::abort();
  return 0;
}
