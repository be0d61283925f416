// CLL16PlotPainter.cpp - laying out and painting the report's charts for a given rectangle.
#include "results/report/CLL16PlotPainter.h"

#include <algorithm>

#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/rotaryknife/CRotaryKnifeController.h"
#include "motion/chart/CMKQNDrawingHelper.h"
#include "motion/chart/CPointHost.h"
#include "motion/chart/CProfileChart.h"
#include "motion/chart/IProfileDiagramSource.h"
#include "motion/chart/OnTimeChart.h"
#include "motion/controller/CMotionProfileController.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/special/CRotaryKnifeProcessData.h"
#include "results/details/CDetailsChart.h"
#include "results/details/CDetailsDrawingHelper.h"
#include "results/details/DetailsCurveStyles.h"
#include "results/drawing/CArrangementDrawingHelper.h"
#include "results/drawing/CElementsChainDrawing.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

// The presets' shade: the grid lines and bands of printed charts.
constexpr ChartColor kReportShadeColor = 0xDCDCDC;
constexpr ChartColor kReportBackground = 0xFFFFFF;
constexpr ChartColor kCpmCurveColor = 0x00FF00;
// A printer's text output draws without clipping to its rectangle.
constexpr int kReportTextNoClip = 0x100;
constexpr int kReportAxisDivisions = 11;

// Hands the points to the painter as a curve or point set of the style, the width replaced by
// the given one (a marker size for sets).
template <class Curve>
void HandReportCurve(CLL16PlotPainter& painter, const CDetailsAssistent::CurvePointList& points,
                     const char* id, const SDetailsCurveStyle& style, int width) {
  // Without points no curve is handed over, so an empty column or kind sets nothing under its id.
  if (points.empty()) return;
  std::vector<std::pair<double, double>> pairs;
  for (const CDetailsAssistent::SCurvePoint& point : points) pairs.emplace_back(point.x, point.y);
  Curve curve;
  CMKQNDrawingHelper::SetCurvePoints(pairs, curve, style.line, style.fill, style.kind, width);
  painter.SetCurve(id, &curve);
}

}  // namespace

// ApplyDiagramSettings calls this first and then takes its band and grid colours from
// m_shadeColor, so the shade is back at the preset for each such diagram. The label format writes
// two decimals: 5 becomes 5.00.
void CLL16PlotPainter::Setup() {
  for (const int axis : {1, 2, 4, 8}) Axis(axis).labelFormat = "%#.2f";
  m_shadeColor = kReportShadeColor;
}

// In the text mapping mode the base class draws the text as it is. In other modes the canvas's
// alignment is set to 0 for the call and put back afterwards, because it belongs to the caller's
// canvas. A format of 0 becomes right-centred there, and the no-clip bit is added: 0x25 goes out
// as 0x125.
void CLL16PlotPainter::DrawTextInRect(IChartCanvas& canvas, const CLunexString& text, const ChartRect& rect,
                                      int format) {
  if (canvas.GetMappingMode() == kChartTextMappingMode) {
    CMKQNChart::DrawTextInRect(canvas, text, rect, format);
    return;
  }
  const int previous = canvas.SetTextAlign(0);
  CMKQNChart::DrawTextInRect(canvas, text, rect,
                             (format == 0 ? kChartTextRightCentred : format) | kReportTextNoClip);
  (void)canvas.SetTextAlign(previous);  // The previous alignment comes back; its answer is ours.
}

