// CServoLinearDetailsAssistent.cpp - the page's lines, the report's blocks and the diagram's
// points of a linear servo drive.
#include "motor-search/types/servo-linear/CServoLinearDetailsAssistent.h"

#include <cmath>
#include <cstdlib>

#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/CBaseController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/ProfileEvaluation.h"
#include "motor-search/linear-drive/CLinearDriveTechnicalSearchData.h"
#include "motor-search/linear-drive/CServoLinearLoadCalculator.h"
#include "motor-search/pot-data/CPOTLinearData.h"
#include "motor-search/pot-data/CPOTMotorSelectionController.h"
#include "motor-search/types/servo-linear/CServoLinearDCBusCalculator.h"
#include "motor-search/types/servo-linear/CServoLinearExcelXMLExporter.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "selection-client/filters/CPreselectionTable.h"
#include "selection-client/filters/CServoLinearFilter.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/motor-selection/IDetailsPresentation.h"

namespace {

// Supplies what the details page, the report and the force diagram show for a linear servo drive.
// Small lookups fetch the selection controller, the search data and the drive's cache; the line,
// row and point methods build on them and test for null. The motion profile flag then decides
// between the detailed profile's cached phases and the quick profile's stored phase forces. A
// direct selection gets its working points from its own controller instead. No method here offers
// a curve or a point for the power diagram.
constexpr const char* kLinearDetailsSpeedUnit = "21";
constexpr const char* kLinearDetailsForceUnit = "33";
constexpr const char* kLinearDetailsMassUnit = "28";

// The four formatters differ in two choices: the number alone or with its unit, and the value's
// own unit or one named by the caller. Page lines take the number alone because their unit has a
// column of its own, while most report cells carry the unit in the text.
CLunexString LinearNumberText(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), false, false);
}
CLunexString LinearNumberTextIn(const CQNTechvalue& value, const char* unit) {
  return FormatTechValueText(value, GetUnitFormatTable(), unit, false, false);
}
CLunexString LinearWithUnit(const CQNTechvalue& value) {
  return FormatTechValueText(value, GetUnitFormatTable(), true, false);
}
CLunexString LinearWithUnitIn(const CQNTechvalue& value, const char* unit) {
  return FormatTechValueText(value, GetUnitFormatTable(), unit, true, false);
}

DetailsLine LinearValueLine(const char* id, const char* textKey, const CLunexString& value,
                            const char* unitKey) {
  // A null unit key leaves the unit column empty, as for the main voltage and the mounting.
  return DetailsLine{kDetailsLineStyleValue, id, Translate(textKey), value,
                     unitKey == nullptr ? CLunexString() : Translate(unitKey)};
}
DetailsLine LinearPlainLine(const char* id, const char* textKey, const CLunexString& value) {
  return DetailsLine{kDetailsLineStyleNone, id, Translate(textKey), value, {}};
}
DetailsLine LinearTitleLine(const char* id, const CLunexString& text) {
  return DetailsLine{kDetailsLineStyleTitle, id, text, {}, {}};
}

CLunexString LinearDriveText(const CDrive& drive, const char* name) {
  return drive.GetAttribute(name).ToString(-1);
}
// A drive text, a blank and the translated unit key.
CLunexString LinearTextWithUnit(const CLunexString& text, const char* unitKey) {
  return text + " " + Translate(unitKey);
}
// The mounting is shown only when the drive names one.
bool HasMounting(const CDrive& drive) {
  // A lone "-" stands for no mounting, just like an empty text.
  const CLunexString mounting = LinearDriveText(drive, "Anbau");
  return !mounting.IsEmpty() && mounting != "-";
}

bool IsLinearCurveChecked(const char* curve) {
  // The curve name goes into the middle of the session key, so "FMAX" asks for the flag ending in
  // CURVE_FMAX_CHECKED. The names passed here must match the page's check boxes.
  return CDetailsAssistent::IsSessionFlagSet(CLunexString("DLGDATA.DLGVARS.IDD_DETAILS.CURVE_") + curve +
                                             "_CHECKED");
}

// The quick profile's brake force is kept as a magnitude; the report shows it with its sign.
CQNTechvalue SignedBrakeForce(const CLinearDriveTechnicalSearchDataCache& cache) {
  // The magnitude is taken first so that the sign rests on the flag alone: a stored 300 or -300
  // becomes -300 N when valid is false and 300 N when it is true.
  const double magnitude = std::abs(cache.additionalForce4.GetValue(kLinearDetailsForceUnit));
  return CQNTechvalue(kLinearDetailsForceUnit, cache.valid ? magnitude : -magnitude);
}

}  // namespace

CDetailsAssistent* CreateServoLinearDetailsAssistant() { return new CServoLinearDetailsAssistent(); }

void CServoLinearDetailsAssistent::GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) {
  xLabel = Translate("LABEL_SERVO_LINEAR_X");
  // The power diagram gets no axis text, in line with the curve and point methods, which return
  // false for it.
  yLabel = power ? CLunexString() : Translate("LABEL_SERVO_LINEAR_Y");
}

