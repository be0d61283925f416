// CServoRotativeDetailsAssistent.cpp - the page's lines, the report's blocks and the diagrams'
// load curves of a rotary servo drive.
#include "motor-search/types/servo-rotative/CServoRotativeDetailsAssistent.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchData.h"
#include "motor-search/linear-load/CLinearLoadTechnicalSearchDataCache.h"
#include "motor-search/types/servo-rotative/CServoRotativeExcelXMLExporter.h"
#include "motor-search/types/servo-rotative/CServoRotativeFilter.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace {

// The additional component as the search's result table shows it: the translation the search page
// gives the library's value, else the value itself.
CLunexString ShownAdditionalComponent(const CLunexString& value) {
  // An empty value returns before the lookup. Otherwise the bare prefix would be looked up as a
  // key.
  if (value.IsEmpty()) return value;
  constexpr const char* kPrefix = "MS_VALUE_";
  const CLunexString shown = Translate(kPrefix + value);
  // Without a translation the key comes back (converted to the screen's code page, so it is
  // recognised by its prefix).
  return shown.IsEmpty() || shown.find(kPrefix) == 0 ? value : shown;
}

// The unit key in which both the page line and the report row format the maximum speed vmax, so
// that the two show the same number.
constexpr const char* kLinearSpeedUnit = "21";

// Leaves the unit out because the callers add it themselves: a page line through its own unit
// field, a report row through DriveTextWithUnit.
CLunexString NumberTextIn(const CQNTechvalue& value, const char* unit) {
  return FormatTechValueText(value, GetUnitFormatTable(), unit, false, false);
}

// Number and unit in one text, for a report cell, which has no separate field for the unit.
CLunexString NumberWithUnitIn(const CQNTechvalue& value, const char* unit) {
  return FormatTechValueText(value, GetUnitFormatTable(), unit, true, false);
}

// A line with label, value and unit. The unit key may be null, as for the main voltage; the unit
// then stays empty and no translation is looked up.
DetailsLine ValueLine(const char* id, const char* textKey, const CLunexString& value, const char* unitKey) {
  return DetailsLine{kDetailsLineStyleValue, id, Translate(textKey), value,
                     unitKey == nullptr ? CLunexString() : Translate(unitKey)};
}

// Has the same label and value as ValueLine but a different style, and its unit is always empty.
DetailsLine PlainLine(const char* id, const char* textKey, const CLunexString& value) {
  return DetailsLine{kDetailsLineStyleNone, id, Translate(textKey), value, {}};
}

// Takes text that is already translated, unlike the two helpers above, because the main title is
// joined from two translations before it gets here.
DetailsLine TitleLine(const char* id, const CLunexString& text) {
  return DetailsLine{kDetailsLineStyleTitle, id, text, {}, {}};
}

// A drive text followed by a blank and the translated unit key.
CLunexString DriveTextWithUnit(const CLunexString& text, const char* unitKey) {
  return text + " " + Translate(unitKey);
}

// The cooling kind of the drive's settings as the application names it: "COOLING_<n>"
// translated, and that text translated once more as a key.
CLunexString CoolingName(const CDrive& drive) {
  CLunexString key;
  // A setting of 2, for example, gives the key "COOLING_2". The cast hands %d the int it expects,
  // whatever type the setting has.
  key.Format("COOLING_%d", static_cast<int>(drive.GetSettings().cooling));
  return Translate(Translate(key));
}

// Takes a reference because the value comes from the filter, not from the drive. Callers must
// check the filter for null first, which is why the page drops this line when there is none.
CLunexString OverTemperatureName(const ABaseFilter& filter) {
  return Translate("UEBERTEMPERATUR_" + filter.GetOverTemperature());
}

// Whether a reduced curve exists: unless the reduced value is at most the standstill value, a
// comparison with a value that is not a number counting as not at most.
bool IsReducedCurveGiven(double standstill, double reduced) { return !(reduced <= standstill); }

}  // namespace

