// CWinApp.cpp - the application base's event loop and its one-shot timers.
#include "platform/framework/CWinApp.h"

#include <poll.h>

#include <algorithm>

#include "platform/net/TcpServer.h"

// The loop thread takes work from three sources guarded by one mutex: posted strings, descriptors
// marked ready and armed timers. A second thread, started by the first watch, only polls and sets
// marks; callbacks run on the loop's thread. Handlers run with the mutex released, so they may
// post, arm, unwatch or run the loop nested. Whatever was read before such a call may be stale
// after it, which is why each round starts again from the queue.
CWinApp::CWinApp() = default;

// Without a watch there is no thread and no wake-up object. Otherwise the flag is set before the
// signal, because the poll has no timeout and the thread looks at the flag only when it starts
// another round. The join comes before the members that the thread uses are destroyed.
CWinApp::~CWinApp() {
  if (!m_watcher.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_stopWatching = true;
  }
  m_watchWakeup->Signal();
  m_watcher.join();
}

void CLoopClock::Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                      const TimePoint* due, const std::function<bool()>& woken) {
  // Both forms test woken() again after a spurious wake-up. The caller is not told whether work or
  // time ended the wait, since the loop looks at every source again anyway.
  if (due != nullptr) {
    signal.wait_until(lock, *due, woken);
  } else {
    signal.wait(lock, woken);
  }
}

int CWinApp::Run() {
  (void)RunLoop(nullptr);  // without a condition only "exit" ends the loop
  return 0;
}

bool CWinApp::RunUntil(const std::function<bool()>& done) { return RunLoop(&done); }

bool CWinApp::RunLoop(const std::function<bool()>* done) {
  long idleCount = 0;
  bool idle = true;
  std::unique_lock<std::mutex> lock(m_queueLock);
  for (;;) {
    if (done != nullptr) {
      // The condition reads the caller's state, which the handlers change without the lock.
      lock.unlock();
      const bool held = (*done)();
      lock.lock();
      if (held) return true;
    }
    if (!m_queue.empty()) {
      std::string event = std::move(m_queue.front());
      m_queue.pop_front();
      if (event == kExitEvent) {
        // A nested run leaves the event at the front, where the enclosing loop finds it next. Run
        // passes no condition and consumes it, so a later Run does not end on an old event.
        if (done != nullptr) m_queue.push_front(event);
        return false;
      }
      lock.unlock();
      OnEvent(event);
      lock.lock();
      idle = true;
      idleCount = 0;
      continue;
    }
    if (CWatch* watch = ReadyWatch()) {
      // The mark is cleared before the call, so bytes arriving during the callback can set it
      // again. The shared pointer keeps the function alive when the callback unwatches or replaces
      // its own entry.
      watch->ready = false;
      const std::shared_ptr<std::function<void()>> onReadable = watch->onReadable;
      lock.unlock();
      m_watchWakeup->Signal();  // the descriptor is polled again from now on
      (*onReadable)();
      lock.lock();
      idle = true;
      idleCount = 0;
      continue;
    }
    const CTimer* timer = EarliestTimer();
    if (timer != nullptr && timer->due <= m_clock->Now()) {
      // The pointer leads into m_timers, so the id is copied before the erase. Erasing before
      // OnTimer lets the handler arm the same id again without losing the new entry.
      const unsigned id = timer->id;
      m_timers.erase(m_timers.begin() + (timer - m_timers.data()));
      lock.unlock();
      OnTimer(id);
      lock.lock();
      idle = true;
      idleCount = 0;
      continue;
    }
    if (idle) {
      // OnIdle may post events itself, so it runs without the lock.
      lock.unlock();
      idle = OnIdle(idleCount++);
      lock.lock();
      continue;
    }
    // The due time is copied because waiting releases the mutex, and a SetTimer on another thread
    // may then move the vector's elements.
    const CLoopClock::TimePoint due = timer != nullptr ? timer->due : CLoopClock::TimePoint();
    // The lock has been held since the earliest timer was chosen, so a change made after this
    // reset is seen by the wait's condition and none is lost.
    m_timersChanged = false;
    m_clock->Wait(lock, m_queueSignal, timer != nullptr ? &due : nullptr,
                  [this] { return !m_queue.empty() || m_timersChanged || ReadyWatch() != nullptr; });
  }
}

CWinApp::CWatch* CWinApp::ReadyWatch() {
  for (CWatch& watch : m_watches) {
    if (watch.ready) return &watch;
  }
  return nullptr;
}

