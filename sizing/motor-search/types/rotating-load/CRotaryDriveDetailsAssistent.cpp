// CRotaryDriveDetailsAssistent.cpp - a rotary table's calculated values, report rows and diagram
// points, from a motion profile or a quick profile.
#include "motor-search/types/rotating-load/CRotaryDriveDetailsAssistent.h"

#include <cmath>
#include <utility>
#include <vector>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/pot/APOTData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/pot-data/CPOTRotativeData.h"
#include "motor-search/types/rotating-load/CRotaryDriveExcelXMLExporter.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchData.h"
#include "motor-search/types/servo-rotative/CRotativeTechnicalSearchDataCache.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/motor-selection/DetailsLine.h"

namespace {

// Turns the load's search data and the selected drive's cached torques into report rows, printed
// lines and diagram points. The output methods fetch the load through GetRotativeData and the
// drive's results through GetRotativeCache, and each decides for itself what a missing one means.
// MotionProfileFlag then picks the branch: a motion profile is shown from its phase records and
// cycle values, a quick profile from the load points of its APOTData object. For a direct
// selection, the printed lines and working points come from the base class, and there is no
// effective point.
constexpr const char* kRotarySpeedUnit = "64";
constexpr const char* kRotaryTorqueUnit = "37";
constexpr const char* kRotaryInertiaUnit = "69";

// The number alone, in the value's unit and that unit's display format.
CLunexString RotaryNumber(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), false, false);
}

// The number, a blank and the unit: a report row's value.
CLunexString RotaryNumberWithUnit(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, false);
}

DetailsLine RotaryValueLine(const char* id, const char* textKey, const CLunexString& value,
                            const char* unitKey) {
  return DetailsLine{kDetailsLineStyleValue, id, Translate(textKey), value, Translate(unitKey)};
}

DetailsLine RotaryTitleLine(const char* id, const char* textKey) {
  return DetailsLine{kDetailsLineStyleTitle, id, Translate(textKey), {}, {}};
}

// A torque of the cache by its magnitude.
CQNTechvalue RotaryMagnitude(const CQNTechvalue& torque) {
  return CQNTechvalue(kRotaryTorqueUnit, std::fabs(torque.GetValue(kRotaryTorqueUnit)));
}

// The load of a quick profile's phase: the on-time share is not wanted.
double RotaryPhaseLoad(const APOTData& data, void (APOTData::*load)(double&, double&) const) {
  // The getter fills two outputs and the first is dropped. Both start at 0, so a getter that sets
  // nothing yields a load of 0.
  double share = 0, value = 0;
  (data.*load)(share, value);
  return value;
}

}  // namespace

// Null when there is no search data or it is of another type, so callers have to test the result.
CRotativeTechnicalSearchData* CRotaryDriveDetailsAssistent::GetRotativeData() const {
  return dynamic_cast<CRotativeTechnicalSearchData*>(GetSearchData());
}

