// ConnectionElementPage.cpp - the connection elements' page lines, page reading and report rows.
#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/internal/MechanicsValueIds.h"
#include "mechanics/internal/NamedValues.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

// The inertia line and the ratio line of a gear get the same calculator and differ only in the
// tooltip; the belt drive is set up the same way with its own calculator.
constexpr ConnectionElementKindInfo kGearInfo = {"ELEMENT_GEAR",          "MID_TITLE_INPUT_DATA_GEAR",
                                                 "TITLE_INPUT_DATA_GEAR", "TOOLTIP_INPUT_DATA_GEAR",
                                                 kCalculationGearRatio,   "TOOLTIP_CALCULATION_INERTIA",
                                                 kCalculationGearRatio,   "TOOLTIP_CALCULATION_GEAR_RATIO"};
constexpr ConnectionElementKindInfo kBeltInfo = {"ELEMENT_BELT",          "MID_TITLE_INPUT_DATA_BELT",
                                                 "TITLE_INPUT_DATA_BELT", "TOOLTIP_INPUT_DATA_BELT",
                                                 kCalculationBeltDrive,   "TOOLTIP_CALCULATION_INERTIA",
                                                 kCalculationBeltDrive,   "TOOLTIP_CALCULATION_BELT_DRIVE"};
// The ratio calculator 0 means none: MakeGearRatioLine then leaves the line without a calculator,
// and the empty tooltip key is not looked up.
constexpr ConnectionElementKindInfo kCouplingInfo = {"ELEMENT_COUPLING",
                                                     "MID_TITLE_INPUT_DATA_COUPLING",
                                                     "TITLE_INPUT_DATA_COUPLING",
                                                     "TOOLTIP_INPUT_DATA_COUPLING",
                                                     kCalculationInertiaCoupling,
                                                     "TOOLTIP_CALCULATION_INERTIA_COUPLING",
                                                     0,
                                                     ""};

// The line makers start here because AddHeadLines and AddInputLines fill one line object for
// several rows. A calculator set for the inertia row, for instance, is not overwritten by the
// efficiency row and must not carry over. The flag is set after the reset so that it survives.
void ResetLine(MechanicsDataLine& line, bool selected) {
  line.Reset();
  line.m_selected = selected;
}

// One suffix selects three texts: "GEAR_RATIO" reads TEXT_GEAR_RATIO, TOOLTIP_GEAR_RATIO and
// SYMBOL_GEAR_RATIO.
void SetKeyTexts(MechanicsDataLine& line, const std::string& suffix) {
  line.m_text = GetAppText(("TEXT_" + suffix).c_str());
  line.m_tooltip = GetAppText(("TOOLTIP_" + suffix).c_str());
  line.m_symbol = GetAppText(("SYMBOL_" + suffix).c_str());
}

// Must run after the line has been reset, since the reset comes first in the makers and would
// discard the handler's settings.
void SetCalculator(MechanicsDataLine& line, int kind, const char* tooltipKey) {
  line.m_handler.SetCalculatorKind(kind);
  line.m_handler.m_imagePath = LineHandler::kCalculatorImage;
  line.m_handler.m_tooltip = GetAppText(tooltipKey);
}

// The ratio in the display format of unit "93", without unit.
CLunexString FormatRatio(double ratio) {
  return FormatValueWithUnit(GetUnitFormatTable(), "93", false, false, ratio);
}

// Appends the row once it holds two pairs.
void FlushFullRow(ReportRows& rows, ReportRow& row) {
  if (row.size() < 4) return;
  rows.push_back(row);
  row.clear();
}

}  // namespace

// The base class reads its titles, tooltips and calculators through this virtual call, so one
// implementation of the line makers serves all three kinds.
const ConnectionElementKindInfo& CGear::GetKindInfo() const { return kGearInfo; }
const ConnectionElementKindInfo& CBeltAndPulley::GetKindInfo() const { return kBeltInfo; }
const ConnectionElementKindInfo& CCoupling::GetKindInfo() const { return kCouplingInfo; }

CLunexString CConnectionElement::GetTitle() const { return GetAppText(GetKindInfo().titleKey); }

CLunexString CConnectionElement::GetTooltip() const { return GetAppText(GetKindInfo().tooltipKey); }

void CConnectionElement::MakeTitleLine(MechanicsDataLine& line, bool selected) const {
  ResetLine(line, selected);
  line.m_kind = kLineTitle;
  line.m_id = MakeLineId(GetKindInfo().titleLineId);
  // The current title is shown because GetTitle gives only the text of the kind, without the
  // running number.
  line.m_text = GetCurrentTitle();
}

