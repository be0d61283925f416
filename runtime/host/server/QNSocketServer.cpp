// QNSocketServer.cpp - start, accept loop, shut-down, the clocks and the server-state report.
#include "host/server/QNSocketServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <thread>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/WebUtils.h"  // GetWorkingSetSize
#include "host/server/QNAccessLog.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocket.h"
#include "host/server/QNStaticFile.h"
#include "host/server/QNWorkItems.h"
#include "host/server/ServerLimits.h"
#include "platform/net/TcpServer.h"

namespace {

using CServerClock = std::chrono::steady_clock;

// Port probes with "CATALOG.FORCEPORT": how often, and how far apart.
constexpr int kForcePortProbes = 60;
constexpr int kForcePortPauseMs = 5000;
// The accept loop's poll: idle, and while connections are open.
constexpr int kIdlePollMs = 250;
constexpr int kBusyPollMs = 10;
// How long accepting pauses when no connection can be taken (cap reached with nothing to close,
// or no descriptor left).
constexpr int kAcceptPauseMs = 100;
// Running out of descriptors is logged at most this often; after as long without it, the lowered
// cap grows back by one with each connection accepted, up to the configured one.
constexpr int64_t kExhaustionLogIntervalMs = 10000;

// Connection loops for a worker count: one per worker, as far as there are processors to run them
// at once, and never so many that pool A (workers + 1 threads) keeps no thread free for the
// requests the loops post.
size_t ConnectionLoopsFor(int workers) {
  const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
  return std::max<size_t>(1, std::min<size_t>(static_cast<size_t>(workers), processors));
}

// Accepts one waiting connection as AcceptTcpConnection does, close-on-exec, but without a call
// of its own for TCP_NODELAY: an accepted socket takes it from the listener, which has it set
// once. The error number of a failed accept goes to error.
int AcceptConnection(int listener, uint32_t& address, uint16_t& port, int& error) {
  sockaddr_in peer{};
  socklen_t length = sizeof(peer);
  int connection = -1;
  do {
    connection = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  } while (connection < 0 && errno == EINTR);
  if (connection < 0) {
    error = errno;
    return -1;
  }
  address = ntohl(peer.sin_addr.s_addr);
  port = ntohs(peer.sin_port);
  return connection;
}

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(CServerClock::now().time_since_epoch())
      .count();
}

// Runs the catalogue's clean-up on pool B, under the server lock, and lets the next be queued.
class QNCleanUpWorkItem : public WorkItemBase {
public:
  QNCleanUpWorkItem(ServerCleanUpFunction cleanUp, std::mutex& serverLock, std::atomic<bool>& queued)
      : m_cleanUp(cleanUp), m_serverLock(serverLock), m_queued(queued) {}
  void DoWork(int /*argument*/) override {
    {
      CQNScriptRunLock guard(m_serverLock);
      m_cleanUp();
    }
    Finish();
  }
  void Abort() override { Finish(); }

private:
  void Finish() {
    std::atomic<bool>& queued = m_queued;
    delete this;
    queued = false;
  }

  ServerCleanUpFunction m_cleanUp;
  std::mutex& m_serverLock;
  std::atomic<bool>& m_queued;
};

std::atomic<int64_t> g_serverClockStart{0};  // steady-clock ticks at the server's start; 0 before
std::atomic<int> g_requestTimerDepth{0};
std::atomic<int64_t> g_requestTimerStart{0};
std::atomic<IQNRequestHost*> g_requestHost{nullptr};
std::atomic<ServerCleanUpFunction> g_serverCleanUp{nullptr};
std::atomic<std::time_t> g_serverStartTime{0};

int64_t ServerClockTicks() { return CServerClock::now().time_since_epoch().count(); }

double TicksToSeconds(int64_t ticks) {
  return std::chrono::duration<double>(CServerClock::duration(ticks)).count();
}

// A %g number in the "C" format, whatever locale a script chose.
CLunexString FormatReportNumber(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
  return CLunexString(text, static_cast<size_t>(result.ptr - text));
}

}  // namespace

