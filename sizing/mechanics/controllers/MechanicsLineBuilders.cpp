// MechanicsLineBuilders.cpp - the input lines the mechanics-controller base offers every kind,
// the filling of a line from the named values and the report pairs.
#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/InputLineTexts.h"
#include "mechanics/internal/MechanicsValueIds.h"
#include "mechanics/internal/NamedValues.h"

namespace {

// A stored number written with six decimals, trailing zeros and point removed; a text as it is.
CLunexString NamedValueText(const CQNContainer& values, const CLunexString& id) {
  // An id without a stored value gives an empty text. FillLineValue relies on this to tell a
  // missing value or unit from a stored one.
  const CVariant* held = FindNamedValue(values, id);
  if (held == nullptr) return CLunexString();
  if (held->GetType() != CVariant::kTypeDouble && held->GetType() != CVariant::kTypeFloat) {
    return held->ToString(-1);
  }
  // The fixed decimals guarantee a point, so trimming zeros cannot eat digits of the whole part:
  // 100 becomes "100.000000", then "100.", then "100", and 12.5 ends as "12.5". The zeros must go
  // before the point.
  CLunexString text;
  text.Format("%.6f", held->ToDouble());
  text.TrimRight('0');
  text.TrimRight('.');
  return text;
}

}  // namespace

// Fills the shown value and display unit from two named values: the number under the id and its
// unit under the key MakeUnitKey forms from it. The caller must set m_unit first, because it
// stands in when no unit is stored. m_unit itself stays unchanged.
void CMechanicsController::FillLineValue(const CQNContainer& values, MechanicsDataLine& line,
                                         const CLunexString& id) {
  CLunexString text = NamedValueText(values, id);
  // A value that is not stored is shown as 0, so the line has a number to format.
  if (text.IsEmpty()) text = "0";
  const CLunexString stored = NamedValueText(values, MakeUnitKey(id));
  // The stored unit wins over the line's own, because the stored number was entered in it. Taking
  // m_unit regardless would put the wrong unit beside the number.
  const CLunexString unit = NormalizeUnitId(stored.IsEmpty() ? line.m_unit : stored);
  line.m_value = FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, CVariant(text).ToDouble());
  line.SetDisplayUnit(unit);
}

// Builds a complete input line: start, optional text, units, then the stored value. A null textKey
// leaves the text as StartLine set it.
void CMechanicsController::MakeValueLine(MechanicsDataLine& line, const CQNContainer& values, const char* id,
                                         const char* unitKind, const char* dimension, const char* textKey) {
  StartLine(line, kLineValueWithUnit, id);
  if (textKey != nullptr) line.m_text = GetAppText(textKey);
  line.m_unitKind = unitKind;
  // This has to precede FillLineValue, which falls back on m_unit when no unit is stored with the
  // value.
  line.m_unit = GetDefaultUnit(dimension);
  FillLineValue(values, line, id);
}

// The reset clears what the line held before, so callers can reuse one line object for a title
// after a value line.
void CMechanicsController::MakeTitle(MechanicsDataLine& line, const char* id, const char* textKey) {
  line.Reset();
  line.m_kind = kLineTitle;
  line.m_id = id;
  line.m_text = GetAppText(textKey);
}

void CMechanicsController::StartLine(MechanicsDataLine& line, int kind, const char* id) {
  StartInputLine(line, kind, id);
}

// Turns each spec into a line and appends it in list order, which becomes the order of the lines.
// One line object serves all specs and is rebuilt for each.
void CMechanicsController::AddLines(MechanicsDataLines& lines, const CQNContainer& values,
                                    std::initializer_list<LineSpec> specs) {
  MechanicsDataLine line;
  for (const LineSpec& spec : specs) {
    // A spec without a unit kind is a title. Its text key is the id without the first four
    // characters, so "MID_TITLE_INPUT_DATA" reads the text "TITLE_INPUT_DATA"; a title id must
    // therefore carry such a prefix.
    if (spec.unitKind == nullptr) {
      MakeTitle(line, spec.id, spec.id + 4);
    } else {
      MakeValueLine(line, values, spec.id, spec.unitKind, spec.dimension);
    }
    // A kind of zero or less means no calculator or list. Both calls take the same tooltip key
    // from the spec.
    if (spec.calculator > 0) SetCalculator(line, spec.calculator, spec.tooltipKey);
    if (spec.typicalValues > 0) SetTypicalValues(line, spec.typicalValues, spec.tooltipKey);
    // AddLine always succeeds.
    (void)lines.AddLine(line);
  }
}