namespace {

// Whether the page's box of a curve is ticked: "CURVE_" + M or P + the curve + "_CHECKED".
bool IsServoCurveChecked(const char* curve, bool power) {
  // The curve "MAX" in the power diagram, for example, gives
  // "DLGDATA.DLGVARS.IDD_DETAILS.CURVE_PMAX_CHECKED", and in the torque diagram the same with
  // "CURVE_MMAX". The parts must match the names of the page's boxes exactly, or the flag read
  // belongs to no box.
  CLunexString key("DLGDATA.DLGVARS.IDD_DETAILS.CURVE_");
  key += power ? "P" : "M";
  key += curve;
  key += "_CHECKED";
  return CDetailsAssistent::IsSessionFlagSet(key);
}

}  // namespace

// Both diagrams share the label of the x axis; the flag changes the label of the y axis alone.
void CServoRotativeDetailsAssistent::GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) {
  xLabel = Translate("LABEL_SERVO_ROTATIVE_X");
  yLabel = Translate(power ? "LABEL_SERVO_ROTATIVE_Y_POWER" : "LABEL_SERVO_ROTATIVE_Y_TORQUE");
}

// The torque and the power diagram have separate flags, so a curve can be shown in one of them and
// hidden in the other.
bool CServoRotativeDetailsAssistent::ShowMaxCurve(bool power) { return IsServoCurveChecked("MAX", power); }
bool CServoRotativeDetailsAssistent::ShowKBCurve(bool power) { return IsServoCurveChecked("KB", power); }
bool CServoRotativeDetailsAssistent::ShowContCurve(bool power) { return IsServoCurveChecked("CONT", power); }
bool CServoRotativeDetailsAssistent::ShowMotorContCurve(bool power) {
  return IsServoCurveChecked("MOTCONT", power);
}

void CServoRotativeDetailsAssistent::DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) {
  // Without a presentation nothing is drawn and no error is reported.
  if (IDetailsPresentation* const presentation = GetDetailsPresentation()) {
    presentation->DrawCurveLegend(EDetailsLegend::Rotative, canvas, rect);
  }
}

void CServoRotativeDetailsAssistent::SetDiagramImages(const CLunexString& session) {
  CDetailsAssistent::SetDiagramImages(session);
  // The two legend texts describe the points of a search. Direct selection has no such points,
  // since GetWorkingPoints and GetEffectivePoint return false for it. The texts are then written
  // as empty rather than skipped, so that those of an earlier search do not stay in the session.
  const bool search = !IsDirectSelection();
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_DETAILS.POINTS_LEGEND_TORQUE"),
               search ? Translate("LABEL_DETAILS_POINTS_TORQUE") : CLunexString());
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_DETAILS.POINTS_LEGEND_POWER"),
               search ? Translate("LABEL_DETAILS_POINTS_POWER") : CLunexString());
}

// ---- Lookups ----

CLinearLoadTechnicalSearchData* CServoRotativeDetailsAssistent::GetLinearLoadData() const {
  // Null when there is no search data or when it is of another class. The callers have to test the
  // result, and for other classes they leave out the values that depend on it.
  return dynamic_cast<CLinearLoadTechnicalSearchData*>(GetSearchData());
}

