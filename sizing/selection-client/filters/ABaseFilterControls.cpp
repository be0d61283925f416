// ABaseFilterControls.cpp - the filter's combo boxes, labels and check boxes in the page values,
// and which of them a changed choice renews.
//
// Lists come from the selection database's logic tables and, for frame sizes, type codes and
// additional components, from the library through the worker; a failed library request counts as
// a query that found nothing.
#include "selection-client/filters/ABaseFilter.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/corvane/CCorvaneWorker.h"
#include "selection-client/corvane/StringListConversions.h"
#include "selection-client/data/SelectionCatalogueData.h"
#include "selection-client/filters/FilterQueries.h"
#include "selection-client/filters/IPreferredTypeSets.h"
#include "selection-client/internal/ClientTexts.h"
#include "selection-client/internal/SearchSettings.h"

namespace {

// The label of the tolerance range when the supply has no row of its own.
constexpr const char* kDefaultToleranceLabel = "[%] (-10 - +10)";

// The match is by substring, not equality: a text "AB1" matches the code "B1". An empty code is
// skipped, so a blank catalogue entry cannot count as contained in every text.
bool ContainsAny(const CLunexString& text, const std::vector<std::string>& codes) {
  return std::any_of(codes.begin(), codes.end(), [&text](const std::string& code) {
    return !code.empty() && text.Find(code.c_str()) >= 0;
  });
}

// True as soon as one of the names occurs anywhere in the control name, so a control name may
// carry a prefix or suffix around the part tested here.
bool ControlNameContains(const CLunexString& controlName, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&controlName](const char* name) { return controlName.Find(name) >= 0; });
}

// The voltage is held as page text, while the motor type and controller queries take a number;
// both convert it here so that they ask with the same value.
double VoltageNumber(const CLunexString& text) { return CVariant(text).ToDouble(); }

}  // namespace

// ---- publishing one combo box ----

void ABaseFilter::ClearCombo(const CLunexString& pagePath, const CLunexString& name) {
  // Only the NAME_COMBO node goes; the chosen value stored beside it under NAME is not touched.
  const CLunexString node = JoinStoreKey(pagePath, name + "_COMBO");
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(node)) (void)CQNSStore::Remove(node);
}

// The value is passed by reference and corrected before anything is published, so the field that
// later queries use and the value shown on the page agree. This is what lets one combo's result
// feed the next in the fill order.
void ABaseFilter::FillCombo(CLunexString& value, const CLunexString& pagePath, const CLunexString& name,
                            const CLunexStringList& list, const CLunexString& prefix) {
  const int count = list.GetSize();
  // A value still in the list is kept, whatever its position. If it is missing, {"A","B","C"}
  // gives "B" for "MOTORGROESSE" and "A" for other names; a single-entry list gives its only
  // entry. An empty list leaves the value alone, and the count test also keeps GetAt from being
  // asked for an entry that does not exist.
  if (count > 0 && list.Find(value) < 0) value = list.GetAt(name == "MOTORGROESSE" && count >= 2 ? 1 : 0);
  // Old items are removed before the new ones are written: if a list shrinks from five entries to
  // three, items 3 and 4 would otherwise stay in the page.
  ClearCombo(pagePath, name);
  const CLunexString items = JoinStoreKey(pagePath, name + "_COMBO." + name + "_ITEMS");
  for (int index = 0; index < count; ++index) {
    const CLunexString entry = list.GetAt(index);
    CLunexString text;
    if (!prefix.IsEmpty()) {
      // The prefix only builds the translation key. With "NETZ_" an entry "400" shows the
      // translation of "NETZ_400", while its id and the filter's value remain "400".
      text = GetAppText(prefix + entry);
    } else {
      text = entry == corvane_text::kAllEntry ? GetAppText(corvane_text::kAllEntry) : entry;
    }
    const CLunexString item = MakeIndexedKey(items, index);
    SetStoreText(item + ".id", entry);
    SetStoreText(item + ".text", text);
  }
  // With an empty list nothing is written here, so the stored choice stays as it was although its
  // items are gone.
  if (count > 0) SetStoreText(JoinStoreKey(pagePath, name), value);
}

// ---- preferred types ----

