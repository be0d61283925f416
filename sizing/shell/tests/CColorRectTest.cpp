// CColorRectTest.cpp - the bar painter and the colour setting's forms.
#include "shell/windows/CColorRect.h"

#include <gtest/gtest.h>

#include <fstream>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CIniFile.h"
#include "platform/tests/support/TempFolder.h"
#include "results/pictures/CRgbRaster.h"
#include "shell/windows/ColorSetting.h"

namespace {

// Puts the level into all three colour bytes, so 250 becomes 0xFAFAFA. A level above 255 would
// spill into the next byte.
uint32_t Grey(uint32_t level) { return level | level << 8 | level << 16; }

TEST(CColorRectTest, SplitGradientMeetsAtTheSplitLine) {
  CRgbRaster surface(100, 10, 0x123456);
  CColorRect bar(0, 0, 100, 10);
  bar.SetColors(0x000000, 0xFFFFFF);
  bar.Draw(surface);
  // The default split halves the 100 pixels, which leaves 50 steps on each side. Colour 1 lies on
  // the outer edges, and the pixels beside the split stop one step short of colour 2: 255 - 255 /
  // 50 = 250 at both 49 and 50. At 25, half way, it is 255 - 127 = 128.
  const struct {
    int x;
    uint32_t level;
  } cases[] = {{49, 250}, {50, 250}, {0, 0}, {99, 0}, {25, 128}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.x);
    EXPECT_EQ(surface.GetPixel(row.x, 5), Grey(row.level));
  }
}

TEST(CColorRectTest, VerticalDirectionAndFlatRectangle) {
  CRgbRaster surface(4, 20, 0x123456);
  CColorRect bar(0, 0, 4, 20);
  bar.SetDirection(4);
  bar.SetColors(0x000000, 0xFFFFFF);
  // The ratio counts from the bottom here: a quarter of 20 rows is 5, so 5 rows lie below the
  // split and 15 above it. The edges stop one step short of colour 2, at 255 - 51 = 204 for y = 19
  // and 255 - 17 = 238 for y = 0.
  bar.SetFillRatio(0.25);
  bar.Draw(surface);
  // Direction 4 puts colour 1 on the split line (y = 15) and colour 2 at both edges.
  EXPECT_EQ(surface.GetPixel(1, 19), Grey(0xFF - 0xFF / 5));
  EXPECT_EQ(surface.GetPixel(1, 15), Grey(0));
  EXPECT_EQ(surface.GetPixel(1, 14), Grey(0));
  EXPECT_EQ(surface.GetPixel(1, 0), Grey(0xFF - 0xFF / 15));

  CRgbRaster flat(10, 5, 0x123456);
  // Top and bottom are equal, yet row 2 is painted; row 3 keeps the background.
  CColorRect line(2, 1, 6, 1);
  line.SetColors(0x0000FF, 0x0000FF);
  line.Draw(flat);
  EXPECT_EQ(flat.GetPixel(3, 2), 0x0000FFu);
  EXPECT_EQ(flat.GetPixel(3, 3), 0x123456u);
}

TEST(CColorRectTest, FillRatioOnlyInsideZeroToOne) {
  CColorRect bar;
  bar.SetFillRatio(0.7);
  // Values outside the range are ignored, not clamped, so 0.7 survives both calls. The limit 1.0
  // itself is accepted.
  bar.SetFillRatio(1.5);
  bar.SetFillRatio(-0.1);
  EXPECT_DOUBLE_EQ(bar.GetFillRatio(), 0.7);
  bar.SetFillRatio(1.0);
  EXPECT_DOUBLE_EQ(bar.GetFillRatio(), 1.0);
}

