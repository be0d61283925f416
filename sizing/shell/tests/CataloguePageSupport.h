// CataloguePageSupport.h - a page of the built sizing catalogue as the program serves it: the
// catalogue's settings script (its component patterns), its page script and its transform script
// run on a template in a temporary program folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "host/page/PantraBuiltins.h"
#include "host/tests/HostTestSupport.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"
#include "shell/tests/CatalogueDatabaseSupport.h"

// Runs a script of the folder on the session's store path (none: the store's root).
inline void RunCatalogueScript(const char* session, const char* script) {
  QNBExecuter executer;
  QNB::TextMap texts;
  QNB::OBVal result;
  executer.ExecScript(result, &texts, session, script, nullptr);
}

// The folder holds the catalogue's settings, page and transform scripts and one template; the
// settings script has run, so the component patterns are in the store. The working folder is the
// program folder while the renderer lives (the host scope restores it).
class CCataloguePageRenderer {
public:
  explicit CCataloguePageRenderer(const std::string& dialog) : m_dialog(dialog) {
    EXPECT_GT(QNB::LinkHostBuiltins(), 0);
    const std::string program = MEKASTO_PROGRAM_FOLDER;
    // Scripts end in ".b" until the settings name their own ending, ".ob".
    m_folder.Write("scripts/init.b", CHostProgramFolder::ReadHostFile(program + "/init.ob"));
    m_folder.Write("scripts/BuildDlgVars.ob",
                   CHostProgramFolder::ReadHostFile(program + "/scripts/BuildDlgVars.ob"));
    // The page file the script would take from the program's temporary files is named here.
    std::string transform = CHostProgramFolder::ReadHostFile(program + "/scripts/PANTRATRANSFORM.ob");
    const std::string tempFile = "gettempfile(\"\", \"htm\")";
    const size_t at = transform.find(tempFile);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
      transform.replace(at, tempFile.size(), "\"" + m_folder.PathOf("page.htm") + "\"");
    m_folder.Write("scripts/PANTRATRANSFORM.ob", transform);
    m_folder.Write("page.xml", CatalogueTemplates({dialog}).at(dialog));
    std::filesystem::current_path(m_folder.Path());
    // The settings script runs before any session, on the store's root.
    RunCatalogueScript(nullptr, "init");
    EXPECT_TRUE(CQNSStore::Exists("PANTRA.MAP_COMPONENTS.combobox"));
  }
  ~CCataloguePageRenderer() {
    CQNSStore::RemoveIfPresent("PANTRA");
    CQNSStore::RemoveIfPresent("PANTRATRANSFORM");
    CQNSStore::RemoveIfPresent("MIMETYPE");
  }
  CCataloguePageRenderer(const CCataloguePageRenderer&) = delete;
  CCataloguePageRenderer& operator=(const CCataloguePageRenderer&) = delete;

  // The page's own script (the dialog variables of the page shown), as the program runs it after
  // the controller has written the page.
  void BuildDialogVariables(const std::string& session) const {
    EXPECT_TRUE(CQNSStore::SetString(session + ".AKTUELLE_MASKE", m_dialog));
    RunCatalogueScript(session.c_str(), "BuildDlgVars");
  }
  // The HTML page of the template for the session's store values.
  std::string Render(const std::string& session) const {
    EXPECT_TRUE(CQNSStore::SetString(session + ".PANTRATRANSFORM.DLG_ID", m_dialog));
    EXPECT_TRUE(CQNSStore::SetString(session + ".PANTRATRANSFORM.INFILE", m_folder.PathOf("page.xml")));
    std::filesystem::remove(m_folder.PathOf("page.htm"));
    RunCatalogueScript(session.c_str(), "PANTRATRANSFORM");
    return m_folder.Read("page.htm");
  }

private:
  std::string m_dialog;
  CHostProgramFolder m_folder;
};
