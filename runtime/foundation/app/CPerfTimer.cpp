// CPerfTimer.cpp - the restartable timer over the monotonic clock.
#include "foundation/app/CPerfTimer.h"

void CPerfTimer::Restart() { m_start = std::chrono::steady_clock::now(); }

double CPerfTimer::GetElapsed(double scale) const {
  std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
  return elapsed.count() * scale;
}
