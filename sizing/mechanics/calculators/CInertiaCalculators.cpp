// CInertiaCalculators.cpp - fields, defaults, checks and formulas of the hollow-cylinder
// inertia calculators.
#include "mechanics/calculators/CInertiaCalculators.h"

#include <iterator>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CPQCalc.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/CalculatorConstants.h"

namespace {

// Computes the moment of inertia of n equal hollow cylinders from values typed into a dialog, with
// one shared event handler and several sets of fields, checks and formulas. Each branch hands the
// handler a field table, which drives reading from the dialog, the test that the values exist, and
// writing back. Between reading and writing, Check must pass before ComputeInertia runs, because
// the formulas do not validate their input. The result replaces the stored inertia, which
// Calculate later delivers without recomputing. The smaller classes at the end only change their
// branch's defaults.
constexpr CCalculatorField kLinearLoadFields[] = {
    {"ID_OUTER_DIAMETER", "OUTER_DIAMETER", false},
    {"ID_INNER_DIAMETER", "INNER_DIAMETER", false},
    {"ID_LENGTH", "LENGTH", false},
    {"ID_MATERIAL_DENSITY", "MATERIAL_DENSITY", false},
    {"ID_MOMENT_OF_INERTIA", "INERTIA", false},
    {"ID_NUMBER", "NUMBER", true},
};
// The density has another id here than in the linear-load table but the same dialog variable, so
// GetDensityId of each branch must name the id used in its own table.
constexpr CCalculatorField kRollerFields[] = {
    {"ID_OUTER_DIAMETER_ROLLERS", "OUTER_DIAMETER_ROLLERS", false},
    {"ID_INNER_DIAMETER_ROLLERS", "INNER_DIAMETER_ROLLERS", false},
    {"ID_DENSITY", "MATERIAL_DENSITY", false},
    {"ID_WIDTH_ROLLERS", "ROLLER_WIDTH", false},
    {"ID_MOMENT_OF_INERTIA", "INERTIA", false},
    {"ID_NUMBER_OF_ROLLERS", "NUMBER_OF_ROLLERS", true},
};
// Two rows are counts; the formula uses only their product.
constexpr CCalculatorField kRollerCouplingFields[] = {
    {"ID_OUTER_DIAMETER_COGS", "OUTER_DIAMETER_COGS", false},
    {"ID_INNER_DIAMETER_COGS", "INNER_DIAMETER_COGS", false},
    {"ID_DENSITY", "MATERIAL_DENSITY", false},
    {"ID_WIDTH_COGS", "COGS_WIDTH", false},
    {"ID_MOMENT_OF_INERTIA", "INERTIA", false},
    {"ID_NUMBER_OF_COGS", "NUMBER_OF_COGS", true},
    {"ID_NUMBER_OF_COUPLINGS", "NUMBER_OF_COUPLINGS", true},
};

// The value's number in its own unit, or in the unit.
double NumberOf(const CQNTechvalue& value, const char* unit = nullptr) {
  // The own unit is enough for a check against 0. Two values may be compared only in one common
  // unit: an outer 5 cm and an inner 20 mm would give 5 − 20, but 50 − 20 in millimetres.
  return value.GetValue(unit != nullptr ? CLunexString(unit) : value.GetUnit());
}

// D⁴ − d⁴ with both diameters in unit "3".
CPQCalc RingOf(const CQNTechvalue& outer, const CQNTechvalue& inner) {
  // The difference turns negative when the inner diameter is the larger one, so callers rely on
  // Check having refused that case.
  const CPQCalc four(4.0);
  return Pow(CPQCalc(outer.GetValue("3")), four) - Pow(CPQCalc(inner.GetValue("3")), four);
}

// ρ·(π·((D⁴ − d⁴)·(W·n)))/32 of n rollers (or cogs) of width W.
double RollersInertia(const CQNTechvalue& outer, const CQNTechvalue& inner, const CQNTechvalue& density,
                      const CQNTechvalue& width, int count) {
  // The count scales the width, as if the rollers stood end to end. With D 100 mm, d 0, W 40 mm,
  // 7.86 g/cm³ and n 2 the width becomes 80 mm and the result about 0.00617 kg·m². A count of 0
  // gives inertia 0, since CheckRollers does not look at the count.
  const CPQCalc widths = CPQCalc(width.GetValue("3")) * static_cast<double>(count);
  const CPQCalc inertia =
      CPQCalc(density.GetValue("74")) * (kCalculatorPi * (RingOf(outer, inner) * widths)) / 32.0;
  return inertia.m_value;
}

// The roller-shaped checks: outer, inner, outer above inner, density, width.
const char* CheckRollers(const CQNTechvalue* outer, const CQNTechvalue* inner, const CQNTechvalue* density,
                         const CQNTechvalue* width, const char* noOuter, const char* noInner,
                         const char* noWidth) {
  // The first failing check decides the message, so with both diameters 0 the missing outer
  // diameter is reported, not the comparison. The pointers are dereferenced unchecked;
  // OnDialogEvent makes sure beforehand that the values exist.
  if (NumberOf(*outer) <= 0.0) return noOuter;
  if (NumberOf(*inner) < 0.0) return noInner;
  // Equal diameters are refused too, since a wall of thickness 0 has no mass.
  if (NumberOf(*outer, "4") - NumberOf(*inner, "4") <= 0.0) return "MSG_OuterGreaterInner";
  if (NumberOf(*density) <= 0.0) return "MSG_NoMaterialDensity";
  if (NumberOf(*width) <= 0.0) return noWidth;
  return nullptr;
}

}  // namespace

