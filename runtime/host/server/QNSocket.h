// QNSocket.h - one connection of the embedded HTTP server: receiving, time-out and sending.
//
// The connection loop that accepted a connection owns it while it is not busy; a worker owns it
// while busy (the loop sets the flag before posting, the worker clears it when done), so Receive,
// Classify and SendBlock never run on one connection at once.
//
// Invariants:
// 1. The input buffer holds the bytes received and not yet consumed; a request consumes exactly
//    its header and body, so the bytes of a pipelined request stay and are parsed as soon as the
//    previous answer is out (ParseBufferedInput), without waiting for more bytes.
// 2. A head must end within kMaxHeaderBytes (else 431, or 414 for a request line that does not
//    end within the target limit) and within the head deadline from its first byte (else 408);
//    a body above the configured limit is never read (413). A head whose framing is not certain
//    is refused (QNRequestFraming.h). After any refusal the connection takes no further input:
//    the answer goes out and the connection closes, so no request is ever read out of the bytes
//    of a refused one.
// 3. A chunked body is decoded as it arrives; the request then carries the decoded body, exactly
//    as if it had come with its Content-Length.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "foundation/text/CLunexString.h"
#include "host/server/QNRequestFraming.h"
#include "host/server/QNSocketRequest.h"
#include "host/server/ServerLimits.h"
#include "platform/net/TcpServer.h"

class QNSocket {
public:
  // Bytes read per receive.
  static constexpr size_t kReceiveSize = 16384;

  // Takes the socket handle; peer is "a.b.c.d:port". Copies the time-out and block size settings.
  QNSocket(int socket, const CLunexString& peer);
  // Closes the socket.
  virtual ~QNSocket();
  QNSocket(const QNSocket&) = delete;
  QNSocket& operator=(const QNSocket&) = delete;

  int GetSocket() const { return m_socket; }
  bool IsOpen() const { return m_socket >= 0; }
  const CLunexString& PeerText() const { return m_peer; }
  QNSocketRequest& Request() { return m_request; }
  std::atomic<bool>& Busy() { return m_busy; }
  // The bookkeeping of the connection loop that holds the socket: its poll set, what the set
  // watches the socket for (kWatchRead, kWatchWrite; 0 when the socket is not in the set) and what
  // the loop's last wait found. Only that loop's thread touches it while the socket is in the set.
  // Closing takes the socket out of the set first: a process started meanwhile may hold a copy of
  // the descriptor, and the set would then go on reporting the closed connection.
  static constexpr unsigned kWatchRead = 1;
  static constexpr unsigned kWatchWrite = 2;
  struct CLoopWatch {
    CSocketPollSet* set = nullptr;
    unsigned watched = 0;
    bool readable = false;
    bool writable = false;
    // Accepted in this pass and never polled: its first read only takes what already waits.
    bool unpolled = false;
    // Its place in the loop's list, where a pass moves the connections found ready to the front.
    std::list<std::shared_ptr<QNSocket>>::iterator entry{};
  };
  CLoopWatch& LoopWatch() { return m_loopWatch; }
  uint64_t GetRequestCount() const { return m_requestCount; }

  // Reads what is waiting (up to kReceiveSize; one byte when not full, as a probe) and parses the
  // input; true when a request became complete. A receive error, a closed peer or an over-long
  // header block close the connection.
  bool Receive(bool full);
  // As Receive(true), but only what already waits: false, the connection left open, when nothing
  // does yet.
  bool ReceiveWithoutWaiting();
  // Appends received bytes to the input and parses it, as Receive does after reading them; true
  // when a request became complete.
  bool TakeInput(const char* data, size_t length);
  // Parses a request already in the input buffer; true when one became complete.
  bool ParseBufferedInput();
  // -1 when the socket is closed or the peer closed it (looked at without waiting), else 0.
  int Probe();
  // Closes the socket and stamps the activity time.
  void Close();
  // Switches blocking mode when it differs from the current one.
  void SetBlocking(bool nonBlocking);
  // Whether the connection has been idle too long; n is the number of the server's entries. The
  // first expiry composes the 408 answer and grants 5 seconds to send it; the next one is true.
  bool TimedOut(size_t entryCount);
  // Whether the connection waits for a request (nothing is pending, executing or being sent) and
  // so may be closed to make room; since when it waits (milliseconds of the steady clock): its
  // last activity when it holds no part of a request, else the first byte of the partial one.
  bool IsWaitingForRequest();
  bool HoldsPartialRequest() const;
  int64_t GetWaitingSinceMs() const;
  // One send step of the pending answer; false when nothing is pending.
  bool SendBlock();
  // Sends what fits now of an answer held whole in the buffer, never waiting; the rest goes out
  // through SendBlock when the socket is writable again. Closes the connection after the last
  // byte unless it is kept alive, and on a send error.
  void SendWithoutWaiting();
  // The worker leaves the answer it composed for the connection loop to send: the loop sends it
  // without waiting for a poll once the connection is handed back (TakeAnswerForLoop). The
  // answer counts as activity now, so a request that ran longer than the idle time-out is not
  // taken for an idle connection before its answer went out. Called by the worker that holds the
  // connection; the busy flag, cleared after it, publishes the mark to the loop.
  void LeaveAnswerToLoop();
  // Whether a worker left an answer to send at once; clears the mark. The loop's thread only,
  // once the busy flag is clear.
  bool TakeAnswerForLoop();

private:
  // Takes the socket out of the loop's poll set, while the descriptor is still open.
  void LeavePollSet();
  CLoopWatch m_loopWatch;
  bool ParseInput();
  // Refuses the request being read with the status: it becomes a protocol error whose answer
  // closes the connection, and further input is dropped. True (a request is complete).
  bool Refuse(int status);
  // Decodes the chunked body of the pending head; true when the request became complete.
  bool ParseChunkedBody();
  // Logs the failed send (with the socket's error, or the code given), drops the answer and closes.
  void EndWithSendError(int code = 0);
  // SendWithoutWaiting for an answer whose body goes out from an open file.
  void SendFileBodyWithoutWaiting();

  int m_socket;
  CLunexString m_peer;
  int64_t m_lastActivity;
  int64_t m_lastActivityMs;
  int64_t m_headStartMs = 0;  // first byte of a head not yet complete; 0 for none
  int m_headTimeoutMs;
  int m_timeout;
  int m_blockSize;
  bool m_nonBlocking = false;
  std::atomic<bool> m_busy{false};
  std::string m_input;
  size_t m_pendingHeaderLength = 0;  // header length of a request whose body is awaited
  uint64_t m_pendingBodyLength = 0;
  bool m_unparsedInput = false;  // the input may hold the start of another request
  bool m_pendingChunked = false;
  bool m_refused = false;        // a request was refused: the connection reads no further request
  bool m_answerForLoop = false;  // LeaveAnswerToLoop's mark; owned as the request is (busy flag)
  CQNChunkedBody m_chunkedBody;
  QNSocketRequest m_request;
  uint64_t m_requestCount = 0;
};
