// DebuggerConnection.cpp - the TCP connection of the debugger client.
#include "script/engine/debugger/DebuggerConnection.h"

#include <atomic>
#include <chrono>

#include "foundation/log/QNLogTrace.h"
#include "platform/net/TcpClient.h"
#include "platform/net/TcpServer.h"
#include "script/engine/debugger/DebuggerProtocol.h"
#include "script/engine/debugger/DebuggerToken.h"

namespace QNB {

namespace {

// Runs one client socket to the debugger: it connects, demands the token message, then sends
// framed requests and reads framed answers. Received bytes gather in one buffer that outlives a
// single read, so a message may arrive in pieces or several at once. Open has to succeed before
// Send or Read can do anything, and a failure in either closes the socket and empties the buffer.
std::atomic<int> g_debuggerTestPort{0};

// compare clips its range to the body's length, so a body shorter than the tag is just unequal.
bool DebuggerStartsWithToken(const CLunexString& body) {
  return body.compare(0, std::char_traits<char>::length(kDebuggerTokenTag), kDebuggerTokenTag) == 0;
}

// What one wait and read takes at most.
constexpr int64_t kDebuggerReadWaitMicroseconds = 10000;
constexpr size_t kDebuggerReadPiece = 65536;

}  // namespace

int GetDebuggerPort() noexcept {
  const int port = g_debuggerTestPort.load();
  return port > 0 ? port : kDefaultDebuggerPort;
}

void SetDebuggerPortForTests(int port) noexcept { g_debuggerTestPort.store(port); }

CDebuggerConnection::~CDebuggerConnection() { Close(); }

bool CDebuggerConnection::Open(int timeoutSeconds) {
  Close();
  bool createFailed = false;
  const int socket = ConnectTcpIPv4(kDebuggerAddress, GetDebuggerPort(), createFailed);
  if (socket == kInvalidSocket) {
    QNLogTrace::GetInstance().GetStream()
        << (createFailed ? "QNBDebugger::initSocketConnection INVALID_SOCKET\n"
                         : "QNBDebugger::initSocketConnection SOCKET_ERROR\n");
    return false;
  }
  m_socket = socket;
  // The socket is already stored because ReceiveToken reads through Read, which needs an open
  // connection.
  if (ReceiveToken(timeoutSeconds)) return true;
  Close();
  return false;
}

bool CDebuggerConnection::ReceiveToken(int timeoutSeconds) {
  // A steady clock keeps the limit right when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  CLunexString body;
  // Starting as Empty lets the loop run. With a time-out of 0 or less nothing is read and the peer
  // is refused as too late.
  EAnswer answer = EAnswer::Empty;
  while (answer == EAnswer::Empty && std::chrono::steady_clock::now() < deadline) answer = Read(body);
  const char* refusal = nullptr;
  if (answer == EAnswer::Empty) {
    refusal = "no token message in time";
  } else if (answer == EAnswer::Failed) {
    refusal = "the connection ended before a token message";
  } else if (!IsDebuggerTokenMessage(body)) {
    // The tag is looked at again only to choose the log text; the refusal itself is already
    // decided.
    refusal = DebuggerStartsWithToken(body) ? "wrong token" : "its first message is no token message";
  }
  if (refusal == nullptr) return true;
  QNLogTrace::GetInstance().GetStream() << "[ORBISK: debugger connection refused: " << refusal << "]\n";
  return false;
}

void CDebuggerConnection::Close() noexcept {
  if (m_socket >= 0) (void)CloseSocket(m_socket);
  m_socket = -1;
  // Leftover bytes must go too, or the next connection would parse them as its peer's first
  // message.
  m_received.clear();
}

bool CDebuggerConnection::Send(const CLunexString& body, int timeoutSeconds) {
  if (!IsOpen()) return false;
  const CLunexString message = FrameDebuggerMessage(body);
  size_t sent = 0;
  while (sent < message.size()) {
    // The socket may take only part of the message, so each turn continues after the bytes already
    // sent.
    const long count = SendToSocket(m_socket, message.data() + sent, message.size() - sent);
    if (count <= 0) {
      Close();
      return false;
    }
    sent += static_cast<size_t>(count);
  }
  // A command the debugger sent ahead, with the one just answered, is already here: the socket
  // would stay silent until the time-out, and closing it then would lose that command.
  if (HasCompleteAnswer()) return true;
  // This only waits for data to arrive; taking it from the socket and parsing it is left to Read.
  if (WaitSocketReadableFor(m_socket, timeoutSeconds, 0) != 1) {
    Close();
    return false;
  }
  return true;
}

bool CDebuggerConnection::HasCompleteAnswer() const {
  size_t bodyStart = 0;
  size_t bodyLength = 0;
  return ParseDebuggerFrame(m_received, bodyStart, bodyLength) == EDebuggerFrame::Complete;
}

// Parses what is buffered before it touches the socket, so an answer that came together with an
// earlier one is returned without waiting. The wait applies to each piece, so a call can last
// longer than one wait while data keeps coming.
CDebuggerConnection::EAnswer CDebuggerConnection::Read(CLunexString& body) {
  body.clear();
  if (!IsOpen()) return EAnswer::Failed;
  // On the heap: the hook may run deep in a script's recursion.
  if (m_piece.empty()) m_piece.resize(kDebuggerReadPiece);
  for (;;) {
    size_t bodyStart = 0;
    size_t bodyLength = 0;
    const EDebuggerFrame frame = ParseDebuggerFrame(m_received, bodyStart, bodyLength);
    if (frame == EDebuggerFrame::Invalid) {
      Close();
      return EAnswer::Failed;
    }
    if (frame == EDebuggerFrame::Complete) {
      body.assign(m_received, bodyStart, bodyLength);
      // Only this frame is removed; bytes behind it are the start of the next message.
      m_received.erase(0, bodyStart + bodyLength);
      return EAnswer::Body;
    }
    const int ready = WaitSocketReadableFor(m_socket, 0, kDebuggerReadWaitMicroseconds);
    // A partial frame stays in m_received, and the next call goes on from there.
    if (ready == 0) return EAnswer::Empty;
    // A failed wait becomes -1 and so shares the closing path below with a read error and with 0,
    // the peer's orderly close.
    const long count = ready < 0 ? -1 : ReceiveFromSocket(m_socket, m_piece.data(), m_piece.size());
    if (count <= 0) {
      Close();
      return EAnswer::Failed;
    }
    m_received.append(m_piece.data(), static_cast<size_t>(count));
  }
}

}  // namespace QNB
