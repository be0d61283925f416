// Sockets.cpp - POSIX implementation of the loopback TCP client stream and the free-port probe.
#include "platform/net/Sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// What Close grants the peer to take the last buffered bytes before the socket goes.
constexpr int kCloseFlushTimeoutMs = 200;

sockaddr_in LoopbackAddress(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Waits until the socket reports one of the events; false on time-out or error.
bool PollSocketFor(int socket, short events, int timeoutMs) {
  pollfd entry{socket, events, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    int result = poll(&entry, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (result > 0) return (entry.revents & events) != 0 || (entry.revents & (POLLERR | POLLHUP)) != 0;
    if (result == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace

CTcpClientStream::CTcpClientStream() { m_buffer.reserve(kBufferSize); }

CTcpClientStream::~CTcpClientStream() { Close(); }

bool CTcpClientStream::Connect(uint16_t port, int timeoutMs) {
  m_buffer.clear();
  if (m_socket < 0) {
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0) return false;
  }
  sockaddr_in address = LoopbackAddress(port);
  int result;
  do {
    result = connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  } while (result != 0 && errno == EINTR);
  if (result == 0 || errno == EISCONN) return true;
  if (errno == EINPROGRESS && PollSocketFor(m_socket, POLLOUT, timeoutMs)) {
    int error = 0;
    socklen_t errorLength = sizeof(error);
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0) return true;
  }
  // A socket whose connect failed is in no defined state for another attempt.
  close(m_socket);
  m_socket = -1;
  return false;
}

bool CTcpClientStream::IsConnected() const {
  if (m_socket < 0) return false;
  sockaddr_in peer{};
  socklen_t peerLength = sizeof(peer);
  return getpeername(m_socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0;
}

bool CTcpClientStream::Write(const char* data, size_t length) {
  // A socket exists only after a successful connect (a failed one closes it), so this saves
  // asking the system on every write; a peer that left shows when the buffer is sent.
  if (m_socket < 0) {
    m_buffer.clear();
    return false;
  }
  if (m_buffer.size() + length > kBufferSize) {
    if (!Flush()) return false;
    if (length > kBufferSize) return SendAll(data, length, kDefaultTimeoutMs);
  }
  m_buffer.insert(m_buffer.end(), data, data + length);
  return true;
}

bool CTcpClientStream::Flush(int timeoutMs) {
  if (m_socket < 0) {
    m_buffer.clear();
    return false;
  }
  bool sent = SendAll(m_buffer.data(), m_buffer.size(), timeoutMs);
  m_buffer.clear();
  return sent;
}

bool CTcpClientStream::SendAll(const char* data, size_t length, int timeoutMs) {
  while (length > 0) {
    ssize_t sent = send(m_socket, data, length, MSG_NOSIGNAL);
    if (sent > 0) {
      data += sent;
      length -= static_cast<size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
        PollSocketFor(m_socket, POLLOUT, timeoutMs)) {
      continue;
    }
    return false;
  }
  return true;
}

void CTcpClientStream::Close() {
  if (m_socket < 0) return;
  // Closing goes on whether or not the last bytes got out; there is no caller left to tell.
  if (!m_buffer.empty() && IsConnected()) (void)Flush(kCloseFlushTimeoutMs);
  m_buffer.clear();
  close(m_socket);
  m_socket = -1;
}

int FindFreeLocalPort() { return ProbeLocalPort(0); }

int ProbeLocalPort(int port) {
  if (port < 0 || port > 65535) return -1;
  const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return -1;
  sockaddr_in address = LoopbackAddress(static_cast<uint16_t>(port));
  sockaddr_in bound{};
  socklen_t boundLength = sizeof(bound);
  const bool listening = bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                         listen(probe, 1) == 0 &&
                         getsockname(probe, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0;
  close(probe);
  return listening ? ntohs(bound.sin_port) : -1;
}
