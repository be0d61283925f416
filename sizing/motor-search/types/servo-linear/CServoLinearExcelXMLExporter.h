// CServoLinearExcelXMLExporter.h - the workbook of a linear servo drive: one row of 23 cells per
// motion phase on the sheet "Details", the cycle's forces, speeds and time on the sheet
// "Zusammenfassung", and the linear legend on the sheet "Legende".
//
// Rows and summary need the linear-drive search data and the drive's cache in them; without
// either the "Details" sheet keeps only its header row and there is no summary sheet. Cells hold
// the number alone in the value's unit and display format, speeds in m/min; a braking resulting
// force is "-" and its magnitude. Summary values carry their unit in brackets.
#pragma once

#include "results/export/ABaseExcelXMLExporter.h"

class CLinearDriveTechnicalSearchData;
class CLinearDriveTechnicalSearchDataCache;

class CServoLinearExcelXMLExporter : public ABaseExcelXMLExporter {
public:
  static constexpr int kColumnCount = 23;
  using ABaseExcelXMLExporter::ABaseExcelXMLExporter;

  // The column count 23 and the table emptied first; false without linear-drive search data or
  // cache, else one row per phase of the phase table that has its cache record.
  [[nodiscard]] bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override;
  // The sheet "Zusammenfassung"; nothing without linear-drive search data or cache.
  void WriteSummarySheet(CLunexString& out) override;
  // The sheet "Legende": columns 180 and 500 wide and the legend rows of the kind "LINEAR".
  void WriteLegendSheet(CLunexString& out) override;
  // One header row of height 36 with the 23 column titles in style "Header".
  void WriteTableHeader(CLunexString& out) override;

private:
  CLinearDriveTechnicalSearchData* GetLinearData() const;
  CLinearDriveTechnicalSearchDataCache* GetLinearCache() const;
};
