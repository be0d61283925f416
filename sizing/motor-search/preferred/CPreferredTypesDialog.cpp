// CPreferredTypesDialog.cpp - the events, conditions and lists of the preferred-types page.
#include "motor-search/preferred/CPreferredTypesDialog.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/corvane/StringListConversions.h"
#include "selection-client/filters/FilterQueries.h"

namespace {

// Runs the preferred-types page: the conditions chosen there narrow a list of available types,
// from which the user moves entries into a working copy of the preferred ones. The conditions
// depend on one another, so each fill queries with the values settled before it, and a change
// refills those that follow before the available list is rebuilt. Import, adding and deleting
// change the working copy alone; the default file is written when the page is applied with the use
// check on. Values travel through the store under the page root, while the use flag lives in the
// project settings.
constexpr const char* kPreferredTypesPage = "DLGDATA.DLGVARS.IDD_VORZUGSTYPEN";
constexpr const char* kUsePreferredTypesKey = "PROJECT.SETTINGS.USE_PREFERRED_TYPES";
constexpr const char* kActualList = "ACTUAL_MOTORS";
constexpr const char* kPreferredList = "PREFERRED_MOTORS";
// The actual list asks the library for this supply voltage, whatever the condition says.
constexpr double kActualListVoltage = 230.0;
// Open: the file and its folder must exist, read-only files hidden; save: asks before replacing.
constexpr unsigned kPreferredTypesOpenFlags = 0x1806;
constexpr unsigned kPreferredTypesSaveFlags = 0x806;

CLunexString PreferredTypesSetting(const char* name) {
  return GetStoreText(CLunexString("CATALOG.PREFERREDTYPES.") + name);
}

// "true" unless the setting is exactly "false".
CLunexString HiddenButtonSetting(const char* name) {
  return PreferredTypesSetting(name) == "false" ? "false" : "true";
}

bool ConditionOffers(const CLunexStringList& list, const CLunexString& value) {
  // Find gives a position, so 0 is a hit on the first entry.
  return list.Find(value) >= 0;
}

// The choices of a condition control, its texts the translations of prefix + choice (without a
// prefix the choice itself, "_ALL_" its translation).
void WritePreferredTypesConditionItems(const CLunexString& root, const char* name,
                                       const CLunexStringList& choices, const char* prefix) {
  const CLunexString combo = JoinStoreKey(root, CLunexString(name) + "_COMBO");
  // The old choices go first, as a shorter new list would otherwise leave some of them behind.
  CQNSStore::RemoveIfPresent(combo);
  const CLunexString items = JoinStoreKey(combo, CLunexString(name) + "_ITEMS");
  for (int index = 0; index < choices.GetSize(); ++index) {
    const CLunexString& choice = choices[index];
    CLunexString text = choice;
    if (*prefix != '\0') {
      // The prefix and the choice together form the text key: "NETZ_" and "400" look up
      // "NETZ_400".
      text = GetAppText(prefix + choice);
    } else if (choice == corvane_text::kAllEntry) {
      text = GetAppText(choice);
    }
    const CLunexString item = MakeIndexedKey(items, index);
    // The id stays the untranslated choice, because the value read back from the page is compared
    // with the choices and handed to the filter queries.
    SetStoreText(item + ".id", choice);
    SetStoreText(item + ".text", text);
  }
}

// A value no longer offered becomes the second choice (the first for the motor size or when
// there is only one).
void FillPreferredTypesCondition(const CLunexString& root, const char* name, CLunexString& value,
                                 const CLunexStringList& choices, const char* prefix, bool motorSize) {
  // value is the dialog's own member, so the correction made here is what the following fills
  // query with. For choices "_ALL_", "A", "B" and a held "C" it becomes "A", or "_ALL_" for the
  // motor size.
  if (!ConditionOffers(choices, value))
    value = choices.GetSize() >= 2 && !motorSize ? choices[1] : choices[0];
  WritePreferredTypesConditionItems(root, name, choices, prefix);
  if (!value.empty()) SetStoreText(JoinStoreKey(root, name), value);
}

}  // namespace

