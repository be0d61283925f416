// CRollerFeedDetailsAssistent.cpp - the roll feed's calculated values, report rows and diagram
// points over its load cases.
#include "motor-search/roller-feed/CRollerFeedDetailsAssistent.h"

#include <cmath>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/applications/CRollerFeedTechnicalSearchData.h"
#include "motor-search/roller-feed/CRollerFeedExcelXMLExporter.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/DetailsLine.h"

namespace {

// The strip's speed is shown in m/min (the page's unit of the line), whatever unit the records keep.
constexpr const char* kRollerFeedLinearSpeedUnit = "21";

// Text and unit are keys that get translated here, while the value arrives already formatted and
// is passed through.
DetailsLine RollerFeedValueLine(const char* id, const char* textKey, const CLunexString& value,
                                const char* unitKey) {
  return DetailsLine{kDetailsLineStyleValue, id, Translate(textKey), value, Translate(unitKey)};
}

// A heading in the same line type, with value and unit left empty.
DetailsLine RollerFeedTitleLine(const char* id, const char* textKey) {
  return DetailsLine{kDetailsLineStyleTitle, id, Translate(textKey), {}, {}};
}

// The unit is fixed, so report and page show the same figure. The report's cell has to carry the
// unit itself and passes true; the page line has a separate unit field and passes false.
CLunexString RollerFeedSpeedText(const CQNTechvalue& speed, bool withUnit) {
  return FormatTechValueText(speed, GetUnitFormatTable(), kRollerFeedLinearSpeedUnit, withUnit, false);
}

}  // namespace

// Null when there is no search data or it belongs to another application, so each caller has to
// test the result.
CRollerFeedTechnicalSearchData* CRollerFeedDetailsAssistent::GetRollerFeedData() const {
  return dynamic_cast<CRollerFeedTechnicalSearchData*>(GetSearchData());
}

// Looks up what CalculateDriveCache worked out for the chosen drive, using the drive's key. Null
// without roller-feed data, without a drive, or if no roller-feed cache is filed under that key;
// the callers then show only the motor-independent values.
CRollerFeedTechnicalSearchDataCache* CRollerFeedDetailsAssistent::GetRollerFeedCache() const {
  CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CRollerFeedTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

// The base handles the event first and its answer is returned unchanged. The extra step on INIT
// only resets a stored text of the session and affects neither the result nor refresh.
bool CRollerFeedDetailsAssistent::HandleEvent(bool& refresh, const CLunexString& session,
                                              const CLunexString& event) {
  const bool handled = CServoRotativeDetailsAssistent::HandleEvent(refresh, session, event);
  if (event == "INIT") {
    SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_DETAILS.HIDE_VORSCHUBTABELLE"), "false");
  }
  return handled;
}

// With a cached drive this returns the largest weight torque of the load cases, so the value is a
// plain 0 only when there is no cache.
CQNTechvalue CRollerFeedDetailsAssistent::CreateEmptyTechValue() const {
  if (const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache()) {
    return cache->GetMaxWeightTorque();
  }
  return CQNTechvalue(kDetailsTorqueUnit, 0);
}

// Prefers the cached factor, whose divisor includes the holding brake. The fallback divides by the
// motor's "J" alone, so for a motor with a brake the two can differ: a load of 0.03 gives 5 with J
// at 0.006, but 4 once a brake adds 0.0015.
CQNTechvalue CRollerFeedDetailsAssistent::GetInertiaRatio() const {
  if (const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache()) {
    return cache->GetMaxInertiaFactor();
  }
  CQNTechvalue ratio("1", 0);
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (data == nullptr || GetDrive() == nullptr) return ratio;
  // With J at 0 the floating-point division gives infinity or not-a-number instead of stopping,
  // which is why the quotient is tested before it is stored.
  const double quotient =
      data->GetMaxInertia().GetValue(kDetailsInertiaUnit) / ReadDriveNumber(*GetDrive(), "J");
  // A faulty division is an invalid 0.
  ratio.SetValue(std::isfinite(quotient) ? quotient : 0.0);
  return ratio;
}

// ---- Report blocks ----

bool CRollerFeedDetailsAssistent::WriteCalculatedValues(DetailsRows& rows) {
  // Each row has four cells, a label and value on the left and another pair on the right. Values
  // from the search data are available without a calculated drive; the two torques on the right
  // come from the cache.
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  AppendUtilizationRows(rows, false);
  // Gives a label and its value, or two empty cells without a cache. Either way two entries come
  // back, so the rows below can index both and keep their four columns.
  const auto cached = [cache](const char* key, CQNTechvalue (CRollerFeedTechnicalSearchDataCache::*value)()
                                                   const) -> std::vector<CLunexString> {
    if (cache == nullptr) return {{}, {}};
    return {Translate(key), DetailsNumberWithUnit((cache->*value)())};
  };
  const auto meff = cached("Meff", &CRollerFeedTechnicalSearchDataCache::GetMaxEffectiveTorque);
  const auto mmax = cached("maximum torque", &CRollerFeedTechnicalSearchDataCache::GetMaxTorque);
  rows.push_back({Translate("mass mmax"), DetailsNumberWithUnit(data->GetMaxMass()), Translate("amax"),
                  DetailsNumberWithUnit(data->GetMaxAcceleration())});
  rows.push_back({Translate("JLoad"), DetailsNumberWithUnit(data->GetMaxInertia()), Translate("navg"),
                  DetailsNumberWithUnit(data->GetMaxAverageSpeed())});
  // The ratio is written as a bare number, unlike its neighbours, which carry their unit in the
  // cell.
  rows.push_back({Translate(GetRatioKey()), DetailsNumberText(GetInertiaRatio()), meff[0], meff[1]});
  rows.push_back({Translate("Maximum speed vmax"), RollerFeedSpeedText(data->GetMaxLinearSpeed(), true),
                  mmax[0], mmax[1]});
  rows.push_back({Translate("Maximum speed nmax"), DetailsNumberWithUnit(data->GetMaxSpeed()), {}, {}});
  return true;
}

// False means that there is no drive or no roller-feed data. A missing cache or data without a
// motion profile still counts as written: the block then holds a single row with a notice.
bool CRollerFeedDetailsAssistent::WriteDetailedValues(DetailsRows& rows) {
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  if (cache == nullptr) {
    rows.push_back({GetAppText("No Detailed Values")});
    return true;
  }
  if (!data->MotionProfileFlag()) {
    rows.push_back({Translate("No Detailed Values")});
    return true;
  }
  rows.push_back({Translate("Mmax acc"), DetailsNumberWithUnit(cache->GetMaxAccelerationTorque()),
                  Translate("Mmax dec"), DetailsNumberWithUnit(cache->GetMaxDecelerationTorque())});
  rows.push_back({Translate("Mmax weight"), DetailsNumberWithUnit(cache->GetMaxWeightTorque()),
                  Translate("Mmax frict"), DetailsNumberWithUnit(cache->GetMaxFrictionTorque())});
  return true;
}

// The caller owns the new exporter. Drive, filter and search data are required; the profile
// controller is passed on without a test, so it may be null when it gets there.
ABaseExcelXMLExporter* CRollerFeedDetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                        ABaseTechnicalSearchData* searchData,
                                                                        CBaseController* profileController) {
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CRollerFeedExcelXMLExporter(drive, filter, searchData, profileController);
}

