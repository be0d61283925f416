// EnvironmentValue.h - an environment variable set for one test and restored afterwards.
#pragma once

#include <cstdlib>
#include <string>

class CEnvironmentValue {
public:
  CEnvironmentValue(const char* name, const std::string& value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (m_had) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~CEnvironmentValue() {
    // A variable that was set but empty is restored as empty, not removed.
    if (m_had)
      setenv(m_name, m_old.c_str(), 1);
    else
      unsetenv(m_name);
  }
  CEnvironmentValue(const CEnvironmentValue&) = delete;
  CEnvironmentValue& operator=(const CEnvironmentValue&) = delete;

private:
  // Not copied: the name must outlive this object, as a literal does.
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};
