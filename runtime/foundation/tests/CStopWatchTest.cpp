// CStopWatchTest.cpp - the stop watch on a clock the test moves by hand.
#include "foundation/diagnostics/CStopWatch.h"

#include <gtest/gtest.h>

namespace {

int64_t g_fakeNow = 0;
int64_t FakeClock() { return g_fakeNow; }

TEST(CStopWatchTest, MeasuresAndKeepsTheFirstStop) {
  CStopWatch watch(&FakeClock);
  g_fakeNow = 5'999;
  EXPECT_EQ(watch.Elapsed(), 0);  // never started

  watch.Start();
  g_fakeNow = 7'250;  // across a whole-second boundary
  EXPECT_EQ(watch.Elapsed(), 1'251);
  watch.Stop();
  g_fakeNow = 9'000;
  watch.Stop();
  EXPECT_EQ(watch.Elapsed(), 1'251);

  // A stop at 0 elapsed counts as not stopped: the next Stop takes the time again.
  watch.Start();
  watch.Stop();
  EXPECT_EQ(watch.Elapsed(), 0);
  g_fakeNow = 9'040;
  EXPECT_EQ(watch.Elapsed(), 40);
  watch.Stop();
  g_fakeNow = 9'100;
  EXPECT_EQ(watch.Elapsed(), 40);
}

TEST(CStopWatchTest, RealClockNeverGoesBack) {
  CStopWatch watch;
  watch.Start();
  int64_t first = watch.Elapsed();
  EXPECT_GE(first, 0);
  EXPECT_GE(watch.Elapsed(), first);
}

}  // namespace
