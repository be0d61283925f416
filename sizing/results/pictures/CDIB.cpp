// CDIB.cpp - pictures decoded by FreeImage, kept as 32-bit pixels.
#include "results/pictures/CDIB.h"

#include <FreeImage.h>

#include <fstream>
#include <mutex>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "results/ResultsLimits.h"
#include "results/pictures/CRgbRaster.h"

namespace {

// Every method here that may be the first to use FreeImage calls this before anything else.
void InitialiseFreeImageOnce() {
  // FreeImage counts its initialisations, so the library's own start-up and this one agree.
  static std::once_flag once;
  // Threads that arrive during the first call wait until it has finished.
  std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// The formats of the system's picture loader that pictures in memory come in, in the order in
// which FreeImage's own probe tries them.
constexpr FREE_IMAGE_FORMAT kPictureLoaderFormats[] = {FIF_BMP, FIF_ICO, FIF_JPEG, FIF_GIF};

// The first of the accepted formats whose signature the data carries. Only these are asked:
// FreeImage's probe of every format runs each reader's check, camera-raw's among them, which
// allocates and clears large buffers for every picture and reads data no picture here is in.
FREE_IMAGE_FORMAT PictureLoaderFormatOf(FIMEMORY* stream) {
  // Each check starts at the first byte, where the signature lies. The position afterwards is
  // unspecified, so a caller seeks back before decoding.
  for (const FREE_IMAGE_FORMAT accepted : kPictureLoaderFormats) {
    FreeImage_SeekMemory(stream, 0, SEEK_SET);
    if (FreeImage_ValidateFromMemory(accepted, stream)) return accepted;
  }
  return FIF_UNKNOWN;
}

// One factor is widened before multiplying: 65536 by 65536 would wrap to 0 in 32 bits and pass any
// limit.
bool HasAtMostPixels(FIBITMAP* bitmap, int64_t maxPixels) {
  return static_cast<int64_t>(FreeImage_GetWidth(bitmap)) * FreeImage_GetHeight(bitmap) <= maxPixels;
}

// The places of a bitmap file's headers: the 14-byte file header, then the info header.
constexpr size_t kBitmapFileHeaderBytes = 14;
constexpr size_t kBitmapInfoHeaderBytes = 40;

// Little-endian: bytes 0x36 0x01 give 0x0136. The cast through uint8_t keeps a byte above 0x7F
// from being sign-extended. The caller must make sure that offset + 1 lies within the data.
uint32_t ReadBitmapWord(const std::string& bytes, size_t offset) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset])) |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 1])) << 8;
}
// The low word comes first; the shift binds tighter than the |, so no brackets are needed.
uint32_t ReadBitmapDword(const std::string& bytes, size_t offset) {
  return ReadBitmapWord(bytes, offset) | ReadBitmapWord(bytes, offset + 2) << 16;
}

// The whole file, when it is no larger than a bitmap may be.
bool ReadBitmapFileBytes(const CLunexString& path, std::string& bytes) {
  // Opened at its end, so that tellg gives the length.
  std::ifstream file(ToSystemPath(path), std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff length = file.tellg();
  // tellg answers -1 on failure. The limit is tested before resize, so an oversized file costs no
  // memory.
  if (length < 0 || length > kMaxBitmapFileBytes) return false;
  bytes.resize(static_cast<size_t>(length));
  file.seekg(0);
  // A short read sets the stream's fail state and gives false.
  return static_cast<bool>(file.read(bytes.data(), length));
}

// Returns false so that Load can log and leave in one statement.
bool RefuseBitmapFile(const CLunexString& path, const char* reason) {
  QNLogTrace::GetInstance().GetStream() << "CDIB::Load() " << reason << ": " << path << "\n";
  return false;
}

}  // namespace

CDIB::~CDIB() { Release(); }

// The pointer is cleared after unloading, so a second call does nothing further and the picture
// counts as empty.
void CDIB::Release() {
  if (m_bitmap != nullptr) FreeImage_Unload(m_bitmap);
  m_bitmap = nullptr;
  m_width = 0;
  m_height = 0;
  m_palette.clear();
  m_fileBitCount = 0;
}

