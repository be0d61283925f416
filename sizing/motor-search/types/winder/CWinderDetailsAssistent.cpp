// CWinderDetailsAssistent.cpp - both roll diameters' lines, report rows, diagram points and
// workbook rows.
#include "motor-search/types/winder/CWinderDetailsAssistent.h"

#include <cmath>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "motor-search/types/winder/CWinderTechnicalSearchData.h"
#include "motor-search/types/winder/CWinderTechnicalSearchDataCache.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/ISelectionApplicationData.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/DetailsLine.h"

namespace {

// A line's number converted into the unit, without unit.
CLunexString WinderLineNumber(const CQNTechvalue& value, const char* unit) {
  return FormatTechValueText(value, GetUnitFormatTable(), unit, false, false);
}

// The workbook's fifteen column titles.
constexpr const char* kWinderColumnTitles[] = {"Durchmesser",
                                               "M_result_acc_2",
                                               "M_result_dec_2",
                                               "M_result_cont_2",
                                               "M_acc_2",
                                               "M_acc_conn_elem_2",
                                               "M_acc_mot",
                                               "M_frict_2",
                                               "M_force_2",
                                               "M_dec_2",
                                               "M_dec_conn_elem_2",
                                               "M_dec_mot",
                                               "n_2",
                                               "a_acc_2",
                                               "a_dec_2"};
// This count, the titles above and the cells in BuildDiameterRow must agree. Nothing in the code
// ties them together, so a new column means a change in all three places.
constexpr int kWinderColumnCount = 15;

// Gives null for missing data, a missing drive, a drive without an entry under its key and an
// entry of another type, so callers need a single null test. The key is derived from the drive, so
// the entry found is the one stored for that drive.
CWinderTechnicalSearchDataCache* FindWinderCache(CWinderTechnicalSearchData* data, const CDrive* drive) {
  if (data == nullptr || drive == nullptr) return nullptr;
  return dynamic_cast<CWinderTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*drive)));
}

}  // namespace

CWinderTechnicalSearchData* CWinderDetailsAssistent::GetWinderData() const {
  // The base class holds the search data under its general type. The cast gives null when there is
  // none or when it belongs to another kind of search, and callers test for that before they use
  // it.
  return dynamic_cast<CWinderTechnicalSearchData*>(GetSearchData());
}

CWinderTechnicalSearchDataCache* CWinderDetailsAssistent::GetWinderCache() const {
  return FindWinderCache(GetWinderData(), GetDrive());
}

const char* CWinderDetailsAssistent::RatioKey() const {
  // Without a filter the ratio is labelled as one without brake. The details lines and the report
  // rows both take their label from here, so they name the ratio alike.
  const ABaseFilter* const filter = GetFilter();
  return filter != nullptr && filter->GetHoldingBrakeOption().IsSet() ? "Ratio JLoad / JMotorJBrake"
                                                                      : "Ratio JLoad / JMotor";
}

// ---- Details lines ----

