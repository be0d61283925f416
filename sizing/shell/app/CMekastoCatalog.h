// CMekastoCatalog.h - the product's application catalogue: its servers, settings and controllers.
//
// The data servers work on "MEKASTO_DB" (and the catalogue's "SYSTEM_DB"); the presets mirror
// the user INI file of the running application. The controller registries get every class an
// axis may name: the classes of the libraries that implement them, and a stand-in for each
// class whose library has not registered one (ControllerFactories.h).
#pragma once

#include "shell/app/AOstryHaldorCatalog.h"

class CMekastoCatalog : public AOstryHaldorCatalog {
public:
  // Fills the menu-item table.
  CMekastoCatalog();
  void Init() override;
  [[nodiscard]] bool LoadPresets(const CLunexString& session) override;
  void SavePresets(const CLunexString& session) override;
  // Registers the 41 controller classes: 24 motor-selection, then 10 mechanics, then 7
  // motion-profile controllers. Registering again replaces the same entries; true.
  bool RegisterControllerFactories() override;
  // The base's new project, then the additional information emptied and the user and sales
  // addresses taken from the user INI file ("UserAdress", "SalesAdress") where the settings
  // say so, else empty.
  bool NewProject(const CLunexString& session) override;

protected:
  // The settings page: INIT copies the settings into DLGDATA.DLGVARS.OTHER_SETTINGS, accept
  // takes them back after the range checks (5..500 search results, 5..200 table rows) and
  // writes the user INI file.
  [[nodiscard]] bool OnOtherSettingsPageEvent(bool& handled, const CLunexString& session,
                                              const CLunexString& event) override;
  AOstryHaldorDriveHandler* CreateDriveHandler() override;
  void SetProgramLabel(const CLunexString& session, bool flag) override;
  AOstryHaldorDataServer* CreateDataServer() override;
  AOstryHaldorUnitDataServer* CreateUnitDataServer() override;
  AOstryHaldorPresets* CreatePresets(const CLunexString& session) override;
};