// Sets the layout for the motion profile and on-time charts; the CPM and characteristic line
// diagrams use ApplyDiagramSettings instead. Callers run it before their own changes, since it
// overwrites titles' alignment and direction, label formats and tick counts.
void CLL16PlotPainter::PrepareChart(const ChartRect& rect, IChartCanvas& canvas) {
  PlotChartSettings& settings = Settings();
  SetBackgroundColor(kReportBackground);
  Axis(1).titleAlignment = "CENTER";
  Axis(2).titleAlignment = "TOP";
  // Tick lengths follow the rectangle, so a chart keeps its proportions at any print size: a
  // height of 400 gives 8, a width of 1000 also gives 8.
  SetXTickLength(rect.Height() * 2 / 100);
  SetYTickLength(rect.Width() * 2 / 250);
  settings.gridEnabled = true;
  settings.gridAfterCurves = false;
  settings.gridColor = kReportShadeColor;
  settings.drawAxisLines = true;
  for (const int axis : {1, 2, 4, 8}) Axis(axis).labelFormat = "%#.2f";
  Axis(1).tickCount = kReportAxisDivisions;
  Axis(2).tickCount = kReportAxisDivisions;
  Axis(4).titleAlignment = "TOP";
  Axis(8).titleAlignment = "TOP";
  for (const int axis : {2, 4, 8}) Axis(axis).titleVertical = true;
  // A printed chart: no window edge, the axis at the bottom.
  settings.drawEdge = false;
  settings.xAxisAtBottom = true;
  // A canvas that reports no font height leaves the height already in the settings.
  if (const int height = canvas.GetFontHeight(); height > 0) settings.fontHeight = height;
}

// Sets the layout with shaded horizontal bands for the CPM and characteristic line diagrams. It
// leaves axis titles, curves and ranges to the caller, which must set them before RenderChart.
void CLL16PlotPainter::ApplyDiagramSettings(const ChartRect& rect, IChartCanvas& canvas) {
  Setup();
  PlotChartSettings& settings = Settings();
  SetBackgroundColor(kReportBackground);
  settings.gridEnabled = true;
  settings.gridAfterCurves = false;
  settings.horizontalBands = true;
  settings.verticalBands = false;
  settings.bandColor = m_shadeColor;
  settings.gridPenStyle = 0;
  // The bands are filled with the shade itself, so grid lines of the same colour would vanish in
  // them; the grid takes a colour derived from it.
  settings.gridColor = CDetailsChart::DarkerGridColor(m_shadeColor);
  SetXTickLength(rect.Height() * 2 / 150);
  SetYTickLength(rect.Width() * 2 / 250);
  if (const int height = canvas.GetFontHeight(); height > 0) settings.fontHeight = height;
}

// Paints what the settings, axes and curves hold at this moment, so callers finish those first.
// The order is the stacking: background, scales, grid, curves, axis lines on top. The plot
// rectangle starts as the whole rectangle and is read again once the scales have been fitted.
void CLL16PlotPainter::RenderChart(const ChartRect& rect, IChartCanvas& canvas) {
  canvas.SetPen(0x000000, 0, 1);
  SetClientRect(rect);
  SetPlotRect(rect);
  DrawBackground(canvas, rect);
  // The font must be selected before the scales are measured, or the room left for the labels
  // would not match the text drawn.
  canvas.SetFont(Settings().fontHeight, false);
  // Laying the plot area out needs the labels' room, which the scales measure; the curves and
  // the grid then lie in what they leave.
  DrawScalesAndFitPlot(canvas);
  const ChartRect& plotRect = GetPlotRect();
  // The curves are drawn in two passes, 0 and 1. gridAfterCurves moves the grid from below pass 0
  // to between the passes; pass 1 lies above the grid either way. Both layouts in this painter set
  // the flag to false.
  if (Settings().gridEnabled && !Settings().gridAfterCurves) DrawGrid(canvas, plotRect);
  DrawCurves(canvas, plotRect, 0);
  if (Settings().gridEnabled && Settings().gridAfterCurves) DrawGrid(canvas, plotRect);
  DrawCurves(canvas, plotRect, 1);
  if (Settings().drawAxisLines) DrawAxisLines(canvas, plotRect);
}