// The cached results belong to one drive: the key is built from the current drive, so another
// drive leads to another entry. The result is null without linear-load data, without a drive, when
// no entry is found and when the entry is of another class.
CLinearLoadTechnicalSearchDataCache* CServoRotativeDetailsAssistent::GetLinearLoadCache() const {
  CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CLinearLoadTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

// Despite the name, the result is a real value once the drive has a cache: a copy of maxMW, the
// torque that the page lists as "Mmax weight". Without a cache it is 0 in the torque unit.
// GetBrakeValues passes it to the brake search.
CQNTechvalue CServoRotativeDetailsAssistent::CreateEmptyTechValue() const {
  if (const CLinearLoadTechnicalSearchDataCache* cache = GetLinearLoadCache()) return cache->maxMW;
  return CQNTechvalue(kDetailsTorqueUnit, 0);
}

void CServoRotativeDetailsAssistent::GetBrakeValues(CQNTechvalue& inertia, CQNTechvalue& torque) const {
  // Both results are set to 0 in their units before the first return, so a caller that passes in
  // fresh values can format them even when no brake is found.
  inertia = CQNTechvalue(kDetailsInertiaUnit, 0);
  torque = CQNTechvalue(kDetailsTorqueUnit, 0);
  const CDrive* const drive = GetDrive();
  if (drive == nullptr) return;
  // A brake selected on the drive itself takes precedence; the filter's holding brake option is
  // not consulted then.
  if (drive->GetBrakeValues().selected) {
    inertia = drive->GetBrakeValues().GetInertiaValue();
    torque = drive->GetBrakeValues().GetTorqueValue();
    return;
  }
  const ABaseFilter* const filter = GetFilter();
  if (filter == nullptr || !filter->GetHoldingBrakeOption().IsSet()) return;
  // The search writes into its own variables, and these are copied only on success. Whatever a
  // failed search leaves in them does not reach the caller, who keeps the zeros.
  CQNTechvalue foundInertia(kDetailsInertiaUnit, 0);
  CQNTechvalue foundTorque(kDetailsTorqueUnit, 0);
  if (filter->GetHoldingBrakeOption().FindBrake(foundInertia, foundTorque, drive->GetMotor(),
                                                CreateEmptyTechValue())) {
    inertia = foundInertia;
    torque = foundTorque;
  }
}

// Returns the untranslated key, which both the page and the report translate themselves. The
// holding brake option changes the label here; the number beside it comes from InertiaRatio.
CLunexString CServoRotativeDetailsAssistent::GetRatioKey() const {
  const bool brake = GetFilter() != nullptr && GetFilter()->GetHoldingBrakeOption().IsSet();
  return brake ? "Ratio JLoad / JMotorJBrake" : "Ratio JLoad / JMotor";
}

CLunexString CServoRotativeDetailsAssistent::GetRatioUnit() const {
  // For a filter of this class the unit column shows the inertia range of the filter instead of a
  // unit. A null filter fails the cast as well and so gets the plain unit text.
  if (const auto* filter = dynamic_cast<const CServoRotativeFilter*>(GetFilter())) {
    CLunexString range;
    filter->FormatInertiaRange(range);
    return Translate("Range") + range;
  }
  return Translate("UNIT_RATIO_JLOAD_JMOTOR");
}

namespace {

// The cache's inertia ratio; without cache JLoad over the motor's "J"; 0 without either.
CQNTechvalue InertiaRatio(const CLinearLoadTechnicalSearchData& data,
                          const CLinearLoadTechnicalSearchDataCache* cache, const CDrive* drive) {
  if (cache != nullptr) return cache->maxInertiaFactor;
  // This 0 is the result when there is neither a cache nor a drive.
  CQNTechvalue ratio("1", 0);
  if (drive != nullptr) {
    const double motor = ReadDriveNumber(*drive, "J");
    // The load inertia is read in the details' inertia unit and divided by a bare number, so the
    // ratio is right only while "J" is given in that same unit. A load of 6 and a motor of 2 give
    // 3; a motor value of 0 gives infinity or not a number, which becomes 0 below.
    const double quotient = data.GetJMax().GetValue(kDetailsInertiaUnit) / motor;
    // A faulty division is an invalid 0.
    ratio.SetValue(std::isfinite(quotient) ? quotient : 0.0);
  }
  return ratio;
}

}  // namespace

// ---- Page lines ----

void CServoRotativeDetailsAssistent::AddMainDataLines(DetailsLineList& lines) {
  const CDrive* const drive = GetDrive();
  const ABaseFilter* const filter = GetFilter();
  // Without a drive or a filter not even the title is written, so no heading stands without its
  // lines.
  if (drive == nullptr || filter == nullptr) return;
  (void)lines.AddLine(TitleLine("DID_MAIN_DRIVE_DATA_TITLE",
                                Translate("Selected Drive") + " " + Translate("CHARACTERISTIC_ROTATIVE")));
  (void)lines.AddLine(PlainLine("DID_DRIVE_SERIES", "Drive series", filter->GetDriveFamily()));
  (void)lines.AddLine(PlainLine("DID_MOTOR_TYPE", "Motor type", drive->GetMotorOrUIMotor()));
  (void)lines.AddLine(PlainLine("DID_CONTROLLER_TYPE", "Controller type", drive->GetRegulator()));
  (void)lines.AddLine(PlainLine("DID_ADDITIONAL_COMPONENTS", "Additional components",
                                ShownAdditionalComponent(drive->GetAdditionalComponents())));
  (void)lines.AddLine(
      ValueLine("DID_MAIN_VOLTAGE", "Main voltage", drive->GetAttribute("Netz").ToString(-1), nullptr));
  (void)lines.AddLine(
      ValueLine("DID_FREQUENCY", "PWM frequency", drive->GetAttribute("PWM").ToString(-1), "UNIT_FREQUENCY"));
}

void CServoRotativeDetailsAssistent::AddMotorDataLines(DetailsLineList& lines) {
  const CDrive* const drive = GetDrive();
  if (drive != nullptr) {
    const ABaseFilter* const filter = GetFilter();
    CLunexString accelerationTime;
    // The time is looked for in order: the drive's attribute in its first spelling, then in its
    // second, then the filter's value. If none applies, the text stays empty but the line is still
    // written.
    if (drive->HasAttribute("tMmax")) {
      accelerationTime = drive->GetAttribute("tMmax").ToString(-1);
    } else if (drive->HasAttribute("tMMax")) {
      accelerationTime = drive->GetAttribute("tMMax").ToString(-1);
    } else if (filter != nullptr) {
      accelerationTime = filter->GetAccelerationTime();
    }
    (void)lines.AddLine(
        ValueLine("DID_NMAX", "nmax", ReadDriveTextEither(*drive, "Nmax", "nmax"), "UNIT_NMAX"));
    (void)lines.AddLine(ValueLine("DID_MDN", "MdN", ReadDriveTextEither(*drive, "M0", "Md"), "UNIT_MDN"));
    (void)lines.AddLine(ValueLine("DID_MMAX", "Mmax", drive->GetAttribute("Mmax").ToString(-1), "UNIT_MMAX"));
    (void)lines.AddLine(ValueLine("DID_MKB", "MKB", ReadDriveTextEither(*drive, "MKB", "Mkb"), "UNIT_MKB"));
    (void)lines.AddLine(ValueLine("DID_ED", "ED", drive->GetAttribute("ED").ToString(-1), "UNIT_ED"));
    (void)lines.AddLine(ValueLine("DID_T_MMAX", "t M max", accelerationTime, "UNIT_T_MMAX"));
    (void)lines.AddLine(
        ValueLine("DID_JMOTOR", "JMotor", drive->GetAttribute("J").ToString(-1), "UNIT_JMOTOR"));
    (void)lines.AddLine(PlainLine("DID_COOLING", "Cooling", CoolingName(*drive)));
    (void)lines.AddLine(PlainLine("DID_SB", "SB", drive->GetAttribute("SB").ToString(-1)));
    // The overtemperature needs the filter, and the brake lines stand in the same block. Without a
    // filter all three are left out, even for a brake selected on the drive.
    if (filter != nullptr) {
      CQNTechvalue inertia;
      CQNTechvalue torque;
      GetBrakeValues(inertia, torque);
      (void)lines.AddLine(
          ValueLine("DID_OVERTEMPERATURE", "Overtemperature", OverTemperatureName(*filter), nullptr));
      (void)lines.AddLine(ValueLine("DID_BRAKE_INERTIA", "JBrake", NumberTextIn(inertia, kDetailsInertiaUnit),
                                    "UNIT_JMOTOR"));
      (void)lines.AddLine(
          ValueLine("DID_BRAKE_TORQUE", "MBr", NumberTextIn(torque, kDetailsTorqueUnit), "UNIT_MMAX"));
    }
  }
  // Written even without a drive, so the gap before the next block does not depend on the data.
  lines.AddEmptyLine();
}

void CServoRotativeDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) {
  CAxisDesignController* const axis = GetAxisController();
  // In direct selection the controller writes the lines of its own working points. The return
  // stands outside the inner test, so the search values below are never added in this mode, even
  // if the controller is of another class.
  if (axis != nullptr && axis->IsDirectSelection()) {
    if (auto* direct = dynamic_cast<CDirectSelectionController*>(axis->GetMotorSelectionController())) {
      (void)lines.AddLine(TitleLine("DID_WORKING_POINTS", Translate("Working Points")));
      direct->WriteWorkingPointDetails(lines);
    }
    return;
  }
  if (GetSearchData() == nullptr) return;
  (void)lines.AddLine(TitleLine("DID_CALCULATED_VALUES_TITLE", Translate("Calculated Values")));
  // Title and utilization need just some search data. The linear-load test comes after them, so
  // data of another class still gets these lines and then stops.
  AddUtilizationLines(lines, false);
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  if (data == nullptr) return;
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  // Worked out before the branch because the detailed and the quick profile both show this line,
  // though at different places in their lists.
  const CQNTechvalue ratio = InertiaRatio(*data, cache, GetDrive());
  const CLunexString ratioKey = GetRatioKey();
  const DetailsLine ratioLine{kDetailsLineStyleValue, "DID_RATIO_JLOAD_JMOTOR", Translate(ratioKey),
                              DetailsNumberText(ratio), GetRatioUnit()};
  // A detailed motion profile has masses, speeds and phase torques to show. A quick profile skips
  // this block and gets the short list at the end.
  if (data->MotionProfileFlag()) {
    (void)lines.AddLine(
        ValueLine("DID_MASS_MMAX", "mass mmax", DetailsNumberText(data->GetMovedMass()), "UNIT_MASS_MMAX"));
    (void)lines.AddLine(ValueLine("DID_JLOAD", "JLoad", DetailsNumberText(data->GetJMax()), "UNIT_JLOAD"));
    (void)lines.AddLine(ratioLine);
    (void)lines.AddLine(ValueLine("DID_MAXIMUM_SPEED_VMAX", "Maximum speed vmax",
                                  NumberTextIn(data->GetVMax(), kLinearSpeedUnit),
                                  "UNIT_MAXIMUM_SPEED_VMAX"));
    (void)lines.AddLine(ValueLine("DID_MAXIMUM_SPEED_NMAX", "Maximum speed nmax",
                                  DetailsNumberText(data->GetNMax()), "UNIT_MAXIMUM_SPEED_NMAX"));
    (void)lines.AddLine(
        ValueLine("DID_AMAX", "amax", DetailsNumberText(data->GetFurtherValue()), "UNIT_AMAX"));
    (void)lines.AddLine(ValueLine("DID_NAVG", "navg", DetailsNumberText(data->GetNAvg()), "UNIT_NAVG"));
    // The lines above come from the search data, apart from the ratio, which has its own fallback.
    // Those below read the cache and would dereference null without this return.
    if (cache == nullptr) return;
    (void)lines.AddLine(ValueLine("DID_MEFF", "Meff", DetailsNumberText(cache->mEff), "UNIT_MEFF"));
    (void)lines.AddLine(ValueLine("DID_MAXIMUM_TORQUE", "maximum torque", DetailsNumberText(cache->mMax),
                                  "UNIT_MAXIMUM_TORQUE"));
    // The caller decides whether the single torque parts follow; Meff and the maximum torque are
    // written either way.
    if (!withCalculatedValues) return;
    lines.AddEmptyLine();
    (void)lines.AddLine(TitleLine("DID_DETAILED_TORQUE_VALUES_TITLE", Translate("Details torque")));
    (void)lines.AddLine(
        ValueLine("DID_MAXIMUM_MACC", "Mmax acc", DetailsNumberText(cache->maxMAcc), "UNIT_MAXIMUM_MACC"));
    (void)lines.AddLine(
        ValueLine("DID_MAXIMUM_MDEC", "Mmax dec", DetailsNumberText(cache->maxMDec), "UNIT_MAXIMUM_MDEC"));
    (void)lines.AddLine(
        ValueLine("DID_MAXIMUM_MW", "Mmax weight", DetailsNumberText(cache->maxMW), "UNIT_MAXIMUM_MW"));
    (void)lines.AddLine(ValueLine("DID_MAXIMUM_MFRICT", "Mmax frict", DetailsNumberText(cache->maxMFrict),
                                  "UNIT_MAXIMUM_MFRICT"));
    (void)lines.AddLine(ValueLine("DID_MAXIMUM_MFORCE", "Mmax force", DetailsNumberText(cache->maxMForce),
                                  "UNIT_MAXIMUM_MFORCE"));
    return;
  }
  // A quick profile of the power-on time.
  (void)lines.AddLine(ValueLine("DID_NAVG", "navg", DetailsNumberText(data->GetNAvg()), "UNIT_NAVG"));
  // The cache is tested for this one line, so JLoad and the ratio still appear for a drive without
  // cached results.
  if (cache != nullptr)
    (void)lines.AddLine(ValueLine("DID_MEFF", "Meff", DetailsNumberText(cache->mEff), "UNIT_MEFF"));
  (void)lines.AddLine(ValueLine("DID_JLOAD", "JLoad", DetailsNumberText(data->GetJMax()), "UNIT_JLOAD"));
  (void)lines.AddLine(ratioLine);
}