// The user's check box counts only in the force diagram; a request for the power diagram is
// refused before the session is asked.
bool CServoLinearDetailsAssistent::ShowMaxCurve(bool power) { return !power && IsLinearCurveChecked("FMAX"); }
bool CServoLinearDetailsAssistent::ShowKBCurve(bool power) { return !power && IsLinearCurveChecked("FKB"); }
bool CServoLinearDetailsAssistent::ShowContCurve(bool power) {
  return !power && IsLinearCurveChecked("FCONT");
}

void CServoLinearDetailsAssistent::DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) {
  // Without a registered presentation there is nothing to draw with, and the legend is simply left
  // out.
  if (IDetailsPresentation* const presentation = GetDetailsPresentation())
    presentation->DrawCurveLegend(EDetailsLegend::Linear, canvas, rect);
}

void CServoLinearDetailsAssistent::SetDiagramImages(const CLunexString& session) {
  // The placeholder stands until a diagram was really drawn. The page therefore has an image path
  // even when there is no presentation, no temporary file name or no successful drawing.
  CLunexString path = "/QNImages/leer.gif";
  if (IDetailsPresentation* const presentation = GetDetailsPresentation()) {
    const CLunexString file = MakeTempPngFileName();
    if (!file.IsEmpty() && presentation->DrawDiagram(*this, file, false)) path = MakeTempUrl(file);
  }
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_DETAILS.SPEED_TORQUE_IMAGE"), path);
  // A quick profile's points are its phase kinds at their speeds, not a phase's begin and end.
  const char* const legend =
      HasMotionProfile() ? "LABEL_DETAILS_POINTS_FORCE" : "LABEL_DETAILS_POINTS_FORCE_POT";
  // The text is stored in the direct selection too, as an empty one, so that the legend of an
  // earlier search doesn't stay in the session.
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_DETAILS.POINTS_LEGEND_TORQUE"),
               IsDirectSelection() ? CLunexString() : Translate(legend));
}

CQNTechvalue CServoLinearDetailsAssistent::GetPower(const CQNTechvalue& force, const CQNTechvalue& speed) {
  const CPQCalc power = CPQCalc(force.GetValue("33")) * speed.GetValue("20") / 60000.0;
  return CQNTechvalue("49", power.m_valid && std::isfinite(power.m_value) ? power.m_value : 0.0);
}

// ---- Lookups ----

CMotorSelectionController* CServoLinearDetailsAssistent::GetSelectionController() const {
  CAxisDesignController* const axis = GetAxisController();
  // The result is null without an axis and also when the axis holds a controller of another type.
  return axis != nullptr ? dynamic_cast<CMotorSelectionController*>(axis->GetMotorSelectionController())
                         : nullptr;
}

CLinearDriveTechnicalSearchData* CServoLinearDetailsAssistent::GetLinearData() const {
  return dynamic_cast<CLinearDriveTechnicalSearchData*>(GetSearchData());
}

CLinearDriveTechnicalSearchDataCache* CServoLinearDetailsAssistent::GetLinearCache() const {
  CLinearDriveTechnicalSearchData* const data = GetLinearData();
  // The drive must be tested before its cache key is built, because the key is read from the
  // drive. A cache of another family comes back as null from the cast, so callers test the result
  // before they read a force.
  if (data == nullptr || GetDrive() == nullptr) return nullptr;
  return dynamic_cast<CLinearDriveTechnicalSearchDataCache*>(data->FindCache(GetDriveCacheKey(*GetDrive())));
}

void CServoLinearDetailsAssistent::ReadMotorParts(CQNTechvalue& primaryMass, CQNTechvalue& secondaryMass,
                                                  CQNTechvalue& primaryLength) const {
  // All three results are set before the first exit, so callers may use them without asking
  // whether anything was found. The secondary part's figure is a mass per length: callers multiply
  // it by a length to get a mass.
  primaryMass = CQNTechvalue(kLinearDetailsMassUnit, 0.0);
  secondaryMass = CQNTechvalue("82", 0.0);
  primaryLength = CQNTechvalue("4", 0.0);
  const auto* filter = dynamic_cast<const CServoLinearFilter*>(GetFilter());
  if (filter == nullptr || GetDrive() == nullptr) return;
  // A value the table does not hold stays 0.
  const CPreselectionTable& table = CPreselectionTable::GetInstance();
  const CLunexString motor = GetDrive()->GetMotor();
  // The enclosure changes the mass and length of the primary part only; the secondary part is
  // looked up by the motor alone.
  const bool encapsulated = IsEncapsulatedVariant(filter->GetEnclosure());
  CQNTechvalue value;
  // One variable serves all three lookups, so it is copied only after a hit. Otherwise a missing
  // entry could take over the figure of the lookup before it.
  if (table.GetPrimaryMass(value, motor, encapsulated)) primaryMass = value;
  if (table.GetSecondaryMass(value, motor)) secondaryMass = value;
  if (table.GetPrimaryLength(value, motor, encapsulated)) primaryLength = value;
}