void ABaseFilter::FilterByPreferred(const CLunexStringList& input, CLunexStringList& output,
                                    const CLunexStringList& preferred) {
  if (!UsePreferredTypesSetting()) {
    output = input;
    return;
  }
  // Clearing comes before the input is read, so input and output must be different lists.
  output.Clear();
  // With the set {"B"} and the input {"_ALL_","A","B"} the result is {"_ALL_","B"}: the entry is
  // added here and the input's own copy is dropped below. If the set holds "_ALL_" itself, it
  // comes through the loop instead, which avoids a duplicate.
  if (preferred.Find(corvane_text::kAllEntry) < 0) output.Add(corvane_text::kAllEntry);
  for (const CLunexString& entry : input) {
    if (preferred.Find(entry) >= 0) output.Add(entry);
  }
}

void ABaseFilter::FilterPreferredMotors(const CLunexStringList& input, CLunexStringList& output) {
  CLunexStringList preferred;
  // Without registered sets the preferred list stays empty; with the setting on, the result is
  // then just "_ALL_", and with it off the input passes unchanged.
  if (IPreferredTypeSets* sets = GetPreferredTypeSets()) sets->GetPreferredMotors(preferred);
  FilterByPreferred(input, output, preferred);
}

void ABaseFilter::FilterPreferredControllers(const CLunexStringList& input, CLunexStringList& output) {
  CLunexStringList preferred;
  if (IPreferredTypeSets* sets = GetPreferredTypeSets()) sets->GetPreferredControllers(preferred);
  FilterByPreferred(input, output, preferred);
}

// ---- the fourteen combo boxes ----

void ABaseFilter::FillAccelerationTimeCombo(const CLunexString& pagePath) {
  // A filter class that does not offer this choice skips the query, so neither the field nor the
  // page's combo is changed.
  if (!OffersAccelerationTime()) return;
  CLunexStringList list;
  if (FilterQueries::GetMs(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily)) {
    FillCombo(m_accelerationTime, pagePath, "BESCHLEUNIGUNGSZEIT", list, "");
  }
}

void ABaseFilter::FillCoolingCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  if (FilterQueries::GetCoolingTypes(GetListName(), list))
    FillCombo(m_cooling, pagePath, "KUEHLUNG", list, "COOLING_");
}

void ABaseFilter::FillOverTemperatureCombo(const CLunexString& pagePath) {
  if (!OffersOverTemperature()) return;
  CLunexStringList list;
  if (FilterQueries::GetK(GetListName(), list, m_cooling, m_motorFamily)) {
    FillCombo(m_overTemperature, pagePath, "UEBERTEMPERATUR", list, "UEBERTEMPERATUR_");
  }
}

void ABaseFilter::FillMotorFamilyCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  if (FilterQueries::GetMotorShortTypes(GetListName(), list, m_cooling)) {
    FillCombo(m_motorFamily, pagePath, "MOTORFAMILIE", list, "");
  }
}

void ABaseFilter::FillDriveFamilyCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  if (FilterQueries::GetDriveFamilies(GetListName(), list, m_cooling, m_motorFamily)) {
    FillCombo(m_driveFamily, pagePath, "ANTRIEBSFAMILIE", list, "");
  }
}

void ABaseFilter::FillPWMFrequencyCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  if (FilterQueries::GetPWMFrequencies(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily)) {
    FillCombo(m_pwmFrequency, pagePath, "TAKTFREQUENZ", list, "");
  }
}

void ABaseFilter::FillSupplyCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  if (FilterQueries::GetSupplies(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily)) {
    FillCombo(m_supply, pagePath, "VERSORGUNG", list, "");
  }
}

void ABaseFilter::FillSupplyVoltageCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  // The supply is part of this query, so FillSupplyCombo has to settle m_supply first.
  if (FilterQueries::GetVoltages(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily, m_supply)) {
    FillCombo(m_supplyVoltage, pagePath, "VERSORGUNGSSPANNUNG", list, "NETZ_");
  }
}

