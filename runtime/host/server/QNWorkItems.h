// QNWorkItems.h - the work items the server's pools run.
//
// QNSocketWorkItem serves one complete request of a connection, QNSocketServerWorkItem runs the
// accept loop, QNInternalWorkItem sends the runtime's own request to its server. Each frees itself
// at the end of DoWork or Abort.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

#include "foundation/text/CLunexString.h"
#include "host/server/CWorkQueue.h"
#include "host/server/ServerLimits.h"

class CPollWakeup;
class QNSocket;
class QNSocketServer;

class QNSocketWorkItem : public WorkItemBase {
public:
  // The wake-up, when given, is signalled when the connection is handed back: it ends the wait of
  // the connection loop that holds the connection. With the server of a catalogue request (and a
  // wake-up), an answer the worker would send without waiting is sent by that loop instead
  // whenever the server says so (QNSocketServer::LoopSendsCatalogueAnswer).
  QNSocketWorkItem(std::shared_ptr<QNSocket> connection, std::mutex* serverLock,
                   CPollWakeup* wakeup = nullptr, const QNSocketServer* catalogueServer = nullptr)
      : m_connection(std::move(connection)),
        m_serverLock(serverLock),
        m_wakeup(wakeup),
        m_catalogueServer(catalogueServer) {}
  // Probes the connection; executes its request unless the peer is gone (exceptions are logged
  // and count as failed); with direct sending on, sends the answer, or leaves it to the loop
  // (QNSocket::LeaveAnswerToLoop) when the loop sends; closes the connection when the execution
  // failed or the application is exiting; clears the busy flag.
  void DoWork(int argument) override;
  // Clears the busy flag.
  void Abort() override;

private:
  std::shared_ptr<QNSocket> m_connection;
  std::mutex* m_serverLock;
  CPollWakeup* m_wakeup;
  const QNSocketServer* m_catalogueServer;  // null: the worker sends the answer itself
};

// Runs one of the server's connection loops; loop 0 is the accept loop.
class QNSocketServerWorkItem : public WorkItemBase {
public:
  explicit QNSocketServerWorkItem(QNSocketServer* server, size_t loopIndex = 0)
      : m_server(server), m_loopIndex(loopIndex) {}
  void DoWork(int argument) override;
  void Abort() override;

private:
  QNSocketServer* m_server;
  size_t m_loopIndex;
};

class QNInternalWorkItem : public WorkItemBase {
public:
  // The port is the server's own, taken by the poster: a pool thread does not read the store.
  QNInternalWorkItem(const CLunexString& query, const CLunexString& body, int port)
      : m_query(query), m_body(body), m_port(port) {}
  // Unless the application is exiting: a GET (empty body) or POST of "/?" + query to 127.0.0.1 at
  // the port; a failure is logged "[QNInternalWorkItem: ...]".
  void DoWork(int argument) override;
  void Abort() override;

private:
  CLunexString m_query;
  CLunexString m_body;
  int m_port = 0;
};

// Executes the connection's complete request on the calling thread, as a worker does (a memory
// fault inside it is logged; exceptions are logged and count as failed); true when an answer was
// composed.
[[nodiscard]] bool RunConnectionRequest(QNSocket& connection, std::mutex& serverLock);

// Answers a request that AnswersInPlace allows on the accept loop's own thread: executes it and
// sends what fits without waiting; the connection closes when the execution failed or the
// application is exiting.
void AnswerInPlace(QNSocket& connection, std::mutex& serverLock);

// Installs, once per process, the handler that logs a memory fault inside a request and ends the
// process (it cannot continue safely).
void InstallRequestFaultHandler();