// ---- Report blocks ----

bool CServoRotativeDetailsAssistent::WriteDriveDescription(DetailsRows& rows) {
  const CDrive* const drive = GetDrive();
  const ABaseFilter* const filter = GetFilter();
  if (drive == nullptr || filter == nullptr) return false;
  // A simulated drive gets a single row with motor and controller type. No catalogue attribute is
  // read for it, and the block still counts as written.
  if (drive->IsSimulated()) {
    rows.push_back({Translate("Motor type"), drive->GetMotorOrUIMotor(), Translate("Controller type"),
                    drive->GetRegulator()});
    return true;
  }
  CQNTechvalue inertia;
  CQNTechvalue torque;
  GetBrakeValues(inertia, torque);
  CLunexString cooling;
  cooling.Format("COOLING_%d", static_cast<int>(drive->GetSettings().cooling));
  const auto text = [drive](const char* name) { return drive->GetAttribute(name).ToString(-1); };
  rows.push_back(
      {Translate("Drive series"), filter->GetDriveFamily(), Translate("Motor type"), GetMotorType()});
  rows.push_back({Translate("Controller type"), drive->GetRegulator(), Translate("Additional components"),
                  text("Zusatz")});
  // The rows keep four cells, two pairs of label and value. Empty cells fill the unused pair so
  // that the columns stay aligned.
  rows.push_back({Translate("Main voltage"), text("Netz"), {}, {}});
  rows.push_back({Translate("PWM frequency"), DriveTextWithUnit(text("PWM"), "UNIT_FREQUENCY"),
                  Translate("Cooling"), Translate(cooling)});
  rows.push_back({Translate("nmax"),
                  DriveTextWithUnit(ReadDriveTextEither(*drive, "Nmax", "nmax"), "UNIT_NMAX"),
                  Translate("MdN"), DriveTextWithUnit(ReadDriveTextEither(*drive, "M0", "Md"), "UNIT_MDN")});
  rows.push_back({Translate("Mmax"), DriveTextWithUnit(text("Mmax"), "UNIT_MMAX"), Translate("MKB"),
                  DriveTextWithUnit(ReadDriveTextEither(*drive, "MKB", "Mkb"), "UNIT_MKB")});
  rows.push_back({Translate("JMotor"), DriveTextWithUnit(text("J"), "UNIT_JMOTOR"), Translate("JBrake"),
                  DriveTextWithUnit(NumberTextIn(inertia, kDetailsInertiaUnit), "UNIT_JMOTOR")});
  rows.push_back({Translate("MBr"), DriveTextWithUnit(NumberTextIn(torque, kDetailsTorqueUnit), "UNIT_MMAX"),
                  Translate("Overtemperature"), OverTemperatureName(*filter)});
  rows.push_back({Translate("SB"), DriveTextWithUnit(text("SB"), "UNIT_SB"), {}, {}});
  return true;
}