void SetRequestHost(IQNRequestHost* host) { g_requestHost = host; }
IQNRequestHost* GetRequestHost() { return g_requestHost; }
void SetServerCleanUp(ServerCleanUpFunction cleanUp) { g_serverCleanUp = cleanUp; }

double ServerClockSeconds() {
  const int64_t start = g_serverClockStart;
  return start == 0 ? 0 : TicksToSeconds(ServerClockTicks() - start);
}

CQNRequestTimerScope::CQNRequestTimerScope() {
  if (g_requestTimerDepth.fetch_add(1) == 0) g_requestTimerStart = ServerClockTicks();
}

CQNRequestTimerScope::~CQNRequestTimerScope() { g_requestTimerDepth.fetch_sub(1); }

CLunexString BuildServerStateReport() {
  IQNRequestHost* host = GetRequestHost();
  const unsigned count = host != nullptr ? host->GetSessionCount() : 0;
  const double now = static_cast<double>(std::time(nullptr));
  CLunexString report = "{'sessionData':[";
  unsigned listed = 0;
  double lastAccess = -1;
  for (unsigned i = 0; i < count; ++i) {
    double created = 0, accessed = 0;
    const CLunexString base = "SN" + std::to_string(i);
    if (!CQNSStore::GetDouble(base + ".crtime", created) || created <= 0) continue;
    if (!CQNSStore::GetDouble(base + ".actime", accessed)) accessed = 0;
    if (listed++ > 0) report += ",";
    report += "{'crtime': " + FormatReportNumber(now - created) +
              ", 'actime': " + FormatReportNumber(now - accessed) + "}";
    if (lastAccess < 0 || now - accessed < lastAccess) lastAccess = now - accessed;
  }
  const double requestRuntime =
      g_requestTimerDepth > 0 ? TicksToSeconds(ServerClockTicks() - g_requestTimerStart) : -1.0;
  const std::time_t started = g_serverStartTime;
  CLunexString name;
  if (!CQNSStore::GetString("CATALOG.NAME", name)) name.Empty();
  name.Replace("'", "\\'");
  report += "],\n'nSessions':";
  report += std::to_string(listed);
  report += ",\n'lastAccess':" + FormatReportNumber(lastAccess);
  report += ",\n'requestRuntime':" + FormatReportNumber(requestRuntime);
  report += ",\n'serverRuntime':" + FormatReportNumber(started == 0 ? 0 : now - static_cast<double>(started));
  report += ",\n'processMemory':";
  report += std::to_string(GetWorkingSetSize() / 1024);
  report += ",\n'processId':";
  report += std::to_string(static_cast<unsigned>(getpid()));
  report += ",\n'catalogName':'" + name + "'}";
  return report;
}

QNSocketServer::QNSocketServer() = default;

QNSocketServer::~QNSocketServer() {
  if (m_running) Shutdown();
  if (m_poolB) m_poolB->Destroy();
  if (m_poolA) m_poolA->Destroy();
  for (const std::unique_ptr<CConnectionLoop>& loop : m_loops) {
    while (!loop->connections.empty()) loop->connections.pop_back();
  }
  m_openConnections = 0;
  if (m_listener >= 0) CloseSocket(m_listener);
}

CWorkQueue& QNSocketServer::GetPoolA() {
  if (!m_poolA) m_poolA = std::make_unique<CWorkQueue>();
  return *m_poolA;
}

CWorkQueue& QNSocketServer::GetPoolB() {
  if (!m_poolB) m_poolB = std::make_unique<CWorkQueue>();
  return *m_poolB;
}

bool QNSocketServer::LoopSendsCatalogueAnswer() const {
  // Runs on pool B's thread. The stop flag is atomic; pool B exists from before its thread starts
  // until after it was joined, and its queue answers under its own lock. A loop that is ending
  // sends nothing more: then the worker sends.
  return !m_stop && m_poolB && m_poolB->HasQueuedItems();
}

