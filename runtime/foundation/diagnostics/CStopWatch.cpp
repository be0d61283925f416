// CStopWatch.cpp - a millisecond stop watch.
#include "foundation/diagnostics/CStopWatch.h"

#include <chrono>

namespace {

// Measures the milliseconds between two readings of one clock, where a stored elapsed time of 0
// means the watch is not frozen.
int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CStopWatch::CStopWatch(ClockFunction clock) : m_clock(clock != nullptr ? clock : &SteadyMilliseconds) {}

void CStopWatch::Start() {
  m_elapsed = 0;
  int64_t now = m_clock();
  m_startSeconds = now / 1000;
  m_startMilliseconds = now % 1000;
  m_started = true;
}

void CStopWatch::Stop() {
  if (m_elapsed == 0) m_elapsed = Elapsed();
}

int64_t CStopWatch::Elapsed() const {
  if (!m_started) return 0;
  if (m_elapsed != 0) return m_elapsed;
  int64_t now = m_clock();
  // Seconds and remainders are subtracted apart: from 1900 to 2100 gives (2000 - 1000) + 100 - 900
  // = 200.
  return (now / 1000 * 1000 - m_startSeconds * 1000) + now % 1000 - m_startMilliseconds;
}