bool CServoRotativeDetailsAssistent::WriteCalculatedValues(DetailsRows& rows) {
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  // False means that the block cannot be written at all. A missing cache is no such case: the rows
  // follow, with the cached pairs left empty.
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  AppendUtilizationRows(rows, false);
  // Takes a pointer to a cache member, so the null test is made once for both values. Without a
  // cache label and value are both empty, and no label stands in the report without a number.
  const auto cached = [cache](const char* key, const CQNTechvalue CLinearLoadTechnicalSearchDataCache::*value)
      -> std::pair<CLunexString, CLunexString> {
    if (cache == nullptr) return {};
    return {Translate(key), DetailsNumberWithUnit(cache->*value)};
  };
  const auto meff = cached("Meff", &CLinearLoadTechnicalSearchDataCache::mEff);
  // Despite its name this pair holds the cached maximum torque. The "amax" cell in the next row
  // comes from the search data's GetFurtherValue.
  const auto amax = cached("maximum torque", &CLinearLoadTechnicalSearchDataCache::mMax);
  rows.push_back({Translate("mass mmax"), DetailsNumberWithUnit(data->GetMovedMass()), Translate("amax"),
                  DetailsNumberWithUnit(data->GetFurtherValue())});
  rows.push_back({Translate("JLoad"), DetailsNumberWithUnit(data->GetJMax()), Translate("navg"),
                  DetailsNumberWithUnit(data->GetNAvg())});
  rows.push_back({Translate(GetRatioKey()), DetailsNumberText(InertiaRatio(*data, cache, GetDrive())),
                  meff.first, meff.second});
  rows.push_back({Translate("Maximum speed vmax"), NumberWithUnitIn(data->GetVMax(), kLinearSpeedUnit),
                  amax.first, amax.second});
  rows.push_back({Translate("Maximum speed nmax"), DetailsNumberWithUnit(data->GetNMax()), {}, {}});
  return true;
}