int QNSocketServer::Start() {
  CQNServerSettings& settings = ServerSettings();
  settings.ReadFromStore();
  // The connection loops serve files without walking the store, which scripts change under the
  // server lock: the document root and the MIME settings are taken now, before any thread runs.
  (void)GetDocumentRoot();
  TakeMimeTable();
  ConfigureAccessLog(settings.accessLogEnabled, settings.accessLogFile);
  if (m_port == 0 && !settings.serverOnlyMode && !settings.cdSocketMode) return -1;
  const int threads = settings.threads > 0 ? settings.threads : (settings.serverOnlyMode ? 12 : 5);
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "[SOCKETSERVER: singlethread mode: 1, active thread(s)]\n";
  // The listener itself is the probe: a port is taken when it cannot be bound with address reuse,
  // which on Linux means another socket listens there. A probe without reuse would also refuse a
  // port whose last connections of a previous run linger, and move a restart to another port.
  const bool allInterfaces = settings.ListensOnAllInterfaces();
  int boundPort = 0;
  m_listener = kInvalidSocket;
  if (m_port != 0 && settings.forcePort) {
    for (int probe = 0; probe < kForcePortProbes && m_listener < 0; ++probe) {
      m_listener = OpenTcpListener(allInterfaces, m_port, boundPort);
      if (m_listener < 0) std::this_thread::sleep_for(std::chrono::milliseconds(kForcePortPauseMs));
    }
  } else if (m_port != 0) {
    for (int port = m_port; port < 65535 && m_listener < 0; ++port) {
      m_listener = OpenTcpListener(allInterfaces, port, boundPort);
      if (m_listener < 0 && LastSocketError() != EADDRINUSE) break;
    }
  }
  if (m_listener < 0) m_listener = OpenTcpListener(allInterfaces, m_port, boundPort);
  if (m_listener < 0) {
    log.GetStream() << "[SOCKETSERVER: socket error, code " << LastSocketError() << "]\n";
    return -1;
  }
  m_port = boundPort;
  // Answers are written whole; waiting to merge them with more output only delays them. Set on
  // the listener, the option comes with every accepted connection.
  const int noDelay = 1;
  const bool noDelaySet = setsockopt(m_listener, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay)) == 0;
  const int noDelayError = noDelaySet ? 0 : errno;
  // Accepting in bursts needs a listener that says when nothing waits instead of blocking.
  if (!noDelaySet || !SetSocketNonBlocking(m_listener, true)) {
    log.GetStream() << "[SOCKETSERVER: socket error, code " << (noDelaySet ? LastSocketError() : noDelayError)
                    << "]\n";
    CloseSocket(m_listener);
    m_listener = -1;
    return -1;
  }
  m_configuredCap = static_cast<size_t>(
      settings.maxConnections > 0 ? settings.maxConnections : DefaultMaxConnections(OpenDescriptorLimit()));
  m_connectionCap = m_configuredCap;
  m_lastExhaustionMs = 0;
  const size_t loopCount = ConnectionLoopsFor(threads);
  m_loops.clear();
  m_openConnections = 0;
  for (size_t index = 0; index < loopCount; ++index) {
    m_loops.push_back(std::make_unique<CConnectionLoop>());
    if (m_loops.back()->pollSet.IsValid() && m_loops.back()->wakeup.GetHandle() >= 0) continue;
    log.GetStream() << "[SOCKETSERVER: socket error, code " << LastSocketError() << "]\n";
    m_loops.clear();
    CloseSocket(m_listener);
    m_listener = -1;
    return -1;
  }
  (void)CQNSStore::SetString("CATALOG.PORT", std::to_string(m_port));  // a fresh root key cannot fail
  log.GetStream() << "[SOCKETSERVER: listening on port: " << m_port << "]\n";
  InstallRequestFaultHandler();
  if (!GetPoolA().Create(static_cast<unsigned>(threads) + 1) || !GetPoolB().Create(1)) {
    GetPoolA().Destroy();
    CloseSocket(m_listener);
    m_listener = -1;
    return -1;
  }
  m_running = true;
  m_stop = false;
  m_startTime = std::time(nullptr);
  g_serverStartTime = m_startTime;
  g_serverClockStart = ServerClockTicks();
  m_lastCleanup = 0;
  // Each loop holds a thread of pool A for as long as the server runs; the pool runs items in
  // order, so every loop posted here gets a thread of its own.
  m_runningLoops = loopCount;
  m_loopCount = loopCount;
  for (size_t index = 0; index < loopCount; ++index) {
    if (GetPoolA().Post(new QNSocketServerWorkItem(this, index))) continue;
    // The loops already posted run on; the missing ones take no connection.
    m_loopCount = index;
    m_runningLoops -= loopCount - index;
    if (index == 0) {
      m_running = false;
      return -1;
    }
    break;
  }
  log.GetStream() << "[SOCKETSERVER: server ready]\n";
  return 0;
}

