// QNSocketTest.cpp - one connection's send steps over a socket pair.
#include "host/server/QNSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "host/server/QNServerSettings.h"

namespace {

// What arrived on the peer's end so far, without waiting.
std::string DrainPeer(int peer) {
  std::string received;
  char buffer[65536];
  for (;;) {
    const ssize_t count = recv(peer, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (count <= 0) return received;
    received.append(buffer, static_cast<size_t>(count));
  }
}

TEST(QNSocketTest, SendStepsFollowTheBlockSizeOrTheBandwidthLimit) {
  struct CCase {
    int bandwidthLimit;
    size_t step;  // answer bytes per send step
  } cases[] = {{0, 7460}, {4000, 1000}};
  for (const CCase& row : cases) {
    SCOPED_TRACE(row.bandwidthLimit);
    ServerSettings() = CQNServerSettings();
    ServerSettings().bandwidthLimit = row.bandwidthLimit;
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    QNSocket connection(pair[0], "127.0.0.1:1");
    const std::string body(20000, 'b');
    const uint64_t total = connection.Request().SetResponse(body, "text/plain", "", "");
    std::string sent;
    for (int step = 0; step < 2; ++step) {
      ASSERT_TRUE(connection.SendBlock());
      const std::string piece = DrainPeer(pair[1]);
      EXPECT_EQ(piece.size(), row.step);
      sent += piece;
    }
    // Header and body go out in the same steps.
    const size_t headerLength = static_cast<size_t>(total) - body.size();
    EXPECT_EQ(sent.substr(headerLength), body.substr(0, 2 * row.step - headerLength));
    close(pair[1]);
  }
  ServerSettings() = CQNServerSettings();
}

TEST(QNSocketTest, PipelinedRequestIsParsedOnceTheAnswerIsOut) {
  ServerSettings() = CQNServerSettings();
  int pair[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
  QNSocket connection(pair[0], "127.0.0.1:1");
  const std::string two =
      "POST /a HTTP/1.1\r\nConnection: keep-alive\r\nContent-Length: 10\r\n\r\n0123456789"
      "GET /b HTTP/1.1\r\n\r\n";
  // The body arrives in two pieces: the request waits for all ten bytes.
  EXPECT_FALSE(connection.TakeInput(two.data(), 70));
  ASSERT_TRUE(connection.TakeInput(two.data() + 70, two.size() - 70));
  EXPECT_EQ(connection.Request().GetBody(), "0123456789");
  EXPECT_EQ(connection.Request().GetRawUrl(), "/a");
  // While the first request is answered the second stays in the input.
  EXPECT_FALSE(connection.ParseBufferedInput());
  std::mutex serverLock;
  ASSERT_TRUE(connection.Request().ExecuteRequest(serverLock));
  EXPECT_FALSE(connection.ParseBufferedInput());
  while (connection.Request().IsSending()) ASSERT_TRUE(connection.SendBlock());
  EXPECT_TRUE(connection.IsOpen());
  ASSERT_TRUE(connection.ParseBufferedInput());
  EXPECT_EQ(connection.Request().GetRawUrl(), "/b");
  EXPECT_EQ(connection.GetRequestCount(), 2u);
  close(pair[1]);
}

}  // namespace
