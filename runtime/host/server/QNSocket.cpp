// QNSocket.cpp - receiving and parsing requests, the idle time-out and the send steps.
#include "host/server/QNSocket.h"

#include <pthread.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "foundation/log/QNLogTrace.h"
#include "host/server/QNRequestFraming.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocketServer.h"
#include "platform/net/TcpServer.h"

namespace {

int64_t SocketNow() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t SocketNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The request line's raw URL (between its first and its last white space, trimmed) and protocol
// text (from the last white space on); false when either is missing.
bool SplitRequestLine(const CLunexString& requestLine, CLunexString& rawUrl, CLunexString& protocol) {
  const size_t blank = FindFirstLineBlank(requestLine);
  const size_t lastBlank = FindLastLineBlank(requestLine);
  rawUrl.Empty();
  protocol.Empty();
  if (blank == std::string::npos) return false;
  rawUrl = requestLine.substr(blank, lastBlank - blank);
  rawUrl.Trim();
  protocol = requestLine.substr(lastBlank);
  return !rawUrl.IsEmpty() && lastBlank + 1 < requestLine.size();
}

}  // namespace

QNSocket::QNSocket(int socket, const CLunexString& peer)
    : m_socket(socket),
      m_peer(peer),
      m_lastActivity(SocketNow()),
      m_lastActivityMs(SocketNowMs()),
      m_headTimeoutMs(ServerSettings().headerTimeout * 1000),
      m_timeout(ServerSettings().socketTimeout),
      m_blockSize(ServerSettings().tcpBlockSize) {}

QNSocket::~QNSocket() {
  if (m_socket >= 0) {
    LeavePollSet();
    CloseSocket(m_socket);
  }
}

void QNSocket::LeavePollSet() {
  // A worker that closes a connection finds it out of the set already and touches nothing here.
  if (m_loopWatch.watched == 0) return;
  if (m_loopWatch.set != nullptr) m_loopWatch.set->Remove(m_socket);
  m_loopWatch.watched = 0;
}

void QNSocket::Close() {
  if (m_socket >= 0) {
    LeavePollSet();
    // After a refusal the peer may still be sending: what already arrived is read and dropped
    // first, so that closing does not reset the connection under the answer.
    if (m_refused) DiscardPendingInput(m_socket, kReceiveSize * 64);
    SetBlocking(false);
    if (!CloseSocket(m_socket) && ServerSettings().logFileRequests) {
      QNLogTrace::GetInstance().GetStream()
          << "[SOCKETSERVER: error " << LastSocketError() << " on closing socket " << m_peer << "\n";
    }
    m_socket = -1;
  }
  m_lastActivity = SocketNow();
}

void QNSocket::SetBlocking(bool nonBlocking) {
  if (m_socket < 0 || nonBlocking == m_nonBlocking) return;
  if (SetSocketNonBlocking(m_socket, nonBlocking)) m_nonBlocking = nonBlocking;
}

bool QNSocket::Receive(bool full) {
  if (m_socket < 0) return false;
  char area[kReceiveSize];
  const long count = ReceiveFromSocket(m_socket, area, full ? sizeof(area) : 1);
  if (count <= 0) {
    Close();
    return false;
  }
  if (!full) {
    // The probe's byte may be the last one of a request already waiting in the input.
    m_input.append(area, static_cast<size_t>(count));
    m_unparsedInput = true;
    return false;
  }
  return TakeInput(area, static_cast<size_t>(count));
}

bool QNSocket::ReceiveWithoutWaiting() {
  if (m_socket < 0) return false;
  char area[kReceiveSize];
  ssize_t count = 0;
  do {
    count = recv(m_socket, area, sizeof(area), MSG_DONTWAIT);
  } while (count < 0 && errno == EINTR);
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  if (count <= 0) {
    Close();
    return false;
  }
  return TakeInput(area, static_cast<size_t>(count));
}

bool QNSocket::TakeInput(const char* data, size_t length) {
  m_lastActivity = SocketNow();
  m_lastActivityMs = SocketNowMs();
  if (m_refused) return false;
  m_input.append(data, length);
  return ParseInput();
}

bool QNSocket::ParseBufferedInput() {
  if (!m_unparsedInput || m_refused || m_request.IsComplete() || m_request.IsSending()) return false;
  return ParseInput();
}

