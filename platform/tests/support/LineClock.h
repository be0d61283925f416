// LineClock.h - a loop clock for tests of a serial line: time jumps, bytes are never overtaken.
//
// The clock's time moves only when the loop would wait for a timer, and then jumps to its due
// time at once, so that a 50 s answer time-out costs no real time. It jumps only when nothing is
// left for the loop to do now: no watched descriptor ready and no byte in flight (every byte one
// end of the line wrote was read at the other, as the ends count in the line's CLineTraffic).
// While bytes are on their way it waits in real time for the loop's watcher to see them, so a
// run comes out the same every time. A line whose bytes never arrive (a bug) stops holding the
// clock after kLineClockSettleMs.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>

#include "platform/framework/CWinApp.h"
#include "platform/serial/SerialPort.h"

inline constexpr int kLineClockSettleMs = 2000;

class CLineClock : public CLoopClock {
public:
  explicit CLineClock(const CLineTraffic& traffic) : m_traffic(traffic) {}

  TimePoint Now() override { return TimePoint() + std::chrono::milliseconds(m_now.load()); }
  long long NowMs() const { return m_now.load(); }

  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& signal, const TimePoint* due,
            const std::function<bool()>& woken) override {
    if (woken()) return;
    if (due == nullptr) {
      signal.wait(lock, woken);
      return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLineClockSettleMs);
    while (m_traffic.InFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
      if (signal.wait_for(lock, std::chrono::milliseconds(1), woken)) return;
    }
    if (woken()) return;
    const long long dueMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(due->time_since_epoch()).count();
    m_now = std::max(m_now.load(), dueMs);
  }

private:
  const CLineTraffic& m_traffic;
  std::atomic<long long> m_now{0};
};