// Draws the one CPM curve over the length. An empty list leaves the canvas untouched, and the
// range code below relies on that, as it reads the first point.
void CLL16PlotPainter::DrawCpmDiagram(const ChartRect& rect, IChartCanvas& canvas,
                                      const std::vector<std::pair<double, double>>& points) {
  if (points.empty()) return;
  ApplyDiagramSettings(rect, canvas);
  Axis(2).title = GetAppText("LABEL_CPM");
  Axis(1).title = GetAppText("LABEL_LAENGE");
  SetLabelFormat("%.2f");
  RemoveAllCurves();
  Settings().ownsCurves = true;
  CPointCurve curve;
  CMKQNDrawingHelper::SetCurvePoints(points, curve, kCpmCurveColor, kCpmCurveColor, 0, 1);
  SetCurve("CURVE_CPM", &curve);
  // With two points half the first length is kept free on both sides: lengths 100 and 300 give an
  // axis from 50 to 350.
  if (points.size() == 2) SetXAxisRange(points[0].first / 2, points[1].first + points[0].first / 2);
  double largest = points.front().second;
  for (const auto& point : points) largest = std::max(largest, point.second);
  // The axis starts at 0 and leaves half the largest value as headroom: a peak of 80 gives 0 to
  // 120, so the curve tops out at two thirds of the height.
  SetYAxisRange(0, 1.5 * largest);
  RenderChart(rect, canvas);
}

// Collects the assistant's curves and point sets into an emptied chart, scales the axes over them
// and renders. Without an assistant nothing is drawn.
void CLL16PlotPainter::DrawCharacteristicLines(const ChartRect& rect, IChartCanvas& canvas,
                                               CDetailsAssistent* assistant) {
  if (assistant == nullptr) return;
  ApplyDiagramSettings(rect, canvas);
  RemoveAllCurves();
  Settings().ownsCurves = true;
  Axis(1).titleAlignment = "CENTER";
  Axis(2).titleAlignment = "TOP";
  CLunexString xLabel, yLabel;
  assistant->GetAxisLabels(xLabel, yLabel, false);
  // An empty label leaves the axis's present title; the bottom margin is set only together with an
  // X title.
  if (!xLabel.IsEmpty()) {
    Axis(1).title = xLabel;
    Settings().bottomMargin = 4;
  }
  if (!yLabel.IsEmpty()) Axis(2).title = yLabel;
  // Marker sizes grow with the rectangle: a height of 400 gives 12 for the ordinary sets and 20
  // for the effective point, which so stands out.
  const int markerSize = rect.Height() * 6 / 200;
  const int effectiveSize = rect.Height() * 10 / 200;

  CDetailsDrawingHelper helper(assistant);
  CDetailsAssistent::CurvePointList lines[4];
  if (helper.GetCharacteristicCurves(lines[0], lines[1], lines[2], lines[3], false)) {
    // The styles are matched to the curves by position, so the order of the arguments above must
    // stay that of kDetailsLineStyles.
    for (int column = 0; column < 4; ++column) {
      const SDetailsCurveStyle& style = kDetailsLineStyles[column];
      HandReportCurve<CPointCurve>(*this, lines[column], style.id, style, style.width);
    }
  }
  CDetailsAssistent::CurvePointList points;
  // The reduced short-time curve before the reduced continuous one.
  for (const SDetailsCurveOfKind& reduced : {kDetailsReducedCurves[1], kDetailsReducedCurves[0]}) {
    if (CDetailsDrawingHelper::GetCurveKind(reduced.kind, *assistant, false, points))
      HandReportCurve<CPointCurve>(*this, points, reduced.style.id, reduced.style, reduced.style.width);
  }
  // A direct selection shows its own list of point sets; otherwise the working and the effective
  // points of the full search are shown. A kind the helper answers false for is left out.
  if (assistant->IsDirectSelection()) {
    for (const SDetailsCurveOfKind& set : kDetailsDirectSelectionSets) {
      if (CDetailsDrawingHelper::GetCurveKind(set.kind, *assistant, false, points))
        HandReportCurve<CPointSet>(*this, points, set.style.id, set.style, markerSize);
    }
  } else {
    const SDetailsCurveOfKind& working = kDetailsFullSearchSets[0];
    if (CDetailsDrawingHelper::GetCurveKind(working.kind, *assistant, false, points))
      HandReportCurve<CPointSet>(*this, points, working.style.id, working.style, markerSize);
    const SDetailsCurveOfKind& effective = kDetailsFullSearchSets[1];
    // This set gets its id from here instead of from its style, unlike the other curves and sets
    // of the diagram.
    if (CDetailsDrawingHelper::GetCurveKind(effective.kind, *assistant, false, points))
      HandReportCurve<CPointSet>(*this, points, "SET_EFFECTIVE_POINT", effective.style, effectiveSize);
  }
  // Scaling comes after the last curve is set, so that the ranges take in all of them.
  AutoScale();
  RenderChart(rect, canvas);
}

