// CQNCatalogSystem.cpp - start scripts, sessions, aliases and clean-up of the running catalogue.
#include "host/catalog/CQNCatalogSystem.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>

#include "catalogue/objects/COpFSReference.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CAliasServer.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/log/QNLogTrace.h"
#include "host/HostLimits.h"
#include "host/catalog/CQNCatalogRequestHost.h"
#include "host/catalog/CQNDownloadOffers.h"
#include "host/catalog/QNInternetSession.h"
#include "host/internal/CatalogSettings.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNSocketServer.h"
#include "host/server/QNWorkItems.h"
#include "host/services/IQNHostServices.h"
#include "platform/files/FileSystem.h"
#include "script/engine/debugger/DebuggerToken.h"
#include "script/engine/debugger/QNBDebugger.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

// The store's int of the key when it is present and above 0, else the default.
int CatalogPositiveInt(const char* key, int defaultValue) {
  int value = 0;
  return CQNSStore::GetInt(key, value) && value > 0 ? value : defaultValue;
}

// The catalogue whose server runs; the clean-up the accept loop posts to pool B reaches it here.
std::atomic<CQNCatalogSystem*> g_servedCatalog{nullptr};

void CleanUpServedCatalog() {
  if (CQNCatalogSystem* catalog = g_servedCatalog) catalog->CleanUp();
}

// Deletes a session on pool B's thread, so that the deletion never overlaps a catalogue request.
// The slot and the event are the waiting caller's: the slot is cleared once the session is gone,
// and the event is set last, when the item no longer touches either. An aborted item leaves the
// session in the slot for the caller.
class QNDeleteSessionWorkItem : public WorkItemBase {
public:
  QNDeleteSessionWorkItem(QNInternetSession** slot, CQNManualEvent* finished, QNBExecuter* executer)
      : m_slot(slot), m_finished(finished), m_executer(executer) {}
  void DoWork(int /*argument*/) override {
    (*m_slot)->DeleteData(m_executer);
    delete *m_slot;
    *m_slot = nullptr;
    Finish();
  }
  void Abort() override { Finish(); }

private:
  void Finish() {
    CQNManualEvent* finished = m_finished;
    delete this;
    finished->Set();
  }

  QNInternetSession** m_slot;
  CQNManualEvent* m_finished;
  QNBExecuter* m_executer;
};

}  // namespace

CQNCatalogSystem::CQNCatalogSystem(IQNHostServices& app)
    : m_app(app), m_lastCleanUp(static_cast<int64_t>(std::time(nullptr))) {}

// StopWebServer deletes every session and leaves only null entries.
CQNCatalogSystem::~CQNCatalogSystem() { (void)StopWebServer(); }

void CQNCatalogSystem::InitCatalog(const CLunexString& /*workspaceName*/) {
  m_sessions.push_back(new QNInternetSession(0));
  // The root store takes every text key.
  (void)CQNSStore::SetString("CATALOG.INTERNETSERVERINCDMODE", "true");
  QNBExecuter* executer = m_app.GetScriptExecuter();
  if (executer != nullptr) {
    for (const char* name : {"INIT_CATALOG", "init.ob", "init.js"}) {
      QNB::OBVal result;
      executer->ExecScript(result, nullptr, "", name, nullptr);
      if (executer->GetLastStatus() != QNBExecuter::kStatusNotFound || executer->LastRunFailed()) break;
    }
    executer->Init();
  }
  m_serverOnlyMode = CatalogBool("CATALOG.AUTOSTARTINTERNETSERVER");
  m_cdMode = CatalogBool("CATALOG.INTERNETSERVERINCDMODE");
  m_cdSocketMode = CatalogBool("CATALOG.CDSOCKETMODE");
}

