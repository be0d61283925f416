// CTypicalValueLists.cpp - rows, dialog and transfers of the typical-value lists.
#include "mechanics/calculators/CTypicalValueLists.h"

#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/calculators/ICalculatorOwner.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

// Lets the user pick a typical density or friction value from a list and carries the chosen row to
// the value that asked for it. An event with an empty dialog name sets the target and puts the
// list's name into the store; the list's dialog events then go through OnListDialog, which fills
// the dialog on "INIT" and reads the selected row on accept. Pages use OnEvent and their data
// lines, calculators OnCalculatorEvent and a technical value. The target stays in the list in
// between, so the opening event has to come first.
bool IsDialogClosing(const CLunexString& event) {
  return event == "IDC_ABBRECHEN_BUTTON" || event == "IDC_UEBERNEHMEN_BUTTON";
}

// The kind of the dialog's list: the dialog id without "IDD_".
int TypicalKindOfDialog(const CLunexString& dialog) {
  return GetTypicalValuesKindOfList(WithoutDialogPrefix(dialog));
}

}  // namespace

CLunexString GetTypicalValuesListName(int kind) {
  if (kind == kTypicalFrictionValues) return "TYPISCHE_REIBWERTE";
  if (kind == kTypicalDensities) return "TYPISCHE_DICHTEN";
  return CLunexString();
}

int GetTypicalValuesKindOfList(const CLunexString& list) {
  if (list == "TYPISCHE_DICHTEN") return kTypicalDensities;
  if (list == "TYPISCHE_REIBWERTE") return kTypicalFrictionValues;
  return 0;
}

// Goes by part of the name: "IDC_QUADER_DENSITY_IMAGE" gives the densities. DENSITY is tested
// first and wins if both words occur; 0 means the event opens no list.
int GetTypicalValuesKindOfEvent(const CLunexString& event) {
  if (event.Find("DENSITY") >= 0) return kTypicalDensities;
  if (event.Find("FACTOR") >= 0) return kTypicalFrictionValues;
  return 0;
}

CLunexString GetUnitLabel(const CLunexString& unit) {
  CLunexStringList labels;
  CLunexStringList units;
  // The technical value is built only to ask for its lists; labels and units run in parallel, so
  // the unit's position finds its label.
  CQNTechvalue(unit, 0.0).GetUnitLists(labels, units);
  const int at = units.Find(unit);
  return at >= 0 && at < labels.GetSize() ? labels[at] : CLunexString();
}

CLunexString WithoutDialogPrefix(const CLunexString& dialog) {
  // Cuts four characters without looking at them, so the caller must pass a name that starts with
  // "IDD_".
  return dialog.size() > 4 ? CLunexString(dialog.substr(4)) : CLunexString();
}

// "A_B_12" gives "12", while "A_B_0" gives nothing, as the number has to be above 0.
CLunexString GetElementSuffix(const CLunexString& id) {
  const int at = id.ReverseFind('_');
  if (at < 0) return CLunexString();
  const CLunexString tail = id.Mid(at + 1);
  return CVariant(tail).ToInt() > 0 ? tail : CLunexString();
}

bool ABaseTypicalValues::LoadRows(const CLunexString& dimension) {
  IApplicationShell* shell = GetApplicationShell();
  // Read into a local list and moved over only when rows came back, so a failed or empty read
  // leaves m_rows alone.
  std::vector<CTypicalValue> rows;
  if (shell == nullptr || !shell->ReadTypicalValues(dimension, rows) || rows.empty()) return false;
  m_rows = std::move(rows);
  return true;
}

bool ABaseTypicalValues::OnInit(const CLunexString& prefix, const CLunexString& event) {
  if (event != "INIT") return true;
  if (!m_loaded) {
    LoadValues();
    // Set whether or not rows arrived, so later openings only fill the dialog.
    m_loaded = true;
  }
  FillDialog(prefix);
  return true;
}

