// QNSocketServer.h - the embedded HTTP server: listener, accept loop, pools and shut-down.
//
// One server per process. Start reads the settings, listens on one IPv4 port (127.0.0.1 unless
// "CATALOG.SOCKETSERVER.LISTEN_TO" is "all"), creates pool A (threads + 1: the accept loop runs on
// one of them) and pool B (one thread, catalogue requests) and posts the accept loop, and with
// several workers further connection loops (note 6). A loop watches its connections with poll,
// answers small files itself, hands every other complete request to a pool and sends pending
// answers block by block.
//
// Design notes:
// 1. A connection list belongs to its loop's thread alone; a worker touches only the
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
// 6. With several workers, the connections are shared out among several connection loops, one
//    per worker up to the number of processors, each on a thread of pool A with a connection list
//    of its own: the first is the accept loop proper and alone triggers the clean-up; every loop
//    accepts from the one listener while it holds no more than its share of the open connections,
//    and answers small files in place. At least one thread of pool A stays free for the requests
//    the loops post. The connection cap counts the connections of all loops together; a loop at
//    the cap makes room by closing the longest-waiting connection of its own list.
// 7. Pool B's thread is the bound of every catalogue request, and sending an answer can cost it
//    the processor while the peer reads. So while other items wait for it, it leaves each answer
//    it would send without waiting to the connection loop that holds the connection, which sends
//    it at once when the connection comes back (as far as the socket takes it, the rest as the
//    socket becomes writable), and takes the next item; with none waiting it sends itself, as a
//    worker of pool A does, which spares a lone request the hand-over. Requests still run one
//    after another in the order they were posted: only the sending of answers overlaps the next
//    request. (Rate-limited and streamed answers are sent by the worker, as before.)
#pragma once

#include <atomic>
#include <ctime>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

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

  // The body of a connection loop's work item: passes over the loop's connections until the stop
  // flag is set; the last loop to end clears the running flag. Loop 0 is the accept loop.
  void RunAcceptLoop(size_t loopIndex = 0);
  // The connection cap in force: the setting, or the default for the descriptor limit, lowered
  // when the process ran out of descriptors.
  size_t GetConnectionCap() const { return m_connectionCap; }
  // How many connection loops share the connections (design note 6).
  size_t GetConnectionLoopCount() const { return m_loopCount; }

  // Makes every connection loop's current wait end (at shut-down).
  void WakeAcceptLoop();

  CWorkQueue& GetPoolA();
  CWorkQueue& GetPoolB();
  // Whether the answer of a catalogue request that pool B's thread has just composed goes out
  // better through its connection loop (design note 7): while the loops run and another item
  // waits for pool B. Pool B's thread asks, for the connection it holds.
  bool LoopSendsCatalogueAnswer() const;
  std::mutex& GetServerLock() { return m_serverLock; }
  std::time_t GetStartTime() const { return m_startTime; }

private:
  // One connection loop: its connections and the pipe that ends its wait. The list and the
  // pause belong to the loop's thread alone; a worker signals the pipe when it hands back one of
  // the loop's connections.
  struct CConnectionLoop {
    std::list<std::shared_ptr<QNSocket>> connections;
    CPollWakeup wakeup;
    // The loop's sockets are watched in a set of its own: each wait then costs nothing per quiet
    // connection. The listener is in every loop's set while that loop takes connections, watched
    // so that a connection wakes one loop.
    CSocketPollSet pollSet;
    std::vector<CSocketPollSet::CReady> ready;
    unsigned listenerWatched = 0;
    unsigned wakeupWatched = 0;
    int64_t acceptPausedUntilMs = 0;
    std::atomic<bool> workInProgress{false};
  };

  // One pass over the loop's connections.
  void AcceptStep(CConnectionLoop& loop, bool acceptLoop);
  // Whether the loop holds no more than its share of the open connections, so that it may take
  // another from the listener.
  bool TakesMoreConnections(const CConnectionLoop& loop) const;
  // Accepts what waits on the listener, a burst at most, within the connection cap: the first
  // whatever the loop's share, since a loop woken for the listener may be the only one told.
  void AcceptWaitingConnections(CConnectionLoop& loop);
  // Closes the loop's connection that has waited longest for a request; false when none waits.
  // To make room for a newer connection it spares those that arrived a moment ago (or just had
  // their answer), so a request is never closed before its first bytes could be read.
  [[nodiscard]] bool CloseLongestWaitingConnection(CConnectionLoop& loop, bool spareNewcomers);
  // Makes the poll set watch the socket for what is wanted (QNSocket::kWatchRead, kWatchWrite; 0
  // takes it out), where that differs from what it watches; watched is the loop's record of it.
  static void WatchSocket(CSocketPollSet& pollSet, int socket, void* tag, unsigned& watched, unsigned wanted);
  // Closes this loop's longest-waiting connections while more are open than the cap allows; those
  // that arrived a moment ago only down to the loop's share of the cap.
  void CloseConnectionsAboveCap(CConnectionLoop& loop);
  // Takes the connection out of the loop's list; the next entry.
  std::list<std::shared_ptr<QNSocket>>::iterator RemoveConnection(
      CConnectionLoop& loop, std::list<std::shared_ptr<QNSocket>>::iterator entry);
  // Posts the catalogue's clean-up to pool B unless one is queued already.
  void PostCleanUp();

  int m_port = 80;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stop{false};
  int m_listener = -1;
  std::vector<std::unique_ptr<CConnectionLoop>> m_loops;
  std::atomic<size_t> m_loopCount{0};
  std::atomic<size_t> m_runningLoops{0};
  std::atomic<size_t> m_openConnections{0};
  double m_lastCleanup = 0;
  size_t m_configuredCap = 1;
  std::atomic<size_t> m_connectionCap{1};
  // Guards the descriptor-exhaustion record below and the changes of the lowered cap.
  std::mutex m_capLock;
  int64_t m_lastExhaustionMs = 0;
  int64_t m_lastExhaustionLogMs = 0;
  std::atomic<bool> m_cleanUpQueued{false};
  std::unique_ptr<CWorkQueue> m_poolA;
  std::unique_ptr<CWorkQueue> m_poolB;
  std::mutex m_serverLock;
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

// The text of the server-state report ("{'sessionData':[...], 'nSessions':n, ...}"); it reads the
// store, so the caller holds the server lock.
CLunexString BuildServerStateReport();

// The catalogue system's clean-up, run for the accept loop on pool B under the server lock.
using ServerCleanUpFunction = void (*)();
void SetServerCleanUp(ServerCleanUpFunction cleanUp);
