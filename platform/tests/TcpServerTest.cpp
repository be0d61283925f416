// TcpServerTest.cpp - the listener, accept, poll and the loopback HTTP client.
#include "platform/net/TcpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/net/HttpClient.h"

namespace {

TEST(TcpServerTest, ListenerRefusesASecondOneAndAcceptsLoopbackPeers) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_GE(listener, 0);
  ASSERT_GT(port, 0);
  // Address reuse lets a restart take a port in TIME_WAIT, never one that another server holds.
  int second = 0;
  EXPECT_EQ(OpenTcpListener(false, port, second), kInvalidSocket);
  EXPECT_EQ(OpenTcpListener(true, port, second), kInvalidSocket);

  // A one-shot server thread: reads the request, answers it, closes.
  std::string received;
  std::thread server([&] {
    std::vector<CSocketPollEntry> entries(1);
    entries[0].socket = listener;
    entries[0].watchRead = true;
    if (PollSockets(entries, 5000) != 1 || !entries[0].readable) return;
    uint32_t address = 0;
    uint16_t peerPort = 0;
    const int connection = AcceptTcpConnection(listener, address, peerPort);
    if (connection < 0) return;
    received = FormatPeerAddress(address, peerPort);
    char buffer[4096];
    std::string request;
    while (request.find("\r\n\r\nbody") == std::string::npos && WaitSocketReadable(connection, 5000)) {
      const long count = ReceiveFromSocket(connection, buffer, sizeof(buffer));
      if (count <= 0) break;
      request.append(buffer, static_cast<size_t>(count));
    }
    received += "|" + request;
    const std::string answer = "HTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nokIGNORED";
    (void)SendToSocket(connection, answer.data(), answer.size());
    // The client stops at the announced length, before the server closes.
    WaitSocketReadable(connection, 5000);
    CloseSocket(connection);
  });
  CHttpClientAnswer answer;
  EXPECT_TRUE(SendLocalHttpRequest(port, "POST", "/?a=1", "body", 5000, answer));
  server.join();
  CloseSocket(listener);
  EXPECT_EQ(answer.status, 201);
  EXPECT_EQ(answer.body, "ok");
  EXPECT_EQ(received.substr(0, 10), "127.0.0.1:");
  EXPECT_NE(received.find("|POST /?a=1 HTTP/1.1\r\n"), std::string::npos) << received;
  EXPECT_NE(received.find("\r\nContent-Length: 4\r\n"), std::string::npos) << received;
}

TEST(TcpServerTest, ClientFailsWithoutServer) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_GE(listener, 0);
  CloseSocket(listener);
  CHttpClientAnswer answer;
  EXPECT_FALSE(SendLocalHttpRequest(port, "GET", "/", "", 1000, answer));
  EXPECT_EQ(answer.status, 0);
}

}  // namespace
