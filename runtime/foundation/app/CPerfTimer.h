// CPerfTimer.h - a restartable high-resolution timer.
//
// Measures on the monotonic clock, so a change of the wall-clock time never makes the elapsed
// time jump or go backwards. The process log stamps each line with the seconds since its timer
// was last restarted.
#pragma once

#include <chrono>

class CPerfTimer {
public:
  // The timer starts running at construction.
  CPerfTimer() : m_start(std::chrono::steady_clock::now()) {}

  // Starts measuring anew from now.
  void Restart();

  // The time since construction or the last Restart in seconds, multiplied by the scale
  // (1.0 gives seconds, 1000.0 milliseconds).
  double GetElapsed(double scale = 1.0) const;

private:
  std::chrono::steady_clock::time_point m_start;
};