CPreferredTypesSettings CPreferredTypesSettings::Read() {
  CPreferredTypesSettings settings;
  CLunexStringList families;
  families.Split(PreferredTypesSetting("MOTOR_FAMILIES"), '|', false);
  settings.motorFamilies.assign(families.begin(), families.end());
  settings.defaultMotorFamily = PreferredTypesSetting("DEFAULT_MOTOR_FAMILY");
  settings.defaultDriveFamily = PreferredTypesSetting("DEFAULT_DRIVE_FAMILY");
  settings.defaultMotorSize = PreferredTypesSetting("DEFAULT_MOTOR_SIZE");
  settings.sizeFamily = PreferredTypesSetting("SIZE_FAMILY");
  CLunexStringList pair;
  pair.Split(PreferredTypesSetting("CONTROLLER_PAIR"), '|', true);
  // WriteActualList compares the controller with the first code and puts the second in its place;
  // an empty first code switches that exchange off.
  settings.controllerPairFirst = pair.GetAt(0);
  settings.controllerPairReplacement = pair.GetAt(1);
  return settings;
}

bool CPreferredTypesSettings::IsMotorType(const CLunexString& type) const {
  // The comparison takes the first three characters, so "ABC-12" is a motor when "ABC" is listed.
  // A shorter type is compared whole, and with no families configured each type counts as a
  // controller.
  const CLunexString family = type.substr(0, 3);
  for (const CLunexString& code : motorFamilies) {
    if (code == family) return true;
  }
  return false;
}

CPreferredTypesDialog::CPreferredTypesDialog() { SetDefaults(); }

void CPreferredTypesDialog::SetDefaults() {
  // The settings are read again with each reset, before the family and size defaults are taken
  // from them. The working copy is not part of the reset, so unsaved additions survive.
  m_settings = CPreferredTypesSettings::Read();
  m_listKind = "ROTATIVE";
  m_cooling = "ohne Luefter";
  m_motorFamily = m_settings.defaultMotorFamily;
  m_driveFamily = m_settings.defaultDriveFamily;
  m_motorSize = m_settings.defaultMotorSize;
  // Starts empty, and FillSupply then picks a supply from the choices if an empty one is not
  // offered.
  m_supply.clear();
  m_supplyVoltage = "400";
}

bool CPreferredTypesDialog::OnDialogEvent(const CLunexString& session, const CLunexString& event) {
  const CLunexString root = JoinStoreKey(session, kPreferredTypesPage);
  // The page shown again after its file dialog says what the import or export gave.
  if (event != "INIT" || !m_fileDialogAsked) SetStoreText(JoinStoreKey(root, "ERROR_MESSAGE"), "");
  const bool fileEvent =
      event == "IDC_VORZUGSTYPEN_LADEN_BUTTON" || event == "IDC_VORZUGSTYPEN_SPEICHERN_BUTTON";
  if (event == "INIT") {
    // After a file dialog the user's conditions are still on the page and are taken over; in a
    // fresh opening they would be leftovers, so the defaults apply instead.
    if (m_fileDialogAsked) {
      ReadConditions(root);
    } else {
      SetDefaults();
    }
    // Cleared only now because both the error line and the choice between reading and defaults
    // depend on it; the next INIT counts as a fresh opening again.
    m_fileDialogAsked = false;
    SetStoreText(JoinStoreKey(root, "LISTEN"), m_listKind);
    // The order follows the dependencies: the motor family needs the cooling, the drive family
    // needs both, the size and the supply need all three, and the voltage needs the supply as
    // well.
    FillCooling(root);
    FillMotorFamily(root);
    FillDriveFamily(root);
    FillMotorSize(root);
    FillSupply(root);
    FillSupplyVoltage(root);
    WriteUseCheck(session, root);
    SetStoreText(JoinStoreKey(root, "HIDE_IMPORT_BUTTON"), HiddenButtonSetting("HIDEIMPORT"));
    SetStoreText(JoinStoreKey(root, "HIDE_EXPORT_BUTTON"), HiddenButtonSetting("HIDEEXPORT"));
    WriteActualList(root);
    WritePreferredList(root);
    return true;
  }
  // Set again with each event other than INIT, so the flag survives only when INIT comes directly
  // after the import or export.
  m_fileDialogAsked = fileEvent;
  ReadConditions(root);
  if (event.Find("_COMBO") >= 0 || event.Find("_RADIO") >= 0) {
    OnConditionChanged(root, event);
  } else if (event == "IDC_UEBERNEHMEN_BUTTON") {
    // The check is copied into the project setting first, since the next line decides by that
    // setting whether the file is saved. With the check off the working copy stays in memory and
    // no file is written.
    ReadUseCheck(session, root);
    if (GetStoreText(JoinStoreKey(session, kUsePreferredTypesKey)) == "true") {
      CLunexString message;
      if (!SavePreferredTypesDefault(m_workingCopy, message)) {
        SetStoreText(JoinStoreKey(root, "ERROR_MESSAGE"), message);
        // The page stays and says why its file was not written.
        SetSubmitEventDoNothing(session);
      }
    }
  } else if (event == "IDC_VORZUGSTYPEN_LADEN_BUTTON") {
    Import(root);
    // Written even when the import failed or was cancelled; the list then shows the unchanged
    // working copy.
    WritePreferredList(root);
  } else if (event == "IDC_VORZUGSTYPEN_SPEICHERN_BUTTON") {
    Export(root);
  } else if (event == "IDC_HINZUFUEGEN_BUTTON" || event == "IDC_LOESCHEN_BUTTON") {
    CLunexStringList motors;
    CLunexStringList controllers;
    if (event == "IDC_HINZUFUEGEN_BUTTON") {
      // Types are sorted into motors and controllers by their family code, not by where they stood
      // in the list.
      TakeSelection(root, kActualList, motors, controllers);
      m_workingCopy.AddMotors(motors);
      m_workingCopy.AddControllers(controllers);
    } else {
      TakeSelection(root, kPreferredList, motors, controllers);
      // How many were erased does not matter: a type not in the set is simply not there.
      (void)m_workingCopy.RemoveMotors(motors);
      (void)m_workingCopy.RemoveControllers(controllers);
    }
    WritePreferredList(root);
  } else if (event == "IDC_VORZUGSTYPEN_BENUTZEN_CHECK") {
    ReadUseCheck(session, root);
    // Writing back after reading brings PREFERRED_TYPES_DISABLED in line with the new state of the
    // check.
    WriteUseCheck(session, root);
  }
  // The fills may have replaced conditions no longer offered, so the page gets the members back
  // unless the event leaves or applies the page.
  if (event != "EXIT" && event != "IDC_UEBERNEHMEN_BUTTON" && event != "IDC_ZURUECK_BUTTON")
    WriteConditions(root);
  return true;
}

