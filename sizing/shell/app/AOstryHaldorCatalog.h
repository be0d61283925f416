// AOstryHaldorCatalog.h - the sizing application's hub object: its servers, settings and flags.
//
// One object per program, made by the application on first use and initialised once during
// start-up. It owns the application data server, the unit data server, the presets and the
// default units, each made on first use through the factory of the derived catalogue, and
// destroyed with the catalogue. The program-wide flags (first start, new project, has file)
// are shared by every browser session; they are touched on the catalogue thread only.
#pragma once

#include <map>
#include <memory>

#include "foundation/text/CLunexString.h"

class AOstryHaldorDataServer;
class AOstryHaldorPresets;
class AOstryHaldorUnitDataServer;
class CDefaultUnits;

class AOstryHaldorCatalog {
public:
  AOstryHaldorCatalog();
  virtual ~AOstryHaldorCatalog();
  AOstryHaldorCatalog(const AOstryHaldorCatalog&) = delete;
  AOstryHaldorCatalog& operator=(const AOstryHaldorCatalog&) = delete;

  // Sets the first-start and new-project flags, clears the has-file flag, fills the controller
  // registries and reads the program configuration from the application database. Derived
  // catalogues call this one.
  virtual void Init() = 0;

  // A page event of the session's dialog: the dialog and its menu-tree item go into the
  // session's dialog variables ("DLGDATA.DLGVARS.QNCURRENTDLG", "...MENUTREEITEM"); the exit
  // button of any page posts the close command (parameter 0) to the main window. True.
  virtual bool OnEvent(const CLunexString& sessionPath, const CLunexString& event,
                       const CLunexString& dialogId);
  // The menu-tree item the dialog highlights, "" for a dialog not in the table; a details page
  // of a direct selection highlights "IDC_ANTRIEBSAUSWAHL_DIREKT".
  CLunexString GetMenuTreeItem(const CLunexString& dialogId, const CLunexString& sessionPath) const;

  // The owned servers and settings, made on first use.
  AOstryHaldorDataServer& GetDataServer();
  AOstryHaldorUnitDataServer& GetUnitDataServer();
  AOstryHaldorPresets& GetPresets();
  CDefaultUnits& GetDefaultUnits();

  // The presets from the user INI file; false when it does not exist.
  virtual bool LoadPresets() = 0;
  // The presets into the user INI file.
  virtual void SavePresets() = 0;

  bool IsFirstStart() const { return m_firstStart; }
  bool IsNewProject() const { return m_newProject; }
  bool HasFile() const { return m_hasFile; }

protected:
  // Dialog id -> menu-tree item; the derived catalogue fills it.
  std::map<CLunexString, CLunexString> m_menuItems;

  // The factories: each answers a new object the catalogue then owns; never null.
  virtual AOstryHaldorDataServer* CreateDataServer() = 0;
  virtual AOstryHaldorUnitDataServer* CreateUnitDataServer() = 0;
  virtual AOstryHaldorPresets* CreatePresets() = 0;
  // Fills the three controller registries; true.
  virtual bool RegisterControllerFactories() = 0;

private:
  std::unique_ptr<AOstryHaldorDataServer> m_dataServer;
  std::unique_ptr<AOstryHaldorPresets> m_presets;
  std::unique_ptr<AOstryHaldorUnitDataServer> m_unitDataServer;
  std::unique_ptr<CDefaultUnits> m_defaultUnits;
  bool m_firstStart = true;
  bool m_newProject = true;
  bool m_hasFile = false;
};
