// CDetailsPresentation.h - the results presentation as the details pages reach it: the diagram
// pictures, the families' curve legends, the CSV file of the characteristic lines and the
// family's workbook.
//
// The program installs one at start-up (SetDetailsPresentation); the configuration's
// DETAILED_PRINTOUT_ALLOWED is asked for each time, because the configuration is read after
// start-up, when the catalogue opens.
#pragma once

#include <functional>
#include <string>

#include "selection-client/motor-selection/IDetailsPresentation.h"

class CDetailsPresentation : public IDetailsPresentation {
public:
  explicit CDetailsPresentation(std::function<bool()> detailedPrintoutAllowed)
      : m_detailedPrintoutAllowed(std::move(detailedPrintoutAllowed)) {}

  [[nodiscard]] bool DrawDiagram(CDetailsAssistent& assistant, const std::string& pngFile,
                                 bool power) override;
  void DrawCurveLegend(EDetailsLegend legend, IChartCanvas& canvas, const ChartRect& rect) override;
  [[nodiscard]] bool WriteCharacteristicLinesCsv(const CDrive& drive, const std::string& file) override;
  [[nodiscard]] bool ExportWorkbook(CDetailsAssistent& assistant, const std::string& file) override;
  bool HasWorkbookExporter(CDetailsAssistent& assistant) override;
  bool IsDetailedPrintoutAllowed() const override;
  CLunexString GetExportFileName(CDetailsAssistent& assistant, const CLunexString& extension) override;

private:
  std::function<bool()> m_detailedPrintoutAllowed;
};
