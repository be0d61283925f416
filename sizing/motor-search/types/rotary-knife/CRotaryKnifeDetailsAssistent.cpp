// CRotaryKnifeDetailsAssistent.cpp - both format lengths' lines, rows and points, and the page's
// cuts-per-minute events.
#include "motor-search/types/rotary-knife/CRotaryKnifeDetailsAssistent.h"

#include <cmath>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeExcelXMLExporter.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchData.h"
#include "motor-search/types/rotary-knife/CRotaryKnifeTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/DetailsLine.h"

namespace {

// Turns the knife's search data and the current drive's cache in them into page lines, report rows
// and diagram points, the minimal format before the maximal. Both are fetched anew through
// GetKnifeData and GetKnifeCache and either can be null, so the public methods decide what can
// still be shown before the helpers and loops read them. The cuts-per-minute process data are
// separate state: INIT fills them from the axis controller and the drive, and a later calculate
// event reads the page into the same object.
constexpr const char* kDetailsKeys = "DLGDATA.DLGVARS.IDD_DETAILS.";

// The prefix already ends in a dot, so the name comes without one: "HIDE_CPM" gives
// "DLGDATA.DLGVARS.IDD_DETAILS.HIDE_CPM", joined to the session.
CLunexString DetailsKey(const CLunexString& session, const char* name) {
  return JoinStoreKey(session, CLunexString(kDetailsKeys) + name);
}

const char* FormatSuffix(bool minimal) { return minimal ? "_MIN" : "_MAX"; }

// A format's title can occur twice on one page, above the calculated values and above the detailed
// torques. The suffix keeps the line ids apart, as in DID_MIN_FORMATLENGTH_TITLE_1 and
// DID_MIN_FORMATLENGTH_TITLE_3.
DetailsLine FormatTitle(bool minimal, const char* suffix) {
  return DetailsLine{
      kDetailsLineStylePlainTitle,
      CLunexString(minimal ? "DID_MIN_FORMATLENGTH_TITLE" : "DID_MAX_FORMATLENGTH_TITLE") + suffix,
      Translate(minimal ? "TITLE_MIN_FORMATLENGTH" : "TITLE_MAX_FORMATLENGTH"),
      {},
      {}};
}

}  // namespace

// Null when there are no search data or when they are of another type than the knife's; callers
// have to check.
CRotaryKnifeTechnicalSearchData* CRotaryKnifeDetailsAssistent::GetKnifeData() const {
  return dynamic_cast<CRotaryKnifeTechnicalSearchData*>(GetSearchData());
}