CRotativeTechnicalSearchDataCache* CRotaryDriveDetailsAssistent::GetRotativeCache() const {
  CRotativeTechnicalSearchData* const data = GetRotativeData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  // The results depend on the motor, so the cache is looked up by a key built from the current
  // drive. The cast turns a missing entry or one of another type into null.
  return dynamic_cast<CRotativeTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

// Follows the chain from axis controller to motion-profile controller to its data object, and
// answers null as soon as one link is missing or the controller holds no such data. The object
// remains the holder's.
const APOTData* CRotaryDriveDetailsAssistent::GetQuickProfile() const {
  CAxisDesignController* const axis = GetAxisController();
  auto* holder =
      axis != nullptr ? dynamic_cast<IPOTDataHolder*>(axis->GetMotionProfileController()) : nullptr;
  return holder != nullptr ? holder->FindDataObject() : nullptr;
}

CQNTechvalue CRotaryDriveDetailsAssistent::CreateEmptyTechValue() const {
  return CQNTechvalue(kRotaryTorqueUnit, 0);
}

CQNTechvalue CRotaryDriveDetailsAssistent::GetInertiaRatio() const {
  // Without search data or a drive the ratio stays 0, so callers can always print a number.
  CQNTechvalue ratio("1", 0);
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  if (data == nullptr || GetDrive() == nullptr) return ratio;
  CQNTechvalue brakeInertia;
  CQNTechvalue brakeTorque;
  GetBrakeValues(brakeInertia, brakeTorque);
  // The brake sits on the motor shaft, so its inertia is added to the rotor's before dividing. A
  // load of 12 on a rotor of 3 with a brake of 1 gives 12 / 4 = 3. If both are 0 the quotient is
  // not finite, and the check below turns it into 0.
  const double rotor = ReadDriveNumber(*GetDrive(), "J") + brakeInertia.GetValue(kRotaryInertiaUnit);
  const double quotient = data->JMax.GetValue(kRotaryInertiaUnit) / rotor;
  // A faulty division is an invalid 0.
  ratio.SetValue(std::isfinite(quotient) ? quotient : 0.0);
  return ratio;
}

// ---- Report blocks ----

bool CRotaryDriveDetailsAssistent::WriteCalculatedValues(DetailsRows& rows) {
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  // A missing cache does not fail the block, because the load, speed and ratio rows need only the
  // search data and the drive.
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  AppendUtilizationRows(rows, false);
  rows.push_back({Translate("JLoad"), RotaryNumberWithUnit(data->JMax), Translate("Maximum speed nmax"),
                  RotaryNumberWithUnit(data->NMax)});
  rows.push_back({Translate(GetRatioKey()), RotaryNumber(GetInertiaRatio()), Translate("amax"),
                  RotaryNumberWithUnit(data->AccMax)});
  // Without cached torques only the mean speed can follow; the rows for maximum and effective
  // torque are left out and the block still succeeds.
  if (cache == nullptr) {
    rows.push_back({Translate("navg"), RotaryNumberWithUnit(data->NAvg), {}, {}});
    return true;
  }
  rows.push_back({Translate("navg"), RotaryNumberWithUnit(data->NAvg), Translate("maximum torque"),
                  RotaryNumberWithUnit(cache->MMax)});
  rows.push_back({Translate("Meff"), RotaryNumberWithUnit(cache->MEff), {}, {}});
  return true;
}

// Writes one of three blocks: a single note when the drive has no cached results, the acceleration
// and force torques for a motion profile, or the five phase loads of a quick profile. False is
// kept for a missing drive or missing search data.
bool CRotaryDriveDetailsAssistent::WriteDetailedValues(DetailsRows& rows) {
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  if (cache == nullptr) {
    rows.push_back({Translate("No Detailed Values")});
    return true;
  }
  if (data->MotionProfileFlag()) {
    rows.push_back({Translate("Mmax acc"), RotaryNumberWithUnit(cache->MaxMAcc), Translate("Mmax force"),
                    RotaryNumberWithUnit(data->MaxMForce)});
    return true;
  }
  const APOTData* const profile = GetQuickProfile();
  // Nothing is added when the quick profile cannot be found, yet the block counts as written.
  if (profile == nullptr) return true;
  const auto moment = [](double value) {
    return RotaryNumberWithUnit(CQNTechvalue(kRotaryTorqueUnit, value));
  };
  // Acceleration and braking torques depend on the motor and come from the cache; the three loads
  // in the rows below come straight from the profile. The braking torque is shown by its
  // magnitude, so a negative sign does not appear.
  rows.push_back({Translate("M Acc"), RotaryNumberWithUnit(cache->MaxMAcc), Translate("M Brake"),
                  RotaryNumberWithUnit(RotaryMagnitude(cache->MaxMDec))});
  rows.push_back({Translate("M SpeedGear"), moment(RotaryPhaseLoad(*profile, &APOTData::GetSpeedGearLoad)),
                  Translate("M Work"), moment(RotaryPhaseLoad(*profile, &APOTData::GetWorkLoad))});
  rows.push_back({Translate("M WaitWithPower"),
                  moment(RotaryPhaseLoad(*profile, &APOTData::GetWaitWithPowerLoad)),
                  {},
                  {}});
  return true;
}

ABaseExcelXMLExporter* CRotaryDriveDetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                         ABaseTechnicalSearchData* searchData,
                                                                         CBaseController* profileController) {
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  // The caller receives a new object and has to own it. Null means that the drive, the filter or
  // the search data was missing.
  return new CRotaryDriveExcelXMLExporter(drive, filter, searchData, profileController);
}

// ---- Page and printed lines ----

void CRotaryDriveDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) {
  if (IsDirectSelection()) {
    CServoRotativeDetailsAssistent::AddWorkingPointLines(lines, withCalculatedValues);
    return;
  }
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  // Here both are needed, unlike in WriteCalculatedValues: without cached results not even the
  // title is added.
  if (data == nullptr || cache == nullptr) return;
  (void)lines.AddLine(RotaryTitleLine("DID_CALCULATED_VALUES_TITLE", "Calculated Values"));
  AddUtilizationLines(lines, false);
  // These four lines are prepared ahead because both branches print them, but in a different
  // order. The inertia ratio precedes the speeds for a motion profile and comes last for a quick
  // profile.
  const DetailsLine ratio{kDetailsLineStyleValue, "DID_RATIO_JLOAD_JMOTOR", Translate(GetRatioKey()),
                          RotaryNumber(GetInertiaRatio()), GetRatioUnit()};
  const DetailsLine navg = RotaryValueLine("DID_NAVG", "navg", RotaryNumber(data->NAvg), "UNIT_NAVG");
  const DetailsLine meff = RotaryValueLine("DID_MEFF", "Meff", RotaryNumber(cache->MEff), "UNIT_MEFF");
  const DetailsLine mmax = RotaryValueLine("DID_MAXIMUM_TORQUE", "maximum torque", RotaryNumber(cache->MMax),
                                           "UNIT_MAXIMUM_TORQUE");
  if (data->MotionProfileFlag()) {
    (void)lines.AddLine(RotaryValueLine("DID_JLOAD", "JLoad", RotaryNumber(data->JMax), "UNIT_JLOAD"));
    (void)lines.AddLine(
        RotaryValueLine("DID_AMAX", "amax", RotaryNumber(data->AccMax), "UNIT_AMAX_ROTATIVE"));
    (void)lines.AddLine(ratio);
    (void)lines.AddLine(RotaryValueLine("DID_MAXIMUM_SPEED_NMAX", "Maximum speed nmax",
                                        RotaryNumber(data->NMax), "UNIT_MAXIMUM_SPEED_NMAX"));
    (void)lines.AddLine(navg);
    (void)lines.AddLine(meff);
    (void)lines.AddLine(mmax);
    // The torque details follow only on request. The lines above are printed either way.
    if (!withCalculatedValues) return;
    lines.AddEmptyLine();
    (void)lines.AddLine(RotaryTitleLine("DID_DETAILED_TORQUE_VALUES_TITLE", "Details torque"));
    (void)lines.AddLine(
        RotaryValueLine("DID_MAXIMUM_MACC", "Mmax acc", RotaryNumber(cache->MaxMAcc), "UNIT_MAXIMUM_MACC"));
    (void)lines.AddLine(RotaryValueLine("DID_MAXIMUM_MFORCE", "Mmax force", RotaryNumber(data->MaxMForce),
                                        "UNIT_MAXIMUM_MFORCE"));
    return;
  }
  (void)lines.AddLine(navg);
  (void)lines.AddLine(meff);
  (void)lines.AddLine(mmax);
  (void)lines.AddLine(ratio);
  if (!withCalculatedValues) return;
  // The profile is taken from the motor-selection controller here, whereas GetQuickProfile asks
  // the motion-profile controller.
  CAxisDesignController* const axis = GetAxisController();
  const auto* controller =
      axis != nullptr ? dynamic_cast<const CPOTMotorSelectionController*>(axis->GetMotorSelectionController())
                      : nullptr;
  const APOTData* const profile = controller != nullptr ? controller->GetPOTData() : nullptr;
  // This test stands before the empty line and the title, so a missing profile leaves no heading
  // without values beneath it.
  if (profile == nullptr) return;
  std::vector<std::pair<double, double>> points;
  profile->GetWorkingPoints(points);
  lines.AddEmptyLine();
  (void)lines.AddLine(RotaryTitleLine("DID_DETAILED_TORQUE_VALUES_TITLE", "Details torque"));
  (void)lines.AddLine(
      RotaryValueLine("DID_POT_MACC", "M Acc", RotaryNumber(cache->MaxMAcc), "UNIT_POT_MOMENT"));
  (void)lines.AddLine(RotaryValueLine("DID_POT_MBRAKE", "M Brake",
                                      RotaryNumber(RotaryMagnitude(cache->MaxMDec)), "UNIT_POT_MOMENT"));
  // The order of this table is tied to the load points: entry k is filled from point k + 2, as
  // points 0 and 1 belong to acceleration and braking. With four points, M SpeedGear and M Work
  // are printed and M WaitWithPower is left out. A new entry needs the matching place and a higher
  // loop bound.
  const struct {
    const char* id;
    const char* label;
  } further[] = {{"DID_POT_MSPEEDGEAR", "M SpeedGear"},
                 {"DID_POT_MWORK", "M Work"},
                 {"DID_POT_MWAITWITHPOWER", "M WaitWithPower"}};
  // Points 2, 3 and 4 of the load points, as far as there are.
  for (size_t k = 0; k < 3 && k + 2 < points.size(); ++k) {
    (void)lines.AddLine(RotaryValueLine(further[k].id, further[k].label,
                                        RotaryNumber(CQNTechvalue(kRotaryTorqueUnit, points[k + 2].second)),
                                        "UNIT_POT_MOMENT"));
  }
}

