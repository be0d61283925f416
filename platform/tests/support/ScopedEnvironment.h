// ScopedEnvironment.h - sets or clears one environment variable for a test and restores it.
//
// Tests of paths, folders and locale read $HOME, $TMPDIR, $XDG_* and $LANG; each test changes
// them only through this scope, so the next test sees the machine's own values again.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class CScopedEnvironment {
public:
  // A null value unsets the variable.
  CScopedEnvironment(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  CScopedEnvironment(const char* name, const std::string& value) : CScopedEnvironment(name, value.c_str()) {}
  ~CScopedEnvironment() {
    if (m_old) {
      setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  CScopedEnvironment(const CScopedEnvironment&) = delete;
  CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
  std::string m_name;
  std::optional<std::string> m_old;
};
