// CProfileChart.cpp - the profile charts' look, highlight band, curves and pictures.
#include "motion/chart/CProfileChart.h"

#include <cmath>

#include "mechanics/framework/PageUtilities.h"
#include "motion/chart/CPointHost.h"
#include "motion/chart/IProfileDiagramSource.h"
#include "motion/chart/MotionChartColors.h"
#include "motion/controller/CMotionProfileController.h"
#include "motion/profile/CMotionProfile.h"

// Turns motion profiles into charts and PNG pictures, with one phase optionally marked by a band
// behind the curves. Curve data comes either from a profile or from a controller that is a diagram
// source, and both ways meet in SetProfileCurves, which assigns axes, titles, colours and ranges.
// For a picture, CreateOffscreenChart runs first, then the curves are set, and
// RenderChartToPicture paints last. The band is held in pixels, so it has to be set after a paint
// has fitted the plot and before the repaint that shows it.
void CProfileChart::Setup() {
  // The base look comes first so that the settings below override it.
  CMKQNChart::Setup();
  PlotChartSettings& settings = Settings();
  for (const int axis : {4, 8}) {
    Axis(axis).labelFormat = "%#.2f";
    Axis(axis).tickCount = 11;
  }
  Axis(1).titleAlignment = "CENTER";
  for (const int axis : {2, 4, 8}) {
    Axis(axis).titleAlignment = "TOP";
    Axis(axis).titleVertical = true;
  }
  settings.y4OnLeft = true;
  settings.y8OnLeft = true;
  settings.drawAxisLines = true;
  settings.xAxisAtBottom = false;
  settings.gridEnabled = true;
  settings.gridAfterCurves = false;
  settings.gridColor = MakeChartColor(220, 220, 220);
  m_highlightColor = GetMotionChartColors().phaseMarker;
}

void CProfileChart::ClearHighlight() {
  // Emptying the rectangle is what removes the band, since DrawBackground tests nothing else. The
  // chart is not repainted here.
  m_highlightRect = ChartRect();
  m_highlightStart = -1.0;
  m_highlightEnd = -1.0;
}

void CProfileChart::SetHighlight(double start, double end) {
  m_highlightStart = start;
  m_highlightEnd = end;
  const PlotAxisSettings& x = Axis(1);
  const auto inside = [&x](double t) { return t >= x.min && t <= x.max; };
  const ChartRect& plot = GetPlotRect();
  // The columns are computed once from the current range and plot, so a later change of layout
  // does not move the band. With an x range of 0 to 10, a band from 8 to 12 runs from the column
  // of 8 to the plot's right edge.
  m_highlightRect = {inside(start) ? ValueToX(start) : plot.left, GetClientRect().top,
                     inside(end) ? ValueToX(end) : plot.right, GetClientRect().bottom};
}

void CProfileChart::DrawBackground(IChartCanvas& canvas, const ChartRect& clientRect) {
  CMKQNChart::DrawBackground(canvas, clientRect);
  // Filled after the base background, which would otherwise cover it, and before the curves,
  // because DrawChart paints the background first.
  if (!m_highlightRect.IsEmpty()) canvas.FillRect(m_highlightRect, m_highlightColor);
}