// The cache is found by the drive's key, so it holds the values for this drive only. Null without
// knife data, without a drive, or when the data have no knife cache under that key.
CRotaryKnifeTechnicalSearchDataCache* CRotaryKnifeDetailsAssistent::GetKnifeCache() const {
  CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CRotaryKnifeTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

bool CRotaryKnifeDetailsAssistent::HandleEvent(bool& refresh, const CLunexString& session,
                                               const CLunexString& event) {
  // The base handles the event first, and its answer is returned whatever the knife's own steps
  // below do.
  const bool result = CServoRotativeDetailsAssistent::HandleEvent(refresh, session, event);
  if (event == "INIT") {
    SetStoreText(DetailsKey(session, "HIDE_CPM"), "true");
    // Update has to come before the writing, so that the page shows values for the current axis
    // and drive.
    m_processData.Update(GetAxisController(), GetDrive());
    m_processData.WriteDetailsPage(session);
  } else if (event == "CPM_EVENT") {
    SetStoreText(DetailsKey(session, "HIDE_CPM"), "false");
    SetStoreText(DetailsKey(session, "DETAILS_DIAGRAMS_TAB"), "IDC_CPM_DIAGRAM_HEADER");
  } else if (event == "IDC_CALCULATE_BUTTON") {
    CLunexString message;
    if (m_processData.ReadDetailsPage(message, session)) {
      // Clears the message of an earlier refused input, which would otherwise stay beside the new
      // results.
      SetErrorMessage(session, "");
      m_processData.WriteDetailsPage(session);
    } else {
      // A refused input sets only the message; the process data are not written back to the page.
      SetErrorMessage(session, message);
    }
  }
  return result;
}

CQNTechvalue CRotaryKnifeDetailsAssistent::CreateEmptyTechValue() const {
  return CQNTechvalue(kDetailsTorqueUnit, 0);
}

// Dimensionless, and 0 when knife data or drive are missing. With a JMax of 6, a motor inertia of
// 1.5 and a brake inertia of 0.5, all in kDetailsInertiaUnit, the ratio is 6 / (1.5 + 0.5) = 3.
CQNTechvalue CRotaryKnifeDetailsAssistent::GetInertiaRatio(bool minimal) const {
  CQNTechvalue ratio("1", 0);
  const CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  if (data == nullptr || GetDrive() == nullptr) return ratio;
  CQNTechvalue brakeInertia;
  CQNTechvalue brakeTorque;
  GetBrakeValues(brakeInertia, brakeTorque);
  // "J" is read as a bare number and added to the brake's inertia in kDetailsInertiaUnit, so the
  // sum relies on the drive's value being in that unit. A sum of 0 makes the quotient below
  // infinite or not a number, which the finite test catches.
  const double motor = ReadDriveNumber(*GetDrive(), "J") + brakeInertia.GetValue(kDetailsInertiaUnit);
  const double quotient = data->GetFormatData(minimal).JMax.GetValue(kDetailsInertiaUnit) / motor;
  // A faulty division is an invalid 0.
  ratio.SetValue(std::isfinite(quotient) ? quotient : 0.0);
  return ratio;
}

// Precondition: GetKnifeData and GetKnifeCache are not null, since both are dereferenced
// unchecked. AddWorkingPointLines makes sure of it before its first call.
void CRotaryKnifeDetailsAssistent::AddFormatLines(DetailsLineList& lines, bool minimal,
                                                  const char* titleSuffix, bool torquesOnly) const {
  const CRotaryKnifeFormatData& format = GetKnifeData()->GetFormatData(minimal);
  const CRotaryKnifeFormatCacheData& cached = GetKnifeCache()->GetFormatCacheData(minimal);
  const CLunexString suffix = FormatSuffix(minimal);
  // Both formats use the same base ids; the suffix makes them distinct, so DID_JLOAD becomes
  // DID_JLOAD_MIN and DID_JLOAD_MAX.
  const auto line = [&](const char* id, const char* textKey, const CLunexString& value,
                        const CLunexString& unit) {
    (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, id + suffix, Translate(textKey), value, unit});
  };
  (void)lines.AddLine(FormatTitle(minimal, titleSuffix));
  // The torque block is a second pass over the same format with its own title; returning here
  // keeps the seven calculated lines from being added twice.
  if (torquesOnly) {
    line("DID_MAXIMUM_MACC", "Mmax acc", DetailsNumberText(cached.MaxMAcc), Translate("UNIT_MAXIMUM_MACC"));
    line("DID_MAXIMUM_MDEC", "Mmax dec", DetailsNumberText(cached.MaxMDec), Translate("UNIT_MAXIMUM_MDEC"));
    return;
  }
  line("DID_JLOAD", "JLoad", DetailsNumberText(format.JMax), Translate("UNIT_JLOAD"));
  line("DID_AMAX", "amax", DetailsNumberText(format.AccMax), Translate("UNIT_AMAX_ROTATIVE"));
  line("DID_RATIO_JLOAD_JMOTOR", "Ratio JLoad / JMotor", DetailsNumberText(GetInertiaRatio(minimal)),
       GetRatioUnit());
  line("DID_MAXIMUM_SPEED_NMAX", "Maximum speed nmax", DetailsNumberText(format.NMax),
       Translate("UNIT_MAXIMUM_SPEED_NMAX"));
  line("DID_NAVG", "navg", DetailsNumberText(format.NAvg), Translate("UNIT_NAVG"));
  line("DID_MEFF", "Meff", DetailsNumberText(cached.MEff), Translate("UNIT_MEFF"));
  line("DID_MAXIMUM_TORQUE", "maximum torque", DetailsNumberText(cached.MMax),
       Translate("UNIT_MAXIMUM_TORQUE"));
}

void CRotaryKnifeDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) {
  if (IsDirectSelection()) {
    CServoRotativeDetailsAssistent::AddWorkingPointLines(lines, withCalculatedValues);
    return;
  }
  const CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  // Without data or cache not even the title is added; the format lines below depend on this
  // check.
  if (data == nullptr || GetKnifeCache() == nullptr) return;
  (void)lines.AddLine(DetailsLine{
      kDetailsLineStyleTitle, "DID_CALCULATED_VALUES_TITLE", Translate("Calculated Values"), {}, {}});
  AddUtilizationLines(lines, false);
  // Without a motion profile there are no format values to show, so the page ends after the
  // utilisation lines.
  if (!data->MotionProfileFlag()) return;
  AddFormatLines(lines, true, "_1", false);
  AddFormatLines(lines, false, "_2", false);
  if (!withCalculatedValues) return;
  lines.AddEmptyLine();
  (void)lines.AddLine(DetailsLine{
      kDetailsLineStyleTitle, "DID_DETAILED_TORQUE_VALUES_TITLE", Translate("Details torque"), {}, {}});
  AddFormatLines(lines, true, "_3", true);
  AddFormatLines(lines, false, "_4", true);
}

