// CRollerFeedController.cpp - lines, page, report, checks and load values of the roller feed.
#include "mechanics/controllers/CRollerFeedController.h"

#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/controllers/RollerFeedFormulas.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/ControllerFactory.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/ElementPictures.h"
#include "mechanics/internal/NamedValues.h"

namespace {

// Key of the flag for straightening rollers, used both as a named value and as the variable name
// under which the page exchanges the flag as text.
constexpr const char* kRollerCheck = "ROLLER_CHECK";
constexpr const char* kFeedGearRatio = "MID_GEAR_RATIO";
constexpr const char* kFeedDiameter = "MID_DIAMETER_FEED_ROLLERS";
constexpr const char* kStraighteningDiameter = "MID_DIAMETER_STRAIGHTENING_ROLLERS";
constexpr const char* kStraighteningEfficiency = "MID_EFFICIENCY_STRAIGHTENING_ROLLERS";
// One entry name made of three ids joined by bars. It holds a single integer choice, and the ids
// stand in the same order as the options offered in BuildLines.
constexpr const char* kDeflectingChoice = "MID_DEFLECTING_FORCE|MID_DEFLECTING_TORQUE|MID_DEFLECTING_POWER";

constexpr const char* kRollerFeedSection = "Roller Feed Mechanics";
constexpr const char* kStraighteningSection = "Straightening Rollers";
constexpr const char* kMaterialSection = "Material";

// The number 1.0 as a line shows a gear ratio or efficiency nobody entered.
CLunexString DefaultOneText() { return FormatValueWithUnit(GetUnitFormatTable(), "93", false, false, 1.0); }

}  // namespace

const CRuntimeClass CRollerFeedController::kRuntimeClass = {"CRollerFeedController", 1,
                                                            &CreateControllerOfClass<CRollerFeedController>};

// Stores the flag at once, so a new controller starts without straightening rollers and the entry
// exists from the beginning.
CRollerFeedController::CRollerFeedController() { StoreValue(kRollerCheck, CVariant(false)); }

CRollerFeedController::CRollerFeedController(const CRollerFeedController& other)
    : CMechanicsController(other) {
  // A flag that came over with the copied values is kept; false is stored only where the base copy
  // left none.
  if (FindValue(kRollerCheck) == nullptr) StoreValue(kRollerCheck, CVariant(false));
}

// A missing entry counts as false. Lines, picture, report, page text and validation all branch on
// this answer.
bool CRollerFeedController::HasStraighteningRollers() const {
  const CVariant* held = FindValue(kRollerCheck);
  return held != nullptr && held->ToBool();
}

int CRollerFeedController::GetDeflectingChoice() const {
  int choice = 0;
  return GetInt(kDeflectingChoice, choice) ? choice : 0;
}

// MID_ROLLERS_CHECK is not the name the flag is stored under. It is answered here as 1 or 0 and
// always succeeds, even when no flag is held; other names go to the base class.
bool CRollerFeedController::GetInt(const CLunexString& name, int& value) const {
  if (name == "MID_ROLLERS_CHECK") {
    value = HasStraighteningRollers() ? 1 : 0;
    return true;
  }
  return CMechanicsController::GetInt(name, value);
}

// Kinds other than the two roller inertias are refused before the inputs are touched.
bool CRollerFeedController::GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const {
  if (calculatorKind != kCalculationInertiaFeedRollers &&
      calculatorKind != kCalculationInertiaStraighteningRollers)
    return false;
  // Both calculations fill the same input id, so the kind alone decides whether the feed or the
  // straightening diameter supplies it.
  inputs["ID_OUTER_DIAMETER_ROLLERS"] = {
      calculatorKind == kCalculationInertiaFeedRollers ? kFeedDiameter : kStraighteningDiameter, 0.0, "4"};
  return true;
}

bool CRollerFeedController::GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& /*list*/,
                                                  const CLunexString& id) const {
  // The id and a zero value are written before the id is checked, so the target is changed even
  // when the result is false. The unit is set only for the ids accepted below.
  target.id = id;
  target.value = 0.0;
  if (id == "MID_FRICTION_FACTOR" || id == "MID_FRICTION_FACTOR_STRAIGHTENING_ROLLERS") {
    target.unit = GetDefaultUnit("1");
    return true;
  }
  if (id == "MID_MATERIAL_DENSITY") {
    target.unit = GetDefaultUnit("23");
    return true;
  }
  return false;
}

