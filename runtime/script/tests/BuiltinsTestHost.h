// BuiltinsTestHost.h - a built-in host for tests, with real temporary files, aliases and INI file.
//
// Translations come from a table the test fills (an id without a row is its own text); the
// services of the application (exit, exit code, instance mutex, message boxes) are recorded for
// the test to look at. The temporary-file registry and the user INI file live below the folder
// the test gives, whose "tmp" sub-folder becomes $TMPDIR for the host's lifetime.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/files/CAliasServer.h"
#include "foundation/files/CTmpFiles.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "script/builtins/IQNBuiltinHost.h"

class CBuiltinsTestHost final : public IQNBuiltinHost {
public:
  struct SMessageBox {
    std::string text;
    std::string caption;
    unsigned type;
  };

  explicit CBuiltinsTestHost(const std::string& folder)
      : m_tmpDir(folder + "/tmp"), m_iniPath(folder + "/user.ini") {
    // The registry makes its private folder below $TMPDIR when it first names a file.
    std::filesystem::create_directories(m_tmpDir);
    QNB::SetBuiltinHost(this);
  }
  ~CBuiltinsTestHost() override { QNB::SetBuiltinHost(nullptr); }
  CBuiltinsTestHost(const CBuiltinsTestHost&) = delete;
  CBuiltinsTestHost& operator=(const CBuiltinsTestHost&) = delete;

  CLunexString Translate(const CLunexString& textId) override {
    auto found = m_translations.find(textId);
    return found != m_translations.end() ? CLunexString(found->second) : textId;
  }
  CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString& /*languageId*/) override {
    return Translate(textId);
  }
  CLunexString CreateTempFileName(const CLunexString& extension) override {
    return m_tmpFiles.CreateTempName(extension);
  }
  CLunexString GetCurrentSessionPath() override { return {}; }
  CDBServer* GetDatabaseServer() override { return nullptr; }
  int ShowMessageBox(const CLunexString& text, const CLunexString& caption, unsigned type) override {
    m_messageBoxes.push_back({text, caption, type});
    return m_messageBoxAnswer;
  }
  void ExitApplication() override { ++m_exitRequests; }
  void SetExitCode(int exitCode) override { m_exitCode = exitCode; }
  CLunexString GetCatalogName() override { return "Test Catalogue"; }
  bool ReopenInstanceMutex() override { return m_instanceFree; }
  CLunexString GetIniFilePath() override { return m_iniPath; }
  CTmpFiles* GetTempFiles() override { return &m_tmpFiles; }
  CAliasServer* GetAliasServer() override { return &m_aliases; }
  // The flagged and the operator translations mark which one answered and with which flag.
  CLunexString TranslateFlagged(const CLunexString& textId, bool flag) override {
    return Translate(textId) + (flag ? "" : "/raw");
  }
  CLunexString TranslateOperator(const CLunexString& text, bool flag) override {
    return "op:" + TranslateFlagged(text, flag);
  }
  void SetLanguage(const CLunexString& languageId) override { m_language = languageId; }
  void SetMetricUnitSystem(bool metric) override { m_metric = metric ? 1 : 0; }
  std::mutex* GetServerLock() override { return &m_serverLock; }
  // Browser sessions: the n-th made has the id "s<n>" and the path "SN<n>"; the one made or
  // attached last is the current one.
  CLunexString CreateSession() override {
    const std::string number = std::to_string(m_sessions.size() + 1);
    m_sessions["s" + number] = "SN" + number;
    m_currentSession = "SN" + number;
    return m_currentSession;
  }
  CLunexString GetSessionPathOfId(const CLunexString& sessionId) override {
    const auto found = m_sessions.find(sessionId);
    if (found == m_sessions.end()) return {};
    m_currentSession = found->second;
    return m_currentSession;
  }

  std::map<std::string, std::string> m_translations;
  std::vector<SMessageBox> m_messageBoxes;
  int m_messageBoxAnswer = 6;
  int m_exitRequests = 0;
  int m_exitCode = -1;
  bool m_instanceFree = true;
  std::string m_language;
  int m_metric = -1;  // -1: never set
  std::mutex m_serverLock;
  std::map<std::string, std::string> m_sessions;  // id -> store path
  std::string m_currentSession;

  const std::string m_tmpDir;
  const std::string m_iniPath;

private:
  CScopedEnvironment m_tmpDirVariable{"TMPDIR", m_tmpDir.c_str()};

public:
  CTmpFiles m_tmpFiles;
  CAliasServer m_aliases;
};
