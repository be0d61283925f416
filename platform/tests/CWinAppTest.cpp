// CWinAppTest.cpp - the application base's event loop: order, exit, idle processing.
#include "platform/framework/CWinApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
