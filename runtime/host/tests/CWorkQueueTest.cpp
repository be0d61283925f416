// CWorkQueueTest.cpp - the worker pool: ownership of posted items, order, abandoning on Destroy.
#include "host/server/CWorkQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Records what happened to it, in one list shared by all items of a test.
struct CRecordingLog {
  // Guards both lists while workers run. The tests read them without it, but only when no worker
  // can still be writing: after Destroy, or when no thread was ever created.
  std::mutex lock;
  std::vector<int> done;
  std::vector<int> aborted;
};

// An item lives on the heap and deletes itself at the end of DoWork or Abort, so exactly one of
// the two may be called, and once. It keeps a reference to the log, which the tests therefore
// declare before the queue.
class CRecordingItem : public WorkItemBase {
public:
  CRecordingItem(CRecordingLog& log, int id, std::shared_future<void> gate = {})
      : m_log(log), m_id(id), m_gate(std::move(gate)) {}
  void DoWork(int /*argument*/) override {
    // Without a gate the future is default-constructed and has no state; waiting on it would be
    // undefined.
    if (m_gate.valid()) m_gate.wait();
    {
      std::lock_guard<std::mutex> guard(m_log.lock);
      m_log.done.push_back(m_id);
    }
    // Has to be the last statement, because no member may be touched afterwards.
    delete this;
  }
  void Abort() override {
    {
      std::lock_guard<std::mutex> guard(m_log.lock);
      m_log.aborted.push_back(m_id);
    }
    delete this;
  }

private:
  CRecordingLog& m_log;
  int m_id;
  std::shared_future<void> m_gate;
};

// When Post returns false the pool has not taken the item, so the caller must dispose of it.
TEST(CWorkQueueTest, PostBeforeCreateLeavesTheItemWithTheCaller) {
  CRecordingLog log;
  CWorkQueue queue;
  auto* item = new CRecordingItem(log, 1);
  EXPECT_FALSE(queue.Post(item));
  item->Abort();  // still ours
  EXPECT_EQ(log.aborted, std::vector<int>{1});
  EXPECT_TRUE(log.done.empty());
}

