// CWorkQueue.h - a fixed pool of worker threads running queued work items first in, first out.
//
// The HTTP server owns two pools: pool A runs the accept loop and every request that is not a
// catalogue request, pool B (one thread) every catalogue request and every session deletion, so
// those never run at the same time. A work item belongs to the pool from the moment Post accepts
// it: the pool runs it (DoWork frees it) or, when destroyed first, abandons it (Abort frees it).
//
// Design notes:
// 1. Workers sleep on a condition variable over the queue; the queue lock guards the queue and the
//    stop flag only and is never held while an item runs. (A semaphore would do as well, but the
//    standard library's spins through sched_yield before it sleeps, a system call per round that
//    costs more than the wait on a virtual machine.)
// 2. Destroy sets the stop flag and wakes every waiting worker; a woken worker looks at the flag
//    first, so a stop always wins over a queued item, and a worker inside DoWork finishes that
//    item before it sees the stop.
// 3. Every thread is joined in Destroy (any number of them); Destroy must not run on one of the
//    pool's own threads.
// 4. IsWorkerThread answers for the thread that runs the pool's loop, which is the runner's
//    thread when a runner moved the loop.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs the whole loop of one worker thread. The catalogue installs one that gives the loop a
// script-sized stack, so that the scripts of requests run in place instead of each on a thread
// of its own.
using WorkerThreadRunner = void (*)(const std::function<void()>& loop);

// A manual-reset event: once set it stays set until reset, and every waiter sees it. Set wakes
// the waiters while it still holds the event's lock, so a waiter may destroy the event as soon as
// its wait returns (an event on the waiter's stack, set by a work item).
class CQNManualEvent {
public:
  void Set();
  void Reset();
  bool IsSet() const;
  // Waits until the event is set.
  void Wait() const;
  // Waits until the event is set or the time has passed; whether it is set.
  bool WaitFor(int milliseconds) const;

private:
  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  bool m_set = false;
};

class WorkItemBase {
public:
  virtual ~WorkItemBase() = default;
  // Performs the work, then frees the item itself.
  virtual void DoWork(int argument) = 0;
  // Frees the item without performing the work.
  virtual void Abort() = 0;
};

class CWorkQueue {
public:
  // The runner of the threads that Create starts from now on, in every pool (null: the loop runs
  // on the thread itself).
  static void SetThreadRunner(WorkerThreadRunner runner);

  CWorkQueue();
  // Destroys the pool when it is still created.
  virtual ~CWorkQueue();
  CWorkQueue(const CWorkQueue&) = delete;
  CWorkQueue& operator=(const CWorkQueue&) = delete;

  // Starts threadCount worker threads and logs "[CWorkQueue: n worker thread(s) created.]". False
  // when a thread cannot be started: the threads already running are stopped through Destroy.
  // Never called on a created pool.
  [[nodiscard]] bool Create(unsigned threadCount);

  // Queues the item at the back; any thread. False when the pool is not created: the item is then
  // not taken and the caller still owns it.
  [[nodiscard]] bool Post(WorkItemBase* item);

  // Stops every thread (each finishes the item it runs), calls Abort on every item still queued,
  // front to back, and logs "[CWorkQueue: worker thread(s) destroyed.]". Nothing happens on a pool
  // that is not created. The pool can be created again afterwards.
  void Destroy();

  bool IsCreated() const { return m_queue != nullptr; }
  // Whether an item waits in the queue (none runs yet); any thread. The answer may be out of date
  // as soon as it is given: a hint for how to share out work, never a guarantee.
  bool HasQueuedItems() const;
  // Whether the calling thread is one of the pool's workers (an item that must not wait for the
  // pool it runs on asks this).
  bool IsWorkerThread() const;
  unsigned GetThreadCount() const { return static_cast<unsigned>(m_threads.size()); }

private:
  void RunWorker();
  WorkItemBase* TakeFront();

  std::vector<std::thread> m_threads;
  std::unique_ptr<std::deque<WorkItemBase*>> m_queue;  // present exactly while created
  mutable std::mutex m_queueLock;
  std::condition_variable m_workReady;
  bool m_stopping = false;
};