CLunexString ABaseTypicalValues::SelectionKey(const CLunexString& prefix) const {
  CLunexString dialog;
  CLunexString list;
  GetNames(dialog, list);
  return JoinStoreKey(prefix, "DLGDATA.DLGVARS." + dialog + "." + list + "_SELECTED");
}

void ABaseTypicalValues::FillDialog(const CLunexString& prefix) {
  CLunexString dialog;
  CLunexString list;
  GetNames(dialog, list);
  const CLunexString array = JoinStoreKey(prefix, "DLGDATA.DLGVARS." + dialog + "." + list);
  // A row's index in the store is its index in m_rows, and ReadSelection relies on that to find
  // the chosen row.
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const CTypicalValue& row = m_rows[i];
    const CLunexString element = MakeIndexedKey(array, static_cast<int>(i));
    SetStoreText(JoinStoreKey(element, "ID"), row.id);
    SetStoreText(JoinStoreKey(element, "NAME"), GetAppText(row.id));
    SetStoreText(JoinStoreKey(element, "WERT"), row.value);
    SetStoreText(JoinStoreKey(element, "EINHEIT"), GetUnitLabel(row.unit));
    SetStoreText(JoinStoreKey(element, "UNIT"), row.unit);
    SetStoreText(JoinStoreKey(element, "style"), "");
    SetStoreText(JoinStoreKey(element, "userdata"), "");
  }
  // Preselects the first row, so an accept without a click transfers row 0.
  SetStoreText(SelectionKey(prefix), "0");
}

bool ABaseTypicalValues::ReadSelection(CCalculatorValue& result) const {
  const CLunexString selected = GetStoreText(SelectionKey(GetSessionPath()));
  if (selected.IsEmpty()) return false;
  const int index = CVariant(selected).ToInt();
  // Only a row of this list is transferred: without rows an accept would write a 0.
  if (index < 0 || static_cast<size_t>(index) >= m_rows.size()) return false;
  const CTypicalValue& row = m_rows[static_cast<size_t>(index)];
  // The id comes from the target, the number and unit from the row; converting to the receiver's
  // unit is left to the caller.
  result = {m_target.id, CVariant(row.value).ToDouble(), row.unit};
  return true;
}

void ABaseTypicalValues::SetTargetFromTechvalue(const CQNTechvalue& techvalue, const CLunexString& id) {
  m_target = {id, techvalue.GetValue(techvalue.GetUnit()), techvalue.GetUnit()};
}

void CTypicalDensities::GetNames(CLunexString& dialog, CLunexString& list) const {
  dialog = "IDD_TYPISCHE_DICHTEN";
  list = "TYPISCHE_DICHTEN";
}

// Without database rows the list keeps the rows it has.
void CTypicalDensities::LoadValues() { (void)LoadRows("DICHTE"); }

void CTypicalFrictionValues::GetNames(CLunexString& dialog, CLunexString& list) const {
  dialog = "IDD_TYPISCHE_REIBWERTE";
  list = "TYPISCHE_REIBWERTE";
}

// Without database rows the list keeps the rows it has.
void CTypicalFrictionValues::LoadValues() { (void)LoadRows("DIMENSIONSLOS"); }

// Takes the owner from the caller and not from other, so a copy asks its own owner for targets.
CTypicalValueLists::CTypicalValueLists(const CTypicalValueLists& other, ICalculatorOwner* owner)
    : m_densities(other.m_densities), m_frictionValues(other.m_frictionValues), m_owner(owner) {}

ABaseTypicalValues* CTypicalValueLists::GetList(int kind) {
  if (kind == kTypicalDensities) return &m_densities;
  if (kind == kTypicalFrictionValues) return &m_frictionValues;
  return nullptr;
}

