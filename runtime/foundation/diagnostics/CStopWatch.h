// CStopWatch.h - a millisecond stop watch that keeps the first time it was stopped at.
//
// Start takes the time in whole seconds and milliseconds; Elapsed counts the milliseconds since
// then until Stop freezes the value. A second Stop keeps the frozen value unless that was 0, so a
// watch stopped within its first millisecond can still be stopped again. The time comes from the
// monotonic clock, so a change of the wall-clock time never makes a measurement jump.
#pragma once

#include <cstdint>

class CStopWatch {
public:
  // The clock, in milliseconds from any fixed point; tests pass their own.
  using ClockFunction = int64_t (*)();

  explicit CStopWatch(ClockFunction clock = nullptr);

  // Elapsed becomes 0 and the watch runs from now.
  void Start();
  // Freezes the elapsed time when it is 0; otherwise nothing.
  void Stop();
  // 0 when never started; the frozen time when it is not 0; otherwise the milliseconds since
  // Start.
  int64_t Elapsed() const;

private:
  ClockFunction m_clock;
  bool m_started = false;
  int64_t m_startSeconds = 0;
  int64_t m_startMilliseconds = 0;
  int64_t m_elapsed = 0;
};