// Each row has four cells, two pairs of label and value. A missing cache costs only the torque
// row, since the other values come from the search data: four rows with a cache, three without,
// none when knife data or drive are missing.
void CRotaryKnifeDetailsAssistent::AppendFormatRows(DetailsRows& rows, bool minimal) const {
  const CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  if (data == nullptr || GetDrive() == nullptr) return;
  const CRotaryKnifeFormatData& format = data->GetFormatData(minimal);
  const CRotaryKnifeTechnicalSearchDataCache* const cache = GetKnifeCache();
  rows.push_back({Translate("JLoad"), DetailsNumberWithUnit(format.JMax), Translate("amax"),
                  DetailsNumberWithUnit(format.AccMax)});
  rows.push_back({Translate(GetRatioKey()), DetailsNumberText(GetInertiaRatio(minimal)), Translate("navg"),
                  DetailsNumberWithUnit(format.NAvg)});
  if (cache != nullptr) {
    rows.push_back({Translate("maximum torque"), DetailsNumberWithUnit(cache->GetMMax(minimal)),
                    Translate("Meff"), DetailsNumberWithUnit(cache->GetMEff(minimal))});
  }
  // One pair is left over; two empty cells keep the row at four.
  rows.push_back({Translate("Maximum speed nmax"), DetailsNumberWithUnit(format.NMax), {}, {}});
}

// The two format titles are written even if AppendFormatRows then adds nothing, and the result is
// true in either case.
bool CRotaryKnifeDetailsAssistent::WriteCalculatedValues(DetailsRows& rows) {
  AppendUtilizationRows(rows, false);
  rows.push_back({"**TITLE**", Translate("Title Computed Data for minimal Formatlength")});
  AppendFormatRows(rows, true);
  rows.push_back({"**TITLE**", Translate("Title Computed Data for maximal Formatlength")});
  AppendFormatRows(rows, false);
  return true;
}

bool CRotaryKnifeDetailsAssistent::WriteDetailedValues(DetailsRows& rows) {
  // GetKnifeCache returns null both for missing data and for a drive without cache. This flag
  // tells the two apart: the first leaves bare titles, the second adds "No Detailed Values" below
  // each.
  const bool known = GetKnifeData() != nullptr && GetDrive() != nullptr;
  CRotaryKnifeTechnicalSearchDataCache* const cache = GetKnifeCache();
  for (const bool minimal : {true, false}) {
    rows.push_back({"**TITLE**", Translate(minimal ? "Title Detailed Values for minimal Formatlength"
                                                   : "Title Detailed Values for maximal Formatlength")});
    if (!known) continue;
    if (cache == nullptr) {
      rows.push_back({Translate("No Detailed Values")});
    } else {
      rows.push_back({Translate("Mmax acc"), DetailsNumberWithUnit(cache->GetMaxMAcc(minimal)),
                      Translate("Mmax dec"), DetailsNumberWithUnit(cache->GetMaxMDec(minimal))});
    }
  }
  return true;
}

// The exporter is newly allocated and no pointer to it is kept here. A null profile controller is
// not refused but passed on.
ABaseExcelXMLExporter* CRotaryKnifeDetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                         ABaseTechnicalSearchData* searchData,
                                                                         CBaseController* profileController) {
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CRotaryKnifeExcelXMLExporter(drive, filter, searchData, profileController);
}

bool CRotaryKnifeDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool power) {
  // Emptied first, so that a false return further down leaves no points of an earlier call.
  points.clear();
  if (IsDirectSelection()) return CServoRotativeDetailsAssistent::GetWorkingPoints(points, power);
  const CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  const CRotaryKnifeTechnicalSearchDataCache* const cache = GetKnifeCache();
  if (data == nullptr || cache == nullptr || !data->MotionProfileFlag()) return false;
  // Speed and torque are converted to the diagram's units before use, because TorqueToPowerKW gets
  // bare numbers. The power diagram keeps the speed and replaces only the torque.
  const auto add = [&](const CQNTechvalue& speed, const CQNTechvalue& torque) {
    const double n = speed.GetValue(kDetailsSpeedUnit);
    const double m = torque.GetValue(kDetailsTorqueUnit);
    PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  };
  for (const bool minimal : {true, false}) {
    const auto& phases = data->GetPhases(minimal);
    const auto& cached = cache->GetPhases(minimal);
    // Phases and cached phases belong together by index, and the shorter list ends the loop. Three
    // phases, one of them with a higher-order law, give 3 * 2 + 1 = 7 points.
    for (size_t i = 0; i < phases.size() && i < cached.size(); ++i) {
      if (phases[i].HigherOrderLaw) add(phases[i].SpeedForTMax, cached[i].MResultMaxEnd);
      add(phases[i].BeginSpeed, cached[i].MResultMaxBegin);
      add(phases[i].EndSpeed, cached[i].MResultMaxEnd);
    }
  }
  return true;
}

// Gives one point per format, the minimal first. In contrast to GetWorkingPoints the motion
// profile flag is not asked for; knife data and a cache are enough.
bool CRotaryKnifeDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool power) {
  points.clear();
  if (IsDirectSelection()) return false;
  const CRotaryKnifeTechnicalSearchData* const data = GetKnifeData();
  const CRotaryKnifeTechnicalSearchDataCache* const cache = GetKnifeCache();
  if (data == nullptr || cache == nullptr) return false;
  for (const bool minimal : {true, false}) {
    const double n = data->GetNAvg(minimal).GetValue(kDetailsSpeedUnit);
    const double m = cache->GetMEff(minimal).GetValue(kDetailsTorqueUnit);
    PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  }
  return true;
}