bool CServoLinearDetailsAssistent::IsPrimaryPartMoving() const {
  return CServoLinearLoadCalculator(GetSelectionController()).IsPrimaryPartMoving();
}

int CServoLinearDetailsAssistent::GetNumberOfPrimaryParts() const {
  CMotorSelectionController* const controller = GetSelectionController();
  // Without a selection controller a single primary part is assumed, and a number of 0 or below
  // from the mechanics counts as one too.
  if (controller == nullptr) return 1;
  const double parts = controller->GetMechanicsValue("MID_PARTS_NUMBER", "1").GetValue("1");
  return parts > 0 ? static_cast<int>(parts) : 1;
}

CQNTechvalue CServoLinearDetailsAssistent::GetSecondaryPartLength() const {
  const ABaseFilter* const filter = GetFilter();
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  // Both are needed, the search data for the travel range and the filter for the load calculator.
  // The 0 returned without them also makes the secondary part's mass 0 where callers multiply by
  // this length.
  if (filter == nullptr || data == nullptr) return CQNTechvalue("3", 0.0);
  CQNTechvalue primaryMass, secondaryMass, primaryLength;
  ReadMotorParts(primaryMass, secondaryMass, primaryLength);
  // The length follows from the primary part's length and the travel of the profile, so it changes
  // with the motion and isn't a fixed motor value.
  return CServoLinearLoadCalculator(GetSelectionController())
      .GetSecondaryLength(primaryLength, GetProfileTravelRange(data->GetPhaseTable()), *filter);
}

CQNTechvalue CServoLinearDetailsAssistent::GetTotalMass() const {
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  // The cast covers a missing filter as well as one of another type, which makes it sound to
  // dereference the filter further down.
  if (data == nullptr || GetDrive() == nullptr ||
      dynamic_cast<const CServoLinearFilter*>(GetFilter()) == nullptr)
    return CQNTechvalue(kLinearDetailsMassUnit, 0.0);
  CQNTechvalue primaryMass, secondaryMass, primaryLength;
  ReadMotorParts(primaryMass, secondaryMass, primaryLength);
  const CQNTechvalue motor = CServoLinearLoadCalculator(GetSelectionController())
                                 .GetMovedMotorMass(*GetFilter(), primaryMass, secondaryMass, primaryLength,
                                                    GetProfileTravelRange(data->GetPhaseTable()));
  // The load and the part of the motor that moves with it make up the total: a load of 40 and a
  // moved motor mass of 12 give 52. Both are read in the same unit before they are added.
  const CPQCalc total =
      CPQCalc(data->GetMovedMass().GetValue(kLinearDetailsMassUnit)) + motor.GetValue(kLinearDetailsMassUnit);
  return CQNTechvalue(kLinearDetailsMassUnit,
                      total.m_valid && std::isfinite(total.m_value) ? total.m_value : 0.0);
}

CLunexString CServoLinearDetailsAssistent::GetTotalMassText() const {
  return LinearNumberText(GetTotalMass());
}

CQNTechvalue CServoLinearDetailsAssistent::GetCopperLoss() const {
  // A short-lived calculator is enough because the loss depends on the drive and its cached
  // effective force. No profile controller is passed, as only the quick profile's energy
  // calculation reads it.
  CServoLinearDCBusCalculator calculator(GetDrive(), nullptr, GetFilter(), GetSearchData());
  // The loss starts at 0 and is left at that when the calculator finds no linear cache, so the
  // call's result can be ignored.
  CQNTechvalue loss("47", 0.0);
  (void)calculator.GetCachedLossPower(loss);
  return loss;
}

// ---- Page lines ----