bool CQNCatalogSystem::RunCatalog() {
  if (m_serverOnlyMode) {
    for (int i = 0; i < 100; ++i) LeaveEmptyStoreNode("SN" + std::to_string(i));
  }
  PrepareStyleSheetAndAliases();
  const int port = CQNSStore::GetIntOr("CATALOG.PORT", 0);
  m_serverStartFailed = (m_serverOnlyMode || m_cdSocketMode || port > 0) && !StartWebServer(port);
  if (m_serverStartFailed) return false;

  CLunexString runScript = CatalogText("CATALOG.INIT.RUN_SCRIPT");
  if (runScript.empty()) runScript = "RUN_CATALOG";
  QNBExecuter* executer = m_app.GetScriptExecuter();
  if (executer == nullptr) return true;
  QNB::OBVal result;
  executer->ExecScript(result, nullptr, "SN1", runScript, nullptr);
  if (result.ToBool()) return false;
  executer->Init();
  return true;
}

bool CQNCatalogSystem::HoldsUserWork(const QNInternetSession& session) const {
  return session.HoldsUserWork();
}

bool CQNCatalogSystem::MakeRoomForSession() {
  const int limit = CatalogPositiveInt("CATALOG.SESSION.MAX_SESSIONS", kDefaultMaxSessions);
  int count = 0;
  int idlest = 0;
  // A session that went past its first page goes only after every one that did not.
  const auto goesBefore = [](const QNInternetSession& session, const QNInternetSession& other) {
    const bool pastFirst = session.GetRequestCount() > 1;
    const bool otherPastFirst = other.GetRequestCount() > 1;
    if (pastFirst != otherPastFirst) return otherPastFirst;
    return session.GetAccessTime() < other.GetAccessTime();
  };
  for (int i = 1; i < GetSessionCount(); ++i) {
    if (m_sessions[static_cast<size_t>(i)] != nullptr) ++count;
  }
  if (count < limit) return true;
  for (int i = 1; i < GetSessionCount(); ++i) {
    const QNInternetSession* session = m_sessions[static_cast<size_t>(i)];
    if (session == nullptr || session->GetBusyState() == QNInternetSession::kBusyRunning) continue;
    // Only a session that would go before the one found so far needs the question whether it
    // holds work (store look-ups, for every session of a flood); the answer is the same.
    if (idlest != 0 && !goesBefore(*session, *m_sessions[static_cast<size_t>(idlest)])) continue;
    // A flood of new visitors must not cost a user the project open in its session.
    if (HoldsUserWork(*session)) continue;
    idlest = i;
  }
  QNLogTrace& log = QNLogTrace::GetInstance();
  if (idlest == 0) {
    log.GetStream() << "CQNCatalogSystem::CreateSession() " << count
                    << " sessions reached the limit: new session refused\n";
    return false;
  }
  log.GetStream() << "CQNCatalogSystem::CreateSession() " << count
                  << " sessions reached the limit: stopping the longest idle session 'SN" << idlest << "'\n";
  StopSession(idlest);
  return true;
}

QNInternetSession* CQNCatalogSystem::CreateSession() {
  m_sessionLimitReached = !MakeRoomForSession();
  if (m_sessionLimitReached) return nullptr;
  QNInternetSession* session = nullptr;
  for (size_t i = 1; i < m_sessions.size() && session == nullptr; ++i) {
    if (m_sessions[i] == nullptr) m_sessions[i] = session = new QNInternetSession(static_cast<int>(i));
  }
  if (session == nullptr) {
    session = new QNInternetSession(++m_appendCounter);
    m_sessions.resize(static_cast<size_t>(m_appendCounter) + 1, nullptr);
    m_sessions[static_cast<size_t>(m_appendCounter)] = session;
  }
  m_sessionIndex[session->GetId()] = std::to_string(session->GetNumber());
  session->Touch();
  return session;
}

QNInternetSession* CQNCatalogSystem::OpenSession() {
  QNInternetSession* session = CreateSession();
  if (session == nullptr) return nullptr;
  session->StoreSessionInfo();
  SetCurrentSessionNumber(session->GetNumber());
  return session;
}

