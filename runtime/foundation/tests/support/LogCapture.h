// LogCapture.h - the process log written to a file of its own for one test, without time stamps.
//
// Tests that check log lines create one of these; the log is flushed on every line, so Text()
// shows what was written so far. The folder and the log go away with the object.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

class CLogCapture {
public:
  explicit CLogCapture(const char* folderPrefix = "logcapture")
      : m_tempFolder(folderPrefix), m_folder(m_tempFolder.Path()) {
    QNLogTrace::Destroy();
    QNLogTrace& log = QNLogTrace::GetInstance();
    log.SetFileName((m_folder / "log.txt").string());
    log.SetTimeStampMode(false);
    log.SetAutoFlush(true);
    log.Enable();
  }
  ~CLogCapture() { QNLogTrace::Destroy(); }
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
  CTempFolder m_tempFolder;
  std::filesystem::path m_folder;
};