bool CServoRotativeDetailsAssistent::WriteDetailedValues(DetailsRows& rows) {
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  // Without cached results the block consists of one row with one cell, the notice, instead of the
  // usual four cells.
  if (cache == nullptr) {
    rows.push_back({Translate("No Detailed Values")});
    return true;
  }
  // A quick profile adds no rows but still returns true, so the caller cannot tell from the result
  // whether anything was written.
  if (!data->MotionProfileFlag()) return true;
  rows.push_back({Translate("Mmax acc"), DetailsNumberWithUnit(cache->maxMAcc), Translate("Mmax dec"),
                  DetailsNumberWithUnit(cache->maxMDec)});
  rows.push_back({Translate("Mmax weight"), DetailsNumberWithUnit(cache->maxMW), Translate("Mmax frict"),
                  DetailsNumberWithUnit(cache->maxMFrict)});
  rows.push_back({Translate("Mmax force"), DetailsNumberWithUnit(cache->maxMForce), {}, {}});
  return true;
}

ABaseExcelXMLExporter* CServoRotativeDetailsAssistent::CreateExcelExporter(
    CDrive* drive, ABaseFilter* filter, ABaseTechnicalSearchData* searchData,
    CBaseController* profileController) {
  // The first three pointers are required; the profile controller is passed on unchecked and may
  // be null here. The exporter is created with new and not kept, so the caller has to take it
  // over.
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CServoRotativeExcelXMLExporter(drive, filter, searchData, profileController);
}