void CPreferredTypesDialog::ReadConditions(const CLunexString& root) {
  const std::pair<const char*, CLunexString*> conditions[] = {{"LISTEN", &m_listKind},
                                                              {"KUEHLUNG", &m_cooling},
                                                              {"MOTORFAMILIE", &m_motorFamily},
                                                              {"ANTRIEBSFAMILIE", &m_driveFamily},
                                                              {"MOTORGROESSE", &m_motorSize},
                                                              {"VERSORGUNG", &m_supply},
                                                              {"VERSORGUNGSSPANNUNG", &m_supplyVoltage}};
  for (const auto& [name, value] : conditions) *value = GetStoreText(JoinStoreKey(root, name));
  // The list kind is an argument of most filter queries and has no empty meaning here, so a page
  // without one counts as rotative.
  if (m_listKind.empty()) m_listKind = "ROTATIVE";
}

void CPreferredTypesDialog::WriteConditions(const CLunexString& root) const {
  // The keys must match those in ReadConditions; a condition missing from one of the two tables
  // would be lost or go stale between events.
  const std::pair<const char*, const CLunexString*> conditions[] = {
      {"LISTEN", &m_listKind},
      {"KUEHLUNG", &m_cooling},
      {"MOTORFAMILIE", &m_motorFamily},
      {"ANTRIEBSFAMILIE", &m_driveFamily},
      {"MOTORGROESSE", &m_motorSize},
      {"VERSORGUNG", &m_supply},
      {"VERSORGUNGSSPANNUNG", &m_supplyVoltage}};
  for (const auto& [name, value] : conditions) SetStoreText(JoinStoreKey(root, name), *value);
}

void CPreferredTypesDialog::OnConditionChanged(const CLunexString& root, const CLunexString& event) {
  // Another list kind can invalidate all the conditions, so the refill starts at the cooling. Each
  // branch below starts one condition further on, because a choice affects only what follows it.
  if (event.Find("_RADIO") >= 0) {
    FillCooling(root);
    FillMotorFamily(root);
    FillDriveFamily(root);
    FillSupply(root);
    FillSupplyVoltage(root);
    FillMotorSize(root);
  } else if (event == "KUEHLART_MOTOR_COMBO") {
    FillMotorFamily(root);
    FillDriveFamily(root);
    FillSupply(root);
    FillSupplyVoltage(root);
    FillMotorSize(root);
  } else if (event == "MOTORFAMILIE_COMBO") {
    FillDriveFamily(root);
    FillSupply(root);
    FillSupplyVoltage(root);
    FillMotorSize(root);
  } else if (event == "ANTRIEBSFAMILIE_COMBO") {
    FillSupply(root);
    FillSupplyVoltage(root);
    // The drive family matters for the sizes only with the configured size family; for other motor
    // families the size list is left as it stands.
    if (!m_settings.sizeFamily.empty() && m_motorFamily == m_settings.sizeFamily) FillMotorSize(root);
  } else if (event == "VERSORGUNG_COMBO") {
    FillSupplyVoltage(root);
  } else if (event != "VERSORGUNGSSPANNUNG_COMBO" && event != "MOTORGROESSE_COMBO") {
    return;
  }
  WriteActualList(root);
}

