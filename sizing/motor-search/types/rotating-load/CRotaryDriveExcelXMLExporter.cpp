// CRotaryDriveExcelXMLExporter.cpp - the phase rows and the summary sheet of a rotary table.
//
// The rotative records name the workbook's values thus: a higher-order law's result at its point
// of greatest torque is the cache's MResultLawEff; the rotor's torque, which the cache keeps for
// every phase as MMotorAccMaxEnd and MMotorAccEffEnd, is the acceleration's or the brake's motor
// column by the phase's type; the chain's own torques are the MAcc and MDec "Connection" values.
#include "motor-search/types/rotating-load/CRotaryDriveExcelXMLExporter.h"

#include <utility>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"

namespace {

using CQ = CRotativeTechnicalSearchDataCachePhaseData;

// Columns count from 0.
void SetRotaryCell(SpreadsheetRow& row, int column, const CLunexString& text) { row[column] = text; }
// Formats the value and hands the text to the overload above, so numbers and plain texts reach the
// row by the same assignment, which replaces whatever the cell held.
void SetRotaryCell(SpreadsheetRow& row, int column, const CQNTechvalue& value) {
  SetRotaryCell(row, column, DetailsNumberText(value));
}

// A resulting torque: its magnitude when it drives, "-" and the magnitude when it brakes.
void SetRotarySignedCell(SpreadsheetRow& row, int column, const CQNTechvalue& value, bool driving) {
  // The direction comes from the caller's flag and not from the value's own sign. Both branches
  // expect a cell that has not been written since the row was filled with placeholders.
  if (driving) {
    SetRotaryCell(row, column, value);
  } else {
    // Appends instead of assigning: the placeholder "-" already in the cell becomes the minus
    // sign, so a braking torque of 12.5 reads "-12.5". On an empty cell the sign would be lost,
    // and a second call would append the number twice.
    row[column] += DetailsNumberText(value);
  }
}

}  // namespace

// Null when the search data is missing or of another kind, so callers test the result before they
// use it.
CRotativeTechnicalSearchData* CRotaryDriveExcelXMLExporter::GetRotativeData() const {
  return dynamic_cast<CRotativeTechnicalSearchData*>(GetSearchData());
}

