// CritSection.cpp - the recursive lock of the script layer and its delegation to script threads.
#include "script/engine/values/CritSection.h"

namespace QNB {

namespace {

// The thread this one acts for; the default id: none.
thread_local std::thread::id t_critActingFor;

}  // namespace

std::thread::id LockOwnerOfThread() noexcept {
  return t_critActingFor != std::thread::id() ? t_critActingFor : std::this_thread::get_id();
}

void CritSection::lock() {
  const std::thread::id owner = LockOwnerOfThread();
  std::unique_lock<std::mutex> state(m_state);
  if (m_depth > 0 && m_owner == owner) {
    ++m_depth;
    return;
  }
  m_released.wait(state, [this] { return m_depth == 0; });
  m_owner = owner;
  m_depth = 1;
}

bool CritSection::try_lock() {
  const std::thread::id owner = LockOwnerOfThread();
  std::lock_guard<std::mutex> state(m_state);
  if (m_depth > 0 && m_owner != owner) return false;
  m_owner = owner;
  ++m_depth;
  return true;
}

void CritSection::unlock() {
  {
    std::lock_guard<std::mutex> state(m_state);
    if (--m_depth > 0) return;
    m_owner = std::thread::id();
  }
  m_released.notify_one();
}

CLockDelegation::CLockDelegation(std::thread::id owner) noexcept : m_previous(t_critActingFor) {
  t_critActingFor = owner;
}

CLockDelegation::~CLockDelegation() { t_critActingFor = m_previous; }

}  // namespace QNB
