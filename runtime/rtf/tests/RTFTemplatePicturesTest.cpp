// RTFTemplatePicturesTest.cpp - embedded pictures: sizes, blips, conversions, options and the
// reference files, on pictures the tests draw themselves.
#include "rtf/RTFTemplate.h"

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "catalogue/store/QNStringtable.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/tests/support/LogCapture.h"
#include "platform/tests/support/TempFolder.h"
#include "rtf/tests/RtfTestServices.h"

namespace {

using CBitmap = std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)>;

constexpr const char* kImageError = "\r\n\\par\\pard *** Image Error! ***\\par\r\n";

std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char byte : bytes) {
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 0x0F];
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (size_t n = 0; n + 1 < hex.size(); n += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(n, 2), nullptr, 16));
  return bytes;
}

// A 24-bit picture whose upper half is white and lower half black.
CBitmap DrawPicture(unsigned width, unsigned height) {
  CBitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24),
                 &FreeImage_Unload);
  for (unsigned y = 0; y < height; ++y) {
    // The image library counts rows from the bottom.
    const BYTE level = y >= height / 2 ? 255 : 0;
    RGBQUAD colour{level, level, level, 0};
    for (unsigned x = 0; x < width; ++x) (void)FreeImage_SetPixelColor(bitmap.get(), x, y, &colour);
  }
  return bitmap;
}

// The grey level at the pixel, counted from the top-left corner.
int GreyAt(FIBITMAP* bitmap, unsigned x, unsigned yFromTop) {
  RGBQUAD colour{};
  const unsigned y = FreeImage_GetHeight(bitmap) - 1 - yFromTop;
  if (FreeImage_GetBPP(bitmap) == 8) {
    BYTE index = 0;
    (void)FreeImage_GetPixelIndex(bitmap, x, y, &index);
    return index;
  }
  (void)FreeImage_GetPixelColor(bitmap, x, y, &colour);
  return colour.rgbGreen;
}

void PutUint32(std::string& bytes, size_t offset, uint32_t value) {
  for (size_t n = 0; n < 4; ++n) bytes[offset + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
}

// The header record of an enhanced metafile whose frame is the size in HIMETRIC, and an end
// record.
std::string EnhancedMetafile(uint32_t widthHimetric, uint32_t heightHimetric) {
  std::string bytes(88 + 20, '\0');
  PutUint32(bytes, 0, 1);
  PutUint32(bytes, 4, 88);
  PutUint32(bytes, 32, widthHimetric);
  PutUint32(bytes, 36, heightHimetric);
  bytes.replace(40, 4, " EMF");
  PutUint32(bytes, 44, 0x10000);
  PutUint32(bytes, 48, static_cast<uint32_t>(bytes.size()));
  PutUint32(bytes, 52, 2);
  PutUint32(bytes, 88, 14);
  PutUint32(bytes, 92, 20);
  return bytes;
}

// One embedded picture group as its reference file holds it.
struct SPictureGroup {
  std::string header;  // from "\picw" (or "\picscalex") up to the blip
  std::string blip;    // "\pngblip", "\jpegblip" or "\emfblip"
  std::string tag;     // the decimal number after "\bliptag"
  std::string bytes;   // the picture's bytes
};

class RTFTemplatePicturesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_tempFiles.SetTempDir(m_references.Path()));
    m_services.m_tempFiles = &m_tempFiles;
  }

  std::string Picture(const std::string& name, FREE_IMAGE_FORMAT format, unsigned width, unsigned height) {
    const std::string path = m_pictures.PathOf(name);
    const CBitmap bitmap = DrawPicture(width, height);
    EXPECT_TRUE(FreeImage_Save(format, bitmap.get(), path.c_str(), 0)) << path;
    return path;
  }

  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = m_pictures.PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // The group behind the reference, as the expanded document shows it; fails the test when the
  // value is no reference or the group does not have its form.
  SPictureGroup Group(const CLunexString& reference) {
    const std::string opening = "{docitemref#";
    EXPECT_TRUE(reference.size() == opening.size() + 17 && reference.starts_with(opening) &&
                reference.find_first_not_of("0123456789abcdef", opening.size()) == reference.size() - 1 &&
                reference.ends_with("}"))
        << reference;
    RTFTemplate reader(&m_services, "RT", nullptr);
    reader.SetDocument(reference);
    const std::string group = reader.GetDocument(true);
    const std::string groupOpening = "\r\n{\\pict";
    const size_t headEnd = group.find(" \r\n");
    const size_t tag = group.rfind("\\bliptag", headEnd);
    const size_t blip = tag != std::string::npos ? group.rfind('\\', tag - 1) : std::string::npos;
    const std::string hex = headEnd != std::string::npos ? group.substr(headEnd + 3) : std::string();
    if (!group.starts_with(groupOpening) || blip == std::string::npos || blip < groupOpening.size() ||
        !hex.ends_with("}\r\n") || hex.find_first_not_of("0123456789abcdef") != hex.size() - 3) {
      ADD_FAILURE() << "no picture group: " << group.substr(0, 200);
      return {};
    }
    return {group.substr(groupOpening.size(), blip - groupOpening.size()), group.substr(blip, tag - blip),
            group.substr(tag + 8, headEnd - tag - 8), Unhex(hex.substr(0, hex.size() - 3))};
  }

  CBitmap Load(const std::string& bytes) {
    FIMEMORY* memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()));
    CBitmap bitmap(FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0),
                   &FreeImage_Unload);
    FreeImage_CloseMemory(memory);
    return bitmap;
  }

  CTempFolder m_pictures{"rtfpictures"};
  CTempFolder m_references{"rtfreferences"};
  CTmpFiles m_tempFiles;
  CTestRtfServices m_services;
};

