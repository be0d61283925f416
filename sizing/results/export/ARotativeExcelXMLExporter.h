// ARotativeExcelXMLExporter.h - the workbook base of the rotative families: the legend sheet
// "Legende" and the 36-cell header row of the phase table.
//
// The legend's (symbol, description) rows come from the application database through the
// installed ISelectionApplicationData (the table "DETAILEXPORT_LEGEND", type "ROTATIVE"); without
// an installed answer, or when it has no rows, the sheet has its columns and no rows. A family
// still supplies the table rows and the summary sheet.
#pragma once

#include "results/export/ABaseExcelXMLExporter.h"

class ARotativeExcelXMLExporter : public ABaseExcelXMLExporter {
public:
  using ABaseExcelXMLExporter::ABaseExcelXMLExporter;

  // The sheet "Legende": columns 170 and 700 wide and the legend rows.
  void WriteLegendSheet(CLunexString& out) override;
  // One header row of height 45 with the 36 column titles of the phase table in style "Header".
  void WriteTableHeader(CLunexString& out) override;
};