void CMechanicsController::SetCalculator(MechanicsDataLine& line, int calculatorKind,
                                         const char* tooltipKey) {
  line.m_handler.SetCalculatorKind(calculatorKind);
  line.m_handler.m_imagePath = LineHandler::kCalculatorImage;
  line.m_handler.m_tooltip = GetAppText(tooltipKey);
}

// Uses the same picture as a calculator, so on the page the tooltip is what sets the two apart.
void CMechanicsController::SetTypicalValues(MechanicsDataLine& line, int listKind, const char* tooltipKey) {
  line.m_handler.SetTypicalValuesKind(listKind);
  line.m_handler.m_imagePath = LineHandler::kCalculatorImage;
  line.m_handler.m_tooltip = GetAppText(tooltipKey);
}

// False tells AddMotorShaftLines that there is no load to refer to the motor, and it then adds
// nothing, not even the title. A kind with an input shaft overrides this and fills the load.
bool CMechanicsController::GetInputShaftLoad(InputShaftLoad& /*load*/) const { return false; }

// Takes the load at the input shaft from the kind, passes it through the connection elements and
// appends the results as derived lines. Inertia is shown for every load, torque and travel only
// when the load's flags say it has them.
void CMechanicsController::AddMotorShaftLines(MechanicsDataLines& lines) const {
  InputShaftLoad load;
  if (!GetInputShaftLoad(load)) return;
  MechanicsDataLine line;
  MakeTitle(line, "MID_TITLE_MOTOR_SHAFT", "TITLE_MOTOR_SHAFT");
  // AddLine always succeeds.
  (void)lines.AddLine(line);
  // A derived line of the value (in the computation unit) shown in the dimension's default unit.
  const auto add = [&lines, &line](const char* id, const char* unitKind, const char* dimension,
                                   const CQNTechvalue& value) {
    StartLine(line, kLineDerived, id);
    line.m_unitKind = unitKind;
    line.m_unit = GetDefaultUnit(dimension);
    line.SetDisplayUnit(line.m_unit);
    // GetValue converts from the computation unit into the same unit that is set as the display
    // unit, so number and unit agree.
    line.m_value =
        FormatValueWithUnit(GetUnitFormatTable(), line.m_unit, false, false, value.GetValue(line.m_unit));
    // AddLine always succeeds.
    (void)lines.AddLine(line);
  };
  CConnectionElementChain chain;
  m_connectionElements->CopyConnectionElements(chain);
  // The load's inertia referred to the motor shaft, then the elements' own.
  CQNTechvalue inertia("69", 0.0);
  chain.ReduceInertia(CQNTechvalue("69", load.inertia), inertia, false);
  // Both parts are read in unit "69" before they are added. With 0.002 for the reduced load and
  // 0.001 for the elements, the line shows the equivalent of 0.003.
  inertia.SetValue("69", inertia.GetValue("69") + chain.GetTotalInertia(false).GetValue("69"));
  add("MID_MOTOR_SHAFT_INERTIA", "TRAEGHEITSMOMENT", "21", inertia);
  if (load.hasTorque) {
    int motors = 1;
    // A controller without the motor count drives with one motor.
    (void)GetInt("MID_NUMBER_OF_MOTORS", motors);
    add("MID_MOTOR_SHAFT_TORQUE", "DREHMOMENT", "9",
        chain.TransformTorque(CQNTechvalue("37", load.torque), motors, false));
  }
  if (load.hasTravel) {
    // The motor turns as many times faster as the ratios make it: one turn moves the load less.
    CQNTechvalue ratios("63", 0.0);
    // Sending a speed of 1 through the chain yields the product of all ratios.
    chain.TransformSpeed(CQNTechvalue("63", 1.0), ratios, false);
    const double product = ratios.GetValue("63");
    // The travel per motor turn is the load's travel divided by that product: 10 with a product of
    // 5 gives 2. A product of zero or less gives 0 instead of a division by zero.
    add("MID_MOTOR_SHAFT_TRAVEL", "LAENGE", "2",
        CQNTechvalue("3", product > 0.0 ? load.travel / product : 0.0));
  }
}