void CWinderDetailsAssistent::AddDiameterLines(DetailsLineList& lines, bool minimal,
                                               bool withMotorValues) const {
  // Dereferenced without a test: the caller must have made sure that winder search data exists, as
  // AddWorkingPointLines does.
  CWinderTechnicalSearchData& data = *GetWinderData();
  // The suffix keeps the line ids of the two diameters apart, for example DID_SPEED_MIN and
  // DID_SPEED_MAX.
  const CLunexString suffix = minimal ? "_MIN" : "_MAX";
  // The unit shown is a translated text, independent of the unit key by which the number was
  // converted. Whoever changes one of the two in a call below must change the other, or the number
  // stands beside the wrong unit.
  const auto line = [&](const char* id, const CLunexString& textKey, const CLunexString& value,
                        const char* unitKey) {
    (void)lines.AddLine(
        DetailsLine{kDetailsLineStyleValue, id + suffix, Translate(textKey), value, Translate(unitKey)});
  };
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleTitle,
                                  minimal ? "DID_MINIMAL_INDEX" : "DID_MAXIMAL_INDEX",
                                  Translate(minimal ? "Minimal Index" : "Maximal Index"),
                                  {},
                                  {}});
  // The text keys end in ".k" for the minimal and ".m" for the maximal diameter, as in "MRolle.k"
  // and "MRolle.m"; ".m" must not be read as minimal.
  const CLunexString k = minimal ? ".k" : ".m";
  line("DID_ROLL_MASS", CLunexString("MRolle") + k, WinderLineNumber(data.GetM_Rolle(minimal), "28"),
       "UNIT_MASS");
  line("DID_ROLL_INERTIA", CLunexString("JRolle") + k, WinderLineNumber(data.GetJ_Rolle(minimal), "69"),
       "UNIT_INERTIA");
  line("DID_PATH_INERTIA", CLunexString("JBahn") + k, WinderLineNumber(data.GetJ_Bahn(minimal), "69"),
       "UNIT_INERTIA");
  line("DID_SPEED", CLunexString("NMot") + k, WinderLineNumber(data.GetN(minimal), "64"), "UNIT_NMOT");
  CWinderTechnicalSearchDataCache* const cache = GetWinderCache();
  // The lines so far need only the search data. Those below depend on the motor and come from the
  // drive's cache, so without it the block ends here and stays a valid, shorter one.
  if (!withMotorValues || cache == nullptr) return;
  // The ratio's label has no diameter ending, so both blocks show the same text and only the block
  // title and the line id tell them apart.
  line("DID_RATIO_JLOAD_JMOTOR", RatioKey(), WinderLineNumber(cache->GetInertiaFactor(minimal), "1"),
       "UNIT_RATIO_JLOAD_JMOTOR");
  // The three torques keep their sign here, whereas the diagram takes their absolute value.
  line("DID_TORQUE", CLunexString("Md") + k, WinderLineNumber(cache->GetMResult_cont(minimal), "37"),
       "UNIT_TORQUE");
  line("DID_MACC", CLunexString("MAcc") + k, WinderLineNumber(cache->GetMResult_acc(minimal), "37"),
       "UNIT_TORQUE");
  line("DID_MBRAKE", CLunexString("MBrake") + k, WinderLineNumber(cache->GetMResult_dec(minimal), "37"),
       "UNIT_TORQUE");
}

void CWinderDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) {
  if (IsDirectSelection()) {
    CS1DetailsAssistent::AddWorkingPointLines(lines, withCalculatedValues);
    return;
  }
  CWinderTechnicalSearchData* const data = GetWinderData();
  // Leaves before the title is added, so a page without values from a motion profile gets no empty
  // heading.
  if (data == nullptr || !data->MotionProfileFlag()) return;
  (void)lines.AddLine(DetailsLine{
      kDetailsLineStyleTitle, "DID_CALCULATED_VALUES_TITLE", Translate("Calculated Values"), {}, {}});
  AddUtilizationLines(lines, false);
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_MPATH", Translate("MBahn"),
                                  WinderLineNumber(data->m_bahn, "28"), Translate("UNIT_MASS")});
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_JMECH", Translate("JMech"),
                                  WinderLineNumber(data->J_Mech, "69"), Translate("UNIT_INERTIA")});
  lines.AddEmptyLine();
  // The flag only governs the motor-dependent lines. Mass, inertias and speed of each diameter are
  // added either way.
  AddDiameterLines(lines, true, withCalculatedValues);
  lines.AddEmptyLine();
  AddDiameterLines(lines, false, withCalculatedValues);
}

// ---- Report rows ----

void CWinderDetailsAssistent::AppendDiameterRows(DetailsRows& rows, bool minimal) const {
  // As in AddDiameterLines, the caller must have tested the search data; WriteCalculatedValues
  // does so before its first row.
  CWinderTechnicalSearchData& data = *GetWinderData();
  CWinderTechnicalSearchDataCache* const cache = GetWinderCache();
  const CLunexString k = minimal ? ".k" : ".m";
  // Takes a pointer to the getter instead of its result, so the getter runs only once the cache is
  // known to exist. Without a cache the cell is an empty text and the row keeps its four cells.
  const auto motorValue = [&](CQNTechvalue& (CWinderTechnicalSearchDataCache::*get)(bool)) {
    return cache != nullptr ? DetailsNumberWithUnit((cache->*get)(minimal)) : CLunexString();
  };
  rows.push_back({"**TITLE**", Translate(minimal ? "Title Values on minimal diameter"
                                                 : "Title Values on maximal diameter")});
  // In this row and the next two the left pair comes from the search data and the right pair from
  // the cache.
  rows.push_back({Translate("MRolle" + k), DetailsNumberWithUnit(data.GetM_Rolle(minimal)),
                  Translate("MBrake" + k), motorValue(&CWinderTechnicalSearchDataCache::GetMResult_dec)});
  rows.push_back({Translate("JRolle" + k), DetailsNumberWithUnit(data.GetJ_Rolle(minimal)),
                  Translate("Md" + k), motorValue(&CWinderTechnicalSearchDataCache::GetMResult_cont)});
  rows.push_back({Translate("JBahn" + k), DetailsNumberWithUnit(data.GetJ_Bahn(minimal)),
                  Translate("MAcc" + k), motorValue(&CWinderTechnicalSearchDataCache::GetMResult_acc)});
  // Here the sides are swapped: the ratio on the left needs the cache, the speed on the right does
  // not.
  rows.push_back({Translate(RatioKey()), motorValue(&CWinderTechnicalSearchDataCache::GetInertiaFactor),
                  Translate("NMot" + k), DetailsNumberWithUnit(data.GetN(minimal))});
}

