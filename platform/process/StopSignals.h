// StopSignals.h - SIGTERM and SIGINT as a request to stop, for a program that serves until told.
//
// While a CStopSignalWatch lives, the two signals no longer end the process: their handler only
// records the signal and writes one byte into a pipe, which WaitFor waits on, so the program can
// shut down in order (sessions, server, files) instead of being cut off. The previous handlers
// come back when the watch goes. There is at most one watch in a process at a time.
#pragma once

class CStopSignalWatch {
public:
  CStopSignalWatch();
  ~CStopSignalWatch();
  CStopSignalWatch(const CStopSignalWatch&) = delete;
  CStopSignalWatch& operator=(const CStopSignalWatch&) = delete;

  // Waits up to timeoutMs milliseconds (0: just look) for a stop signal; true when one arrived,
  // now or before. A watch whose pipe could not be made still answers, by looking at the record.
  bool WaitFor(int timeoutMs);
  // The signal that arrived (SIGTERM or SIGINT), 0 while none did.
  int GetSignal() const;
  // The signal that arrived, as GetSignal answers, and forgets it, so that WaitFor waits for the
  // next one: for a program that answers each signal on its own. A second signal that arrives
  // before the first is taken replaces it.
  int TakeSignal();
};
