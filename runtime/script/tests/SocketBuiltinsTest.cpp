// SocketBuiltinsTest.cpp - scripts that talk to TCP servers the test runs on loopback.
#include "script/builtins/SocketBuiltins.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/net/TcpServer.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

// A server on 127.0.0.1 that accepts one connection and, when it echoes, sends back what it
// receives until the peer closes; otherwise it reads and never answers.
class CLoopbackServer {
public:
  explicit CLoopbackServer(bool echo) {
    m_listener = OpenTcpListener(false, 0, m_port);
    m_thread = std::thread([this, echo] { Serve(echo); });
  }
  ~CLoopbackServer() {
    m_stop = true;
    m_thread.join();
    (void)CloseSocket(m_listener);
  }
  CLoopbackServer(const CLoopbackServer&) = delete;
  CLoopbackServer& operator=(const CLoopbackServer&) = delete;
  int Port() const { return m_port; }

private:
  void Serve(bool echo) {
    int connection = kInvalidSocket;
    while (!m_stop && connection == kInvalidSocket) {
      if (!WaitSocketReadable(m_listener, 50)) continue;
      uint32_t address = 0;
      uint16_t port = 0;
      connection = AcceptTcpConnection(m_listener, address, port);
    }
    while (!m_stop && connection != kInvalidSocket) {
      if (!WaitSocketReadable(connection, 50)) continue;
      char buffer[256];
      const long received = ReceiveFromSocket(connection, buffer, sizeof buffer);
      if (received <= 0) break;
      if (echo) (void)SendToSocket(connection, buffer, static_cast<size_t>(received));
    }
    if (connection != kInvalidSocket) (void)CloseSocket(connection);
  }

  int m_listener = kInvalidSocket;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class SocketBuiltinsTest : public CBuiltinsRunFixture<::testing::Test> {};

TEST_F(SocketBuiltinsTest, AnEchoServerAnswersThroughTheSocket) {
  CLoopbackServer server(true);
  ASSERT_GT(server.Port(), 0);
  const std::string port = std::to_string(server.Port());
  EXPECT_EQ(Run("s = socketrequest(\"127.0.0.1\", " + port +
                ", \"hi\", 1); echo s > 0, \"|\", socketreceive(s), \"|\", socketselect(s, 0.05), \"|\"; "
                "echo socketsend(s, \"again\", 1) == s, \"|\", socketreceive(s, 0), \"|\"; socketclose(s);"),
            "1|hi|0|1|again|");
}

// A time-out is no failure: the socket comes back and nothing has arrived.
TEST_F(SocketBuiltinsTest, AServerThatNeverAnswersStillYieldsTheSocket) {
  CLoopbackServer server(false);
  const std::string port = std::to_string(server.Port());
  EXPECT_EQ(
      Run("s = socketrequest(\"127.0.0.1\", " + port +
          ", \"hi\", 0.2); echo s > 0, \"[\", socketreceive(s), \"]\", socketselect(s, 0); socketclose(s);"),
      "1[]0");
  EXPECT_EQ(m_log.Count("[ORBISK: socketrequest"), 0) << m_log.Text();
}

// Each failure answers -1 and says which step failed; a name is never resolved for a request.
TEST_F(SocketBuiltinsTest, FailuresAnswerMinusOneAndLogTheStep) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_NE(listener, kInvalidSocket);
  (void)CloseSocket(listener);
  EXPECT_EQ(Run("echo socketrequest(\"127.0.0.1\", " + std::to_string(port) +
                ", \"x\", 1), socketrequest(\"localhost\", 80, \"x\", 1), socketsend(-1, \"x\", 1), "
                "socketselect(0, 1), socketselect(-1, 1);"),
            "-1-1-1-1-1");
  EXPECT_EQ(m_log.Count("[ORBISK: socketrequest connect error!]\n"), 2) << m_log.Text();
  EXPECT_EQ(m_log.Count("[ORBISK: socketsend: send error!]\n"), 1) << m_log.Text();
}

// A handle with bytes waiting whose receive fails (a pipe is no socket): empty text, and the
// handle stays open with its bytes.
TEST_F(SocketBuiltinsTest, AFailedReceiveGivesEmptyTextAndKeepsTheHandle) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "abc", 3), 3);
  EXPECT_EQ(Run("echo \"[\", socketreceive(" + std::to_string(ends[0]) + ", 0), \"]\";"), "[]");
  char buffer[4] = {};
  EXPECT_EQ(read(ends[0], buffer, 3), 3);
  EXPECT_STREQ(buffer, "abc");
  close(ends[0]);
  close(ends[1]);
}

TEST_F(SocketBuiltinsTest, NamesAndAddressesResolve) {
  EXPECT_EQ(Run("echo getipfromname(\"localhost\"), \"|\", getipfromname(\"127.0.0.1\"), \"|\", "
                "getipfromname(\"\"), \"|\", getipfromname(\"no-such-host.invalid\"), \"|\", "
                "getnamefromip(\"\"), \"|\", getnamefromip(\"127.0.0.1\") != \"\";"),
            "127.0.0.1|127.0.0.1||||1");
  EXPECT_EQ(m_log.Count("[ORBISK: getipfromname: host not found ('no-such-host.invalid')]\n"), 1)
      << m_log.Text();
}

TEST_F(SocketBuiltinsTest, APortWithAListenerIsNotFree) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_NE(listener, kInvalidSocket);
  EXPECT_EQ(
      Run("echo checksocketport(" + std::to_string(port) + "), checksocketport(0), checksocketport(65535);"),
      "011");
  (void)CloseSocket(listener);
}

}  // namespace
