// CBaseCalculatorAssistent.cpp - named values, dialog exchange, presets and results of every
// calculator.
#include "mechanics/calculators/CBaseCalculatorAssistent.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "mechanics/calculators/CTypicalValueLists.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/DefaultUnits.h"

// Holds what the calculators share: named values, their exchange with the dialog's store keys,
// one-time defaults and a link to the typical-value lists. Presets or a loaded project fill the
// values, the derived class computes from them in Calculate, and GetResults packs the answer for
// the page's line. The needs-init flag ties these together, since defaults may run only before
// presets or loaded values arrive. For typical values, OpenTypicalDensities stores a target id
// which later dialog events resolve to a value, until accept clears it.
CBaseCalculatorAssistent::CBaseCalculatorAssistent()
    : m_typicalValues(std::make_unique<CTypicalValueLists>(nullptr)) {}

// The lists are held by a unique_ptr, so the copy gets its own, again with a null owner.
// Needs-init is copied too: a clone of an unused calculator still takes its defaults, a clone of a
// filled one does not.
CBaseCalculatorAssistent::CBaseCalculatorAssistent(const CBaseCalculatorAssistent& other)
    : CBaseData(other),
      m_needsInit(other.m_needsInit),
      m_typicalValueTarget(other.m_typicalValueTarget),
      m_typicalValues(std::make_unique<CTypicalValueLists>(*other.m_typicalValues, nullptr)) {}

CBaseCalculatorAssistent::~CBaseCalculatorAssistent() = default;

CLunexString CBaseCalculatorAssistent::DialogNode(const CLunexString& prefix) {
  return JoinStoreKey(prefix, "DLGDATA.DLGVARS.IDD_CALCULATORS");
}

CLunexString CBaseCalculatorAssistent::GetElementNumber(const CLunexString& prefix) {
  return GetStoreText(MechanicsVariableKey(prefix, "CALCULATOR_ELEMENT_ID"));
}

// "MID_GEAR_RATIO" with element "2" becomes "MID_GEAR_RATIO_2"; with an empty element the id stays
// as it is.
CLunexString CBaseCalculatorAssistent::ElementResultId(const CLunexString& id, const CLunexString& element) {
  return element.IsEmpty() ? id : id + "_" + element;
}

bool CBaseCalculatorAssistent::GetResults(const CLunexString& prefix, CalculatorResults& results) {
  results.clear();
  double value = 0.0;
  CLunexString unit;
  const bool ok = Calculate(prefix, value, unit);
  const CLunexString element = GetElementNumber(prefix);
  if (ok) results.push_back({ElementResultId(GetTargetId(), element), value, unit});
  return ok;
}

// Defaults have to come before the presets. InitOnce also clears the flag, so the dialog's later
// "INIT" cannot put defaults over what was set here.
void CBaseCalculatorAssistent::SetInputs(const CalculatorInputs& inputs) {
  InitOnce();
  for (const auto& [id, input] : inputs) SetValue(id, input.value, input.unit);
}

bool CBaseCalculatorAssistent::Load(const CLunexString& node) {
  // Cleared before the read, so a later "INIT" or SetInputs does not run InitValues over the
  // loaded values.
  m_needsInit = false;
  return CBaseData::Load(node);
}

void CBaseCalculatorAssistent::WriteTechvalueToDialog(const CLunexString& prefix, const CLunexString& id,
                                                      const CLunexString& var) const {
  WriteTechvalueToStore(DialogNode(prefix), var, id);
}

void CBaseCalculatorAssistent::WritePlainToDialog(const CLunexString& prefix, const CLunexString& id,
                                                  const CLunexString& var) const {
  WriteStringToStore(DialogNode(prefix), var, id);
}

bool CBaseCalculatorAssistent::ReadTechvalueFromDialog(const CLunexString& prefix, const CLunexString& id,
                                                       const CLunexString& var) {
  return ReadTechvalueFromStore(DialogNode(prefix), var, id);
}

bool CBaseCalculatorAssistent::ReadPlainFromDialog(const CLunexString& prefix, const CLunexString& id,
                                                   const CLunexString& var) {
  return ReadStringFromStore(DialogNode(prefix), var, id);
}

void CBaseCalculatorAssistent::SetDefault(const CLunexString& id, double value, const CLunexString& unit,
                                          const char* dimension) {
  // The default is given as a quantity, not as a bare number: it is converted to the user's unit,
  // so the number stored can differ from the argument while the quantity stays the same.
  CLunexString shown = GetDefaultUnit(dimension);
  if (shown.IsEmpty()) shown = unit;
  SetValue(id, CQNTechvalue(unit, value).GetValue(shown), shown);
}

void CBaseCalculatorAssistent::DefineTechvalue(const CLunexString& id, const CLunexString& unit,
                                               double value) {
  AddTechvalue(id, new CQNTechvalue(unit, value));
}

void CBaseCalculatorAssistent::DefinePlain(const CLunexString& id, const CVariant& value) {
  AddPlainValue(id, value);
}

void CBaseCalculatorAssistent::InitOnce() {
  if (!m_needsInit) return;
  InitValues();
  m_needsInit = false;
}

void CBaseCalculatorAssistent::OnTypicalValuesDialogEvent(const CLunexString& prefix,
                                                          const CLunexString& event,
                                                          const CLunexString& dialog) {
  // Without a target no value waits for a typical value, so the event is dropped.
  if (m_typicalValueTarget.IsEmpty()) return;
  // The typical-values event always succeeds.
  (void)m_typicalValues->OnCalculatorEvent(dialog, prefix, event, GetTargetTechvalue());
  // Cleared only after the lists have handled the event, because GetTargetTechvalue finds the
  // value through this id. Any other event keeps the target for the next one.
  if (event == "IDC_UEBERNEHMEN_BUTTON") m_typicalValueTarget.clear();
}

void CBaseCalculatorAssistent::OpenTypicalDensities(const CLunexString& prefix, const CLunexString& event,
                                                    const CLunexString& calculatorDialog,
                                                    const CLunexString& id) {
  // CCalculatorList::OnEvent reads this record to route the typical-values dialog's events back to
  // this calculator.
  SetTypicalValuesStarted(prefix, calculatorDialog);
  // Must be set before the call below, which would otherwise hand the lists a null target.
  m_typicalValueTarget = id;
  // The typical-values event always succeeds.
  (void)m_typicalValues->OnCalculatorEvent("", prefix, event, GetTargetTechvalue());
}

void CBaseCalculatorAssistent::SetTypicalValuesStarted(const CLunexString& prefix,
                                                       const CLunexString& dialog) {
  SetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_STARTED"), dialog);
}

CQNTechvalue* CBaseCalculatorAssistent::GetTargetTechvalue() const {
  return m_typicalValueTarget.IsEmpty() ? nullptr : GetTechvalue(m_typicalValueTarget);
}

int CBaseCalculatorAssistent::GetInteger(const CLunexString& id) const {
  // The cast truncates towards zero, so 2.9 gives 2 and -2.9 gives -2. Casting a double beyond
  // int's range is undefined in C++, hence the range test first; NaN fails both comparisons and
  // ends as 0.
  const double number = HasValue(id) ? GetVariant(id).ToDouble() : 0.0;
  // Counts are small; anything outside an int's range (or no number) counts as none.
  return number > -2147483648.0 && number < 2147483648.0 ? static_cast<int>(number) : 0;
}
