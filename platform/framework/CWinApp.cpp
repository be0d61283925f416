// CWinApp.cpp - the application base's event loop and its one-shot timers.
#include "platform/framework/CWinApp.h"

#include <algorithm>

void CLoopClock::Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& signal,
                      const TimePoint* due, const std::function<bool()>& woken) {
  if (due != nullptr) {
    signal.wait_until(lock, *due, woken);
  } else {
    signal.wait(lock, woken);
  }
}

int CWinApp::Run() {
  long idleCount = 0;
  bool idle = true;
  std::unique_lock<std::mutex> lock(m_queueLock);
  for (;;) {
    if (!m_queue.empty()) {
      std::string event = std::move(m_queue.front());
      m_queue.pop_front();
      if (event == kExitEvent) return 0;
      lock.unlock();
      OnEvent(event);
      lock.lock();
      idle = true;
      idleCount = 0;
      continue;
    }
    const CTimer* timer = EarliestTimer();
    if (timer != nullptr && timer->due <= m_clock->Now()) {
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
    const CLoopClock::TimePoint due = timer != nullptr ? timer->due : CLoopClock::TimePoint();
    m_timersChanged = false;
    m_clock->Wait(lock, m_queueSignal, timer != nullptr ? &due : nullptr,
                  [this] { return !m_queue.empty() || m_timersChanged; });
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
  for (int i = 0; i < argc; ++i) m_arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}