bool QNSocket::Refuse(int status) {
  m_input.clear();
  m_pendingHeaderLength = 0;
  m_pendingBodyLength = 0;
  m_pendingChunked = false;
  m_headStartMs = 0;
  m_refused = true;
  m_unparsedInput = false;
  m_chunkedBody.Reset();
  // The head is not echoed back: it may be long, and it was not understood.
  CLunexString rawUrl, protocol;
  // A line that does not split leaves both empty; the refusal is answered without them.
  if (status != 414 && status != 431) (void)SplitRequestLine(m_request.GetRequestLine(), rawUrl, protocol);
  if (status == 414 || status == 431) m_request.SetHeaderBlock("");
  m_request.SetUp(m_peer, rawUrl, "");
  m_request.SetProtocolError(status);
  ++m_requestCount;
  return true;
}

bool QNSocket::ParseInput() {
  m_unparsedInput = false;
  if (m_refused) return false;
  const CQNServerSettings& settings = ServerSettings();
  if (m_pendingHeaderLength == 0) {
    const size_t first = m_input.find_first_not_of(" \t\r\n");
    m_input.erase(0, first == std::string::npos ? m_input.size() : first);
    if (m_input.empty()) return false;
    if (m_headStartMs == 0) m_headStartMs = SocketNowMs();
    const size_t end = m_input.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 > kMaxHeaderBytes) {
      if (m_input.size() >= kMaxHeaderBytes) return Refuse(OverlongHeadStatus(m_input));
      return false;
    }
    m_request.SetHeaderBlock(m_input.substr(0, end + 2));
    const CQNRequestFraming framing = CheckRequestFraming(std::string_view(m_input).substr(0, end + 2));
    if (framing.status != 0) return Refuse(framing.status);
    if (!framing.chunked && framing.contentLength > static_cast<uint64_t>(settings.maxRequestBody))
      return Refuse(413);
    m_pendingHeaderLength = end + 4;
    m_pendingChunked = framing.chunked;
    m_pendingBodyLength = framing.contentLength;
    m_headStartMs = 0;
    m_chunkedBody.Reset();
  }
  if (m_pendingChunked) return ParseChunkedBody();
  if (m_input.size() - m_pendingHeaderLength < m_pendingBodyLength) return false;
  CLunexString rawUrl, protocol;
  (void)SplitRequestLine(m_request.GetRequestLine(), rawUrl, protocol);  // checked with the header
  m_request.SetBody(m_input.substr(m_pendingHeaderLength, m_pendingBodyLength));
  m_input.erase(0, m_pendingHeaderLength + m_pendingBodyLength);
  m_pendingHeaderLength = 0;
  m_pendingBodyLength = 0;
  m_unparsedInput = !m_input.empty();
  m_request.SetUp(m_peer, rawUrl, protocol);
  ++m_requestCount;
  return true;
}

bool QNSocket::ParseChunkedBody() {
  const uint64_t maxBody = static_cast<uint64_t>(ServerSettings().maxRequestBody);
  const std::string_view body = std::string_view(m_input).substr(m_pendingHeaderLength);
  const CQNChunkedBody::EState state = m_chunkedBody.Feed(body, maxBody);
  if (state == CQNChunkedBody::EState::Failed) return Refuse(m_chunkedBody.GetStatus());
  if (state == CQNChunkedBody::EState::NeedMore) {
    if (body.size() > 2 * maxBody + kChunkFramingAllowance) return Refuse(413);
    return false;
  }
  CLunexString rawUrl, protocol;
  (void)SplitRequestLine(m_request.GetRequestLine(), rawUrl, protocol);  // checked with the header
  m_request.SetBody(std::string(m_chunkedBody.GetBody()));
  m_input.erase(0, m_pendingHeaderLength + m_chunkedBody.GetConsumed());
  m_chunkedBody.Reset();
  m_pendingHeaderLength = 0;
  m_pendingChunked = false;
  m_unparsedInput = !m_input.empty();
  m_request.SetUp(m_peer, rawUrl, protocol);
  ++m_requestCount;
  return true;
}

int QNSocket::Probe() {
  if (m_socket >= 0 && WaitSocketReadable(m_socket, 0)) Receive(false);
  return m_socket < 0 ? -1 : 0;
}

