// TcpClientTest.cpp - script client sockets: connecting, waiting, bytes waiting, name look-ups.
#include "platform/net/TcpClient.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <string>

#include "platform/net/TcpServer.h"

namespace {

// Tests the client socket functions against listeners opened in the same process with port 0, so
// that the system picks the port and OpenTcpListener reports it. The tests go from which addresses
// connect, through waiting and byte counts on an accepted pair, to look-ups of names and
// addresses. Sockets are plain descriptors, so the tests close what they open.
TEST(TcpClientTest, ConnectsOnlyToADottedAddressWithAListener) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_GE(listener, 0);
  int closedPort = 0;
  // Opened and closed again to obtain a port on which nothing listens.
  const int closed = OpenTcpListener(false, 0, closedPort);
  ASSERT_GE(closed, 0);
  CloseSocket(closed);
  struct SCase {
    const char* address;
    int port;
    bool connects;
  };
  // port + 65536 has the same low 16 bits as port, so cutting it to 16 bits would reach the
  // listener; it has to be refused instead.
  const SCase cases[] = {
      {"127.0.0.1", port, true},          {"127.0.0.1", closedPort, false},
      {"localhost", port, false},  // a name is not looked up
      {"127.0.0.1", port + 65536, false}, {"", port, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.address) + ":" + std::to_string(c.port));
    // Starts as true so that the call must clear it: a refused address or connection is not a
    // failure to create the socket.
    bool createFailed = true;
    const int socket = ConnectTcpIPv4(c.address, c.port, createFailed);
    EXPECT_FALSE(createFailed);
    EXPECT_EQ(socket != kInvalidSocket, c.connects);
    if (socket != kInvalidSocket) CloseSocket(socket);
  }
  CloseSocket(listener);
}

TEST(TcpClientTest, WaitsUntilDataOrHangUpAndCountsWhatArrived) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_GE(listener, 0);
  bool createFailed = false;
  const int client = ConnectTcpIPv4("127.0.0.1", port, createFailed);
  ASSERT_NE(client, kInvalidSocket);
  uint32_t peerAddress = 0;
  uint16_t peerPort = 0;
  const int server = AcceptTcpConnection(listener, peerAddress, peerPort);
  ASSERT_GE(server, 0);

  EXPECT_EQ(WaitSocketReadableFor(client, 0, 20000), 0);
  EXPECT_EQ(SocketBytesWaiting(client), 0);
  ASSERT_EQ(SendToSocket(server, "hello", 5), 5);
  EXPECT_EQ(WaitSocketReadableFor(client, 5, 0), 1);
  EXPECT_EQ(SocketBytesWaiting(client), 5);
  char buffer[8];
  // Empties the queue, so the socket can become readable again only through the hang-up.
  ASSERT_EQ(ReceiveFromSocket(client, buffer, sizeof buffer), 5);
  // A peer that hangs up makes the socket readable with nothing to read.
  CloseSocket(server);
  EXPECT_EQ(WaitSocketReadableFor(client, 5, 0), 1);
  EXPECT_EQ(SocketBytesWaiting(client), 0);

  EXPECT_EQ(WaitSocketReadableFor(kInvalidSocket, 0, 1000), -1);
  EXPECT_EQ(SocketBytesWaiting(kInvalidSocket), -1);
  CloseSocket(client);
  CloseSocket(listener);
}

TEST(TcpClientTest, NameAndAddressLookUps) {
  struct SCase {
    const char* host;
    EHostLookup result;
    const char* address;
  };
  const SCase cases[] = {
      {"127.0.0.1", EHostLookup::Found, "127.0.0.1"},
      {"localhost", EHostLookup::Found, "127.0.0.1"},
      {"999.0.0.1", EHostLookup::NotFound, ""},  // digits and dots are taken as an address
      {"1.2.3.4.5", EHostLookup::NotFound, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.host);
    // Preset so that a failed look-up is seen to clear the text and not leave the old one.
    std::string address = "stale";
    EXPECT_EQ(LookupHostIPv4(c.host, address), c.result);
    EXPECT_EQ(address, c.address);
  }
  std::string name = "stale";
  EXPECT_EQ(LookupIPv4HostName("127.0.0.1", name), 0);
  EXPECT_EQ(name, "localhost");
  EXPECT_EQ(LookupIPv4HostName("no address", name), EAI_NONAME);
  EXPECT_EQ(name, "");
}

}  // namespace
