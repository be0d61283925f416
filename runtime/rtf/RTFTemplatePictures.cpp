// RTFTemplatePictures.cpp - pictures embedded in RTF documents: prepared, measured, converted and
// kept in reference files.
//
// An embedded picture becomes a short reference "{docitemref#<header id><bytes id>}" in the
// document; the picture group itself ("{\pict" with size header, blip kind, tag and the bytes
// as hexadecimal digits) goes into the reference file of that name in the temporary folder,
// which GetDocument(true) and Write put in place. The ids come from the process-wide name
// table, so one text always gives one id and equal pictures share one reference file.
//
// The image library reads, measures and converts pictures; PNG and JPEG are embedded as they
// are, other kinds it reads are converted to JPEG first, and an enhanced metafile, which it does
// not read, is measured by the system picture loader. A picture is measured once per path.
#include "rtf/RTFTemplate.h"

#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/store/QNStringtable.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/desktop/SystemPicture.h"
#include "platform/files/FileSystem.h"
#include "rtf/IRTFTemplateServices.h"
#include "rtf/RtfLimits.h"
#include "rtf/internal/RtfImageLibrary.h"

namespace {

constexpr const char* kImageErrorText = "\r\n\\par\\pard *** Image Error! ***\\par\r\n";

constexpr double kTwipsPerPixel = 15.0;
constexpr int64_t kHimetricPerInch = 2540;

struct SRtfPictureOption {
  std::string_view option;
  int value;
};

// Rotations in degrees; when several are given the last of this list wins.
constexpr std::array<SRtfPictureOption, 3> kRtfRotations = {{{"/r90", 90}, {"/r180", 180}, {"/r270", 270}}};
// The dither algorithms of "/mono"; when several are given the last of this list wins.
constexpr std::array<SRtfPictureOption, 6> kRtfDitherAlgorithms = {{{"/monofs", FID_FS},
                                                                    {"/monobay4x4", FID_BAYER4x4},
                                                                    {"/monobay8x8", FID_BAYER8x8},
                                                                    {"/monoclu6x6", FID_CLUSTER6x6},
                                                                    {"/monoclu8x8", FID_CLUSTER8x8},
                                                                    {"/monoclu16x16", FID_CLUSTER16x16}}};

using CRtfBitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

// The path as the system names the file: "/" separators, each component in its stored case.
std::string RtfPictureSystemPath(const CLunexString& path) {
  std::string resolved;
  (void)ResolvePathCase(path, resolved);  // components not found stay as given
  return resolved;
}

// The image library's format of an existing file, from its content, else from its name;
// FIF_UNKNOWN when there is no such file, no image library or the library cannot read the format.
FREE_IMAGE_FORMAT RtfImageFormat(const SRtfImageLibrary* image, const std::string& systemPath) {
  if (image == nullptr || !CheckFilePath(systemPath, kCheckPathReadable)) return FIF_UNKNOWN;
  FREE_IMAGE_FORMAT format = image->GetFileType(systemPath.c_str(), 0);
  if (format == FIF_UNKNOWN) format = image->GetFIFFromFilename(systemPath.c_str());
  return format != FIF_UNKNOWN && image->FIFSupportsReading(format) != FALSE ? format : FIF_UNKNOWN;
}

// A known format says the image library is there.
CRtfBitmap LoadRtfBitmap(const SRtfImageLibrary* image, const std::string& systemPath,
                         FREE_IMAGE_FORMAT format, int flags) {
  if (format == FIF_UNKNOWN) return {nullptr, nullptr};
  return {image->Load(format, systemPath.c_str(), flags), image->Unload};
}

// Saves the bitmap as JPEG into a new temporary file, which the path then names. JPEG holds
// 8-bit grey and 24-bit colour only: other grey pictures (black and white, 4 bits) are widened
// to 8-bit grey, everything else to 24 bits. False, the path unchanged and a log line, when there
// is no temporary folder or the save fails.
bool SaveRtfJpeg(const SRtfImageLibrary& image, FIBITMAP* bitmap, CTmpFiles* tempFiles, CLunexString& path) {
  const CLunexString target = tempFiles != nullptr ? tempFiles->CreateTempName("jpg") : CLunexString();
  CRtfBitmap widened(nullptr, image.Unload);
  const unsigned depth = image.GetBPP(bitmap);
  const bool grey = image.GetColorType(bitmap) == FIC_MINISBLACK;
  if (image.GetImageType(bitmap) != FIT_BITMAP || (depth != 24 && !(depth == 8 && grey))) {
    widened.reset(grey && depth < 8 ? image.ConvertToGreyscale(bitmap) : image.ConvertTo24Bits(bitmap));
    bitmap = widened.get();
  }
  if (target.empty() || bitmap == nullptr ||
      image.Save(FIF_JPEG, bitmap, target.c_str(), JPEG_DEFAULT) == FALSE) {
    QNLogTrace::GetInstance().GetStream() << "[RTFTemplate: picture conversion error: '" << path << "']\n";
    return false;
  }
  path = target;
  return true;
}

// The scale in percent: the number after "/s" in the options, else 100.
int RtfPictureScale(const CLunexString& options) {
  const size_t found = options.find("/s");
  int scale = 100;
  if (found != CLunexString::npos) {
    const char* digits = options.data() + found + 2;
    const char* end = options.data() + options.size();
    if (digits != end && *digits >= '0' && *digits <= '9') {
      int parsed = 0;
      if (std::from_chars(digits, end, parsed).ec == std::errc()) scale = parsed;
    }
  }
  return scale;
}

}  // namespace