void CMechanicsController::MakeTitleLine(MechanicsDataLine& line, const CQNContainer& /*values*/) const {
  MakeTitle(line, "MID_TITLE_INPUT_DATA", "TITLE_INPUT_DATA");
}

// The general inertia line; a kind with its own rotating element can override it to show another
// stored value.
void CMechanicsController::MakeInertiaLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_MOMENT_OF_INERTIA", "TRAEGHEITSMOMENT", "21");
}

void CMechanicsController::MakeApproximateValueLine(MechanicsDataLine& line,
                                                    const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_APPROXIMATE_VALUE", "DREHMOMENT", "9");
}

void CMechanicsController::MakeShiftedMassLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_SHIFTED_MASS", "MASSE", "7");
  SetCalculator(line, kCalculationMass, "TOOLTIP_CALCULATION_MASS");
}

void CMechanicsController::MakeAxisSlopeLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_AXIS_SLOPE", "WINKEL", "22");
}

void CMechanicsController::MakeFrictionFactorLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_FRICTION_FACTOR", "DIMENSIONSLOS", "1");
  SetTypicalValues(line, kTypicalFrictionValues, "TOOLTIP_TYPICAL_FRICTION");
}

void CMechanicsController::MakeFrictionForceLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_FRICTION_FORCE", "KRAFT", "8");
}

void CMechanicsController::MakeFrictionMomentLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_FRICTION_MOMENT", "DREHMOMENT", "9");
}

void CMechanicsController::MakeHydraulicCounterbalanceLine(MechanicsDataLine& line,
                                                           const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_COUNTERBALANCE_HYDRAULIC", "DIMENSIONSLOS", "1");
}

// FillLineValue would show a missing efficiency as 0, so this line puts in 1.0, meaning no loss.
// The test asks whether a value is stored, not what it is: a stored 0 stays 0.
void CMechanicsController::MakeEfficiencyLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_EFFICIENCY", "DIMENSIONSLOS", "1");
  if (FindNamedValue(values, "MID_EFFICIENCY") == nullptr) {
    line.m_value = FormatTechValueText(CQNTechvalue("93", 1.0), GetUnitFormatTable(), false, false);
  }
}

// Packs several quantities into one line. Unit kinds, units, values and display units are each
// joined with "|" in the order of the alternatives, for example "DIMENSIONSLOS|MASSE". The same
// position in all four fields must belong to the same alternative, since the selected index picks
// from them.
void CMechanicsController::MakeChoiceLine(MechanicsDataLine& line, const CQNContainer& values,
                                          const char* choiceId, const char* textKey,
                                          std::initializer_list<ChoiceAlternative> alternatives,
                                          int selectedIndex) {
  line.Reset();
  line.m_kind = kLineChoiceOfQuantity;
  line.m_id = choiceId;
  line.m_text = GetAppText(CLunexString("TEXT_") + textKey);
  line.m_tooltip = GetAppText(CLunexString("TOOLTIP_") + textKey);
  line.m_symbol = GetAppText(CLunexString("SYMBOL_") + textKey);
  line.SetAlternativeCount(static_cast<int>(alternatives.size()));
  line.SetSelectedIndex(selectedIndex);
  bool first = true;
  for (const ChoiceAlternative& alternative : alternatives) {
    // A fresh line for each alternative reads its value and unit just as a single line would, so
    // an alternative that is not stored shows 0 in its default unit.
    MechanicsDataLine read;
    read.m_unit = GetDefaultUnit(alternative.dimension);
    FillLineValue(values, read, alternative.id);
    const char* separator = first ? "" : "|";
    line.m_unitKind += separator + CLunexString(alternative.unitKind);
    line.m_unit += separator + read.m_unit;
    line.m_value += separator + read.m_value;
    line.m_displayUnit += separator + read.m_displayUnit;
    first = false;
  }
}