void CPreferredTypesDialog::FillCooling(const CLunexString& root) {
  CLunexStringList choices;
  // When the query fails, the choices on the page and the held value both stay as they were; the
  // other fills, apart from the motor size, do the same.
  if (FilterQueries::GetCoolingTypes(m_listKind, choices))
    FillPreferredTypesCondition(root, "KUEHLUNG", m_cooling, choices, "COOLING_", false);
}

void CPreferredTypesDialog::FillMotorFamily(const CLunexString& root) {
  CLunexStringList choices;
  if (FilterQueries::GetMotorShortTypes(m_listKind, choices, m_cooling))
    FillPreferredTypesCondition(root, "MOTORFAMILIE", m_motorFamily, choices, "", false);
}

void CPreferredTypesDialog::FillDriveFamily(const CLunexString& root) {
  CLunexStringList choices;
  if (FilterQueries::GetDriveFamilies(m_listKind, choices, m_cooling, m_motorFamily))
    FillPreferredTypesCondition(root, "ANTRIEBSFAMILIE", m_driveFamily, choices, "", false);
}

void CPreferredTypesDialog::FillMotorSize(const CLunexString& root) {
  CLunexStringList choices;
  // A successful query may still give no sizes, and the fill needs at least one choice to fall
  // back on.
  if (FilterQueries::GetMotorSizes(choices, m_cooling, m_driveFamily, m_motorFamily) &&
      choices.GetSize() > 0) {
    FillPreferredTypesCondition(root, "MOTORGROESSE", m_motorSize, choices, "", true);
    return;
  }
  // Without sizes the control loses its choices and the value is emptied on both sides, so that
  // the motor query is not narrowed by a size of an earlier family.
  CQNSStore::RemoveIfPresent(JoinStoreKey(root, "MOTORGROESSE_COMBO"));
  m_motorSize.clear();
  SetStoreText(JoinStoreKey(root, "MOTORGROESSE"), "");
}

void CPreferredTypesDialog::FillSupply(const CLunexString& root) {
  CLunexStringList choices;
  if (FilterQueries::GetSupplies(m_listKind, choices, m_cooling, m_motorFamily, m_driveFamily))
    FillPreferredTypesCondition(root, "VERSORGUNG", m_supply, choices, "", false);
}

void CPreferredTypesDialog::FillSupplyVoltage(const CLunexString& root) {
  CLunexStringList choices;
  // Takes the supply as its last condition, hence FillSupply has to run before this one.
  if (FilterQueries::GetVoltages(m_listKind, choices, m_cooling, m_motorFamily, m_driveFamily, m_supply))
    FillPreferredTypesCondition(root, "VERSORGUNGSSPANNUNG", m_supplyVoltage, choices, "NETZ_", false);
}

void CPreferredTypesDialog::WriteActualList(const CLunexString& root) {
  CLunexString controller;
  CLunexStringList controllers;
  if (FilterQueries::GetRegulators(m_listKind, controllers, m_cooling, m_motorFamily, m_driveFamily, m_supply,
                                   m_supplyVoltage)) {
    // The first controller answered stands for the whole selection; if the query fails, controller
    // stays empty and the queries below run with that.
    controller = controllers.GetAt(0);
    // The exchange needs exactly two answers. With the pair "A|B", the answers "A", "C" give "B",
    // while "A", "C", "D" keep "A".
    if (controllers.GetSize() == 2 && !m_settings.controllerPairFirst.empty() &&
        controller == m_settings.controllerPairFirst)
      controller = m_settings.controllerPairReplacement;
  }
  CLunexStringList types;
  // Without motor types the list shows the controller types alone.
  (void)FilterQueries::GetMotorTypes(types, m_driveFamily, m_cooling, m_motorFamily, m_motorSize, controller,
                                     -1, kActualListVoltage);
  CLunexStringList controllerTypes;
  // The integrated-servo family without a controller answers no controller types (the query
  // gives "_ALL_" alone, which the list leaves out).
  if (FilterQueries::GetRegulatorTypes(m_cooling, m_driveFamily, m_motorFamily, controller,
                                       kActualListVoltage, controllerTypes)) {
    // Controller types are appended behind the motors, which gives one list for both kinds;
    // TakeSelection separates them again.
    for (const CLunexString& type : controllerTypes) types.Add(type);
  }
  const CLunexString list = JoinStoreKey(root, CLunexString(kActualList) + "_LIST");
  CQNSStore::RemoveIfPresent(list);
  const CLunexString items = JoinStoreKey(list, CLunexString(kActualList) + "_ITEMS");
  for (int index = 0; index < types.GetSize(); ++index) {
    if (types[index] == corvane_text::kAllEntry) continue;
    const CLunexString item = MakeIndexedKey(items, index);
    SetStoreText(item + ".id", types[index]);
    SetStoreText(item + ".text", types[index]);
  }
}

