// DiagramLegends.cpp - the legends' rows, samples and labels.
#include "results/legends/DiagramLegends.h"

#include <algorithm>

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/MotionChartColors.h"
#include "results/details/DetailsCurveColors.h"

namespace {

// The details diagrams' curves: maximum, short-time and continuous.
constexpr ChartColor kDetailsLineColors[3] = {kDetailsMaximumColor, kDetailsShortTimeColor,
                                              kDetailsContinuousColor};

// Each label left-aligned at a quarter of the width, vertically centred on its row; nothing when
// the labels do not match the rows.
void DrawLegendLabels(IChartCanvas& canvas, const ChartRect& rect, const std::vector<int>& rowCentres,
                      const std::vector<CLunexString>& labelKeys) {
  // Equal counts also keep rowCentres[i] within range in the loop below.
  if (labelKeys.size() != rowCentres.size()) return;
  // The samples end at about a twelfth plus a tenth of the width, so a quarter leaves a gap: at
  // width 240 they end at 44 and the text starts at 60.
  const int x = rect.left + rect.Width() / 4;
  for (size_t i = 0; i < labelKeys.size(); ++i) {
    const CLunexString text = GetAppText(labelKeys[i]);
    const ChartSize extent = canvas.GetTextExtent(text);
    // The y given is the top of the text, hence half its height is taken off: centre 50 and height
    // 14 give 43.
    canvas.TextOut({x, rowCentres[i] - extent.cy / 2}, text);
  }
}

// Joins what the details legends share: the three line colours, two point rows and the working
// point's label. The array reference makes the compiler insist on exactly three line keys.
void DrawDetailsLegend(IChartCanvas& canvas, const ChartRect& rect, const char* const (&lineKeys)[3],
                       const char* effectivePointKey) {
  // Three lines and two points make five rows, so five keys have to be passed or no label appears.
  DrawCurveLegend(canvas, rect, kDetailsLineColors, 2,
                  {lineKeys[0], lineKeys[1], lineKeys[2], effectivePointKey, "IDC_WORKING_POINT_LABEL"});
}

// Without point rows there are three rows and three keys. The colours are asked for on each call,
// so a legend follows the chart colours current at drawing time.
void DrawProfileLegend(IChartCanvas& canvas, const ChartRect& rect, const char* const (&lineKeys)[3]) {
  const MotionChartColors colors = GetMotionChartColors();
  const ChartColor lineColors[3] = {colors.distance, colors.speed, colors.acceleration};
  DrawCurveLegend(canvas, rect, lineColors, 0, {lineKeys[0], lineKeys[1], lineKeys[2]});
}

// Shared by the rotative and the main spindle legend, so a change here shows in both.
constexpr const char* kRotativeLineKeys[3] = {"IDC_CURVE_MMAX_LABEL", "IDC_CURVE_MKB_LABEL",
                                              "IDC_CURVE_MCONT_LABEL"};

}  // namespace

// Computes the row centres once, then draws the line samples, the point samples and the labels
// from them, so all three stay aligned. The order of the keys must be the order of the rows: lines
// first, then points.
void DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect, const ChartColor (&lineColors)[3],
                     int pointRows, const std::vector<CLunexString>& labelKeys) {
  const int height = rect.Height();
  const int width = rect.Width();
  // A negative pointRows counts as 0, which also keeps the divisor below at 6 or more.
  const int rows = 3 + std::max(pointRows, 0);
  // b is half a row: height 200 with two point rows gives 200 / 10 = 20, and centres 20, 60, 100,
  // 140 and 180 below the top. The remainder of the division stays unused at the bottom.
  const int b = height / (rows * 2);
  std::vector<int> rowCentres;
  for (int i = 0; i < rows; ++i) rowCentres.push_back(rect.top + b + 2 * b * i);

  // Thicker samples on larger legends, never thinner than 3 pixels.
  const int penWidth = std::max(3, height / 100);
  // The pen width above stays 3 up to a height of 399 and becomes 4 at 400.
  const int lineLeft = rect.left + width / 12;
  for (int i = 0; i < 3; ++i) {
    canvas.SetPen(lineColors[i], 0, penWidth);
    canvas.MoveTo({lineLeft, rowCentres[i]});
    canvas.LineTo({lineLeft + width / 10, rowCentres[i]});
  }
  // rowCentres[3] exists only from one point row on, so this test also guards the index; the same
  // holds for index 4 below.
  if (pointRows >= 1) {
    // The diameter is a twentieth of the height, 10 at a height of 200, where the offset of 5 puts
    // the circle's centre on the row.
    const int side = height * 10 / 200;
    const int top = rowCentres[3] - 5;
    const int left = rect.left + width / 10;
    canvas.SetPen(kDetailsEffectivePointColor, 0, 1);
    canvas.SetBrush(kDetailsEffectivePointColor);
    canvas.Ellipse({left, top, left + side, top + side});
  }
  if (pointRows >= 2) {
    // A smaller circle than the one above: 6 at a height of 200, where the offset of 3 is half of
    // it.
    const int side = height * 6 / 200;
    const int top = rowCentres[4] - 3;
    const int left = rect.left + width / 10;
    canvas.SetPen(kDetailsWorkingPointColor, 0, 1);
    // The fill has a colour of its own, unlike the effective point, whose outline and fill are the
    // same.
    canvas.SetBrush(kDetailsPointFillColor);
    canvas.Ellipse({left, top, left + side, top + side});
  }
  DrawLegendLabels(canvas, rect, rowCentres, labelKeys);
}