bool CRollerFeedController::GetMechanicsPicture(CLunexString& path, int& left, int& right) const {
  // The picture follows the straightening flag. The general ALL picture is looked up only when the
  // specific one is not found, because the second call runs only after the first returns false.
  return FindElementPicture("MECHANIC",
                            HasStraighteningRollers() ? "StraighteningRoll" : "CRollerFeedController", path,
                            left, right) ||
         FindElementPicture("MECHANIC", "ALL", path, left, right);
}

// Computed on every call from the material entries, with nothing cached. The four lengths are
// requested in one common unit, and the resulting mass is returned as a number in unit 28.
double CRollerFeedController::GetShiftedMass() const {
  CQNTechvalue mass;
  return CalcRollerFeedMaterialMass(
             mass, GetTechvalue("MID_MATERIAL_DENSITY", "74"), GetTechvalue("MID_MATERIAL_WIDTH", "3"),
             GetTechvalue("MID_MATERIAL_STRENGTH", "3"), GetTechvalue("MID_LENGTH_IN_MACHINE", "3"),
             GetTechvalue("MID_LENGTH_IN_LOOP", "3"))
      .GetValue("28");
}

// Covers the feed rollers only; the inertia of the straightening rollers is not added here.
double CRollerFeedController::GetOwnInertia() const {
  return GetValueIn("MID_MOMENT_OF_INERTIA_FEED_ROLLERS", "69");
}

// Works on the container it is given, so BuildLines can derive the ratio from the values being
// shown while GetStraighteningGearRatio uses the controller's own.
CQNTechvalue CRollerFeedController::StraighteningGearRatioOf(const CQNContainer& values) {
  CQNTechvalue ratio;
  return CalcStraighteningGearRatio(ratio, ReadTechvalue(values, kFeedDiameter, "3"),
                                    ReadTechvalue(values, kStraighteningDiameter, "3"),
                                    ReadTechvalue(values, kFeedGearRatio, "93"));
}

CQNTechvalue CRollerFeedController::GetStraighteningGearRatio() const {
  return StraighteningGearRatioOf(m_values);
}

void CRollerFeedController::MakeTitleLine(MechanicsDataLine& line, const CQNContainer& /*values*/) const {
  MakeTitle(line, "MID_TITLE_INPUT_DATA_ROLLER_FEED", "TITLE_INPUT_DATA_ROLLER_FEED");
}