int CQNCatalogSystem::FindSessionIndex(const CLunexString& id) const {
  auto entry = m_sessionIndex.find(id);
  return entry == m_sessionIndex.end() ? 0 : std::atoi(entry->second.c_str());
}

void CQNCatalogSystem::StopSession(int index) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "CQNCatalogSystem::StopSession() 'SN" << index << "'\n";
  if (index < 0 || index >= GetSessionCount() || m_sessions[static_cast<size_t>(index)] == nullptr) return;
  log.GetStream() << "CQNCatalogSystem::StopSession() delete session 'SN" << index << "'\n";
  QNInternetSession* session = m_sessions[static_cast<size_t>(index)];
  m_sessionIndex.erase(session->GetId());
  m_sessions[static_cast<size_t>(index)] = nullptr;
  // The files offered to the session's browser go with it.
  CQNDownloadOffers::WithdrawSession(session->GetStorePath());
  QNBExecuter* executer = m_app.GetScriptExecuter();
  if (m_server && !m_server->GetPoolB().IsWorkerThread()) {
    // The event's lock orders the item's work before the wait's return.
    QNInternetSession* slot = session;
    CQNManualEvent finished;
    auto* item = new QNDeleteSessionWorkItem(&slot, &finished, executer);
    if (!m_server->GetPoolB().Post(item)) {
      delete item;
    } else {
      finished.Wait();
      if (slot == nullptr) return;
    }
  }
  // Without a server, or with pool B gone before it ran the deletion, no request can hold the
  // session; on pool B no request runs beside this one.
  session->DeleteData(executer);
  delete session;
}

void CQNCatalogSystem::StopSessionById(const CLunexString& id) {
  auto entry = m_sessionIndex.find(id);
  if (entry != m_sessionIndex.end()) StopSession(std::atoi(entry->second.c_str()));
}

void CQNCatalogSystem::StopAllSessions() {
  for (int i = 0; i < GetSessionCount(); ++i) StopSession(i);
}

QNInternetSession* CQNCatalogSystem::GetSessionAt(int index) const {
  return index >= 0 && index < GetSessionCount() ? m_sessions[static_cast<size_t>(index)] : nullptr;
}

QNInternetSession* CQNCatalogSystem::FindSession(const CLunexString& id) const {
  auto entry = m_sessionIndex.find(id);
  return entry == m_sessionIndex.end() ? nullptr : GetSessionAt(std::atoi(entry->second.c_str()));
}

bool CQNCatalogSystem::HasUserSessions() const {
  for (size_t i = 1; i < m_sessions.size(); ++i) {
    if (m_sessions[i] != nullptr) return true;
  }
  return false;
}

void CQNCatalogSystem::CleanUp() { CleanUpAt(static_cast<int64_t>(std::time(nullptr))); }

