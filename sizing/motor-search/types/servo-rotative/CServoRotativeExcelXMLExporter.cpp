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

namespace {

CLunexString CellText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), false, false);
}

// The number and its unit in brackets.
CLunexString SummaryText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, true);
}

// Columns count from 1.
void SetCell(SpreadsheetRow& row, int column, const CLunexString& text) { row[column - 1] = text; }
void SetCell(SpreadsheetRow& row, int column, const CQNTechvalue& value) {
  SetCell(row, column, CellText(value));
}

// A resulting torque: its magnitude when it drives, "-" and the magnitude when it brakes.
void SetSignedCell(SpreadsheetRow& row, int column, const CQNTechvalue& value, bool driving) {
  if (driving) {
    SetCell(row, column, value);
  } else {
    row[column - 1] += CellText(value);
  }
}

}  // namespace

CLinearLoadTechnicalSearchData* CServoRotativeExcelXMLExporter::GetLinearLoadData() const {
  return dynamic_cast<CLinearLoadTechnicalSearchData*>(GetSearchData());
}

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
  SpreadsheetRow row;
  for (size_t i = 0; i < table.size() && i < phases.size() && i < cached.size(); ++i) {
    const CPhaseTechnicalValues& values = table[i];
    const CLinearLoadTechnicalSearchDataPhaseData& phase = phases[i];
    const CLinearLoadTechnicalSearchDataCachePhaseData& motor = cached[i];
    const bool higher = values.higherOrderLaw;
    const bool accelerating = values.IsAccelerationPhase();
    const bool braking = values.IsBrakePhase();
    AppendPlaceholderCells(row, kColumnCount);
    SetCell(row, 1, values.info.GetTypeDirectionNameText());
    SetCell(row, 2, phase.phaseTime);
    SetSignedCell(row, 3, motor.mResultMaxBegin, motor.positiveMaxBegin);
    SetSignedCell(row, 4, motor.mResultMaxEnd, motor.positiveMaxEnd);
    if (higher) {
      SetSignedCell(row, 5, motor.mResultEffEnd, motor.positiveEffEnd);
      SetSignedCell(row, 6, motor.mResultMaxAccEnd, motor.positiveMaxEnd);
    }
    if (accelerating && !higher) {
      SetCell(row, 7, phase.mAccMaxEnd);
      SetCell(row, 14, phase.chainMAccMax);
      SetCell(row, 17, motor.mMotorAccMax);
    }
    if (accelerating && higher) {
      SetCell(row, 8, phase.mAccMaxEnd);
      SetCell(row, 9, phase.mAccEffEnd);
      SetCell(row, 15, phase.chainMAccMax);
      SetCell(row, 16, phase.chainMAccEff);
      SetCell(row, 18, motor.mMotorAccMax);
      SetCell(row, 19, motor.mMotorAccEff);
    }
    SetCell(row, 10, phase.mFrictEnd);
    SetCell(row, 11, phase.mwEnd);
    SetCell(row, 12, phase.mForceEnd);
    if (braking && !higher) {
      SetCell(row, 20, phase.mDecMaxEnd);
      SetCell(row, 23, phase.chainMDecMax);
      SetCell(row, 26, motor.mMotorDecMax);
    }
    if (braking && higher) {
      SetCell(row, 21, phase.mDecMaxEnd);
      SetCell(row, 22, phase.mDecEffEnd);
      SetCell(row, 24, phase.chainMDecMax);
      SetCell(row, 25, phase.chainMDecEff);
      SetCell(row, 27, motor.mMotorDecMax);
      SetCell(row, 28, motor.mMotorDecEff);
    }
    SetCell(row, 29, phase.beginSpeed);
    SetCell(row, 30, phase.endSpeed);
    SetCell(row, 31, phase.averageSpeed);
    SetCell(row, 32, phase.accMaxBegin);
    SetCell(row, 33, phase.accMaxEnd);
    if (higher) {
      SetCell(row, 34, phase.accMaxEnd);
      SetCell(row, 35, phase.accEffEnd);
    }
    SetCell(row, 36, values.info.GetLawText());
    rows.push_back(row);
  }
  return true;
}

void CServoRotativeExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  if (data == nullptr || cache == nullptr) return;
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  std::vector<std::pair<CLunexString, CLunexString>> pairs = {
      {"Effective Moment", SummaryText(cache->mEff)}, {"Maximum Moment", SummaryText(cache->mMax)},
      {"n_avg", SummaryText(data->GetNAvg())},        {"n_max", SummaryText(data->GetNMax())},
      {"t_all", SummaryText(data->GetTotalTime())},
  };
  if (const auto* profile = dynamic_cast<const CIntermediateLinearController*>(GetProfileController())) {
    pairs.emplace_back(GetAppText("Limitation of Jerk"),
                       GetAppText(profile->IsJerkEnabled() ? "active" : "not active"));
  }
  WriteLegendRows(out, pairs);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}
