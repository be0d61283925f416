// CServoRotativeExcelXMLExporter.cpp - the phase rows and the summary sheet.
#include "motor-search/types/servo-rotative/CServoRotativeExcelXMLExporter.h"

#include <utility>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "profiles/editor/CIntermediateLinearController.h"
#include "selection-client/data/CDrive.h"

// Writes the workbook's phase rows and summary sheet for one drive out of two sources: the
// linear-load search data, and the cache found in that data under the drive's key. GetTableRows
// and WriteSummarySheet both fetch the two first and give up when either is missing. The rows pair
// three lists by index, so entry i of the phase table, the search phases and the cached phases
// must describe the same phase. BuildPhaseRow keeps no state and depends on its arguments alone,
// which lets other exporters share it.
CLinearLoadTechnicalSearchData* CServoRotativeExcelXMLExporter::GetLinearLoadData() const {
  return dynamic_cast<CLinearLoadTechnicalSearchData*>(GetSearchData());
}

// The lookup key is built from the drive, so the drive is checked before it is dereferenced. The
// cast turns both an absent cache and a cache of another application into null, which callers
// treat alike.
CLinearLoadTechnicalSearchDataCache* CServoRotativeExcelXMLExporter::GetLinearLoadCache() const {
  CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

bool CServoRotativeExcelXMLExporter::GetTableRows(int& columnCount, SpreadsheetRows& rows) {
  columnCount = kColumnCount;
  rows.clear();
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  if (data == nullptr || cache == nullptr) return false;
  const auto& table = data->GetPhaseTable();
  const auto& phases = data->GetPhases();
  const auto& cached = cache->GetPhases();
  // The shortest of the three lists ends the loop: 5 table entries, 5 search phases and 4 cached
  // phases give 4 rows, and the fifth phase is left out.
  for (size_t i = 0; i < table.size() && i < phases.size() && i < cached.size(); ++i) {
    rows.push_back(BuildPhaseRow(table[i], phases[i], cached[i], cached[i].mResultMaxAccEnd));
  }
  return true;
}

// Columns are numbered from 1. Which torque cells get a value depends on two choices: accelerating
// or braking, and higher-order law or not. A braking phase without a higher-order law fills 20, 23
// and 26, while 7 to 9, 14 to 19 and the other braking cells keep their placeholders. A constant
// phase fills none of these groups, only the common columns.
SpreadsheetRow CServoRotativeExcelXMLExporter::BuildPhaseRow(
    const CPhaseTechnicalValues& values, const CLinearLoadTechnicalSearchDataPhaseData& phase,
    const CLinearLoadTechnicalSearchDataCachePhaseData& motor, const CQNTechvalue& higherOrderMaxEnd) {
  SpreadsheetRow row;
  const bool higher = values.higherOrderLaw;
  const bool accelerating = values.IsAccelerationPhase();
  const bool braking = values.IsBrakePhase();
  // Brings the row to its full width before any value is set, so that a cell skipped for this kind
  // of phase still holds its place and later values stay under their headers.
  AppendPlaceholderCells(row, kColumnCount);
  SetWorkbookCell(row, 1, values.info.GetTypeDirectionNameText());
  SetWorkbookCell(row, 2, phase.phaseTime);
  SetSignedWorkbookCell(row, 3, motor.mResultMaxBegin, motor.positiveMaxBegin);
  SetSignedWorkbookCell(row, 4, motor.mResultMaxEnd, motor.positiveMaxEnd);
  if (higher) {
    SetSignedWorkbookCell(row, 5, motor.mResultEffEnd, motor.positiveEffEnd);
    SetSignedWorkbookCell(row, 6, higherOrderMaxEnd, motor.positiveMaxEnd);
  }
  // The law decides the column as well as the value: the same mAccMaxEnd goes to column 7 here and
  // to column 8 for a higher-order phase, where an effective torque stands beside it in column 9.
  if (accelerating && !higher) {
    SetWorkbookCell(row, 7, phase.mAccMaxEnd);
    SetWorkbookCell(row, 14, phase.chainMAccMax);
    SetWorkbookCell(row, 17, motor.mMotorAccMax);
  }
  if (accelerating && higher) {
    SetWorkbookCell(row, 8, phase.mAccMaxEnd);
    SetWorkbookCell(row, 9, phase.mAccEffEnd);
    SetWorkbookCell(row, 15, phase.chainMAccMax);
    SetWorkbookCell(row, 16, phase.chainMAccEff);
    SetWorkbookCell(row, 18, motor.mMotorAccMax);
    SetWorkbookCell(row, 19, motor.mMotorAccEff);
  }
  SetWorkbookCell(row, 10, phase.mFrictEnd);
  SetWorkbookCell(row, 11, phase.mwEnd);
  SetWorkbookCell(row, 12, phase.mForceEnd);
  if (braking && !higher) {
    SetWorkbookCell(row, 20, phase.mDecMaxEnd);
    SetWorkbookCell(row, 23, phase.chainMDecMax);
    SetWorkbookCell(row, 26, motor.mMotorDecMax);
  }
  if (braking && higher) {
    SetWorkbookCell(row, 21, phase.mDecMaxEnd);
    SetWorkbookCell(row, 22, phase.mDecEffEnd);
    SetWorkbookCell(row, 24, phase.chainMDecMax);
    SetWorkbookCell(row, 25, phase.chainMDecEff);
    SetWorkbookCell(row, 27, motor.mMotorDecMax);
    SetWorkbookCell(row, 28, motor.mMotorDecEff);
  }
  SetWorkbookCell(row, 29, phase.beginSpeed);
  SetWorkbookCell(row, 30, phase.endSpeed);
  SetWorkbookCell(row, 31, phase.averageSpeed);
  SetWorkbookCell(row, 32, phase.accMaxBegin);
  SetWorkbookCell(row, 33, phase.accMaxEnd);
  if (higher) {
    SetWorkbookCell(row, 34, phase.accMaxEnd);
    SetWorkbookCell(row, 35, phase.accEffEnd);
  }
  SetWorkbookCell(row, 36, values.info.GetLawText());
  return row;
}

void CServoRotativeExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  // The check stands before the first tag is appended, so the text never receives a worksheet
  // element that is opened and not closed.
  if (data == nullptr || cache == nullptr) return;
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  std::vector<std::pair<CLunexString, CLunexString>> pairs = {
      {"Effective Moment", DetailsSummaryText(cache->mEff)},
      {"Maximum Moment", DetailsSummaryText(cache->mMax)},
      {"n_avg", DetailsSummaryText(data->GetNAvg())},
      {"n_max", DetailsSummaryText(data->GetNMax())},
      {"t_all", DetailsSummaryText(data->GetTotalTime())},
  };
  // The jerk row appears only when the profile controller is a CIntermediateLinearController; with
  // another controller, or none, the sheet has five rows.
  if (const auto* profile = dynamic_cast<const CIntermediateLinearController*>(GetProfileController())) {
    pairs.emplace_back(GetAppText("Limitation of Jerk"),
                       GetAppText(profile->IsJerkEnabled() ? "active" : "not active"));
  }
  // The rows must be written between the opening and closing Table tags, so every pair has to be
  // collected by this point.
  WriteLegendRows(out, pairs);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}
