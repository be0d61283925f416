// StopSignalsTest.cpp - SIGTERM and SIGINT recorded while a watch lives, the old handlers after.
#include "platform/process/StopSignals.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

namespace {

// Checks that a CStopSignalWatch catches SIGTERM and SIGINT while it lives and that the earlier
// handlers work again afterwards. The first test installs RecordingPreviousHandler before the
// watch; it stores the signal's number here, so 0 means that it has not run. The other tests cover
// a wait that times out and a signal that is taken and thereby forgotten.
volatile sig_atomic_t g_previousHandlerSaw = 0;
void RecordingPreviousHandler(int signalNumber) { g_previousHandlerSaw = signalNumber; }

TEST(CStopSignalWatchTest, RecordsAStopSignalAndGivesTheOldHandlersBack) {
  for (const int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signalNumber);
    struct sigaction previous {};
    struct sigaction recording {};
    recording.sa_handler = RecordingPreviousHandler;
    sigemptyset(&recording.sa_mask);
    ASSERT_EQ(sigaction(signalNumber, &recording, &previous), 0);
    g_previousHandlerSaw = 0;
    {
      CStopSignalWatch watch;
      EXPECT_FALSE(watch.WaitFor(0));
      EXPECT_EQ(watch.GetSignal(), 0);
      // From another thread, as a signal may arrive on any thread of a serving program.
      std::thread([signalNumber] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(getpid(), signalNumber);
      }).join();
      EXPECT_TRUE(watch.WaitFor(5000));
      EXPECT_EQ(watch.GetSignal(), signalNumber);
      EXPECT_TRUE(watch.WaitFor(0)) << "the signal stays recorded";
      EXPECT_EQ(g_previousHandlerSaw, 0) << "the watch took the signal";
    }
    raise(signalNumber);
    EXPECT_EQ(g_previousHandlerSaw, signalNumber);
    // Puts back the handler found at the start of the round, so the recording one does not outlast
    // the test.
    ASSERT_EQ(sigaction(signalNumber, &previous, nullptr), 0);
  }
}

TEST(CStopSignalWatchTest, WaitEndsAfterItsTimeWithoutASignal) {
  CStopSignalWatch watch;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(watch.WaitFor(100));
  // Asks for 90 ms, not the full 100, to leave room for coarse timers.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
}

TEST(CStopSignalWatchTest, ATakenSignalIsForgottenAndTheNextOneWaitedFor) {
  CStopSignalWatch watch;
  // raise returns only after the handler has run, so a wait of 0 ms already finds the signal.
  raise(SIGINT);
  EXPECT_TRUE(watch.WaitFor(0));
  EXPECT_EQ(watch.TakeSignal(), SIGINT);
  EXPECT_EQ(watch.GetSignal(), 0);
  EXPECT_FALSE(watch.WaitFor(0)) << "the taken signal is not reported again";
  raise(SIGTERM);
  EXPECT_TRUE(watch.WaitFor(5000));
  EXPECT_EQ(watch.TakeSignal(), SIGTERM);
  EXPECT_EQ(watch.TakeSignal(), 0);
}

}  // namespace
