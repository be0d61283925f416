// CDIBTest.cpp - loading Windows bitmap files the test writes with FreeImage.
#include "results/pictures/CDIB.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/tests/support/TempFolder.h"

namespace {

// A 4 x 3 bitmap file of the bit count; at 8 bits its first table entry holds blue 0x10, green
// 0x20 and red 0x30 and every pixel uses it.
std::string WriteFixtureBitmap(const CTempFolder& folder, const char* name, int bitCount) {
  FreeImage_Initialise(FALSE);
  FIBITMAP* bitmap = FreeImage_Allocate(4, 3, bitCount);
  if (bitCount == 8) {
    RGBQUAD* table = FreeImage_GetPalette(bitmap);
    table[0].rgbBlue = 0x10;
    table[0].rgbGreen = 0x20;
    table[0].rgbRed = 0x30;
  }
  const std::string path = folder.PathOf(name);
  EXPECT_TRUE(FreeImage_Save(FIF_BMP, bitmap, path.c_str(), BMP_DEFAULT));
  FreeImage_Unload(bitmap);
  return path;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(CDIBTest, LoadAnswersForBitmapFiles) {
  CTempFolder folder("cdib-test");
  const std::string good24 = WriteFixtureBitmap(folder, "good24.bmp", 24);
  const std::string good8 = WriteFixtureBitmap(folder, "good8.bmp", 8);
  const std::string bytes = ReadWhole(good24);

  const std::string unsigned_ = folder.PathOf("unsigned.bmp");
  WriteWhole(unsigned_, "XY" + bytes.substr(2));
  // Headers intact, the last pixel row missing.
  const std::string cutShort = folder.PathOf("short.bmp");
  WriteWhole(cutShort, bytes.substr(0, bytes.size() - 12));
  // Only the file header.
  const std::string headerOnly = folder.PathOf("header.bmp");
  WriteWhole(headerOnly, bytes.substr(0, 14));

  struct Case {
    const char* name;
    std::string path;
    bool loads;
    int width;
    size_t paletteSize;
  };
  const Case cases[] = {
      {"missing", folder.PathOf("absent.bmp"), false, 0, 0},
      {"not BM", unsigned_, false, 0, 0},
      {"cut short", cutShort, false, 0, 0},
      {"file header only", headerOnly, false, 0, 0},
      {"24 bits", good24, true, 4, 0},
      {"8 bits", good8, true, 4, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDIB dib;
    EXPECT_EQ(dib.Load(c.path), c.loads);
    EXPECT_EQ(dib.IsLoaded(), c.loads);
    EXPECT_EQ(dib.GetWidth(), c.width);
    EXPECT_EQ(dib.GetPalette().size(), c.paletteSize);
  }
}

TEST(CDIBTest, PaletteSwapsTheStoredBlueAndRed) {
  CTempFolder folder("cdib-test");
  const std::string path = WriteFixtureBitmap(folder, "palette.bmp", 8);
  // The colour table follows the 14-byte file header and the 40-byte info header.
  const std::string bytes = ReadWhole(path);
  ASSERT_GE(bytes.size(), 57u);
  ASSERT_EQ(bytes.substr(54, 3), std::string("\x10\x20\x30"));

  CDIB dib;
  ASSERT_TRUE(dib.Load(path));
  EXPECT_EQ(dib.GetFileBitCount(), 8);
  EXPECT_EQ(dib.GetPalette()[0].red, 0x30);
  EXPECT_EQ(dib.GetPalette()[0].green, 0x20);
  EXPECT_EQ(dib.GetPalette()[0].blue, 0x10);
  // The pixels use that entry.
  EXPECT_EQ(dib.GetPixelColor(3, 2), 0x102030u);
}

TEST(CDIBTest, FailedLoadLeavesNothingBehind) {
  CTempFolder folder("cdib-test");
  CDIB dib;
  ASSERT_TRUE(dib.Load(WriteFixtureBitmap(folder, "first.bmp", 8)));
  EXPECT_FALSE(dib.Load(folder.PathOf("absent.bmp")));
  EXPECT_FALSE(dib.IsLoaded());
  EXPECT_TRUE(dib.GetPalette().empty());
}

}  // namespace