void CQNCatalogSystem::CleanUpAt(int64_t now) {
  const int64_t sinceLast = now - m_lastCleanUp;
  if (sinceLast < kCleanUpInterval) return;
  m_lastCleanUp = now;
  if (CTmpFiles* tmpFiles = m_app.GetTempFiles()) {
    const int64_t age = CatalogPositiveInt("CATALOG.CLEANUP.TIMEOUT_SEC", kDefaultTempFileTimeout);
    if (m_server) {
      RequestTempPurge(age);
    } else {
      tmpFiles->PurgeOldFiles(age);
    }
  }
  if (m_cdMode) return;

  const bool timeoutEvent = CatalogBool("CATALOG.SESSION.TIMEOUT_EVENT");
  const int64_t timeout = CatalogPositiveInt("CATALOG.SESSION.TIMEOUT_SEC", kDefaultSessionTimeout);
  const int64_t idleTimeout = std::min<int64_t>(
      timeout, CatalogPositiveInt("CATALOG.SESSION.IDLE_TIMEOUT_SEC", kDefaultIdleSessionTimeout));
  int total = 0;
  int busyCounts[3] = {0, 0, 0};  // waiting, running, stopped
  QNLogTrace& log = QNLogTrace::GetInstance();
  for (int i = 1; i < GetSessionCount(); ++i) {
    QNInternetSession* session = m_sessions[static_cast<size_t>(i)];
    if (session == nullptr) continue;
    const int64_t allowed = HoldsUserWork(*session) ? timeout : idleTimeout;
    if (now - session->GetAccessTime() <= allowed && !session->IsTimeoutMarked()) {
      ++total;
      const int state = session->GetBusyState();
      if (state >= 0 && state <= 2) ++busyCounts[state];
      continue;
    }
    if (timeoutEvent && !session->IsTimeoutMarked() && m_server) {
      session->SetTimeoutMarked();
      const CLunexString request = "sessionid=" + session->GetId() + "&QNSUBMITEVENT=SESSION_TIMEOUT";
      log.GetStream() << "CQNCatalogSystem::CleanUp() send 'SESSION_TIMEOUT' event, " << session->GetId()
                      << ", " << session->GetNumber() << "\n";
      auto* item = new QNInternalWorkItem(request, request, m_server->GetPort());
      if (!m_server->GetPoolA().Post(item)) delete item;
      ++total;
      continue;
    }
    log.GetStream() << "CQNCatalogSystem::CleanUp() delete session " << session->GetId() << ", "
                    << session->GetNumber() << "\n";
    StopSession(i);
  }
  log.GetStream() << "CQNCatalogSystem::CleanUp() sessions: total=" << total
                  << " running=" << busyCounts[QNInternetSession::kBusyRunning]
                  << " waiting=" << busyCounts[QNInternetSession::kBusyWaiting]
                  << " stopped=" << busyCounts[QNInternetSession::kBusyStopped] << "\n";
}

void CQNCatalogSystem::RequestTempPurge(int64_t ageSeconds) {
  std::lock_guard<std::mutex> guard(m_purgeLock);
  if (m_purgeStop) return;
  m_purgeAge = ageSeconds;
  if (!m_purgeThread.joinable()) {
    m_purgeThread = std::thread([this] { RunTempPurges(); });
  }
  m_purgeWake.notify_one();
}

void CQNCatalogSystem::RunTempPurges() {
  std::unique_lock<std::mutex> hold(m_purgeLock);
  for (;;) {
    m_purgeWake.wait(hold, [this] { return m_purgeStop || m_purgeAge > 0; });
    if (m_purgeStop) return;
    const int64_t age = m_purgeAge;
    m_purgeAge = 0;
    hold.unlock();
    // The registry has its own lock; the files of a request that runs meanwhile are new ones.
    if (CTmpFiles* tmpFiles = m_app.GetTempFiles()) tmpFiles->PurgeOldFiles(age);
    hold.lock();
  }
}

void CQNCatalogSystem::StopTempPurges() {
  {
    std::lock_guard<std::mutex> guard(m_purgeLock);
    m_purgeStop = true;
    m_purgeWake.notify_one();
  }
  if (m_purgeThread.joinable()) m_purgeThread.join();
  // A later server purges on a thread of its own again.
  std::lock_guard<std::mutex> guard(m_purgeLock);
  m_purgeThread = std::thread();
  m_purgeStop = false;
  m_purgeAge = 0;
}

