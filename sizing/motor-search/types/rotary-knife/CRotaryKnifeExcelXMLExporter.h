// CRotaryKnifeExcelXMLExporter.h - the workbook of a rotary knife's drive: on the sheet
// "Details" a titled table of phase rows for the minimal and for the maximal format length, on
// the sheet "Zusammenfassung" each format's cycle values.
//
// The phase rows have the 36 columns of the rotary servo workbook; the knife's friction and
// process-force torques are the format's own, and it has no weight torque (column 11 stays "-").
// Without knife search data or the drive's cache a format has one row of "-" cells and no
// summary rows; both titles and header rows are written all the same.
#pragma once

#include "motor-search/types/servo-rotative/CServoRotativeExcelXMLExporter.h"

class CRotaryKnifeTechnicalSearchData;
class CRotaryKnifeTechnicalSearchDataCache;

class CRotaryKnifeExcelXMLExporter : public CServoRotativeExcelXMLExporter {
public:
  using CServoRotativeExcelXMLExporter::CServoRotativeExcelXMLExporter;

  void WriteDetailsSheet(CLunexString& out) override;
  void WriteSummarySheet(CLunexString& out) override;

  // The phase rows of one format (true: the minimal); empty without knife data or cache.
  SpreadsheetRows GetFormatRows(bool minimal) const;

private:
  CRotaryKnifeTechnicalSearchData* GetKnifeData() const;
  CRotaryKnifeTechnicalSearchDataCache* GetKnifeCache() const;
  // A row of one String cell.
  static void AppendTitleRow(CLunexString& out, const CLunexString& text);
};