// Hands over the stored inertia, that is, the result of the last event whose checks passed or else
// the preset or entered number. On false, value and unit stay untouched.
bool CCylinderInertiaCalculatorAssistent::Calculate(const CLunexString& /*prefix*/, double& value,
                                                    CLunexString& unit) {
  const CQNTechvalue* inertia = GetTechvalue("ID_MOMENT_OF_INERTIA");
  if (inertia == nullptr) return false;
  unit = inertia->GetUnit();
  value = inertia->GetValue(unit);
  return true;
}

// Returns true on every path, also when a check fails; a refusal shows only in the error message.
bool CCylinderInertiaCalculatorAssistent::OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                                        const CLunexString& dialog) {
  // Handled before anything else, because the event belongs to the other dialog: this calculator's
  // fields are neither read nor written, and its message stays.
  if (dialog.Find("IDD_TYPISCHE") >= 0) {
    OnTypicalValuesDialogEvent(prefix, event, dialog);
    return true;
  }
  size_t count = 0;
  const CCalculatorField* fields = GetFields(count);
  // The message shows the state after this event only, as in the other calculators.
  SetErrorMessage("");
  // On "INIT" nothing is read, so the dialog's variables cannot overwrite the stored values; the
  // calculation and the writing below still run.
  if (event == "INIT") {
    InitOnce();
  } else {
    // The inertia is a row of the table as well. Reading it brings in the unit chosen for the
    // result, while its number is replaced below if the checks pass.
    for (size_t i = 0; i < count; ++i) {
      if (fields[i].count) {
        // A value the dialog did not post keeps its number.
        (void)ReadPlainFromDialog(prefix, fields[i].id, fields[i].var);
      } else {
        // A value the dialog did not post keeps its number.
        (void)ReadTechvalueFromDialog(prefix, fields[i].id, fields[i].var);
      }
    }
    // Comes after the reading loop, so that the entries made so far are already stored when the
    // typical densities open.
    if (event == "IDC_MATERIAL_DENSITY_IMAGE") {
      OpenTypicalDensities(prefix, event, GetDialogId(), GetDensityId());
    }
  }
  if (CQNTechvalue* inertia = GetTechvalue("ID_MOMENT_OF_INERTIA")) {
    bool complete = true;
    // Check and ComputeInertia dereference the technical values without a null test, so a single
    // absent one skips both. Counts are exempt because they are plain values, fetched with
    // GetInteger.
    for (size_t i = 0; i < count; ++i) complete = complete && (fields[i].count || GetTechvalue(fields[i].id));
    if (complete) {
      if (const char* refusal = Check()) {
        SetErrorMessage(GetAppText(refusal));
      } else {
        // The unit must be saved first, because the assignment replaces the whole value with one
        // in "69". An empty saved unit leaves the result in "69".
        const CLunexString unit = inertia->GetUnit();
        *inertia = CQNTechvalue("69", ComputeInertia());
        if (!unit.IsEmpty() && unit != inertia->GetUnit()) inertia->SetUnit(unit);
      }
    }
  }
  // Runs after a refusal too, so the dialog then shows the entries together with the previous
  // inertia.
  for (size_t i = 0; i < count; ++i) {
    if (fields[i].count) {
      WritePlainToDialog(prefix, fields[i].id, fields[i].var);
    } else {
      WriteTechvalueToDialog(prefix, fields[i].id, fields[i].var);
    }
  }
  if (event == "IDC_UEBERNEHMEN_BUTTON" || event == "IDC_ABBRECHEN_BUTTON")
    SetTypicalValuesStarted(prefix, "");
  return true;
}