void CServoLinearDetailsAssistent::AddMainDataLines(DetailsLineList& lines) {
  const CDrive* const drive = GetDrive();
  const ABaseFilter* const filter = GetFilter();
  if (drive == nullptr || filter == nullptr) return;
  (void)lines.AddLine(LinearTitleLine(
      "DID_MAIN_DRIVE_DATA_TITLE", Translate("Selected Drive") + " " + Translate("CHARACTERISTIC_LINEAR")));
  (void)lines.AddLine(LinearPlainLine("DID_DRIVE_SERIES", "Drive series", filter->GetDriveFamily()));
  (void)lines.AddLine(LinearPlainLine("DID_MOTOR_TYPE", "Motor type", drive->GetMotorOrUIMotor()));
  CLunexString parts;
  // The direct selection has no mechanics to ask for a number of parts, so it shows 1.
  parts.Format("%d", IsDirectSelection() ? 1 : GetNumberOfPrimaryParts());
  (void)lines.AddLine(LinearPlainLine("DID_NUMBER_OF_PRIMARY_PARTS", "parts number", parts));
  (void)lines.AddLine(LinearPlainLine("DID_ADDITIONAL_COMPONENTS", "Additional components",
                                      LinearDriveText(*drive, "Zusatz")));
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  // The secondary length rests on the travel of a motion profile, so the line is left out for the
  // quick profile and for a filter of another type.
  if (data != nullptr && data->MotionProfileFlag() &&
      dynamic_cast<const CServoLinearFilter*>(filter) != nullptr) {
    (void)lines.AddLine(
        LinearValueLine("DID_LSEC", "LSec", LinearNumberTextIn(GetSecondaryPartLength(), "4"), "UNIT_LSEC"));
  }
  (void)lines.AddLine(LinearPlainLine("DID_CONTROLLER_TYPE", "Controller type", drive->GetRegulator()));
  (void)lines.AddLine(
      LinearValueLine("DID_MAIN_VOLTAGE", "Main voltage", LinearDriveText(*drive, "Netz"), nullptr));
  if (HasMounting(*drive)) {
    (void)lines.AddLine(LinearValueLine("DID_MOTOR_MOUNTING", "IDC_LINEAR_MOTORMONTAGE_LABEL",
                                        LinearDriveText(*drive, "Anbau"), nullptr));
  }
}

void CServoLinearDetailsAssistent::AddMotorDataLines(DetailsLineList& lines) {
  if (const CDrive* const drive = GetDrive()) {
    (void)lines.AddLine(LinearValueLine("DID_VMAX", "vmax", LinearDriveText(*drive, "vn"), "UNIT_VMAX"));
    (void)lines.AddLine(LinearValueLine("DID_FDN", "FdN", LinearDriveText(*drive, "Fd"), "UNIT_FDN"));
    (void)lines.AddLine(LinearValueLine("DID_FMAX", "Fmax", LinearDriveText(*drive, "Fmax"), "UNIT_FMAX"));
    (void)lines.AddLine(LinearValueLine("DID_FKB", "FKB", LinearDriveText(*drive, "Fkb"), "UNIT_FKB"));
    (void)lines.AddLine(LinearPlainLine("DID_SB", "SB", LinearDriveText(*drive, "SB")));
    // The masses belong to a search with mechanics, where it is known which part moves. The direct
    // selection shows the drive's own data only.
    if (!IsDirectSelection()) {
      CQNTechvalue primaryMass, secondaryMass, primaryLength;
      ReadMotorParts(primaryMass, secondaryMass, primaryLength);
      // Only the moving part's mass matters to the load, so one of the two lines appears: the
      // primary part's whole mass or the secondary part's mass per length.
      if (IsPrimaryPartMoving()) {
        if (dynamic_cast<const CServoLinearFilter*>(GetFilter()) != nullptr)
          (void)lines.AddLine(LinearValueLine("DID_MASS_MP", "mass mp", LinearNumberText(primaryMass),
                                              "UNIT_MASS_PRIMARY_PART"));
      } else {
        (void)lines.AddLine(LinearValueLine("DID_MASS_MS", "mass ms", LinearNumberText(secondaryMass),
                                            "UNIT_MASS_SECONDARY_PART"));
      }
    }
  }
  // The empty line is added even without a drive, so the blocks after it keep their distance.
  lines.AddEmptyLine();
}

void CServoLinearDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool withCalculatedValues) {
  CAxisDesignController* const axis = GetAxisController();
  // This branch returns in any case, even when the controller isn't the expected one, so none of
  // the search values below can appear in a direct selection.
  if (axis != nullptr && axis->IsDirectSelection()) {
    if (auto* direct = dynamic_cast<CDirectSelectionController*>(axis->GetMotorSelectionController())) {
      (void)lines.AddLine(LinearTitleLine("DID_WORKING_POINTS", Translate("Working Points")));
      direct->WriteWorkingPointDetails(lines);
    }
    return;
  }
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  if (data == nullptr) return;
  (void)lines.AddLine(LinearTitleLine("DID_CALCULATED_VALUES_TITLE", Translate("Calculated Values")));
  // The utilisation, the speeds and the masses come before the test for a cache, so they are shown
  // even when the drive has no cached forces.
  AddUtilizationLines(lines, true);
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  const bool motionProfile = data->MotionProfileFlag();
  // Both profiles show the same speed lines at different places: after the effective travel for a
  // motion profile, before the moved mass for a quick one.
  const auto speedLines = [&] {
    (void)lines.AddLine(LinearValueLine("DID_MAXIMUM_SPEED_VMAX", "Maximum speed vmax",
                                        LinearNumberTextIn(data->maxSpeed, kLinearDetailsSpeedUnit),
                                        "UNIT_MAXIMUM_SPEED_VMAX"));
    (void)lines.AddLine(LinearValueLine("DID_AVERAGE_SPEED_VAVG", "vavg",
                                        LinearNumberTextIn(data->averageSpeed, kLinearDetailsSpeedUnit),
                                        "UNIT_AVERAGE_SPEED_VAVG"));
  };
  const DetailsLine movedMass =
      LinearValueLine("DID_MASS_MMAX", "mass mmax", LinearNumberText(data->GetMovedMass()), "UNIT_MASS_MMAX");
  const bool realDrive = GetDrive() != nullptr && !GetDrive()->IsSimulated();
  if (motionProfile) {
    (void)lines.AddLine(
        LinearValueLine("DID_TOTAL_MASS", "total mass", GetTotalMassText(), "UNIT_TOTAL_MASS"));
    if (!IsPrimaryPartMoving() && dynamic_cast<const CServoLinearFilter*>(GetFilter()) != nullptr) {
      CQNTechvalue primaryMass, secondaryMass, primaryLength;
      ReadMotorParts(primaryMass, secondaryMass, primaryLength);
      // The length times the mass per length gives the part's mass: 1.2 times 10 is 12. The units
      // named here must stay a matching pair, or the product is no longer in the mass unit used
      // below.
      const CPQCalc mass = CPQCalc(GetSecondaryPartLength().GetValue("3")) * secondaryMass.GetValue("82");
      (void)lines.AddLine(LinearValueLine(
          "DID_MASS_SECONDARY_PART", "TEXT_MASS_SECONDARY_PART",
          LinearNumberText(CQNTechvalue(kLinearDetailsMassUnit, mass.m_valid ? mass.m_value : 0.0)),
          "UNIT_TOTAL_MASS"));
    }
    (void)lines.AddLine(movedMass);
    (void)lines.AddLine(
        LinearValueLine("DID_AMAX", "amax", LinearNumberText(data->GetFurtherValue()), "UNIT_AMAX"));
    (void)lines.AddLine(
        LinearValueLine("DID_TALL", "cycle time", LinearNumberText(data->GetTotalTime()), "UNIT_TALL"));
    (void)lines.AddLine(LinearValueLine("DID_EFFECTIVE_TRAVEL", "effective travel",
                                        LinearNumberTextIn(GetProfileTravelRange(data->GetPhaseTable()), "4"),
                                        "UNIT_EFFECTIVE_TRAVEL"));
    speedLines();
  } else {
    speedLines();
    (void)lines.AddLine(movedMass);
  }
  // From here on every line reads the cache, so a drive without one ends here with the general
  // values already written.
  if (cache == nullptr) return;
  (void)lines.AddLine(LinearValueLine("DID_FEFF", "FEff", LinearNumberText(cache->fEff), "UNIT_FEFF"));
  (void)lines.AddLine(
      LinearValueLine("DID_MAXIMUM_FORCE", "FPeak", LinearNumberText(cache->fPeak), "UNIT_MAXIMUM_FORCE"));
  const DetailsLine copper = LinearValueLine("DID_PCO", "PCO", LinearNumberText(GetCopperLoss()), "UNIT_PCO");
  // The quick profile's loss is the effective force's, also for the simulated drive.
  if (!motionProfile) (void)lines.AddLine(copper);
  if (!withCalculatedValues) return;
  lines.AddEmptyLine();
  (void)lines.AddLine(LinearTitleLine("DID_DETAILED_FORCE_VALUES_TITLE", Translate("Details force")));
  (void)lines.AddLine(
      LinearValueLine("DID_MAXIMUM_FACC", "Max FAcc", LinearNumberText(cache->maxFAcc), "UNIT_MAXIMUM_FACC"));
  (void)lines.AddLine(
      LinearValueLine("DID_MAXIMUM_FW", "Max FW", LinearNumberText(cache->maxFW), "UNIT_MAXIMUM_FW"));
  (void)lines.AddLine(LinearValueLine("DID_MAXIMUM_FFRICT", "Max FFrict", LinearNumberText(cache->maxFFrict),
                                      "UNIT_MAXIMUM_FFRICT"));
  (void)lines.AddLine(LinearValueLine("DID_MAXIMUM_FFORCE", "Max FForce", LinearNumberText(cache->maxFForce),
                                      "UNIT_MAXIMUM_FFORCE"));
  // The phase forces below are filled for the quick profile. A motion profile has its phases in a
  // list and ends here.
  if (motionProfile) {
    if (realDrive) (void)lines.AddLine(copper);
    return;
  }
  const auto force = [](const CQNTechvalue& value) {
    return LinearNumberTextIn(value, kLinearDetailsForceUnit);
  };
  // The page shows the braking force as a magnitude, while the report's block gives it a sign
  // through SignedBrakeForce. A stored -300 appears here as 300.
  const CQNTechvalue brake(kLinearDetailsForceUnit,
                           std::abs(cache->additionalForce4.GetValue(kLinearDetailsForceUnit)));
  (void)lines.AddLine(
      LinearValueLine("DID_POT_FACC", "F Acc", force(cache->additionalForce3), "UNIT_POT_FORCE"));
  (void)lines.AddLine(LinearValueLine("DID_POT_FBRAKE", "F Brake", force(brake), "UNIT_POT_FORCE"));
  (void)lines.AddLine(
      LinearValueLine("DID_POT_FSPEEDGEAR", "F SpeedGear", force(cache->additionalForce5), "UNIT_POT_FORCE"));
  (void)lines.AddLine(
      LinearValueLine("DID_POT_FWORK", "F Work", force(cache->additionalForce6), "UNIT_POT_FORCE"));
  (void)lines.AddLine(LinearValueLine("DID_POT_FWAITWITHPOWER", "F WaitWithPower",
                                      force(cache->additionalForce7), "UNIT_POT_FORCE"));
}

