// LoggedFolderTest.h - a test fixture with a fresh folder and a process log written into it.
//
// Each test gets its own folder under $TMPDIR (else /tmp), removed afterwards with the process
// log destroyed, so tests that check log lines or write files never see each other's.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "platform/tests/support/TempFolder.h"

class LoggedFolderTest : public testing::Test {
protected:
  explicit LoggedFolderTest(const char* folderPrefix) : m_tempFolder(folderPrefix) {}

  void TearDown() override { QNLogTrace::Destroy(); }

  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
  void WriteBytes(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Starts a fresh log writing into the folder; StopLog ends it and returns what it wrote.
  void StartLog() {
    QNLogTrace::Destroy();
    QNLogTrace::GetInstance().SetFileName(PathOf("log.txt"));
    QNLogTrace::GetInstance().Enable();
  }
  std::string StopLog() {
    QNLogTrace::Destroy();
    return ReadBytes(PathOf("log.txt"));
  }

  CTempFolder m_tempFolder;
  const std::string m_folder = m_tempFolder.Path();
};