// The temporary chart works out the curves from the profile; it lives until DrawProfileChart has
// finished painting them.
void CLL16PlotPainter::DrawMotionProfile(const ChartRect& rect, IChartCanvas& canvas,
                                         const CMotionProfile& profile) {
  CMPChart source;
  source.SetProfileCurvesFromProfile(profile);
  DrawProfileChart(rect, canvas, source);
}

// False for a null controller or one that is no diagram source; the test comes before any drawing,
// so the canvas is then untouched.
bool CLL16PlotPainter::DrawControllerProfile(const ChartRect& rect, IChartCanvas& canvas,
                                             const CBaseController* controller) {
  if (dynamic_cast<const IProfileDiagramSource*>(controller) == nullptr) return false;
  CMPChart source;
  source.SetControllerCurves(controller, true, true, true, false);
  DrawProfileChart(rect, canvas, source);
  return true;
}

// False without power-on-time data, before anything is drawn. The title direction has to be
// changed after PrepareChart, which turns the title of axis 2 vertical, and the scaling has to
// wait until the histogram is built into this painter.
bool CLL16PlotPainter::DrawOnTimeProfile(const ChartRect& rect, IChartCanvas& canvas,
                                         const IPOTDataProvider& provider) {
  if (provider.GetPOTData() == nullptr) return false;
  PrepareChart(rect, canvas);
  // The load's unit is a short title; it reads across above the axis.
  Axis(2).titleVertical = false;
  BuildOnTimeHistogram(provider, *this);
  AutoScale();
  RenderChart(rect, canvas);
  return true;
}

void CLL16PlotPainter::DrawProfileChart(const ChartRect& rect, IChartCanvas& canvas, const CMPChart& source) {
  PrepareChart(rect, canvas);
  // The profile chart lays the curves out on its axes; the printed chart takes its curves, axis
  // titles, ranges and colours and keeps its own layout for the rectangle.
  RemoveAllCurves();
  Settings().ownsCurves = true;
  for (const auto& [id, curve] : source.GetCurves()) SetCurve(id, curve);
  for (const int axis : {1, 2, 4, 8}) {
    // The ranges come from the source chart, which is why AutoScale is not called here. Tick
    // counts, label formats and title alignment stay as PrepareChart set them.
    Axis(axis).title = source.Axis(axis).title;
    Axis(axis).userMin = source.Axis(axis).userMin;
    Axis(axis).userMax = source.Axis(axis).userMax;
  }
  const PlotChartSettings& from = source.Settings();
  // An axis colour is taken over only where the source has set one; otherwise this painter's own
  // colour stays.
  if (from.yAxisColorSet) SetYAxisColor(from.yAxisColor);
  if (from.y4AxisColorSet) SetY4AxisColor(from.y4AxisColor);
  if (from.y8AxisColorSet) SetY8AxisColor(from.y8AxisColor);
  RenderChart(rect, canvas);
}

// Picks the drawing by the controller's type: a rotary knife gets its arrangement, another
// mechanics controller its chain of elements. A null or unrelated controller fails both casts and
// gives false.
bool CLL16PlotPainter::DrawConnectionElements(const ChartRect& rect, IChartCanvas& canvas,
                                              const CBaseController* mechanics) {
  if (const auto* knife = dynamic_cast<const CRotaryKnifeController*>(mechanics)) {
    // The printout shows the arrangement as it is: the page's outlines of the places switched
    // off are for choosing them there.
    std::vector<CLunexString> parts;
    for (const CLunexString& part : knife->GetArrangement().GetDrawnParts()) {
      // Leaves out a part only when its name begins with the prefix (found at position 0); a name
      // with the same text further in is kept.
      if (part.Find("EMPTY_") != 0) parts.push_back(part);
    }
    return CArrangementDrawingHelper(parts).DrawArrangement(canvas, rect);
  }
  const auto* controller = dynamic_cast<const CMechanicsController*>(mechanics);
  if (controller == nullptr) return false;
  CElementsChainDrawing chain;
  // The chain is drawn only after its items were built; if building fails the canvas is not
  // touched.
  return chain.BuildItems(*controller) && chain.DrawElementsInto(canvas, rect);
}