// ---- Report blocks ----

bool CServoLinearDetailsAssistent::WriteDriveDescription(DetailsRows& rows) {
  const CDrive* const drive = GetDrive();
  const ABaseFilter* const filter = GetFilter();
  if (drive == nullptr || filter == nullptr) return false;
  // A simulated drive has no catalogue data to list, so a single row with the motor type and the
  // controller is the whole description.
  if (drive->IsSimulated()) {
    rows.push_back(
        {Translate("Motor type"), GetMotorType(), Translate("Controller type"), drive->GetRegulator()});
    return true;
  }
  const auto text = [drive](const char* name) { return LinearDriveText(*drive, name); };
  const bool mounting = HasMounting(*drive);
  rows.push_back({Translate("Drive series"), filter->GetDriveFamily(), Translate("Motor type"),
                  drive->GetMotorOrUIMotor()});
  rows.push_back({Translate("Controller type"), drive->GetRegulator(), Translate("Additional components"),
                  text("Zusatz")});
  // The mounting's two cells are left empty instead of dropped, so the row keeps its four cells.
  rows.push_back({Translate("Main voltage"), text("Netz"),
                  mounting ? Translate("IDC_LINEAR_MOTORMONTAGE_LABEL") : CLunexString(),
                  mounting ? text("Anbau") : CLunexString()});
  rows.push_back({Translate("vmax"), LinearTextWithUnit(text("vn"), "UNIT_VMAX"), Translate("FdN"),
                  LinearTextWithUnit(text("Fd"), "UNIT_FDN")});
  rows.push_back({Translate("Fmax"), LinearTextWithUnit(text("Fmax"), "UNIT_FMAX"), Translate("FKB"),
                  LinearTextWithUnit(text("Fkb"), "UNIT_FKB")});
  rows.push_back({Translate("SB"), LinearTextWithUnit(text("SB"), "UNIT_SB"), {}, {}});
  return true;
}

bool CServoLinearDetailsAssistent::WriteCalculatedValues(DetailsRows& rows) {
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  const bool motionProfile = data->MotionProfileFlag();
  AppendUtilizationRows(rows, true);
  const CLunexString totalMass = LinearTextWithUnit(GetTotalMassText(), "UNIT_TOTAL_MASS");
  // The quick profile takes the total from the cached largest mass, so that cell stays empty when
  // there is no cache. The motion profile computes its total and needs no cache for it.
  rows.push_back(
      {Translate("total mass"),
       motionProfile ? totalMass : (cache != nullptr ? LinearWithUnit(cache->maxMass) : CLunexString()),
       Translate("TEXT_MASS_LOAD"), motionProfile ? LinearWithUnit(data->GetMovedMass()) : totalMass});
  // The label and the value stay empty for a filter of another type. The row is still written
  // because the maximum speed stands in its right half.
  CLunexString partLabel, partValue;
  if (dynamic_cast<const CServoLinearFilter*>(GetFilter()) != nullptr) {
    CQNTechvalue primaryMass, secondaryMass, primaryLength;
    ReadMotorParts(primaryMass, secondaryMass, primaryLength);
    if (IsPrimaryPartMoving()) {
      partLabel = Translate("TEXT_MASS_PRIMARY_PART");
      partValue = LinearNumberText(primaryMass);
    } else if (motionProfile) {
      partLabel = Translate("TEXT_MASS_SECONDARY_PART");
      // With a motion profile the length is known, so the mass of the whole secondary part can be
      // shown. The quick profile's branch below gives the table's mass per length instead.
      const CPQCalc mass = CPQCalc(GetSecondaryPartLength().GetValue("3")) * secondaryMass.GetValue("82");
      partValue = LinearWithUnit(CQNTechvalue(kLinearDetailsMassUnit, mass.m_valid ? mass.m_value : 0.0));
    } else {
      partLabel = Translate("TEXT_MASS_SECONDARY_PART");
      partValue = LinearNumberText(secondaryMass);
    }
  }
  rows.push_back({partLabel, partValue, Translate("Maximum speed vmax"),
                  LinearWithUnitIn(data->maxSpeed, kLinearDetailsSpeedUnit)});
  rows.push_back({Translate("vavg"), LinearWithUnitIn(data->averageSpeed, kLinearDetailsSpeedUnit),
                  Translate("amax"), LinearWithUnit(data->GetFurtherValue())});
  CLunexString effLabel, effValue, otherLabel, otherValue;
  if (cache != nullptr) {
    effLabel = Translate("FEff");
    effValue = LinearWithUnit(cache->fEff);
  }
  // The right half of this row differs: a motion profile shows its cycle time here and moves the
  // peak force to the next row, while a quick profile has the peak force here and ends with this
  // row.
  if (motionProfile) {
    otherLabel = Translate("cycle time");
    otherValue = LinearWithUnit(data->GetTotalTime());
  } else if (cache != nullptr) {
    otherLabel = Translate("FPeak");
    otherValue = LinearWithUnit(cache->fPeak);
  }
  // The row is written even when the cache is missing; its cells are then empty where a force was
  // expected.
  rows.push_back({effLabel, effValue, otherLabel, otherValue});
  if (!motionProfile) return true;
  rows.push_back({cache != nullptr ? Translate("FPeak") : CLunexString(),
                  cache != nullptr ? LinearWithUnit(cache->fPeak) : CLunexString(),
                  Translate("effective travel"),
                  LinearWithUnit(GetProfileTravelRange(data->GetPhaseTable()))});
  if (dynamic_cast<const CServoLinearFilter*>(GetFilter()) != nullptr) {
    const CQNTechvalue length = GetSecondaryPartLength();
    const CLunexString number = LinearNumberText(length);
    const CLunexString withUnit = LinearWithUnit(length);
    // The unit is cut out of the longer text: with "12.5" and "12.5 mm" the cut starts behind the
    // number and one blank, at position 5, and leaves "mm", shown as "12.5 [mm]". This needs both
    // texts to start with the same number. A text without a unit gives an empty one.
    const CLunexString unit =
        withUnit.size() > number.size() + 1 ? withUnit.substr(number.size() + 1) : CLunexString();
    rows.push_back({Translate("TEXT_LENGTH_SECONDARY_PART"), number + " [" + unit + "]", {}, {}});
  }
  return true;
}