void DrawRotativeDetailsLegend(IChartCanvas& canvas, const ChartRect& rect) {
  DrawDetailsLegend(canvas, rect, kRotativeLineKeys, "IDC_EFF_POINT_LABEL");
}

void DrawLinearDetailsLegend(IChartCanvas& canvas, const ChartRect& rect) {
  // The force labels replace the rotative ones row by row; colours and samples stay those of the
  // other details legends.
  constexpr const char* lineKeys[3] = {"IDC_CURVE_FMAX_LABEL", "IDC_CURVE_FKB_LABEL",
                                       "IDC_CURVE_FCONT_LABEL"};
  DrawDetailsLegend(canvas, rect, lineKeys, "IDC_EFF_POINT_FORCE_LABEL");
}

void DrawMainSpindleDetailsLegend(IChartCanvas& canvas, const ChartRect& rect) {
  DrawDetailsLegend(canvas, rect, kRotativeLineKeys, "IDC_EFF_POINT_LABEL");
}

void DrawS1DetailsLegend(IChartCanvas& canvas, const ChartRect& rect) {
  // Only the first two line labels differ from the rotative legend.
  constexpr const char* lineKeys[3] = {"IDC_CURVE_MKZ10_LABEL", "IDC_CURVE_MKZ60_LABEL",
                                       "IDC_CURVE_MCONT_LABEL"};
  DrawDetailsLegend(canvas, rect, lineKeys, "IDC_EFF_POINT_LABEL");
}

void DrawLinearProfileLegend(IChartCanvas& canvas, const ChartRect& rect) {
  constexpr const char* lineKeys[3] = {"IDC_WEG_CHECK_TRAPEZ_LABEL", "IDC_GESCHWINDIGKEIT_CHECK_TRAPEZ_LABEL",
                                       "IDC_BESCHLEUNIGUNG_CHECK_TRAPEZ_LABEL"};
  DrawProfileLegend(canvas, rect, lineKeys);
}

void DrawRotativeProfileLegend(IChartCanvas& canvas, const ChartRect& rect) {
  constexpr const char* lineKeys[3] = {"IDC_WINKEL_CHECK_LABEL", "IDC_DREHZAHL_CHECK_LABEL",
                                       "IDC_DREHBESCHLEUNIGUNG_CHECK_LABEL"};
  DrawProfileLegend(canvas, rect, lineKeys);
}

void DrawOnTimeLegend(IChartCanvas& canvas, const ChartRect& rect) {
  const MotionChartColors colors = GetMotionChartColors();
  // The order must match the label keys at the end of the function, since bar and label are paired
  // by index alone.
  const ChartBarColor* bars[6] = {&colors.accelerationBar,  &colors.brakeBar,
                                  &colors.workBar,          &colors.speedGearBar,
                                  &colors.waitWithPowerBar, &colors.waitWithoutPowerBar};
  const int height = rect.Height();
  const int width = rect.Width();
  // Six rows of height 2b fill the rectangle: height 240 gives b = 20, centres 20 to 220 in steps
  // of 40, and bars 30 high with gaps of 10.
  const int b = height / 12;
  const int barHeight = height / 8;
  const int left = rect.left + width / 12;
  std::vector<int> rowCentres;
  for (int i = 0; i < 6; ++i) {
    const int centre = rect.top + b + 2 * b * i;
    rowCentres.push_back(centre);
    // The bottom is the top plus barHeight, not the centre plus half, so an odd height loses no
    // pixel: 25 runs from centre - 12 to centre + 13.
    const ChartRect bar{left, centre - barHeight / 2, left + width / 10, centre - barHeight / 2 + barHeight};
    if (bars[i]->gradient) {
      canvas.GradientRect(bar, bars[i]->start, bars[i]->end, bars[i]->middle, 1);
    } else {
      canvas.FillRect(bar, bars[i]->solid);
    }
  }
  DrawLegendLabels(canvas, rect, rowCentres,
                   {"IDC_BESCHLEUNIGUNG_ONTIME_LABEL", "IDC_VERZOEGERUNG_ONTIME_LABEL",
                    "IDC_BEARBEITUNG_ONTIME_LABEL", "IDC_EILGANG_ONTIME_LABEL",
                    "IDC_STILLSTAND_KRAFT_ONTIME_LABEL", "IDC_STILLSTAND_OHNE_KRAFT_ONTIME_LABEL"});
}