void CMPChart::SetProfileCurves(const ProfileCurveData& distance, const ProfileCurveData& speed,
                                const ProfileCurveData& acceleration, const ProfileCurveData& jerk,
                                bool withTimeLabel) {
  // The old curves must go while the old ownsCurves still holds: were the flag set first, the
  // chart would delete curves that belong to a caller.
  RemoveAllCurves();
  // Ownership makes SetCurve store a clone, which is needed because the curve passed below is a
  // local of the loop.
  Settings().ownsCurves = true;
  const MotionChartColors colors = GetMotionChartColors();
  // The row order decides which axis a curve gets, through count below. Jerk is not sign-tracked,
  // so its sign changes alone do not make the ranges symmetric.
  const struct {
    const char* key;
    const ProfileCurveData& data;
    ChartColor color;
    bool signTracked;
  } curves[] = {
      {"DISTANCE", distance, colors.distance, true},
      {"VELOCITY", speed, colors.speed, true},
      {"ACCELERATION", acceleration, colors.acceleration, true},
      {"JERK", jerk, colors.jerk, false},
  };
  int count = 0;
  bool anyNegative = false, anyPositive = false;
  bool axisTitled[3] = {false, false, false};
  for (const auto& entry : curves) {
    if (!entry.data.present) continue;
    ++count;
    CPointCurve curve;
    curve.m_style.lineColor = entry.color;
    curve.m_style.fillColor = entry.color;
    curve.m_style.style = 0;
    curve.m_style.width = 1;
    for (const auto& [t, value] : entry.data.points) {
      // The current size as index makes SetPoint append.
      curve.SetPoint(static_cast<int>(curve.GetPoints().size()), t, value);
      // A gap is DBL_MAX and would otherwise count as a positive value.
      if (entry.signTracked && value != kChartGap) {
        anyNegative = anyNegative || value < 0;
        anyPositive = anyPositive || value > 0;
      }
    }
    // The rows are told apart by the address of the data they refer to, so the four arguments must
    // be separate objects.
    if (&entry.data == &distance) {
      curve.m_axis = 2;
    } else if (&entry.data == &speed) {
      curve.m_axis = distance.present ? 4 : 2;
    } else {
      // With all four curves, distance is on 2, speed on 4, and acceleration and jerk share 8.
      // Without distance, speed takes 2, acceleration 4 and jerk 8.
      curve.m_axis = count > 2 ? 8 : count == 2 ? 4 : 2;
    }
    SetCurve(entry.key, &curve);
    // The first curve on an axis names and colours it.
    bool& titled = axisTitled[curve.m_axis == 2 ? 0 : curve.m_axis == 4 ? 1 : 2];
    if (titled) continue;
    titled = true;
    CLunexString title = entry.data.unit;
    // The += chain works from the right: the unit is joined to the blank first, then both to a
    // copy of the label, so "v" and "[m/s]" give "v [m/s]" and the caller's data stays unchanged.
    if (withTimeLabel) title = CLunexString(entry.data.label) += CLunexString(" ") += entry.data.unit;
    Axis(curve.m_axis).title = title;
    if (curve.m_axis == 2) SetYAxisColor(entry.color);
    if (curve.m_axis == 4) SetY4AxisColor(entry.color);
    if (curve.m_axis == 8) SetY8AxisColor(entry.color);
  }
  if (withTimeLabel) {
    Axis(1).title = GetAppText("IDC_ZEIT_TRAPEZ_LABEL") += " [s]";
    Settings().xTitleFontHeight = Settings().yTitleFontHeight + 4;
  } else {
    Axis(1).title = "[s]";
  }
  UpdateScaling();
  // The signs are collected over distance, speed and acceleration together, so a forward move that
  // brakes also qualifies through its negative acceleration.
  if (anyNegative && anyPositive) {
    for (const int axis : {2, 4, 8}) {
      if (!IsVerticalAxisShown(axis)) continue;
      const PlotAxisSettings& settings = Axis(axis);
      const double minimum = settings.userMin != kChartUnset ? settings.userMin : GetAxisMin(axis);
      const double maximum = settings.userMax != kChartUnset ? settings.userMax : GetAxisMax(axis);
      // The larger magnitude serves both ends: a distance of 0 to 2 gets -2 to 2 and a speed of -1
      // to 1.5 gets -1.5 to 1.5, which puts 0 at half height on both axes.
      const double m = std::fmax(std::fabs(minimum), std::fabs(maximum));
      if (axis == 2) SetYAxisRange(-m, m);
      if (axis == 4) SetY4AxisRange(-m, m);
      if (axis == 8) SetY8AxisRange(-m, m);
    }
  }
  AutoScale();
}

// Fills points, units and labels of all four curves but leaves their present flags alone; these
// start as false, so the caller must set them for a curve to appear.
void CMPDrawingHelper::GetProfileCurves(const CMotionProfile& profile, ProfileCurveData& distance,
                                        ProfileCurveData& speed, ProfileCurveData& acceleration,
                                        ProfileCurveData& jerk) {
  const CMotionProfileDrawingHelper helper(true);
  helper.GetDistanceCurve(profile, distance.points);
  helper.GetSpeedCurve(profile, speed.points);
  helper.GetAccelerationCurve(profile, acceleration.points);
  helper.GetJerkCurve(profile, jerk.points);
  distance.unit = "[m]";
  speed.unit = "[m/s]";
  acceleration.unit = "[m/s^2]";
  jerk.unit = "[m/s^3]";
  distance.label = GetAppText("IDC_WEG_LABEL");
  speed.label = GetAppText("IDC_GESCHWINDIGKEIT_LABEL");
  acceleration.label = GetAppText("IDC_BESCHLEUNIGUNG_LABEL");
  jerk.label = GetAppText("IDC_RUCK_LABEL");
}

void CMPChart::SetProfileCurvesFromProfile(const CMotionProfile& profile) {
  ProfileCurveData distance, speed, acceleration, jerk;
  CMPDrawingHelper::GetProfileCurves(profile, distance, speed, acceleration, jerk);
  distance.present = speed.present = acceleration.present = true;
  SetProfileCurves(distance, speed, acceleration, jerk, false);
}