bool ABaseFilter::RenewControllerType() {
  CLunexStringList list;
  // The query uses the choices down to the supply voltage, so these fields must be current. When
  // it finds nothing, m_controllerType keeps its earlier value and callers decide whether to go
  // on.
  if (!FilterQueries::GetRegulators(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily, m_supply,
                                    m_supplyVoltage)) {
    return false;
  }
  const CSelectionCatalogueData& catalogue = GetSelectionCatalogueData();
  const CLunexString first = list.GetAt(0);
  // The first controller type normally wins. Only a list of exactly two whose first entry is the
  // catalogue's controllerTypeFirst yields controllerTypeReplacement instead; with three entries
  // the first is taken even if it is that type. An empty catalogue code turns the exception off.
  const bool replaced = list.GetSize() == 2 && !catalogue.controllerTypeFirst.IsEmpty() &&
                        first == catalogue.controllerTypeFirst;
  m_controllerType = replaced ? catalogue.controllerTypeReplacement : first;
  return true;
}

void ABaseFilter::FillMotorSizeCombo(const CLunexString& pagePath) {
  // Without controllers of the choice the type stays; the sizes are still listed.
  (void)RenewControllerType();
  CLunexStringList list;
  if (FilterQueries::GetMotorSizes(list, m_cooling, m_driveFamily, m_motorFamily)) {
    FillCombo(m_motorSize, pagePath, "MOTORGROESSE", list, "");
  } else {
    // The field is emptied together with its items because the motor type query takes the frame
    // size and would otherwise filter by one that is no longer offered.
    m_motorSize.clear();
    ClearCombo(pagePath, "MOTORGROESSE");
  }
}

void ABaseFilter::FillMotorTypeCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  // Frame size and controller type are inputs, so FillMotorSizeCombo, which renews both, runs
  // earlier in a full fill. The brake choice and supply voltage also narrow the result, which is
  // why a changed holding brake comes back to this method.
  if (FilterQueries::GetMotorTypes(list, m_driveFamily, m_cooling, m_motorFamily, m_motorSize,
                                   m_controllerType, m_brakeOption.IsSet() ? 1 : 0,
                                   VoltageNumber(m_supplyVoltage))) {
    // The filtered list is kept in m_motorTypeList as well as shown, so the types offered on the
    // page and those handed out by GetMotorTypeList are the same.
    FilterPreferredMotors(list, m_motorTypeList);
    FillCombo(m_motorType, pagePath, "MOTORTYPE", m_motorTypeList, "");
  } else {
    m_motorType.clear();
    ClearCombo(pagePath, "MOTORTYPE");
    m_motorTypeList.Clear();
  }
}

void ABaseFilter::FillControllerCombo(const CLunexString& pagePath) {
  ClearCombo(pagePath, "REGELGERAET");
  // Without a controller type there is nothing to query: the combo is already removed, while
  // m_controller and both controller lists keep their contents.
  if (!RenewControllerType()) return;
  CLunexStringList list;
  if (FilterQueries::GetRegulatorTypes(m_cooling, m_driveFamily, m_motorFamily, m_controllerType,
                                       VoltageNumber(m_supplyVoltage), list)) {
    FilterPreferredControllers(list, m_controllerList);
    // The search starts with all offered controllers. UpdateAdditionalComponent may narrow this
    // copy afterwards, so it has to run after this method.
    m_searchControllerList = m_controllerList;
    FillCombo(m_controller, pagePath, "REGELGERAET", m_controllerList, "");
  } else {
    m_controller.clear();
    m_controllerList.Clear();
    m_searchControllerList.Clear();
  }
}

void ABaseFilter::FillOptionCombo(const CLunexString& pagePath) {
  CLunexStringList list;
  const bool found =
      FilterQueries::GetTypeKeyOptions(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily);
  // The disabled flag is written on both paths, so a combo switched off for one family is enabled
  // again when the next one has options.
  SetStoreText(JoinStoreKey(pagePath, "OPTION_COMBO_DISABLED"), StoreFlagText(!found));
  if (found) {
    FillCombo(m_option, pagePath, "OPTION", list, "");
  } else {
    ClearCombo(pagePath, "OPTION");
    m_option.clear();
  }
}

