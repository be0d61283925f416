// CPresetChartColorsTest.cpp - the motion charts drawn in the presets' colours.
#include "shell/data/CPresetChartColors.h"

#include <FreeImage.h>
#include <cairo/cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/chart/CHistogramBars.h"
#include "motion/chart/CProfileChart.h"
#include "motion/chart/OnTimeChart.h"
#include "motion/tests/POTTestSupport.h"
#include "platform/tests/support/TempFolder.h"
#include "results/legends/DiagramLegends.h"
#include "shell/windows/ColorSetting.h"

namespace {

// cairo and fontconfig keep the fonts the charts loaded for the life of the process; they are
// released at the end so that the leak check sees only what the tests leave.
class CChartFontCacheRelease : public testing::Environment {
public:
  // Cairo's reset comes first because its font caches hold fontconfig objects, and these have to
  // be let go before FcFini tears the library down. Googletest runs an environment's TearDown
  // after the last test, when the charts are gone.
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
// The initializer registers the environment before main runs the tests. Googletest takes ownership
// of the object, so nothing here may delete it.
const testing::Environment* const kChartFontCacheRelease =
    testing::AddGlobalTestEnvironment(new CChartFontCacheRelease);

// The colour source is installed for the length of one test, so a test may swap or clear it
// without touching the next one.
class CPresetChartColorsTest : public CMechanicsUnitTablesTest {
protected:
  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    SetMotionChartColorSource(&m_source);
  }
  void TearDown() override {
    // The source is a member of the fixture, so its address is withdrawn before the fixture is
    // destroyed.
    SetMotionChartColorSource(nullptr);
    CMechanicsUnitTablesTest::TearDown();
  }
  // A failed ASSERT leaves only this helper, not the calling test, which then goes on. The bitmap
  // belongs to the caller of FreeImage_Load and is unloaded on the one path where it exists.
  static void ExpectPictureSize(const std::string& path, unsigned width, unsigned height) {
    FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
    ASSERT_NE(picture, nullptr) << path;
    EXPECT_EQ(FreeImage_GetWidth(picture), width);
    EXPECT_EQ(FreeImage_GetHeight(picture), height);
    FreeImage_Unload(picture);
  }

  CPresetChartColors m_source;
};

class CPOTProvider : public IPOTDataProvider {
public:
  // The pointer leads into this object, so the provider has to outlive the chart call that reads
  // it. Tests fill m_data before they pass the provider on.
  const APOTData* GetPOTData() const override { return &m_data; }
  bool IsLinearDrive() const override { return false; }
  CTestPOTData m_data;
};

TEST_F(CPresetChartColorsTest, ChartsTakeThePresetsColours) {
  const MotionChartColors colors = GetMotionChartColors();
  EXPECT_EQ(colors.distance, 0x0000FFu);
  EXPECT_EQ(colors.speed, 0x008000u);
  EXPECT_EQ(colors.acceleration, 0xFF0000u);
  EXPECT_EQ(colors.jerk, 0x4D4D4Du);
  EXPECT_EQ(colors.phaseMarker, 0xC0C0C0u);
  // The bars pair with the expected colours by index, so both arrays change together with the
  // bound of 6 in the loop. The work bar stands at index 3 here, but at index 2 in the legend
  // test.
  const ChartBarColor* bars[] = {&colors.accelerationBar,  &colors.brakeBar,
                                 &colors.speedGearBar,     &colors.workBar,
                                 &colors.waitWithPowerBar, &colors.waitWithoutPowerBar};
  const ChartColor expected[] = {0x807346, 0x19A6FF, 0x739199, 0x8AE667, 0xBFB68F, 0x26EBFF};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(bars[i]->gradient);
    EXPECT_EQ(bars[i]->solid, expected[i]);
  }
  // The on-time bars are filled with them.
  CPOTProvider controller;
  controller.m_data.SetWorkOnTime(40);
  CMKQNChart chart;
  BuildOnTimeHistogram(controller, chart);
  // A missing key or a curve of another type throws here, which googletest reports as a failure of
  // this test.
  const auto& items = dynamic_cast<const CHistogramBars&>(*chart.GetCurves().at("HISTOGRAM_BARS")).GetItems();
  // Six items are expected although only the work time was set. The ASSERT also guards the access
  // to index 3 below.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[3].fillKind, CHistogramItem::kSolid);
  EXPECT_EQ(items[3].solidColor, 0x8AE667u);

