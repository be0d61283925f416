// CMekastoCatalog.cpp - the factories, the settings file and the controller registrations.
#include "shell/app/CMekastoCatalog.h"

#include <initializer_list>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CIniFile.h"
#include "foundation/log/QNLogTrace.h"
#include "host/app/CQuindleUIApp.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/controllers/MechanicsControllerKinds.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/linear-drive/CLinearDriveControllers.h"
#include "motor-search/linear/LinearLoadMechanismControllers.h"
#include "motor-search/pot/POTRegistration.h"
#include "motor-search/roller-feed/CRollFeedIntermittedRollerFeedController.h"
#include "motor-search/types/rotary-knife/CMPRotaryKnifeRotaryKnifeController.h"
#include "motor-search/types/rotating-load/CRotatingLoadRotaryDriveController.h"
#include "motor-search/types/winder/CWinderWinderMechanicsController.h"
#include "profiles/ProfileClasses.h"
#include "profiles/editor/CFlyingCutOffController.h"
#include "profiles/editor/CRollFeedIntermittedController.h"
#include "profiles/editor/CStandardLinearController.h"
#include "profiles/editor/CStandardRotativeController.h"
#include "profiles/rotaryknife/CMPRotaryKnifeController.h"
#include "profiles/winder/CWinderController.h"
#include "selection-client/direct-selection/CDirectSelectionController.h"
#include "shell/app/AOstryHaldorDriveHandler.h"
#include "shell/app/ControllerFactories.h"
#include "shell/app/ProfileReportWriters.h"
#include "shell/data/CAdress.h"
#include "shell/data/CMekastoDataServer.h"
#include "shell/data/CMekastoPresets.h"
#include "shell/data/CMekastoUnitDataServer.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/internal/SessionPage.h"

// Supplies the product's own parts of the application catalogue: its servers, presets and drive
// handler, the dialog-to-menu table, the controller registrations and the settings page. The
// settings live in the session store below PROJECT.SETTINGS, and the presets carry them to and
// from the user INI file. The settings page works on a separate copy in the store, which reaches
// the settings only after an accepted range check. Controller registration depends on its order,
// since later entries replace earlier ones of the same name.
void CMekastoCatalog::Init() { AOstryHaldorCatalog::Init(); }