bool CTypicalValueLists::OnListDialog(const CLunexString& dialog, const CLunexString& prefix,
                                      const CLunexString& event, CCalculatorValue& chosen) {
  ABaseTypicalValues* list = GetList(TypicalKindOfDialog(dialog));
  // Filling the list's dialog always succeeds.
  if (list != nullptr) (void)list->OnInit(prefix, event);
  // Accept and cancel both clear the type below; only an accept with a valid row answers true, so
  // chosen counts only then.
  if (!IsDialogClosing(event)) return false;
  SetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_TYPE"), "");
  return event == "IDC_UEBERNEHMEN_BUTTON" && list != nullptr && list->ReadSelection(chosen);
}

bool CTypicalValueLists::OnEvent(const CLunexString& dialog, const CLunexString& prefix,
                                 const CLunexString& event, MechanicsDataLines& lines, bool& handled) {
  if (dialog.IsEmpty()) {
    MechanicsDataLine line;
    int kind = 0;
    if (lines.GetLine(event, line) && line.m_handler.GetTypicalValuesKind(kind)) {
      if (ABaseTypicalValues* list = GetList(kind)) {
        // Handed to the list even when no owner supplies a target, so the one from an earlier
        // opening does not receive the value.
        CCalculatorValue target;
        if (m_owner != nullptr &&
            m_owner->GetTypicalValueTarget(target, GetTypicalValuesListName(kind), event)) {
          MechanicsDataLine receiving;
          if (lines.GetLine(target.id, receiving)) {
            target.value = CVariant(receiving.m_value).ToDouble();
            target.unit = receiving.m_displayUnit;
          }
        }
        list->SetTarget(target);
      }
      SetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_TYPE"), GetTypicalValuesListName(kind));
      SetStoreText(MechanicsVariableKey(prefix, "CALCULATOR_TYPE"), "");
      SetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_ELEMENT_ID"), GetElementSuffix(event));
    }
    handled = true;
    return true;
  }
  if (dialog.Find("IDD_TYPISCHE") < 0) return true;
  CCalculatorValue chosen;
  MechanicsDataLine line;
  if (OnListDialog(dialog, prefix, event, chosen) && lines.GetLine(chosen.id, line)) {
    // The row's unit and the line's may differ, so the number is converted to the unit the line
    // shows before it is stored as text.
    const double shown = CQNTechvalue(chosen.unit, chosen.value).GetValue(line.m_displayUnit);
    line.m_value = CVariant(shown).ToString(-8);
    lines.UpdateLine(line);
  }
  handled = true;
  return true;
}

// The caller passes the technical value at the opening and again at the accept, as the result is
// written through that pointer and not looked up by the target's id. With null the list still
// opens, but an accept changes no value.
bool CTypicalValueLists::OnCalculatorEvent(const CLunexString& dialog, const CLunexString& prefix,
                                           const CLunexString& event, CQNTechvalue* techvalue) {
  if (dialog.IsEmpty()) {
    const int kind = GetTypicalValuesKindOfEvent(event);
    ABaseTypicalValues* list = GetList(kind);
    if (list == nullptr) return true;
    if (techvalue != nullptr) list->SetTargetFromTechvalue(*techvalue, event);
    // The calculator type stays: the gear and the belt drive share one dialog, and only the type
    // tells which of them the list hands its value to and which one the dialog shows afterwards.
    SetStoreText(MechanicsVariableKey(prefix, "TYPICAL_VALUES_TYPE"), GetTypicalValuesListName(kind));
    return true;
  }
  if (dialog.Find("IDD_TYPISCHE") < 0) return true;
  CCalculatorValue chosen;
  if (OnListDialog(dialog, prefix, event, chosen) && techvalue != nullptr) {
    CQNTechvalue typical(chosen.unit, chosen.value);
    // Fetched before the write so that the receiver keeps its own unit; only its number changes,
    // converted from the row's unit.
    const CLunexString unit = techvalue->GetUnit();
    techvalue->SetUnitAndValue(unit, typical.GetValue(unit));
  }
  return true;
}
