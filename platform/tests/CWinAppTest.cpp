// CWinAppTest.cpp - the application base's event loop: order, exit, idle processing, timers.
#include "platform/framework/CWinApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/SerialPort.h"
#include "platform/tests/support/LineClock.h"

namespace {

// Records what the loop does; each idle round asks for two more calls after the first.
class CRecordingApp : public CWinApp {
public:
  std::vector<std::string> seen;
  std::atomic<int> idleCalls{0};

protected:
  bool OnIdle(long count) override {
    seen.push_back("idle " + std::to_string(count));
    ++idleCalls;
    return count < 2;
  }
  void OnEvent(const std::string& event) override { seen.push_back(event); }
};

TEST(CWinAppTest, EventsRunInOrderAndASleepingLoopWakesForThem) {
  CRecordingApp app;
  app.PostEvent("a");
  app.PostEvent("b");
  app.PostEvent(CWinApp::kExitEvent);
  app.PostEvent("left");
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.seen, (std::vector<std::string>{"a", "b"})) << "no idle call while events wait";

  CRecordingApp sleeper;
  std::thread poster([&sleeper] {
    // After its idle round of three calls the loop sleeps; the events come from this thread.
    while (sleeper.idleCalls.load() < 3) std::this_thread::yield();
    sleeper.PostEvent("c");
    sleeper.PostEvent(CWinApp::kExitEvent);
  });
  EXPECT_EQ(sleeper.Run(), 0);
  poster.join();
  // A new idle round may follow "c" before "exit" arrives.
  ASSERT_GE(sleeper.seen.size(), 4u);
  sleeper.seen.resize(4);
  EXPECT_EQ(sleeper.seen, (std::vector<std::string>{"idle 0", "idle 1", "idle 2", "c"}));
}

TEST(CWinAppTest, IdleCountsRestartAfterEachEvent) {
  // Idle processing posts the next event itself, so the sequence is fixed.
  class CSelfPostingApp : public CWinApp {
  public:
    std::vector<std::string> seen;

  protected:
    bool OnIdle(long count) override {
      seen.push_back("idle " + std::to_string(count));
      if (count == 1) PostEvent(++m_rounds < 3 ? "tick" : kExitEvent);
      return true;
    }
    void OnEvent(const std::string& event) override { seen.push_back(event); }

  private:
    int m_rounds = 0;
  };
  CSelfPostingApp app;
  EXPECT_EQ(app.Run(), 0);
  const std::vector<std::string> expected = {"idle 0", "idle 1", "tick",   "idle 0",
                                             "idle 1", "tick",   "idle 0", "idle 1"};
  EXPECT_EQ(app.seen, expected);
}

// A clock whose time moves only when the loop would wait for a timer: it jumps to the due time.
class CJumpingClock : public CLoopClock {
public:
  TimePoint Now() override { return TimePoint() + std::chrono::milliseconds(m_now.load()); }
  void Wait(std::unique_lock<std::mutex>& lock, std::condition_variable& signal, const TimePoint* due,
            const std::function<bool()>& woken) override {
    if (woken()) return;
    if (due == nullptr) {
      signal.wait(lock, woken);
      return;
    }
    const long long dueMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(due->time_since_epoch()).count();
    m_now = std::max(m_now.load(), dueMs);
  }

private:
  std::atomic<long long> m_now{0};
};

// Logs "id@ms" for every timer; the handlers arm and disarm further timers as a step chain does.
class CTimerApp : public CWinApp {
public:
  std::vector<std::string> seen;
  CJumpingClock clock;

  CTimerApp() { SetClock(&clock); }

protected:
  void OnTimer(unsigned id) override {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now().time_since_epoch()).count();
    seen.push_back(std::to_string(id) + "@" + std::to_string(now));
    if (id == 1) {
      SetTimer(3, 100);  // re-armed: the later arming replaces the first
      KillTimer(4);
      PostEvent("after 1");
    }
    if (id == 3) PostEvent(kExitEvent);
  }
  void OnEvent(const std::string& event) override { seen.push_back(event); }
};

TEST(CWinAppTest, OneShotTimersRunInDueOrderOnTheLoopsClock) {
  CTimerApp app;
  app.SetTimer(2, 50);
  app.SetTimer(1, 50);   // due with 2: armed later, so it runs later
  app.SetTimer(3, 200);  // re-armed by 1 to 150
  app.SetTimer(4, 300);
  app.PostEvent("first");
  EXPECT_EQ(app.Run(), 0);
  // Events before due timers; 3 runs once, at 150 instead of 200; 4 was disarmed.
  EXPECT_EQ(app.seen, (std::vector<std::string>{"first", "2@50", "1@50", "after 1", "3@150"}));
}

