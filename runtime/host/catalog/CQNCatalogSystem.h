// CQNCatalogSystem.h - the running catalogue: its start scripts, sessions and aliases.
//
// The application creates one catalogue system at start-up and keeps it for the program's
// life. InitCatalog runs the catalogue's initialisation script, which leaves every start-up
// setting under "CATALOG." in the value store; RunCatalog publishes the style sheet and the path
// aliases, starts the HTTP server when a port or a mode asks for it, and runs the run script,
// whose true result ends start-up. The catalogue system owns the browser sessions: index 0 is
// its own, created by InitCatalog; a stopped session leaves a null entry that the next new
// session takes. CleanUp removes old temporary files and times idle sessions out.
//
// The HTTP server is the catalogue system's: StartWebServer installs the catalogue's request
// host (CQNCatalogRequestHost) and starts the server, StopWebServer stops every session and then
// the server, and removes the host. While a server runs, sessions are deleted only on its pool B,
// the thread of every catalogue request, so no request can use a session while it goes; a clean-up
// that pool B runs itself deletes at once. With "CATALOG.SESSION.TIMEOUT_EVENT" on, a timed-out
// session is first sent one internal request "sessionid=<id>&QNSUBMITEVENT=SESSION_TIMEOUT" and
// deleted at a later clean-up.
//
// Start-up and shut-down run on the UI thread; clean-ups and the session table's changes run on
// pool B while a server runs: after each request, and when the accept loop's timer posts one in
// any mode. The session table has no lock of its own: pool B serialises everything that changes
// it. While a server runs, the clean-up's purge of old temporary files runs on a thread of the
// catalogue system's own (the purge thread), so that no request waits for its file checks; it
// ends with the server. Without a server the clean-up purges at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/text/CLunexString.h"

class CQNCatalogRequestHost;
class IQNHostServices;
class QNInternetSession;
class QNSocketServer;

class CQNCatalogSystem {
public:
  // Seconds between two clean-ups (the time-outs and the session cap are in HostLimits.h).
  static constexpr int64_t kCleanUpInterval = 10;

  explicit CQNCatalogSystem(IQNHostServices& app);
  // StopWebServer (every session, then the server), then the members go.
  virtual ~CQNCatalogSystem();
  CQNCatalogSystem(const CQNCatalogSystem&) = delete;
  CQNCatalogSystem& operator=(const CQNCatalogSystem&) = delete;