void ABaseFilter::FillEnclosureCombo(CLunexString& value, const CLunexString& pagePath) {
  const bool linear = m_motorFamily == kLinearMotorFamily;
  CLunexStringList list;
  // Only families other than the linear one get "ALLE". When the user changes to the linear
  // family, a held "ALLE" is no longer in the list and FillCombo replaces it with "S".
  if (!linear) list.Add("ALLE");
  list.Add("S");
  list.Add("T");
  FillCombo(value, pagePath, "KAPSELUNG", list, "KAPSELUNG_");
  SetStoreText(JoinStoreKey(pagePath, "KAPSELUNG_COMBO_DISABLED"), StoreFlagText(!linear));
}

void ABaseFilter::FillMountingCombo(CLunexString& value, const CLunexString& pagePath) {
  CLunexStringList list;
  const bool found =
      FilterQueries::GetMountings(GetListName(), list, m_cooling, m_motorFamily, m_driveFamily);
  SetStoreText(JoinStoreKey(pagePath, "MONTAGE_COMBO_DISABLED"), StoreFlagText(!found));
  if (found) {
    FillCombo(value, pagePath, "MONTAGE", list, "");
  } else {
    // The value belongs to the caller and is left as it is; only the items are removed.
    ClearCombo(pagePath, "MONTAGE");
  }
}

// ---- labels and check boxes ----

bool ABaseFilter::FillControllerComboForAdditionalComponent(const CLunexString& pagePath) {
  // Without the component the full offer returns to both the combo and the search.
  // m_controllerList is never narrowed in this method, which is what makes clearing the check box
  // reversible.
  if (!m_withAdditionalComponent) {
    FillCombo(m_controller, pagePath, "REGELGERAET", m_controllerList, "");
    m_searchControllerList = m_controllerList;
    return true;
  }
  CLunexStringList controllers;
  // On failure the method leaves before the search list, the controller and the combo are changed.
  if (!CCorvaneWorker::GetRegulatorsForAdditionalComponents(&controllers, &m_controllerList)) return false;
  FilterPreferredControllers(controllers, m_searchControllerList);
  FillCombo(m_controller, pagePath, "REGELGERAET", m_searchControllerList, "");
  return true;
}

// Containment is tested against the text built so far, so order matters: {"AB12","B1","C"} gives
// "AB12;C", but {"B1","AB12"} gives "B1;AB12".
CLunexString ABaseFilter::JoinAdditionalComponents(const CLunexStringList& components) {
  CLunexString text;
  for (const CLunexString& entry : components) {
    // A shorter code contained in an earlier, longer one is not shown twice.
    if (text.Find(entry.c_str()) < 0) text += entry + ";";
  }
  // Each accepted entry brings its own separator, so the last one is taken off again.
  if (!text.IsEmpty() && text.back() == ';') text.pop_back();
  return text;
}

void ABaseFilter::DisableAdditionalComponent(const CLunexString& pagePath) {
  SetStoreText(
      JoinStoreKey(pagePath, "ZUSATZKOMPONENTE_LABEL"),
      FormatTranslatedText("ABaseFilter::DisableAdditionalComponent",
                           GetAppText("IDC_ZUSATZKOMPONENTE_LABEL"), GetAppText("ZUSATZKOMPONENTE")));
  SetStoreText(JoinStoreKey(pagePath, "ZUSATZ_CHECK_DISABLED"), "true");
  // Both fields are reset along with the label, so a component chosen for earlier controllers does
  // not remain in the filter behind a disabled check box.
  m_withAdditionalComponent = false;
  m_additionalComponent.clear();
}

