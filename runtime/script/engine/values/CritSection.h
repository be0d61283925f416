// CritSection.h - QNB::CritSection, the recursive lock of the script layer.
//
// Scripts run scripts: a built-in such as eval or scriptexec starts a nested run on the thread
// of the running script, under the locks the outer run already holds. So a lock its owner takes
// again only counts one level deeper, and every other thread waits until the count is back to
// zero.
//
// A run executes on a script thread with a large stack while the thread that started it waits
// for it (ExecContext.h, design note 3). That script thread acts for the waiting thread
// (CLockDelegation): the locks the waiting thread holds count as its own, so a nested run on it
// does not wait for a thread that is waiting for it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace QNB {

class CritSection {
public:
  CritSection() = default;
  CritSection(const CritSection&) = delete;
  CritSection& operator=(const CritSection&) = delete;

  // Takes the lock for the calling thread's owner (LockOwnerOfThread), waiting while another
  // owner holds it.
  void lock();
  // As lock, but false at once instead of waiting.
  [[nodiscard]] bool try_lock();
  // Gives back one level; the last one frees the lock for the waiting threads.
  void unlock();

private:
  std::mutex m_state;
  std::condition_variable m_released;
  std::thread::id m_owner;
  int m_depth = 0;
};

// The owner in whose name the calling thread takes locks: the thread it acts for, else itself.
std::thread::id LockOwnerOfThread() noexcept;

// While it lives, the calling thread takes locks in the name of owner. Only for a thread whose
// owner waits until that thread is done, so the two never hold a lock at the same time.
class CLockDelegation {
public:
  explicit CLockDelegation(std::thread::id owner) noexcept;
  ~CLockDelegation();
  CLockDelegation(const CLockDelegation&) = delete;
  CLockDelegation& operator=(const CLockDelegation&) = delete;

private:
  std::thread::id m_previous;
};

}  // namespace QNB
