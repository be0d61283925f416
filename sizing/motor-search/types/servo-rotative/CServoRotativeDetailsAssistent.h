// CServoRotativeDetailsAssistent.h - the details assistant of a drive with a rotary servo motor.
//
// It names the selected drive (series, motor, controller, cooling, additional component) on the
// page's lines and in the project, as every family's assistant does, and exports with the rotary
// settings. Its diagrams show the characteristic lines alone, each while its check box on the page
// is ticked, under the axis titles of the rotary diagrams: no reduced curves or working points of
// the family yet, and no workbook exporter.
#pragma once

#include "selection-client/motor-selection/CDetailsAssistent.h"

class CServoRotativeDetailsAssistent : public CDetailsAssistent {
public:
  int GetExportKind() const override { return 0; }
  // One value line for each of the drive's texts, labelled by the line's own ID; the additional
  // component in the words of the search's result table.
  void AddMainDataLines(DetailsLineList& lines) override;
  // "Speed [1/min]" under "Torque [Nm]" or "Power [kW]", in the page's language.
  void GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) override;
  // The page's box of the curve: CURVE_MMAX_CHECKED ... CURVE_MMOTCONT_CHECKED for torque,
  // CURVE_PMAX_CHECKED ... CURVE_PMOTCONT_CHECKED for power.
  bool ShowMaxCurve(bool power) override;
  bool ShowKBCurve(bool power) override;
  bool ShowContCurve(bool power) override;
  bool ShowMotorContCurve(bool power) override;
  // The rotary details legend: maximum, short-time and continuous torque, the effective and the
  // working point.
  void DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) override;
};