void ABaseFilter::UpdateAdditionalComponent(const CLunexString& pagePath) {
  const CSelectionCatalogueData& catalogue = GetSelectionCatalogueData();
  SetStoreText(JoinStoreKey(pagePath, "ZUSATZ_CHECK_DISABLED"), "false");
  // The decision rests on m_controllerList, so the controller combo must be filled before this
  // method is called.
  if (m_controllerList.GetSize() == 0) {
    DisableAdditionalComponent(pagePath);
  } else if (ContainsAny(m_supply, catalogue.suppliesWithoutAdditional)) {
    DisableAdditionalComponent(pagePath);
    return;
  } else {
    CLunexString components;
    bool offered = true;
    const auto& fixed = catalogue.fixedAdditionalControllers;
    // These controller types carry a fixed component: the choice is forced on, its name comes from
    // the catalogue instead of the library, and the check box is disabled so that the user cannot
    // remove it.
    if (std::find(fixed.begin(), fixed.end(), std::string(m_controllerType)) != fixed.end()) {
      m_withAdditionalComponent = true;
      components = catalogue.fixedAdditionalComponent;
      SetStoreText(JoinStoreKey(pagePath, "ZUSATZ_CHECK_DISABLED"), "true");
    } else {
      CLunexStringList answer;
      offered = CCorvaneWorker::GetAdditionalComponents(&answer, &m_controllerList);
      components = JoinAdditionalComponents(answer);
    }
    if (!offered) {
      DisableAdditionalComponent(pagePath);
    } else {
      m_additionalComponent = components;
      SetStoreText(JoinStoreKey(pagePath, "ZUSATZKOMPONENTE_LABEL"),
                   FormatTranslatedText("ABaseFilter::UpdateAdditionalComponent",
                                        GetAppText("IDC_ZUSATZKOMPONENTE_LABEL"), components));
      // Only a chosen component restricts the controllers. If the library cannot name the matching
      // ones, the search list is emptied rather than left with controllers not known to fit.
      if (m_withAdditionalComponent && !FillControllerComboForAdditionalComponent(pagePath)) {
        m_searchControllerList.Clear();
      }
    }
  }
  SetStoreText(JoinStoreKey(pagePath, "ZUSATZKOMPONENTE"), StoreFlagText(m_withAdditionalComponent));
}

void ABaseFilter::UpdateVoltageToleranceLabel(const CLunexString& pagePath) {
  CLunexString label = kDefaultToleranceLabel;
  // The query writes straight into the two bound members, so the label and the bound getters give
  // the same numbers.
  if (FilterQueries::GetVoltageTolerance(m_toleranceLower, m_toleranceUpper, m_supply)) {
    label = FormatTranslatedIntegers("ABaseFilter::UpdateVoltageToleranceLabel",
                                     GetAppText("IDC_SPANNUNGSTOLERANZ_BEREICH_LABEL"), m_toleranceLower,
                                     m_toleranceUpper);
  }
  SetStoreText(JoinStoreKey(pagePath, "SPANNUNGSTOLERANZ_BEREICH"), label);
}

void ABaseFilter::UpdateParallelCheck(const CLunexString& pagePath) {
  const bool parallel = FilterQueries::GetParallelDriveFamilies(GetListName(), m_cooling, m_motorFamily);
  SetStoreText(JoinStoreKey(pagePath, "PARALLEL_CHECK_DISABLED"), StoreFlagText(!parallel));
  // A choice made for an earlier motor family is withdrawn when the new one allows no parallel
  // arrangement; otherwise it would stay set behind a disabled check box.
  if (!parallel) m_parallel = false;
  SetStoreText(JoinStoreKey(pagePath, "PARALLEL"), StoreFlagText(m_parallel));
}

void ABaseFilter::UpdateListKind(const CLunexString& /*pagePath*/) {
  // The answer goes into a local first, so a query that finds nothing leaves the current list kind
  // in place.
  int32_t listKind = 0;
  if (FilterQueries::GetListKinds(GetListName(), listKind, m_cooling, m_motorFamily)) m_listKind = listKind;
}

// ---- the whole page and its changes ----

void ABaseFilter::FillDriveFamilyDependents(const CLunexString& pagePath) {
  // Each step may correct a field the next one reads: the voltages depend on the supply, and the
  // frame size step renews the controller type from supply and voltage.
  FillAccelerationTimeCombo(pagePath);
  FillPWMFrequencyCombo(pagePath);
  FillSupplyCombo(pagePath);
  FillSupplyVoltageCombo(pagePath);
  FillMotorSizeCombo(pagePath);
}

