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
class CLinearLoadTechnicalSearchDataCachePhaseData;
class CLinearLoadTechnicalSearchDataPhaseData;
class CQNTechvalue;
class CPhaseTechnicalValues;

class CServoRotativeExcelXMLExporter : public ARotativeExcelXMLExporter {
public:
  static constexpr int kColumnCount = 36;

  using ARotativeExcelXMLExporter::ARotativeExcelXMLExporter;

  // The column count 36 and the table emptied first; false without linear-load search data or
  // cache, else one row per phase present in the phase table, the search data and the cache.
  [[nodiscard]] bool GetTableRows(int& columnCount, SpreadsheetRows& rows) override;
  // The sheet "Zusammenfassung"; nothing without linear-load search data or cache.
  void WriteSummarySheet(CLunexString& out) override;

  // One phase's row of 36 cells from the phase's values, the load's torques and the drive's cached
  // torques. Column 6 (the largest resulting torque at the end of a higher-order phase) is the
  // caller's, since the families that share this row fill it from different torques.
  static SpreadsheetRow BuildPhaseRow(const CPhaseTechnicalValues& values,
                                      const CLinearLoadTechnicalSearchDataPhaseData& phase,
                                      const CLinearLoadTechnicalSearchDataCachePhaseData& motor,
                                      const CQNTechvalue& higherOrderMaxEnd);

protected:
  CLinearLoadTechnicalSearchData* GetLinearLoadData() const;
  CLinearLoadTechnicalSearchDataCache* GetLinearLoadCache() const;
};
