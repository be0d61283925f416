// TcpServer.cpp - POSIX implementation of the listener, the connection calls and poll.
#include "platform/net/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

// One value per thread, so a failure on one thread does not hide another's. Success does not reset
// it: it has meaning only right after a call that failed.
thread_local int t_lastSocketError = 0;

// Call it directly after the failed system call, before anything else can change errno. It returns
// kInvalidSocket so that a caller can record and return in one statement.
int FailWithErrno() {
  t_lastSocketError = errno;
  return kInvalidSocket;
}

}  // namespace

int LastSocketError() { return t_lastSocketError; }

int OpenTcpListener(bool allInterfaces, int port, int& boundPort) {
  if (port < 0 || port > 65535) {
    // No system call has failed here, so the error number is set by hand.
    t_lastSocketError = EINVAL;
    return kInvalidSocket;
  }
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return FailWithErrno();
  const int on = 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(allInterfaces ? INADDR_ANY : INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // SO_REUSEADDR has to be set before bind to have an effect. The chain stops at the first failing
  // step, so errno belongs to that step. getsockname overwrites address with what was really
  // bound, which is how port 0 turns into the chosen port.
  if (setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
      bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener, SOMAXCONN) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Recorded before close, which may change errno itself.
    FailWithErrno();
    close(listener);
    return kInvalidSocket;
  }
  boundPort = ntohs(address.sin_port);
  return listener;
}

int AcceptTcpConnection(int listener, uint32_t& peerAddress, uint16_t& peerPort) {
  sockaddr_in peer{};
  socklen_t length = sizeof(peer);
  int connection;
  do {
    connection = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
  } while (connection < 0 && errno == EINTR);
  // A non-blocking listener with nothing waiting also ends here, with EAGAIN. The peer's address
  // and port are then left as the caller had them.
  if (connection < 0) return FailWithErrno();
  // Answers are written whole; waiting to merge them with more output only delays them.
  const int on = 1;
  (void)setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  // Host byte order puts the first part of the address in the top byte, as FormatPeerAddress
  // expects.
  peerAddress = ntohl(peer.sin_addr.s_addr);
  peerPort = ntohs(peer.sin_port);
  return connection;
}

std::string FormatPeerAddress(uint32_t address, uint16_t port) {
  char text[32];
  std::snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                (address >> 8) & 0xFF, address & 0xFF, static_cast<unsigned>(port));
  return text;
}

long ReceiveFromSocket(int socket, char* buffer, size_t size) {
  ssize_t result;
  do {
    result = recv(socket, buffer, size, 0);
  } while (result < 0 && errno == EINTR);
  // A result of 0 is the peer's orderly close, not an error, and leaves the error number alone.
  if (result < 0) t_lastSocketError = errno;
  return static_cast<long>(result);
}

namespace {

// Shared by both send calls. MSG_NOSIGNAL turns the signal for a vanished peer into an EPIPE
// result.
long SendWithFlags(int socket, const char* data, size_t size, int flags) {
  ssize_t result;
  do {
    result = send(socket, data, size, flags | MSG_NOSIGNAL);
  } while (result < 0 && errno == EINTR);
  if (result < 0) t_lastSocketError = errno;
  return static_cast<long>(result);
}

}  // namespace

long SendToSocket(int socket, const char* data, size_t size) { return SendWithFlags(socket, data, size, 0); }

long SendToSocketNow(int socket, const char* data, size_t size) {
  // The flag holds for this one call and leaves the socket's own mode as it is.
  return SendWithFlags(socket, data, size, MSG_DONTWAIT);
}

bool SetSocketNonBlocking(int socket, bool nonBlocking) {
  const int flags = fcntl(socket, F_GETFL);
  // The comma operator records errno first and then returns false.
  if (flags < 0) return FailWithErrno(), false;
  // Only the one bit changes and the other status flags are kept; the second fcntl is skipped when
  // the mode is already right.
  const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (wanted != flags && fcntl(socket, F_SETFL, wanted) != 0) return FailWithErrno(), false;
  return true;
}

size_t DiscardPendingInput(int socket, size_t maxBytes) {
  // Our side is done sending; the peer sees the end of the answer before its next write.
  (void)shutdown(socket, SHUT_WR);
  size_t discarded = 0;
  char buffer[16384];
  while (discarded < maxBytes) {
    const ssize_t count = recv(socket, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (count < 0 && errno == EINTR) continue;
    // Ends at the peer's close, at an error, or when nothing more has arrived yet.
    if (count <= 0) break;
    discarded += static_cast<size_t>(count);
  }
  return discarded;
}

size_t OpenDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return static_cast<size_t>(limit.rlim_cur);
}

