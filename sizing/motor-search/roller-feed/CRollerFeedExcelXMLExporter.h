// CRollerFeedExcelXMLExporter.h - the workbook of a drive found for an intermittent roll feed
// with a roller feed: per load case a block of phase rows on the sheet "Details" and a block of
// the case's values on the sheet "Zusammenfassung".
//
// Each block opens with a title row, the translation of "Details für Profil %d: " or
// "Zusammenfassung für Profil %d: " with the case's number from 1; a translation that does not
// take exactly one integer is written as it is. Blocks need the roller-feed search data and the
// drive's cache in them; a case whose rows cannot be built has no block. Cells hold the number
// alone in the value's unit and display format, "-" where a column does not apply; a braking
// resulting torque is "-" and its magnitude. Summary values carry their unit in brackets.
#pragma once

#include "motor-search/types/servo-rotative/CServoRotativeExcelXMLExporter.h"

class CRollerFeedTechnicalSearchData;
class CRollerFeedTechnicalSearchDataCache;

// The translated pattern with the number; the pattern alone when it does not take exactly one
// integer.
CLunexString FormatRollerFeedProfileTitle(const CLunexString& pattern, int number);

class CRollerFeedExcelXMLExporter : public CServoRotativeExcelXMLExporter {
public:
  using CServoRotativeExcelXMLExporter::CServoRotativeExcelXMLExporter;

  // The sheet "Details": per case the title row, the header row, the phase rows and an empty
  // row; nothing without roller-feed search data.
  void WriteDetailsSheet(CLunexString& out) override;
  // The sheet "Zusammenfassung": per case the title row, its five values and an empty row;
  // nothing without roller-feed search data.
  void WriteSummarySheet(CLunexString& out) override;

  // The 36-cell rows of case k, the column count 36 and the rows emptied first; false without
  // roller-feed search data or cache.
  [[nodiscard]] bool BuildPhaseRows(int k, int& columnCount, SpreadsheetRows& rows);
  // "Effective Moment", "Maximum Moment", "n_avg", "n_max" and "t_all" of case k; empty without
  // roller-feed search data or cache.
  std::vector<std::pair<CLunexString, CLunexString>> GetProfileSummaryRows(int k);

private:
  CRollerFeedTechnicalSearchData* GetRollerFeedData() const;
  CRollerFeedTechnicalSearchDataCache* GetRollerFeedCache() const;
  // A row of one String cell: a block's title, or an empty row.
  static void AppendTextRow(CLunexString& out, const CLunexString& text);
};
