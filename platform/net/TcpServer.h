// TcpServer.h - the server side of TCP over IPv4: a listener, accepted connections and poll.
//
// The embedded HTTP server keeps its own list of connections and multiplexes them on one thread,
// so this layer stays at the level of socket handles: open a listener, accept, receive, send,
// switch blocking mode, close, and wait on any number of sockets at once, with a poll or with a
// poll set that a loop keeps between its waits (no limit on the number of sockets watched
// together). Every call reports failure by its result and the
// system's error number (LastSocketError), never by an exception. Sockets are close-on-exec and a
// send to a peer that went away fails with EPIPE instead of raising SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The handle of a socket that is not open.
inline constexpr int kInvalidSocket = -1;

// The error number of the calling thread's last failed socket call.
int LastSocketError();

// Opens an IPv4 TCP listener on 127.0.0.1, or on every interface when allInterfaces is set, at the
// port (0: the system chooses), with SO_REUSEADDR (on Linux it lets a restart bind a port whose
// old connections linger in TIME_WAIT, and still refuses a second listener) and the largest
// backlog the system allows. The port bound is written to boundPort. kInvalidSocket when any step
// fails; LastSocketError then tells why and nothing stays open.
[[nodiscard]] int OpenTcpListener(bool allInterfaces, int port, int& boundPort);

// Accepts one waiting connection: its handle (blocking, close-on-exec, TCP_NODELAY), the peer's IPv4 address
// in host byte order and its port. kInvalidSocket when none is waiting or accept failed.
[[nodiscard]] int AcceptTcpConnection(int listener, uint32_t& peerAddress, uint16_t& peerPort);

// "a.b.c.d:port" of an IPv4 address in host byte order.
std::string FormatPeerAddress(uint32_t address, uint16_t port);

// Reads at most size bytes: the count read, 0 when the peer closed its end, -1 on an error (EINTR
// is retried; EAGAIN on a non-blocking socket with nothing to read is an error).
long ReceiveFromSocket(int socket, char* buffer, size_t size);

// Sends at most size bytes: the count sent (possibly fewer), -1 on an error (EINTR retried).
long SendToSocket(int socket, const char* data, size_t size);

// As SendToSocket, but never waits, whatever the socket's mode: -1 with EAGAIN when nothing fits.
long SendToSocketNow(int socket, const char* data, size_t size);

// Switches the socket to non-blocking (true) or blocking mode; false when the system refuses.
[[nodiscard]] bool SetSocketNonBlocking(int socket, bool nonBlocking);

// Ends our sending side and reads, without waiting, at most maxBytes the peer already sent, so
// that a close right after does not answer them with a reset that could destroy what we sent.
// The count of bytes dropped.
size_t DiscardPendingInput(int socket, size_t maxBytes);

// The process's limit of open descriptors (its soft limit; 1024 when it has none).
size_t OpenDescriptorLimit();

// Whether a failed accept's error means the process or the system ran out of descriptors or
// memory for a socket: waiting for one to be freed helps, retrying at once does not.
bool IsDescriptorExhaustion(int error);

// Closes the handle; false (with LastSocketError) when the system reports an error.
bool CloseSocket(int socket);

// One socket of a poll: what to watch and, afterwards, what happened.
struct CSocketPollEntry {
  int socket = kInvalidSocket;
  bool watchRead = false;
  bool watchWrite = false;
  bool readable = false;  // also set on hang-up and error, so the next receive sees them
  bool writable = false;  // also set on error, so the next send sees it
};

// Waits at most timeoutMs (0: only looks) until one of the entries is ready and marks the
// results. The number of ready entries, 0 on time-out, -1 on a failed poll (EINTR counts as a
// time-out).
int PollSockets(std::vector<CSocketPollEntry>& entries, int timeoutMs);

// A pipe that makes a poll return early: one thread polls the read end among its sockets, any
// other thread calls Signal. Signals that come faster than the poller drains them coalesce.
class CPollWakeup {
public:
  CPollWakeup();
  ~CPollWakeup();
  CPollWakeup(const CPollWakeup&) = delete;
  CPollWakeup& operator=(const CPollWakeup&) = delete;
  // The handle to poll for reading; kInvalidSocket when the pipe could not be made.
  int GetHandle() const { return m_read; }
  void Signal();
  // Empties the pipe after a poll reported it readable.
  void Drain();

private:
  int m_read = kInvalidSocket;
  int m_write = kInvalidSocket;
};

// A set of sockets watched together by a thread that waits on them again and again (an epoll
// instance): what each is watched for is told once and changed only when it changes, so a wait
// costs nothing per quiet socket, unlike a poll. Level-triggered: a socket stays ready until it
// was read or written. A socket leaves the set by itself when it is closed. One thread uses a set.
class CSocketPollSet {
public:
  // What a wait found: the tag given with the socket and what it is ready for. An error or a
  // hang-up counts as ready for both, so the next call sees it; the caller keeps to what it
  // watched.
  struct CReady {
    void* tag = nullptr;
    bool readable = false;
    bool writable = false;
  };

  CSocketPollSet();
  ~CSocketPollSet();
  CSocketPollSet(const CSocketPollSet&) = delete;
  CSocketPollSet& operator=(const CSocketPollSet&) = delete;
  // Whether the set could be made; a wait on a set that could not fails.
  bool IsValid() const { return m_set >= 0; }
  // Adds the socket with the tag its readiness is reported by, watched for what is asked. A socket
  // in the set is reported on an error or hang-up whatever it is watched for: one whose events
  // must wait is taken out instead. False when the system refuses (LastSocketError).
  [[nodiscard]] bool Add(int socket, void* tag, bool watchRead, bool watchWrite);
  // Adds a socket that several sets watch for reading, such as a listener shared by the loops of
  // one server: a socket becoming ready wakes one waiting set, not all of them, so the loops do
  // not all run to accept the one connection that came. A set woken so must take what is ready,
  // since the others may not be told. Such a socket's watch is not changed, only removed and added.
  [[nodiscard]] bool AddExclusive(int socket, void* tag);
  // Changes what a socket of the set is watched for, and its tag.
  [[nodiscard]] bool Change(int socket, void* tag, bool watchRead, bool watchWrite);
  // Takes a socket that stays open out of the set.
  void Remove(int socket);
  // Waits at most timeoutMs (0: only looks) for a socket to be ready; ready holds what was found.
  // The number found, 0 on time-out or EINTR, -1 on a failed wait.
  int Wait(std::vector<CReady>& ready, int timeoutMs);

private:
  int m_set = kInvalidSocket;
  std::vector<char> m_events;  // room for the system's event records, kept between waits
};

// Whether the socket becomes readable (or hangs up) or writable within timeoutMs.
bool WaitSocketReadable(int socket, int timeoutMs);
bool WaitSocketWritable(int socket, int timeoutMs);