CTmpFiles* RTFTemplate::GetTempFiles() const {
  return m_services != nullptr ? m_services->GetTempFiles() : nullptr;
}

bool RTFTemplate::PrepareImage(CLunexString& path, const CLunexString& options) {
  const std::string systemPath = RtfPictureSystemPath(path);
  const SRtfImageLibrary* image = RtfImageLibrary();
  const FREE_IMAGE_FORMAT format = RtfImageFormat(image, systemPath);
  const bool withOptions = options.find('/') != CLunexString::npos;
  // Without options the header tells whether the library reads the file.
  CRtfBitmap bitmap = LoadRtfBitmap(image, systemPath, format, withOptions ? 0 : FIF_LOAD_NOPIXELS);
  if (bitmap == nullptr) return false;
  if (!withOptions) {
    RememberMeasure(path, systemPath, format, image->GetWidth(bitmap.get()), image->GetHeight(bitmap.get()));
    return true;
  }
  const auto hasOption = [&options](std::string_view option) {
    return options.find(option) != CLunexString::npos;
  };
  bool changed = false;
  const auto take = [&bitmap, &changed](FIBITMAP* converted) {
    if (converted == nullptr) return;
    bitmap.reset(converted);
    changed = true;
  };
  if (hasOption("/24bit")) take(image->ConvertTo24Bits(bitmap.get()));
  int angle = 0;
  for (const SRtfPictureOption& rotation : kRtfRotations) {
    if (hasOption(rotation.option)) angle = rotation.value;
  }
  if (angle != 0) take(image->Rotate(bitmap.get(), angle, nullptr));
  if (hasOption("/vflip")) changed = image->FlipVertical(bitmap.get()) != FALSE || changed;
  if (hasOption("/hflip")) changed = image->FlipHorizontal(bitmap.get()) != FALSE || changed;
  if (hasOption("/inv")) changed = image->Invert(bitmap.get()) != FALSE || changed;
  if (hasOption("/mono")) {
    int algorithm = FID_FS;
    for (const SRtfPictureOption& dither : kRtfDitherAlgorithms) {
      if (hasOption(dither.option)) algorithm = dither.value;
    }
    take(image->Dither(bitmap.get(), static_cast<FREE_IMAGE_DITHER>(algorithm)));
  }
  if (hasOption("/gray")) take(image->ConvertToGreyscale(bitmap.get()));
  if (hasOption("/8bit")) take(image->ConvertTo8Bits(bitmap.get()));
  if (hasOption("/4bit")) take(image->ConvertTo4Bits(bitmap.get()));
  const unsigned width = image->GetWidth(bitmap.get());
  const unsigned height = image->GetHeight(bitmap.get());
  if (!changed) {
    RememberMeasure(path, systemPath, format, width, height);
  } else if (SaveRtfJpeg(*image, bitmap.get(), GetTempFiles(), path)) {
    RememberMeasure(path, path, FIF_JPEG, width, height);
  }
  // A failed save leaves the picture as it was, to be measured as it is stored (a turn may have
  // changed the size the bitmap has now).
  return true;
}

int RTFTemplate::PictureHeader(const CLunexString& path, CLunexString& header, int scale) {
  auto [entry, added] = m_pictureCache.try_emplace(path);
  SPictureMeasure& measure = entry->second;
  if (added) {
    const std::string systemPath = RtfPictureSystemPath(path);
    const SRtfImageLibrary* image = RtfImageLibrary();
    const FREE_IMAGE_FORMAT format = RtfImageFormat(image, systemPath);
    // The header is all that measuring needs; formats that cannot load it alone load whole.
    const CRtfBitmap bitmap = LoadRtfBitmap(image, systemPath, format, FIF_LOAD_NOPIXELS);
    CLunexString bytes;
    int32_t widthHimetric = 0;
    int32_t heightHimetric = 0;
    if (bitmap != nullptr) {
      measure = {format, true, image->GetWidth(bitmap.get()), image->GetHeight(bitmap.get()), {}};
    } else if (ReadTextFile(systemPath, bytes) &&
               MeasureSystemPicture(bytes, widthHimetric, heightHimetric)) {
      const int64_t dpi = GetScreenLogicalDpi();
      measure = {FIF_UNKNOWN,
                 true,
                 static_cast<unsigned>(widthHimetric * dpi / kHimetricPerInch),
                 static_cast<unsigned>(heightHimetric * dpi / kHimetricPerInch),
                 {}};
    }
    measure.systemPath = systemPath;
  }
  header.clear();
  if (!measure.measured) return measure.fileType;
  double goalWidth = measure.width * kTwipsPerPixel;
  double goalHeight = measure.height * kTwipsPerPixel;
  // Doubled once per halving below; 64 bits hold any scale a format gives through all of them.
  long long shownScale = scale;
  if (goalWidth == 0 || goalHeight == 0) {
    header.Format("\\picscalex%lld\\picscaley%lld", shownScale, shownScale);
    return measure.fileType;
  }
  while (goalWidth >= kRtfMaxGoalSize || goalHeight >= kRtfMaxGoalSize) {
    goalWidth /= 2;
    goalHeight /= 2;
    shownScale *= 2;
  }
  header.Format("\\picw%u\\pich%u\\picwgoal%.0f\\pichgoal%.0f\\picscalex%lld\\picscaley%lld", measure.width,
                measure.height, goalWidth, goalHeight, shownScale, shownScale);
  return measure.fileType;
}