bool CRollerFeedController::BuildLines(MechanicsDataLines& lines, const ActionParameters& /*parameters*/,
                                       const CQNContainer& values) const {
  // The flag comes from the controller itself, while the line contents come from the container
  // passed in. A caller passing other values therefore still gets the set of lines chosen by this
  // controller's flag.
  const bool rollers = HasStraighteningRollers();
  // One line object is refilled for each entry, so every line has to be added before the next one
  // is prepared.
  MechanicsDataLine line;
  // AddLine always succeeds.
  const auto add = [&]() { (void)lines.AddLine(line); };
  MakeTitleLine(line, values);
  add();
  // The fields after id, unit kind and unit are positional: calculator kind, typical value list,
  // tooltip. A 0 stands where a line has no calculator or no list.
  AddLines(lines, values,
           {{"MID_MATERIAL_WIDTH", "LAENGE", "2"},
            {"MID_MATERIAL_STRENGTH", "LAENGE", "2"},
            {"MID_MATERIAL_DENSITY", "DICHTE", "23", 0, kTypicalDensities, "TOOLTIP_TYPICAL_DENSITY"},
            {"MID_LENGTH_IN_MACHINE", "LAENGE", "2"},
            {"MID_LENGTH_IN_LOOP", "LAENGE", "2"}});
  MakeValueLine(line, values, kFeedDiameter, "LAENGE", "2");
  // The derived ratio depends on it: the page rebuilds when it changes.
  if (rollers) line.m_itemHandler = kSubmitOnChange;
  add();
  AddLines(lines, values,
           {{"MID_MOMENT_OF_INERTIA_FEED_ROLLERS", "TRAEGHEITSMOMENT", "21", kCalculationInertiaFeedRollers,
             0, "TOOLTIP_CALCULATION_INERTIA_FEED_ROLLERS"}});
  MakeEfficiencyLine(line, values);
  add();
  MakeFrictionFactorLine(line, values);
  add();
  // Without straightening rollers the page ends here, so the feed gear ratio has no line either.
  // FormatLineValue and WritePageImages both allow for that.
  if (!rollers) return true;

  StartLine(line, kLinePlainValue, kFeedGearRatio);
  const CVariant* ratio = FindNamedValue(values, kFeedGearRatio);
  // The ratio is held as a plain number, not a technical value. A held 0 is shown as it is; the
  // default 1 appears only when there is no entry.
  line.m_value = ratio != nullptr
                     ? FormatValueWithUnit(GetUnitFormatTable(), "93", false, false, ratio->ToDouble())
                     : DefaultOneText();
  line.m_itemHandler = kSubmitOnChange;
  add();
  MakeTitle(line, "MID_TITLE_INPUT_DATA_STRAIGHTENING_ROLL", "TITLE_INPUT_DATA_STRAIGHTENING_ROLLERS");
  add();
  MakeValueLine(line, values, kStraighteningDiameter, "LAENGE", "2");
  // This diameter also feeds the derived ratio at the end of the page, so a change has to rebuild
  // it.
  line.m_itemHandler = kSubmitOnChange;
  add();
  AddLines(
      lines, values,
      {{"MID_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS", "TRAEGHEITSMOMENT", "21",
        kCalculationInertiaStraighteningRollers, 0, "TOOLTIP_CALCULATION_INERTIA_STRAIGHTENING_ROLLERS"}});
  // These two show the texts of the mechanics' own friction factor and efficiency.
  MakeValueLine(line, values, "MID_FRICTION_FACTOR_STRAIGHTENING_ROLLERS", "DIMENSIONSLOS", "1",
                "TEXT_FRICTION_FACTOR");
  line.m_tooltip = GetAppText("TOOLTIP_FRICTION_FACTOR");
  line.m_symbol = GetAppText("SYMBOL_FRICTION_FACTOR");
  SetTypicalValues(line, kTypicalFrictionValues, "TOOLTIP_TYPICAL_FRICTION");
  add();
  MakeValueLine(line, values, kStraighteningEfficiency, "DIMENSIONSLOS", "1", "TEXT_EFFICIENCY");
  line.m_tooltip = GetAppText("TOOLTIP_EFFICIENCY");
  line.m_symbol = GetAppText("SYMBOL_EFFICIENCY");
  // The default is only displayed; building the lines stores nothing.
  if (FindNamedValue(values, kStraighteningEfficiency) == nullptr) line.m_value = DefaultOneText();
  add();
  const CVariant* choice = FindNamedValue(values, kDeflectingChoice);
  MakeChoiceLine(line, values, kDeflectingChoice, "CHOICE_DEFLECTING_VALUES",
                 {{"MID_DEFLECTING_FORCE", "KRAFT", "8"},
                  {"MID_DEFLECTING_TORQUE", "DREHMOMENT", "9"},
                  {"MID_DEFLECTING_POWER", "LEISTUNG", "13"}},
                 choice != nullptr ? choice->ToInt() : 0);
  add();
  StartLine(line, kLineDerived, "MID_GEAR_RATIO_STRAIGHTENING_ROLLERS");
  line.m_unitKind = "SIMPLE_VALUE";
  line.m_unit = "93";
  line.SetDisplayUnit("93");
  const double derived = StraighteningGearRatioOf(values).GetValue("1");
  // A result of 0 or less is not written as the line's value, but the line itself is still added.
  if (derived > 0.0) line.m_value = FormatValueWithUnit(GetUnitFormatTable(), "93", false, false, derived);
  add();
  return true;
}

CLunexString CRollerFeedController::FormatLineValue(const MechanicsDataLines& lines, const CLunexString& id,
                                                    const CLunexString& unit) const {
  // Supplies a ratio of 1 when the lines contain no gear ratio, as happens without straightening
  // rollers. The requested unit is not used in this case.
  if (id == kFeedGearRatio && !lines.HasLine(id))
    return FormatValueWithUnit(GetUnitFormatTable(), "1", true, false, 1.0);
  return CMechanicsController::FormatLineValue(lines, id, unit);
}