TEST_F(RTFTemplatePicturesTest, SizesAndBlipsByKind) {
  const std::string png = Picture("p.png", FIF_PNG, 4, 3);
  const std::string jpeg = Picture("j.jpg", FIF_JPEG, 4, 3);
  const std::string bitmapFile = Picture("b.bmp", FIF_BMP, 4, 3);
  const std::string wide = Picture("w.png", FIF_PNG, 2200, 10);
  const std::string huge = Picture("h.png", FIF_PNG, 4400, 2);
  const std::string metafile = File("m.emf", EnhancedMetafile(2540, 1270));
  const std::string tiny = File("t.emf", EnhancedMetafile(10, 10));
  struct SCase {
    std::string path;
    std::string format;
    std::string header;
    std::string blip;
  };
  const SCase cases[] = {
      {png, "pic", "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex100\\picscaley100", "\\pngblip"},
      {jpeg, "JPG / s 50", "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex50\\picscaley50", "\\jpegblip"},
      {png, "auto", "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex100\\picscaley100", "\\pngblip"},
      // Goal sizes are 16-bit: halved until they fit, the scale doubled each time.
      {wide, "png", "\\picw2200\\pich10\\picwgoal16500\\pichgoal75\\picscalex200\\picscaley200", "\\pngblip"},
      {huge, "png/s30", "\\picw4400\\pich2\\picwgoal16500\\pichgoal8\\picscalex120\\picscaley120",
       "\\pngblip"},
      // 2540 x 1270 HIMETRIC are one inch by half an inch: 96 x 48 pixels on the screen.
      {metafile, "emf", "\\picw96\\pich48\\picwgoal1440\\pichgoal720\\picscalex100\\picscaley100",
       "\\emfblip"},
      {tiny, "emf/s70", "\\picscalex70\\picscaley70", "\\emfblip"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path + " " + c.format);
    RTFTemplate rtf(&m_services, "RT", nullptr);
    CLunexString value = c.path;
    ASSERT_TRUE(rtf.FormatValue(value, c.format));
    const SPictureGroup group = Group(value);
    EXPECT_EQ(group.header, c.header);
    EXPECT_EQ(group.blip, c.blip);
    EXPECT_EQ(group.tag, std::to_string(QNStringtable::HashName(c.path)));
    EXPECT_EQ(group.bytes, ReadBytes(c.path));
  }

  // Another kind the image library reads goes in as a JPEG copy of the same size.
  RTFTemplate rtf(&m_services, "RT", nullptr);
  CLunexString value = bitmapFile;
  ASSERT_TRUE(rtf.FormatValue(value, "pic"));
  const SPictureGroup converted = Group(value);
  EXPECT_EQ(converted.header, "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex100\\picscaley100");
  EXPECT_EQ(converted.blip, "\\jpegblip");
  const CBitmap copy = Load(converted.bytes);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(copy.get()), 4U);
  EXPECT_NE(converted.bytes, ReadBytes(bitmapFile));
}

