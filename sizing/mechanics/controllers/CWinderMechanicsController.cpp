// CWinderMechanicsController.cpp - lines, report, checks and chosen quantity of the winder.
#include "mechanics/controllers/CWinderMechanicsController.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/ControllerFactory.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/NamedValues.h"

namespace {

// Lays out the winder's input page, reports and checks it, and settles which of tension, force or
// power holds the path material. The choice is stored under one key made of the three line ids,
// and PathMaterialChoiceOf is the single place that decodes it. BuildLines asks it about the
// container it is given, while the report goes through the controller's own values. The numbers 0,
// 1 and 2 stand for tension, force and power in the key, the choice line and the IsPathMaterial
// tests, so their order must stay the same in all of them.
constexpr const char* kPathMaterialChoice =
    "MID_PATH_MATERIAL_TENSION|MID_PATH_MATERIAL_FORCE|MID_PATH_MATERIAL_POWER";

constexpr const char* kWinderSection = "Winder Mechanics";
constexpr const char* kRollShaftSection = "Roll Shaft";
constexpr const char* kPathMaterialSection = "Path Material";

// The number comes back as stored, with no unit conversion. That is enough for the tests against 0
// in PathMaterialChoiceOf, but not for comparing two quantities.
double StoredNumber(const CQNContainer& values, const char* id) {
  const CVariant* held = FindNamedValue(values, id);
  return held != nullptr ? held->ToDouble() : 0.0;
}

// A default shown while the container holds no value of the line: the default converted into
// the line's unit, without unit text.
void ShowWinderDefault(MechanicsDataLines& lines, const CQNContainer& values, const char* id,
                       const char* defaultUnit, double defaultValue) {
  MechanicsDataLine line;
  // A held value wins even when it is 0; only a missing one gets the default. A line that is not
  // in the list is skipped, so the lines must be added before this is called.
  if (FindNamedValue(values, id) != nullptr || !lines.GetLine(id, line)) return;
  // The line may be kept in another unit than the default: 0.2 m on a line in millimetres is shown
  // as 200.
  const double shown = CQNTechvalue(defaultUnit, defaultValue).GetValue(line.m_unit);
  line.m_value = FormatValueWithUnit(GetUnitFormatTable(), line.m_unit, false, false, shown);
  // Only the line changes. Code that reads the named values, such as Validate, does not see the
  // default.
  lines.UpdateLine(line);
}

}  // namespace

const CRuntimeClass CWinderMechanicsController::kRuntimeClass = {
    "CWinderMechanicsController", 1, &CreateControllerOfClass<CWinderMechanicsController>};

int CWinderMechanicsController::PathMaterialChoiceOf(const CQNContainer& values) {
  // A stored choice comes first, even a stored 0, so later entries of force or power no longer
  // move it.
  if (const CVariant* stored = FindNamedValue(values, kPathMaterialChoice))
    return static_cast<int>(stored->ToDouble());
  // The force is tested before the power: force 100 with power 5 gives 1, force 0 with power 5
  // gives 2, and neither gives 0, the tension.
  if (StoredNumber(values, "MID_PATH_MATERIAL_FORCE") > 0.0) return 1;
  if (StoredNumber(values, "MID_PATH_MATERIAL_POWER") > 0.0) return 2;
  return 0;
}

// The static form takes any container because BuildLines works on the one it is passed, which need
// not be m_values.
int CWinderMechanicsController::GetPathMaterialChoice() const { return PathMaterialChoiceOf(m_values); }

void CWinderMechanicsController::MakeTitleLine(MechanicsDataLine& line,
                                               const CQNContainer& /*values*/) const {
  MakeTitle(line, "MID_TITLE_INPUT_DATA_WINDER", "TITLE_INPUT_DATA_WINDER");
}