// Works in stages: file signature and length, headers through FreeImage, the table and pixel
// ranges, then the decoding. The old picture goes first, so every failure leaves an empty one.
bool CDIB::Load(const CLunexString& path) {
  InitialiseFreeImageOnce();
  Release();
  std::string bytes;
  if (!ReadBitmapFileBytes(path, bytes)) return RefuseBitmapFile(path, "cannot read the file");
  // The size test comes first so that the two signature bytes, and the length read next, exist.
  if (bytes.size() < kBitmapFileHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M')
    return RefuseBitmapFile(path, "finds no bitmap signature");
  // Only a declared length beyond the data is refused; extra bytes after the bitmap are accepted.
  if (ReadBitmapDword(bytes, 2) > bytes.size()) return RefuseBitmapFile(path, "finds the file cut short");
  // FreeImage checks the headers before any of their sizes is used here.
  FIMEMORY* stream =
      FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  if (stream == nullptr) return RefuseBitmapFile(path, "cannot read the file");
  // Loads the headers without pixels, so the pixel count is known before memory for the picture is
  // taken.
  FIBITMAP* header = FreeImage_LoadFromMemory(FIF_BMP, stream, FIF_LOAD_NOPIXELS);
  const bool fits = header != nullptr && HasAtMostPixels(header, kMaxBitmapPixels);
  if (header != nullptr) FreeImage_Unload(header);
  // Both headers take 54 bytes; the last field read below ends at byte 50.
  if (!fits || bytes.size() < kBitmapFileHeaderBytes + kBitmapInfoHeaderBytes) {
    FreeImage_CloseMemory(stream);
    return RefuseBitmapFile(path, "finds no bitmap it can read");
  }
  const uint32_t bitsOffset = ReadBitmapDword(bytes, 10);
  const uint32_t infoSize = ReadBitmapDword(bytes, 14);
  // Width and height are signed in the header; a negative height marks rows stored from the top
  // down.
  const int64_t width = static_cast<int32_t>(ReadBitmapDword(bytes, 18));
  const int64_t height = static_cast<int32_t>(ReadBitmapDword(bytes, 22));
  const int bitCount = static_cast<int>(ReadBitmapWord(bytes, 28));
  int64_t imageSize = ReadBitmapDword(bytes, 34);
  const uint32_t coloursUsed = ReadBitmapDword(bytes, 46);
  // The stored rows are padded to 16 bits; the width and height are bounded above, so the
  // product cannot overflow.
  if (imageSize == 0)
    imageSize = ((bitCount * (width < 0 ? -width : width) + 15) / 16) * (height < 0 ? -height : height) * 2;
  // A count of 0 means the full table: 8 bits give 256 entries, 1 bit gives 2. Above 8 bits no
  // palette is kept.
  const int64_t colourCount = bitCount > 8 ? 0 : (coloursUsed != 0 ? coloursUsed : int64_t{1} << bitCount);
  const int64_t tableOffset = static_cast<int64_t>(kBitmapFileHeaderBytes) + infoSize;
  // The sums are in 64 bits, so large header values cannot wrap. A full table after a 40-byte info
  // header ends at 54 + 256 * 4 = 1078. This check is what keeps the palette loop below within the
  // data.
  if (colourCount > 256 || tableOffset + colourCount * 4 > static_cast<int64_t>(bytes.size()) ||
      static_cast<int64_t>(bitsOffset) + imageSize > static_cast<int64_t>(bytes.size())) {
    FreeImage_CloseMemory(stream);
    return RefuseBitmapFile(path, "finds the file cut short");
  }
  // Loading the headers has moved the position, so the decoder is sent back to the start.
  FreeImage_SeekMemory(stream, 0, SEEK_SET);
  FIBITMAP* decoded = FreeImage_LoadFromMemory(FIF_BMP, stream, 0);
  FreeImage_CloseMemory(stream);
  // Adopt calls Release, which clears the palette and the bit count, so both must be set after it.
  if (!Adopt(decoded)) return RefuseBitmapFile(path, "cannot decode the file");
  // The table stores blue, green, red and a reserved byte.
  for (int64_t i = 0; i < colourCount; ++i) {
    const size_t entry = static_cast<size_t>(tableOffset + i * 4);
    m_palette.push_back({static_cast<uint8_t>(bytes[entry + 2]), static_cast<uint8_t>(bytes[entry + 1]),
                         static_cast<uint8_t>(bytes[entry])});
  }
  // Kept from the file, because the stored pixels are 32-bit whatever the file had.
  m_fileBitCount = bitCount;
  return true;
}

// Saves a 24-bit copy, so the alpha channel is dropped and the picture itself stays unchanged. An
// empty picture gives false and a log line.
bool CDIB::SavePng(const CLunexString& path) const {
  InitialiseFreeImageOnce();
  FIBITMAP* opaque = m_bitmap != nullptr ? FreeImage_ConvertTo24Bits(m_bitmap) : nullptr;
  // The plugin query can also answer -1 for an unknown format, hence the comparison with TRUE.
  const bool saved = opaque != nullptr && FreeImage_IsPluginEnabled(FIF_PNG) == TRUE &&
                     FreeImage_Save(FIF_PNG, opaque, ToSystemPath(path).c_str(), PNG_DEFAULT) != FALSE;
  if (opaque != nullptr) FreeImage_Unload(opaque);
  if (!saved) QNLogTrace::GetInstance().GetStream() << "CDIB::SavePng() could not write " << path << "\n";
  return saved;
}

// Takes ownership of decoded in every case: it is kept, or unloaded once converted. Null empties
// the picture and gives false, so callers can pass a failed load straight in.
bool CDIB::Adopt(FIBITMAP* decoded) {
  Release();
  if (decoded == nullptr) return false;
  // The type is tested too, since 32 bits per pixel may also be a single float or integer sample.
  FIBITMAP* converted = FreeImage_GetBPP(decoded) == 32 && FreeImage_GetImageType(decoded) == FIT_BITMAP
                            ? decoded
                            : FreeImage_ConvertTo32Bits(decoded);
  // Unloaded before the null test, so a failed conversion does not leak the source.
  if (converted != decoded) FreeImage_Unload(decoded);
  if (converted == nullptr) return false;
  m_bitmap = converted;
  m_width = static_cast<int>(FreeImage_GetWidth(converted));
  m_height = static_cast<int>(FreeImage_GetHeight(converted));
  return true;
}

bool CDIB::LoadFromFile(const CLunexString& path) {
  InitialiseFreeImageOnce();
  const std::string systemPath = ToSystemPath(path);
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(systemPath.c_str(), 0);
  // The content decides first; the file name's extension is asked only when no signature is
  // recognised.
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(systemPath.c_str());
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
    // Empties the picture here because Adopt, which otherwise does so, is not reached.
    Release();
    return false;
  }
  return Adopt(FreeImage_Load(format, systemPath.c_str(), 0));
}

