// AMainDriveDetailsAssistent.cpp - the lines, rows, curve boxes and workbook the S1 and
// main-spindle details pages share.
#include "motor-search/types/s1/AMainDriveDetailsAssistent.h"

#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/types/servo-rotative/ServoRotativeDriveValues.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/DetailsLine.h"

namespace {

// The zero defaults of GetBrakeValues and the numbers BrakeInertiaText and BrakeTorqueText print
// use these two keys. The unit labels beside those numbers (UNIT_JMOTOR, UNIT_MMAX) are chosen
// separately by the page lines and report rows, so changing a key here means checking the labels
// too.
constexpr const char* kMainDriveTorqueUnit = "37";
constexpr const char* kMainDriveInertiaUnit = "69";

// A null unitKey leaves the unit column empty instead of translating anything; the voltage and
// over-temperature lines use this.
DetailsLine MainDriveValueLine(const char* id, const char* textKey, const CLunexString& value,
                               const char* unitKey) {
  return DetailsLine{kDetailsLineStyleValue, id, Translate(textKey), value,
                     unitKey == nullptr ? CLunexString() : Translate(unitKey)};
}

DetailsLine MainDrivePlainLine(const char* id, const char* textKey, const CLunexString& value) {
  return DetailsLine{kDetailsLineStyleNone, id, Translate(textKey), value, {}};
}

// Whether the page's box of a curve is ticked: "CURVE_" + M or P + the curve + "_CHECKED".
bool IsMainDriveCurveChecked(const char* curve, bool power) {
  // The key is put together from three parts: "KB" with power set gives the ending
  // CURVE_PKB_CHECKED, "D_MOTOR" without it gives CURVE_MD_MOTOR_CHECKED. The curve names passed
  // by the Show methods are therefore part of the page's keys and cannot be renamed on their own.
  CLunexString key("DLGDATA.DLGVARS.IDD_DETAILS.CURVE_");
  key += power ? "P" : "M";
  key += curve;
  key += "_CHECKED";
  return CDetailsAssistent::IsSessionFlagSet(key);
}

// The number of the cooling setting becomes part of the translation key, so a setting with the
// value 2 gives "COOLING_2". Renumbering that enumeration would silently select other texts.
CLunexString MainDriveCoolingKey(const CDrive& drive) {
  CLunexString key;
  key.Format("COOLING_%d", static_cast<int>(drive.GetSettings().cooling));
  return key;
}

}  // namespace

void AMainDriveDetailsAssistent::GetAxisLabels(CLunexString& xLabel, CLunexString& yLabel, bool power) {
  xLabel = Translate(m_keys.xLabelKey);
  yLabel = Translate(power ? m_keys.powerLabelKey : m_keys.torqueLabelKey);
}

bool AMainDriveDetailsAssistent::ShowMaxCurve(bool power) { return IsMainDriveCurveChecked("MAX", power); }
bool AMainDriveDetailsAssistent::ShowKBCurve(bool power) { return IsMainDriveCurveChecked("KB", power); }
bool AMainDriveDetailsAssistent::ShowContCurve(bool power) { return IsMainDriveCurveChecked("CONT", power); }
bool AMainDriveDetailsAssistent::ShowMotorContCurve(bool power) {
  return IsMainDriveCurveChecked("D_MOTOR", power);
}

void AMainDriveDetailsAssistent::DrawCurveLegend(IChartCanvas& canvas, const ChartRect& rect) {
  // Without an installed presentation the legend is left out and the canvas stays as it was.
  if (IDetailsPresentation* const presentation = GetDetailsPresentation()) {
    presentation->DrawCurveLegend(m_keys.legend, canvas, rect);
  }
}

// ---- Values ----

CLunexString AMainDriveDetailsAssistent::DriveText(const char* name) const {
  return GetDrive() == nullptr ? CLunexString() : GetDrive()->GetAttribute(name).ToString(-1);
}

// An empty text still gets the blank and the unit, so a row with no value shows the unit alone.
CLunexString AMainDriveDetailsAssistent::WithUnit(const CLunexString& text, const char* unitKey) {
  return text + " " + Translate(unitKey);
}