TEST(CColorRectTest, BorderAndSolidSetting) {
  CRgbRaster surface(10, 10, 0x123456);
  CColorRect bar(1, 1, 9, 9);
  bar.SetColors(0x00FF00, 0xFFFFFF);
  bar.SetBorder(true);
  bar.Draw(surface);
  // The border takes colour 1. Right and bottom are exclusive, so (8, 8) is the last corner inside
  // and (9, 9) keeps the background.
  EXPECT_EQ(surface.GetPixel(1, 1), 0x00FF00u);
  EXPECT_EQ(surface.GetPixel(8, 8), 0x00FF00u);
  EXPECT_EQ(surface.GetPixel(9, 9), 0x123456u);

  ColorSetting solid;
  solid.kind = ColorSetting::kSolid;
  solid.solidColor = 0xABCDEF;
  // The setting's solid colour replaces the two colours given to the bar before.
  bar.DrawSetting(surface, solid);
  EXPECT_EQ(surface.GetPixel(4, 4), 0xABCDEFu);
}

class ColorSettingTest : public testing::Test {
protected:
  void SetUp() override { CQNSStore::RemoveIfPresent("SN0"); }
  void TearDown() override { CQNSStore::RemoveIfPresent("SN0"); }
  static CLunexString StoreText(const char* path) {
    CLunexString text;
    // Absent: the empty text.
    (void)CQNSStore::GetString(path, text);
    return text;
  }
  CTempFolder m_folder{"colors"};
};

TEST_F(ColorSettingTest, StoreForms) {
  ColorSetting gradient;
  gradient.gradientStart = 0x0000FF;
  ASSERT_TRUE(ColorSetting::WriteToStore(gradient, "SN0.BAR"));
  EXPECT_EQ(StoreText("SN0.BAR.COLORSTATUS"), "GRADIENT");
  EXPECT_EQ(StoreText("SN0.BAR.MIDDLE"), "0.3");
  // The store text has the low byte first, so 0x0000FF becomes FF0000 and 0x123456 below becomes
  // 563412.
  EXPECT_EQ(StoreText("SN0.BAR.COLOR_GRADIENT_START"), "FF0000");
  EXPECT_EQ(StoreText("SN0.BAR.COLOR_GRADIENT_END"), "FFFFFF");

  ColorSetting solid;
  solid.kind = ColorSetting::kSolid;
  solid.solidColor = 0x123456;
  ASSERT_TRUE(ColorSetting::WriteToStore(solid, "SN0.SOLID"));
  EXPECT_EQ(StoreText("SN0.SOLID.COLORSTATUS"), "SOLID");
  EXPECT_EQ(StoreText("SN0.SOLID.COLOR_SOLID"), "563412");
}

TEST_F(ColorSettingTest, IniFormAndUnknownKinds) {
  const std::string path = m_folder.PathOf("colors.ini");
  std::ofstream(path) << "[Plaid]\nColorStatus=Plaid\nColorSolid=5\n[Empty]\n";
  CIniFile ini(path, "SYSTEM");
  ColorSetting setting;
  setting.gradientStart = 7;
  // An unknown kind fails the read and leaves the caller's setting as it was, while a section
  // without any status succeeds as solid with colour 0.
  EXPECT_FALSE(ColorSetting::ReadFromIni(ini, "Plaid", "", setting));
  EXPECT_EQ(setting.kind, ColorSetting::kGradient);
  EXPECT_EQ(setting.gradientStart, 7u);
  EXPECT_TRUE(ColorSetting::ReadFromIni(ini, "Empty", "", setting));
  EXPECT_EQ(setting.kind, ColorSetting::kSolid);
  EXPECT_EQ(setting.solidColor, 0u);

  ColorSetting gradient;
  gradient.middle = 0.75;
  gradient.gradientStart = 255;
  ASSERT_TRUE(ColorSetting::WriteToIni(ini, "Bar", "Top", gradient));
  // "Top" is put in front of the key name, and the INI form writes six decimals where the store
  // has the short form.
  EXPECT_EQ(ini.GetString("TopMiddle", ""), "0.750000");
  ColorSetting read;
  read.kind = ColorSetting::kSolid;
  ASSERT_TRUE(ColorSetting::ReadFromIni(ini, "Bar", "Top", read));
  EXPECT_EQ(read.kind, ColorSetting::kGradient);
  EXPECT_DOUBLE_EQ(read.middle, 0.75);
  EXPECT_EQ(read.gradientStart, 255u);
  EXPECT_EQ(read.gradientEnd, 0xFFFFFFu);
}

}  // namespace
