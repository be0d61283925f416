// ZlibLibrary.h - the zlib functions the programs call, bound on first use.
//
// Compression is needed by some runs only (compressed stores, crypted files, the compressed
// XML readers, gzip answers of the server), while linking libz makes the dynamic linker map it and resolve
// its symbols at every start of every program built on the foundation. A program that also links the library
// (a test, a library of its own) keeps one copy: opening it by its installed name gives the one
// already loaded. The functions keep zlib's own types, so a call reads as it would against the
// linked library; the two stream starts are zlib's functions behind its inflateInit2 and
// deflateInit2 macros, which InflateInit2 and DeflateInit2 call the same way.
//
// Only the sources that call zlib include this header (it brings zlib.h with it).
#pragma once

#include <zlib.h>

struct SZlibLibrary {
  decltype(&compressBound) CompressBound;
  decltype(&compress2) Compress2;
  decltype(&uncompress) Uncompress;
  decltype(&crc32_z) Crc32;
  decltype(&inflateInit2_) InflateInit2Versioned;
  decltype(&inflate) Inflate;
  decltype(&inflateEnd) InflateEnd;
  decltype(&deflateInit2_) DeflateInit2Versioned;
  decltype(&deflateBound) DeflateBound;
  decltype(&deflate) Deflate;
  decltype(&deflateEnd) DeflateEnd;
  decltype(&gzdopen) GzDopen;
  decltype(&gzread) GzRead;
  decltype(&gzwrite) GzWrite;
  decltype(&gzerror) GzError;
  decltype(&gzeof) GzEof;
  decltype(&gzclose) GzClose;

  // inflateInit2 and deflateInit2 as zlib.h defines them: with the version and stream size of
  // the header the caller was compiled against.
  int InflateInit2(z_stream* stream, int windowBits) const {
    return InflateInit2Versioned(stream, windowBits, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
  }
  int DeflateInit2(z_stream* stream, int level, int method, int windowBits, int memoryLevel,
                   int strategy) const {
    return DeflateInit2Versioned(stream, level, method, windowBits, memoryLevel, strategy, ZLIB_VERSION,
                                 static_cast<int>(sizeof(z_stream)));
  }
};

// The bound functions, loaded on the first call from any thread. nullptr when libz cannot be
// loaded or lacks one of them; the first such call writes the reason to the process log.
const SZlibLibrary* ZlibLibrary();