void QNSocketServer::Shutdown() {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "[SOCKETSERVER: shutdown...]\n";
  while (m_running) {
    m_stop = true;
    WakeAcceptLoop();  // an idle accept loop would otherwise see the flag only after its wait
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyPollMs));
  }
  log.GetStream() << "[SOCKETSERVER: stopped!]\n";
}

void QNSocketServer::WakeAcceptLoop() {
  for (const std::unique_ptr<CConnectionLoop>& loop : m_loops) loop->wakeup.Signal();
}

void QNSocketServer::RunAcceptLoop(size_t loopIndex) {
  if (loopIndex < m_loops.size()) {
    CConnectionLoop& loop = *m_loops[loopIndex];
    while (!m_stop) AcceptStep(loop, loopIndex == 0);
  }
  if (m_runningLoops.fetch_sub(1) == 1) m_running = false;
}

bool QNSocketServer::TakesMoreConnections(const CConnectionLoop& loop) const {
  const size_t loops = m_loopCount;
  return loops <= 1 || loop.connections.size() * loops <= m_openConnections;
}

std::list<std::shared_ptr<QNSocket>>::iterator QNSocketServer::RemoveConnection(
    CConnectionLoop& loop, std::list<std::shared_ptr<QNSocket>>::iterator entry) {
  m_openConnections.fetch_sub(1);
  return loop.connections.erase(entry);
}