  // Without a source the motion core keeps its own colours.
  SetMotionChartColorSource(nullptr);
  // With the source cleared, the colours equal those of a default-constructed MotionChartColors.
  EXPECT_EQ(GetMotionChartColors().distance, MotionChartColors().distance);
}

TEST_F(CPresetChartColorsTest, AGradientSettingBecomesAGradientBar) {
  ColorSetting setting;
  setting.kind = ColorSetting::kGradient;
  setting.gradientStart = 0x112233;
  setting.gradientEnd = 0x445566;
  setting.middle = 0.7;
  CHistogramItem item;
  MakeHistogramItem(10, 5, CPresetChartColors::ToBarColor(setting), item);
  EXPECT_EQ(item.fillKind, CHistogramItem::kGradient);
  EXPECT_EQ(item.gradientColor1, 0x112233u);
  EXPECT_EQ(item.gradientColor2, 0x445566u);
  // An exact comparison of doubles holds because 0.7 is handed through without arithmetic.
  EXPECT_EQ(item.gradientShare, 0.7);
  EXPECT_EQ(item.width, 10);
  EXPECT_EQ(item.height, 5);
}

TEST_F(CPresetChartColorsTest, PicturesComeOutAtTheirSizes) {
  CTempFolder folder("presetcharts");
  CPOTProvider controller;
  controller.m_data.SetWorkOnTime(100);
  const std::string onTime = folder.PathOf("ontime.png");
  ASSERT_TRUE(RenderOnTimeChart({0, 0, 300, 200}, &controller, onTime));
  ExpectPictureSize(onTime, 300, 200);

  CMPChart chart;
  CreateOffscreenChart({0, 0, 500, 270}, chart);
  // Only the distance curve is present; the other three are passed empty, so the picture has to
  // come out with a single curve.
  ProfileCurveData distance;
  distance.present = true;
  distance.points = {{0, 0}, {1, 2}};
  distance.unit = "m";
  chart.SetProfileCurves(distance, {}, {}, {}, false);
  const std::string profile = folder.PathOf("profile.png");
  ASSERT_TRUE(RenderChartToPicture(chart, nullptr, -1, profile));
  ExpectPictureSize(profile, 500, 270);
}

TEST_F(CPresetChartColorsTest, LegendsTakeThePresetsColours) {
  CRecordingChartCanvas canvas({0, 0, 120, 120});
  DrawLinearProfileLegend(canvas, {0, 0, 120, 120});
  // The pens carry the colours in decimal: 0x0000FF is 255, 0x008000 is 32768 and 0xFF0000 is
  // 16711680, the distance, speed and acceleration colours of the first test.
  EXPECT_EQ(canvas.GetCalls("SetPen"),
            (std::vector<CLunexString>{"SetPen 255 0 3", "SetPen 32768 0 3", "SetPen 16711680 0 3"}));

  // The canvas keeps recording across drawings, so the first legend's calls are dropped before the
  // FillRect calls are counted.
  canvas.ClearCalls();
  DrawOnTimeLegend(canvas, {0, 0, 120, 240});
  // Acceleration, braking, working, speed gear, standstill with and without force.
  const ChartColor expected[] = {0x807346, 0x19A6FF, 0x8AE667, 0x739199, 0xBFB68F, 0x26EBFF};
  const std::vector<CLunexString> bars = canvas.GetCalls("FillRect");
  ASSERT_EQ(bars.size(), 6u);
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    // The colour is the last field of the recorded call, so the text after the last blank is
    // compared. For the first bar, 0x807346 reads 8418118.
    EXPECT_EQ(bars[i].Mid(bars[i].ReverseFind(' ') + 1), CLunexString(std::to_string(expected[i])));
  }
}

}  // namespace