void CMPChart::SetControllerCurves(const CBaseController* controller, bool distance, bool speed,
                                   bool acceleration, bool withTimeLabel) {
  const auto* source = dynamic_cast<const IProfileDiagramSource*>(controller);
  // A null controller ends here too, as the cast then yields null. Curves already on the chart
  // stay.
  if (source == nullptr) return;
  // The fourth entry, jerk, is never filled and keeps present at false, so SetProfileCurves skips
  // it.
  ProfileCurveData curves[4];
  curves[0].present = distance;
  if (distance) {
    source->GetDistanceCurve(curves[0].points);
    curves[0].label = source->GetDistanceLabel();
    curves[0].unit = source->GetDistanceUnitText();
  }
  curves[1].present = speed;
  if (speed) {
    source->GetSpeedCurve(curves[1].points);
    curves[1].label = source->GetSpeedLabel();
    curves[1].unit = source->GetSpeedUnitText();
  }
  curves[2].present = acceleration;
  if (acceleration) {
    source->GetAccelerationCurve(curves[2].points);
    curves[2].label = source->GetAccelerationLabel();
    curves[2].unit = source->GetAccelerationUnitText();
  }
  SetProfileCurves(curves[0], curves[1], curves[2], curves[3], withTimeLabel);
}

void CMPChart::HighlightPhase(const CMotionProfile& profile, int phaseIndex) {
  // Clearing first drops the old band even when the profile turns out to be empty; in that case no
  // repaint follows.
  ClearHighlight();
  if (profile.GetPhaseCount() == 0) return;
  CQNTechvalue start, end;
  profile.GetPhaseTimes(phaseIndex, start, end);
  SetHighlight(start.GetValue("16"), end.GetValue("16"));
  Redraw(true);
}

void CreateOffscreenChart(const ChartRect& rect, CProfileChart& chart) {
  chart.SetClientRect(rect);
  chart.Setup();
  PlotChartSettings& settings = chart.Settings();
  // Set after Setup, so these margins stand whatever Setup chose.
  settings.bottomMargin = 5;
  settings.rightMargin = 5;
  settings.leftMargin = 2;
  settings.topMargin = 1;
}

bool RenderChartToPicture(CMPChart& chart, const CMotionProfile* profile, int phaseIndex,
                          const CLunexString& pngPath) {
  // Without a phase no profile is needed, so this test comes before the null check.
  if (phaseIndex < 0) return chart.RenderToBitmap(pngPath);
  if (profile == nullptr) return false;
  // The band needs the plot as the first paint laid it out; highlighting paints again.
  return chart.RenderToBitmap(pngPath, [&] { chart.HighlightPhase(*profile, phaseIndex); });
}

bool CMPDrawingHelper::RenderProfile(const CMotionProfile& profile, const ChartRect& rect, int phaseIndex,
                                     bool showDistance, bool showSpeed, bool showAcceleration, bool showJerk,
                                     const CLunexString& pngPath, bool withTimeLabel) {
  CMPChart chart;
  CreateOffscreenChart(rect, chart);
  ProfileCurveData distance, speed, acceleration, jerk;
  GetProfileCurves(profile, distance, speed, acceleration, jerk);
  // The flags only select what is shown; the points of all four curves have been computed by now.
  distance.present = showDistance;
  speed.present = showSpeed;
  acceleration.present = showAcceleration;
  jerk.present = showJerk;
  // The curves and their ranges must be in place before the picture is painted, since the band's
  // columns depend on the x range.
  chart.SetProfileCurves(distance, speed, acceleration, jerk, withTimeLabel);
  return RenderChartToPicture(chart, &profile, phaseIndex, pngPath);
}

bool CMPDrawingHelper::RenderControllerProfile(const ChartRect& rect, bool showDistance, bool showSpeed,
                                               bool showAcceleration, int phaseIndex,
                                               const CLunexString& pngPath, bool withTimeLabel) const {
  const auto* controller = dynamic_cast<const CMotionProfileController*>(m_controller);
  const CMotionProfile* profile = controller != nullptr ? controller->GetPhaseListProfile() : nullptr;
  // Both conditions are tested before a chart is made. SetControllerCurves returns silently for a
  // controller that is no diagram source, and a picture without curves would be written.
  if (profile == nullptr || dynamic_cast<const IProfileDiagramSource*>(m_controller) == nullptr) return false;
  CMPChart chart;
  CreateOffscreenChart(rect, chart);
  chart.SetControllerCurves(m_controller, showDistance, showSpeed, showAcceleration, withTimeLabel);
  // The curves come from the diagram source but the band's times from the phase-list profile, so
  // the band fits the curves only as long as both count time alike.
  return RenderChartToPicture(chart, profile, phaseIndex, pngPath);
}