bool CDIB::LoadFromMemory(const uint8_t* data, size_t size, bool composeGif, int64_t maxPixels) {
  InitialiseFreeImageOnce();
  Release();
  // FreeImage takes the size as a 32-bit DWORD; a larger one would be cut by the cast below.
  if (data == nullptr || size == 0 || size > 0xFFFFFFFFu) return false;
  // FreeImage only reads from the stream; the cast drops the const it does not declare.
  FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size));
  if (stream == nullptr) return false;
  const FREE_IMAGE_FORMAT format = PictureLoaderFormatOf(stream);
  FIBITMAP* decoded = nullptr;
  bool fits = format != FIF_UNKNOWN;
  // Where the format can load headers alone, an oversized picture is refused before its pixels are
  // decoded.
  if (fits && FreeImage_FIFSupportsNoPixels(format)) {
    FreeImage_SeekMemory(stream, 0, SEEK_SET);
    FIBITMAP* header = FreeImage_LoadFromMemory(format, stream, FIF_LOAD_NOPIXELS);
    fits = header != nullptr && HasAtMostPixels(header, maxPixels);
    if (header != nullptr) FreeImage_Unload(header);
  }
  // Both the signature checks and the header load move the position.
  FreeImage_SeekMemory(stream, 0, SEEK_SET);
  if (fits)
    decoded = FreeImage_LoadFromMemory(format, stream, format == FIF_GIF && composeGif ? GIF_PLAYBACK : 0);
  FreeImage_CloseMemory(stream);
  // Checks the decoded picture itself, which also covers formats that could not be asked for their
  // headers alone.
  if (decoded != nullptr && !HasAtMostPixels(decoded, maxPixels)) {
    FreeImage_Unload(decoded);
    decoded = nullptr;
  }
  return Adopt(decoded);
}