TEST(CWorkQueueTest, OneThreadRunsItemsInPostOrder) {
  CRecordingLog log;
  CWorkQueue queue;
  ASSERT_TRUE(queue.Create(1));
  for (int id = 0; id < 50; ++id) ASSERT_TRUE(queue.Post(new CRecordingItem(log, id)));
  std::promise<void> finished;
  // Posted last to a pool with one thread, so its signal means that all 50 items before it are
  // done and Destroy finds nothing left to abort.
  struct CSignalItem : WorkItemBase {
    explicit CSignalItem(std::promise<void>& promise) : signal(promise) {}
    void DoWork(int) override {
      signal.set_value();
      delete this;
    }
    void Abort() override { delete this; }
    std::promise<void>& signal;
  };
  ASSERT_TRUE(queue.Post(new CSignalItem(finished)));
  // The time limit turns a stalled pool into a failure instead of an endless wait.
  ASSERT_EQ(finished.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  queue.Destroy();
  std::vector<int> expected;
  for (int id = 0; id < 50; ++id) expected.push_back(id);
  EXPECT_EQ(log.done, expected);
  EXPECT_TRUE(log.aborted.empty());
}

TEST(CWorkQueueTest, DestroyAbortsQueuedItemsAndFinishesTheRunningOne) {
  CRecordingLog log;
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  CWorkQueue queue;
  ASSERT_TRUE(queue.Create(1));
  ASSERT_TRUE(queue.Post(new CRecordingItem(log, 0, opened)));
  for (int id = 1; id <= 3; ++id) ASSERT_TRUE(queue.Post(new CRecordingItem(log, id)));
  // Let the worker take item 0 and block in it, then destroy while 1..3 are queued.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Destroy waits for item 0, and item 0 waits for the gate this thread opens, so calling it here
  // directly would block for ever.
  auto destroyed = std::async(std::launch::async, [&queue] { queue.Destroy(); });
  // Gives Destroy time to take items 1 to 3 off the queue. If the gate opened first, the worker
  // could go on and run them.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  gate.set_value();
  destroyed.wait();
  EXPECT_EQ(log.done, std::vector<int>{0});
  EXPECT_EQ(log.aborted, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(queue.IsCreated());
  // A destroyed pool is usable again.
  ASSERT_TRUE(queue.Create(2));
  EXPECT_EQ(queue.GetThreadCount(), 2u);
}

TEST(CWorkQueueTest, ManyThreadsAllStopAndEveryItemRunsOnce) {
  // More threads than one wait call could watch on the desktop platform.
  CRecordingLog log;
  CWorkQueue queue;
  ASSERT_TRUE(queue.Create(80));
  for (int id = 0; id < 400; ++id) ASSERT_TRUE(queue.Post(new CRecordingItem(log, id)));
  // Called without waiting, so how many items run and how many are aborted depends on timing. Only
  // the total is fixed.
  queue.Destroy();
  EXPECT_EQ(log.done.size() + log.aborted.size(), 400u);
  std::vector<int> all = log.done;
  all.insert(all.end(), log.aborted.begin(), log.aborted.end());
  // The total alone would miss one item handled twice and another lost. Sorted, the numbers must
  // be exactly 0 to 399.
  std::sort(all.begin(), all.end());
  for (int id = 0; id < 400; ++id) EXPECT_EQ(all[id], id);
}

// An item that must not wait for its own pool asks whether it runs on one of its threads, also
// when a runner moved the pool's loops onto threads of its own.
TEST(CWorkQueueTest, KnowsItsOwnWorkerThreads) {
  struct CAskingItem : WorkItemBase {
    CAskingItem(const CWorkQueue& own, const CWorkQueue& foreign, std::promise<std::pair<bool, bool>>& answer)
        : m_own(own), m_foreign(foreign), m_answer(answer) {}
    void DoWork(int /*argument*/) override {
      // Both questions are asked on the worker thread itself, as the answer depends on the calling
      // thread.
      m_answer.set_value({m_own.IsWorkerThread(), m_foreign.IsWorkerThread()});
      delete this;
    }
    void Abort() override { delete this; }
    const CWorkQueue& m_own;
    const CWorkQueue& m_foreign;
    std::promise<std::pair<bool, bool>>& m_answer;
  };
  // Static, so that the lambda below can count without capturing anything.
  static std::atomic<int> s_runnerCalls{0};
  const WorkerThreadRunner movingRunner = [](const std::function<void()>& loop) {
    ++s_runnerCalls;
    // The loop runs on a thread the pool did not create, yet it must count as the pool's own.
    // Joining keeps the runner from returning before the loop has ended.
    std::thread(loop).join();
  };
  for (const WorkerThreadRunner runner : {WorkerThreadRunner(nullptr), movingRunner}) {
    SCOPED_TRACE(runner == nullptr ? "own threads" : "a runner's threads");
    // Set before Create, so that the new threads use it.
    CWorkQueue::SetThreadRunner(runner);
    CWorkQueue queue;
    CWorkQueue other;
    ASSERT_TRUE(queue.Create(2));
    ASSERT_TRUE(other.Create(1));
    EXPECT_FALSE(queue.IsWorkerThread()) << "the creating thread is none of them";
    std::promise<std::pair<bool, bool>> answer;
    ASSERT_TRUE(queue.Post(new CAskingItem(queue, other, answer)));
    const std::pair<bool, bool> seen = answer.get_future().get();
    EXPECT_TRUE(seen.first);
    EXPECT_FALSE(seen.second) << "another pool's thread";
    queue.Destroy();
    other.Destroy();
  }
  // The runner is shared by all pools, so it is reset for the tests that follow.
  CWorkQueue::SetThreadRunner(nullptr);
  // Only the second round counts: two threads of one pool and one of the other make three.
  EXPECT_EQ(s_runnerCalls, 3) << "every thread created with the runner ran its loop through it";
}

}  // namespace
