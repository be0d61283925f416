// CServoLinearExcelXMLExporter.cpp - the phase rows, their header, the summary and the legend.
#include "motor-search/types/servo-linear/CServoLinearExcelXMLExporter.h"

#include <iterator>
#include <utility>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "profiles/editor/CIntermediateLinearController.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"

namespace {

// "&#10;" is the line feed a spreadsheet shows inside a header cell.
constexpr const char* kLinearPhaseTableTitles[] = {
    "Phasentyp,&#10;-richtung,-name",
    "t_i&#10;[s]",
    "F_result_2_start&#10;[N]",
    "F_result_2_end&#10;[N]",
    "F_result_2_eff&#10;[N]",
    "F_result_2_max&#10;[N]",
    "F_acc_2&#10;[N]",
    "F_acc_2_max&#10;[N]",
    "F_acc_2_eff&#10;[N]",
    "F_fric_2&#10;[N]",
    "F_w_2&#10;[N]",
    "F_force_2&#10;[N]",
    "F_dec_2&#10;[N]",
    "F_dec_2_max&#10;[N]",
    "F_dec_2_eff&#10;[N]",
    "v_2_start&#10;[m/min]",
    "v_2_end&#10;[m/min]",
    "v_2_avg&#10;[m/min]",
    "a_2_start&#10;[m/s^2]",
    "a_2_end&#10;[m/s^2]",
    "a_2_max&#10;[m/s^2]",
    "a_2_eff&#10;[m/s^2]",
    "Bewegungs-&#10;gesetz",
};
// Each title's position is the column index that GetTableRows writes to, from 0 to 22. This check
// catches a title or column added on one side only, but not two titles swapped, so a reordering
// here must be repeated in the index numbers there.
static_assert(std::size(kLinearPhaseTableTitles) == CServoLinearExcelXMLExporter::kColumnCount);

// Target unit for columns 15 to 17, whose headings promise m/min; changing one without the other
// would mislabel the numbers.
constexpr const char* kLinearCellSpeedUnit = "21";

// Gives the bare number, because the heading of the column already carries the unit.
CLunexString LinearCellText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), false, false);
}

// The number and its unit in brackets.
CLunexString LinearSummaryText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, true);
}

// Columns count from 0.
void SetLinearCell(SpreadsheetRow& row, int column, const CQNTechvalue& value) {
  row[column] = LinearCellText(value);
}
void SetLinearSpeedCell(SpreadsheetRow& row, int column, const CQNTechvalue& value) {
  row[column] = FormatTechValueText(value, GetUnitFormatTable(), kLinearCellSpeedUnit, false, false);
}
// A resulting force: its magnitude when it drives, "-" and the magnitude when it brakes.
void SetLinearSignedCell(SpreadsheetRow& row, int column, const CQNTechvalue& value, bool driving) {
  // The driving branch replaces the cell's content, while the braking branch appends to it. The
  // cell must therefore already hold its placeholder, which supplies the "-" in front of the
  // magnitude.
  if (driving) {
    SetLinearCell(row, column, value);
  } else {
    row[column] += LinearCellText(value);
  }
}

}  // namespace

// Yields null both when there is no search data and when it belongs to another kind of drive, so
// callers test the result before using it.
CLinearDriveTechnicalSearchData* CServoLinearExcelXMLExporter::GetLinearData() const {
  return dynamic_cast<CLinearDriveTechnicalSearchData*>(GetSearchData());
}

