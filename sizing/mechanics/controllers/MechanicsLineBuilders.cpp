// MechanicsLineBuilders.cpp - the input lines the mechanics-controller base offers every kind,
// the filling of a line from the named values and the report pairs.
#include <string>

#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/NamedValues.h"

namespace {

constexpr const char* kCounterbalanceChoice =
    "MID_COUNTERBALANCE_MECHANIC|MID_COUNTERBALANCE_MECHANIC_WEIGHT";

// A stored number written with six decimals, trailing zeros and point removed; a text as it is.
CLunexString NamedValueText(const CQNContainer& values, const CLunexString& id) {
  const CVariant* held = FindNamedValue(values, id);
  if (held == nullptr) return CLunexString();
  if (held->GetType() != CVariant::kTypeDouble && held->GetType() != CVariant::kTypeFloat) {
    return held->ToString(-1);
  }
  CLunexString text;
  text.Format("%.6f", held->ToDouble());
  text.TrimRight('0');
  text.TrimRight('.');
  return text;
}

}  // namespace

void CMechanicsController::FillLineValue(const CQNContainer& values, MechanicsDataLine& line,
                                         const CLunexString& id) {
  CLunexString text = NamedValueText(values, id);
  if (text.IsEmpty()) text = "0";
  const CLunexString stored = NamedValueText(values, MakeUnitKey(id));
  const CLunexString unit = NormalizeUnitId(stored.IsEmpty() ? line.m_unit : stored);
  line.m_value = FormatValueWithUnit(GetUnitFormatTable(), unit, false, false, CVariant(text).ToDouble());
  line.SetDisplayUnit(unit);
}

void CMechanicsController::MakeValueLine(MechanicsDataLine& line, const CQNContainer& values, const char* id,
                                         const char* unitKind, const char* dimension, const char* textKey) {
  line.Reset();
  line.m_kind = kLineValueWithUnit;
  line.m_id = id;
  const std::string key = std::string(id).substr(4);
  line.m_text = GetAppText(textKey != nullptr ? CLunexString(textKey) : CLunexString("TEXT_" + key));
  line.m_tooltip = GetAppText(CLunexString("TOOLTIP_" + key));
  line.m_symbol = GetAppText(CLunexString("SYMBOL_" + key));
  line.m_unitKind = unitKind;
  line.m_unit = GetDefaultUnit(dimension);
  FillLineValue(values, line, id);
}

void CMechanicsController::MakeTitle(MechanicsDataLine& line, const char* id, const char* textKey) {
  line.Reset();
  line.m_kind = kLineTitle;
  line.m_id = id;
  line.m_text = GetAppText(textKey);
}

void CMechanicsController::SetCalculator(MechanicsDataLine& line, int calculatorKind,
                                         const char* tooltipKey) {
  line.m_handler.SetCalculatorKind(calculatorKind);
  line.m_handler.m_imagePath = LineHandler::kCalculatorImage;
  line.m_handler.m_tooltip = GetAppText(tooltipKey);
}

void CMechanicsController::MakeTitleLine(MechanicsDataLine& line, const CQNContainer& /*values*/) const {
  MakeTitle(line, "MID_TITLE_INPUT_DATA", "TITLE_INPUT_DATA");
}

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
  line.m_handler.SetTypicalValuesKind(kTypicalFrictionValues);
  line.m_handler.m_imagePath = LineHandler::kCalculatorImage;
  line.m_handler.m_tooltip = GetAppText("TOOLTIP_TYPICAL_FRICTION");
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

void CMechanicsController::MakeEfficiencyLine(MechanicsDataLine& line, const CQNContainer& values) const {
  MakeValueLine(line, values, "MID_EFFICIENCY", "DIMENSIONSLOS", "1");
  if (FindNamedValue(values, "MID_EFFICIENCY") == nullptr) {
    line.m_value = FormatTechValueText(CQNTechvalue("93", 1.0), GetUnitFormatTable(), false, false);
  }
}

void CMechanicsController::MakeCounterbalanceChoiceLine(MechanicsDataLine& line,
                                                        const CQNContainer& values) const {
  line.Reset();
  line.m_kind = kLineChoiceOfQuantity;
  line.m_id = kCounterbalanceChoice;
  line.m_text = GetAppText("TEXT_CHOICE_MECHANIC_COUNTERBALANCES");
  line.m_tooltip = GetAppText("TOOLTIP_CHOICE_MECHANIC_COUNTERBALANCES");
  line.m_symbol = GetAppText("SYMBOL_CHOICE_MECHANIC_COUNTERBALANCES");
  line.m_unitKind = "DIMENSIONSLOS|MASSE";
  const CLunexString factorUnit = GetDefaultUnit("1");
  const CLunexString weightUnit = GetDefaultUnit("7");
  line.m_unit = factorUnit + "|" + weightUnit;
  line.SetAlternativeCount(2);
  const CVariant* selected = FindNamedValue(values, kCounterbalanceChoice);
  line.SetSelectedIndex(selected != nullptr ? selected->ToInt() : 0);

  MechanicsDataLine factor;
  factor.m_unit = factorUnit;
  FillLineValue(values, factor, "MID_COUNTERBALANCE_MECHANIC");
  MechanicsDataLine weight;
  weight.m_unit = weightUnit;
  FillLineValue(values, weight, "MID_COUNTERBALANCE_MECHANIC_WEIGHT");
  line.m_value = factor.m_value + "|" + weight.m_value;
  line.m_displayUnit = factor.m_displayUnit + "|" + weight.m_displayUnit;
}

void CMechanicsController::AddReportPair(ReportRow& row, const MechanicsDataLines& lines, const char* id,
                                         const char* dimension, const char* labelKey) const {
  row.push_back(Translate(labelKey != nullptr ? CLunexString(labelKey) : CLunexString("TEXT_") + (id + 4)));
  row.push_back(FormatLineValue(lines, id, GetDefaultUnit(dimension)));
}

void CMechanicsController::AddCounterbalancePair(ReportRow& row, const MechanicsDataLines& lines) const {
  MechanicsDataLine line;
  if (!lines.GetLine(kCounterbalanceChoice, line)) {
    row.push_back(Translate("TEXT_COUNTERBALANCE_MECHANIC2"));
    row.push_back(CLunexString());
    return;
  }
  row.push_back(Translate(line.m_selectedIndex != 0 ? "TEXT_COUNTERBALANCE_MECHANIC_WEIGHT"
                                                    : "TEXT_COUNTERBALANCE_MECHANIC"));
  const CLunexString unit = line.GetSelectedElement(MechanicsLineField::DisplayUnit);
  row.push_back(FormatValueWithUnit(GetUnitFormatTable(), unit, true, false,
                                    CVariant(line.GetSelectedElement(MechanicsLineField::Value)).ToDouble()));
}
