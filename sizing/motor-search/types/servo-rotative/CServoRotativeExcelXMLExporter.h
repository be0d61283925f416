// CServoRotativeExcelXMLExporter.h - the workbook of a rotary servo drive found for a linear
// load: one row of 36 cells per motion phase on the sheet "Details" and the cycle's values on
// the sheet "Zusammenfassung".
//
// Rows and summary need the linear-load search data and the drive's cache in them; without
// either the "Details" sheet keeps only its header row and there is no summary sheet. Cells hold
// the number alone in the value's unit and display format; a braking resulting torque is "-"
// and its magnitude. Summary values carry their unit in brackets.
#pragma once

#include "results/export/ARotativeExcelXMLExporter.h"

class CLinearLoadTechnicalSearchData;
class CLinearLoadTechnicalSearchDataCache;

class CServoRotativeExcelXMLExporter : public ARotativeExcelXMLExporter {
public:
  static constexpr int kColumnCount = 36;

  using ARotativeExcelXMLExporter::ARotativeExcelXMLExporter;

  // The column count 36 and the table emptied first; false without linear-load search data or
  // cache, else one row per phase present in the phase table, the search data and the cache.
  [[nodiscard]] bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override;
  // The sheet "Zusammenfassung"; nothing without linear-load search data or cache.
  void WriteSummarySheet(CLunexString& out) override;

protected:
  CLinearLoadTechnicalSearchData* GetLinearLoadData() const;
  CLinearLoadTechnicalSearchDataCache* GetLinearLoadCache() const;
};