TEST_F(RTFTemplatePicturesTest, PicturesThatCannotBeEmbedded) {
  const std::string png = Picture("p.png", FIF_PNG, 4, 3);
  const std::string fake = File("fake.png", "not a picture");
  const std::string missing = m_pictures.PathOf("missing.png");
  CLogCapture log;
  struct SCase {
    std::string path;
    std::string format;
    bool withTempFiles;
    bool formatted;
    std::string expected;
  };
  const SCase cases[] = {
      {missing, "pic", true, false, kImageError},
      {fake, "png", true, false, kImageError},
      {png, "pic", false, false, kImageError},  // no folder for the reference file
      // The automatic format takes what the image library does not read for a text.
      {missing, "auto", true, true, missing},
      {fake, "auto/s50", true, true, fake},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path + " " + c.format);
    m_services.m_tempFiles = c.withTempFiles ? &m_tempFiles : nullptr;
    RTFTemplate rtf(&m_services, "RT", nullptr);
    CLunexString value = c.path;
    EXPECT_EQ(rtf.FormatValue(value, c.format), c.formatted);
    EXPECT_EQ(value, c.expected);
  }
  EXPECT_NE(log.Text().find("[RTFTemplate: image error: '" + fake + "']\n"), std::string::npos) << log.Text();
  // An image-error text is RTF already; an automatic value that stayed text is escaped as text.
  m_services.m_tempFiles = &m_tempFiles;
  RTFTemplate rtf(&m_services, "RT", nullptr);
  rtf.SetDocument("[$]");
  CLunexString value = missing;
  (void)rtf.FormatValue(value, "pic");
  (void)rtf.InsertValue(value, 1, 1, false);
  EXPECT_EQ(rtf.GetDocument(false), '[' + std::string(kImageError) + "]");
  rtf.SetDocument("[$]");
  value = "{text}";
  (void)rtf.FormatValue(value, "auto");
  (void)rtf.InsertValue(value, 1, 1, false);
  EXPECT_EQ(rtf.GetDocument(false), "[{\\{text\\}}]");
}

TEST_F(RTFTemplatePicturesTest, OptionsMakeAJpegCopy) {
  // Upper half white, lower half black, in 8 x 8 blocks of one colour that JPEG keeps.
  const std::string png = Picture("p.png", FIF_PNG, 32, 16);
  struct SCase {
    std::string format;
    unsigned width;
    unsigned height;
    int topLeftGrey;
    bool grey;
  };
  const SCase cases[] = {
      {"pic/24bit", 32, 16, 255, false},
      {"pic/r90", 16, 32, 255, false},  // counter-clockwise: the top row becomes the left column
      {"pic/r270", 16, 32, 0, false},
      {"pic/r90/r180", 32, 16, 0, false},  // the later rotation of the list wins: upside down
      {"pic/vflip", 32, 16, 0, false},
      {"pic/hflip", 32, 16, 255, false},
      {"pic/inv", 32, 16, 0, false},
      {"pic/gray", 32, 16, 255, true},
      {"pic/8bit", 32, 16, 255, true},
      // Black and white and 4 bits are no JPEG depths: they go in as 8-bit grey and as 24 bits.
      {"pic/mono", 32, 16, 255, true},
      {"pic/monobay8x8/mono/inv", 32, 16, 0, true},
      {"pic/4bit", 32, 16, 255, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.format);
    RTFTemplate rtf(&m_services, "RT", nullptr);
    CLunexString value = png;
    ASSERT_TRUE(rtf.FormatValue(value, c.format));
    const SPictureGroup group = Group(value);
    EXPECT_EQ(group.blip, "\\jpegblip");
    const CBitmap copy = Load(group.bytes);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(copy.get()), c.width);
    EXPECT_EQ(FreeImage_GetHeight(copy.get()), c.height);
    EXPECT_EQ(FreeImage_GetColorType(copy.get()) == FIC_MINISBLACK, c.grey);
    EXPECT_NEAR(GreyAt(copy.get(), 0, 0), c.topLeftGrey, 16);
  }
  // Unknown options change nothing: the picture goes in as it is.
  RTFTemplate rtf(&m_services, "RT", nullptr);
  CLunexString value = png;
  ASSERT_TRUE(rtf.FormatValue(value, "pic/nothing"));
  const SPictureGroup group = Group(value);
  EXPECT_EQ(group.blip, "\\pngblip");
  EXPECT_EQ(group.bytes, ReadBytes(png));
}

