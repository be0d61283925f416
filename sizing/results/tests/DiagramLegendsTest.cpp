// DiagramLegendsTest.cpp - the legends' rows, samples, colours and labels on the recording canvas.
#include "results/legends/DiagramLegends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/MotionChartColors.h"

namespace {

// Draws each legend on a canvas that records its calls as text, then compares the calls of one
// kind with strings worked out by hand. The legends here are 120 wide and split their height
// evenly into rows, with samples starting near the left edge and labels at x 30. Expected labels
// are looked up by key, so the tests do not depend on the wording of the texts. The chart colour
// source is shared state: the test that installs one has to remove it again, because the profile
// test compares with the default colours.
std::vector<CLunexString> Calls(const CRecordingChartCanvas& canvas, const char* prefix) {
  return canvas.GetCalls(prefix);
}

// The recorder writes colours in decimal, so 0xFF0000 at width 3 reads "SetPen 16711680 0 3".
CLunexString Pen(ChartColor color, int width) {
  return "SetPen " + std::to_string(color) + " 0 " + std::to_string(width);
}

// The y value is the top of the text: a row centred on 20 with a text 10 high gives 15.
CLunexString Text(int x, int y, const char* key) {
  return "TextOut " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(GetAppText(key));
}

// Colours as a preset file may hold them: a gradient for the working bar.
class CGradientWorkBarSource : public IMotionChartColorSource {
public:
  // Only the working bar departs from the defaults, so the other bars can still be compared with a
  // default MotionChartColors.
  MotionChartColors GetMotionChartColors() const override {
    MotionChartColors colors;
    // These values return in the recorded GradientRect in decimal: 0x112233 as 1122867, 0x445566
    // as 4478310, and 0.7 as 0.70.
    colors.workBar = {true, 0, 0x112233, 0x445566, 0.7};
    return colors;
  }
};

}  // namespace

TEST(DiagramLegendsTest, LineSamplesGrowWithTheLegend) {
  // The expected widths fit a hundredth of the legend height with a minimum of 3: height 200 would
  // give 2 and is raised to 3, while 500 gives 5.
  const struct {
    int height;
    int penWidth;
  } rows[] = {{100, 3}, {200, 3}, {300, 3}, {500, 5}, {1000, 10}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.height);
    CRecordingChartCanvas canvas({0, 0, 120, row.height});
    DrawRotativeDetailsLegend(canvas, {0, 0, 120, row.height});
    const std::vector<CLunexString> pens = Calls(canvas, "SetPen");
    // Three pens draw the lines and two outline the points. The count is asserted because the
    // indexing below would otherwise run past the end.
    ASSERT_EQ(pens.size(), 5u);
    EXPECT_EQ(pens[0], Pen(0xFF0000, row.penWidth));
    EXPECT_EQ(pens[1], Pen(0x147800, row.penWidth));
    EXPECT_EQ(pens[2], Pen(0x0000FF, row.penWidth));
  }
}

TEST(DiagramLegendsTest, DetailsLegendRowsSamplesAndLabels) {
  // Five rows of 40 pixels: centres 20, 60, 100, 140, 180.
  CRecordingChartCanvas canvas({0, 0, 120, 200});
  DrawLinearDetailsLegend(canvas, {0, 0, 120, 200});
  EXPECT_EQ(Calls(canvas, "MoveTo"),
            (std::vector<CLunexString>{"MoveTo 10,20", "MoveTo 10,60", "MoveTo 10,100"}));
  EXPECT_EQ(Calls(canvas, "LineTo"),
            (std::vector<CLunexString>{"LineTo 22,20", "LineTo 22,60", "LineTo 22,100"}));
  // The effective point filled in its colour, the working point white in its outline colour.
  EXPECT_EQ(Calls(canvas, "Ellipse"),
            (std::vector<CLunexString>{"Ellipse 12,135 22,145", "Ellipse 12,177 18,183"}));
  // The first three pens belong to the line samples, so the point outlines follow at 3 and 4; they
  // are 1 wide, not 3 like the lines.
  const std::vector<CLunexString> pens = Calls(canvas, "SetPen");
  ASSERT_EQ(pens.size(), 5u);
  EXPECT_EQ(pens[3], Pen(0x0000DC, 1));
  EXPECT_EQ(pens[4], Pen(0x5A00C8, 1));
  // 220 is 0x0000DC, the same colour as the outline of the effective point, and 16777215 is
  // 0xFFFFFF, white.
  EXPECT_EQ(Calls(canvas, "SetBrush"), (std::vector<CLunexString>{"SetBrush 220", "SetBrush 16777215"}));
  // Each label a quarter of the width in, centred on its row (texts are 10 high on the recorder).
  EXPECT_EQ(Calls(canvas, "TextOut"),
            (std::vector<CLunexString>{
                Text(30, 15, "IDC_CURVE_FMAX_LABEL"), Text(30, 55, "IDC_CURVE_FKB_LABEL"),
                Text(30, 95, "IDC_CURVE_FCONT_LABEL"), Text(30, 135, "IDC_EFF_POINT_FORCE_LABEL"),
                Text(30, 175, "IDC_WORKING_POINT_LABEL")}));
}