void RTFTemplate::RememberMeasure(const CLunexString& path, const std::string& systemPath, int fileType,
                                  unsigned width, unsigned height) {
  // The first measurement of a path stays, as PictureHeader keeps it.
  (void)m_pictureCache.try_emplace(path, SPictureMeasure{fileType, true, width, height, systemPath});
}

std::string RTFTemplate::KnownSystemPath(const CLunexString& path) const {
  const auto known = m_pictureCache.find(path);
  return known != m_pictureCache.end() && !known->second.systemPath.empty() ? known->second.systemPath
                                                                            : RtfPictureSystemPath(path);
}

bool RTFTemplate::ConvertToJpeg(CLunexString& path) {
  const std::string systemPath = KnownSystemPath(path);
  const SRtfImageLibrary* image = RtfImageLibrary();
  const CRtfBitmap bitmap = LoadRtfBitmap(image, systemPath, RtfImageFormat(image, systemPath), 0);
  if (bitmap == nullptr || !SaveRtfJpeg(*image, bitmap.get(), GetTempFiles(), path)) return false;
  RememberMeasure(path, path, FIF_JPEG, image->GetWidth(bitmap.get()), image->GetHeight(bitmap.get()));
  return true;
}

void RTFTemplate::BlipTag(const CLunexString& path, CLunexString& text) {
  if (path.empty()) return;
  text += "\\bliptag" + std::to_string(QNStringtable::HashName(path));
}

bool RTFTemplate::EmbedPicture(CLunexString& value, const CLunexString& options, bool automatic) {
  CLunexString path = value;
  if (!PrepareImage(path, options) && automatic) return true;
  m_pictureInserted = true;
  const int scale = RtfPictureScale(options);
  CLunexString header;
  const int fileType = PictureHeader(path, header, scale);
  const char* blip = nullptr;
  if (fileType == FIF_PNG) {
    blip = "\\pngblip";
  } else if (fileType == FIF_JPEG) {
    blip = "\\jpegblip";
  } else if (fileType == FIF_UNKNOWN) {
    if (!header.empty()) blip = "\\emfblip";
  } else if (ConvertToJpeg(path) && PictureHeader(path, header, scale) == FIF_JPEG) {
    blip = "\\jpegblip";
  }
  if (blip != nullptr && WritePictureReference(path, header, blip, value)) return true;
  QNLogTrace::GetInstance().GetStream() << "[RTFTemplate: image error: '" << value << "']\n";
  value = kImageErrorText;
  return false;
}

bool RTFTemplate::WritePictureReference(const CLunexString& path, const CLunexString& header,
                                        const char* blip, CLunexString& reference) {
  CTmpFiles* tempFiles = GetTempFiles();
  const CLunexString folder = GetReferenceFolder();
  // EmbedPicture measured the path before it writes its reference.
  const std::string systemPath = KnownSystemPath(path);
  CLunexString bytes;
  if (folder.empty() || !ReadTextFile(systemPath, bytes) || bytes.empty() ||
      bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  QNStringtable& names = QNStringtable::Instance();
  CLunexString name;
  name.Format("{docitemref#%08x%08x}", static_cast<unsigned>(names.GetKey(header)),
              static_cast<unsigned>(names.GetKey(bytes)));
  CLunexString group = "\r\n{\\pict" + header + blip;
  BlipTag(path, group);
  CLunexString hex;
  BytesToHex(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), hex);
  group += " \r\n" + hex + "}\r\n";
  const CLunexString file = folder + "/" + name + ".txt";
  if (!WriteTextFile(group, file)) return false;
  // An unregistered file is only left behind in the temporary folder; the reference is good.
  (void)tempFiles->Register(CTmpFiles::kDefaultFileSet, file);
  m_outsidePictureSize += hex.size();
  reference = name;
  return true;
}