bool CWinderMechanicsController::BuildLines(MechanicsDataLines& lines, const ActionParameters& /*parameters*/,
                                            const CQNContainer& values) const {
  MechanicsDataLine line;
  MakeTitleLine(line, values);
  // AddLine always succeeds.
  (void)lines.AddLine(line);
  MakeEfficiencyLine(line, values);
  (void)lines.AddLine(line);
  MakeFrictionForceLine(line, values);
  (void)lines.AddLine(line);
  AddLines(lines, values,
           {{"MID_FRICTION_POWER", "LEISTUNG", "13"},
            {"MID_TITLE_INPUT_DATA_ROLL_SHAFT"},
            {"MID_ROLL_SHAFT_INNER_DIAMETER", "LAENGE", "2"},
            {"MID_ROLL_SHAFT_OUTER_DIAMETER", "LAENGE", "2"},
            {"MID_ROLL_SHAFT_WIDTH", "LAENGE", "2"},
            {"MID_ROLL_SHAFT_DENSITY", "DICHTE", "23", 0, kTypicalDensities, "TOOLTIP_TYPICAL_DENSITY"},
            {"MID_TITLE_INPUT_DATA_PATH_MATERIAL"},
            {"MID_PATH_MATERIAL_DIAMETER", "LAENGE", "2"},
            {"MID_PATH_MATERIAL_WIDTH", "LAENGE", "2"},
            {"MID_PATH_MATERIAL_DENSITY", "DICHTE", "23", 0, kTypicalDensities, "TOOLTIP_TYPICAL_DENSITY"},
            {"MID_PATH_MATERIAL_LENGTH", "LAENGE", "2"},
            {"MID_PATH_MATERIAL_THICKNESS", "LAENGE", "2"}});
  // The defaults come after AddLines because they look their lines up by id. The inner diameter
  // has none, so it stays empty until entered.
  ShowWinderDefault(lines, values, "MID_ROLL_SHAFT_OUTER_DIAMETER", "3", 0.2);
  ShowWinderDefault(lines, values, "MID_ROLL_SHAFT_WIDTH", "3", 1.0);
  ShowWinderDefault(lines, values, "MID_ROLL_SHAFT_DENSITY", "74", 7860.0);
  // The alternatives stand in the order of the choice numbers; swapping two of them would show the
  // wrong quantity as selected.
  MakeChoiceLine(line, values, kPathMaterialChoice, "CHOICE_PATH_MATERIAL_VALUES",
                 {{"MID_PATH_MATERIAL_TENSION", "MECH_SPANNUNG", "29"},
                  {"MID_PATH_MATERIAL_FORCE", "KRAFT", "8"},
                  {"MID_PATH_MATERIAL_POWER", "LEISTUNG", "13"}},
                 PathMaterialChoiceOf(values));
  (void)lines.AddLine(line);
  return true;
}

bool CWinderMechanicsController::GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& /*list*/,
                                                       const CLunexString& id) const {
  if (id != "MID_PATH_MATERIAL_DENSITY" && id != "MID_ROLL_SHAFT_DENSITY") return false;
  // The unit is looked up for the dimension rather than fixed, so the value arrives in the unit
  // set as default for densities.
  target = {id, 0.0, GetDefaultUnit("23")};
  return true;
}

bool CWinderMechanicsController::FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                                 const CLunexString& option) const {
  const auto selected = [&](const char* section) {
    return IsSectionSelected(option, section, {kWinderSection, kRollShaftSection, kPathMaterialSection});
  };
  if (selected(kWinderSection)) {
    AddReportRow(rows, lines, "MID_EFFICIENCY", "1", "MID_FRICTION_POWER", "13");
    AddReportRow(rows, lines, "MID_FRICTION_FORCE", "8");
  }
  if (selected(kRollShaftSection)) {
    AddReportRow(rows, lines, "MID_ROLL_SHAFT_INNER_DIAMETER", "2", "MID_ROLL_SHAFT_WIDTH", "2");
    AddReportRow(rows, lines, "MID_ROLL_SHAFT_OUTER_DIAMETER", "2", "MID_ROLL_SHAFT_DENSITY", "23");
  }
  if (selected(kPathMaterialSection)) {
    AddReportRow(rows, lines, "MID_PATH_MATERIAL_DIAMETER", "2", "MID_PATH_MATERIAL_LENGTH", "2");
    AddReportRow(rows, lines, "MID_PATH_MATERIAL_WIDTH", "2", "MID_PATH_MATERIAL_THICKNESS", "2");
    // This row is put together by hand because its second pair is the chosen quantity, whose label
    // depends on the choice.
    ReportRow row;
    AddReportPair(row, lines, "MID_PATH_MATERIAL_DENSITY", "23");
    // The label follows the controller's stored values, while the pair itself is taken from the
    // lines. A stored number outside 0 to 2 gives no label key.
    AddChoicePair(row, lines, kPathMaterialChoice,
                  IsPathMaterialTension() ? "TEXT_PATH_MATERIAL_TENSION"
                  : IsPathMaterialForce() ? "TEXT_PATH_MATERIAL_FORCE"
                  : IsPathMaterialPower() ? "TEXT_PATH_MATERIAL_POWER"
                                          : nullptr);
    rows.push_back(row);
  }
  return true;
}

bool CWinderMechanicsController::Validate() {
  // The base goes first, so its error message is the one shown when both checks would fail.
  if (!CMechanicsController::Validate()) return false;
  // The negated comparison also refuses equal diameters: 50 against 50 fails, and so do two absent
  // ones, which both read as 0.
  if (!(GetValueIn("MID_ROLL_SHAFT_OUTER_DIAMETER", "4") >
        GetValueIn("MID_ROLL_SHAFT_INNER_DIAMETER", "4"))) {
    SetErrorMessage(GetAppText("MSG_INNER_DIAMETER_BIGGER_OUTER_DIAMETER"));
    return false;
  }
  return true;
}
