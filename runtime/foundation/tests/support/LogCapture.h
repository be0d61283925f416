// LogCapture.h - the process log written to a file of its own for one test, without time stamps.
//
// Tests that check log lines create one of these; the log is flushed on every line, so Text()
// shows what was written so far. The folder and the log go away with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/log/QNLogTrace.h"

class CLogCapture {
public:
  explicit CLogCapture(const char* folderPrefix = "logcapture") {
    std::string folder = (std::filesystem::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
    if (mkdtemp(folder.data()) != nullptr) m_folder = folder;
    QNLogTrace::Destroy();
    QNLogTrace& log = QNLogTrace::GetInstance();
    log.SetFileName((m_folder / "log.txt").string());
    log.SetTimeStampMode(false);
    log.SetAutoFlush(true);
    log.Enable();
  }
  ~CLogCapture() {
    QNLogTrace::Destroy();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  CLogCapture(const CLogCapture&) = delete;
  CLogCapture& operator=(const CLogCapture&) = delete;

  std::string Text() const {
    QNLogTrace::GetInstance().Flush();
    std::ifstream file(m_folder / "log.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  const std::filesystem::path& Folder() const { return m_folder; }

private:
  std::filesystem::path m_folder;
};
