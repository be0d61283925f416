// CServoRotativeDetailsAssistent.h - the details assistant of a drive with a rotary servo motor.
//
// It names the selected drive (series, motor, controller, cooling, additional component) on the
// page's lines and in the project, as every family's assistant does, and exports with the rotary
// settings. Its diagrams show the characteristic lines alone: no reduced curves or working points
// of the family yet, and no workbook exporter.
#pragma once

#include "selection-client/motor-selection/CDetailsAssistent.h"

class CServoRotativeDetailsAssistent : public CDetailsAssistent {
public:
  int GetExportKind() const override { return 0; }
  // One value line for each of the drive's texts, labelled by the line's own ID; the additional
  // component in the words of the search's result table.
  void AddMainDataLines(DetailsLineList& lines) override;
};