bool CWinderDetailsAssistent::WriteCalculatedValues(DetailsRows& rows) {
  CWinderTechnicalSearchData* const data = GetWinderData();
  // Tested before anything is appended, so a false result leaves the caller's rows untouched. The
  // test also covers the dereference in AppendDiameterRows. A missing cache is no reason to stop,
  // since only some of the cells depend on it.
  if (GetDrive() == nullptr || data == nullptr) return false;
  AppendUtilizationRows(rows, false);
  rows.push_back({Translate("MBahn"), DetailsNumberWithUnit(data->m_bahn), Translate("JMech"),
                  DetailsNumberWithUnit(data->J_Mech)});
  AppendDiameterRows(rows, true);
  AppendDiameterRows(rows, false);
  return true;
}

// ---- Diagram points ----

bool CWinderDetailsAssistent::FillPoints(CurvePointList& points, bool power, bool effective) {
  // Cleared before the tests, so a false result leaves an empty list and no points of an earlier
  // drive.
  points.clear();
  CWinderTechnicalSearchData* const data = GetWinderData();
  if (data == nullptr || !data->MotionProfileFlag()) return false;
  CWinderTechnicalSearchDataCache* const cache = GetWinderCache();
  if (cache == nullptr) return false;
  // Converts both values into the diagram's units first. The absolute value puts a braking torque
  // on the same side as a driving one: -12 is drawn at 12. The power is worked out from that
  // absolute torque.
  const auto add = [&](const CQNTechvalue& speed, const CQNTechvalue& torque) {
    const double n = speed.GetValue(kDetailsSpeedUnit);
    const double m = std::fabs(torque.GetValue(kDetailsTorqueUnit));
    PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  };
  // Gives two points in all with the effective flag, one for each diameter, and four without it.
  for (const bool minimal : {true, false}) {
    if (effective) {
      add(data->GetN(minimal), cache->GetMResult_cont(minimal));
    } else {
      // Both points of a diameter have the same speed, so in the diagram they lie one above the
      // other.
      add(data->GetN(minimal), cache->GetMResult_acc(minimal));
      add(data->GetN(minimal), cache->GetMResult_dec(minimal));
    }
  }
  return true;
}

bool CWinderDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool power) {
  // In the direct selection the base class decides on the points and the result, and the winder's
  // data is not consulted.
  if (IsDirectSelection()) return CS1DetailsAssistent::GetWorkingPoints(points, power);
  return FillPoints(points, power, false);
}

bool CWinderDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool power) {
  // The same split as in GetWorkingPoints, so both kinds of points come from the same source for a
  // given page.
  if (IsDirectSelection()) return CS1DetailsAssistent::GetEffectivePoint(points, power);
  return FillPoints(points, power, true);
}

ABaseExcelXMLExporter* CWinderDetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                    ABaseTechnicalSearchData* searchData,
                                                                    CBaseController* profileController) {
  // The profile controller is not among the tested arguments; it is handed on as it is, even when
  // null. The exporter is created with new and not kept here, so it passes to the caller.
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CWinderExcelXMLExporter(drive, filter, searchData, profileController);
}

// ---- Workbook ----

void CWinderExcelXMLExporter::WriteDetailsSheet(CLunexString& out) {
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Details\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  // A column element without an index describes the first column, so the one holding the
  // diameter's name is 160 wide and the others keep the default of 100. Column elements must stand
  // before the rows of a table, hence before the header.
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Width=\"160\"/>");
  WriteTableHeader(out);
  for (const bool minimal : {true, false}) {
    int columnCount = 0;
    SpreadsheetRows rows;
    // A diameter without values is left out, while the header and the closing tags are still
    // written, so the sheet stays well-formed.
    if (BuildDiameterRow(columnCount, rows, minimal)) WriteTableRows(out, rows, columnCount);
  }
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