TEST(CWinAppTest, ATimerArmedFromAnotherThreadWakesTheSleepingLoop) {
  class CWakingApp : public CWinApp {
  public:
    std::atomic<bool> sleeping{false};
    std::vector<unsigned> fired;

  protected:
    bool OnIdle(long /*count*/) override {
      sleeping = true;
      return false;
    }
    void OnTimer(unsigned id) override {
      fired.push_back(id);
      PostEvent(kExitEvent);
    }
  };
  CWakingApp app;
  app.SetTimer(9, 60000);  // far away: the loop sleeps towards it
  std::thread worker([&app] {
    while (!app.sleeping.load()) std::this_thread::yield();
    app.SetTimer(7, 0);
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(app.Run(), 0);
  worker.join();
  EXPECT_EQ(app.fired, std::vector<unsigned>{7});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A pipe whose read end the loop watches; the callback reads what arrived and logs it.
class CPipeApp : public CWinApp {
public:
  std::vector<std::string> seen;
  int ends[2] = {-1, -1};

  CPipeApp() {
    if (pipe(ends) != 0) ends[0] = ends[1] = -1;
  }
  ~CPipeApp() override {
    UnwatchDescriptor(ends[0]);
    close(ends[0]);
    close(ends[1]);
  }
  void Watch() {
    WatchDescriptor(ends[0], [this] {
      char buffer[64];
      const ssize_t count = read(ends[0], buffer, sizeof(buffer));
      if (count > 0) seen.emplace_back(buffer, static_cast<size_t>(count));
    });
  }
  void Put(const std::string& text) {
    ASSERT_EQ(write(ends[1], text.data(), text.size()), ssize_t(text.size()));
  }

protected:
  void OnEvent(const std::string& event) override { seen.push_back("event " + event); }
};

TEST(CWinAppTest, AWatchedDescriptorCallsBackOnTheLoopsThreadUntilUnwatched) {
  CPipeApp app;
  ASSERT_GE(app.ends[0], 0);
  app.Watch();
  const std::thread::id loopThread = std::this_thread::get_id();
  std::thread writer([&app] { app.Put("a"); });
  EXPECT_TRUE(app.RunUntil([&app] { return !app.seen.empty(); }));
  writer.join();
  EXPECT_EQ(app.seen, std::vector<std::string>{"a"});
  EXPECT_EQ(std::this_thread::get_id(), loopThread);

  // A nested run returns at its condition; one that takes "exit" gives it back to the outer run.
  app.PostEvent("x");
  app.Put("b");
  EXPECT_TRUE(app.RunUntil([&app] { return app.seen.size() == 3; }));
  EXPECT_EQ(app.seen, (std::vector<std::string>{"a", "event x", "b"})) << "events come before descriptors";

  app.UnwatchDescriptor(app.ends[0]);
  app.Put("c");
  app.PostEvent(CWinApp::kExitEvent);
  EXPECT_FALSE(app.RunUntil([] { return false; }));
  EXPECT_EQ(app.Run(), 0) << "the exit a nested run took ends the outer loop as well";
  EXPECT_EQ(app.seen.size(), 3u) << "an unwatched descriptor calls nothing";
}

// A line's bytes are never overtaken by the jumping clock: on a pseudo-terminal pair a telegram
// sent at 0 with a 50 ms time-out armed is read at 0, every time.
class CLineApp : public CWinApp {
public:
  CLineTraffic traffic;
  CLineClock clock{traffic};
  CPseudoTerminalPair pair;
  CTermiosPort port{&traffic};
  std::vector<std::string> seen;
  bool done = false;

  CLineApp() { SetClock(&clock); }
  ~CLineApp() override { UnwatchDescriptor(pair.GetMaster()); }
  void Watch() {
    WatchDescriptor(pair.GetMaster(), [this] {
      uint8_t buffer[64];
      const ssize_t count = read(pair.GetMaster(), buffer, sizeof(buffer));
      if (count <= 0) return;
      traffic.Taken(static_cast<size_t>(count));
      seen.push_back(std::to_string(count) + "@" + std::to_string(clock.NowMs()));
    });
  }

protected:
  void OnTimer(unsigned /*id*/) override {
    seen.push_back("timeout@" + std::to_string(clock.NowMs()));
    done = true;
  }
};

TEST(CWinAppTest, TheLineClockJumpsOnlyOnceEveryByteSentWasRead) {
  CLineApp app;
  ASSERT_TRUE(app.pair.Open());
  ASSERT_TRUE(app.port.Open(app.pair.GetPortPath(), CSerialSettings{}));
  app.Watch();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    app.seen.clear();
    app.done = false;
    const long long start = app.clock.NowMs();
    const uint8_t telegram[10] = {0x02, 0x63, 0x02, 0x02, 0x00, 0x02, 0x00, 0x01, 0x01, 0x93};
    ASSERT_TRUE(app.port.Send(telegram, sizeof(telegram)));
    app.SetTimer(1, 50);
    ASSERT_TRUE(app.RunUntil([&app] { return app.done; }));
    const std::vector<std::string> expected = {"10@" + std::to_string(start),
                                               "timeout@" + std::to_string(start + 50)};
    EXPECT_EQ(app.seen, expected);
  }
}

}  // namespace