namespace {

// The initializer_list does not own its elements. The rows can keep one because they are constants
// at namespace scope, whose backing arrays live as long as the program; a row built as a local and
// copied out would dangle.
struct MenuItemRow {
  const char* item;
  std::initializer_list<const char*> dialogs;
};

// Written by menu item for easy reading, and turned round by the constructor into a lookup by
// dialog. A new dialog needs an entry here to get a menu item from this table.
const MenuItemRow kMekastoMenuItems[] = {
    {"IDC_START", {"IDD_MAIN", "IDD_START"}},
    {"IDC_ABOUT", {"IDD_ABOUT"}},
    {"IDC_PROJEKTORGANISATION", {"IDD_PROJECTLIST"}},
    {"IDC_ADRESSE", {"IDD_ADRESSES"}},
    {"IDC_MASSSYSTEM", {"IDD_MEASUREMENT_SYSTEM"}},
    {"IDC_DEFAULT_MASSEINHEITEN", {"IDD_DEFAULT_MASSEINHEITEN"}},
    {"IDC_ANTRIEBSAUSWAHL_DIREKT", {"IDD_DIRECT_SELECTION"}},
    {"IDC_MECH_BEWEGUNG", {"IDD_APPLICATION_SELECTION"}},
    {"IDC_DATEN_MECHANIK",
     {"IDD_MECHANICS", "IDD_MECHANICS_ROLLER_FEED", "IDD_MECHANICS_ROTARY_KNIFE", "IDD_TYPISCHE_REIBWERTE",
      "IDD_TYPISCHE_DICHTEN", "IDD_CALCULATION_MASS", "IDD_CALCULATION_INERTIA_WORKPIECE",
      "IDD_CALCULATION_INERTIA_TABLE", "IDD_CALCULATION_INERTIA_COUPLING", "IDD_CALCULATION_GEAR_RATIO",
      "IDD_CALCULATION_INERTIA_BELT_AND_PULLEY", "IDD_CALCULATION_INERTIA_RACK_AND_PINION",
      "IDD_CALCULATION_INERTIA_NUT", "IDD_CALCULATION_INERTIA_SPINDLE", "IDD_CALCULATION_INERTIA_ROLL_FEED",
      "IDD_CALCULATION_INERTIA_ROLLER_COUPLING", "IDD_CALCULATION_INERTIA_ROTARY_KNIFE",
      "IDD_CALCULATION_INERTIA_FEED_ROLLERS", "IDD_CALCULATION_INERTIA_STRAIGHTENING_ROLLERS"}},
    {"IDC_DATEN_BEWEGUNG",
     {"IDD_RELATIVE_ONTIME_LINEAR", "IDD_RELATIVE_ONTIME_ROTATIVE", "IDD_RELATIVE_ONTIME_ROTARY_DRIVE",
      "IDD_MOTION_PROFILE", "IDD_MOTION_PROFILE_ROTATIVE", "IDD_MOTION_PROFILE_WINDER",
      "IDD_MOTION_PROFILE_FLYING_CUTOFF", "IDD_MOTION_PROFILE_ROTARY_KNIFE", "IDD_MOTION_PROFILE_ROLL_FEED",
      "IDD_MOTION_PROFILE_IMAGE", "IDD_MOTION_PROFILE_ROTATIVE_IMAGE",
      "IDD_MOTION_PROFILE_ROTARY_KNIFE_IMAGE", "IDD_MOTION_PROFILE_FLYING_CUTOFF_IMAGE",
      "IDD_MOTION_PROFILE_ROLL_FEED_IMAGE"}},
    {"IDC_ANTRIEBSAUSWAHL",
     {"IDD_DETAILS_ROTATIVE", "IDD_DETAILS_LINEAR", "IDD_DETAILS_MAIN_SPINDLE", "IDD_DETAILS_S1",
      "IDD_MOTORSEARCH_LINEAR", "IDD_MOTORSEARCH_ROTATIVE", "IDD_MOTORSEARCH_S1",
      "IDD_MOTORSEARCH_MAIN_SPINDLE", "IDD_MOTORSEARCH_ROTARY_KNIFE"}},
    {"IDC_ANTRIEBSUEBERSICHT", {"IDD_AXIS_OVERVIEW"}},
    {"IDC_ANTRIEBSUEBERSICHT_DIREKT", {"IDD_AXIS_OVERVIEW_DIRECT"}},
    {"IDC_SONSTIGE_EINSTELLUNGEN", {"IDD_OTHER_SETTINGS"}},
    {"IDC_SPRACHEN", {"IDD_LANGUAGES"}},
    {"IDC_UPDATE", {"IDD_UPDATE"}},
    {"IDC_VORZUGSTYPEN", {"IDD_VORZUGSTYPEN"}},
};

}  // namespace

// Empties the table and then stores one entry per dialog, so it holds just the rows above. The
// first row, for example, gives two entries, IDD_MAIN and IDD_START, both with the value
// IDC_START. A dialog listed in two rows would end with the item of the later one.
CMekastoCatalog::CMekastoCatalog() {
  m_menuItems.clear();
  for (const MenuItemRow& row : kMekastoMenuItems) {
    for (const char* dialog : row.dialogs) m_menuItems[dialog] = row.item;
  }
}

// A failed load is reported to the caller through the result, whereas a failed save is only
// logged.
bool CMekastoCatalog::LoadPresets(const CLunexString& session) {
  return GetPresets(session).LoadFromIni(GetUserIniFile());
}