bool IsDescriptorExhaustion(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

bool CloseSocket(int socket) {
  // Not tried again, not even after EINTR: Linux has released the handle by then, and the number
  // may already belong to a socket another thread opened.
  if (close(socket) != 0) {
    t_lastSocketError = errno;
    return false;
  }
  return true;
}

int PollSockets(std::vector<CSocketPollEntry>& entries, int timeoutMs) {
  // polled runs parallel to entries, so index i means the same socket in both loops.
  std::vector<pollfd> polled(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    polled[i].fd = entries[i].socket;
    polled[i].events =
        static_cast<short>((entries[i].watchRead ? POLLIN : 0) | (entries[i].watchWrite ? POLLOUT : 0));
    // Cleared before the poll, so a failed wait leaves no results from an earlier one.
    entries[i].readable = entries[i].writable = false;
  }
  const int result = poll(polled.data(), polled.size(), timeoutMs);
  if (result < 0) {
    t_lastSocketError = errno;
    return errno == EINTR ? 0 : -1;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const short events = polled[i].revents;
    // The system reports these three unasked. They are folded into whatever the entry watches, so
    // the next receive or send meets the error; an entry watching nothing gets no mark, though it
    // still counts in the result.
    const bool failed = (events & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    entries[i].readable = entries[i].watchRead && ((events & POLLIN) != 0 || failed);
    entries[i].writable = entries[i].watchWrite && ((events & POLLOUT) != 0 || failed);
  }
  return result;
}

CSocketPollSet::CSocketPollSet() : m_set(epoll_create1(EPOLL_CLOEXEC)) {
  if (m_set < 0) t_lastSocketError = errno;
}

CSocketPollSet::~CSocketPollSet() {
  if (m_set >= 0) close(m_set);
}

namespace {

// The one way to add or change a socket. The event record replaces the old one whole, so a change
// must pass the tag again. The set stores the bare pointer and hands it back from Wait, so the
// tagged object has to outlive its place in the set.
bool ControlPollSet(int set, int operation, int socket, void* tag, bool watchRead, bool watchWrite,
                    uint32_t more = 0) {
  epoll_event event{};
  event.events = (watchRead ? EPOLLIN : 0u) | (watchWrite ? EPOLLOUT : 0u) | more;
  event.data.ptr = tag;
  if (epoll_ctl(set, operation, socket, &event) == 0) return true;
  t_lastSocketError = errno;
  return false;
}

}  // namespace

bool CSocketPollSet::Add(int socket, void* tag, bool watchRead, bool watchWrite) {
  return ControlPollSet(m_set, EPOLL_CTL_ADD, socket, tag, watchRead, watchWrite);
}

bool CSocketPollSet::AddExclusive(int socket, void* tag) {
  return ControlPollSet(m_set, EPOLL_CTL_ADD, socket, tag, true, false, EPOLLEXCLUSIVE);
}

bool CSocketPollSet::Change(int socket, void* tag, bool watchRead, bool watchWrite) {
  return ControlPollSet(m_set, EPOLL_CTL_MOD, socket, tag, watchRead, watchWrite);
}

void CSocketPollSet::Remove(int socket) {
  // A removal takes nothing from the record. The result is ignored, so removing a socket that is
  // not in the set does nothing.
  epoll_event unused{};
  (void)epoll_ctl(m_set, EPOLL_CTL_DEL, socket, &unused);
}

int CSocketPollSet::Wait(std::vector<CReady>& ready, int timeoutMs) {
  ready.clear();
  constexpr int kEventsPerWait = 256;  // more ready sockets are found by the next wait
  // The member holds plain bytes, so the header needs no epoll type. The size is the same on each
  // call, so only the first one allocates.
  m_events.resize(kEventsPerWait * sizeof(epoll_event));
  auto* events = reinterpret_cast<epoll_event*>(m_events.data());
  const int found = epoll_wait(m_set, events, kEventsPerWait, timeoutMs);
  if (found < 0) {
    t_lastSocketError = errno;
    return errno == EINTR ? 0 : -1;
  }
  ready.reserve(static_cast<size_t>(found));
  for (int i = 0; i < found; ++i) {
    const uint32_t what = events[i].events;
    // Unlike PollSockets, this marks both directions, since the event record does not say what the
    // socket was watched for.
    const bool failed = (what & (EPOLLERR | EPOLLHUP)) != 0;
    CReady entry;
    entry.tag = events[i].data.ptr;
    entry.readable = (what & EPOLLIN) != 0 || failed;
    entry.writable = (what & EPOLLOUT) != 0 || failed;
    ready.push_back(entry);
  }
  return found;
}

CPollWakeup::CPollWakeup() {
  int ends[2];
  // Both ends are non-blocking: Signal must not wait on a full pipe, and Drain relies on a read
  // that fails once the pipe is empty. If the pipe cannot be made, both handles stay invalid and
  // Signal and Drain do nothing.
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    m_read = ends[0];
    m_write = ends[1];
  }
}

CPollWakeup::~CPollWakeup() {
  if (m_read >= 0) close(m_read);
  if (m_write >= 0) close(m_write);
}

void CPollWakeup::Signal() {
  const char byte = 1;
  // The negation uses the result, because a cast to void alone does not quiet the compiler's
  // unused-result warning.
  if (m_write >= 0) (void)!write(m_write, &byte, 1);  // a full pipe is already signalled
}

void CPollWakeup::Drain() {
  char buffer[256];
  // Reads until nothing is left, so any number of signals costs one wake-up. A byte left behind
  // would make the next poll return at once.
  while (m_read >= 0 && read(m_read, buffer, sizeof(buffer)) > 0) {
  }
}

namespace {

// Watches one direction of one socket. A hang-up or error gives true, so the caller's next send or
// receive reports it; a time-out, a failed poll and a wait broken by a signal all give false.
bool WaitSocketFor(int socket, bool write, int timeoutMs) {
  std::vector<CSocketPollEntry> entry(1);
  entry[0].socket = socket;
  entry[0].watchRead = !write;
  entry[0].watchWrite = write;
  return PollSockets(entry, timeoutMs) > 0 && (entry[0].readable || entry[0].writable);
}

}  // namespace

bool WaitSocketReadable(int socket, int timeoutMs) { return WaitSocketFor(socket, false, timeoutMs); }
bool WaitSocketWritable(int socket, int timeoutMs) { return WaitSocketFor(socket, true, timeoutMs); }
