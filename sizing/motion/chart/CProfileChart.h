// CProfileChart.h - the motion-profile charts: distance, speed, acceleration and jerk over the
// cycle time, each on a vertical axis of its own, with one phase optionally highlighted as a band
// under the curves; and their pictures.
#pragma once

#include <vector>

#include "motion/chart/CMKQNChart.h"
#include "motion/curves/APhasePointsCalculator.h"

class CBaseController;
class CMotionProfile;

// The result chart with a highlight band drawn over the background.
class CProfileChart : public CMKQNChart {
public:
  // The result look, then axes 4 and 8 with "%#.2f" and 11 ticks on the left, vertical axis
  // titles at the top, axis lines and a light grey grid under the curves.
  void Setup() override;
  void ClearHighlight();
  // A band over the client's full height from the column of start to the column of end; a time
  // outside the x range reaches the plot's edge.
  void SetHighlight(double start, double end);
  void DrawBackground(IChartCanvas& canvas, const ChartRect& clientRect) override;
  const ChartRect& GetHighlightRect() const { return m_highlightRect; }

private:
  ChartRect m_highlightRect;
  ChartColor m_highlightColor = 0;
  double m_highlightStart = -1.0;
  double m_highlightEnd = -1.0;
};

// One curve to show.
struct ProfileCurveData {
  bool present = false;
  CurvePoints points;
  CLunexString unit;
  CLunexString label;
};

class CMPChart : public CProfileChart {
public:
  // Replaces the curves by the present ones ("DISTANCE", "VELOCITY", "ACCELERATION", "JERK"), each
  // on the next free vertical axis (2, then 4, then 8); each axis takes title and colour from the
  // first curve on it. A profile that moves both ways gets ranges symmetric about 0 on every axis
  // in use, so their zero rows coincide.
  void SetProfileCurves(const ProfileCurveData& distance, const ProfileCurveData& speed,
                        const ProfileCurveData& acceleration, const ProfileCurveData& jerk,
                        bool withTimeLabel);
  // Distance, speed and acceleration of the profile, without time label.
  void SetProfileCurvesFromProfile(const CMotionProfile& profile);
  // The requested curves of a controller that is a profile diagram source, with its labels and
  // units; nothing for any other controller.
  void SetControllerCurves(const CBaseController* controller, bool distance, bool speed, bool acceleration,
                           bool withTimeLabel);
  // The band of the phase; none for an empty profile.
  void HighlightPhase(const CMotionProfile& profile, int phaseIndex);
};

// The chart made ready for drawing off screen in the rectangle.
void CreateOffscreenChart(const ChartRect& rect, CProfileChart& chart);
// Paints the chart, with the phase highlighted when the index is not negative, and writes it as a
// PNG file. False when the picture cannot be made or written, or a phase is asked for without a
// profile.
[[nodiscard]] bool RenderChartToPicture(CMPChart& chart, const CMotionProfile* profile, int phaseIndex,
                                        const CLunexString& pngPath);

class CMPDrawingHelper {
public:
  // The helper draws for the controller; not owned.
  explicit CMPDrawingHelper(const CBaseController* controller = nullptr) : m_controller(controller) {}
  // The requested curves of the controller in a chart of the rectangle, written as a PNG file;
  // false unless the controller answers a phase-list profile and is a profile diagram source.
  [[nodiscard]] bool RenderControllerProfile(const ChartRect& rect, bool showDistance, bool showSpeed,
                                             bool showAcceleration, int phaseIndex,
                                             const CLunexString& pngPath, bool withTimeLabel) const;
  // The requested curves of the profile in a chart of the rectangle, written as a PNG file.
  [[nodiscard]] static bool RenderProfile(const CMotionProfile& profile, const ChartRect& rect,
                                          int phaseIndex, bool showDistance, bool showSpeed,
                                          bool showAcceleration, bool showJerk, const CLunexString& pngPath,
                                          bool withTimeLabel);
  // The four curves of the profile as RenderProfile shows them.
  static void GetProfileCurves(const CMotionProfile& profile, ProfileCurveData& distance,
                               ProfileCurveData& speed, ProfileCurveData& acceleration,
                               ProfileCurveData& jerk);

private:
  const CBaseController* m_controller;
};