bool CServoLinearDetailsAssistent::WriteDetailedValues(DetailsRows& rows) {
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  if (GetDrive() == nullptr || data == nullptr) return false;
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  // A missing cache isn't a failure of the block: one row says that there are no values, and true
  // keeps the block in the report.
  if (cache == nullptr) {
    rows.push_back({Translate("No Detailed Values")});
    return true;
  }
  const auto cell = [](const CQNTechvalue& value) { return LinearWithUnit(value); };
  if (data->MotionProfileFlag()) {
    rows.push_back(
        {Translate("Max FAcc"), cell(cache->maxFAcc), Translate("Max FForce"), cell(cache->maxFForce)});
    // The copper loss needs a real motor's data, so a simulated drive gets no such cell. The
    // friction force takes its place, and the third row isn't needed.
    if (GetDrive()->IsSimulated()) {
      rows.push_back(
          {Translate("Max FW"), cell(cache->maxFW), Translate("Max FFrict"), cell(cache->maxFFrict)});
    } else {
      rows.push_back({Translate("Max FW"), cell(cache->maxFW), Translate("PCO"), cell(GetCopperLoss())});
      rows.push_back({Translate("Max FFrict"), cell(cache->maxFFrict), {}, {}});
    }
    return true;
  }
  rows.push_back({Translate("F Acc"), cell(cache->additionalForce3), Translate("F Brake"),
                  cell(SignedBrakeForce(*cache))});
  rows.push_back({Translate("F SpeedGear"), cell(cache->additionalForce5), Translate("F Work"),
                  cell(cache->additionalForce6)});
  rows.push_back({Translate("F WaitWithPower"), cell(cache->additionalForce7), {}, {}});
  rows.push_back({Translate("Max FAcc"), cell(cache->maxFAcc), Translate("Max FW"), cell(cache->maxFW)});
  rows.push_back(
      {Translate("Max FFrict"), cell(cache->maxFFrict), Translate("Max FForce"), cell(cache->maxFForce)});
  return true;
}

ABaseExcelXMLExporter* CServoLinearDetailsAssistent::CreateExcelExporter(CDrive* drive, ABaseFilter* filter,
                                                                         ABaseTechnicalSearchData* searchData,
                                                                         CBaseController* profileController) {
  // An exporter needs the drive, the filter and the search data, and the caller has to expect null
  // when one is missing. The profile controller isn't tested and is passed on as it is, even when
  // null.
  if (drive == nullptr || filter == nullptr || searchData == nullptr) return nullptr;
  return new CServoLinearExcelXMLExporter(drive, filter, searchData, profileController);
}

// ---- Diagram points ----

