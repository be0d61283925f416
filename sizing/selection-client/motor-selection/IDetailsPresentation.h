// IDetailsPresentation.h - what a drive-details page asks of the results presentation: its two
// diagram pictures, the legend of their curves, the CSV file of the drive's characteristic lines
// and the family's workbook.
//
// The selection client cannot link the presentation library (that library links it), so the
// program installs one answer at start-up and tests install their own. Until one is installed
// every operation fails: no picture, no export.
#pragma once

#include <string>

#include "foundation/text/CLunexString.h"

class CDetailsAssistent;
class CDrive;
class IChartCanvas;
struct ChartRect;

// The curve legends of the families' details diagrams: their line and point labels differ.
enum class EDetailsLegend { Rotative, Linear, MainSpindle, S1 };

class IDetailsPresentation {
public:
  virtual ~IDetailsPresentation() = default;
  // The speed-torque (power false) or speed-power diagram of the assistant's drive as a PNG file.
  [[nodiscard]] virtual bool DrawDiagram(CDetailsAssistent& assistant, const std::string& pngFile,
                                         bool power) = 0;
  // The family's legend of the diagram curves drawn into the rectangle of the canvas.
  virtual void DrawCurveLegend(EDetailsLegend legend, IChartCanvas& canvas, const ChartRect& rect) = 0;
  // The drive's characteristic lines as a CSV file.
  [[nodiscard]] virtual bool WriteCharacteristicLinesCsv(const CDrive& drive, const std::string& file) = 0;
  // The family's spreadsheet workbook of the drive; false when the family gives no exporter.
  [[nodiscard]] virtual bool ExportWorkbook(CDetailsAssistent& assistant, const std::string& file) = 0;
  // Whether the family gives a workbook exporter for the assistant's current inputs.
  virtual bool HasWorkbookExporter(CDetailsAssistent& assistant) = 0;
  // The program configuration's DETAILED_PRINTOUT_ALLOWED.
  virtual bool IsDetailedPrintoutAllowed() const = 0;
  // The name a download of the drive's export is offered under (extension without the dot).
  virtual CLunexString GetExportFileName(CDetailsAssistent& assistant, const CLunexString& extension) = 0;
};

// The installed answer, null before start-up; not owned.
IDetailsPresentation* GetDetailsPresentation();
void SetDetailsPresentation(IDetailsPresentation* presentation);