void CPreferredTypesDialog::WritePreferredList(const CLunexString& root) const {
  m_workingCopy.WriteToPage(root, kPreferredList);
}

void CPreferredTypesDialog::TakeSelection(const CLunexString& root, const char* list,
                                          CLunexStringList& motors, CLunexStringList& controllers) const {
  const CLunexString key = JoinStoreKey(root, list);
  CLunexStringList selected;
  selected.Split(GetStoreText(key), '|', false);
  for (const CLunexString& type : selected) (m_settings.IsMotorType(type) ? motors : controllers).Add(type);
  // Emptying the selection keeps a later add or delete from taking the same entries again.
  SetStoreText(key, "");
}

void CPreferredTypesDialog::WriteUseCheck(const CLunexString& session, const CLunexString& root) const {
  const bool on = GetStoreText(JoinStoreKey(session, kUsePreferredTypesKey)) == "true";
  SetStoreText(JoinStoreKey(root, "VORZUGSTYPEN_BENUTZEN_CHECK"), on ? "true" : "false");
  SetStoreText(JoinStoreKey(root, "PREFERRED_TYPES_DISABLED"), on ? "false" : "true");
}

void CPreferredTypesDialog::ReadUseCheck(const CLunexString& session, const CLunexString& root) const {
  CLunexString check;
  // A missing check counts as off, whereas a stored value other than "false", even an empty one,
  // counts as on. The project setting itself receives just "true" or "false".
  if (!CQNSStore::GetString(JoinStoreKey(root, "VORZUGSTYPEN_BENUTZEN_CHECK"), check)) check = "false";
  SetStoreText(JoinStoreKey(session, kUsePreferredTypesKey), check != "false" ? "true" : "false");
}

// The dialogs are titled by the page's own buttons: the catalogue's load and save texts name the
// axis files of the project list.
void CPreferredTypesDialog::Import(const CLunexString& root) {
  if (!IsInternetServerInCDMode()) {
    SetStoreText(JoinStoreKey(root, "ERROR_MESSAGE"),
                 GetAppText("ERROR_PREFERRED_TYPES_IMPORT_INTERNETVERSION"));
    return;
  }
  CLunexString path;
  // A cancelled dialog or an empty path ends the import without a message and leaves the working
  // copy alone.
  if (ShowFileDialog(GetAppText("PreferredTypesFilterString"), path, true, "ipt", "",
                     GetAppText("TEXT_PT_IMPORT"), kPreferredTypesOpenFlags) != 1 ||
      path.empty())
    return;
  CPreferredTypes read;
  CLunexString message;
  if (CPreferredTypes::ReadFile(path, read, message)) {
    // The file replaces the working copy rather than being merged into it: entries added before
    // the import are gone unless the file holds them. The default file changes only when the page
    // is applied.
    m_workingCopy = read;
  } else {
    SetStoreText(JoinStoreKey(root, "ERROR_MESSAGE"), message);
  }
}

void CPreferredTypesDialog::Export(const CLunexString& root) {
  if (!IsInternetServerInCDMode()) {
    SetStoreText(JoinStoreKey(root, "ERROR_MESSAGE"),
                 GetAppText("ERROR_PREFERRED_TYPES_EXPORT_INTERNETVERSION"));
    return;
  }
  CLunexString path;
  if (ShowFileDialog(GetAppText("PreferredTypesFilterString"), path, false, "ipt", "",
                     GetAppText("TEXT_PT_EXPORT"), kPreferredTypesSaveFlags) != 1 ||
      path.empty())
    return;
  // Exports the working copy as it stands, including changes not yet applied. The log gets the
  // failed step from WriteFile, and the page gets the general save text.
  if (!m_workingCopy.WriteFile(path))
    SetStoreText(JoinStoreKey(root, "ERROR_MESSAGE"), GetAppText("ERROR_PREFERRED_TYPES_SAVE"));
}