void CWinderExcelXMLExporter::WriteSummarySheet(CLunexString& out) {
  // The table is written without rows, so the workbook still has its sheet of this name.
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Zusammenfassung\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table ss:DefaultColumnWidth=\"100\">");
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

void CWinderExcelXMLExporter::WriteLegendSheet(CLunexString& out) {
  AppendSpreadsheetLine(out, 1, "<ss:Worksheet ss:Name=\"Legende\">");
  AppendSpreadsheetLine(out, 2, "<ss:Table>");
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Index=\"1\" ss:Width=\"180\"/>");
  AppendSpreadsheetLine(out, 2, "<ss:Column ss:Index=\"2\" ss:Width=\"500\"/>");
  LegendRows legend;
  ISelectionApplicationData* data = GetSelectionApplicationData();
  // The tests run from left to right, so the legend is only read through an existing object. When
  // it is missing, unreadable or empty, the sheet keeps its two columns and has no rows.
  if (data != nullptr && data->ReadDetailExportLegend(legend, "WICKLER") && !legend.empty())
    WriteLegendRows(out, legend);
  AppendSpreadsheetLine(out, 2, "</ss:Table>");
  AppendSpreadsheetLine(out, 1, "</ss:Worksheet>");
}

void CWinderExcelXMLExporter::WriteTableHeader(CLunexString& out) {
  AppendSpreadsheetLine(out, 2, "<ss:Row ss:Height=\"36\">");
  // The loop follows the title array, so the header grows with it, but the data rows do not.
  for (const char* title : kWinderColumnTitles) {
    AppendSpreadsheetLine(out, 3, "<ss:Cell ss:StyleID=\"Header\">");
    // The title goes into the XML without escaping. That works for the present plain titles; one
    // with an ampersand or an angle bracket would break the workbook.
    AppendSpreadsheetLine(
        out, 4, CLunexString("<ss:Data ss:Type=\"String\" xml:space=\"preserve\">") + title + "</ss:Data>");
    AppendSpreadsheetLine(out, 3, "</ss:Cell>");
  }
  AppendSpreadsheetLine(out, 2, "</ss:Row>");
}

bool CWinderExcelXMLExporter::BuildDiameterRow(int& columnCount, SpreadsheetRows& rows, bool minimal) const {
  // Set before the tests, so the count is 15 even when the result is false and the rows are empty.
  columnCount = kWinderColumnCount;
  rows.clear();
  auto* data = dynamic_cast<CWinderTechnicalSearchData*>(GetSearchData());
  CWinderTechnicalSearchDataCache* const cache = FindWinderCache(data, GetDrive());
  // Testing the cache is enough: FindWinderCache gives null for missing data, so a cache that was
  // found means that data can be dereferenced below as well.
  if (cache == nullptr) return false;
  // This call names no target unit, unlike WinderLineNumber, so a cell can differ from the same
  // quantity on the details page when the stored unit is another one.
  const auto number = [](const CQNTechvalue& value) {
    return FormatTechValueText(value, GetUnitFormatTable(), false, false);
  };
  // The cells must stand in the order of kWinderColumnTitles, because only the position links a
  // number to its title. The seventh cell, for example, is the motor's acceleration torque under
  // "M_acc_mot". The resulting torques and the motor's own come from the cache, the rest from the
  // search data.
  rows.push_back({minimal ? "minimal" : "maximal", number(cache->GetMResult_acc(minimal)),
                  number(cache->GetMResult_dec(minimal)), number(cache->GetMResult_cont(minimal)),
                  number(data->GetM_acc(minimal)), number(data->GetM_TransAcc(minimal)),
                  number(cache->GetM_MotorAcc(minimal)), number(data->GetM_Frict(minimal)),
                  number(data->GetM_Force(minimal)), number(data->GetM_Dec(minimal)),
                  number(data->GetM_TransDec(minimal)), number(cache->GetM_MotorDec(minimal)),
                  number(data->GetN(minimal)), number(data->GetA_acc(minimal)),
                  number(data->GetA_dec(minimal))});
  return true;
}