// The cache is looked up by the key of the selected drive, so the same search data gives different
// forces for different drives. The result is null without linear data, without a drive, or when
// the entry found is missing or of another type.
CLinearDriveTechnicalSearchDataCache* CServoLinearExcelXMLExporter::GetLinearCache() const {
  CLinearDriveTechnicalSearchData* const data = GetLinearData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

// Builds one row per phase by pairing the search's phase table, which supplies the kind of phase
// and its texts, with the drive's cached phase data, which supplies the numbers. The column count
// is set and old rows are dropped before the data is tested, so both hold even when the answer is
// false.
bool CServoLinearExcelXMLExporter::GetTableRows(int& columnCount, SpreadsheetRows& rows) {
  columnCount = kColumnCount;
  rows.clear();
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  if (data == nullptr || cache == nullptr) return false;
  const auto& table = data->GetPhaseTable();
  const auto& cached = cache->GetPhaseData();
  SpreadsheetRow row;
  // Both lists are matched by index, so entry i must describe the same phase in each. The shorter
  // list ends the loop: with 5 phases and 4 cached entries, 4 rows result. Two empty lists still
  // answer true, with no rows.
  for (size_t i = 0; i < table.size() && i < cached.size(); ++i) {
    const CPhaseTechnicalValues& values = table[i];
    const CLinearDriveTechnicalSearchDataCachePhaseData& motor = cached[i];
    const bool higher = values.higherOrderLaw;
    const bool accelerating = values.IsAccelerationPhase();
    const bool braking = values.IsBrakePhase();
    AppendPlaceholderCells(row, kColumnCount);
    row[0] = values.info.GetTypeDirectionNameText();
    SetLinearCell(row, 1, motor.phaseTime);
    SetLinearSignedCell(row, 2, motor.fResultMaxBegin, motor.positiveMaxBegin);
    SetLinearSignedCell(row, 3, motor.fResultMaxEnd, motor.positiveMaxEnd);
    // Only a higher-order law gets separate effective and maximum forces; for other laws columns 4
    // and 5 are not written.
    if (higher) {
      SetLinearSignedCell(row, 4, motor.fResultEffEnd, motor.positiveEffEnd);
      SetLinearSignedCell(row, 5, motor.fResultMaxBeginMaxAcc, motor.positiveMaxBegin);
    }
    // Columns 6 to 8 and 12 to 14 draw on the same two cached forces, and the kind of phase
    // decides where they go. A braking phase with a higher-order law fills 13 and 14, one without
    // fills only 12. A phase that neither accelerates nor brakes writes none of the six.
    if (accelerating && !higher) SetLinearCell(row, 6, motor.fAccMaxEnd);
    if (accelerating && higher) {
      SetLinearCell(row, 7, motor.fAccMaxEnd);
      SetLinearCell(row, 8, motor.fAccEffEnd);
    }
    SetLinearCell(row, 9, motor.fFrictionEnd);
    SetLinearCell(row, 10, motor.fWeightEnd);
    SetLinearCell(row, 11, motor.fFeedEnd);
    if (braking && !higher) SetLinearCell(row, 12, motor.fAccMaxEnd);
    if (braking && higher) {
      SetLinearCell(row, 13, motor.fAccMaxEnd);
      SetLinearCell(row, 14, motor.fAccEffEnd);
    }
    SetLinearSpeedCell(row, 15, motor.speedBegin);
    SetLinearSpeedCell(row, 16, motor.speedEnd);
    SetLinearSpeedCell(row, 17, motor.averageSpeed);
    SetLinearCell(row, 18, motor.accMax);
    SetLinearCell(row, 19, motor.accMaxEnd);
    if (higher) {
      SetLinearCell(row, 20, motor.accMaxEnd);
      SetLinearCell(row, 21, motor.accEffEnd);
    }
    row[22] = values.info.GetLawText();
    rows.push_back(row);
  }
  return true;
}

void CServoLinearExcelXMLExporter::WriteTableHeader(CLunexString& out) {
  // The "Header" style named in the cells must be defined in the workbook's styles under exactly
  // that ID.
  AppendSpreadsheetLine(out, 2, "<ss:Row ss:Height=\"36\">");
  for (const char* title : kLinearPhaseTableTitles) {
    AppendSpreadsheetLine(out, 3, "<ss:Cell ss:StyleID=\"Header\">");
    AppendSpreadsheetLine(
        out, 4,
        "<ss:Data ss:Type=\"String\" xml:space=\"preserve\">" + EscapeSpreadsheetText(title) + "</ss:Data>");
    AppendSpreadsheetLine(out, 3, "</ss:Cell>");
  }
  AppendSpreadsheetLine(out, 2, "</ss:Row>");
}

void CServoLinearExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  // Leaving before the first tag is written means the workbook gets either a complete summary
  // sheet or none, never an unclosed element.
  if (data == nullptr || cache == nullptr) return;
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  // Forces come from the drive's cache, speeds and total time from the search data. These labels
  // are fixed text, unlike the jerk entry below, which goes through GetAppText.
  std::vector<std::pair<CLunexString, CLunexString>> pairs = {
      {"Effective Force", LinearSummaryText(cache->fEff)}, {"Maximum Force", LinearSummaryText(cache->fPeak)},
      {"v_avg", LinearSummaryText(data->averageSpeed)},    {"v_max", LinearSummaryText(data->maxSpeed)},
      {"t_all", LinearSummaryText(data->GetTotalTime())},
  };
  // The cast gives null for a missing controller or another kind of profile; the summary then ends
  // after its five basic entries instead of six.
  if (const auto* profile = dynamic_cast<const CIntermediateLinearController*>(GetProfileController())) {
    pairs.emplace_back(GetAppText("Limitation of Jerk"),
                       GetAppText(profile->IsJerkEnabled() ? "active" : "not active"));
  }
  WriteLegendRows(out, pairs);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

void CServoLinearExcelXMLExporter::WriteLegendSheet(CLunexString& out) {
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Legende\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table>");
  // In SpreadsheetML the column definitions have to precede the rows of a table, so both widths
  // are written before the legend is read.
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Index=\"1\" ss:Width=\"180\"/>");
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Index=\"2\" ss:Width=\"500\"/>");
  LegendRows legend;
  ISelectionApplicationData* application = GetSelectionApplicationData();
  // Without application data, or when reading fails, the sheet is still written and closed
  // properly, just without legend rows.
  if (application != nullptr && application->ReadDetailExportLegend(legend, "LINEAR"))
    WriteLegendRows(out, legend);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}