// Maps a layout's drawing variable to the method that paints it, taking the data from the axis's
// controllers. The answer is false for a null axis, an unknown name, or an axis whose controllers
// do not provide what the drawing needs.
bool CLL16PlotPainter::PaintDrawingVariable(const CLunexString& variable, IChartCanvas& canvas,
                                            const ChartRect& rect, CAxisDesignController* axis) {
  if (axis == nullptr) return false;
  if (variable == "DRAWING_MOTION_PROFILE") {
    // The power-on-time page keeps no motion profile: its quick profile, which the axis's motor
    // selection hands out, is drawn as its on-time bars.
    if (dynamic_cast<const IPOTDataProvider*>(axis->GetMotionProfileController()) != nullptr) {
      // The cast also gives null when there is no motor selection, so the test must precede the
      // dereference.
      const auto* selection = dynamic_cast<const IPOTDataProvider*>(axis->GetMotorSelectionController());
      return selection != nullptr && DrawOnTimeProfile(rect, canvas, *selection);
    }
    return DrawControllerProfile(rect, canvas, axis->GetMotionProfileController());
  }
  if (variable == "DRAWING_CONNECTION_ELEMENTS")
    return DrawConnectionElements(rect, canvas, axis->GetMechanicsController());
  if (variable == "DRAWING_LEGEND_MOTION_PROFILE") {
    const auto* controller =
        dynamic_cast<const CMotionProfileController*>(axis->GetMotionProfileController());
    if (controller == nullptr) return false;
    controller->DrawDiagramLegend(canvas, rect);
    return true;
  }
  if (variable == "DRAWING_MOTION_PROFILE1" || variable == "DRAWING_MOTION_PROFILE2") {
    const auto* knife = dynamic_cast<const CRotaryKnifeProfileBase*>(axis->GetMotionProfileController());
    if (knife == nullptr) return false;
    // The comparison chooses the profile: DRAWING_MOTION_PROFILE1 passes true,
    // DRAWING_MOTION_PROFILE2 passes false.
    DrawMotionProfile(rect, canvas, knife->GetMotionProfile(variable == "DRAWING_MOTION_PROFILE1"));
    return true;
  }
  // From here on the drawings need the motor selection's assistant. Variables that can do without
  // it have to be handled above this point, or they would fail on an axis that has no assistant.
  auto* selection = dynamic_cast<IMotorSelection*>(axis->GetMotorSelectionController());
  CDetailsAssistent* assistant = selection != nullptr ? selection->GetDetailsAssistant() : nullptr;
  if (assistant == nullptr) return false;
  if (variable == "DRAWING_LEGEND_CHARACTERISTIC_LINE") {
    assistant->DrawCurveLegend(canvas, rect);
    return true;
  }
  if (variable == "DRAWING_CHARACTERISTIC_LINE") {
    DrawCharacteristicLines(rect, canvas, assistant);
    return true;
  }
  if (variable == "DRAWING_CPM") {
    // The knife's process values with the assistant's drive give the points; an axis without the
    // rotary knife's controllers or a drive that manages no format has none.
    CRotaryKnifeProcessData processData;
    processData.Update(axis, assistant->GetDrive());
    CurvePoints points;
    // Without a curve the variable counts as not painted, and DrawCpmDiagram is not called.
    if (!processData.ComputeCpmCurve(points)) return false;
    DrawCpmDiagram(rect, canvas, points);
    return true;
  }
  return false;
}