void CWinApp::WatchDescriptor(int descriptor, std::function<void()> onReadable) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    std::erase_if(m_watches, [descriptor](const CWatch& watch) { return watch.descriptor == descriptor; });
    m_watches.push_back(
        CWatch{descriptor, std::make_shared<std::function<void()>>(std::move(onReadable)), false});
    StartWatching();
  }
  // The poll under way was built from the old list; the signal ends it so that the next round
  // includes this descriptor.
  m_watchWakeup->Signal();
}

void CWinApp::UnwatchDescriptor(int descriptor) {
  std::unique_lock<std::mutex> lock(m_queueLock);
  if (std::erase_if(m_watches,
                    [descriptor](const CWatch& watch) { return watch.descriptor == descriptor; }) == 0) {
    return;
  }
  m_watchWakeup->Signal();
  // A poll that still holds the descriptor keeps its open file alive (and a lock on it) after a
  // close; the caller may close it the moment this returns, so the running round is waited for.
  const unsigned long long round = m_pollRound;
  // The round number matters when the watcher begins another poll before this thread wakes. If
  // round 7 was remembered and round 8 is running, m_inPoll is true again, but round 8 took its
  // list after the erase.
  m_pollDone.wait(lock, [this, round] { return !m_inPoll || m_pollRound != round || m_stopWatching; });
}

void CWinApp::StartWatching() {
  if (m_watcher.joinable()) return;
  m_watchWakeup = std::make_unique<CPollWakeup>();
  m_watcher = std::thread([this] { WatchDescriptors(); });
}

void CWinApp::WatchDescriptors() {
  std::vector<pollfd> entries;
  for (;;) {
    // Entry 0 is the wake-up handle, so the watched descriptors start at index 1.
    entries.assign(1, pollfd{m_watchWakeup->GetHandle(), POLLIN, 0});
    {
      std::lock_guard<std::mutex> lock(m_queueLock);
      if (m_stopWatching) return;
      for (const CWatch& watch : m_watches) {
        // Poll reports a readable descriptor for as long as bytes remain, so including a marked
        // one would make this thread spin until the callback has read them.
        if (!watch.ready) entries.push_back(pollfd{watch.descriptor, POLLIN, 0});
      }
      ++m_pollRound;
      m_inPoll = true;
    }
    const int polled = poll(entries.data(), entries.size(), -1);
    {
      std::lock_guard<std::mutex> lock(m_queueLock);
      m_inPoll = false;
    }
    m_pollDone.notify_all();
    if (polled < 0) continue;  // EINTR: poll again
    if (entries[0].revents != 0) m_watchWakeup->Drain();
    bool marked = false;
    {
      std::lock_guard<std::mutex> lock(m_queueLock);
      for (size_t i = 1; i < entries.size(); ++i) {
        // Poll reports hang-ups and errors without being asked. Counting them as ready lets the
        // callback find the end or the failure by reading.
        if ((entries[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
        for (CWatch& watch : m_watches) {
          // Entries are matched by descriptor, not by position, because the list may have changed
          // while the lock was free.
          if (watch.descriptor == entries[i].fd && !watch.ready) {
            watch.ready = true;
            marked = true;
          }
        }
      }
    }
    if (marked) m_queueSignal.notify_all();
  }
}

void CWinApp::PostEvent(const std::string& event) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.push_back(event);
  }
  m_queueSignal.notify_one();
}

const CWinApp::CTimer* CWinApp::EarliestTimer() const {
  const auto earliest = std::min_element(
      m_timers.begin(), m_timers.end(),
      [](const CTimer& a, const CTimer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  return earliest != m_timers.end() ? &*earliest : nullptr;
}

void CWinApp::SetTimer(unsigned id, int delayMs) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    std::erase_if(m_timers, [id](const CTimer& timer) { return timer.id == id; });
    // The entry gets a new order number even when it replaces an armed timer, so it runs after
    // others due at the same instant. A delay of -5 counts as 0.
    const CLoopClock::TimePoint due = m_clock->Now() + std::chrono::milliseconds(std::max(delayMs, 0));
    m_timers.push_back(CTimer{id, due, m_timerOrder++});
    m_timersChanged = true;
  }
  m_queueSignal.notify_one();
}

void CWinApp::KillTimer(unsigned id) {
  {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (std::erase_if(m_timers, [id](const CTimer& timer) { return timer.id == id; }) == 0) return;
    m_timersChanged = true;
  }
  m_queueSignal.notify_one();
}

void CWinApp::SetClock(CLoopClock* clock) {
  std::lock_guard<std::mutex> lock(m_queueLock);
  m_clock = clock != nullptr ? clock : &m_steadyClock;
}

void CWinApp::SetArguments(int argc, const char* const* argv) {
  m_arguments.clear();
  // A null argument becomes an empty string, so later arguments keep their index.
  for (int i = 0; i < argc; ++i) m_arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}
