// CRollerFeedExcelXMLExporter.cpp - the roll feed's blocks of phase rows and of values per load
// case.
//
// The titles are translations used as printf patterns, so they pass the format check first. They
// are taken in UTF-8 as the dictionary holds them (not in the pages' 8-bit code), like the
// workbook's own texts: the file is UTF-8 throughout.
#include "motor-search/roller-feed/CRollerFeedExcelXMLExporter.h"

#include <utility>
#include <vector>

#include "foundation/text/FormatCheck.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"

// Fills two sheets of a spreadsheet workbook with one block per load case of a roll feed. Both
// sheet writers walk the cases by index and reach the search data and the drive's cache through
// the two getters, which look them up anew on each call. The details sheet builds a case's phase
// rows before writing its title, while the summary sheet takes ready pairs of name and value text.
// Text is appended to one output string, so the order of the calls is the order of the elements in
// the file.
CLunexString FormatRollerFeedProfileTitle(const CLunexString& pattern, int number) {
  // A conversion that does not match the single int would make Format read an argument that was
  // never passed, so such a pattern is returned with its percent signs untouched.
  if (!IsSafeFormat(pattern.c_str(), {EFormatArgKind::Int})) return pattern;
  CLunexString title;
  title.Format(pattern.c_str(), number);
  return title;
}

CRollerFeedTechnicalSearchData* CRollerFeedExcelXMLExporter::GetRollerFeedData() const {
  return dynamic_cast<CRollerFeedTechnicalSearchData*>(GetSearchData());
}

CRollerFeedTechnicalSearchDataCache* CRollerFeedExcelXMLExporter::GetRollerFeedCache() const {
  CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  // GetDrive() is dereferenced to build the key, so it has to be tested first. A null entry or one
  // of another cache type also ends as null through the cast, which leaves callers a single test.
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CRollerFeedTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

void CRollerFeedExcelXMLExporter::AppendTextRow(CLunexString& out, const CLunexString& text) {
  AppendSpreadsheetLine(out, 2, "<ss:Row>");
  AppendSpreadsheetLine(out, 3, "<ss:Cell>");
  // Escaping keeps a title with "&" or "<" from being read as markup.
  AppendSpreadsheetLine(out, 4, "<ss:Data ss:Type=\"String\">" + EscapeSpreadsheetText(text) + "</ss:Data>");
  AppendSpreadsheetLine(out, 3, "</ss:Cell>");
  AppendSpreadsheetLine(out, 2, "</ss:Row>");
}

bool CRollerFeedExcelXMLExporter::BuildPhaseRows(int k, int& columnCount, SpreadsheetRows& rows) {
  columnCount = kColumnCount;
  // Emptied before the data is tested, so a false result never leaves the previous case's rows
  // with the caller.
  rows.clear();
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  if (data == nullptr || cache == nullptr) return false;
  // The three lists run in parallel, one entry per phase under the same index. The loop stops at
  // the shortest: sizes 4, 4 and 3 give three rows.
  const auto& table = data->GetPhaseValues(k);
  const auto& phases = data->GetPhaseDataList(k);
  const auto& cached = cache->GetProfile(k).phaseData;
  // Column 6 is the end's largest resulting torque here, as the roll feed's workbook has it.
  for (size_t i = 0; i < table.size() && i < phases.size() && i < cached.size(); ++i) {
    rows.push_back(BuildPhaseRow(table[i], phases[i], cached[i], cached[i].mResultMaxEnd));
  }
  return true;
}

void CRollerFeedExcelXMLExporter::WriteDetailsSheet(CLunexString& out) {
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (data == nullptr) return;
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Details\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  // Column elements have to stand before the first Row of a Table, so the width is written ahead
  // of the blocks.
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Width=\"160\"/>");
  const CLunexString pattern = GetAppText("Details für Profil %d: ");
  for (int k = 0; k < data->GetProfileCount(); ++k) {
    int columnCount = 0;
    SpreadsheetRows rows;
    // The title is written only after this succeeds, so a skipped case leaves no heading behind.
    // Numbers are not closed up: if case 1 is skipped, case 2 is still titled with 3.
    if (!BuildPhaseRows(k, columnCount, rows)) continue;
    AppendTextRow(out, FormatRollerFeedProfileTitle(pattern, k + 1));
    WriteTableHeader(out);
    WriteTableRows(out, rows, columnCount);
    AppendTextRow(out, "");
  }
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

std::vector<std::pair<CLunexString, CLunexString>> CRollerFeedExcelXMLExporter::GetProfileSummaryRows(int k) {
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  if (data == nullptr || cache == nullptr) return {};
  // The two torques depend on the drive and come from its cache; the speeds and the time come from
  // the search data.
  return {
      {"Effective Moment", DetailsSummaryText(cache->GetEffectiveTorque(k))},
      {"Maximum Moment", DetailsSummaryText(cache->GetMaxTorque(k))},
      {"n_avg", DetailsSummaryText(data->GetAverageSpeed(k))},
      {"n_max", DetailsSummaryText(data->GetMaxSpeed(k))},
      {"t_all", DetailsSummaryText(data->GetTotalTime(k))},
  };
}

void CRollerFeedExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (data == nullptr) return;
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  const CLunexString pattern = GetAppText("Zusammenfassung für Profil %d: ");
  for (int k = 0; k < data->GetProfileCount(); ++k) {
    AppendTextRow(out, FormatRollerFeedProfileTitle(pattern, k + 1));
    WriteLegendRows(out, GetProfileSummaryRows(k));
    AppendTextRow(out, "");
  }
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}
