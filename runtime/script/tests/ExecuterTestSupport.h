// ExecuterTestSupport.h - fixtures shared by the script manager's tests.
//
// A private temporary folder, the process log captured into a file of that folder (no time
// stamps), the working folder switched into the temporary folder, and the language mode kept,
// each undone when the test ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"
#include "script/engine/parser/Parser.h"
#include "script/engine/values/OBVal.h"

// A fresh temporary folder, removed with everything in it at the end.
class CExecuterTempFolder {
public:
  const std::filesystem::path& Path() const { return m_path; }
  std::string Str(const std::string& relative = "") const {
    return relative.empty() ? m_path.string() : (m_path / relative).string();
  }
  // Writes a file (folders made as needed) and returns its path.
  std::string Write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    return file.string();
  }
  // The file's bytes; empty when it does not open.
  std::string Read(const std::string& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

private:
  CTempFolder m_folder{"executertest"};
  std::filesystem::path m_path = m_folder.Path();
};

// The process log into a file of its own, without time stamps.
class CExecuterLogCapture {
public:
  CExecuterLogCapture() {
    QNLogTrace::Destroy();
    QNLogTrace& log = QNLogTrace::GetInstance();
    log.SetFileName(m_folder.Str("log.txt"));
    log.SetTimeStampMode(false);
    log.SetAutoFlush(true);
    log.Enable();
  }
  ~CExecuterLogCapture() { QNLogTrace::Destroy(); }
  std::string Text() const {
    QNLogTrace::GetInstance().Flush();
    std::ifstream file(m_folder.Path() / "log.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // How often a text occurs in the log.
  int Count(const std::string& needle) const {
    const std::string text = Text();
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
      ++count;
    return count;
  }

private:
  CExecuterTempFolder m_folder;
};

// Runs the test in another working folder.
class CExecuterWorkingFolder {
public:
  explicit CExecuterWorkingFolder(const std::filesystem::path& folder)
      : m_saved(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CExecuterWorkingFolder() { std::filesystem::current_path(m_saved); }

private:
  std::filesystem::path m_saved;
};

// Keeps the language mode and the default mode of the process.
class CExecuterModeScope {
public:
  CExecuterModeScope() : m_mode(QNB::GetLanguageMode()), m_default(QNB::GetDefaultMode()) {}
  ~CExecuterModeScope() {
    QNB::SetMode(m_mode);
    QNB::SetDefaultMode(m_default);
  }

private:
  uint32_t m_mode;
  uint32_t m_default;
};