TEST_F(RTFTemplatePicturesTest, MeasuredOncePerPathAndSharedReferences) {
  const std::string path = Picture("p.png", FIF_PNG, 4, 3);
  RTFTemplate rtf(&m_services, "RT", nullptr);
  CLunexString first = path;
  ASSERT_TRUE(rtf.FormatValue(first, "pic"));
  CLunexString again = path;
  ASSERT_TRUE(rtf.FormatValue(again, "pic"));
  EXPECT_EQ(again, first);  // the same picture and header share one reference file
  // The size is kept from the first measurement; the scale is each use's own.
  (void)Picture("p.png", FIF_PNG, 40, 30);
  CLunexString scaled = path;
  ASSERT_TRUE(rtf.FormatValue(scaled, "pic/s50"));
  EXPECT_NE(scaled, first);
  EXPECT_EQ(Group(scaled).header, "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex50\\picscaley50");
  EXPECT_EQ(Group(first).header, "\\picw4\\pich3\\picwgoal60\\pichgoal45\\picscalex100\\picscaley100");
  // A template of its own measures afresh.
  RTFTemplate other(&m_services, "RT", nullptr);
  CLunexString fresh = path;
  ASSERT_TRUE(other.FormatValue(fresh, "pic"));
  EXPECT_EQ(Group(fresh).header, "\\picw40\\pich30\\picwgoal600\\pichgoal450\\picscalex100\\picscaley100");
}

TEST_F(RTFTemplatePicturesTest, WrittenDocumentsCarryThePictureAndTheReferenceFileIsRegistered) {
  const std::string png = Picture("p.png", FIF_PNG, 4, 3);
  RTFTemplate rtf(&m_services, "RT", nullptr);
  CLunexString value = png;
  ASSERT_TRUE(rtf.FormatValue(value, "png"));
  const std::string referenceFile = m_references.PathOf(value + ".txt");
  const std::string group = ReadBytes(referenceFile);
  EXPECT_NE(group.find(Hex(ReadBytes(png)) + "}\r\n"), std::string::npos);
  rtf.SetDocument("{\\rtf1 [$]}");
  (void)rtf.InsertValue(value, 8, 1, false);
  ASSERT_TRUE(rtf.Write(m_pictures.PathOf("out.rtf")));
  EXPECT_EQ(ReadBytes(m_pictures.PathOf("out.rtf")), "{\\rtf1 [" + group + "]}");
  m_tempFiles.DeleteAll(false);
  EXPECT_FALSE(std::ifstream(referenceFile).good()) << "the registry deletes the reference file";
}

TEST_F(RTFTemplatePicturesTest, LinkedPicturesWithOptionsLinkTheJpegCopy) {
  const std::string png = Picture("p.png", FIF_PNG, 16, 8);
  RTFTemplate rtf(&m_services, "RT", nullptr);
  CLunexString value = png;
  ASSERT_TRUE(rtf.FormatValue(value, "expic/gray"));
  // The field names the copy in the picture folder: "~~PICTUREFOLDER~~", four backslashes, the name.
  const std::string field = value;
  const std::string folderMark = "~~PICTUREFOLDER~~\\\\\\\\";
  const size_t name = field.find(folderMark);
  ASSERT_NE(name, std::string::npos) << field;
  const std::string target =
      field.substr(name + folderMark.size(), field.find('"', name) - name - folderMark.size());
  EXPECT_TRUE(target.starts_with("_") && target.ends_with(".jpg")) << target;
  rtf.SetDocument("{[$]}");
  (void)rtf.InsertValue(value, 2, 1, false);
  ASSERT_TRUE(rtf.Write(m_pictures.PathOf("linked.rtf")));
  const CBitmap copy = Load(ReadBytes(m_pictures.PathOf("linked/" + target)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(FreeImage_GetColorType(copy.get()), FIC_MINISBLACK);
}

}  // namespace