// Each technical value in kLinearLoadFields needs a definition here; without it the handler would
// skip the calculation. The count starts at 1, which InitValues leaves alone.
CInertiaLinearLoadCalculatorAssistent::CInertiaLinearLoadCalculatorAssistent() {
  DefineTechvalue("ID_INNER_DIAMETER", "4", 25.0);
  DefineTechvalue("ID_OUTER_DIAMETER", "4", 25.0);
  DefineTechvalue("ID_LENGTH", "4", 500.0);
  DefineTechvalue("ID_MATERIAL_DENSITY", "77", 7.86);
  DefineTechvalue("ID_MOMENT_OF_INERTIA", "69", 0.0001510736);
  DefinePlain("ID_NUMBER", CVariant(1));
}

// Both diameters are 25 mm, so their difference is 0 and Check refuses: the preset inertia stands
// until a diameter changes or a derived class sets another one.
void CInertiaLinearLoadCalculatorAssistent::InitValues() {
  SetDefault("ID_INNER_DIAMETER", 25.0, "4", "2");
  SetDefault("ID_OUTER_DIAMETER", 25.0, "4", "2");
  SetDefault("ID_LENGTH", 500.0, "4", "2");
  SetDefault("ID_MATERIAL_DENSITY", 7.86, "77", "23");
  SetDefault("ID_MOMENT_OF_INERTIA", 0.0001510736, "69", "21");
}

const CCalculatorField* CInertiaLinearLoadCalculatorAssistent::GetFields(size_t& count) const {
  count = std::size(kLinearLoadFields);
  return kLinearLoadFields;
}

// The inner diameter is tested first here, unlike in CheckRollers: inner −1 and outer 0 report the
// inner one. The count must be at least 1.
const char* CInertiaLinearLoadCalculatorAssistent::Check() const {
  const CQNTechvalue& inner = *GetTechvalue("ID_INNER_DIAMETER");
  const CQNTechvalue& outer = *GetTechvalue("ID_OUTER_DIAMETER");
  if (NumberOf(inner, "4") < 0.0) return "MSG_NoInnerDiameter";
  if (NumberOf(outer, "4") <= 0.0) return "MSG_NoOuterDiameter";
  if (NumberOf(outer, "4") - NumberOf(inner, "4") <= 0.0) return "MSG_OuterGreaterInner";
  if (NumberOf(*GetTechvalue("ID_LENGTH")) <= 0.0) return "MSG_NoSpindleLength";
  if (NumberOf(*GetTechvalue("ID_MATERIAL_DENSITY")) <= 0.0) return "MSG_NoMaterialDensity";
  if (GetInteger("ID_NUMBER") <= 0) return "MSG_NoNumber";
  return nullptr;
}