// ---- Diagram points ----

bool CRotaryDriveDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool power) {
  if (GetAxisController() == nullptr) return false;
  if (IsDirectSelection()) return CServoRotativeDetailsAssistent::GetWorkingPoints(points, power);
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  if (data == nullptr || cache == nullptr) return false;
  // Failures above leave the caller's list untouched. The one further down, for an unsuitable
  // quick profile, returns with the list already empty.
  points.clear();
  // Both diagrams share this path: the speed stays on its axis, and for the power diagram the
  // torque is converted with that same speed.
  const auto add = [&](double n, double m) {
    PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  };
  const auto addValues = [&](const CQNTechvalue& speed, const CQNTechvalue& torque) {
    add(speed.GetValue(kRotarySpeedUnit), torque.GetValue(kRotaryTorqueUnit));
  };
  if (data->MotionProfileFlag()) {
    const auto& phases = data->PhaseData;
    const auto& cached = cache->PhaseData;
    // Load phases and cached phases are matched by index, so surplus entries of the longer list
    // are ignored.
    for (size_t i = 0; i < phases.size() && i < cached.size(); ++i) {
      // A higher-order phase gives three points from its own law torques, with the one at
      // SpeedForTMax first. Other phases give two, from the maximal begin and end torques.
      if (phases[i].HigherOrderLaw) {
        addValues(phases[i].SpeedForTMax, cached[i].MResultLawEff);
        addValues(phases[i].BeginSpeed, cached[i].MResultLawBegin);
        addValues(phases[i].EndSpeed, cached[i].MResultLawEnd);
      } else {
        addValues(phases[i].BeginSpeed, cached[i].MResultMaxBegin);
        addValues(phases[i].EndSpeed, cached[i].MResultMaxEnd);
      }
    }
    return true;
  }
  // Only a CPOTRotaryDriveData table is accepted; no quick profile or one of another type gives
  // false.
  const auto* table = dynamic_cast<const CPOTRotaryDriveData*>(GetQuickProfile());
  if (table == nullptr) return false;
  std::vector<std::pair<double, double>> loads;
  table->GetWorkingPoints(loads);
  // The first two load points are acceleration and braking, whose torques depend on the motor, so
  // the cached values replace those of the profile while the speeds stay. A list with fewer than
  // two points is drawn unchanged.
  if (loads.size() >= 2) {
    loads[0].second = cache->MaxMAcc.GetValue(kRotaryTorqueUnit);
    loads[1].second = cache->MaxMDec.GetValue(kRotaryTorqueUnit);
  }
  // Torques are drawn by magnitude: a braking torque of -4 at speed 1000 becomes the point (1000,
  // 4). The power value is then worked out from the positive torque too.
  for (const auto& [speed, torque] : loads) add(speed, std::fabs(torque));
  return true;
}

bool CRotaryDriveDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool power) {
  if (IsDirectSelection()) return false;
  const CRotativeTechnicalSearchData* const data = GetRotativeData();
  const CRotativeTechnicalSearchDataCache* const cache = GetRotativeCache();
  if (data == nullptr || GetDrive() == nullptr || cache == nullptr) return false;
  points.clear();
  // The mean speed belongs to the load and the effective torque to the motor, so this one point
  // joins a value from the search data with one from the cache.
  const double n = data->NAvg.GetValue(kRotarySpeedUnit);
  const double m = cache->MEff.GetValue(kRotaryTorqueUnit);
  PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  return true;
}