void CMekastoCatalog::SavePresets(const CLunexString& session) {
  // The path is fetched once, so the log names the very file that the write was tried on.
  const CLunexString file = GetUserIniFile();
  if (!GetPresets(session).SaveToIni(file))
    QNLogTrace::GetInstance().GetStream() << "CMekastoCatalog::SavePresets(): cannot write " << file << "\n";
}

bool CMekastoCatalog::RegisterControllerFactories() {
  RegisterStandInControllers(EControllerKind::MotorSelection, GetMotorSelectionControllerRegistry());
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), CDirectSelectionController::kRuntimeClass);
  RegisterLinearLoadControllers();
  RegisterLinearDriveControllers();
  RegisterRotatingLoadControllers();
  RegisterRollFeedControllers();
  RegisterRotaryKnifeMotorControllers();
  RegisterWinderMotorControllers();
  RegisterStandInControllers(EControllerKind::Mechanics, GetMechanicsControllerRegistry());
  RegisterMechanicsControllers();
  RegisterProfileClasses();
  RegisterStandInControllers(EControllerKind::MotionProfile, GetMotionProfileControllerRegistry());
  // The profile editors' own pages replace the stand-ins of their names.
  RegisterLinearProfileControllers();
  RegisterWinderProfileControllers();
  RegisterFlyingCutOffController();
  RegisterRollFeedController();
  RegisterRotativeProfileControllers();
  RegisterRotaryKnifeController();
  // The power-on-time controllers and their quick-profile page replace the stand-ins of their
  // names in both registries.
  RegisterPOTControllers();
  InstallProfileReportWriters();
  return true;
}

// The factories hand out a new object and keep no pointer to it, so its lifetime is the receiver's
// concern.
AOstryHaldorDataServer* CMekastoCatalog::CreateDataServer() { return new CMekastoDataServer(); }
AOstryHaldorUnitDataServer* CMekastoCatalog::CreateUnitDataServer() { return new CMekastoUnitDataServer(); }
AOstryHaldorPresets* CMekastoCatalog::CreatePresets(const CLunexString& session) {
  return new CMekastoPresets(session);
}

AOstryHaldorDriveHandler* CMekastoCatalog::CreateDriveHandler() { return new CMekastoDriveHandler(); }

// The label is the translated program text, a blank and the configured version, kept in the
// session's dialog variables. The flag has no influence on it.
void CMekastoCatalog::SetProgramLabel(const CLunexString& session, bool /*flag*/) {
  SetSessionText(session, "DLGDATA.DLGVARS.MEKASTO_LABEL",
                 GetAppText("IDC_PROGRAM_LABEL") + " " + GetProgramConfiguration().programVersion);
}

// The base runs first, so that the values written here are laid over whatever its new project set
// up.
bool CMekastoCatalog::NewProject(const CLunexString& session) {
  // Always true.
  (void)AOstryHaldorCatalog::NewProject(session);
  SetSessionText(session, "DLGDATA.ADDITIONAL_INFORMATION", "");
  const CLunexString iniFile = GetUserIniFile();
  // Each row ties the switch in the session to the INI section to read and to the store key that
  // receives the address.
  const struct {
    const char* useKey;
    const char* section;
    const char* addressKey;
  } addresses[] = {{"USER.USE_AS_DEFAULT", "UserAdress", "USER.ADDRESS"},
                   {"SALES.USE_AS_DEFAULT", "SalesAdress", "SALES.ADDRESS"}};
  for (const auto& address : addresses) {
    // A fresh address for each pass keeps the user's data out of the sales address. It is saved
    // even when nothing was loaded, so a switch set to "false" or a missing INI path overwrites
    // the stored address with an empty one.
    CAdress value;
    // The "use as default" settings hold unless they are "false".
    if (SessionText(session, address.useKey) != "false" && !iniFile.IsEmpty()) {
      CIniFile ini(iniFile, address.section);
      value.LoadFromIni(ini, address.section);
    }
    // Always true.
    (void)value.SaveToStore(JoinStoreKey(session, address.addressKey));
  }
  return true;
}