// Multiplies from n·π/32 (0.03125 is 1/32) over length and density to the ring term.
// RollersInertia groups the same product differently, so the last digits may differ between the
// branches.
double CInertiaLinearLoadCalculatorAssistent::ComputeInertia() const {
  const CPQCalc k = CPQCalc(static_cast<double>(GetInteger("ID_NUMBER"))) * 0.03125 * kCalculatorPi;
  const CPQCalc lengthK = CPQCalc(GetTechvalue("ID_LENGTH")->GetValue("3")) * k;
  const CPQCalc massK = CPQCalc(GetTechvalue("ID_MATERIAL_DENSITY")->GetValue("74")) * lengthK;
  return (RingOf(*GetTechvalue("ID_OUTER_DIAMETER"), *GetTechvalue("ID_INNER_DIAMETER")) * massK).m_value;
}

// The outer diameter starts at 0 and InitValues does not set it, so Check asks for it until one is
// entered.
CInertiaRollerCalculatorAssistent::CInertiaRollerCalculatorAssistent() {
  DefinePlain("ID_NUMBER_OF_ROLLERS", CVariant(1));
  DefineTechvalue("ID_OUTER_DIAMETER_ROLLERS", "4", 0.0);
  DefineTechvalue("ID_INNER_DIAMETER_ROLLERS", "4", 0.0);
  DefineTechvalue("ID_WIDTH_ROLLERS", "4", 0.0);
  DefineTechvalue("ID_DENSITY", "77", 0.0);
  DefineTechvalue("ID_MOMENT_OF_INERTIA", "69", 0.0);
}

void CInertiaRollerCalculatorAssistent::InitValues() {
  SetValue("ID_NUMBER_OF_ROLLERS", 2.0, "");
  SetDefault("ID_INNER_DIAMETER_ROLLERS", 25.0, "4", "2");
  SetDefault("ID_WIDTH_ROLLERS", 40.0, "4", "2");
  SetDefault("ID_DENSITY", 7.86, "77", "23");
}

const CCalculatorField* CInertiaRollerCalculatorAssistent::GetFields(size_t& count) const {
  count = std::size(kRollerFields);
  return kRollerFields;
}

const char* CInertiaRollerCalculatorAssistent::Check() const {
  return CheckRollers(GetTechvalue("ID_OUTER_DIAMETER_ROLLERS"), GetTechvalue("ID_INNER_DIAMETER_ROLLERS"),
                      GetTechvalue("ID_DENSITY"), GetTechvalue("ID_WIDTH_ROLLERS"),
                      "MSG_NoOuterDiameterRollers", "MSG_NoInnerDiameterRollers", "MSG_NoRollerWidth");
}

double CInertiaRollerCalculatorAssistent::ComputeInertia() const {
  return RollersInertia(*GetTechvalue("ID_OUTER_DIAMETER_ROLLERS"),
                        *GetTechvalue("ID_INNER_DIAMETER_ROLLERS"), *GetTechvalue("ID_DENSITY"),
                        *GetTechvalue("ID_WIDTH_ROLLERS"), GetInteger("ID_NUMBER_OF_ROLLERS"));
}

// One coupling with two cogs makes two cylinders. The inner diameter of 0 survives InitValues, so
// the default cog is solid and its values pass the checks.
CInertiaRollerCouplingCalculatorAssistent::CInertiaRollerCouplingCalculatorAssistent() {
  DefinePlain("ID_NUMBER_OF_COUPLINGS", CVariant(1));
  DefinePlain("ID_NUMBER_OF_COGS", CVariant(2));
  DefineTechvalue("ID_OUTER_DIAMETER_COGS", "4", 0.0);
  DefineTechvalue("ID_INNER_DIAMETER_COGS", "4", 0.0);
  DefineTechvalue("ID_WIDTH_COGS", "4", 0.0);
  DefineTechvalue("ID_DENSITY", "77", 0.0);
  DefineTechvalue("ID_MOMENT_OF_INERTIA", "69", 0.0);
}

