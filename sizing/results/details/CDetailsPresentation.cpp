// CDetailsPresentation.cpp - the pictures and exports of the details pages.
#include "results/details/CDetailsPresentation.h"

#include <memory>

#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "results/details/CDetailsDrawingHelper.h"
#include "results/export/ABaseExcelXMLExporter.h"
#include "results/export/DetailsExportFiles.h"
#include "results/legends/DiagramLegends.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

// The family's exporter of the assistant's drive, or null when the family gives none or an input
// is missing; the caller owns it.
std::unique_ptr<ABaseExcelXMLExporter> CreatePresentationExporter(CDetailsAssistent& assistant) {
  // A missing axis controller does not stop the creation: the family's factory is then called with
  // a null motion profile controller and decides itself what it returns.
  CAxisDesignController* const axis = assistant.GetAxisController();
  // The raw pointer is wrapped at once, so the exporter is freed when the caller's unique_ptr goes
  // out of scope, on each return path.
  return std::unique_ptr<ABaseExcelXMLExporter>(
      assistant.CreateExcelExporter(assistant.GetDrive(), assistant.GetFilter(), assistant.GetSearchData(),
                                    axis == nullptr ? nullptr : axis->GetMotionProfileController()));
}

}  // namespace

// The helper is a temporary that borrows the assistant for this one picture, so the assistant
// needs to live only as long as the call.
bool CDetailsPresentation::DrawDiagram(CDetailsAssistent& assistant, const std::string& pngFile, bool power) {
  return CDetailsDrawingHelper(&assistant).Draw(pngFile, power);
}

void CDetailsPresentation::DrawCurveLegend(EDetailsLegend legend, IChartCanvas& canvas,
                                           const ChartRect& rect) {
  // There is no default branch: a value outside these four draws nothing and reports nothing.
  switch (legend) {
    case EDetailsLegend::Rotative:
      DrawRotativeDetailsLegend(canvas, rect);
      return;
    case EDetailsLegend::Linear:
      DrawLinearDetailsLegend(canvas, rect);
      return;
    case EDetailsLegend::MainSpindle:
      DrawMainSpindleDetailsLegend(canvas, rect);
      return;
    case EDetailsLegend::S1:
      DrawS1DetailsLegend(canvas, rect);
      return;
  }
}

// The lines are written as the drive holds them now. Unlike the drawing helper's
// GetCharacteristicCurves, this does not ask for a calculation when the drive has none.
bool CDetailsPresentation::WriteCharacteristicLinesCsv(const CDrive& drive, const std::string& file) {
  // The leading :: is needed, because inside the class the plain name finds this member and hides
  // the free function.
  return ::WriteCharacteristicLinesCsv(drive.GetCharacteristicCurves(), file);
}

bool CDetailsPresentation::ExportWorkbook(CDetailsAssistent& assistant, const std::string& file) {
  const std::unique_ptr<ABaseExcelXMLExporter> exporter = CreatePresentationExporter(assistant);
  if (!exporter) {
    QNLogTrace::GetInstance().GetStream()
        << "CDetailsPresentation: the drive's family gives no workbook exporter\n";
    return false;
  }
  return exporter->Export(CLunexString(file.c_str()));
}

// The answer comes from creating an exporter and dropping it again, so it follows the same rule as
// ExportWorkbook but costs a full creation on each call.
bool CDetailsPresentation::HasWorkbookExporter(CDetailsAssistent& assistant) {
  return CreatePresentationExporter(assistant) != nullptr;
}

bool CDetailsPresentation::IsDetailedPrintoutAllowed() const {
  // Calling an empty std::function throws std::bad_function_call; testing it first turns a missing
  // callback into "not allowed".
  return m_detailedPrintoutAllowed && m_detailedPrintoutAllowed();
}

CLunexString CDetailsPresentation::GetExportFileName(CDetailsAssistent& assistant,
                                                     const CLunexString& extension) {
  // Only the exact text "csv" selects the CSV name. Anything else, even ".csv" with its dot, gives
  // the workbook name.
  return MakeDetailsExportName(assistant.GetDrive(),
                               extension == "csv" ? EDetailsExportFile::Csv : EDetailsExportFile::Workbook);
}
