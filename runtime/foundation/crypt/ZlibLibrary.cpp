// ZlibLibrary.cpp - binding libz by its installed name.
#include "foundation/crypt/ZlibLibrary.h"

#include <string>

#include "foundation/log/SystemLibraryLog.h"

namespace {

// The name zlib is installed under; the functions bound here keep their signatures across its
// versions of that name.
constexpr const char* kZlibLibraryName = "libz.so.1";

// The bound library, or nullptr with the reason in the log.
const SZlibLibrary* LoadZlibLibrary() {
  static SZlibLibrary functions{};
  const auto bindAll = [](const auto& bind) {
    bind("compressBound", functions.CompressBound);
    bind("compress2", functions.Compress2);
    bind("uncompress", functions.Uncompress);
    bind("crc32_z", functions.Crc32);
    bind("inflateInit2_", functions.InflateInit2Versioned);
    bind("inflate", functions.Inflate);
    bind("inflateEnd", functions.InflateEnd);
    bind("deflateInit2_", functions.DeflateInit2Versioned);
    bind("deflateBound", functions.DeflateBound);
    bind("deflate", functions.Deflate);
    bind("deflateEnd", functions.DeflateEnd);
    bind("gzdopen", functions.GzDopen);
    bind("gzread", functions.GzRead);
    bind("gzwrite", functions.GzWrite);
    bind("gzerror", functions.GzError);
    bind("gzeof", functions.GzEof);
    bind("gzclose", functions.GzClose);
  };
  return BindSystemLibraryOrLog("zlib: no library", kZlibLibraryName, bindAll) ? &functions : nullptr;
}

}  // namespace

const SZlibLibrary* ZlibLibrary() {
  static const SZlibLibrary* const library = LoadZlibLibrary();
  return library;
}
