// QNWorkItems.cpp - the socket, accept-loop and internal-request work items.
#include "host/server/QNWorkItems.h"

#include <signal.h>
#include <unistd.h>

#include <exception>
#include <sstream>
#include <thread>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocket.h"
#include "host/server/QNSocketServer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TcpServer.h"

namespace {

thread_local volatile sig_atomic_t t_workItemInRequest = 0;
struct sigaction g_workItemPreviousSegv {};
struct sigaction g_workItemPreviousBus {};

void RequestFaultHandler(int signalNumber, siginfo_t* info, void* context) {
  if (t_workItemInRequest != 0) {
    // The process ends here whatever happens; the line is written as well as the log can.
    QNLogTrace::GetInstance().Printf("[SOCKETSERVER: Exception: ExecReq(), access violation]\n");
    QNLogTrace::GetInstance().Flush();
    static constexpr char kLine[] = "[SOCKETSERVER: Exception: ExecReq(), access violation]\n";
    // The process is going down: a line that cannot be written has nowhere else to go.
    (void)!write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
  }
  const struct sigaction& previous = signalNumber == SIGBUS ? g_workItemPreviousBus : g_workItemPreviousSegv;
  if (t_workItemInRequest == 0 && (previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signalNumber, info, context);
    return;
  }
  if (t_workItemInRequest == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
      previous.sa_handler != nullptr) {
    previous.sa_handler(signalNumber);
    return;
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

std::thread::id CurrentThreadId() { return std::this_thread::get_id(); }

}  // namespace

void InstallRequestFaultHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = RequestFaultHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_workItemPreviousSegv);
    sigaction(SIGBUS, &action, &g_workItemPreviousBus);
  });
}

bool RunConnectionRequest(QNSocket& connection, std::mutex& serverLock) {
  bool succeeded = false;
  t_workItemInRequest = 1;
  try {
    succeeded = connection.Request().ExecuteRequest(serverLock);
  } catch (const std::exception& error) {
    QNLogTrace::GetInstance().GetStream()
        << "[SOCKETSERVER: Exception: ExecReq(), cause: " << error.what() << "]\n";
  } catch (...) {
    QNLogTrace::GetInstance().GetStream() << "[SOCKETSERVER: Exception: ExecReq()]\n";
  }
  t_workItemInRequest = 0;
  return succeeded;
}

void AnswerInPlace(QNSocket& connection, std::mutex& serverLock) {
  if (!RunConnectionRequest(connection, serverLock) || CRuntimeContext::Instance().GetCancelFlag().load()) {
    connection.Request().AbandonAnswer();
    connection.Close();
    return;
  }
  connection.SendWithoutWaiting();
}

void QNSocketWorkItem::DoWork(int /*argument*/) {
  QNSocket& connection = *m_connection;
  const bool closed = connection.Probe() < 0;
  const std::atomic<bool>& cancel = CRuntimeContext::Instance().GetCancelFlag();
  bool succeeded = false;
  QNSocketRequest& request = connection.Request();
  if (closed) {
    if (ServerSettings().logFileRequests) {
      QNLogTrace::GetInstance().GetStream()
          << "[SOCKETSERVER: connection closed: request stopped, " << connection.PeerText() << ", url "
          << request.GetRawUrl() << ", thread " << CurrentThreadId() << "]\n";
    }
  } else {
    succeeded = RunConnectionRequest(connection, *m_serverLock);
  }
  const bool withoutWaiting = succeeded && ServerSettings().directSend &&
                              ServerSettings().bandwidthLimit <= 0 &&
                              (!request.PendingBufferedBytes().empty() || request.HasFileBody());
  if (withoutWaiting && m_catalogueServer != nullptr && m_wakeup != nullptr &&
      m_catalogueServer->LoopSendsCatalogueAnswer()) {
    // The loop that gets the connection back sends at once what fits (the socket is out of its
    // poll set until then), and the rest as the socket becomes writable: the same bytes, in the
    // same steps, as below.
    connection.LeaveAnswerToLoop();
  } else if (withoutWaiting) {
    // An answer held whole goes out as far as the socket takes it now; the rest is sent by the
    // connection's loop once the socket is writable again, so a slow reader never holds a worker
    // the loops need for other requests.
    connection.SendWithoutWaiting();
  } else if (succeeded && ServerSettings().directSend) {
    while (connection.IsOpen() && request.IsSending() && !cancel.load()) {
      if (!WaitSocketWritable(connection.GetSocket(), 1000)) break;
      connection.SendBlock();
    }
  }
  if (!succeeded || cancel.load()) {
    request.AbandonAnswer();
    connection.Close();
  }
  connection.Busy() = false;
  if (m_wakeup != nullptr) m_wakeup->Signal();
  delete this;
}

void QNSocketWorkItem::Abort() {
  m_connection->Busy() = false;
  delete this;
}

void QNSocketServerWorkItem::DoWork(int /*argument*/) {
  m_server->RunAcceptLoop(m_loopIndex);
  delete this;
}

void QNSocketServerWorkItem::Abort() { delete this; }

void QNInternalWorkItem::DoWork(int /*argument*/) {
  if (!CRuntimeContext::Instance().GetCancelFlag().load()) {
    const int port = m_port;
    CHttpClientAnswer answer;
    const bool post = !m_body.IsEmpty();
    if (!SendLocalHttpRequest(port, post ? "POST" : "GET", "/?" + m_query, m_body, kInternalRequestTimeoutMs,
                              answer)) {
      QNLogTrace::GetInstance().GetStream()
          << "[QNInternalWorkItem: request to port " << port << " failed]\n";
    }
  }
  delete this;
}

void QNInternalWorkItem::Abort() { delete this; }
