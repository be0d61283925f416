// CDetailsDrawingHelper.h - draws the details page's speed-torque (speed-force) or speed-power
// diagram of the assistant's drive into a PNG picture of 500 x 270 pixels.
//
// The curves are the drive's characteristic lines (asked of the selection library once when the
// drive has none, and then kept in the drive), the family's reduced curves and its working
// points. The helper and its chart live for one picture; nothing survives between pictures.
#pragma once

#include <string>

#include "motion/chart/CMKQNDrawingHelper.h"
#include "results/details/DetailsCurveStyles.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

// The size of a details diagram in pixels.
inline constexpr int kDetailsDiagramWidth = 500;
inline constexpr int kDetailsDiagramHeight = 270;

class CDetailsChart;

class CDetailsDrawingHelper : public CMKQNDrawingHelper {
public:
  using CurvePointList = CDetailsAssistent::CurvePointList;

  // The assistant is borrowed; null draws nothing.
  explicit CDetailsDrawingHelper(CDetailsAssistent* assistant) : m_assistant(assistant) {}

  // The speed-power diagram (power) or the speed-torque diagram into the PNG file; whether the
  // picture was written. False without an assistant.
  [[nodiscard]] bool Draw(const std::string& fileName, bool power);
  // What Draw paints, before its scaling: the axis titles and every curve and point set of the
  // diagram handed to the chart, which has been set up.
  void FillChart(CDetailsChart& chart, bool power);
  // The drive's maximum, short-time, continuous and motor-continuous lines (columns 1 to 4 of its
  // characteristic-line table) that the assistant shows, a torque column in kW for the power
  // diagram and a power column in torque for the torque diagram. The lists are emptied first;
  // false without a drive, for the simulated drive, without lines, and when no list has a point.
  [[nodiscard]] bool GetCharacteristicCurves(CurvePointList& maximum, CurvePointList& shortTime,
                                             CurvePointList& continuous, CurvePointList& motorContinuous,
                                             bool power);
  // The assistant's curve of the kind; false for any other kind.
  [[nodiscard]] static bool GetCurveKind(int kind, CDetailsAssistent& assistant, bool power,
                                         CurvePointList& points);

private:
  CDetailsAssistent* m_assistant;
};