void QNSocketServer::AcceptStep(CConnectionLoop& loop, bool acceptLoop) {
  const CQNServerSettings& settings = ServerSettings();
  std::list<std::shared_ptr<QNSocket>>& connections = loop.connections;
  // Counts and time-outs go by all open connections, whichever loop holds them; the listener
  // counts as an entry.
  const size_t entries = m_openConnections + 1;
  CSocketPollSet& pollSet = loop.pollSet;
  const bool watchListener = SteadyMilliseconds() >= loop.acceptPausedUntilMs && TakesMoreConnections(loop);
  // Every loop that takes connections watches the listener, but a connection wakes only one of
  // them: the others sleep on instead of all running to find it already accepted.
  // A failed add leaves it unwatched, and the next pass tries again.
  if (watchListener && loop.listenerWatched == 0) {
    if (pollSet.AddExclusive(m_listener, &m_listener)) loop.listenerWatched = QNSocket::kWatchRead;
  } else if (!watchListener && loop.listenerWatched != 0) {
    pollSet.Remove(m_listener);
    loop.listenerWatched = 0;
  }
  WatchSocket(pollSet, loop.wakeup.GetHandle(), &loop.wakeup, loop.wakeupWatched, QNSocket::kWatchRead);
  for (const std::shared_ptr<QNSocket>& connection : connections) {
    QNSocket::CLoopWatch& watch = connection->LoopWatch();
    watch.readable = watch.writable = watch.unpolled = false;
    // A connection a worker holds is out of the set: the worker may close it at any moment.
    if (connection->Busy() || !connection->IsOpen()) continue;
    unsigned wanted = 0;
    const EQNRequestClass kind = connection->Request().Classify();
    if (kind == EQNRequestClass::Waiting) wanted = QNSocket::kWatchRead;
    if (kind == EQNRequestClass::Sending) wanted = QNSocket::kWatchWrite;
    watch.set = &pollSet;
    WatchSocket(pollSet, connection->GetSocket(), connection.get(), watch.watched, wanted);
  }
  if (pollSet.Wait(loop.ready, connections.empty() ? kIdlePollMs : kBusyPollMs) < 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyPollMs));
    return;
  }
  bool listenerReady = false;
  // The connections found ready go to the front of the list in the order the wait found them,
  // which is the order they became ready: the pass answers first what has waited longest, so
  // that no connection keeps waiting behind the others only by its place in the list.
  auto readyEnd = connections.begin();
  for (const CSocketPollSet::CReady& ready : loop.ready) {
    if (ready.tag == &m_listener) {
      listenerReady = ready.readable;
    } else if (ready.tag == &loop.wakeup) {
      loop.wakeup.Drain();
    } else {
      QNSocket::CLoopWatch& watch = static_cast<QNSocket*>(ready.tag)->LoopWatch();
      watch.readable = (watch.watched & QNSocket::kWatchRead) != 0 && ready.readable;
      watch.writable = (watch.watched & QNSocket::kWatchWrite) != 0 && ready.writable;
      if (watch.entry == readyEnd)
        ++readyEnd;
      else
        connections.splice(readyEnd, connections, watch.entry);
    }
  }
  // New connections first: their requests have usually arrived with them and are answered in this
  // pass, before the socket ever joins the poll set.
  if (!m_stop && listenerReady) AcceptWaitingConnections(loop);
  bool workInProgress = false;
  for (auto entry = connections.begin(); entry != connections.end() && !m_stop;) {
    QNSocket& connection = **entry;
    const QNSocket::CLoopWatch& watch = connection.LoopWatch();
    if (connection.Busy()) {
      workInProgress = true;
      ++entry;
      continue;
    }
    if (connection.IsOpen() && !connection.TimedOut(entries)) {
      EQNRequestClass kind = connection.Request().Classify();
      if (kind == EQNRequestClass::Waiting) {
        const bool readable = watch.readable;
        bool complete = false;
        if (!readable)
          complete = connection.ParseBufferedInput();
        else if (watch.unpolled)
          complete = connection.ReceiveWithoutWaiting();
        else
          complete = connection.Receive(true);
        if (complete)
          kind = connection.Request().Classify();
        else if (readable)
          kind = connection.Request().Classify();
      }
      if (kind == EQNRequestClass::Sending) {
        // A buffered answer goes out as far as the socket takes it, so that a peer that does not
        // read cannot hold up the loop; streamed and rate-limited answers go in send steps. An
        // answer a worker left to the loop is tried at once: the socket was out of the poll set
        // while the worker held it, and a fresh answer nearly always fits.
        const bool leftByWorker = connection.TakeAnswerForLoop();
        const bool withoutWaiting =
            settings.bandwidthLimit <= 0 &&
            (!connection.Request().PendingBufferedBytes().empty() || connection.Request().HasFileBody());
        if (withoutWaiting && (watch.writable || leftByWorker))
          connection.SendWithoutWaiting();
        else if (watch.writable)
          connection.SendBlock();
      } else if (kind == EQNRequestClass::StaticFile && connection.IsOpen() &&
                 AnswersInPlace(connection.Request())) {
        // A small plain file is answered here: handing it to a worker and back would cost more
        // than the answer itself.
        AnswerInPlace(connection, m_serverLock);
      } else if (kind != EQNRequestClass::Waiting && connection.IsOpen()) {
        WatchSocket(loop.pollSet, connection.GetSocket(), &connection, connection.LoopWatch().watched, 0);
        connection.Busy() = true;
        workInProgress = true;
        // Pool B may leave a catalogue request's answer to this loop (design note 7).
        const bool catalogue = kind == EQNRequestClass::CatalogueRequest;
        CWorkQueue& pool = catalogue ? GetPoolB() : GetPoolA();
        auto* item = new QNSocketWorkItem(*entry, &m_serverLock, &loop.wakeup, catalogue ? this : nullptr);
        if (!pool.Post(item)) {
          delete item;
          connection.Busy() = false;
          connection.Close();
        }
      }
      // Busy first: a worker that took the connection may close it at any moment, and its
      // descriptor is the loop's to read only once the worker let go.
      if (connection.Busy() || connection.IsOpen()) {
        ++entry;
        continue;
      }
    }
    if (settings.logFileRequests) {
      QNLogTrace::GetInstance().GetStream() << "[SOCKETSERVER: " << connection.PeerText()
                                            << (connection.IsOpen() ? " closed (timeout), " : " closed, ")
                                            << (entries >= 2 ? entries - 2 : 0) << " sockets]\n";
    }
    entry = RemoveConnection(loop, entry);
  }
  CloseConnectionsAboveCap(loop);
  loop.workInProgress = workInProgress;
  if (!acceptLoop) return;
  // The clean-up waits for the work of every loop, not only the accept loop's own.
  for (const std::unique_ptr<CConnectionLoop>& other : m_loops)
    workInProgress = workInProgress || other->workInProgress;
  const double now = ServerClockSeconds();
  if (workInProgress && !settings.directCleanup) m_lastCleanup = now;
  if (!m_stop && g_serverClockStart != 0 && now - m_lastCleanup > settings.cleanupTimer) {
    m_lastCleanup = now;
    PostCleanUp();
  }
}