void CInertiaRollerCouplingCalculatorAssistent::InitValues() {
  SetDefault("ID_OUTER_DIAMETER_COGS", 100.0, "4", "2");
  SetDefault("ID_WIDTH_COGS", 40.0, "4", "2");
  SetDefault("ID_DENSITY", 7.86, "77", "23");
}

const CCalculatorField* CInertiaRollerCouplingCalculatorAssistent::GetFields(size_t& count) const {
  count = std::size(kRollerCouplingFields);
  return kRollerCouplingFields;
}

const char* CInertiaRollerCouplingCalculatorAssistent::Check() const {
  return CheckRollers(GetTechvalue("ID_OUTER_DIAMETER_COGS"), GetTechvalue("ID_INNER_DIAMETER_COGS"),
                      GetTechvalue("ID_DENSITY"), GetTechvalue("ID_WIDTH_COGS"), "MSG_NoOuterDiameterCogs",
                      "MSG_NoInnerDiameterCogs", "MSG_NoCogsBreadth");
}

// For example, 3 couplings with 2 cogs each count as 6 cylinders.
double CInertiaRollerCouplingCalculatorAssistent::ComputeInertia() const {
  return RollersInertia(*GetTechvalue("ID_OUTER_DIAMETER_COGS"), *GetTechvalue("ID_INNER_DIAMETER_COGS"),
                        *GetTechvalue("ID_DENSITY"), *GetTechvalue("ID_WIDTH_COGS"),
                        GetInteger("ID_NUMBER_OF_COUPLINGS") * GetInteger("ID_NUMBER_OF_COGS"));
}

// The branch's defaults must be set first, as they would otherwise put the inner diameter back to
// 25 mm. The other overrides below depend on the same order.
void CInertiaSpindleCalculatorAssistent::InitValues() {
  CInertiaLinearLoadCalculatorAssistent::InitValues();
  SetDefault("ID_INNER_DIAMETER", 0.0, "4", "2");
}

// The inner diameter keeps the branch's 25 mm, which leaves a wall under the 60 mm outer diameter.
void CInertiaNutCalculatorAssistent::InitValues() {
  CInertiaLinearLoadCalculatorAssistent::InitValues();
  SetDefault("ID_OUTER_DIAMETER", 60.0, "4", "2");
  SetDefault("ID_LENGTH", 150.0, "4", "2");
  SetDefault("ID_MOMENT_OF_INERTIA", 0.000174, "69", "21");
}

void CInertiaRackAndPinionCalculatorAssistent::InitValues() {
  CInertiaLinearLoadCalculatorAssistent::InitValues();
  SetDefault("ID_INNER_DIAMETER", 0.0, "4", "2");
  SetDefault("ID_LENGTH", 40.0, "4", "2");
}

// The count of 2 replaces the constructor's 1, which the branch's InitValues does not touch.
void CInertiaBeltAndPulleyCalculatorAssistent::InitValues() {
  CInertiaLinearLoadCalculatorAssistent::InitValues();
  SetDefault("ID_INNER_DIAMETER", 25.0, "4", "2");
  SetDefault("ID_LENGTH", 40.0, "4", "2");
  SetValue("ID_NUMBER", 2.0, "");
}

void CInertiaRollFeedCalculatorAssistent::InitValues() {
  CInertiaLinearLoadCalculatorAssistent::InitValues();
  SetDefault("ID_INNER_DIAMETER", 25.0, "4", "2");
  SetDefault("ID_LENGTH", 40.0, "4", "2");
  SetValue("ID_NUMBER", 2.0, "");
}

// The outer diameter is still 0 afterwards, so no inertia is computed before the user enters one.
void CInertiaRotaryKnifeCalculatorAssistent::InitValues() {
  CInertiaRollerCalculatorAssistent::InitValues();
  SetDefault("ID_WIDTH_ROLLERS", 1000.0, "4", "2");
  SetDefault("ID_INNER_DIAMETER_ROLLERS", 0.0, "4", "2");
}