TEST(DiagramLegendsTest, LabelsThatDoNotMatchTheRowsAreLeftOut) {
  CRecordingChartCanvas canvas({0, 0, 120, 120});
  const ChartColor colors[3] = {1, 2, 3};
  // Two labels for three colours drop all the texts instead of labelling the first two rows; the
  // three line samples are still drawn.
  DrawCurveLegend(canvas, {0, 0, 120, 120}, colors, 0, {"A", "B"});
  EXPECT_EQ(Calls(canvas, "LineTo").size(), 3u);
  EXPECT_TRUE(Calls(canvas, "TextOut").empty());
  // Clearing keeps the first drawing out of the later counts, so the three texts and the absent
  // ellipses belong to the second drawing alone.
  canvas.ClearCalls();
  DrawCurveLegend(canvas, {0, 0, 120, 120}, colors, 0, {"A", "B", "C"});
  EXPECT_EQ(Calls(canvas, "TextOut").size(), 3u);
  EXPECT_TRUE(Calls(canvas, "Ellipse").empty());
}

TEST(DiagramLegendsTest, ProfileLegendsTakeTheChartColours) {
  CRecordingChartCanvas canvas({0, 0, 120, 120});
  DrawRotativeProfileLegend(canvas, {0, 0, 120, 120});
  // Default colours are the right expectation only while no source with other colours is
  // installed.
  const MotionChartColors colors;
  EXPECT_EQ(Calls(canvas, "SetPen"), (std::vector<CLunexString>{Pen(colors.distance, 3), Pen(colors.speed, 3),
                                                                Pen(colors.acceleration, 3)}));
  // Three rows of 40 pixels.
  EXPECT_EQ(Calls(canvas, "TextOut"),
            (std::vector<CLunexString>{Text(30, 15, "IDC_WINKEL_CHECK_LABEL"),
                                       Text(30, 55, "IDC_DREHZAHL_CHECK_LABEL"),
                                       Text(30, 95, "IDC_DREHBESCHLEUNIGUNG_CHECK_LABEL")}));
}

TEST(DiagramLegendsTest, OnTimeLegendDrawsSixBars) {
  const CGradientWorkBarSource source;
  SetMotionChartColorSource(&source);
  // Six rows of 40 pixels, bars 30 high centred on them.
  CRecordingChartCanvas canvas({0, 0, 120, 240});
  DrawOnTimeLegend(canvas, {0, 0, 120, 240});
  // Removed straight after drawing, since the source is a local object and the failing ASSERT
  // below would leave the test early with its address still installed.
  SetMotionChartColorSource(nullptr);
  const MotionChartColors colors;
  // Each bar starts 15 above its row's centre: the first row is centred on 20, so its bar runs
  // from 5 to 35.
  const auto fill = [](int top, ChartColor color) {
    return "FillRect 10," + std::to_string(top) + " 22," + std::to_string(top + 30) + " " +
           std::to_string(color);
  };
  // Acceleration, braking, then working as a gradient, speed gear, standstill with and without force.
  EXPECT_EQ(Calls(canvas, "FillRect"),
            (std::vector<CLunexString>{fill(5, colors.accelerationBar.solid), fill(45, colors.brakeBar.solid),
                                       fill(125, colors.speedGearBar.solid),
                                       fill(165, colors.waitWithPowerBar.solid),
                                       fill(205, colors.waitWithoutPowerBar.solid)}));
  // The third row, centred on 100, is drawn here from 85 to 115, which is why the filled bars
  // above jump from 45 to 125.
  EXPECT_EQ(Calls(canvas, "GradientRect"),
            (std::vector<CLunexString>{"GradientRect 10,85 22,115 1122867 4478310 0.70 1"}));
  const std::vector<CLunexString> texts = Calls(canvas, "TextOut");
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], Text(30, 15, "IDC_BESCHLEUNIGUNG_ONTIME_LABEL"));
  EXPECT_EQ(texts[5], Text(30, 215, "IDC_STILLSTAND_OHNE_KRAFT_ONTIME_LABEL"));
}