bool CDIB::Create(int width, int height) {
  InitialiseFreeImageOnce();
  Release();
  if (width < 1 || height < 1) return false;
  FIBITMAP* bitmap =
      FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
  if (bitmap == nullptr) return false;
  m_bitmap = bitmap;
  m_width = width;
  m_height = height;
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(m_bitmap, y);
    // Alpha 0xFF makes every pixel opaque, so IsTransparent answers false and DrawTo paints it.
    for (int x = 0; x < width; ++x) line[x * 4 + FI_RGBA_ALPHA] = 0xFF;
  }
  return true;
}

uint32_t CDIB::GetPixelColor(int x, int y) const {
  if (m_bitmap == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  const BYTE* pixel = FreeImage_GetScanLine(m_bitmap, m_height - 1 - y) + x * 4;
  // Red is the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
  return static_cast<uint32_t>(pixel[FI_RGBA_RED]) | static_cast<uint32_t>(pixel[FI_RGBA_GREEN]) << 8 |
         static_cast<uint32_t>(pixel[FI_RGBA_BLUE]) << 16;
}

bool CDIB::IsTransparent(int x, int y) const {
  // Outside the picture counts as transparent, while GetPixelColor gives 0 there, the same value
  // as black.
  if (m_bitmap == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return true;
  return FreeImage_GetScanLine(m_bitmap, m_height - 1 - y)[x * 4 + FI_RGBA_ALPHA] == 0;
}

void CDIB::DrawTo(CRgbRaster& surface, int left, int top, int width, int height) const {
  if (m_bitmap == nullptr || width <= 0 || height <= 0) return;
  for (int row = 0; row < height; ++row) {
    // Picks the nearest source row by rounding down: 4 rows drawn 8 high take row 5 * 4 / 8 = 2
    // for target row 5. As row stays below height, the result stays below m_height.
    const int sourceY = static_cast<int>(static_cast<int64_t>(row) * m_height / height);
    for (int column = 0; column < width; ++column) {
      const int sourceX = static_cast<int>(static_cast<int64_t>(column) * m_width / width);
      if (!IsTransparent(sourceX, sourceY))
        surface.SetPixel(left + column, top + row, GetPixelColor(sourceX, sourceY));
    }
  }
}

// Blends neighbouring pixels, where DrawTo repeats or skips them, and writes every target pixel
// without asking for its alpha.
void CDIB::StretchTo(CRgbRaster& surface, int left, int top, int width, int height) const {
  if (m_bitmap == nullptr || width <= 0 || height <= 0) return;
  FIBITMAP* scaled = FreeImage_Rescale(m_bitmap, width, height, FILTER_BILINEAR);
  if (scaled == nullptr) return;
  for (int row = 0; row < height; ++row) {
    const BYTE* line = FreeImage_GetScanLine(scaled, height - 1 - row);
    for (int column = 0; column < width; ++column) {
      const BYTE* pixel = line + column * 4;
      surface.SetPixel(left + column, top + row,
                       static_cast<uint32_t>(pixel[FI_RGBA_RED]) |
                           static_cast<uint32_t>(pixel[FI_RGBA_GREEN]) << 8 |
                           static_cast<uint32_t>(pixel[FI_RGBA_BLUE]) << 16);
    }
  }
  // The scaled copy belongs to this method; m_bitmap keeps its own size.
  FreeImage_Unload(scaled);
}

// The sizes must match exactly, so the picture has to be created or loaded first; nothing is
// scaled.
bool CDIB::CopyFrom(const CRgbRaster& surface) {
  if (m_bitmap == nullptr || surface.GetWidth() != m_width || surface.GetHeight() != m_height) return false;
  for (int y = 0; y < m_height; ++y) {
    BYTE* line = FreeImage_GetScanLine(m_bitmap, m_height - 1 - y);
    for (int x = 0; x < m_width; ++x) {
      const uint32_t colour = surface.GetPixel(x, y);
      line[x * 4 + FI_RGBA_RED] = static_cast<BYTE>(colour & 0xFF);
      line[x * 4 + FI_RGBA_GREEN] = static_cast<BYTE>((colour >> 8) & 0xFF);
      line[x * 4 + FI_RGBA_BLUE] = static_cast<BYTE>((colour >> 16) & 0xFF);
      // The raster's colour supplies three channels only, so each copied pixel is made opaque.
      line[x * 4 + FI_RGBA_ALPHA] = 0xFF;
    }
  }
  return true;
}