void CQNCatalogSystem::PrepareStyleSheetAndAliases() {
  CLunexString styleSheet;
  if (CQNSStore::GetString("CATALOG.STYLESHEET.FILE", styleSheet)) {
    styleSheet.Replace("$PROGDIR$", m_app.GetDirectory(false).c_str());
    (void)CQNSStore::SetString("CATALOG.STYLESHEET.FILE", styleSheet);  // the node exists: it was read
  }
  const int count = CQNSStore::GetCount("CATALOG.ALIAS");
  for (int i = 0; i < count; ++i) {
    const CLunexString element = "CATALOG.ALIAS[" + std::to_string(i) + "]";
    const CLunexString name = CatalogText(element + ".NAME");
    const CLunexString path = m_app.ReplaceProgramAndTempFolders(CatalogText(element + ".PATH"));
    // Failures of the alias table are ignored, as every missing field is.
    (void)CQNSStore::SetString(element + ".PATH", path);
    const CLunexString alias = m_app.IsNoLeadingDelimiterInAlias() ? name + "/" : "/" + name + "/";
    if (CAliasServer* aliases = m_app.GetAliasServer()) (void)aliases->SetAlias(alias, path);
    if (CatalogEqualsNoCase(CatalogText(element + ".REGFSREF"), "true")) {
      CLunexString folder = path;
      while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
      (void)COpFSReference::AddAlias(alias, folder + "/");
    }
    if (CatalogEqualsNoCase(name, "tmp")) {
      // Pages and temporary files go to this folder; one that cannot be made leaves both where
      // they were, and the log says so.
      int error = 0;
      if (!CreateFolderChain(path, 0700, error)) {
        QNLogTrace::GetInstance().GetStream()
            << "[CATALOG: the temporary folder \"" << path << "\" cannot be made (errno " << error << ")]\n";
        continue;
      }
      CTmpFiles* tmpFiles = m_app.GetTempFiles();
      if (tmpFiles != nullptr && !tmpFiles->SetTempDir(path))
        QNLogTrace::GetInstance().GetStream()
            << "[CATALOG: \"" << path << "\" is no folder for temporary files]\n";
      // The catalogue node was read just now, so a setter below it always stores.
      (void)CQNSStore::SetString("CATALOG.HTMLTEMP", path);
    }
    // A folder that does not exist serves nothing; like every alias failure it is ignored.
    (void)AddVirtualDirectory(alias, path);
  }
}

bool CQNCatalogSystem::StartWebServer(int port) {
  if (m_server) return true;
  m_requestHost = std::make_unique<CQNCatalogRequestHost>(*this, m_app.GetScriptExecuter());
  SetRequestHost(m_requestHost.get());
  g_servedCatalog = this;
  SetServerCleanUp(&CleanUpServedCatalog);
  // A script run otherwise makes a thread with a script-sized stack each time, which costs more
  // than most requests; the pools' threads get that stack once.
  CWorkQueue::SetThreadRunner(&QNBExecContext::RunOnScriptStack);
  m_server = std::make_unique<QNSocketServer>();
  m_server->SetPort(port);
  if (m_server->Start() == 0) {
    // Switched on, the debugger gets its token now, before any debugger asks for it. One that
    // cannot be made is logged and leaves every debugger refused; the pages are served still.
    if (QNB::IsDebuggerEnabled()) (void)QNB::MakeDebuggerToken();
    return true;
  }
  ReleaseWebServer();
  return false;
}

std::mutex* CQNCatalogSystem::GetServerLock() const {
  return m_server ? &m_server->GetServerLock() : nullptr;
}

bool CQNCatalogSystem::StopWebServer() {
  // The accept loop ends first, so that no new request or clean-up changes the session table
  // while the sessions go; pool B still runs and deletes them.
  if (m_server && m_server->IsRunning()) m_server->Shutdown();
  StopAllSessions();
  ReleaseWebServer();
  return true;
}

void CQNCatalogSystem::ReleaseWebServer() {
  if (!m_requestHost) return;
  m_server.reset();  // pool B, then pool A
  // No clean-up runs any more: the purge thread ends after the purge it runs.
  StopTempPurges();
  if (g_servedCatalog == this) {
    SetServerCleanUp(nullptr);
    g_servedCatalog = nullptr;
  }
  SetRequestHost(nullptr);
  m_requestHost.reset();
  CWorkQueue::SetThreadRunner(nullptr);
  // A later server resolves its document root and virtual directories from the store again.
  ResetFileServingState();
}
