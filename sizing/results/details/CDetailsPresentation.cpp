// CDetailsPresentation.cpp - the pictures and exports of the details pages.
#include "results/details/CDetailsPresentation.h"

#include "foundation/log/QNLogTrace.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

// The diagrams are drawn by CDetailsDrawingHelper(&assistant).Draw(pngFile, power); until it is
// part of this library there is no picture, and the page shows the empty one.
bool CDetailsPresentation::DrawDiagram(CDetailsAssistent& /*assistant*/, const std::string& /*pngFile*/,
                                       bool /*power*/) {
  return false;
}

// The file is written by WriteCharacteristicLinesCsv(drive.GetCharacteristicCurves(), file).
bool CDetailsPresentation::WriteCharacteristicLinesCsv(const CDrive& /*drive*/, const std::string& /*file*/) {
  QNLogTrace::GetInstance().GetStream() << "CDetailsPresentation: no CSV writer of characteristic lines\n";
  return false;
}

// The workbook is written by the family's exporter (CreateExcelExporter), its Export(file).
bool CDetailsPresentation::ExportWorkbook(CDetailsAssistent& /*assistant*/, const std::string& /*file*/) {
  QNLogTrace::GetInstance().GetStream() << "CDetailsPresentation: no workbook exporter\n";
  return false;
}

bool CDetailsPresentation::HasWorkbookExporter(CDetailsAssistent& /*assistant*/) { return false; }

bool CDetailsPresentation::IsDetailedPrintoutAllowed() const {
  return m_detailedPrintoutAllowed && m_detailedPrintoutAllowed();
}

// The name is MakeDetailsExportName's (motor type, controller type, time, sanitised).
CLunexString CDetailsPresentation::GetExportFileName(CDetailsAssistent& assistant,
                                                     const CLunexString& extension) {
  return assistant.GetMotorType() + "." + extension;
}
