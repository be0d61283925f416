// CorvaneTestEnvironment.h - a registration store and per-user folders of the test's own.
//
// The user part of the class registration, the per-user state folder and the machine part all
// live in a temporary folder for the test's life, so registering libcorvane.so touches nothing
// outside it. A machine part may be put where no one, root included, may create it.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/RegistrationStore.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "platform/tests/support/TempFolder.h"

// A machine part below /sys, where creating a folder is refused to every user; registering there
// fails with E_ACCESSDENIED as it does for a user without rights to the machine's registry.
inline constexpr const char* kRefusingMachineFile = "/sys/mekasto-test-classes/classes.ini";

class CCorvaneTestEnvironment {
public:
  CCorvaneTestEnvironment()
      : m_config("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str()),
        m_state("XDG_STATE_HOME", m_folder.PathOf("state").c_str()) {
    SetMachineRegistrationFile(m_folder.PathOf("machine/classes.ini"));
    SetRegistrationRedirectedToUser(false);
  }
  ~CCorvaneTestEnvironment() {
    SetRegistrationRedirectedToUser(false);
    SetMachineRegistrationFile("");
  }
  CCorvaneTestEnvironment(const CCorvaneTestEnvironment&) = delete;
  CCorvaneTestEnvironment& operator=(const CCorvaneTestEnvironment&) = delete;

  const CTempFolder& Folder() const { return m_folder; }
  std::string MachineFile() const { return m_folder.PathOf("machine/classes.ini"); }
  std::string UserFile() const { return m_folder.PathOf("config/mekasto/classes.ini"); }

private:
  CTempFolder m_folder{"corvane-client"};
  CScopedEnvironment m_config;
  CScopedEnvironment m_state;
};

inline std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder of the running test program, where the build puts libcorvane.so and its database.
inline std::string TestProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}