void CConnectionElement::MakeTypeNameLine(MechanicsDataLine& line, bool selected) const {
  ResetLine(line, selected);
  line.m_kind = kLineSimpleStringEdit;
  // The id is built from the value's key; ReadTypeNameAndInertia looks the line up by the same id,
  // so both sides must change together.
  line.m_id = MakeLineId(kElementTypeName);
  SetKeyTexts(line, "TYPENAME");
  const CVariant* typeName = FindNamedValue(m_values, kElementTypeName);
  line.m_value = typeName != nullptr ? typeName->ToString(-1) : CLunexString();
}

// Shared by the inertia and efficiency lines. The stored value is shown in its own unit, and that
// unit goes along as the display unit, because page reading later takes the number in the unit
// shown.
void CConnectionElement::MakeTechvalueLine(MechanicsDataLine& line, bool selected, const char* key,
                                           const char* unitKind, const char* dimension) const {
  ResetLine(line, selected);
  line.m_kind = kLineValueWithUnit;
  line.m_id = MakeLineId(key);
  // The first four characters of the key are dropped and the rest serves as the suffix of the text
  // keys. A key shorter than four characters would make substr throw.
  SetKeyTexts(line, std::string(key).substr(4));
  line.m_unitKind = unitKind;
  line.m_unit = GetDefaultUnit(dimension);
  if (const CQNTechvalue* techvalue = FindTechvalue(key)) {
    line.m_value = CVariant(techvalue->GetValue(techvalue->GetUnit())).ToString(-8);
    line.SetDisplayUnit(techvalue->GetUnit());
  }
  // An element without this value still gets a complete line: "0" in the default unit of the
  // dimension.
  if (line.m_value.IsEmpty()) line.m_value = "0";
  if (line.m_displayUnit.IsEmpty()) line.m_displayUnit = line.m_unit;
}

// The calculator is added last, since MakeTechvalueLine resets the line.
void CConnectionElement::MakeInertiaLine(MechanicsDataLine& line, bool selected) const {
  MakeTechvalueLine(line, selected, kElementInertia, "TRAEGHEITSMOMENT", "21");
  SetCalculator(line, GetKindInfo().inertiaCalculator, GetKindInfo().inertiaTooltipKey);
}

void CConnectionElement::MakeGearRatioLine(MechanicsDataLine& line, bool selected) const {
  ResetLine(line, selected);
  line.m_kind = kLinePlainValue;
  line.m_id = MakeLineId(kElementGearRatio);
  SetKeyTexts(line, "GEAR_RATIO");
  // A stored ratio that is zero or negative is shown as "0"; without a stored ratio no value is
  // written to the line at all.
  if (FindNamedValue(m_values, kElementGearRatio) != nullptr) {
    const double ratio = GetGearRatio();
    line.m_value = ratio > 0.0 ? CVariant(ratio).ToString(-8) : CLunexString("0");
  }
  if (GetKindInfo().ratioCalculator != 0) {
    SetCalculator(line, GetKindInfo().ratioCalculator, GetKindInfo().ratioTooltipKey);
  }
}

void CConnectionElement::MakeEfficiencyLine(MechanicsDataLine& line, bool selected) const {
  MakeTechvalueLine(line, selected, kElementEfficiency, "DIMENSIONSLOS", "1");
}

// An empty hook for kinds with additional lines; AddInputLines calls it after the efficiency line,
// so such lines end the element's block.
void CConnectionElement::AddExtraLines(MechanicsDataLines& /*lines*/, bool /*selected*/) const {}

// The part common to all kinds; a coupling's page block consists of these three lines alone.
void CConnectionElement::AddHeadLines(MechanicsDataLines& lines, bool selected) const {
  MechanicsDataLine line;
  MakeTitleLine(line, selected);
  lines.AddLine(line);
  MakeTypeNameLine(line, selected);
  lines.AddLine(line);
  MakeInertiaLine(line, selected);
  lines.AddLine(line);
}

bool CConnectionElement::AddInputLines(MechanicsDataLines& lines, bool selected) const {
  AddHeadLines(lines, selected);
  MechanicsDataLine line;
  MakeGearRatioLine(line, selected);
  lines.AddLine(line);
  MakeEfficiencyLine(line, selected);
  lines.AddLine(line);
  AddExtraLines(lines, selected);
  return true;
}

// A line missing from the page leaves its stored value untouched, so a page that shows only some
// of the lines can be read without losing the others.
void CConnectionElement::ReadTypeNameAndInertia(const MechanicsDataLines& lines) {
  MechanicsDataLine line;
  if (lines.GetLine(MakeLineId(kElementTypeName), line))
    ReplaceNamedValue(m_values, kElementTypeName, CVariant(line.m_value));
  if (lines.GetLine(MakeLineId(kElementInertia), line)) {
    // The unit first, so that the number is taken in the unit the page showed.
    // Every element holds its inertia; a text it does not take leaves the value as it was.
    (void)m_values.SetValueText(CLunexString(kElementInertia) + ".UNIT", line.m_displayUnit, nullptr);
    (void)m_values.SetValueText(CLunexString(kElementInertia) + ".VALUE", line.m_value, nullptr);
  }
}

