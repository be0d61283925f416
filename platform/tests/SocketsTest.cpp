// SocketsTest.cpp - tests of the loopback TCP client stream against a listener the test starts.
#include "platform/net/Sockets.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <thread>

namespace {

// A listening socket on 127.0.0.1 at a port the system picks.
class CLoopbackListener {
public:
  // Leaves sin_port at 0, which makes bind pick a free port; getsockname then writes the chosen
  // address back, and ntohs brings the port into host order. If a step fails, m_port stays 0.
  CLoopbackListener() {
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_socket, 4) == 0 &&
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      m_port = ntohs(address.sin_port);
    }
  }
  ~CLoopbackListener() { close(m_socket); }
  uint16_t Port() const { return m_port; }
  // Blocks until a client has connected. The caller owns the descriptor and must close it; a
  // failure gives -1.
  int Accept() const { return accept(m_socket, nullptr, nullptr); }

private:
  int m_socket = -1;
  uint16_t m_port = 0;
};

// Also true when the peer has closed, since poll reports the end of the stream as readable. A
// timeout (0) and an error (-1) both give false.
bool HasDataWithin(int socket, int timeoutMs) {
  pollfd entry{socket, POLLIN, 0};
  return poll(&entry, 1, timeoutMs) == 1;
}

// Blocks until the other side closes (read gives 0) or read fails, so the writer must be closed
// before this can return.
std::string ReadUntilClosed(int socket) {
  std::string received;
  char chunk[4096];
  ssize_t count;
  while ((count = read(socket, chunk, sizeof(chunk))) > 0) received.append(chunk, static_cast<size_t>(count));
  return received;
}

TEST(SocketsTest, WritesAreBufferedUntilFlush) {
  CLoopbackListener listener;
  ASSERT_NE(listener.Port(), 0);
  CTcpClientStream stream;
  EXPECT_FALSE(stream.IsConnected());
  // Succeeds before Accept is called, because the system completes the handshake for a listening
  // socket. One thread can therefore play both ends.
  ASSERT_TRUE(stream.Connect(listener.Port()));
  EXPECT_TRUE(stream.IsConnected());
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);

  ASSERT_TRUE(stream.Write("hello ", 6));
  ASSERT_TRUE(stream.Write("log", 3));
  // The nine bytes sit in the stream's buffer; 50 ms of silence at the peer is taken to mean that
  // none left early.
  EXPECT_FALSE(HasDataWithin(peer, 50));
  ASSERT_TRUE(stream.Flush());
  ASSERT_TRUE(HasDataWithin(peer, 2000));
  // Zero-filled and longer than the nine bytes, so the text is terminated for EXPECT_STREQ.
  char received[16] = {};
  EXPECT_EQ(read(peer, received, sizeof(received)), 9);
  EXPECT_STREQ(received, "hello log");

  stream.Close();
  EXPECT_FALSE(stream.HasSocket());
  EXPECT_FALSE(stream.IsConnected());
  EXPECT_EQ(read(peer, received, sizeof(received)), 0);  // the peer sees the end of the stream
  close(peer);
}

TEST(SocketsTest, LargeWritesAndCloseDeliverEveryByte) {
  CLoopbackListener listener;
  CTcpClientStream stream;
  ASSERT_TRUE(stream.Connect(listener.Port()));
  int peer = listener.Accept();
  ASSERT_GE(peer, 0);
  std::string received;
  // The peer has to be read while the test writes, or full socket buffers could block the sender.
  // The thread ends once the stream closes, so join must follow Close.
  std::thread reader([&] { received = ReadUntilClosed(peer); });

  std::string expected;
  // More than three buffers' worth in one write, with 17 bytes over, so that it does not end on a
  // buffer boundary.
  std::string big(3 * CTcpClientStream::kBufferSize + 17, 'x');
  for (int i = 0; i < 3; ++i) {
    std::string small = "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(stream.Write(small.data(), small.size()));
    ASSERT_TRUE(stream.Write(big.data(), big.size()));
    expected += small + big;
  }
  ASSERT_TRUE(stream.Write("tail", 4));
  expected += "tail";
  stream.Close();  // sends the buffered tail
  reader.join();
  close(peer);
  EXPECT_EQ(received.size(), expected.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both huge strings.
  EXPECT_TRUE(received == expected);
}

TEST(SocketsTest, NoListenerMeansNoConnection) {
  int port = FindFreeLocalPort();
  ASSERT_GT(port, 0);
  CTcpClientStream stream;
  EXPECT_FALSE(stream.Connect(static_cast<uint16_t>(port)));
  EXPECT_FALSE(stream.HasSocket());
  EXPECT_FALSE(stream.IsConnected());
  EXPECT_FALSE(stream.Write("lost", 4));
  EXPECT_FALSE(stream.Flush());
}

TEST(SocketsTest, PeerGoneMakesWritesFailWithoutSignal) {
  CLoopbackListener listener;
  CTcpClientStream stream;
  ASSERT_TRUE(stream.Connect(listener.Port()));
  // Accepts and closes at once, which leaves the stream connected to a peer that has gone.
  close(listener.Accept());
  // The first send may still be accepted by the system; a later one meets the reset. The process
  // must survive (no SIGPIPE) and see the failure.
  bool failed = false;
  for (int round = 0; round < 50 && !failed; ++round) {
    // Write alone may only fill the buffer, so each round flushes to reach the socket.
    failed = !stream.Write("x", 1) || !stream.Flush();
    if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(failed);
}

TEST(SocketsTest, FreeLocalPortCanBeBound) {
  int port = FindFreeLocalPort();
  ASSERT_GT(port, 0);
  ASSERT_LE(port, 65535);
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Succeeds only if FindFreeLocalPort no longer holds the port it returned.
  EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(probe);
}

}  // namespace
