// COstryHaldorCatalogSystem.h - the application's catalogue system: every new browser session
// starts with the main window's title in its dialog data.
#pragma once

#include "host/catalog/CQNCatalogSystem.h"

class COstryHaldorCatalogSystem : public CQNCatalogSystem {
public:
  using CQNCatalogSystem::CQNCatalogSystem;

  // The runtime's session, titled; null (no title) when none was made.
  QNInternetSession* CreateSession() override;
  // <session>.DLGDATA.MAIN_TITLE = the translation of "IDD_APP_TITLE".
  virtual void SetMainTitle(const CLunexString& sessionPath);
};
