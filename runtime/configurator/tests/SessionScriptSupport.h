// SessionScriptSupport.h - catalogue scripts of a session for the configurator tests, run through
// a script manager of their own with the configuration script classes registered.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "configurator/bindings/ConfigurationClasses.h"
#include "platform/tests/support/TempFolder.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

// The scripts live in the folder "scripts" of the test's temporary folder, which is the working
// folder while the object lives, so the script manager finds them by name.
class CSessionScripts {
public:
  explicit CSessionScripts(const CTempFolder& folder) : m_folder(folder) {
    EXPECT_TRUE(QNB::RegisterConfigurationClasses());
    std::filesystem::create_directories(m_folder.PathOf("scripts"));
    std::filesystem::current_path(m_folder.PathOf(""));
    m_executer = std::make_unique<QNBExecuter>();
  }
  ~CSessionScripts() {
    m_executer.reset();
    std::filesystem::current_path(m_previousFolder);
  }
  CSessionScripts(const CSessionScripts&) = delete;
  CSessionScripts& operator=(const CSessionScripts&) = delete;

  // Writes the ECMA statements as the script of that name; the next Run reads every script anew.
  void Write(const char* name, const std::string& statements) {
    std::ofstream(m_folder.PathOf(std::string("scripts/") + name + ".b")) << "#mode(ecma)\n"
                                                                          << statements << "\n";
    m_executer->GetScriptStore().SetLastCheck(0);
    m_executer->ClearCache(true);
  }

  // Runs the ECMA statements in the session with the text map and answers what they echoed.
  std::string Run(const std::string& statements, QNB::TextMap texts = {}, const char* session = "S") {
    Write("case", statements);
    QNB::OBVal result;
    m_executer->ExecScript(result, &texts, session, "case", nullptr);
    return texts["ECHO_BUFFER"];
  }

private:
  const CTempFolder& m_folder;
  std::filesystem::path m_previousFolder = std::filesystem::current_path();
  std::unique_ptr<QNBExecuter> m_executer;
};