  // Session 0; "CATALOG.INTERNETSERVERINCDMODE" = "true"; the script "INIT_CATALOG", else
  // "init.ob", else "init.js" (a script that exists but does not parse ends the search); the
  // script manager's settings again; the three start switches. The workspace name is not used.
  virtual void InitCatalog(const CLunexString& workspaceName);
  // Style sheet and aliases, the HTTP server when asked for, the run script
  // ("CATALOG.INIT.RUN_SCRIPT", default "RUN_CATALOG") with the path of session 1. False when the
  // server does not start or the run script answers true (start-up ends).
  [[nodiscard]] virtual bool RunCatalog();
  // A new session in the first free entry from index 1, else appended; entered in the id index
  // and touched. At the session limit ("CATALOG.SESSION.MAX_SESSIONS", default 1000) one session
  // that holds no user's work (HoldsUserWork) and runs no request is stopped first: among those,
  // one that never got past its first page before one that did, and the one idle longest; a
  // session that holds a user's work is never stopped for a new one: with no other to stop, the
  // new session is refused (null, logged, and IsSessionLimitReached is true until a session is
  // made again).
  virtual QNInternetSession* CreateSession();
  virtual QNInternetSession* NewSession() { return CreateSession(); }
  // CreateSession, then the session's first store values, and it becomes the current session.
  QNInternetSession* OpenSession();
  // Whether the session holds work of a user that a time-out or a new session must not cost.
  // Here: it handled more than its first request (QNInternetSession::HoldsUserWork); an
  // application that knows what its users make says so itself.
  virtual bool HoldsUserWork(const QNInternetSession& session) const;
  // Whether the last CreateSession was refused at the session limit.
  bool IsSessionLimitReached() const { return m_sessionLimitReached; }
  // The index of the id; 0 when unknown.
  virtual int FindSessionIndex(const CLunexString& id) const;
  // Logs, deletes the session's data and the session, and frees the entry. With a server, the
  // deletion runs on pool B and the caller waits for it (unless it runs there itself).
  virtual void StopSession(int index);
  virtual void StopSessionById(const CLunexString& id);
  virtual void StopAllSessions();
  virtual QNInternetSession* GetSessionAt(int index) const;
  virtual QNInternetSession* FindSession(const CLunexString& id) const;
  // The table's size, null entries included.
  virtual int GetSessionCount() const { return static_cast<int>(m_sessions.size()); }
  virtual bool HasUserSessions() const;
  virtual void OnSessionHook(const CLunexString& /*text*/, void* /*first*/, void* /*second*/) {}
  virtual bool OnIdle() { return false; }
  // At most every 10 seconds: old temporary files go; outside CD mode idle sessions time out
  // (with the event switch and a server: one SESSION_TIMEOUT request first): one that holds a
  // user's work after "CATALOG.SESSION.TIMEOUT_SEC" (default three hours), any other after
  // "CATALOG.SESSION.IDLE_TIMEOUT_SEC" (default five minutes) when that is shorter.
  virtual void CleanUp();
  virtual CLunexString GetName() const { return m_name; }
  virtual void SetCurrentSessionNumber(int number) { m_currentSessionNumber = number; }
  virtual int GetCurrentSessionNumber() const { return m_currentSessionNumber; }
  virtual void PrepareStyleSheetAndAliases();
  // Installs the request host and starts a server on the port (a taken port moves on to the next
  // free one, which the server writes to "CATALOG.PORT"). False when it does not start
  // (logged by the server); the host is then removed again.
  [[nodiscard]] virtual bool StartWebServer(int port);
  // Ends the server's accept loop, stops every session (on pool B), stops the server and removes
  // the request host; true.
  [[nodiscard]] virtual bool StopWebServer();

  // CleanUp as of the given time (seconds since 1970).
  void CleanUpAt(int64_t now);
  // Whether the last RunCatalog ended because the HTTP server did not start.
  bool HasServerStartFailed() const { return m_serverStartFailed; }
  bool IsServerOnlyMode() const { return m_serverOnlyMode; }
  bool IsCDMode() const { return m_cdMode; }
  bool IsCDSocketMode() const { return m_cdSocketMode; }
  // The running server, or null.
  QNSocketServer* GetWebServer() const { return m_server.get(); }
  // The running server's lock (held for a whole request), or null without a server.
  std::mutex* GetServerLock() const;

private:
  // At the session limit, stops the longest idle session without a user's work; false when the
  // limit is reached and no session may be stopped.
  [[nodiscard]] bool MakeRoomForSession();
  // Deletes the server (stopped or never started) and removes the request host.
  void ReleaseWebServer();
  // Hands a purge of the temporary files older than the age to the purge thread, started on the
  // first one; a purge still waiting takes the newer age.
  void RequestTempPurge(int64_t ageSeconds);
  // The purge thread's loop: each purge asked for, until the stop flag is set.
  void RunTempPurges();
  // Ends the purge thread after the purge it runs, if any; a purge still waiting is dropped.
  void StopTempPurges();

  IQNHostServices& m_app;
  std::vector<QNInternetSession*> m_sessions;
  std::map<CLunexString, CLunexString> m_sessionIndex;
  // Numbers the appended sessions; it equals the index of the entry it appended last. One per
  // catalogue system (the program has one), so that a second one starts its table afresh.
  int m_appendCounter = 0;
  int m_currentSessionNumber = 0;
  bool m_serverOnlyMode = false;
  bool m_cdMode = false;
  bool m_cdSocketMode = false;
  bool m_serverStartFailed = false;
  bool m_sessionLimitReached = false;
  CLunexString m_name;
  int64_t m_lastCleanUp;
  std::unique_ptr<CQNCatalogRequestHost> m_requestHost;
  std::unique_ptr<QNSocketServer> m_server;
  // The purge thread and what it is asked (under m_purgeLock): the age of the purge due, 0 for
  // none, and whether to end.
  std::thread m_purgeThread;
  std::mutex m_purgeLock;
  std::condition_variable m_purgeWake;
  int64_t m_purgeAge = 0;
  bool m_purgeStop = false;
};