// ---- Diagram curves ----

bool CServoRotativeDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool power) {
  // Cleared before the tests, so the list is empty after a false result too. GetEffectivePoint
  // clears only after its tests and leaves the list untouched when it returns false.
  points.clear();
  if (IsDirectSelection() || GetDrive() == nullptr) return false;
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  // The quick profile of a power-on time keeps no load points this page could show.
  if (data == nullptr || cache == nullptr || !data->MotionProfileFlag()) return false;
  // Adds one load point at the given speed. For the power diagram the torque is converted at that
  // same speed, so both diagrams come from the same cached torques.
  const auto add = [&](const CQNTechvalue& speed, const CQNTechvalue& torque) {
    const double n = speed.GetValue(kDetailsSpeedUnit);
    const double m = torque.GetValue(kDetailsTorqueUnit);
    PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  };
  const auto& phases = data->GetPhases();
  const auto& cached = cache->GetPhases();
  // Phase i of the profile belongs to entry i of the cache. The loop stops at the shorter list:
  // with 4 phases and 3 cached entries, 3 are read and no index runs past the end.
  for (size_t i = 0; i < phases.size() && i < cached.size(); ++i) {
    // With a higher-order law the largest torque falls at a speed of its own, so that point is
    // added besides begin and end. One such phase and two others make 3 + 2 + 2 = 7 calls of add.
    if (phases[i].higherOrderLaw) {
      add(phases[i].speedForTMax, cached[i].mResultMaxAccEnd);
      add(phases[i].beginSpeed, cached[i].mResultPointBegin);
      add(phases[i].endSpeed, cached[i].mResultPointEnd);
    } else {
      add(phases[i].beginSpeed, cached[i].mResultMaxBegin);
      add(phases[i].endSpeed, cached[i].mResultMaxEnd);
    }
  }
  return true;
}