// ---- Page and printed lines ----

void CRollerFeedDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) {
  // The base writes the lines for a direct selection and for data without a motion profile.
  // Missing search data does not take this branch unless the selection is direct; it ends at the
  // next test without a line.
  if (IsDirectSelection() || (GetSearchData() != nullptr && !GetSearchData()->MotionProfileFlag())) {
    CServoRotativeDetailsAssistent::AddWorkingPointLines(lines, withCalculatedValues);
    return;
  }
  if (GetSearchData() == nullptr) return;
  (void)lines.AddLine(RollerFeedTitleLine("DID_CALCULATED_VALUES_TITLE", "Calculated Values"));
  // Title and utilization are written before the type of the search data is tested, so they also
  // appear for data that is not a roller feed's.
  AddUtilizationLines(lines, false);
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  if (data == nullptr) return;
  const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  (void)lines.AddLine(RollerFeedValueLine("DID_MASS_MMAX", "mass mmax", DetailsNumberText(data->GetMaxMass()),
                                          "UNIT_MASS_MMAX"));
  (void)lines.AddLine(
      RollerFeedValueLine("DID_JLOAD", "JLoad", DetailsNumberText(data->GetMaxInertia()), "UNIT_JLOAD"));
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleValue, "DID_RATIO_JLOAD_JMOTOR", Translate(GetRatioKey()),
                                  DetailsNumberText(GetInertiaRatio()), GetRatioUnit()});
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_SPEED_VMAX", "Maximum speed vmax",
                                          RollerFeedSpeedText(data->GetMaxLinearSpeed(), false),
                                          "UNIT_MAXIMUM_SPEED_VMAX"));
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_SPEED_NMAX", "Maximum speed nmax",
                                          DetailsNumberText(data->GetMaxSpeed()), "UNIT_MAXIMUM_SPEED_NMAX"));
  (void)lines.AddLine(
      RollerFeedValueLine("DID_AMAX", "amax", DetailsNumberText(data->GetMaxAcceleration()), "UNIT_AMAX"));
  (void)lines.AddLine(
      RollerFeedValueLine("DID_NAVG", "navg", DetailsNumberText(data->GetMaxAverageSpeed()), "UNIT_NAVG"));
  // The lines up to here need only the search data. Those that follow are torques of the chosen
  // motor, so the list ends here when nothing was calculated for it.
  if (cache == nullptr) return;
  (void)lines.AddLine(RollerFeedValueLine("DID_MEFF", "Meff",
                                          DetailsNumberText(cache->GetMaxEffectiveTorque()), "UNIT_MEFF"));
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_TORQUE", "maximum torque",
                                          DetailsNumberText(cache->GetMaxTorque()), "UNIT_MAXIMUM_TORQUE"));
  // The split into acceleration, deceleration, weight and friction torque is written only on
  // request; the effective and maximum torque above appear in both forms.
  if (!withCalculatedValues) return;
  lines.AddEmptyLine();
  (void)lines.AddLine(RollerFeedTitleLine("DID_DETAILED_TORQUE_VALUES_TITLE", "Details torque"));
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_MACC", "Mmax acc",
                                          DetailsNumberText(cache->GetMaxAccelerationTorque()),
                                          "UNIT_MAXIMUM_MACC"));
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_MDEC", "Mmax dec",
                                          DetailsNumberText(cache->GetMaxDecelerationTorque()),
                                          "UNIT_MAXIMUM_MDEC"));
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_MW", "Mmax weight",
                                          DetailsNumberText(cache->GetMaxWeightTorque()), "UNIT_MAXIMUM_MW"));
  (void)lines.AddLine(RollerFeedValueLine("DID_MAXIMUM_MFRICT", "Mmax frict",
                                          DetailsNumberText(cache->GetMaxFrictionTorque()),
                                          "UNIT_MAXIMUM_MFRICT"));
}

