// CRotaryDriveExcelXMLExporter.h - the workbook of a drive found for a rotary table: one row of
// 36 cells per motion phase on the sheet "Details" and the cycle's values on the sheet
// "Zusammenfassung".
//
// Rows and summary need the rotative search data and the drive's cache in them; without either
// the "Details" sheet keeps only its header row and there is no summary sheet. A quick profile
// has no phases: its "Details" sheet has the header row alone, its summary is complete. Cells
// hold the number alone in the value's unit and display format, "-" where a column does not
// apply; a braking resulting torque is "-" and its magnitude. Summary values carry their unit in
// brackets.
#pragma once

#include "motor-search/types/servo-rotative/CServoRotativeExcelXMLExporter.h"

class CRotativeTechnicalSearchData;
class CRotativeTechnicalSearchDataCache;

class CRotaryDriveExcelXMLExporter : public CServoRotativeExcelXMLExporter {
public:
  using CServoRotativeExcelXMLExporter::CServoRotativeExcelXMLExporter;

  // The column count 36 and the table emptied first; false without rotative search data or
  // cache, else one row per phase present in the phase list, the search data and the cache.
  [[nodiscard]] bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override;
  // The sheet "Zusammenfassung": effective and maximum moment, average and top speed, the cycle's
  // time; nothing without rotative search data or cache.
  void WriteSummarySheet(CLunexString& out) override;

private:
  CRotativeTechnicalSearchData* GetRotativeData() const;
  CRotativeTechnicalSearchDataCache* GetRotativeCache() const;
};