// The ratio goes through SetGearRatio as a plain number, while the efficiency is written as unit
// and then value, in the same order as the inertia.
bool CConnectionElement::ReadPage(const MechanicsDataLines& lines) {
  ReadTypeNameAndInertia(lines);
  MechanicsDataLine line;
  if (lines.GetLine(MakeLineId(kElementGearRatio), line)) SetGearRatio(CVariant(line.m_value).ToDouble());
  if (lines.GetLine(MakeLineId(kElementEfficiency), line)) {
    // Every element holds its efficiency; a text it does not take leaves the value as it was.
    (void)m_values.SetValueText(CLunexString(kElementEfficiency) + ".UNIT", line.m_displayUnit, nullptr);
    (void)m_values.SetValueText(CLunexString(kElementEfficiency) + ".VALUE", line.m_value, nullptr);
  }
  return true;
}

// Cells are added in pairs of label and value. The caller's row is passed along because a single
// pair may stay in it: with type name and inertia the row is full and flushed, with only one of
// them the caller's next pair joins it.
void CConnectionElement::AddTypeNameAndInertiaRows(ReportRows& rows, ReportRow& row) const {
  if (const CVariant* typeName = FindNamedValue(m_values, kElementTypeName)) {
    row.push_back(Translate("TEXT_TYPENAME"));
    row.push_back(Utf8ToAnsi(typeName->ToString(-1), true));
  }
  if (const CQNTechvalue* inertia = FindTechvalue(kElementInertia)) {
    row.push_back(Translate(kElementInertia));
    row.push_back(FormatTechValueText(*inertia, GetUnitFormatTable(), true, true));
    FlushFullRow(rows, row);
  }
}

// A complete element gives two rows, type name with inertia and ratio with efficiency. Without a
// type name the pairs move up: inertia with ratio, then efficiency alone.
bool CConnectionElement::AddReportLines(ReportRows& rows) const {
  const size_t before = rows.size();
  ReportRow row;
  AddTypeNameAndInertiaRows(rows, row);
  if (FindNamedValue(m_values, kElementGearRatio) != nullptr) {
    row.push_back(Translate(kElementGearRatio));
    row.push_back(FormatRatio(GetGearRatio()));
    FlushFullRow(rows, row);
  }
  // The efficiency may be stored without being a techvalue; its plain number is then formatted
  // like a ratio.
  if (const CVariant* efficiency = FindNamedValue(m_values, kElementEfficiency)) {
    row.push_back(Translate(kElementEfficiency));
    const CQNTechvalue* techvalue = FindTechvalue(kElementEfficiency);
    row.push_back(techvalue != nullptr ? FormatTechValueText(*techvalue, GetUnitFormatTable(), false, false)
                                       : FormatRatio(efficiency->ToDouble()));
  }
  // Writes the last row, whether it holds one pair or two; the efficiency is not flushed above, so
  // this is where it reaches the report.
  if (!row.empty()) rows.push_back(row);
  return rows.size() > before;
}

// Ratio and efficiency are left out of a coupling's report, so at most one row is added; false
// means that neither type name nor inertia is stored.
bool CCoupling::AddReportLines(ReportRows& rows) const {
  const size_t before = rows.size();
  ReportRow row;
  AddTypeNameAndInertiaRows(rows, row);
  if (!row.empty()) rows.push_back(row);
  return rows.size() > before;
}

// Reads just the values that a coupling's page block shows, leaving its stored ratio and
// efficiency alone.
bool CCoupling::ReadPage(const MechanicsDataLines& lines) {
  ReadTypeNameAndInertia(lines);
  return true;
}

bool CCoupling::AddInputLines(MechanicsDataLines& lines, bool selected) const {
  AddHeadLines(lines, selected);
  return true;
}

// The kind is replaced after the base call, which resets the line and sets the kind of an editable
// gear's ratio; the other order would lose it.
void CCoupling::MakeGearRatioLine(MechanicsDataLine& line, bool selected) const {
  CConnectionElement::MakeGearRatioLine(line, selected);
  line.m_kind = kLineSimpleDerived;
}

// As with the ratio line, only the kind differs from the base class, and it has to be set last.
void CCoupling::MakeEfficiencyLine(MechanicsDataLine& line, bool selected) const {
  CConnectionElement::MakeEfficiencyLine(line, selected);
  line.m_kind = kLineSimpleDerived;
}
