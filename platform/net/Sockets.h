// Sockets.h - TCP on the loopback interface: a buffered client stream and a free-port probe.
//
// The process log streams its text to a log server on the same machine, and nothing here ever
// talks to another host: the only address is 127.0.0.1. Every call reports failure by its result
// and never throws. Sockets are created close-on-exec (a spawned child does not inherit them) and
// writes to a peer that went away fail instead of raising SIGPIPE. Waiting (connect, send) goes
// through poll with a time-out, so a stuck peer cannot block the caller for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CTcpClientStream {
public:
  // How long Connect waits for the loopback handshake and Flush for room in the send buffer.
  // Loopback answers at once; the limit only matters for a peer that stopped reading.
  static constexpr int kDefaultTimeoutMs = 2000;
  // Bytes collected before Write sends them on its own.
  static constexpr size_t kBufferSize = 8192;

  CTcpClientStream();
  // Closes the connection (pending bytes are sent first when possible).
  ~CTcpClientStream();
  CTcpClientStream(const CTcpClientStream&) = delete;
  CTcpClientStream& operator=(const CTcpClientStream&) = delete;

  // Connects to 127.0.0.1 at the port, first creating the socket when there is none. A connection
  // that is not made within timeoutMs fails. On failure the socket is closed, so the next attempt
  // starts with a fresh one, and the result is false.
  [[nodiscard]] bool Connect(uint16_t port, int timeoutMs = kDefaultTimeoutMs);

  // Whether a socket handle exists (connected or not).
  bool HasSocket() const { return m_socket >= 0; }

  // Whether the peer's address can be read: true once connected, and still true after the peer
  // closed its end (that shows only when a write fails).
  bool IsConnected() const;

  // Adds the bytes to the buffer, sending it whenever it fills. False when there is no
  // connection or sending failed; the bytes are then dropped.
  [[nodiscard]] bool Write(const char* data, size_t length);

  // Sends everything buffered. False when there is no connection, the peer is gone or it took no
  // data for timeoutMs; what was not sent is dropped.
  [[nodiscard]] bool Flush(int timeoutMs = kDefaultTimeoutMs);

  // Sends what is buffered (best effort, without waiting long) and closes the socket; the handle
  // becomes invalid. Closing a closed stream does nothing.
  void Close();

private:
  [[nodiscard]] bool SendAll(const char* data, size_t length, int timeoutMs);

  int m_socket = -1;
  std::vector<char> m_buffer;
};

// A TCP port on 127.0.0.1 that was free a moment ago: the system's choice for a socket bound to
// port 0, released again before returning. -1 when no socket could be bound.
[[nodiscard]] int FindFreeLocalPort();

// Whether the TCP port (0: any) can be bound and listened on at 127.0.0.1 right now; the port that
// was bound, released again before returning, or -1. Binds without SO_REUSEADDR, so a port that
// any socket still holds (listening on any address, or lingering after a close) counts as taken.
[[nodiscard]] int ProbeLocalPort(int port);