void QNSocketServer::PostCleanUp() {
  const ServerCleanUpFunction cleanUp = g_serverCleanUp;
  if (cleanUp == nullptr || m_cleanUpQueued.exchange(true)) return;
  auto* item = new QNCleanUpWorkItem(cleanUp, m_serverLock, m_cleanUpQueued);
  if (!GetPoolB().Post(item)) {
    delete item;
    m_cleanUpQueued = false;
  }
}

bool QNSocketServer::CloseLongestWaitingConnection(CConnectionLoop& loop, bool spareNewcomers) {
  std::list<std::shared_ptr<QNSocket>>& connections = loop.connections;
  auto longest = connections.end();
  int64_t since = 0;
  const int64_t now = SteadyMilliseconds();
  for (auto entry = connections.begin(); entry != connections.end(); ++entry) {
    QNSocket& connection = **entry;
    if (!connection.IsWaitingForRequest()) continue;
    const int64_t waiting = connection.GetWaitingSinceMs();
    if (spareNewcomers && now - waiting < kCapCloseGraceMs) continue;
    if (longest == connections.end() || waiting < since) {
      longest = entry;
      since = waiting;
    }
  }
  if (longest == connections.end()) return false;
  if (ServerSettings().logFileRequests) {
    QNLogTrace::GetInstance().GetStream()
        << "[SOCKETSERVER: " << (*longest)->PeerText() << " closed for a new connection, "
        << m_openConnections << " sockets]\n";
  }
  (*longest)->Close();
  RemoveConnection(loop, longest);
  return true;
}

void QNSocketServer::WatchSocket(CSocketPollSet& pollSet, int socket, void* tag, unsigned& watched,
                                 unsigned wanted) {
  if (wanted == watched || socket < 0) return;
  const bool read = (wanted & QNSocket::kWatchRead) != 0;
  const bool write = (wanted & QNSocket::kWatchWrite) != 0;
  bool done = true;
  if (wanted == 0)
    pollSet.Remove(socket);
  else if (watched == 0)
    done = pollSet.Add(socket, tag, read, write);
  else
    done = pollSet.Change(socket, tag, read, write);
  // A failed change leaves the socket unwatched; the next pass tries again, and a connection that
  // is never seen ready ends at its deadline.
  if (!done) pollSet.Remove(socket);
  watched = done ? wanted : 0;
}