bool CRollerFeedController::FillReportTable(ReportRows& rows, const MechanicsDataLines& lines,
                                            const CLunexString& option) const {
  const auto selected = [&](const char* section) {
    return IsSectionSelected(option, section, {kRollerFeedSection, kStraighteningSection, kMaterialSection});
  };
  if (selected(kRollerFeedSection)) {
    AddReportRow(rows, lines, kFeedDiameter, "2", "MID_MOMENT_OF_INERTIA_FEED_ROLLERS", "21");
    AddReportRow(rows, lines, "MID_EFFICIENCY", "1", "MID_FRICTION_FACTOR", "1");
    AddReportRow(rows, lines, kFeedGearRatio, "30");
  }
  // A selected section is not dropped when there are no straightening rollers; a single row of
  // text says so instead.
  if (selected(kStraighteningSection) && !HasStraighteningRollers()) {
    rows.push_back({Translate("TEXT_NO_ROLLERS_SELECTED")});
  } else if (selected(kStraighteningSection)) {
    ReportRow row;
    AddReportPair(row, lines, kStraighteningDiameter, "2", "TEXT_DIAMETER_STRAIGHTENING_ROLLERS2");
    AddReportPair(row, lines, "MID_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS", "21",
                  "TEXT_MOMENT_OF_INERTIA_STRAIGHTENING_ROLLERS2");
    rows.push_back(row);
    // The row was copied into the table, so it must be emptied or the next row would repeat its
    // cells.
    row.clear();
    AddReportPair(row, lines, kStraighteningEfficiency, "1");
    AddChoicePair(row, lines, kDeflectingChoice,
                  IsDeflectingTorque()  ? "TEXT_DEFLECTING_TORQUE"
                  : IsDeflectingForce() ? "TEXT_DEFLECTING_FORCE"
                  : IsDeflectingPower() ? "TEXT_DEFLECTING_POWER"
                                        : nullptr);
    rows.push_back(row);
    // Taken from the controller's values and not from the lines. The empty texts fill the row up
    // to four cells.
    rows.push_back({Translate("TEXT_GEAR_RATIO"),
                    FormatTechValueText(GetStraighteningGearRatio(), GetUnitFormatTable(), true, false), "",
                    ""});
  }
  if (selected(kMaterialSection)) {
    AddReportRow(rows, lines, "MID_MATERIAL_WIDTH", "2", "MID_MATERIAL_STRENGTH", "2");
    AddReportRow(rows, lines, "MID_LENGTH_IN_MACHINE", "2", "MID_LENGTH_IN_LOOP", "2");
    AddReportRow(rows, lines, "MID_MATERIAL_DENSITY", "23");
  }
  return true;
}

bool CRollerFeedController::IsMyDialog(const CLunexString& dialog) const {
  return dialog == "IDD_MECHANICS_ROLLER_FEED";
}

bool CRollerFeedController::ReadPage(const CLunexString& page) {
  // The base class reads first and its result is returned, but the flag below is updated even when
  // that result is false.
  const bool read = CMechanicsController::ReadPage(page);
  CLunexString check = GetStoreText(MechanicsVariableKey(page, kRollerCheck));
  check.MakeLower();
  // Only the word true sets the flag, in upper or lower case: True becomes true and is accepted,
  // while 1 or a missing mark gives false.
  StoreValue(kRollerCheck, CVariant(check == "true"));
  return read;
}

void CRollerFeedController::WritePageImages(const CLunexString& page) {
  CMechanicsController::WritePageImages(page);
  SetStoreText(MechanicsVariableKey(page, kRollerCheck), HasStraighteningRollers() ? "true" : "false");
  // Writing the page can change the controller: an absent ratio is stored as 1, since Validate
  // demands a positive ratio even when the page has no line for it. A ratio already held, even 0,
  // is left alone.
  if (!HasValue(kFeedGearRatio)) SetDouble(kFeedGearRatio, 1.0);
}

// Stops at the first failed check, so only that check's message is set. The base checks run before
// the roller checks.
bool CRollerFeedController::Validate() {
  if (!CMechanicsController::Validate()) return false;
  const auto fail = [](const char* key) {
    SetErrorMessage(GetAppText(key));
    return false;
  };
  // The negated comparison rejects zero and negative numbers and also a value that is not a
  // number, which a plain test for 0 or less would let through.
  if (!(GetValueIn(kFeedDiameter, "4") > 0.0)) return fail("MSG_NoDiameterFeedRollers");
  if (!(GetValueIn(kFeedGearRatio, "93") > 0.0)) return fail("MSG_NoRatioFeedRollers");
  if (!HasStraighteningRollers()) return true;
  if (!(GetValueIn(kStraighteningDiameter, "4") > 0.0)) return fail("MSG_NoDiameterStraighteningRollers");
  const double efficiency = GetValueIn(kStraighteningEfficiency, "1");
  // Both bounds are allowed and the efficiency is a fraction: 0.85 passes, 85 fails.
  if (efficiency < 0.0 || efficiency > 1.0) return fail("MSG_WrongStraighteningRollersEfficiency");
  return true;
}
