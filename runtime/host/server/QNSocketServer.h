// QNSocketServer.h - the embedded HTTP server: listener, accept loop, pools and shut-down.
//
// One server per process. Start reads the settings, listens on one IPv4 port (127.0.0.1 unless
// "CATALOG.SOCKETSERVER.LISTEN_TO" is "all"), creates pool A (threads + 1: the accept loop runs on
// one of them) and pool B (one thread, catalogue requests) and posts the accept loop. The loop
// watches every connection with poll, hands each complete request to a pool and sends pending
// answers block by block.
//
// Design notes:
// 1. The connection list belongs to the accept-loop thread alone; a worker touches only the
//    connection it was given while that connection's busy flag is set.
// 2. The server lock is held for the whole run of a request that runs scripts (catalogue
//    request, script page, template call, debugger request); the lock order is server lock, then
//    the script engine's lock, then the process log's lock.
// 3. A memory fault while a request runs cannot be survived: the fault handler writes
//    "[SOCKETSERVER: Exception: ExecReq(), access violation]" and the process ends.
// 4. At most the connection cap of connections are open at once. A connection that arrives at the
//    cap takes the place of the one that has waited longest for a request (an idle kept-alive
//    one, or one whose head trickles in); with none to close, accepting pauses. Running out of
//    descriptors lowers the cap to what the process can hold, less room for the files requests
//    open (it grows back once descriptors stop running out), and never makes the loop retry at
//    once: the loop never spins on a listener it cannot serve.
// 5. The catalogue's clean-up is triggered in every mode, and runs on pool B under the server
//    lock, the thread and lock of every catalogue request, since it stops sessions.
#pragma once

#include <atomic>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>

#include "foundation/text/CLunexString.h"
#include "host/server/CWorkQueue.h"
#include "platform/net/TcpServer.h"

class QNSocket;

class QNSocketServer {
public:
  QNSocketServer();
  // Shuts down when running, destroys pool B, then pool A, and releases every connection.
  virtual ~QNSocketServer();
  QNSocketServer(const QNSocketServer&) = delete;
  QNSocketServer& operator=(const QNSocketServer&) = delete;

  // The port to listen on; after a successful Start the port actually bound.
  void SetPort(int port) { m_port = port; }
  int GetPort() const { return m_port; }

  // 0 when the server listens and the accept loop runs, -1 otherwise (port 0 outside CD and
  // server-only mode, or a socket failure, logged as "socket error, code N").
  [[nodiscard]] int Start();
  // Makes the accept loop end and waits for it; logs "shutdown..." and "stopped!".
  void Shutdown();
  bool IsRunning() const { return m_running; }

  // The body of the accept-loop work item.
  void RunAcceptLoop();
  // One pass over all connections.
  void AcceptStep();
  // The connection cap in force: the setting, or the default for the descriptor limit, lowered
  // when the process ran out of descriptors.
  size_t GetConnectionCap() const { return m_connectionCap; }

  // Makes the accept loop's current wait end, so a connection a worker hands back is looked at
  // at once instead of after the wait's time-out.
  void WakeAcceptLoop() { m_wakeup.Signal(); }

  CWorkQueue& GetPoolA();
  CWorkQueue& GetPoolB();
  std::mutex& GetServerLock() { return m_serverLock; }
  std::time_t GetStartTime() const { return m_startTime; }

private:
  // Accepts what waits on the listener, a burst at most, within the connection cap.
  void AcceptWaitingConnections();
  // Closes the connection that has waited longest for a request; false when none waits.
  [[nodiscard]] bool CloseLongestWaitingConnection();
  // Posts the catalogue's clean-up to pool B unless one is queued already.
  void PostCleanUp();

  int m_port = 80;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stop{false};
  int m_listener = -1;
  std::list<std::shared_ptr<QNSocket>> m_connections;
  double m_lastCleanup = 0;
  size_t m_configuredCap = 1;
  size_t m_connectionCap = 1;
  int64_t m_lastExhaustionMs = 0;
  int64_t m_acceptPausedUntilMs = 0;
  int64_t m_lastExhaustionLogMs = 0;
  std::atomic<bool> m_cleanUpQueued{false};
  std::unique_ptr<CWorkQueue> m_poolA;
  std::unique_ptr<CWorkQueue> m_poolB;
  std::mutex m_serverLock;
  CPollWakeup m_wakeup;
  std::time_t m_startTime = 0;
};

// The server clock: seconds since the server's start on the monotonic clock (0 before).
double ServerClockSeconds();

// While one exists, the request timer runs (a catalogue request, script page or template call).
class CQNRequestTimerScope {
public:
  CQNRequestTimerScope();
  ~CQNRequestTimerScope();
  CQNRequestTimerScope(const CQNRequestTimerScope&) = delete;
  CQNRequestTimerScope& operator=(const CQNRequestTimerScope&) = delete;
};

// The text of the server-state report ("{'sessionData':[...], 'nSessions':n, ...}").
CLunexString BuildServerStateReport();

// The catalogue system's clean-up, run for the accept loop on pool B under the server lock.
using ServerCleanUpFunction = void (*)();
void SetServerCleanUp(ServerCleanUpFunction cleanUp);
