// OnTimeChartTest.cpp - the bars and titles of the on-time chart and its picture.
#include "motion/chart/OnTimeChart.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include "mechanics/tests/MechanicsTestSupport.h"
#include "motion/chart/CHistogramBars.h"
#include "motion/chart/CMKQNChart.h"
#include "motion/tests/POTTestSupport.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Feeds hand-set on-time data to the chart code and checks both the bars it builds and the
// pictures it writes. The controller stands between them: it hands out the data, or null when
// m_hasData is off, and its linear flag decides the unit of the load axis. BuildOnTimeHistogram
// turns that into a curve found in the chart under HISTOGRAM_BARS, and a repeated call on the same
// chart replaces the earlier bars. The render tests read the PNG back with FreeImage, so size and
// colour are checked on the file itself.
class CTestPOTController : public IPOTDataProvider {
public:
  explicit CTestPOTController(bool linear) : m_linear(linear) {}
  const APOTData* GetPOTData() const override { return m_hasData ? &m_data : nullptr; }
  bool IsLinearDrive() const override { return m_linear; }

  CTestPOTData m_data;
  bool m_hasData = true;

private:
  bool m_linear;
};

}  // namespace

using OnTimeChartTest = CMechanicsUnitTablesTest;

TEST_F(OnTimeChartTest, SixBarsOfOnTimeAndLoad) {
  CTestPOTController controller(false);
  CTestPOTData& data = controller.m_data;
  data.SetAccelerationOnTime(10);
  data.SetBrakeOnTime(20);
  data.SetSpeedGearOnTime(30);
  data.SetWorkOnTime(40);
  const CQNTechvalue accelerating("37", 5), braking("37", -3), working("37", 7);
  data.SetAccelerationMoment(&accelerating);
  data.SetBrakeMoment(&braking);
  data.SetWorkMoment(&working);
  CMKQNChart chart;
  chart.Setup();
  BuildOnTimeHistogram(controller, chart);
  EXPECT_EQ(chart.Axis(1).title, "[%]");
  EXPECT_EQ(chart.Axis(2).title, "[Nm]");
  const auto found = chart.GetCurves().find("HISTOGRAM_BARS");
  // Must hold before found is dereferenced below.
  ASSERT_NE(found, chart.GetCurves().end());
  // Casting to a reference throws std::bad_cast if the curve has another type, so a mismatch fails
  // the test instead of giving a null pointer.
  const auto& items = dynamic_cast<const CHistogramBars&>(*found->second).GetItems();
  ASSERT_EQ(items.size(), 6u);
  // Acceleration, brake, speed gear, work, wait with and without power; the brake load absolute.
  const double widths[] = {10, 20, 30, 40, 0, 0};
  // The brake moment of -3 appears as height 3, and the speed gear bar stays at 0 because no
  // moment was set for it.
  const double heights[] = {5, 3, 0, 7, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(items.at(i).width, widths[i]) << i;
    EXPECT_EQ(items.at(i).height, heights[i]) << i;
  }
  // The load axis ends at the tallest bar, here the work moment of 7.
  EXPECT_EQ(chart.GetAxisMax(2), 7);

  // Working points give the loads of the first bars.
  data.m_points = {{100, 9}, {50, -4}};
  CTestPOTController linear(true);
  linear.m_data.m_points = data.m_points;
  // The chart still holds the rotative bars; the new call has to replace both them and the [Nm]
  // title.
  BuildOnTimeHistogram(linear, chart);
  EXPECT_EQ(chart.Axis(2).title, "[N]");
  const auto& pointItems =
      dynamic_cast<const CHistogramBars&>(*chart.GetCurves().at("HISTOGRAM_BARS")).GetItems();
  // The height is the second number of the pair; the 100 in front of it is not the load.
  EXPECT_EQ(pointItems.at(0).height, 9);
  EXPECT_EQ(pointItems.at(1).height, 4) << "the brake's point by its magnitude too";
  // Two points cover only the first two bars, so the third has no load.
  EXPECT_EQ(pointItems.at(2).height, 0);

  linear.m_hasData = false;
  BuildOnTimeHistogram(linear, chart);
  // Without data the old bars are removed too, so a stale chart is not left behind.
  EXPECT_TRUE(chart.GetCurves().empty());
}

TEST_F(OnTimeChartTest, RenderOnTimeChartWritesAPicture) {
  CTempFolder folder("ontimechart");
  CTestPOTController controller(true);
  controller.m_data.SetWorkOnTime(100);
  const std::string path = folder.PathOf("ontime.png");
  ASSERT_TRUE(RenderOnTimeChart({0, 0, 300, 200}, &controller, path));
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(picture), 300u);
  EXPECT_EQ(FreeImage_GetHeight(picture), 200u);
  FreeImage_Unload(picture);
  EXPECT_FALSE(RenderOnTimeChart({0, 0, 300, 200}, nullptr, path));
}

TEST_F(OnTimeChartTest, ColorSwatches) {
  CTempFolder folder("swatch");
  const std::string path = folder.PathOf("swatch.png");
  ASSERT_TRUE(RenderColorSwatch(MakeChartColor(200, 10, 20), {5, 5, 25, 15}, path));
  FIBITMAP* picture = FreeImage_Load(FIF_PNG, path.c_str(), PNG_DEFAULT);
  ASSERT_NE(picture, nullptr);
  // The rectangle runs from 5 to 25 and from 5 to 15, so the picture is 20 by 10: the offset is
  // dropped and the far edges are exclusive.
  EXPECT_EQ(FreeImage_GetWidth(picture), 20u);
  EXPECT_EQ(FreeImage_GetHeight(picture), 10u);
  RGBQUAD pixel;
  // Column 19 and row 9 are the last valid indices, so the fill has to reach the corner of the
  // picture.
  ASSERT_TRUE(FreeImage_GetPixelColor(picture, 19, 9, &pixel));
  EXPECT_EQ(pixel.rgbRed, 200);
  EXPECT_EQ(pixel.rgbGreen, 10);
  EXPECT_EQ(pixel.rgbBlue, 20);
  FreeImage_Unload(picture);
  // Left and right are equal, so the width is 0 and no picture can be made.
  EXPECT_FALSE(RenderColorSwatch(0, {0, 0, 0, 10}, path));
  // A folder that does not exist cannot take the picture.
  EXPECT_FALSE(RenderColorSwatch(0, {0, 0, 4, 4}, folder.PathOf("missing/swatch.png")));
}
