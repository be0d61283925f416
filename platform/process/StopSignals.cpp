// StopSignals.cpp - the self-pipe behind CStopSignalWatch.
#include "platform/process/StopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

// Set in the handler, read by the thread that waits: a lock-free atomic is safe in a handler and
// orders the write for the other thread, which a volatile sig_atomic_t does not.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
int g_stopPipe[2] = {-1, -1};
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};
bool g_watching = false;

void StopSignalHandler(int signalNumber) {
  const int savedError = errno;
  g_stopSignal = signalNumber;
  if (g_stopPipe[1] >= 0) (void)!write(g_stopPipe[1], "s", 1);  // a full pipe already wakes the waiter
  errno = savedError;
}

}  // namespace

CStopSignalWatch::CStopSignalWatch() {
  assert(!g_watching && "one stop-signal watch at a time");
  g_watching = true;
  g_stopSignal = 0;
  if (pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) g_stopPipe[0] = g_stopPipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = StopSignalHandler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &g_previousTerm);
  sigaction(SIGINT, &action, &g_previousInt);
}

CStopSignalWatch::~CStopSignalWatch() {
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  sigaction(SIGINT, &g_previousInt, nullptr);
  for (int& end : g_stopPipe) {
    if (end >= 0) close(end);
    end = -1;
  }
  g_watching = false;
}

bool CStopSignalWatch::WaitFor(int timeoutMs) {
  if (g_stopSignal != 0) return true;
  if (g_stopPipe[0] < 0) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return g_stopSignal != 0;
  }
  pollfd entry{g_stopPipe[0], POLLIN, 0};
  if (poll(&entry, 1, timeoutMs) > 0) {
    char bytes[16];
    while (read(g_stopPipe[0], bytes, sizeof(bytes)) > 0) {
    }
  }
  return g_stopSignal != 0;
}

int CStopSignalWatch::GetSignal() const { return g_stopSignal; }

int CStopSignalWatch::TakeSignal() { return g_stopSignal.exchange(0); }