namespace {

// The settings the page edits, below PROJECT.SETTINGS and DLGDATA.DLGVARS.OTHER_SETTINGS.
constexpr const char* kOtherSettingsTexts[] = {"MAX_SEARCHRESULT_COUNT", "ROLL_FEED_TABLE_ROWCOUNT",
                                               "CAM_POINTS", "UPDATE_ON_START"};

}  // namespace

// The result is true on every path, so it is the handled flag that tells whether the event
// belonged to this page. It is set for INIT, accept and cancel.
bool CMekastoCatalog::OnOtherSettingsPageEvent(bool& handled, const CLunexString& session,
                                               const CLunexString& event) {
  const CLunexString page = JoinStoreKey(session, "DLGDATA.DLGVARS.OTHER_SETTINGS");
  const CLunexString settings = JoinStoreKey(session, "PROJECT.SETTINGS");
  // The target is removed before the copy so that nothing of its old content remains beside the
  // new.
  const auto copyNode = [](const CLunexString& source, const CLunexString& target) {
    CQNSStore::RemoveIfPresent(target);
    // An absent source leaves the target absent.
    (void)CQNSStore::Copy(source, target);
  };
  if (event == "INIT") {
    // An error left from an earlier attempt must not greet the user when the page opens afresh.
    ClearSessionError(session);
    // Cancel leaves the page's copy in the store, so it is dropped here; otherwise abandoned edits
    // could come back on the next visit.
    CQNSStore::RemoveIfPresent(page);
    copyNode(JoinStoreKey(settings, "SECURITY_CHECKS"), JoinStoreKey(page, "SECURITY_CHECKS"));
    for (const char* key : kOtherSettingsTexts)
      SetStoreText(JoinStoreKey(page, key), GetStoreText(JoinStoreKey(settings, key)));
  } else if (event == "IDC_UEBERNEHMEN_BUTTON") {
    const int results = CVariant(GetStoreText(JoinStoreKey(page, "MAX_SEARCHRESULT_COUNT"))).ToInt();
    const int rows = CVariant(GetStoreText(JoinStoreKey(page, "ROLL_FEED_TABLE_ROWCOUNT"))).ToInt();
    const char* error = nullptr;
    // Both limits are inclusive: 5 and 500 pass, 4 and 501 are refused. The row count is tested
    // only when the result count is good, so with 4 results and 300 rows just the first error is
    // reported.
    if (results < 5 || results > 500) {
      error = "ERROR_MAX_SEARCHRESULT_OUT_OF_BOUNDS";
    } else if (rows < 5 || rows > 200) {
      error = "ERROR_ROLL_FEED_TABLE_ROWCOUNT_OUT_OF_BOUNDS";
    }
    if (error != nullptr) {
      // Nothing has been copied yet, so the settings keep their former values while the page keeps
      // the refused entries for correction.
      SetSessionError(session, error);
      SetSubmitEventDoNothing(session);
    } else {
      // Reached only when both numbers passed, so the settings are taken over together. They must
      // be in the store before SavePresets is called.
      copyNode(JoinStoreKey(page, "SECURITY_CHECKS"), JoinStoreKey(settings, "SECURITY_CHECKS"));
      for (const char* key : kOtherSettingsTexts)
        SetStoreText(JoinStoreKey(settings, key), GetStoreText(JoinStoreKey(page, key)));
      // A file that cannot be written is logged; the settings stay in effect for the session.
      SavePresets(session);
    }
  } else if (event != "IDC_ABBRECHEN_BUTTON") {
    // An event unknown to this page leaves handled as the caller set it. Cancel does not come
    // here: it goes on to the common end and counts as handled, with the settings untouched.
    return true;
  }
  handled = true;
  return true;
}
