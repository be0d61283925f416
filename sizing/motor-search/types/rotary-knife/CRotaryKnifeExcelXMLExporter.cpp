// CRotaryKnifeExcelXMLExporter.cpp - both formats' phase rows and summaries.
#include "motor-search/types/rotary-knife/CRotaryKnifeExcelXMLExporter.h"

#include <utility>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"

namespace {

// The titles are written as they stand: the file is UTF-8, and so are these literals.
constexpr const char* kDetailsTitles[] = {"Details für maximale Formatlänge:",
                                          "Details für minimale Formatlänge:"};
// Like the titles above, the maximal format stands at index 0 and the minimal at index 1, while
// the sheets write the minimal first. Hence the index "minimal ? 1 : 0" in both writers.
constexpr const char* kSummaryTitles[] = {"Zusammenfassung für maximale Formatlänge:",
                                          "Zusammenfassung für minimale Formatlänge:"};

}  // namespace

// Null when the exporter was given search data of another type, which the sheet writers and
// GetFormatRows allow for.
CRotaryKnifeTechnicalSearchData* CRotaryKnifeExcelXMLExporter::GetKnifeData() const {
  return dynamic_cast<CRotaryKnifeTechnicalSearchData*>(GetSearchData());
}

// Uses the same drive key as the details page, so the workbook and the page draw on the same cache
// entry.
CRotaryKnifeTechnicalSearchDataCache* CRotaryKnifeExcelXMLExporter::GetKnifeCache() const {
  CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

// Joins three lists by phase index: the evaluated profile values, the load-side phase data and the
// drive's cached torques. The first decides which columns a phase fills, the other two supply most
// of the numbers.
SpreadsheetRows CRotaryKnifeExcelXMLExporter::GetFormatRows(bool minimal) const {
  SpreadsheetRows rows;
  const CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  const CRotaryKnifeTechnicalSearchDataCache* const cache = GetKnifeCache();
  if (data == nullptr || cache == nullptr) return rows;
  const CRotaryKnifeFormatData& format = data->GetFormatData(minimal);
  const auto& table = format.PhaseValues;
  const auto& phases = format.Phases;
  const auto& cached = cache->GetPhases(minimal);
  SpreadsheetRow row;
  // The shortest list sets the number of rows: with five evaluated phases but four cached ones,
  // four rows result and no index runs past an end.
  for (size_t i = 0; i < table.size() && i < phases.size() && i < cached.size(); ++i) {
    const CPhaseTechnicalValues& values = table[i];
    const CRotaryKnifeTechnicalSearchDataPhaseData& phase = phases[i];
    const CRotaryKnifeTechnicalSearchDataCachePhaseData& motor = cached[i];
    const bool higher = values.higherOrderLaw;
    const bool accelerating = values.IsAccelerationPhase();
    const bool braking = values.IsBrakePhase();
    AppendPlaceholderCells(row, kColumnCount);
    SetWorkbookCell(row, 1, values.info.GetTypeDirectionNameText());
    SetWorkbookCell(row, 2, phase.PhaseTime);
    // Each resulting torque travels with its own "Positive" flag; value and flag must come from
    // the same end of the phase.
    SetSignedWorkbookCell(row, 3, motor.MResultMaxBegin, motor.MResultMaxBeginPositive);
    SetSignedWorkbookCell(row, 4, motor.MResultMaxEnd, motor.MResultMaxEndPositive);
    // Only a higher-order law has these two columns written; column 6 then repeats the end torque
    // of column 4.
    if (higher) {
      SetSignedWorkbookCell(row, 5, motor.MResultEffEnd, motor.MResultEffEndPositive);
      SetSignedWorkbookCell(row, 6, motor.MResultMaxEnd, motor.MResultMaxEndPositive);
    }
    // Acceleration torques come in three groups, from phase, connection and motor values. Without
    // a higher-order law each group writes one maximum, to columns 7, 14 and 17.
    if (accelerating && !higher) {
      SetWorkbookCell(row, 7, phase.MAccMaxEnd);
      SetWorkbookCell(row, 14, phase.MAccConnMax);
      SetWorkbookCell(row, 17, motor.MAccMotMax);
    }
    // With a higher-order law each group writes a maximum and an effective value side by side: 8
    // and 9, 15 and 16, 18 and 19.
    if (accelerating && higher) {
      SetWorkbookCell(row, 8, phase.MAccMaxEnd);
      SetWorkbookCell(row, 9, phase.MAccEffEnd);
      SetWorkbookCell(row, 15, phase.MAccConnMax);
      SetWorkbookCell(row, 16, phase.MAccConnEff);
      SetWorkbookCell(row, 18, motor.MAccMotMax);
      SetWorkbookCell(row, 19, motor.MAccMotEff);
    }
    // Friction and process force belong to the format, so every phase row repeats them. Columns 11
    // and 13 are not set by this method.
    SetWorkbookCell(row, 10, format.MFrict);
    SetWorkbookCell(row, 12, format.MForce);
    // Braking mirrors the acceleration groups: single maxima in 20, 23 and 26, or pairs in 21 and
    // 22, 24 and 25, 27 and 28. A phase that neither accelerates nor brakes writes to none of
    // these.
    if (braking && !higher) {
      SetWorkbookCell(row, 20, phase.MDecMaxEnd);
      SetWorkbookCell(row, 23, phase.MDecConnMax);
      SetWorkbookCell(row, 26, motor.MDecMotMax);
    }
    if (braking && higher) {
      SetWorkbookCell(row, 21, phase.MDecMaxEnd);
      SetWorkbookCell(row, 22, phase.MDecEffEnd);
      SetWorkbookCell(row, 24, phase.MDecConnMax);
      SetWorkbookCell(row, 25, phase.MDecConnEff);
      SetWorkbookCell(row, 27, motor.MDecMotMax);
      SetWorkbookCell(row, 28, motor.MDecMotEff);
    }
    SetWorkbookCell(row, 29, phase.BeginSpeed);
    SetWorkbookCell(row, 30, phase.EndSpeed);
    SetWorkbookCell(row, 31, phase.AverageSpeed);
    SetWorkbookCell(row, 32, phase.AccMaxBegin);
    SetWorkbookCell(row, 33, phase.AccMaxEnd);
    // Column 34 repeats the end acceleration of column 33, so that maximum and effective value of
    // a higher-order law stand together.
    if (higher) {
      SetWorkbookCell(row, 34, phase.AccMaxEnd);
      SetWorkbookCell(row, 35, phase.AccEffEnd);
    }
    SetWorkbookCell(row, 36, values.info.GetLawText());
    rows.push_back(row);
  }
  return rows;
}

void CRotaryKnifeExcelXMLExporter::AppendTitleRow(CLunexString& out, const CLunexString& text) {
  AppendSpreadsheetLine(out, 2, "<ss:Row>");
  AppendSpreadsheetLine(out, 3, "<ss:Cell>");
  // The text is escaped because a character such as "&" or "<" would otherwise break the XML.
  AppendSpreadsheetLine(out, 4, "<ss:Data ss:Type=\"String\">" + EscapeSpreadsheetText(text) + "</ss:Data>");
  AppendSpreadsheetLine(out, 3, "</ss:Cell>");
  AppendSpreadsheetLine(out, 2, "</ss:Row>");
}

void CRotaryKnifeExcelXMLExporter::WriteDetailsSheet(CLunexString& out) {
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Details\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  // Column elements must precede the rows in a spreadsheet table. This one widens the first
  // column, which holds the titles and phase names; the others keep the default width.
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Width=\"160\"/>");
  for (const bool minimal : {true, false}) {
    // A row with an empty text separates the maximal format's table from the minimal one above it.
    if (!minimal) AppendTitleRow(out, "");
    AppendTitleRow(out, kDetailsTitles[minimal ? 1 : 0]);
    WriteTableHeader(out);
    WriteTableRows(out, GetFormatRows(minimal), kColumnCount);
  }
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

void CRotaryKnifeExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  CRotaryKnifeTechnicalSearchDataCache* const cache = GetKnifeCache();
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  for (const bool minimal : {true, false}) {
    if (!minimal) AppendTitleRow(out, "");
    AppendTitleRow(out, kSummaryTitles[minimal ? 1 : 0]);
    // Skips only the values: the title is already written, and the closing tags after the loop
    // still follow. The list below dereferences both pointers.
    if (data == nullptr || cache == nullptr) continue;
    // The two torques depend on the motor and come from the drive's cache; speeds and cycle time
    // come from the search data.
    const std::vector<std::pair<CLunexString, CLunexString>> pairs = {
        {"Effective Moment", DetailsSummaryText(cache->GetMEff(minimal))},
        {"Maximum Moment", DetailsSummaryText(cache->GetMMax(minimal))},
        {"n_avg", DetailsSummaryText(data->GetNAvg(minimal))},
        {"n_max", DetailsSummaryText(data->GetNMax(minimal))},
        {"t_all", DetailsSummaryText(data->GetTAll(minimal))},
    };
    WriteLegendRows(out, pairs);
  }
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}
