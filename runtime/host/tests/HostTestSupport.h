// HostTestSupport.h - fixtures of the host tests: a program folder, the log, the store.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/FormDecoding.h"
#include "host/catalog/QNInternetSession.h"
#include "platform/tests/support/TempFolder.h"

// A temporary program folder that tests fill with catalogue files.
class CHostProgramFolder : public CTempFolder {
public:
  CHostProgramFolder() : CTempFolder("mekasto-host") {}
  // Writes the file (folders created); the text as given.
  void Write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path path = PathOf(relativePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& relativePath) const { return ReadHostFile(PathOf(relativePath)); }

  static std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The process log into a file of its own for one test; the working folder and the store keys
// the host writes are restored afterwards.
class CHostTestScope {
public:
  CHostTestScope() : m_savedFolder(std::filesystem::current_path()) {
    RemoveHostKeys();
    QNLogTrace::Destroy();
    QNLogTrace& log = QNLogTrace::GetInstance();
    log.SetFileName(m_logFolder.PathOf("log.txt"));
    log.SetTimeStampMode(false);
    log.SetAutoFlush(true);
    log.Enable();
  }
  ~CHostTestScope() {
    QNLogTrace::Destroy();
    std::error_code error;
    std::filesystem::current_path(m_savedFolder, error);
    RemoveHostKeys();
  }
  CHostTestScope(const CHostTestScope&) = delete;
  CHostTestScope& operator=(const CHostTestScope&) = delete;

  // The log so far (also after the application destroyed the log object).
  std::string LogText() const {
    if (QNLogTrace* log = QNLogTrace::FindInstance()) log->Flush();
    return CHostProgramFolder::ReadHostFile(m_logFolder.PathOf("log.txt"));
  }

private:
  static void RemoveHostKeys() {
    for (const char* key : {"CATALOG", "STOCK", "SN0", "SN1", "SN2", "SN3", "SN4", "HT"}) {
      CQNSStore::RemoveIfPresent(key);  // absent keys are fine
    }
  }

  std::filesystem::path m_savedFolder;
  CTempFolder m_logFolder{"mekasto-host-log"};
};

// One catalogue request through the sessions' static entry, as the HTTP server's executor makes
// it for a page that is no "/quin" request.
inline bool HostCatalogueRequest(CFormValueMap request, CLunexString& answer) {
  CLunexString contentType;
  CLunexString third;
  return QNInternetSession::HandleWebRequest(request, answer, contentType, third, false, true);
}

// The store text at the key; empty when there is none.
inline CLunexString HostStoreText(const char* key) { return CQNSStore::GetStringOr(key, ""); }