bool ABaseFilter::FillMotorFamilyDependents(const CLunexString& pagePath, bool weightMoment) {
  FillOverTemperatureCombo(pagePath);
  // The drive family is settled before its dependents, since their queries take it. Further down,
  // the motor types need the frame size and controller type, and the additional component needs
  // the controller list.
  FillDriveFamilyCombo(pagePath);
  FillDriveFamilyDependents(pagePath);
  FillMotorTypeCombo(pagePath);
  FillControllerCombo(pagePath);
  FillOptionCombo(pagePath);
  UpdateAdditionalComponent(pagePath);
  UpdateVoltageToleranceLabel(pagePath);
  UpdateParallelCheck(pagePath);
  UpdateListKind(pagePath);
  return m_brakeOption.FillItems(CQNSStore::Root(), pagePath, m_motorFamily, weightMoment);
}

bool ABaseFilter::FillControls(const CLunexString& basePath, bool weightMoment) {
  const CLunexString page = GetPagePath(basePath);
  // Cooling comes first because the motor family query takes it, and the remaining combos depend
  // on both.
  FillCoolingCombo(page);
  FillMotorFamilyCombo(page);
  return FillMotorFamilyDependents(page, weightMoment);
}

bool ABaseFilter::ResetControls(const CLunexString& basePath, bool weightMoment) {
  // Always true.
  (void)SetDefaults();
  return FillControls(basePath, weightMoment);
}

// The fields are used as they stand and the page is not read here, so the changed choice must
// already be in the filter. The first matching group of names decides what is filled again.
bool ABaseFilter::OnComboChanged(const CLunexString& basePath, const CLunexString& controlName,
                                 bool weightMoment) {
  const CLunexString page = GetPagePath(basePath);
  // No list query takes any of these choices as input, so changing one renews nothing.
  if (ControlNameContains(controlName,
                          {"MOTORTYPE_COMBO", "UEBERTEMPERATUR_COMBO", "BESCHLEUNIGUNGSZEIT_COMBO",
                           "REGELGERAET_COMBO", "TAKTFREQUENZ_COMBO", "OPTION_COMBO"})) {
    return true;
  }
  if (ControlNameContains(controlName, {"HALTEBREMSE_COMBO"})) {
    FillMotorTypeCombo(page);
    return m_brakeOption.FillItems(CQNSStore::Root(), page, m_motorFamily, weightMoment);
  }
  if (ControlNameContains(controlName, {"ZUSATZ_CHECK"})) {
    // A library failure leaves the combo as it was and is logged by the wrapper; the change itself is taken.
    (void)FillControllerComboForAdditionalComponent(page);
    return true;
  }
  const bool cooling = ControlNameContains(controlName, {"KUEHLART_MOTOR_COMBO"});
  if (cooling || ControlNameContains(controlName, {"MOTORFAMILIE_COMBO"})) {
    // The motor families depend on the cooling, so they are renewed only when the cooling changed;
    // after a motor family change the user's new choice simply stands.
    if (cooling) FillMotorFamilyCombo(page);
    (void)FillMotorFamilyDependents(page, weightMoment);  // always true
  } else if (ControlNameContains(controlName, {"ANTRIEBSFAMILIE_COMBO"})) {
    FillDriveFamilyDependents(page);
    const CLunexString& smallServo = GetSelectionCatalogueData().smallServoFamily;
    // On a drive family change only this motor family has its motor types queried again. The test
    // for an empty code keeps a catalogue without such a family from matching an empty
    // m_motorFamily.
    if (!smallServo.IsEmpty() && m_motorFamily == smallServo) FillMotorTypeCombo(page);
    FillControllerCombo(page);
    UpdateAdditionalComponent(page);
    UpdateVoltageToleranceLabel(page);
    FillOptionCombo(page);
    UpdateListKind(page);
  } else if (ControlNameContains(controlName, {"VERSORGUNG_COMBO"})) {
    FillSupplyVoltageCombo(page);
    FillControllerCombo(page);
    UpdateAdditionalComponent(page);
    UpdateVoltageToleranceLabel(page);
  } else if (ControlNameContains(controlName, {"VERSORGUNGSSPANNUNG_COMBO"})) {
    FillControllerCombo(page);
  } else if (ControlNameContains(controlName, {"MOTORGROESSE_COMBO"})) {
    // The frame size feeds only the motor type query, so the controllers and the supply stay as
    // they are.
    FillMotorTypeCombo(page);
  }
  return true;
}