// The cache belongs to one drive and is looked up by that drive's key. No search data, no drive,
// no entry for the key or an entry of another type all end in null.
CRotativeTechnicalSearchDataCache* CRotaryDriveExcelXMLExporter::GetRotativeCache() const {
  CRotativeTechnicalSearchData* const data = GetRotativeData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CRotativeTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

bool CRotaryDriveExcelXMLExporter::GetTableRows(int& columnCount, SpreadsheetRows& rows) {
  // Set before the check below, so the caller has the column count and an emptied table even when
  // the result is false.
  columnCount = kColumnCount;
  rows.clear();
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  if (data == nullptr || cache == nullptr) return false;
  const auto& table = data->GetPhaseValues();
  const auto& phases = data->PhaseData;
  const auto& cached = cache->PhaseData;
  // The three lists are parallel: index i means the same phase in each. The shortest one ends the
  // loop, so with 5 phases in the table and 4 in the cache 4 rows are written and nothing is read
  // past an end.
  for (size_t i = 0; i < table.size() && i < phases.size() && i < cached.size(); ++i) {
    const CRotativePhaseTechnicalValues& R = table[i];
    const CRotativeTechnicalSearchDataPhaseData& P = phases[i];
    const CQ& Q = cached[i];
    const bool higher = R.HigherOrderLaw;
    const bool accelerating = R.IsAccelerationPhase();
    const bool braking = R.IsBrakePhase();
    SpreadsheetRow row;
    // Must come before any cell is set. It gives the row its full width, so the fixed column
    // numbers below are valid indexes, leaves "-" in columns that do not apply, and supplies the
    // minus sign for SetRotarySignedCell.
    AppendPlaceholderCells(row, kColumnCount);
    SetRotaryCell(row, 0, R.PhaseInfo.GetTypeDirectionNameText());
    SetRotaryCell(row, 1, P.PhaseTime);
    SetRotarySignedCell(row, 2, Q.MResultMaxBegin, Q.ResultFlags[CQ::kMaxBegin]);
    SetRotarySignedCell(row, 3, Q.MResultMaxEnd, Q.ResultFlags[CQ::kMaxEnd]);
    if (higher) {
      SetRotarySignedCell(row, 4, Q.MResultEffEnd, Q.ResultFlags[CQ::kEffEnd]);
      SetRotarySignedCell(row, 5, Q.MResultLawEff, Q.ResultFlags[CQ::kMaxEnd]);
    }
    // Acceleration and brake each have one set of columns for plain laws and another for
    // higher-order laws. A phase that is neither accelerating nor braking enters none of the four
    // blocks and keeps "-" in columns 6 to 8 and 13 to 27.
    if (accelerating && !higher) {
      SetRotaryCell(row, 6, P.MAccMaxEnd);
      SetRotaryCell(row, 13, P.MAccMaxConnection);
      SetRotaryCell(row, 16, Q.MMotorAccMaxEnd);
    }
    if (accelerating && higher) {
      SetRotaryCell(row, 7, P.MAccMaxEnd);
      SetRotaryCell(row, 8, P.MAccEffEnd);
      SetRotaryCell(row, 14, P.MAccMaxConnection);
      SetRotaryCell(row, 15, P.MAccEffConnection);
      SetRotaryCell(row, 17, Q.MMotorAccMaxEnd);
      SetRotaryCell(row, 18, Q.MMotorAccEffEnd);
    }
    // The constant torque is the cycle's, the same on every row.
    SetRotaryCell(row, 9, data->MFrict);
    SetRotaryCell(row, 11, P.MForce);
    if (braking && !higher) {
      // The rotor's torque in column 25 is read from the same cache field as in an acceleration
      // phase; only the column tells the two apart.
      SetRotaryCell(row, 19, P.MDecMaxEnd);
      SetRotaryCell(row, 22, P.MDecMaxConnection);
      SetRotaryCell(row, 25, Q.MMotorAccMaxEnd);
    }
    if (braking && higher) {
      SetRotaryCell(row, 20, P.MDecMaxEnd);
      SetRotaryCell(row, 21, P.MDecEffEnd);
      SetRotaryCell(row, 23, P.MDecMaxConnection);
      SetRotaryCell(row, 24, P.MDecEffConnection);
      SetRotaryCell(row, 26, Q.MMotorAccMaxEnd);
      SetRotaryCell(row, 27, Q.MMotorAccEffEnd);
    }
    SetRotaryCell(row, 28, P.BeginSpeed);
    SetRotaryCell(row, 29, P.EndSpeed);
    SetRotaryCell(row, 30, P.AverageSpeed);
    SetRotaryCell(row, 31, P.AccMaxBegin);
    SetRotaryCell(row, 32, P.AccMaxEnd);
    if (higher) {
      SetRotaryCell(row, 33, P.AccMaxEnd);
      SetRotaryCell(row, 34, P.AccEffEnd);
    }
    SetRotaryCell(row, 35, R.PhaseInfo.GetLawText());
    rows.push_back(std::move(row));
  }
  // Also true with no rows at all, as for a quick profile: an empty phase list is not an error.
  return true;
}

void CRotaryDriveExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  // Leaves before the first line is appended, so the output never gets a worksheet element that is
  // opened but not closed.
  if (data == nullptr || cache == nullptr) return;
  const auto summary = [](const CQNTechvalue& value) {
    return FormatTechValueText(value, GetUnitFormatTable(), true, true);
  };
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  // Cycle values only, none taken from a phase, which is why the sheet is complete for a quick
  // profile too.
  const std::vector<std::pair<CLunexString, CLunexString>> pairs = {
      {"Effective Moment", summary(cache->MEff)},
      {"Maximum Moment", summary(cache->MMax)},
      {"n_avg", summary(data->NAvg)},
      {"n_max", summary(data->NMax)},
      {"t_all", summary(data->GetTotalTime())},
  };
  WriteLegendRows(out, pairs);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}