// Looks for the brake in a fixed order: the one selected on the drive wins, and only without it is
// the filter's holding-brake option asked. Both outputs are set to 0 in their units first, so
// every early return leaves usable values rather than whatever the caller passed in.
void AMainDriveDetailsAssistent::GetBrakeValues(CQNTechvalue& inertia, CQNTechvalue& torque) const {
  inertia = CQNTechvalue(kMainDriveInertiaUnit, 0);
  torque = CQNTechvalue(kMainDriveTorqueUnit, 0);
  const CDrive* const drive = GetDrive();
  if (drive == nullptr) return;
  if (drive->GetBrakeValues().selected) {
    inertia = drive->GetBrakeValues().GetInertiaValue();
    torque = drive->GetBrakeValues().GetTorqueValue();
    return;
  }
  const ABaseFilter* const filter = GetFilter();
  if (filter == nullptr || !filter->GetHoldingBrakeOption().IsSet()) return;
  // The search writes into locals, so a failed search cannot leave a half-filled result in the
  // outputs; they keep their zeros.
  CQNTechvalue foundInertia(kMainDriveInertiaUnit, 0);
  CQNTechvalue foundTorque(kMainDriveTorqueUnit, 0);
  if (filter->GetHoldingBrakeOption().FindBrake(foundInertia, foundTorque, drive->GetMotor(),
                                                CQNTechvalue(kMainDriveTorqueUnit, 0))) {
    inertia = foundInertia;
    torque = foundTorque;
  }
}

// The brake is looked up anew on each call and the torque thrown away; BrakeTorqueText does the
// same the other way round. Both go through GetBrakeValues, so the two texts describe the same
// brake as long as drive and filter do not change in between.
CLunexString AMainDriveDetailsAssistent::BrakeInertiaText() const {
  CQNTechvalue inertia;
  CQNTechvalue torque;
  GetBrakeValues(inertia, torque);
  return FormatTechValueText(inertia, GetUnitFormatTable(), kMainDriveInertiaUnit, false, false);
}

CLunexString AMainDriveDetailsAssistent::BrakeTorqueText() const {
  CQNTechvalue inertia;
  CQNTechvalue torque;
  GetBrakeValues(inertia, torque);
  return FormatTechValueText(torque, GetUnitFormatTable(), kMainDriveTorqueUnit, false, false);
}

CLunexString AMainDriveDetailsAssistent::OverTemperatureText() const {
  // The over-temperature class is the end of the key, so each class a filter can carry needs its
  // own translation entry.
  return GetFilter() == nullptr ? CLunexString()
                                : Translate("UEBERTEMPERATUR_" + GetFilter()->GetOverTemperature());
}

// ---- Page lines ----

void AMainDriveDetailsAssistent::AddMainDataLines(DetailsLineList& lines) {
  const CDrive* const drive = GetDrive();
  const ABaseFilter* const filter = GetFilter();
  // The series comes from the filter and the other values from the drive, so both are required.
  // The test stands before the title so that no title appears without its lines.
  if (drive == nullptr || filter == nullptr) return;
  (void)lines.AddLine(DetailsLine{kDetailsLineStyleTitle,
                                  "DID_MAIN_DRIVE_DATA_TITLE",
                                  Translate("Selected Drive") + " " + Translate(m_keys.characteristicKey),
                                  {},
                                  {}});
  (void)lines.AddLine(MainDrivePlainLine("DID_DRIVE_SERIES", "Drive series", filter->GetDriveFamily()));
  (void)lines.AddLine(MainDrivePlainLine("DID_MOTOR_TYPE", "Motor type", drive->GetMotorOrUIMotor()));
  (void)lines.AddLine(MainDrivePlainLine("DID_CONTROLLER_TYPE", "Controller type", drive->GetRegulator()));
  (void)lines.AddLine(
      MainDrivePlainLine("DID_ADDITIONAL_COMPONENTS", "Additional components", DriveText("Zusatz")));
  (void)lines.AddLine(MainDriveValueLine("DID_MAIN_VOLTAGE", "Main voltage", DriveText("Netz"), nullptr));
  (void)lines.AddLine(
      MainDriveValueLine("DID_FREQUENCY", "PWM frequency", DriveText("PWM"), "UNIT_FREQUENCY"));
}

void AMainDriveDetailsAssistent::AddMotorDataLines(DetailsLineList& lines) {
  const CDrive* const drive = GetDrive();
  if (drive != nullptr) {
    for (const SMainDriveMotorLine& line : GetMotorLines()) {
      // A null fallback name means the catalogue value has one name only; otherwise the second
      // name serves drives that lack the first, as "JM" does for "J" in the S1 table.
      const CLunexString value = line.fallbackName == nullptr
                                     ? DriveText(line.name)
                                     : ReadDriveTextEither(*drive, line.name, line.fallbackName);
      (void)lines.AddLine(MainDriveValueLine(line.id, line.textKey, value, line.unitKey));
    }
    (void)lines.AddLine(
        MainDrivePlainLine("DID_COOLING", "Cooling", Translate(Translate(MainDriveCoolingKey(*drive)))));
    (void)lines.AddLine(MainDrivePlainLine("DID_SB", "SB", DriveText("SB")));
    // Over-temperature is read from the filter, and the brake may have to be searched through it.
    // The whole group is dropped without a filter, even if the drive has a selected brake of its
    // own.
    if (GetFilter() != nullptr) {
      (void)lines.AddLine(
          MainDriveValueLine("DID_OVERTEMPERATURE", "Overtemperature", OverTemperatureText(), nullptr));
      (void)lines.AddLine(
          MainDriveValueLine("DID_BRAKE_INERTIA", "JBrake", BrakeInertiaText(), "UNIT_JMOTOR"));
      (void)lines.AddLine(MainDriveValueLine("DID_BRAKE_TORQUE", "MBr", BrakeTorqueText(), "UNIT_MMAX"));
    }
  }
  // Stands outside the drive test, so the spacer closes the block even when no motor line was
  // written.
  lines.AddEmptyLine();
}

