// DebuggerConnection.h - channel 1: the engine's TCP connection to the outside debugger.
//
// The connection opens at the first message and stays open (keep-alive). A message is sent
// whole and then the socket is given the debugger time-out to become readable; answers are read
// in pieces of at most 65536 bytes, each after a wait of 10 ms. A failed send, a silent debugger
// after a send, a failed or closed read and an invalid answer all close the connection.
//
// Before the engine sends anything on a new connection, the peer proves that it holds the
// debugger's token (DebuggerToken.h): its first message must be the token message, within the
// debugger time-out. Any other first message, silence and a closed connection close it again,
// with a log line that never holds what the peer sent.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

namespace QNB {

// The port the debugger listens on: 9011 unless a test chose another (0 restores 9011).
int GetDebuggerPort() noexcept;
void SetDebuggerPortForTests(int port) noexcept;

class CDebuggerConnection {
public:
  // The result of reading one answer.
  enum class EAnswer { Body, Empty, Failed };

  CDebuggerConnection() = default;
  ~CDebuggerConnection();
  CDebuggerConnection(const CDebuggerConnection&) = delete;
  CDebuggerConnection& operator=(const CDebuggerConnection&) = delete;

  bool IsOpen() const noexcept { return m_socket >= 0; }
  // Connects to 127.0.0.1 at the debugger port and waits at most timeoutSeconds for the token
  // message; logs "QNBDebugger::initSocketConnection INVALID_SOCKET" when no socket could be made,
  // "... SOCKET_ERROR" when the connect failed, and why a peer was refused.
  [[nodiscard]] bool Open(int timeoutSeconds);
  void Close() noexcept;
  // Frames and sends the body, then waits at most timeoutSeconds for the socket to become
  // readable, unless a whole answer received earlier is still unread. False (connection closed)
  // when the send failed or nothing arrived in time.
  [[nodiscard]] bool Send(const CLunexString& body, int timeoutSeconds);
  // Reads one answer: Body with its body, Empty when 10 ms passed without data before it was
  // complete, Failed (connection closed) for a closed or failed read or an invalid answer.
  EAnswer Read(CLunexString& body);

private:
  bool HasCompleteAnswer() const;
  // The first message of a new connection is the token message; false (logged) otherwise.
  bool ReceiveToken(int timeoutSeconds);

  int m_socket = -1;
  CLunexString m_received;    // bytes received and not yet read as an answer
  std::vector<char> m_piece;  // the buffer of one read
};

}  // namespace QNB