void QNSocketServer::CloseConnectionsAboveCap(CConnectionLoop& loop) {
  // Newcomers go last, and only while the loop holds more than its share of the cap: closing
  // everything of its own while the other loops' connections keep the count high would make a loop
  // close the request it accepted a moment ago, before reading it.
  const size_t loops = std::max<size_t>(1, m_loopCount);
  const size_t share = (m_connectionCap + loops - 1) / loops;
  while (m_openConnections > m_connectionCap) {
    if (CloseLongestWaitingConnection(loop, true)) continue;
    if (loop.connections.size() <= share || !CloseLongestWaitingConnection(loop, false)) break;
  }
}

void QNSocketServer::AcceptWaitingConnections(CConnectionLoop& loop) {
  const CQNServerSettings& settings = ServerSettings();
  // The loop was woken for the listener, and the other loops may not be told of what waits there:
  // it takes one connection whatever its share, more only while it holds no more than its share.
  for (int accepted = 0; accepted < kAcceptBurst && !m_stop && (accepted == 0 || TakesMoreConnections(loop));
       ++accepted) {
    if (m_openConnections >= m_connectionCap && !CloseLongestWaitingConnection(loop, true)) {
      loop.acceptPausedUntilMs = SteadyMilliseconds() + kAcceptPauseMs;
      return;
    }
    uint32_t address = 0;
    uint16_t port = 0;
    int error = 0;
    const int socket = AcceptConnection(m_listener, address, port, error);
    if (socket < 0) {
      if (!IsDescriptorExhaustion(error)) return;  // nothing waits any more, or it went away
      const size_t held = m_openConnections;
      const int64_t now = SteadyMilliseconds();
      {
        std::lock_guard<std::mutex> guard(m_capLock);
        m_connectionCap = std::max<size_t>(
            1,
            std::min<size_t>(m_connectionCap, held > kDescriptorHeadroom ? held - kDescriptorHeadroom : 1));
        m_lastExhaustionMs = now;
        if (now - m_lastExhaustionLogMs >= kExhaustionLogIntervalMs || m_lastExhaustionLogMs == 0) {
          m_lastExhaustionLogMs = now;
          QNLogTrace::GetInstance().GetStream()
              << "[SOCKETSERVER: accept error, code " << error << ", " << held << " sockets: at most "
              << m_connectionCap << " connections from now on]\n";
        }
      }
      // Waiting connections above the lowered cap go at once, so the headroom is free again for
      // the files the held requests open; the other loops close theirs on their next turn. With
      // nothing of its own to close, the loop pauses.
      CloseConnectionsAboveCap(loop);
      if (loop.connections.empty()) {
        loop.acceptPausedUntilMs = now + kAcceptPauseMs;
        return;
      }
      continue;
    }
    if (m_connectionCap < m_configuredCap) {
      std::lock_guard<std::mutex> guard(m_capLock);
      if (m_connectionCap < m_configuredCap &&
          SteadyMilliseconds() - m_lastExhaustionMs > kExhaustionLogIntervalMs)
        ++m_connectionCap;
    }
    auto connection = std::make_shared<QNSocket>(socket, FormatPeerAddress(address, port));
    connection->SetBlocking(settings.nonBlocking);
    // Whatever already waits on the new socket is read in this pass, without a look first; a socket
    // with nothing yet joins the poll set.
    connection->LoopWatch().readable = true;
    connection->LoopWatch().unpolled = true;
    // A newcomer joins at the end: a pass answers it after those that were found ready.
    loop.connections.push_back(connection);
    connection->LoopWatch().entry = std::prev(loop.connections.end());
    const size_t open = m_openConnections.fetch_add(1) + 1;
    if (settings.logFileRequests) {
      QNLogTrace::GetInstance().GetStream()
          << "[SOCKETSERVER: new socket: " << connection->PeerText() << ", " << open << " sockets]\n";
    }
  }
}