bool QNSocket::TimedOut(size_t entryCount) {
  // A head that trickles in is cut off at its deadline however lively the peer looks: one byte
  // now and then would otherwise hold the connection for ever.
  if (m_headStartMs != 0 && m_headTimeoutMs > 0 && !m_refused &&
      SocketNowMs() - m_headStartMs > m_headTimeoutMs) {
    m_headStartMs = 0;
    m_input.clear();
    m_refused = true;
    m_request.MarkTimeoutAnswered();
    m_request.ClearKeepAlive();
    m_request.SendErrorPage(408);
    m_lastActivity = SocketNow() + kTimeoutAnswerGraceSeconds -
                     (m_timeout > 0 ? m_timeout / static_cast<int64_t>(entryCount / 64 + 1) : 0);
    return false;
  }
  if (m_timeout <= 0) return false;
  const int64_t allowed = m_timeout / static_cast<int64_t>(entryCount / 64 + 1);
  if (SocketNow() - m_lastActivity <= allowed) return false;
  // An answer stuck half-way cannot be replaced by another one: such a connection just closes.
  if (m_socket < 0 || m_request.TimeoutAnswered() || m_request.IsSending()) return true;
  // A connection that has sent nothing of a next request (one a browser opens ahead of need, or
  // keeps alive after its answer) just closes: there is no request to answer, and nothing went
  // wrong that the log should report.
  if (m_pendingHeaderLength == 0 && !m_request.HasPendingHeader() &&
      m_input.find_first_not_of(" \t\r\n") == std::string::npos)
    return true;
  m_request.MarkTimeoutAnswered();
  m_request.ClearKeepAlive();
  m_request.SendErrorPage(408);
  m_refused = true;
  m_lastActivity = SocketNow() + kTimeoutAnswerGraceSeconds - allowed;
  return false;
}

bool QNSocket::IsWaitingForRequest() {
  return m_socket >= 0 && !m_busy && m_request.Classify() == EQNRequestClass::Waiting && !m_refused;
}

bool QNSocket::HoldsPartialRequest() const { return m_pendingHeaderLength != 0 || m_headStartMs != 0; }

int64_t QNSocket::GetWaitingSinceMs() const {
  if (m_pendingHeaderLength == 0 && m_headStartMs != 0) return m_headStartMs;
  return m_lastActivityMs;
}

void QNSocket::EndWithSendError(int code) {
  QNLogTrace::GetInstance().GetStream()
      << "[SOCKETSERVER: send error: code " << (code != 0 ? code : LastSocketError()) << ", socket " << m_peer
      << "]\n";
  m_request.AbandonAnswer();
  Close();
}

void QNSocket::SendWithoutWaiting() {
  if (m_request.HasFileBody()) return SendFileBodyWithoutWaiting();
  const std::string_view pending = m_request.PendingBufferedBytes();
  if (pending.empty() || m_socket < 0) return;
  const long count = SendToSocketNow(m_socket, pending.data(), pending.size());
  if (count < 0) {
    if (LastSocketError() != EAGAIN && LastSocketError() != EWOULDBLOCK) EndWithSendError();
    return;
  }
  const bool keepAlive = m_request.IsKeepAlive();
  if (m_request.AdvanceSent(static_cast<uint64_t>(count)) && !keepAlive) Close();
  m_lastActivity = SocketNow();
  m_lastActivityMs = SocketNowMs();
}

void QNSocket::LeaveAnswerToLoop() {
  m_answerForLoop = true;
  m_lastActivity = SocketNow();
  m_lastActivityMs = SocketNowMs();
}

bool QNSocket::TakeAnswerForLoop() {
  const bool left = m_answerForLoop;
  m_answerForLoop = false;
  return left;
}

namespace {

// sendfile has no MSG_NOSIGNAL: writing to a peer that went away raises SIGPIPE, which would end
// the process. While one exists, SIGPIPE is blocked on the thread; one raised meanwhile (and not
// pending before) is taken off again when it ends, so the failed call only reports EPIPE.
class CPipeSignalBlock {
public:
  CPipeSignalBlock() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    m_wasPending = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    m_blocked = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous) == 0;
  }
  ~CPipeSignalBlock() {
    if (!m_blocked) return;
    if (m_raised && !m_wasPending) {
      const timespec none{};
      while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
  }
  CPipeSignalBlock(const CPipeSignalBlock&) = delete;
  CPipeSignalBlock& operator=(const CPipeSignalBlock&) = delete;
  // A call in the scope failed with EPIPE, so it raised the signal.
  void NoteRaised() { m_raised = true; }

private:
  sigset_t m_pipe;
  sigset_t m_previous;
  bool m_wasPending = false;
  bool m_blocked = false;
  bool m_raised = false;
};

}  // namespace

