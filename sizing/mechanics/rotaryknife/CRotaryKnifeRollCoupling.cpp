// CRotaryKnifeRollCoupling.cpp - the roller coupling's inertia, its lines and its store form.
#include "mechanics/rotaryknife/CRotaryKnifeRollCoupling.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/units/UnitFormatTable.h"
#include "mechanics/calculators/CCalculatorList.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"
#include "mechanics/lines/MechanicsDataLines.h"

// The value is created in unit "69" and then given the default inertia unit for display. The other
// methods look it up by kInertiaId, so it has to be added here.
CRotaryKnifeRollCoupling::CRotaryKnifeRollCoupling() {
  auto* inertia = new CQNTechvalue("69", 0.0);
  inertia->SetUnit(GetDefaultUnit("21"));
  AddTechvalue(kInertiaId, inertia);
}

// Delegates to the default constructor so that the inertia value already exists when Assign takes
// over the other block's data.
CRotaryKnifeRollCoupling::CRotaryKnifeRollCoupling(const CRotaryKnifeRollCoupling& other)
    : CRotaryKnifeRollCoupling() {
  Assign(other);
}

bool CRotaryKnifeRollCoupling::Load(const CLunexString& node) { return CopyStoreContainer(node, &m_values); }

bool CRotaryKnifeRollCoupling::Save(const CLunexString& node) { return SetStoreObject(node, &m_values); }

bool CRotaryKnifeRollCoupling::AddInputLines(MechanicsDataLines& lines) const {
  MechanicsDataLine line;
  line.m_kind = kLineTitle;
  line.m_id = "MID_TITLE_INPUT_DATA_ROLLER_COUPLING";
  line.m_text = GetAppText("TITLE_INPUT_DATA_ROLLER_COUPLING");
  // AddLine always succeeds.
  (void)lines.AddLine(line);

  // Clears what the title line left behind, since the same object now becomes the value line.
  line.Reset();
  line.m_kind = kLineValueWithUnit;
  line.m_id = kInertiaId;
  line.m_text = GetAppText("TEXT_MOMENT_OF_INERTIA_ROLLER_COUPLING");
  line.m_tooltip = GetAppText("TOOLTIP_MOMENT_OF_INERTIA_ROLLER_COUPLING");
  line.m_symbol = GetAppText("SYMBOL_MOMENT_OF_INERTIA_ROLLER_COUPLING");
  line.m_unitKind = "TRAEGHEITSMOMENT";
  line.m_unit = GetDefaultUnit("21");
  line.m_handler.SetCalculatorKind(kCalculationInertiaRollerCoupling);
  line.m_handler.m_imagePath = LineHandler::kCalculatorImage;
  line.m_handler.m_tooltip = GetAppText("TOOLTIP_CALCULATION_INERTIA_ROLLER_COUPLING");
  // The number is formatted in the value's own unit, and that unit is also set as the display
  // unit. It can differ from m_unit, which is the default unit.
  if (const CQNTechvalue* inertia = GetTechvalue(kInertiaId)) {
    line.SetDisplayUnit(inertia->GetUnit());
    line.m_value =
        FormatValueWithUnit(GetUnitFormatTable(), inertia->GetUnit(), false, false, inertia->GetValue(""));
  }
  // Covers both a missing value and a text that came out empty, so the line still offers a number
  // and a unit that ReadPage can take back.
  if (line.m_value.IsEmpty()) line.m_value = "0";
  if (line.m_displayUnit.IsEmpty()) line.m_displayUnit = line.m_unit;
  // AddLine always succeeds.
  (void)lines.AddLine(line);
  return true;
}

// Number and display unit are stored together, without conversion, so the unit chosen on the page
// is kept. Without the inertia line the held value stays.
bool CRotaryKnifeRollCoupling::ReadPage(const MechanicsDataLines& lines) {
  MechanicsDataLine line;
  if (lines.GetLine(kInertiaId, line))
    SetDouble(kInertiaId, CVariant(line.m_value).ToDouble(), line.m_displayUnit);
  return true;
}

// Conversion to unit "69" happens here, at each call, whatever unit the value was entered in.
double CRotaryKnifeRollCoupling::GetMomentOfInertia() const {
  const CQNTechvalue* inertia = GetTechvalue(kInertiaId);
  return inertia != nullptr ? inertia->GetValue("69") : 0.0;
}

// Drops the chosen unit along with the number.
void CRotaryKnifeRollCoupling::Reset() { SetDouble(kInertiaId, 0.0, GetDefaultUnit("21")); }
