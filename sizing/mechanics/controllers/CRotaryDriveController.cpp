// CRotaryDriveController.cpp - lines, report and inertia of the rotary table.
#include "mechanics/controllers/CRotaryDriveController.h"

#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/ControllerFactory.h"

namespace {

// Describes the input page of a rotary table as a list of lines, and answers the page, the report
// and the motor search from the same ids. BuildLines lays the page out from the container it is
// passed, FillReportTable reads the finished lines, and GetOwnInertia reads the controller's own
// values and feeds GetInputShaftLoad. The ids tie these methods together, so an id changed in one
// of them must change in the others too.
constexpr const char* kRotaryDriveSection = "Rotary Drive Mechanics";
constexpr const char* kRotaryTableSection = "Rotary Table";
constexpr const char* kWorkpieceSection = "Workpiece on Rotary Table";

}  // namespace

const CRuntimeClass CRotaryDriveController::kRuntimeClass = {
    "CRotaryDriveController", 1, &CreateControllerOfClass<CRotaryDriveController>};

void CRotaryDriveController::MakeTitleLine(MechanicsDataLine& line, const CQNContainer& /*values*/) const {
  MakeTitle(line, "MID_TITLE_INPUT_DATA_ROTARY_DRIVE", "TITLE_INPUT_DATA_ROTARY_DRIVE");
}

bool CRotaryDriveController::BuildLines(MechanicsDataLines& lines, const ActionParameters& /*parameters*/,
                                        const CQNContainer& values) const {
  // One line object serves the title and the efficiency in turn, so each must be added before the
  // next Make call refills it.
  MechanicsDataLine line;
  MakeTitleLine(line, values);
  // AddLine always succeeds.
  (void)lines.AddLine(line);
  MakeEfficiencyLine(line, values);
  (void)lines.AddLine(line);
  // Entries are positional and in page order: id, text key, dimension, calculator, typical-value
  // list, tooltip. The friction factor passes 0 as its calculator so that its list lands in the
  // slot after it; the inertias do the reverse.
  AddLines(lines, values,
           {{"MID_TABLE_TORQUE", "DREHMOMENT", "9"},
            {"MID_ADDITIONAL_FORCE", "KRAFT", "8"},
            {"MID_ADDITIONAL_DISTANCE", "LAENGE", "2"},
            {"MID_TITLE_INPUT_DATA_ROTARY_TABLE"},
            {"MID_TABLE_INERTIA", "TRAEGHEITSMOMENT", "21", kCalculationInertiaTable, 0,
             "TOOLTIP_CALCULATION_INERTIA_TABLE"},
            {"MID_TABLE_MASS", "MASSE", "7"},
            {"MID_TABLE_FRICTION_FACTOR", "DIMENSIONSLOS", "1", 0, kTypicalFrictionValues,
             "TOOLTIP_TYPICAL_FRICTION"},
            {"MID_TABLE_DIAMETER", "LAENGE", "2"},
            {"MID_TITLE_INPUT_DATA_WORKPIECE_ROTARY_TABLE"},
            {"MID_WORKPIECE_INERTIA", "TRAEGHEITSMOMENT", "21", kCalculationInertiaWorkpiece, 0,
             "TOOLTIP_CALCULATION_INERTIA_WORKPIECE"},
            {"MID_WORKPIECE_MASS", "MASSE", "7"}});
  return true;
}

bool CRotaryDriveController::GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& /*list*/,
                                                   const CLunexString& id) const {
  if (id != "MID_TABLE_FRICTION_FACTOR") return false;
  target = {id, 0.0, "1"};
  return true;
}

bool CRotaryDriveController::GetInputShaftLoad(InputShaftLoad& load) const {
  // Nothing but the inertia is written; the travel and torque members of the load stay as the
  // caller passed them.
  load.inertia = GetOwnInertia();
  return true;
}

double CRotaryDriveController::GetOwnInertia() const {
  // Both are converted to one unit before the addition, since the two lines may be entered in
  // different units.
  return GetValueIn("MID_WORKPIECE_INERTIA", "69") + GetValueIn("MID_TABLE_INERTIA", "69");
}

bool CRotaryDriveController::FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                             const CLunexString& option) const {
  const auto selected = [&](const char* section) {
    // A name outside this list selects every section, so a new section must be listed here as
    // well, or asking for it by name would print the whole report.
    return IsSectionSelected(option, section, {kRotaryDriveSection, kRotaryTableSection, kWorkpieceSection});
  };
  if (selected(kRotaryDriveSection)) {
    AddReportRow(rows, lines, "MID_EFFICIENCY", "1", "MID_ADDITIONAL_FORCE", "8");
    AddReportRow(rows, lines, "MID_TABLE_TORQUE", "9", "MID_ADDITIONAL_DISTANCE", "2");
  }
  if (selected(kRotaryTableSection)) {
    AddReportRow(rows, lines, "MID_TABLE_INERTIA", "21", "MID_TABLE_FRICTION_FACTOR", "1");
    AddReportRow(rows, lines, "MID_TABLE_MASS", "7", "MID_TABLE_DIAMETER", "2");
  }
  if (selected(kWorkpieceSection)) {
    AddReportRow(rows, lines, "MID_WORKPIECE_INERTIA", "21");
    AddReportRow(rows, lines, "MID_WORKPIECE_MASS", "7");
  }
  return true;
}