void QNSocket::SendFileBodyWithoutWaiting() {
  if (m_socket < 0) return;
  CPipeSignalBlock pipeSignal;
  // The file's bytes go from the page cache to the socket without a copy of ours. sendfile waits
  // on a blocking socket, so the socket does not block while it runs.
  const bool wasNonBlocking = m_nonBlocking;
  SetBlocking(true);
  while (m_request.IsSending()) {
    const std::string_view header = m_request.PendingHeaderBytes();
    long count = 0;
    int error = 0;
    if (!header.empty()) {
      count = SendToSocketNow(m_socket, header.data(), header.size());
      if (count < 0) error = LastSocketError();
    } else {
      off_t offset = static_cast<off_t>(m_request.GetBodyFileOffset());
      const uint64_t left = m_request.GetTotalLength() - m_request.GetBytesSent();
      count = sendfile(m_socket, m_request.GetBodyFile(), &offset,
                       static_cast<size_t>(std::min<uint64_t>(left, 1U << 30)));
      if (count < 0) error = errno;
      if (error == EPIPE) pipeSignal.NoteRaised();
      if (count == 0) {
        // The file ended before the size its header announced: it shrank since it was looked at.
        QNLogTrace::GetInstance().GetStream()
            << "[SOCKETSERVER: send error: file read error, socket " << m_peer << "]\n";
        m_request.AbandonAnswer();
        Close();
        return;
      }
    }
    if (count < 0) {
      if (error == EINTR) continue;
      if (error != EAGAIN && error != EWOULDBLOCK) {
        EndWithSendError(error);
        return;
      }
      break;  // the rest goes out once the socket is writable again
    }
    const bool keepAlive = m_request.IsKeepAlive();
    if (m_request.AdvanceSent(static_cast<uint64_t>(count)) && !keepAlive) {
      Close();
      return;
    }
  }
  SetBlocking(wasNonBlocking);
  m_lastActivity = SocketNow();
  m_lastActivityMs = SocketNowMs();
}

bool QNSocket::SendBlock() {
  if (!m_request.IsSending()) return false;
  const int limit = ServerSettings().bandwidthLimit;
  const uint64_t allowed =
      limit > 0 ? static_cast<uint64_t>(limit * 0.25) : static_cast<uint64_t>(m_blockSize);
  std::string piece;
  uint64_t answerBytes = 0;
  if (!m_request.NextPiece(allowed > 0 ? allowed : 1, ServerClockSeconds(), piece, answerBytes)) {
    QNLogTrace::GetInstance().GetStream()
        << "[SOCKETSERVER: send error: file read error, socket " << m_peer << "]\n";
    m_request.AbandonAnswer();
    Close();
    return true;
  }
  for (size_t sent = 0; sent < piece.size();) {
    const long count = m_socket < 0 ? -1 : SendToSocket(m_socket, piece.data() + sent, piece.size() - sent);
    if (count > 0) {
      sent += static_cast<size_t>(count);
      continue;
    }
    if (count < 0 && m_socket >= 0 && (LastSocketError() == EAGAIN || LastSocketError() == EWOULDBLOCK) &&
        WaitSocketWritable(m_socket, kSendStepTimeoutMs)) {
      continue;
    }
    EndWithSendError();
    return true;
  }
  const bool keepAlive = m_request.IsKeepAlive();
  const bool done = m_request.AdvanceSent(answerBytes);
  if (!done && limit > 0) {
    const double seconds = ServerClockSeconds() - m_request.GetSendStart();
    const double rate = seconds > 0 ? static_cast<double>(m_request.GetBytesSent()) / seconds : 0;
    const double pause = (rate <= 0 || rate >= limit) ? 250.0 : 250.0 * rate / limit;
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(pause)));
  }
  if (done && !keepAlive) Close();
  m_lastActivity = SocketNow();
  m_lastActivityMs = SocketNowMs();
  return true;
}
