// CWorkQueue.cpp - the worker pool, its threads and the manual-reset event.
#include "host/server/CWorkQueue.h"

#include <atomic>
#include <chrono>
#include <system_error>

#include "foundation/log/QNLogTrace.h"

// Runs queued work on a fixed set of threads and provides an event that threads can wait on. Post
// appends under the queue lock and wakes one worker; each worker loops through TakeFront and
// DoWork until TakeFront returns null. Destroy raises the stop flag, joins the threads and only
// then removes the queue and aborts what is left in it.
void CQNManualEvent::Set() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_set = true;
  m_changed.notify_all();
}

void CQNManualEvent::Reset() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_set = false;
}

bool CQNManualEvent::IsSet() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_set;
}

void CQNManualEvent::Wait() const {
  std::unique_lock<std::mutex> guard(m_lock);
  // The predicate returns at once when the event is already set and ignores spurious wake-ups.
  m_changed.wait(guard, [this] { return m_set; });
}

bool CQNManualEvent::WaitFor(int milliseconds) const {
  std::unique_lock<std::mutex> guard(m_lock);
  return m_changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
}

namespace {

std::atomic<WorkerThreadRunner> g_workerThreadRunner{nullptr};
// The pool whose loop runs on this thread (the runner may move the loop to a thread of its own).
thread_local const CWorkQueue* t_workerQueue = nullptr;

}  // namespace

void CWorkQueue::SetThreadRunner(WorkerThreadRunner runner) { g_workerThreadRunner = runner; }

CWorkQueue::CWorkQueue() = default;

CWorkQueue::~CWorkQueue() { Destroy(); }

bool CWorkQueue::Create(unsigned threadCount) {
  {
    std::lock_guard<std::mutex> guard(m_queueLock);
    // The queue must exist before the first thread starts, because TakeFront dereferences it. The
    // flag is cleared for a pool created again after Destroy.
    m_queue = std::make_unique<std::deque<WorkItemBase*>>();
    m_stopping = false;
  }
  m_threads.reserve(threadCount);
  for (unsigned i = 0; i < threadCount; ++i) {
    try {
      // The runner is read on the creating thread and stored in the closure, so a later change
      // does not touch threads already started.
      m_threads.emplace_back([this, runner = g_workerThreadRunner.load()] {
        if (runner != nullptr)
          runner([this] { RunWorker(); });
        else
          RunWorker();
      });
    } catch (const std::system_error&) {
      // Only started threads are in the vector: if the third of four fails, Destroy joins two.
      Destroy();
      return false;
    }
  }
  QNLogTrace::GetInstance().GetStream() << "[CWorkQueue: " << threadCount << " worker thread(s) created.]\n";
  return true;
}

bool CWorkQueue::Post(WorkItemBase* item) {
  // Null is refused because a null from TakeFront is what ends a worker's loop.
  if (item == nullptr) return false;
  {
    std::lock_guard<std::mutex> guard(m_queueLock);
    // While Destroy is still joining, the queue exists and items are accepted; those are aborted
    // at its end.
    if (m_queue == nullptr) return false;
    m_queue->push_back(item);
  }
  m_workReady.notify_one();
  return true;
}

bool CWorkQueue::HasQueuedItems() const {
  std::lock_guard<std::mutex> guard(m_queueLock);
  return m_queue != nullptr && !m_queue->empty();
}

WorkItemBase* CWorkQueue::TakeFront() {
  std::unique_lock<std::mutex> guard(m_queueLock);
  // The queue is not null here, since Destroy takes it away only after joining every worker.
  m_workReady.wait(guard, [this] { return m_stopping || !m_queue->empty(); });
  if (m_stopping) return nullptr;
  WorkItemBase* item = m_queue->front();
  m_queue->pop_front();
  return item;
}

void CWorkQueue::RunWorker() {
  t_workerQueue = this;
  while (WorkItemBase* item = TakeFront()) item->DoWork(0);
}

bool CWorkQueue::IsWorkerThread() const { return t_workerQueue == this; }

void CWorkQueue::Destroy() {
  {
    std::lock_guard<std::mutex> guard(m_queueLock);
    if (m_queue == nullptr) return;
    // Set under the lock, so a worker about to sleep cannot miss the change and the wake-up after
    // it.
    m_stopping = true;
  }
  m_workReady.notify_all();
  for (std::thread& thread : m_threads) thread.join();
  m_threads.clear();
  std::unique_ptr<std::deque<WorkItemBase*>> abandoned;
  {
    std::lock_guard<std::mutex> guard(m_queueLock);
    // From here on Post refuses items. The queue is moved out so that Abort runs without the lock
    // and may itself call Post.
    abandoned = std::move(m_queue);
  }
  for (WorkItemBase* item : *abandoned) item->Abort();
  QNLogTrace::GetInstance().GetStream() << "[CWorkQueue: worker thread(s) destroyed.]\n";
}
