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
  bool LoadPresets() override;
  void SavePresets() override;
  // Registers the 41 controller classes: 24 motor-selection, then 10 mechanics, then 7
  // motion-profile controllers. Registering again replaces the same entries; true.
  bool RegisterControllerFactories() override;

protected:
  AOstryHaldorDataServer* CreateDataServer() override;
  AOstryHaldorUnitDataServer* CreateUnitDataServer() override;
  AOstryHaldorPresets* CreatePresets() override;
};
