// LocalHttpServer.h - a small HTTP server of the tests on 127.0.0.1, with scripted answers.
//
// The server listens on a port the system chooses and serves one connection at a time on its
// own thread. Each request's head (request line and headers) is recorded, then the test's
// handler decides the answer: raw bytes sent back, after which the connection closes or is held
// open until the server stops (a server that never answers or never ends its body). The server
// stops itself when the test's object goes; every wait is bounded.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/TcpServer.h"
#include "platform/tests/support/ScopedEnvironment.h"

// The machine's proxy variables cleared for a test, so that its requests reach its own server on
// 127.0.0.1 directly.
class CNoProxyEnvironment {
private:
  CScopedEnvironment m_httpProxy{"http_proxy", nullptr};
  CScopedEnvironment m_httpsProxy{"https_proxy", nullptr};
  CScopedEnvironment m_httpsProxyUpper{"HTTPS_PROXY", nullptr};
  CScopedEnvironment m_allProxy{"all_proxy", nullptr};
  CScopedEnvironment m_allProxyUpper{"ALL_PROXY", nullptr};
  CScopedEnvironment m_noProxy{"no_proxy", nullptr};
};

class CLocalHttpServer {
public:
  struct SReply {
    std::string raw;    // sent as it stands
    bool hold = false;  // after raw, keep the connection open until the server stops
  };
  using Handler = std::function<SReply(const std::string& requestHead)>;

  // An answer with the status, a Content-Length of the body, "Connection: close" and the extra
  // header lines (each ending in "\r\n").
  static SReply Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
    return {"HTTP/1.1 " + std::to_string(status) + " Scripted\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body,
            false};
  }

  explicit CLocalHttpServer(Handler handler) : m_handler(std::move(handler)) {
    m_listener = OpenTcpListener(false, 0, m_port);
    if (m_listener != kInvalidSocket) m_thread = std::thread([this] { Serve(); });
  }
  ~CLocalHttpServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    // At the end a socket that does not close cleanly is gone either way.
    for (int held : m_held) (void)CloseSocket(held);
    if (m_listener != kInvalidSocket) (void)CloseSocket(m_listener);
  }
  CLocalHttpServer(const CLocalHttpServer&) = delete;
  CLocalHttpServer& operator=(const CLocalHttpServer&) = delete;

  bool IsListening() const { return m_listener != kInvalidSocket; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
  }
  // The target of each request line ("GET <target> HTTP/1.1").
  std::vector<std::string> Targets() const {
    std::vector<std::string> targets;
    for (const std::string& head : Requests()) {
      const size_t first = head.find(' ');
      const size_t second = head.find(' ', first + 1);
      targets.push_back(first == std::string::npos ? head : head.substr(first + 1, second - first - 1));
    }
    return targets;
  }

private:
  // Upper bounds of one request head and of the wait for it.
  static constexpr size_t kMaxHead = 65536;
  static constexpr int kPollMs = 20;
  static constexpr int kHeadWaitMs = 5000;

  void Serve() {
    while (!m_stop) {
      if (!WaitSocketReadable(m_listener, kPollMs)) continue;
      uint32_t address = 0;
      uint16_t port = 0;
      const int connection = AcceptTcpConnection(m_listener, address, port);
      if (connection == kInvalidSocket) continue;
      std::string head;
      char buffer[4096];
      while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead &&
             WaitSocketReadable(connection, kHeadWaitMs)) {
        const long received = ReceiveFromSocket(connection, buffer, sizeof buffer);
        if (received <= 0) break;
        head.append(buffer, static_cast<size_t>(received));
      }
      {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requests.push_back(head);
      }
      const SReply reply = m_handler(head);
      for (size_t sent = 0; sent < reply.raw.size();) {
        const long count = SendToSocket(connection, reply.raw.data() + sent, reply.raw.size() - sent);
        if (count <= 0) break;
        sent += static_cast<size_t>(count);
      }
      if (reply.hold) {
        m_held.push_back(connection);
      } else {
        // A connection that does not close cleanly is gone either way.
        (void)CloseSocket(connection);
      }
    }
  }

  Handler m_handler;
  int m_listener = kInvalidSocket;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_lock;
  std::vector<std::string> m_requests;
  std::vector<int> m_held;
  std::thread m_thread;
};