void CMechanicsController::MakeCounterbalanceChoiceLine(MechanicsDataLine& line,
                                                        const CQNContainer& values) const {
  const CVariant* selected = FindNamedValue(values, kCounterbalanceChoice);
  // Without a stored choice the first alternative is selected. The order matters:
  // AddCounterbalancePair labels index 0 as the mechanic counterbalance and any other index as the
  // weight.
  MakeChoiceLine(line, values, kCounterbalanceChoice, "CHOICE_MECHANIC_COUNTERBALANCES",
                 {{"MID_COUNTERBALANCE_MECHANIC", "DIMENSIONSLOS", "1"},
                  {"MID_COUNTERBALANCE_MECHANIC_WEIGHT", "MASSE", "7"}},
                 selected != nullptr ? selected->ToInt() : 0);
}

// Appends a label cell and a value cell. With a null labelKey the label comes from the id, its
// first four characters replaced: "MID_AXIS_SLOPE" gives "TEXT_AXIS_SLOPE".
void CMechanicsController::AddReportPair(ReportRow& row, const MechanicsDataLines& lines, const char* id,
                                         const char* dimension, const char* labelKey) const {
  row.push_back(Translate(labelKey != nullptr ? CLunexString(labelKey) : CLunexString("TEXT_") + (id + 4)));
  row.push_back(FormatLineValue(lines, id, GetDefaultUnit(dimension)));
}

void CMechanicsController::AddCounterbalancePair(ReportRow& row, const MechanicsDataLines& lines) const {
  MechanicsDataLine line;
  // Page lines without the choice still give two cells, a label and an empty value, so the columns
  // of the row keep their places.
  if (!lines.GetLine(kCounterbalanceChoice, line)) {
    row.push_back(Translate("TEXT_COUNTERBALANCE_MECHANIC2"));
    row.push_back(CLunexString());
    return;
  }
  row.push_back(Translate(line.m_selectedIndex != 0 ? "TEXT_COUNTERBALANCE_MECHANIC_WEIGHT"
                                                    : "TEXT_COUNTERBALANCE_MECHANIC"));
  row.push_back(FormatSelectedAlternative(line));
}

// Value and display unit are both taken at the selected position, so the number is formatted in
// the unit of its own alternative.
CLunexString CMechanicsController::FormatSelectedAlternative(const MechanicsDataLine& choice) {
  const CLunexString unit = choice.GetSelectedElement(MechanicsLineField::DisplayUnit);
  return FormatValueWithUnit(GetUnitFormatTable(), unit, true, false,
                             CVariant(choice.GetSelectedElement(MechanicsLineField::Value)).ToDouble());
}

// Adds two cells in every case: both empty when the choice line is absent, and an empty label when
// labelKey is null.
void CMechanicsController::AddChoicePair(ReportRow& row, const MechanicsDataLines& lines,
                                         const char* choiceId, const char* labelKey) const {
  MechanicsDataLine choice;
  if (!lines.GetLine(choiceId, choice)) {
    row.push_back(CLunexString());
    row.push_back(CLunexString());
    return;
  }
  row.push_back(labelKey != nullptr ? Translate(labelKey) : CLunexString());
  row.push_back(FormatSelectedAlternative(choice));
}

// Decides whether a report section is wanted. An option naming this section selects it, and one
// naming another listed section excludes it. An option that matches none selects every section:
// with sections A and B, "A" gives only A, while "X" gives both.
bool CMechanicsController::IsSectionSelected(const CLunexString& option, const char* section,
                                             std::initializer_list<const char*> sections) {
  if (option == section) return true;
  for (const char* other : sections) {
    if (option == other) return false;
  }
  return true;
}

// Every row gets four cells, two pairs of label and value. Without a second id the last two are
// filled with empty texts to keep the table's width.
void CMechanicsController::AddReportRow(ReportRows& rows, const MechanicsDataLines& lines, const char* id,
                                        const char* dimension, const char* secondId,
                                        const char* secondDimension) const {
  ReportRow row;
  AddReportPair(row, lines, id, dimension);
  if (secondId != nullptr) {
    AddReportPair(row, lines, secondId, secondDimension);
  } else {
    row.push_back(CLunexString());
    row.push_back(CLunexString());
  }
  rows.push_back(row);
}