bool CServoLinearDetailsAssistent::GetWorkingPoints(CurvePointList& points, bool power) {
  // The list is emptied before the first test, so a false return leaves no points from an earlier
  // drive in the diagram.
  points.clear();
  if (power || IsDirectSelection() || GetDrive() == nullptr) return false;
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  if (data == nullptr || cache == nullptr) return false;
  const auto add = [&](double speed, const CQNTechvalue& force) {
    PushBackCurvePoint(speed, force.GetValue(kLinearDetailsForceUnit), points);
  };
  const auto speedOf = [](const CQNTechvalue& speed) { return speed.GetValue(kLinearDetailsSpeedUnit); };
  if (data->MotionProfileFlag()) {
    // Each phase gives its begin and its end, and a higher-order law also gives the point of its
    // largest force at the speed where it occurs. Four phases, one of them of higher order, make
    // nine points.
    for (const CLinearDriveTechnicalSearchDataCachePhaseData& phase : cache->phases) {
      if (phase.higherOrderLaw) add(speedOf(phase.speedForTMax), phase.fResultMaxBeginMaxAcc);
      add(speedOf(phase.speedBegin), phase.fResultMaxBegin);
      add(speedOf(phase.speedEnd), phase.fResultMaxEnd);
    }
    // A cache without phases reports false, as if there were no cache.
    return !points.empty();
  }
  CMotorSelectionController* const controller = GetSelectionController();
  auto* holder = controller != nullptr
                     ? dynamic_cast<IPOTDataHolder*>(controller->GetMotionProfileController())
                     : nullptr;
  const auto* quick =
      holder != nullptr ? dynamic_cast<const CPOTLinearData*>(holder->FindDataObject()) : nullptr;
  // Both speeds are tested before the first point is added, so the quick profile gives either its
  // five points or none.
  if (quick == nullptr || quick->GetSpeedGearSpeed() == nullptr || quick->GetWorkSpeed() == nullptr)
    return false;
  const double gear = speedOf(*quick->GetSpeedGearSpeed());
  // Acceleration, braking and the speed gear phase share one speed, so their three points lie
  // above each other and differ only in force.
  add(gear, cache->additionalForce3);
  // The diagram shows forces upwards only, so the braking force is entered as a magnitude: -300 N
  // is drawn at 300 N.
  add(gear, CQNTechvalue(kLinearDetailsForceUnit,
                         std::abs(cache->additionalForce4.GetValue(kLinearDetailsForceUnit))));
  add(gear, cache->additionalForce5);
  add(speedOf(*quick->GetWorkSpeed()), cache->additionalForce6);
  // Waiting with power holds a force at standstill, so its point lies on the force axis.
  add(0, cache->additionalForce7);
  return true;
}

bool CServoLinearDetailsAssistent::GetEffectivePoint(CurvePointList& points, bool power) {
  if (power || IsDirectSelection()) return false;
  const CLinearDriveTechnicalSearchData* const data = GetLinearData();
  const CLinearDriveTechnicalSearchDataCache* const cache = GetLinearCache();
  if (data == nullptr || GetDrive() == nullptr || cache == nullptr) return false;
  // The list is cleared only once the point is certain, so a false return leaves the caller's list
  // as it was. GetWorkingPoints does it the other way round.
  points.clear();
  PushBackCurvePoint(data->averageSpeed.GetValue(kLinearDetailsSpeedUnit),
                     cache->fEff.GetValue(kLinearDetailsForceUnit), points);
  return true;
}

namespace {

// Unless the rated force is at most the standstill force (a value that is not a number is never
// at most), the standstill segment and the drop to the rated force.
bool LinearStandstillCurve(CDetailsAssistent::CurvePointList& points, const CDrive& drive,
                           const char* standstillName, const char* ratedName) {
  // Clearing comes before the comparison, so a refused curve leaves an empty list and not the
  // points of the curve drawn before.
  points.clear();
  const double speed = ReadDriveNumber(drive, "v0");
  const double standstill = ReadDriveNumber(drive, standstillName);
  const double rated = ReadDriveNumber(drive, ratedName);
  if (rated <= standstill) return false;
  CDetailsAssistent::PushBackCurvePoint(0, standstill, points);
  // The second and third points share the speed "v0", which makes the step between the two forces
  // a vertical line. With a "v0" of 5 the points lie at the speeds 0, 5 and 5.
  CDetailsAssistent::PushBackCurvePoint(speed, standstill, points);
  CDetailsAssistent::PushBackCurvePoint(speed, rated, points);
  return true;
}

}  // namespace

bool CServoLinearDetailsAssistent::GetReducedKBCurve(CurvePointList& points, bool power) {
  // This exit leaves the list untouched, unlike a false from LinearStandstillCurve, which has
  // emptied it. Callers should go by the result and not by the list.
  if (power || GetDrive() == nullptr) return false;
  return LinearStandstillCurve(points, *GetDrive(), "Fkb0", "Fkb");
}

bool CServoLinearDetailsAssistent::GetReducedContCurve(CurvePointList& points, bool power) {
  if (power || GetDrive() == nullptr) return false;
  // The same construction as for the KB curve, with the continuous forces "Fd0" at standstill and
  // "Fd" as the rated one. Both curves bend at the same speed "v0".
  return LinearStandstillCurve(points, *GetDrive(), "Fd0", "Fd");
}