void AMainDriveDetailsAssistent::AddWorkingPointLines(DetailsLineList& lines, bool /*withCalculatedValues*/) {
  CAxisDesignController* const axis = GetAxisController();
  if (axis == nullptr || !axis->IsDirectSelection()) return;
  // The title is added only once the cast has succeeded, so a selection controller of another kind
  // leaves no heading without working points below it.
  if (auto* direct = dynamic_cast<CDirectSelectionController*>(axis->GetMotorSelectionController())) {
    (void)lines.AddLine(
        DetailsLine{kDetailsLineStyleTitle, "DID_WORKING_POINTS", Translate("Working Points"), {}, {}});
    direct->WriteWorkingPointDetails(lines);
  }
}

// ---- Report block ----

bool AMainDriveDetailsAssistent::WriteDriveDescription(DetailsRows& rows) {
  const CDrive* const drive = GetDrive();
  const ABaseFilter* const filter = GetFilter();
  if (drive == nullptr || filter == nullptr) return false;
  // A simulated drive ends here with its single row, and true tells the caller that the block has
  // content. The family hook below is therefore not reached for it.
  if (drive->IsSimulated()) {
    rows.push_back(
        {Translate("Motor type"), GetMotorType(), Translate("Controller type"), drive->GetRegulator()});
    return true;
  }
  rows.push_back({Translate("Drive series"), filter->GetDriveFamily(), Translate("Motor type"),
                  drive->GetMotorOrUIMotor()});
  rows.push_back({Translate("Controller type"), drive->GetRegulator(), Translate("Additional components"),
                  DriveText("Zusatz")});
  rows.push_back({Translate("Main voltage"), DriveText("Netz"), {}, {}});
  rows.push_back({Translate("PWM frequency"), WithUnit(DriveText("PWM"), "UNIT_FREQUENCY"),
                  Translate("Cooling"), Translate(MainDriveCoolingKey(*drive))});
  // The family rows follow the four common ones, and the hook is called only after drive and
  // filter were both found. Implementations rely on that and dereference the drive unchecked, so
  // this call must stay behind the test above.
  AppendFamilyDescriptionRows(rows);
  return true;
}

// ---- Diagram curves ----

bool AMainDriveDetailsAssistent::GetStandstillCurve(CurvePointList& points, bool power, const char* baseName,
                                                    const char* upperName, const char* fallbackName) const {
  const CDrive* const drive = GetDrive();
  // This return comes before the points are cleared, so in the power diagram and without a drive
  // the caller's list survives. A later false, when the upper value is not above the base, leaves
  // the list empty.
  if (power || drive == nullptr) return false;
  points.clear();
  // The choice depends on which attribute the drive has, not on its value. If it has neither name,
  // upper and base are the same attribute, the comparison below finds them equal and no curve is
  // drawn.
  const char* const upper = drive->HasAttribute(upperName)      ? upperName
                            : drive->HasAttribute(fallbackName) ? fallbackName
                                                                : baseName;
  const double speed = ReadDriveNumber(*drive, "n0");
  const double base = ReadDriveNumber(*drive, baseName);
  const double top = ReadDriveNumber(*drive, upper);
  // A comparison with a value that is not a number counts as not at most.
  if (top <= base) return false;
  // The points form a flat line up to n0 and then a vertical step. With a base of 50, an upper
  // value of 80 and n0 = 10 they are (0, 50), (10, 50) and (10, 80).
  PushBackCurvePoint(0, base, points);
  PushBackCurvePoint(speed, base, points);
  PushBackCurvePoint(speed, top, points);
  return true;
}

// ---- Workbook ----

bool AMainDriveExcelXMLExporter::GetTableRows(int& /*columnCount*/, SpreadsheetRows& rows) {
  // Rows left from an earlier call are removed; columnCount keeps the caller's value.
  rows.clear();
  return false;
}

void AMainDriveExcelXMLExporter::WriteSummarySheet(CLunexString& /*out*/) {}
