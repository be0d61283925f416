// TcpServerTest.cpp - the listener, accept, poll and the loopback HTTP client.
#include "platform/net/TcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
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

// A poll set reports the sockets it watches by their tags, for what they are watched, until they
// are changed, taken out or closed; a hang-up counts as ready.
TEST(TcpServerTest, PollSetReportsWatchedSocketsByTag) {
  CSocketPollSet set;
  ASSERT_TRUE(set.IsValid());
  int first[2], second[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, first));
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, second));
  int firstTag = 0, secondTag = 0;
  std::vector<CSocketPollSet::CReady> ready;
  ASSERT_TRUE(set.Add(first[0], &firstTag, true, false));
  ASSERT_TRUE(set.Add(second[0], &secondTag, true, false));
  EXPECT_FALSE(set.Add(first[0], &firstTag, true, false)) << "a socket is in a set once";
  EXPECT_EQ(set.Wait(ready, 0), 0);
  EXPECT_TRUE(ready.empty());
  ASSERT_EQ(write(second[1], "x", 1), 1);
  ASSERT_EQ(set.Wait(ready, 1000), 1);
  EXPECT_EQ(ready[0].tag, &secondTag);
  EXPECT_TRUE(ready[0].readable);
  EXPECT_FALSE(ready[0].writable);
  // Level-triggered: unread input is reported again; watched for writing, the other is found.
  ASSERT_TRUE(set.Change(first[0], &firstTag, false, true));
  ASSERT_EQ(set.Wait(ready, 1000), 2);
  // Taken out, a socket is not reported; closed, it leaves the set by itself.
  set.Remove(second[0]);
  close(first[0]);
  EXPECT_EQ(set.Wait(ready, 0), 0);
  EXPECT_FALSE(set.Change(first[0], &firstTag, true, false));
  ASSERT_TRUE(set.Add(second[0], &secondTag, false, true));
  close(second[1]);
  ASSERT_EQ(set.Wait(ready, 1000), 1);
  EXPECT_TRUE(ready[0].readable && ready[0].writable) << "a hang-up is ready for both";
  close(second[0]);
  close(first[1]);
}

// Whether the thread sleeps (its state in /proc is S), as one blocked in a wait does.
bool ThreadSleeps(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name = text.rfind(')');
  return name != std::string::npos && name + 2 < text.size() && text[name + 2] == 'S';
}

int ConnectToLoopback(int port) {
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (client >= 0 && connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
    return client;
  if (client >= 0) close(client);
  return -1;
}

// A listener that two sets watch exclusively wakes one of two waiting sets per connection, even
// while the connection waits unaccepted, and that one can accept it; the next wakes the other.
TEST(TcpServerTest, ExclusiveListenerWakesOneOfTheWaitingSets) {
  int port = 0;
  const int listener = OpenTcpListener(false, 0, port);
  ASSERT_GE(listener, 0);
  ASSERT_TRUE(SetSocketNonBlocking(listener, true));
  CSocketPollSet sets[2];
  int tag = 0;
  for (CSocketPollSet& set : sets) ASSERT_TRUE(set.AddExclusive(listener, &tag));
  std::atomic<pid_t> threads[2] = {0, 0};
  std::atomic<int> woken{0};
  std::atomic<int> accepted{0};
  auto wait = [&](int index) {
    threads[index] = gettid();
    std::vector<CSocketPollSet::CReady> ready;
    if (sets[index].Wait(ready, 5000) != 1 || ready[0].tag != &tag || !ready[0].readable) return;
    ++woken;
    // The connection stays waiting a while: a set woken beside this one would find it too.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    uint32_t address = 0;
    uint16_t peerPort = 0;
    const int connection = AcceptTcpConnection(listener, address, peerPort);
    if (connection < 0) return;
    ++accepted;
    CloseSocket(connection);
  };
  std::thread first(wait, 0), second(wait, 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline &&
         !(threads[0] != 0 && threads[1] != 0 && ThreadSleeps(threads[0]) && ThreadSleeps(threads[1])))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const int one = ConnectToLoopback(port);
  EXPECT_GE(one, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(woken, 1) << "a connection wakes one set";
  const int two = ConnectToLoopback(port);
  EXPECT_GE(two, 0);
  first.join();
  second.join();
  EXPECT_EQ(woken, 2);
  EXPECT_EQ(accepted, 2);
  close(one);
  close(two);
  CloseSocket(listener);
}

}  // namespace