// ---- Diagram points ----

bool CRollerFeedDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool power) {
  // Cleared before any test, so a false result leaves an empty list and not the points of the
  // drive shown before.
  points.clear();
  if (IsDirectSelection()) return CServoRotativeDetailsAssistent::GetWorkingPoints(points, power);
  if (GetSearchData() == nullptr || GetDrive() == nullptr) return false;
  if (!GetSearchData()->MotionProfileFlag())
    return CServoRotativeDetailsAssistent::GetWorkingPoints(points, power);
  CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  if (data == nullptr || cache == nullptr) return false;
  // Adds one point in the diagram's units. For the power diagram the torque is turned into kW at
  // the point's own speed, while the speed axis stays the same.
  const auto add = [&](const CQNTechvalue& speed, const CQNTechvalue& torque) {
    const double n = speed.GetValue(kDetailsSpeedUnit);
    const double m = torque.GetValue(kDetailsTorqueUnit);
    PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  };
  // The case that stands for the feed, in the search data and in the drive's cache alike.
  const auto& phases = data->GetFeedPhaseDataList();
  const auto& cached = cache->GetFeedPhaseDataList();
  // Speeds come from the search data and torques from the cache, matched by index. The shorter
  // list ends the loop, so no speed is plotted without its torque.
  for (size_t i = 0; i < phases.size() && i < cached.size(); ++i) {
    // A higher-order law gives three points: its two ends with their own torques, and the torque
    // at maximum acceleration at the speed where it occurs. Other phases give two. A feed of four
    // phases, one of them of higher order, makes 3 + 3 * 2 = 9 points.
    if (phases[i].higherOrderLaw) {
      add(phases[i].beginSpeed, cached[i].mResultPointBegin);
      add(phases[i].endSpeed, cached[i].mResultPointEnd);
      add(phases[i].speedForTMax, cached[i].mResultMaxAccEnd);
    } else {
      add(phases[i].beginSpeed, cached[i].mResultMaxBegin);
      add(phases[i].endSpeed, cached[i].mResultMaxEnd);
    }
  }
  return true;
}

// Gives the single point of mean speed and effective torque. The list is cleared only after all
// tests have passed, so on false the caller's points are kept, unlike in GetWorkingPoints.
bool CRollerFeedDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool power) {
  if (IsDirectSelection()) return false;
  const CRollerFeedTechnicalSearchData* const data = GetRollerFeedData();
  const CRollerFeedTechnicalSearchDataCache* const cache = GetRollerFeedCache();
  if (data == nullptr || GetDrive() == nullptr || cache == nullptr) return false;
  points.clear();
  // Speed and torque are each the largest of all load cases and need not belong to the same one:
  // cases with 200 at torque 3 and 150 at torque 4 give the point 200 at 4, which is at least as
  // demanding as either.
  const double n = data->GetMaxAverageSpeed().GetValue(kDetailsSpeedUnit);
  const double m = cache->GetMaxEffectiveTorque().GetValue(kDetailsTorqueUnit);
  PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  return true;
}
