// CFeedDiagramDrawingHelperTest.cpp - the roll feed's feed diagram: its curve, titles, label
// format and picture.
#include "results/drawing/CFeedDiagramDrawingHelper.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <string>

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/CPointHost.h"
#include "platform/tests/support/TempFolder.h"
#include "results/details/CDetailsChart.h"

namespace {

const std::vector<std::pair<double, double>> kFeedPoints = {{10, 400}, {20, 250}, {40, 120}};

TEST(CFeedDiagramDrawingHelperTest, OneBlueCurveUnderTheFeedTitles) {
  CDetailsChart chart;
  chart.SetClientRect({0, 0, kFeedDiagramWidth, kFeedDiagramHeight});
  chart.Setup();
  chart.RemoveAllCurves();
  chart.Settings().ownsCurves = true;
  CFeedDiagramDrawingHelper::FillChart(chart, kFeedPoints);

  ASSERT_EQ(chart.GetCurves().size(), 1u);
  const auto curve = chart.GetCurves().find("FEED_CURVE");
  ASSERT_NE(curve, chart.GetCurves().end());
  const QNCurveStyle expected{0xFF0000, 0xFF0000, 0, 1};
  EXPECT_EQ(curve->second->m_style, expected);
  const auto* points = dynamic_cast<const CPointCurve*>(curve->second);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->GetPoints(), kFeedPoints);
  // The feed length goes up, the stroke rate across.
  EXPECT_EQ(chart.Axis(2).title, GetAppText("LABEL_VORSCHUB"));
  EXPECT_EQ(chart.Axis(1).title, GetAppText("LABEL_HUBZAHL"));
  // The value labels (of the feed length) lose the details chart's trailing zeros.
  EXPECT_EQ(chart.Axis(2).labelFormat, "%.2f");
  EXPECT_EQ(chart.Axis(1).labelFormat, "%#.2f");
  EXPECT_EQ(chart.Settings().bottomMargin, 4);
}

TEST(CFeedDiagramDrawingHelperTest, WritesAPictureOfTheDiagramSize) {
  CTempFolder folder("feed-diagram-test");
  const std::string file = folder.PathOf("feed.png");
  CFeedDiagramDrawingHelper helper;
  ASSERT_TRUE(helper.Draw(kFeedPoints, file));
  FIBITMAP* saved = FreeImage_Load(FIF_PNG, file.c_str(), 0);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(FreeImage_GetWidth(saved), 775u);
  EXPECT_EQ(FreeImage_GetHeight(saved), 270u);
  FreeImage_Unload(saved);
  // A folder that does not exist takes no picture.
  EXPECT_FALSE(helper.Draw(kFeedPoints, folder.PathOf("missing/feed.png")));
}

}  // namespace
