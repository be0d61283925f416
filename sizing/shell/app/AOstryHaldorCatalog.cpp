// AOstryHaldorCatalog.cpp - initialisation and the owned objects of the application catalogue.
#include "shell/app/AOstryHaldorCatalog.h"

#include <cassert>

#include "mechanics/framework/PageUtilities.h"
#include "shell/app/AOstryHaldorApp.h"
#include "shell/app/COstryHaldorMainFrame.h"

#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/AOstryHaldorPresets.h"
#include "shell/data/AOstryHaldorUnitDataServer.h"
#include "shell/data/CDefaultUnits.h"
#include "shell/data/ProgramConfiguration.h"

AOstryHaldorCatalog::AOstryHaldorCatalog() = default;

// The default units refer to the unit data server: they go first.
AOstryHaldorCatalog::~AOstryHaldorCatalog() { m_defaultUnits.reset(); }

void AOstryHaldorCatalog::Init() {
  m_firstStart = true;
  m_newProject = true;
  m_hasFile = false;
  (void)RegisterControllerFactories();
  (void)GetDataServer().ReadConfiguration(GetProgramConfiguration());
}

AOstryHaldorDataServer& AOstryHaldorCatalog::GetDataServer() {
  if (!m_dataServer) m_dataServer.reset(CreateDataServer());
  assert(m_dataServer && "the catalogue's data-server factory answered no object");
  return *m_dataServer;
}

AOstryHaldorUnitDataServer& AOstryHaldorCatalog::GetUnitDataServer() {
  if (!m_unitDataServer) m_unitDataServer.reset(CreateUnitDataServer());
  assert(m_unitDataServer && "the catalogue's unit-data-server factory answered no object");
  return *m_unitDataServer;
}

AOstryHaldorPresets& AOstryHaldorCatalog::GetPresets() {
  if (!m_presets) m_presets.reset(CreatePresets());
  assert(m_presets && "the catalogue's presets factory answered no object");
  return *m_presets;
}

CDefaultUnits& AOstryHaldorCatalog::GetDefaultUnits() {
  if (!m_defaultUnits) m_defaultUnits = std::make_unique<CDefaultUnits>(GetUnitDataServer());
  return *m_defaultUnits;
}

CLunexString AOstryHaldorCatalog::GetMenuTreeItem(const CLunexString& dialogId,
                                                  const CLunexString& sessionPath) const {
  const auto found = m_menuItems.find(dialogId);
  if (found == m_menuItems.end()) return CLunexString();
  const bool details = dialogId == "IDD_DETAILS_ROTATIVE" || dialogId == "IDD_DETAILS_LINEAR" ||
                       dialogId == "IDD_DETAILS_S1" || dialogId == "IDD_DETAILS_MAIN_SPINDLE";
  if (details && GetStoreText(sessionPath + ".DLGDATA.DLGVARS.SELECTION_TYPE") == "DIRECT")
    return "IDC_ANTRIEBSAUSWAHL_DIREKT";
  return found->second;
}

bool AOstryHaldorCatalog::OnEvent(const CLunexString& sessionPath, const CLunexString& event,
                                  const CLunexString& dialogId) {
  SetStoreText(sessionPath + ".DLGDATA.DLGVARS.QNCURRENTDLG", dialogId);
  SetStoreText(sessionPath + ".DLGDATA.DLGVARS.MENUTREEITEM", GetMenuTreeItem(dialogId, sessionPath));
  if (event == "IDC_EXIT_BUTTON") (void)PostToMainWindow(COstryHaldorMainFrame::kCloseCommand, 0);
  return true;
}
