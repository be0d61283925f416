// TcpClient.cpp - POSIX implementation of the script client sockets and name look-ups.
#include "platform/net/TcpClient.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/net/TcpServer.h"

namespace {

// Host buffer of the reverse look-up: the longest name the resolver gives (NI_MAXHOST).
constexpr size_t kTcpClientHostBufferSize = 1025;
constexpr size_t kTcpClientServiceBufferSize = 32;

// Only decides which kind of look-up is made, not whether the address is valid: "999.1" passes
// here and is left to the resolver to refuse.
bool TcpClientIsNumericHost(const std::string& text) {
  if (text.empty()) return false;
  for (const char ch : text) {
    if ((ch < '0' || ch > '9') && ch != '.') return false;
  }
  return true;
}

}  // namespace

int ConnectTcpIPv4(const std::string& dottedAddress, int port, bool& createFailed) {
  createFailed = false;
  const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (handle < 0) {
    createFailed = true;
    return kInvalidSocket;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port & 0xFFFF));
  // Starts as failed, so a port out of range or a text that is no dotted address skips connect and
  // leaves by the same path as a refused connection: handle closed, createFailed still false.
  int connected = -1;
  if (port >= 0 && port <= 65535 && inet_pton(AF_INET, dottedAddress.c_str(), &address.sin_addr) == 1) {
    do {
      connected = connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (connected != 0 && errno == EINTR);
  }
  if (connected != 0) {
    close(handle);
    return kInvalidSocket;
  }
  return handle;
}

int WaitSocketReadableFor(int socket, int64_t seconds, int64_t microseconds) {
  // poll ignores a negative handle and would sit out the whole time, then report a time-out, so
  // this case is answered first.
  if (socket < 0) return -1;
  if (seconds < 0) seconds = 0;
  if (microseconds < 0) microseconds = 0;
  using Clock = std::chrono::steady_clock;
  // The end is fixed once; a wait broken by a signal computes what is left from it instead of
  // starting over.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds);
  pollfd entry{socket, POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
    const int64_t nanoseconds = left.count() > 0 ? left.count() : 0;
    // ppoll takes seconds and nanoseconds, so waits below a millisecond keep their length. 1.5 s
    // left becomes 1 and 500000000.
    timespec wait{static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
    const int ready = ppoll(&entry, 1, &wait, nullptr);
    // A hang-up or socket error counts as ready, so the next receive reports it; only a handle
    // that is not open gives -1.
    if (ready > 0) return (entry.revents & POLLNVAL) != 0 ? -1 : 1;
    if (ready == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

long SocketBytesWaiting(int socket) {
  // FIONREAD writes an int. A count of 0 does not tell a quiet connection from one whose peer has
  // closed.
  int count = 0;
  if (ioctl(socket, FIONREAD, &count) != 0) return -1;
  return count;
}

EHostLookup LookupHostIPv4(const std::string& hostName, std::string& dottedAddress) {
  dottedAddress.clear();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Asking for one socket type keeps the resolver from listing the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = TcpClientIsNumericHost(hostName) ? AI_NUMERICHOST : 0;
  addrinfo* found = nullptr;
  const int error = getaddrinfo(hostName.c_str(), nullptr, &hints, &found);
  if (error != 0) {
    // A numeric text that is no address is a host that does not exist, as a name would be.
    return error == EAI_NONAME || error == EAI_NODATA ? EHostLookup::NotFound : EHostLookup::Failed;
  }
  // Takes the first IPv4 entry and stops there even if it cannot be formatted; dottedAddress then
  // stays empty, which the last line turns into Failed.
  for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
    if (entry->ai_family != AF_INET || entry->ai_addr == nullptr) continue;
    char text[INET_ADDRSTRLEN];
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) dottedAddress = text;
    break;
  }
  // The list was allocated by getaddrinfo; the address has been copied out as text by now.
  freeaddrinfo(found);
  return dottedAddress.empty() ? EHostLookup::Failed : EHostLookup::Found;
}

int LookupIPv4HostName(const std::string& dottedAddress, std::string& hostName) {
  hostName.clear();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = 0;
  // Uses the resolver's own error codes, so callers read this failure the same way as one from
  // getnameinfo.
  if (inet_pton(AF_INET, dottedAddress.c_str(), &address.sin_addr) != 1) return EAI_NONAME;
  char host[kTcpClientHostBufferSize];
  char service[kTcpClientServiceBufferSize];
  const int error = getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof(address), host,
                                sizeof host, service, sizeof service, NI_NUMERICSERV);
  if (error != 0) return error;
  hostName = host;
  return 0;
}
