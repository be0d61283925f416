// HostTestClient.h - raw HTTP exchanges with the server under test, on the loopback address.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

// A raw client socket connected to the server, for bytes the HTTP client would never send.
class CRawClient {
public:
  explicit CRawClient(int port) {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~CRawClient() { close(m_socket); }
  bool IsConnected() const { return m_connected; }
  bool Send(const std::string& bytes) {
    return send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything the server sends until it closes or the time runs out; closed tells which.
  std::string ReadUntilClosed(int timeoutMs, bool& closed) {
    std::string received;
    closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd entry{m_socket, POLLIN, 0};
      if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) return received;
      char buffer[65536];
      const ssize_t count = recv(m_socket, buffer, sizeof(buffer), 0);
      if (count <= 0) {
        closed = true;
        return received;
      }
      received.append(buffer, static_cast<size_t>(count));
    }
  }

  // What the server has sent by now, without waiting; closed tells whether it closed.
  std::string ReadAvailable(bool& closed) {
    std::string received;
    closed = false;
    char buffer[65536];
    for (;;) {
      const ssize_t count = recv(m_socket, buffer, sizeof(buffer), MSG_DONTWAIT);
      if (count > 0) {
        received.append(buffer, static_cast<size_t>(count));
        continue;
      }
      closed = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      return received;
    }
  }

private:
  int m_socket = -1;
  bool m_connected = false;
};

// Splits an answer into header block (with its final "\r\n") and body.
inline void SplitAnswer(const std::string& answer, std::string& header, std::string& body) {
  const size_t end = answer.find("\r\n\r\n");
  header = end == std::string::npos ? answer : answer.substr(0, end + 2);
  body = end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// A loopback port that was free a moment ago (the system chose it for a socket that is gone).
inline int FreeLoopbackPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = -1;
  if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(probe);
  return port;
}

// One request on a fresh connection; what the server sent until it closed or the time ran out.
inline std::string ExchangeWithServer(int port, const std::string& request, int timeoutMs = 5000) {
  CRawClient client(port);
  if (!client.IsConnected() || !client.Send(request)) return {};
  bool closed = false;
  return client.ReadUntilClosed(timeoutMs, closed);
}