bool CServoRotativeDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool power) {
  if (IsDirectSelection()) return false;
  const CLinearLoadTechnicalSearchData* const data = GetLinearLoadData();
  const CLinearLoadTechnicalSearchDataCache* const cache = GetLinearLoadCache();
  // There is no test for a detailed profile here, unlike in GetWorkingPoints: a quick profile has
  // an average speed and an effective torque too, so its point is shown.
  if (data == nullptr || GetDrive() == nullptr || cache == nullptr) return false;
  points.clear();
  const double n = data->GetNAvg().GetValue(kDetailsSpeedUnit);
  const double m = cache->mEff.GetValue(kDetailsTorqueUnit);
  PushBackCurvePoint(n, power ? TorqueToPowerKW(m, n) : m, points);
  return true;
}

namespace {

// Builds a level line from speed 0 to n0 and a vertical step there. With a standstill value of 5
// and a reduced value of 7 the points are (0, 5), (n0, 5) and (n0, 7). With a reduced value of 4
// there is no curve, and the list comes back empty with false.
bool ReducedCurve(CDetailsAssistent::CurvePointList& points, const CDrive& drive, const char* standstillName,
                  const char* first, const char* second) {
  points.clear();
  const double speed = ReadDriveNumber(drive, "n0");
  const double standstill = ReadDriveNumber(drive, standstillName);
  // The second spelling is read whenever the first is absent, without a test of its own.
  const double reduced = ReadDriveNumber(drive, drive.HasAttribute(first) ? first : second);
  if (!IsReducedCurveGiven(standstill, reduced)) return false;
  // The order matters, since the points are joined in sequence: along the standstill value first,
  // then at n0 to the reduced value.
  CDetailsAssistent::PushBackCurvePoint(0, standstill, points);
  CDetailsAssistent::PushBackCurvePoint(speed, standstill, points);
  CDetailsAssistent::PushBackCurvePoint(speed, reduced, points);
  return true;
}

}  // namespace

bool CServoRotativeDetailsAssistent::GetReducedKBCurve(CurvePointList& points, bool power) {
  // These curves exist for the torque diagram alone, as their values are torques and are not
  // converted. This return comes before ReducedCurve clears the list, so the caller's points stay
  // as they were.
  if (power || GetDrive() == nullptr) return false;
  return ReducedCurve(points, *GetDrive(), "Mkb0", "MKB", "Mkb");
}

// Works like GetReducedKBCurve, but with the continuous torques: "Md0" at standstill, and "M0" or
// else "Md" as the reduced value.
bool CServoRotativeDetailsAssistent::GetReducedContCurve(CurvePointList& points, bool power) {
  if (power || GetDrive() == nullptr) return false;
  return ReducedCurve(points, *GetDrive(), "Md0", "M0", "Md");
}
